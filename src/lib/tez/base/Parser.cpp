// Document and fragment parsing: drives the tokenizer and the tree builder
// and adds what only a whole document or only a fragment needs.
#include "tez/base/Parser.h"

#include "tez/base/Ascii.h"
#include "tez/base/CharWalk.h"
#include "tez/base/ContentModel.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Stack.h"
#include "tez/base/TagAttributes.h"

#include <os2nls.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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
    if (node->parent && node->parent->firstChild == node)
        node->parent->firstChild = node->next;
    if (head && *head == node)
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

bool isMergeableText(const ElemBase* node)
{
    return isKind(node, TezELM_CDATA) && !static_cast<const ElemCDATA*>(node)->verbatim;
}

// True when nothing parts the words at the end of one node of a document's
// body and the start of the next that follows it: a text that ends (begins)
// with no blank, and an inline or unknown tag, which may hold or stand
// beside a word, or a map, which goes to the end of the body. A null node
// is the edge of an inline parent, beyond which a word may go on.
bool wordsMeet(const ElemBase* before, const ElemBase* after)
{
    const auto edge = [](const ElemBase* node, bool end) {
        if (!node)
            return true;
        if (!isMergeableText(node))
            return keepsBlankBeside(node->kind) != 0 || node->kind == TezELM_MAP;
        const Str& t = static_cast<const ElemCDATA*>(node)->text;
        return t.Length() > 0 && t[end ? t.Length() - 1 : 0] != ' ';
    };
    return edge(before, true) && edge(after, false);
}

// Keeps the words at the edges of two neighbours apart: a blank at the start
// of after or the end of before, whichever is text; when neither is, a new
// blank text for the caller to put between them, else null.
ElemCDATA* blankBetween(ElemBase* before, ElemBase* after)
{
    if (isMergeableText(after)) {
        Str& t = static_cast<ElemCDATA*>(after)->text;
        t = (" " + std::string(t.Text())).c_str();
    } else if (isMergeableText(before)) {
        Str& t = static_cast<ElemCDATA*>(before)->text;
        t = (std::string(t.Text()) + " ").c_str();
    } else {
        ElemCDATA* blank = new ElemCDATA();
        blank->text = " ";
        return blank;
    }
    return nullptr;
}

// A text that normalising leaves empty: white space and, in the double-byte
// page, bytes that begin no character (Normalize drops them).
bool normalizesToNothing(const char* p, const char* end)
{
    CharWalk walk;
    for (; p < end; ++p)
        if (!isAsciiSpace(*p) && walk.Length(p, end) > 0)
            return false;
    return true;
}

bool normalizesToNothing(const ElemBase* node)
{
    if (!isMergeableText(node))
        return false;
    const Str& t = static_cast<const ElemCDATA*>(node)->text;
    return normalizesToNothing(t.Text(), t.Text() + t.Length());
}

// Normalises again, by new neighbours, a text that was normalised before:
// its white space is single blanks already, so only a blank at either edge
// can change (Normalize would do the same, walking the whole text).
void settleEdges(Str* text, bool previousInline, bool nextInline)
{
    Str& t = *text;
    if (t.Length() == 1 && t[0] == ' ') {
        if (!previousInline || !nextInline)
            t = "";
        return;
    }
    int from = t.Length() && t[0] == ' ' && !previousInline ? 1 : 0;
    int to = t.Length() && t[t.Length() - 1] == ' ' && !nextInline ? t.Length() - 1 : t.Length();
    if (from == 0)
        t.Truncate(to);
    else
        t = t.SubStr(from, to - from);
}

// Joins the texts that follow a text node into it, and normalises its edges
// by its neighbours in the tree. Returns the node that comes after it. In a
// document (mapsMove) a MAP keeps the blank beside it: the map goes to the
// end of the body, and the texts on either side meet. Preformatted text
// keeps its white space as it stands: its texts are joined, no more.
ElemBase* settleTextRun(ElemBase* node, ElemBase** first, bool mapsMove, bool preformatted = false)
{
    ElemCDATA* text = static_cast<ElemCDATA*>(node);
    // Normalised text changes again only at a blank edge or by a join.
    const Str& t = text->text;
    if (!isMergeableText(node->next) && t.Length() && t[0] != ' ' && t[t.Length() - 1] != ' ')
        return node->next;
    bool joined = isMergeableText(node->next);
    if (joined) {
        std::string whole = text->text.Text();
        while (isMergeableText(node->next)) {
            ElemBase* next = node->next;
            ElemCDATA::AppendJoined(&whole, static_cast<ElemCDATA*>(next)->text);
            node->next = next->next;
            if (next->next)
                next->next->prev = node;
            delete next;
        }
        text->text = whole.c_str();
    }
    if (preformatted)
        return node->next;
    const ElemBase* parent = node->parent;
    const auto keeps = [&](const ElemBase* neighbour) {
        if (neighbour)
            return keepsBlankBeside(neighbour->kind) || (mapsMove && neighbour->kind == TezELM_MAP);
        return keepsBlankBeside(parent ? parent->kind : TezELM_END) != 0;
    };
    const bool before = keeps(node->prev), after = keeps(node->next);
    if (joined)
        text->Normalize(before, after);
    else
        settleEdges(&text->text, before, after);
    ElemBase* next = node->next;
    if (!text->text.Length()) {
        unlink(node, first);
        delete node;
    }
    return next;
}

void appendChildren(ElemBase* parent, ElemBase** last, ElemBase* child)
{
    child->parent = parent;
    appendToList(&parent->firstChild, last, child);
}

} // namespace

Parser::Parser()
    : root(nullptr), tail(nullptr), current(nullptr), nextToken(nullptr), firstBody(nullptr), takenMaps(nullptr),
      leadingComments(nullptr), openCount{}, lastKind(TezELM_IML), kindBeforeLast(TezELM_IML),
      blankWaits(nullptr), blankWaitsFor(nullptr), blankDroppedBefore(nullptr), afterStrayEndTag(false),
      leadByteOpen(false), leadByteDropped(false), line(1),
      plainTextMode(0), rawTextKind(TezELM_END), inHead(0), source(nullptr), document(false), finished(false),
      quoteSearchFrom{nullptr, nullptr}, quoteFound{nullptr, nullptr}, endTagSearchFrom{}, endTagFound{},
      spareEndTags{}, spareEndTagCount{}
{
}

Parser::~Parser()
{
    reset();
    for (ElemBase* spare : spareEndTags)
        Gardener::DeleteTree(spare);
}

// A new end tag of the kind: a spare one made new (a serial of its own, no
// links), else a node made for it. End tags hold no attributes (but BODY's,
// which a document adds to its body) and never enter the tree, so a spare
// one is as good as a new one.
ElemBase* Parser::endTagOf(int kind)
{
    ElemBase* tag = spareEndTags[kind];
    if (!tag)
        return makeElement(kind);
    spareEndTags[kind] = tag->next;
    --spareEndTagCount[kind];
    tag->next = nullptr;
    tag->serial = ElemBase::serialCounter++;
    return tag;
}

// Done with an end tag the tree builder placed or dropped.
void Parser::dropEndTag(ElemBase* endTag)
{
    int kind = endTag->kind;
    if (kind == TezELM_BODY || spareEndTagCount[kind] == kSpareEndTags) {
        delete endTag;
        return;
    }
    endTag->prev = endTag->parent = endTag->firstChild = nullptr;
    endTag->next = spareEndTags[kind];
    spareEndTags[kind] = endTag;
    ++spareEndTagCount[kind];
}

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
    builtMaps.clear();
    partingMaps.clear();
    openKinds.reset();
    for (int& count : openCount)
        count = 0;
    lastKind = kindBeforeLast = TezELM_IML;
    blankWaits = nullptr;
    blankWaitsFor = blankDroppedBefore = nullptr;
    afterStrayEndTag = false;
    leadByteOpen = leadByteDropped = false;
    doubleByte = qlmIsDbcs();
    line = 1;
    plainTextMode = inHead = 0;
    rawTextKind = TezELM_END;
    quoteSearchFrom[0] = quoteSearchFrom[1] = quoteFound[0] = quoteFound[1] = nullptr;
    for (int i = 0; i < 3; ++i)
        endTagSearchFrom[i] = endTagFound[i] = nullptr;
}

ElemBase* Parser::NewElement(int kind) { return kind >= 0 && kind < TezELM_END ? makeElement(kind) : nullptr; }

int Parser::CanContain(int parent, int child) { return canContain(parent, child); }

int Parser::IsInline(int kind) { return isInline(kind); }

// A later BODY tag adds its attributes to the first one. CLASS and ID,
// which every tag keeps in fields, go with the six of BODY: left behind,
// a repeat of one in the other attributes would become the field when the
// page is read again.
void Parser::mergeBody(ElemBase* later)
{
    ElemBODY* first = static_cast<ElemBODY*>(firstBody);
    ElemBODY* body = static_cast<ElemBODY*>(later);
    Str ElemBODY::*fields[] = {&ElemBODY::background, &ElemBODY::bgcolor, &ElemBODY::text, &ElemBODY::link,
                               &ElemBODY::vlink,      &ElemBODY::alink,   &ElemBODY::klass, &ElemBODY::id};
    for (Str ElemBODY::*field : fields)
        if ((body->*field).Length())
            first->*field = body->*field;
    if (body->others.Length()) {
        if (first->others.Length()) {
            // An "=" without a value at the end stands for a bare name, but
            // followed by the later attributes it would take their first
            // word for its value (and of "==" the first "=" would take the
            // second for its own), also with white space after it.
            Str& others = first->others;
            int end = others.Length();
            while (end > 0 && isAsciiSpace(others[end - 1]))
                --end;
            if (end > 0 && others[end - 1] == '=') {
                while (end > 0 && (others[end - 1] == '=' || isAsciiSpace(others[end - 1])))
                    --end;
                others.Truncate(end);
            }
            first->others += ' ';
        }
        first->others += body->others;
    }
    delete later;
}

// The next token of the text for the list: the tokenizer's, less what a
// document handles itself (HEAD, BODY and HTML tags), with the modes that
// PLAINTEXT, SCRIPT, STYLE, TEXTAREA and TITLE start tags switch on. Null
// at the end of the text.
ElemBase* Parser::produceToken()
{
    for (bool leadOpen = leadByteOpen; ElemBase* token = NextToken(&source); leadOpen = leadByteOpen) {
        bool start = token->state == 1;
        leadOpen = leadOpen && !leadByteDropped;
        leadByteDropped = false;
        if (document) {
            // Dropped here, these tags part no texts, as the tokenizer's own
            // dropped tags do not.
            switch (token->kind) {
            case TezELM_HEAD:
                inHead = start;
                delete token;
                leadByteOpen = leadOpen;
                continue;
            case TezELM_BODY:
                inHead = 0;
                if (!firstBody)
                    firstBody = token;
                else
                    mergeBody(token);
                leadByteOpen = leadOpen;
                continue;
            case TezELM_HTML:
                delete token;
                leadByteOpen = leadOpen;
                continue;
            default:
                break;
            }
        }
        // A lead byte that ends the text before a token of its own begins
        // no character: dropped now, it cannot meet the text after the
        // token should the token leave the list (a leading comment).
        if (leadOpen && (token->kind != TezELM_CDATA || static_cast<ElemCDATA*>(token)->verbatim))
            dropOpenLeadByte();
        if (start && token->kind == TezELM_PLAINTEXT)
            plainTextMode = 1;
        if (start && token->kind == TezELM_SCRIPT)
            token->inHead = static_cast<unsigned char>(inHead);
        if (start && (token->kind == TezELM_SCRIPT || token->kind == TezELM_STYLE ||
                      token->kind == TezELM_TEXTAREA || token->kind == TezELM_TITLE))
            rawTextKind = token->kind;
        return token;
    }
    return nullptr;
}

// Appends the next token to the list, and the final IML end tag once the
// text is used up; false when even that is there. The list is filled as the
// builder reads it, so each token is built while it is fresh in the cache.
bool Parser::extendList()
{
    if (finished)
        return false;
    ElemBase* token = produceToken();
    if (!token) {
        if (leadByteOpen)   // nothing can complete its character now
            dropOpenLeadByte();
        leadByteOpen = false;
        token = NewElement(TezELM_IML);
        token->state = 2;
        finished = true;
    }
    token->next = nullptr;
    token->prev = tail;
    if (tail)
        tail->next = token;
    tail = token;
    if (!nextToken)
        nextToken = token;
    return true;
}

ElemBase* Parser::following(ElemBase* token)
{
    if (!token->next && token == tail)
        extendList();
    return token->next;
}

// Prepares the front of the token list and builds the list into the root
// IML element, which it returns.
ElemBase* Parser::Assemble(const char* text, bool isDocument)
{
    source = text;
    document = isDocument;
    finished = false;
    root = tail = nextToken = NewElement(TezELM_IML);

    // The two comments the editor writes at the top of a saved page, each
    // after its line end. Text there that is more than white space is the
    // page's own, and keeps them.
    ElemBase* t[4] = {};
    ElemBase* before = root;
    for (int i = 0; i < 4 && before; ++i)
        before = t[i] = following(before);
    if (normalizesToNothing(t[0]) && isGeneratorComment(t[1]) && normalizesToNothing(t[2]) &&
        isKind(t[3], TezELM_COMMENT)) {
        root->next = t[3]->next;
        if (root->next)
            root->next->prev = root;
        else
            tail = root;
        for (ElemBase* dropped : t)
            delete dropped;
    }

    // White space (and what else normalising drops) and end tags before the
    // first element are passed over:
    // such an end tag closes nothing and is dropped, so a comment after it
    // leads the page as it will when the written page is read again. A
    // comment after text stays after it.
    ElemBase* leadingTail = nullptr;
    auto passedOver = [](const ElemBase* n) {
        return isKind(n, TezELM_COMMENT) || normalizesToNothing(n) || (n->state == 2 && n->kind != TezELM_IML);
    };
    for (ElemBase* n = following(root); n;) {
        ElemBase* next = following(n);
        if (isMergeableText(n)) {
            // A character of the text's own stays one when the texts after
            // it are joined on, so the text is asked alone first (and a page
            // that begins with a long text is not copied for it).
            const Str& own = static_cast<ElemCDATA*>(n)->text;
            if (!normalizesToNothing(own.Text(), own.Text() + own.Length()))
                break;
            // The texts of a run are one text once joined: a lead byte at
            // the end of one and a trail byte in the next are a character.
            if (isMergeableText(next)) {
                std::string run = own.Text();
                for (; isMergeableText(next); next = following(next))
                    ElemCDATA::AppendJoined(&run, static_cast<ElemCDATA*>(next)->text);
                if (!normalizesToNothing(run.data(), run.data() + run.size()))
                    break;
            }
            n = next;
            continue;
        }
        if (!passedOver(n))
            break;
        if (isKind(n, TezELM_COMMENT)) {
            if (tail == n)
                tail = n->prev;
            unlink(n, nullptr);
            appendToList(&leadingComments, &leadingTail, n);
        }
        n = next;
    }

    openKinds.reset(new Stack(100));
    ElemBase* built = root;
    root = nullptr;
    Advance();
    BuildTree();
    // Nothing follows the final IML end tag; drop whatever might.
    Gardener::DeleteTree(current);
    Gardener::DeleteTree(nextToken);
    current = nextToken = tail = nullptr;
    openKinds.reset();
    return built;
}

// *joined is set when an element HEAD takes stood after a node BODY keeps:
// the text of BODY may then meet new neighbours. Else its text is settled
// already, as the tree builder settled it among the same neighbours (an
// element HEAD takes is no inline one, as BODY is none).
ElemBase* Parser::BuildSkeleton(ElemBase* built, bool* joined)
{
    *joined = false;
    ElemBase* head = NewElement(TezELM_HEAD);
    ElemBase* body = firstBody ? firstBody : NewElement(TezELM_BODY);
    firstBody = nullptr;
    body->next = body->prev = body->parent = nullptr;
    ElemBase *headLast = nullptr, *bodyLast = nullptr;
    ElemBase* child = built ? built->firstChild : nullptr;
    while (child) {
        ElemBase* next = child->next;
        if (belongsInHead(child)) {
            *joined = *joined || bodyLast;
            // A TITLE or the like between two texts parted their words; the
            // texts that now meet stay parted by a blank. So do an inline or
            // unknown tag and what meets it: it may end or begin a word.
            if (bodyLast && next && !belongsInHead(next) && wordsMeet(bodyLast, next))
                if (ElemCDATA* blank = blankBetween(bodyLast, next))
                    appendChildren(body, &bodyLast, blank);
            appendChildren(head, &headLast, child);
        } else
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
// IDs "CSIM__0", "CSIM__1", ... The tree builder noted them as it placed
// them (all of them land in BODY: nothing that HEAD takes holds a MAP).
void Parser::PlaceMaps(ElemBase* body)
{
    if (builtMaps.empty())
        return;
    ElemBase* mapsLast = nullptr;
    for (ElemBase* map : builtMaps) {
        ElemBase* parent = map->parent;
        ElemBase* before = map->prev;
        ElemBase* after = map->next;
        // A comment or white space in the map parted the words on either
        // side; it goes with the map, and a blank stays in its place. A map
        // that begins or ends an element written inline parted its
        // neighbour from the words beyond that element.
        bool parted = std::find(partingMaps.begin(), partingMaps.end(), map) != partingMaps.end();
        bool neighbours = (before && after) || keepsBlankBeside(parent->kind);
        if (parted && neighbours && wordsMeet(before, after)) {
            if (ElemCDATA* blank = blankBetween(before, after)) {
                blank->parent = parent;
                blank->prev = before;
                blank->next = map;
                map->prev = blank;
                if (before)
                    before->next = blank;
                else
                    parent->firstChild = blank;
                before = blank;
            }
        }
        unlink(map, nullptr);
        appendToList(&takenMaps, &mapsLast, map);
        // The text on either side now meets what was beyond the map.
        bool preformatted = false;
        for (const ElemBase* up = parent; up && !preformatted; up = up->parent)
            preformatted = isPreformattedKind(up->kind);
        if (isMergeableText(before))
            settleTextRun(before, &parent->firstChild, true, preformatted);
        else if (isMergeableText(after))
            settleTextRun(after, &parent->firstChild, true, preformatted);
    }
    builtMaps.clear();
    partingMaps.clear();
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

// Repairs move elements away from the text around them; the text is
// normalised again by its neighbours in the tree, as it will be when the
// written page is read again, so that a page saved twice is saved the same.
// One list, not its descendants: the tree builder settles each element's
// children as it closes the element.
ElemBase* Parser::SettleTextRun(ElemBase* text, ElemBase** first) { return settleTextRun(text, first, false); }

ElemBase* Parser::settleDocumentTextRun(ElemBase* text, ElemBase** first) { return settleTextRun(text, first, true); }

ElemBase* Parser::SettleText(ElemBase* first, bool mapsMove)
{
    for (ElemBase* n = first; n;)
        n = isMergeableText(n) ? settleTextRun(n, &first, mapsMove) : n->next;
    return first;
}

ElemBase* Parser::ParseDocument(const char* text)
{
    reset();
    messageLog.Clear();
    if (!text || !*text)
        return nullptr;
    bool joined = false;
    ElemBase* html = BuildSkeleton(Assemble(text, true), &joined);
    ElemBase* body = html->firstChild->next;
    if (joined)
        body->firstChild = SettleText(body->firstChild, true);
    PlaceMaps(body);
    // The comments that now begin the body of a page with an empty head
    // lead the written page, and lead it as it is read again.
    if (!html->firstChild->firstChild) {
        ElemBase* leadingTail = leadingComments;
        while (leadingTail && leadingTail->next)
            leadingTail = leadingTail->next;
        while (isKind(body->firstChild, TezELM_COMMENT)) {
            ElemBase* comment = body->firstChild;
            unlink(comment, nullptr);
            appendToList(&leadingComments, &leadingTail, comment);
        }
    }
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
    messageLog.Clear();
    if (!text || !*text)
        return nullptr;
    ElemBase* built = Assemble(text, false);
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
