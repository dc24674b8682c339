// Document and fragment parsing: drives the tokenizer and the tree builder
// and adds what only a whole document or only a fragment needs.
#include "tez/base/Parser.h"

#include "tez/base/ContentModel.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Stack.h"

#include <cstring>

int Parser::keepUnknownTags = 0;
const char* const Parser::kGeneratorPrefix = "<!-- Vantrel Quillmere";

namespace {

// Appends node to the list whose last node is *tail (and first *head).
void appendToList(ElemBase** head, ElemBase** tail, ElemBase* node)
{
    node->next = nullptr;
    node->prev = *tail;
    if (*tail)
        (*tail)->next = node;
    else
        *head = node;
    *tail = node;
}

// Removes node from the token list (or its parent's children).
void unlink(ElemBase* node, ElemBase** head)
{
    if (node->prev)
        node->prev->next = node->next;
    else if (node->parent)
        node->parent->firstChild = node->next;
    else if (head && *head == node)
        *head = node->next;
    if (node->next)
        node->next->prev = node->prev;
    node->next = node->prev = node->parent = nullptr;
}

bool isKind(const ElemBase* node, int kind) { return node && node->kind == kind; }

bool isGeneratorComment(const ElemBase* node)
{
    return isKind(node, TezELM_COMMENT) &&
           std::strncmp(static_cast<const ElemCOMMENT*>(node)->text, Parser::kGeneratorPrefix,
                        std::strlen(Parser::kGeneratorPrefix)) == 0;
}

bool belongsInHead(const ElemBase* node)
{
    switch (node->kind) {
    case TezELM_TITLE:
    case TezELM_BASE:
    case TezELM_STYLE:
    case TezELM_META:
    case TezELM_LINK:
        return true;
    case TezELM_SCRIPT:
        return node->inHead != 0;
    default:
        return false;
    }
}

// The next node after n in document order below top, not entering n.
ElemBase* nextOutside(ElemBase* n, const ElemBase* top)
{
    for (; n && n != top; n = n->parent)
        if (n->next)
            return n->next;
    return nullptr;
}

void appendChildren(ElemBase* parent, ElemBase** last, ElemBase* child)
{
    child->parent = parent;
    appendToList(&parent->firstChild, last, child);
}

} // namespace

Parser::Parser()
    : root(nullptr), tail(nullptr), current(nullptr), nextToken(nullptr), firstBody(nullptr), takenMaps(nullptr),
      leadingComments(nullptr), openCount{}, lastKind(TezELM_IML), line(1), plainTextMode(0), scriptMode(0),
      inHead(0), quoteSearchFrom{nullptr, nullptr}, quoteFound{nullptr, nullptr}
{
}

Parser::~Parser() { reset(); }

// Frees whatever a parse left behind and clears the state of a parse.
void Parser::reset()
{
    Gardener::DeleteTree(root);
    Gardener::DeleteTree(current);
    Gardener::DeleteTree(nextToken);
    Gardener::DeleteTree(firstBody);
    Gardener::DeleteTree(takenMaps);
    Gardener::DeleteTree(leadingComments);
    root = tail = current = nextToken = firstBody = takenMaps = leadingComments = nullptr;
    openKinds.reset();
    for (int& count : openCount)
        count = 0;
    lastKind = TezELM_IML;
    line = 1;
    plainTextMode = scriptMode = inHead = 0;
    quoteSearchFrom[0] = quoteSearchFrom[1] = quoteFound[0] = quoteFound[1] = nullptr;
}

ElemBase* Parser::NewElement(int kind) { return kind >= 0 && kind < TezELM_END ? makeElement(kind) : nullptr; }

int Parser::CanContain(int parent, int child) { return canContain(parent, child); }

int Parser::IsInline(int kind) { return isInline(kind); }

void Parser::appendToken(ElemBase* token)
{
    if (!root)
        appendToList(&root, &tail, NewElement(TezELM_IML));
    appendToList(&root, &tail, token);
}

// A later BODY tag adds its attributes to the first one.
void Parser::mergeBody(ElemBase* later)
{
    ElemBODY* first = static_cast<ElemBODY*>(firstBody);
    ElemBODY* body = static_cast<ElemBODY*>(later);
    Str ElemBODY::*fields[] = {&ElemBODY::background, &ElemBODY::bgcolor, &ElemBODY::text,
                               &ElemBODY::link, &ElemBODY::vlink, &ElemBODY::alink};
    for (Str ElemBODY::*field : fields)
        if ((body->*field).Length())
            first->*field = body->*field;
    if (body->others.Length()) {
        if (first->others.Length())
            first->others += ' ';
        first->others += body->others;
    }
    delete later;
}

void Parser::TokenizeDocument(const char* text)
{
    const char* position = text;
    while (ElemBase* token = NextToken(&position)) {
        switch (token->kind) {
        case TezELM_HEAD:
            inHead = token->state == 1;
            delete token;
            continue;
        case TezELM_BODY:
            inHead = 0;
            if (!firstBody)
                firstBody = token;
            else
                mergeBody(token);
            continue;
        case TezELM_HTML:
            delete token;
            continue;
        case TezELM_PLAINTEXT:
            plainTextMode = token->state == 1;
            break;
        case TezELM_SCRIPT:
            if (token->state == 1) {
                token->inHead = static_cast<unsigned char>(inHead);
                scriptMode = 1;
            }
            break;
        default:
            break;
        }
        appendToken(token);
    }
}

void Parser::TokenizeFragment(const char* text)
{
    const char* position = text;
    while (ElemBase* token = NextToken(&position)) {
        if (token->state == 1 && token->kind == TezELM_PLAINTEXT)
            plainTextMode = 1;
        if (token->state == 1 && token->kind == TezELM_SCRIPT)
            scriptMode = 1;
        appendToken(token);
    }
}

// Prepares the token list and builds it; returns the root IML element.
ElemBase* Parser::Assemble()
{
    if (!root)
        return nullptr;
    ElemBase* end = NewElement(TezELM_IML);
    end->state = 2;
    appendToList(&root, &tail, end);

    // The two comments the editor writes at the top of a saved page, each
    // after its line end.
    ElemBase* t = root->next;
    if (isKind(t, TezELM_CDATA) && isGeneratorComment(t->next) && isKind(t->next->next, TezELM_CDATA) &&
        isKind(t->next->next->next, TezELM_COMMENT)) {
        for (int i = 0; i < 4; ++i) {
            ElemBase* next = root->next->next;
            delete root->next;
            root->next = next;
            next->prev = root;
        }
    }

    ElemBase* leadingTail = nullptr;
    for (ElemBase* n = root->next; n && (isKind(n, TezELM_COMMENT) || isKind(n, TezELM_CDATA));) {
        ElemBase* next = n->next;
        if (isKind(n, TezELM_COMMENT)) {
            unlink(n, &root);
            appendToList(&leadingComments, &leadingTail, n);
        }
        n = next;
    }

    openKinds.reset(new Stack(100));
    ElemBase* built = root;
    root = tail = nullptr;
    nextToken = built;
    Advance();
    BuildTree();
    // Nothing follows the final IML end tag; drop whatever might.
    Gardener::DeleteTree(current);
    Gardener::DeleteTree(nextToken);
    current = nextToken = nullptr;
    openKinds.reset();
    return built;
}

ElemBase* Parser::BuildSkeleton(ElemBase* built)
{
    ElemBase* head = NewElement(TezELM_HEAD);
    ElemBase* body = firstBody ? firstBody : NewElement(TezELM_BODY);
    firstBody = nullptr;
    body->next = body->prev = body->parent = nullptr;
    ElemBase *headLast = nullptr, *bodyLast = nullptr;
    ElemBase* child = built ? built->firstChild : nullptr;
    while (child) {
        ElemBase* next = child->next;
        if (belongsInHead(child))
            appendChildren(head, &headLast, child);
        else
            appendChildren(body, &bodyLast, child);
        child = next;
    }
    if (built) {
        built->firstChild = nullptr;
        delete built;
    }
    ElemBase* html = NewElement(TezELM_HTML);
    ElemBase* htmlLast = nullptr;
    appendChildren(html, &htmlLast, head);
    appendChildren(html, &htmlLast, body);
    return html;
}

// Moves every MAP of BODY, in document order, to the end of BODY, with the
// IDs "CSIM__0", "CSIM__1", ...
void Parser::PlaceMaps(ElemBase* body)
{
    ElemBase* mapsLast = nullptr;
    ElemBase* n = body->firstChild;
    while (n) {
        if (n->kind == TezELM_MAP) {
            ElemBase* after = nextOutside(n, body);
            unlink(n, nullptr);
            appendToList(&takenMaps, &mapsLast, n);
            n = after;
            continue;
        }
        n = n->firstChild ? n->firstChild : nextOutside(n, body);
    }
    if (!takenMaps)
        return;
    ElemBase* bodyLast = body->firstChild;
    while (bodyLast && bodyLast->next)
        bodyLast = bodyLast->next;
    int number = 0;
    for (ElemBase* map = takenMaps; map;) {
        ElemBase* next = map->next;
        map->id = Str("CSIM__") + Str(number++);
        appendChildren(body, &bodyLast, map);
        map = next;
    }
    takenMaps = nullptr;
}

ElemBase* Parser::ParseDocument(const char* text)
{
    reset();
    messageLog.clear();
    if (!text || !*text)
        return nullptr;
    TokenizeDocument(text);
    ElemBase* html = BuildSkeleton(Assemble());
    PlaceMaps(html->firstChild->next);
    ElemBase* result = html;
    if (leadingComments) {
        result = leadingComments;
        ElemBase* last = leadingComments;
        while (last->next)
            last = last->next;
        last->next = html;
        html->prev = last;
        leadingComments = nullptr;
    }
    return result;
}

ElemBase* Parser::ParseFragment(const char* text)
{
    reset();
    messageLog.clear();
    if (!text || !*text)
        return nullptr;
    TokenizeFragment(text);
    ElemBase* built = Assemble();
    ElemBase* result = leadingComments;
    leadingComments = nullptr;
    ElemBase* children = built ? built->firstChild : nullptr;
    if (built) {
        built->firstChild = nullptr;
        delete built;
    }
    for (ElemBase* n = children; n; n = n->next)
        n->parent = nullptr;
    if (!result)
        return children;
    ElemBase* last = result;
    while (last->next)
        last = last->next;
    last->next = children;
    if (children)
        children->prev = last;
    return result;
}
