// The tree builder of the Parser: turns the token list into a tree,
// repairing it against the content model.
//
// It keeps the elements being built on an explicit stack instead of
// recursing once per open element, so no nesting depth can exhaust the
// program's stack; a count per kind answers "is a kind open" at once.
#include "tez/base/Parser.h"

#include "tez/base/ContentModel.h"
#include "tez/base/Elem.h"
#include "tez/base/Stack.h"

#include <string>
#include <vector>

void Parser::AppendChild(ElemBase* parent, ElemBase* child)
{
    if (!parent || !child)
        return;
    ElemBase* last = parent->firstChild;
    if (!last) {
        parent->firstChild = child;
        child->prev = nullptr;
    } else {
        while (last->next)
            last = last->next;
        last->next = child;
        child->prev = last;
    }
    child->parent = parent;
    child->next = nullptr;
}

void Parser::pushKind(int kind)
{
    openKinds->Push(kind);
    ++openCount[kind];
}

int Parser::popKind()
{
    int kind = openKinds->Pop();
    if (openCount[kind] > 0)
        --openCount[kind];
    return kind;
}

bool Parser::inPreformatted() const
{
    return isOpen(TezELM_PRE) || isOpen(TezELM_SCRIPT) || isOpen(TezELM_TEXTAREA) || isOpen(TezELM_PLAINTEXT);
}

bool Parser::isPreformattedKind(int kind)
{
    return kind == TezELM_PRE || kind == TezELM_SCRIPT || kind == TezELM_TEXTAREA || kind == TezELM_PLAINTEXT;
}

namespace {

// An element being built and its last child so far.
struct OpenElement {
    ElemBase* node;
    ElemBase* last;

    void append(ElemBase* child)
    {
        child->parent = node;
        child->next = nullptr;
        child->prev = last;
        if (last)
            last->next = child;
        else
            node->firstChild = child;
        last = child;
    }
};

bool isText(const ElemBase* node) { return node && node->kind == TezELM_CDATA; }

// Verbatim text keeps its own bytes and is never merged with its neighbours.
bool isMergeableText(const ElemBase* node) { return isText(node) && !static_cast<const ElemCDATA*>(node)->verbatim; }

} // namespace

// Joins a run of adjacent text tokens into its last token, copying each
// text once; returns that token.
ElemBase* Parser::mergeTextRun(ElemBase* first)
{
    if (!isMergeableText(first) || !isMergeableText(following(first)))
        return first;
    std::string joined;
    ElemBase* node = first;
    while (isMergeableText(following(node))) {
        joined += static_cast<ElemCDATA*>(node)->text.Text();
        ElemBase* next = node->next;
        delete node;
        node = next;
    }
    ElemCDATA* last = static_cast<ElemCDATA*>(node);
    joined += last->text.Text();
    last->text = joined.c_str();
    last->prev = nullptr;
    return last;
}

void Parser::Advance()
{
    if (!nextToken)
        extendList();
    ElemBase* token = mergeTextRun(nextToken);
    if (isText(token) && !inPreformatted()) {
        ElemCDATA* text = static_cast<ElemCDATA*>(token);
        ElemBase* after = following(token);
        text->Normalize(IsInline(lastKind), IsInline(after ? after->kind : TezELM_END));
        if (!text->text.Length()) {
            // The token after it is taken as it is.
            delete text;
            token = after;
        }
    }
    if (!token) {
        current = nextToken = tail = nullptr;
        return;
    }
    nextToken = token->next;
    if (!nextToken)
        tail = nullptr;
    token->next = nullptr;
    token->prev = nullptr;
    lastKind = token->kind;
    current = token;
}

ElemBase* Parser::BuildTree()
{
    ElemBase* top = current;
    if (!top)
        return nullptr;
    if (endTagRule(top->kind) == kEmptyContent) {
        Advance();
        return top;
    }
    std::vector<OpenElement> open;   // the elements being built, innermost last
    // Ends the innermost element; its children are complete, so their text
    // is settled now, while they are fresh in the cache.
    auto close = [&](bool popTheKind) {
        ElemBase* n = open.back().node;
        if (popTheKind)
            popKind();
        if (!isPreformattedKind(n->kind) && !inPreformatted())
            n->firstChild = SettleText(n->firstChild);
        open.pop_back();
    };
    pushKind(top->kind);
    open.push_back({top, nullptr});
    Advance();
    while (!open.empty()) {
        OpenElement& frame = open.back();
        ElemBase* n = frame.node;
        ElemBase* c = current;
        if (!c) {
            close(true);
            continue;
        }
        if (c->kind == TezELM_COMMENT || c->kind == TezELM_UNKNOWN) {
            Advance();
            frame.append(c);
            continue;
        }
        if (c->state != 2) {
            if (c->kind == TezELM_A && isOpen(TezELM_A)) {
                note(c->sourceLine, "nested <A> is not allowed");
                Advance();
                delete c;
                continue;
            }
            if (CanContain(n->kind, c->kind)) {
                frame.append(c);
                if (c->kind == TezELM_MAP)
                    builtMaps.push_back(c);
                // Open before advancing: the first token inside is read
                // with the new element's kind on the stack.
                if (endTagRule(c->kind) != kEmptyContent) {
                    pushKind(c->kind);
                    open.push_back({c, nullptr});
                }
                Advance();
                continue;
            }
            if (endTagRule(n->kind) != kEndTagOptional)
                note(c->sourceLine, std::string("<") + n->TagName() + "> can't contain <" + c->TagName() + ">");
            close(true);
            continue;
        }
        if (c->kind == n->kind) {
            // The kind is off the stack while the token after the end tag
            // is normalised: text after "</PRE>" is normalised.
            popKind();
            Advance();
            delete c;
            close(false);
            continue;
        }
        if (isOpen(c->kind)) {
            close(true);
            continue;
        }
        note(c->sourceLine, std::string("end tag </") + c->TagName() + "> ignored");
        Advance();
        delete c;
    }
    return top;
}
