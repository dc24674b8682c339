// The tree builder of the Parser: turns the token list into a tree,
// repairing it against the content model.
//
// It keeps the elements being built on an explicit stack instead of
// recursing once per open element, so no nesting depth can exhaust the
// program's stack; a count per kind answers "is a kind open" at once.
#include "tez/base/Parser.h"

#include "tez/base/Ascii.h"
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

bool isText(const ElemBase* node) { return node && node->kind == TezELM_CDATA; }

// Verbatim text keeps its own bytes and is never merged with its neighbours.
bool isMergeableText(const ElemBase* node) { return isText(node) && !static_cast<const ElemCDATA*>(node)->verbatim; }

// An element being built and its last child so far. Its children's text is
// settled (Parser::SettleText) as they come, one run of texts as soon as
// the node after it is placed, while all of it is fresh in the cache; but
// not in preformatted content, which keeps its text as it is.
struct OpenElement {
    ElemBase* node;
    ElemBase* last;
    bool settles;
    ElemBase* unsettled;   // the first of the texts at the end not yet settled

    void append(ElemBase* child, ElemBase* (*settleRun)(ElemBase*, ElemBase**))
    {
        child->parent = node;
        child->next = nullptr;
        child->prev = last;
        if (last)
            last->next = child;
        else
            node->firstChild = child;
        last = child;
        if (!settles)
            return;
        if (isMergeableText(child)) {
            if (!unsettled)
                unsettled = child;
        } else if (unsettled) {
            settleRun(unsettled, &node->firstChild);
            unsettled = nullptr;
        }
    }

    // The children are complete.
    void finish(ElemBase* (*settleRun)(ElemBase*, ElemBase**))
    {
        if (unsettled)
            settleRun(unsettled, &node->firstChild);
    }
};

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
        ElemCDATA::AppendJoined(&joined, static_cast<ElemCDATA*>(node)->text);
        ElemBase* next = node->next;
        delete node;
        node = next;
    }
    ElemCDATA* last = static_cast<ElemCDATA*>(node);
    ElemCDATA::AppendJoined(&joined, last->text);
    last->text = joined.c_str();
    last->prev = nullptr;
    return last;
}

// A document's maps go to the end of its body, and the texts on either side
// of one meet: a blank beside it stays to part them.
inline bool Parser::keepsBlankNextTo(int kind) const { return keepsBlankBeside(kind) || (document && kind == TezELM_MAP); }

// Normalises a text token by the kinds of the tokens on either side. A
// trailing blank before an end tag waits (blankWaits) until the end tag is
// placed; white space alone there is dropped, but noted (blankDroppedBefore).
void Parser::normalizeText(ElemCDATA* text, ElemBase* after)
{
    int afterKind = after ? after->kind : TezELM_END;
    bool previousInline = keepsBlankNextTo(lastKind) || afterStrayEndTag;
    bool nextInline = keepsBlankNextTo(afterKind);
    bool waits = !nextInline && after && after->state == 2;
    text->Normalize(previousInline, nextInline || waits);
    Str& t = text->text;
    if (t.Length() == 1 && t[0] == ' ') {
        // White space alone is a blank only between what keeps it; beside an
        // unknown tag, or after a dropped end tag, only where text may stand
        // (a blank inside a TABLE would close it).
        bool onlyByUnknownOrStray = afterStrayEndTag || lastKind == TezELM_UNKNOWN || afterKind == TezELM_UNKNOWN;
        if (waits) {
            blankDroppedBefore = after;
            t = "";
        } else if (onlyByUnknownOrStray && !canContain(openKinds->Top(), TezELM_CDATA)) {
            t = "";
        }
    } else if (waits && t.Length() && t[t.Length() - 1] == ' ') {
        blankWaits = text;
        blankWaitsFor = after;
    }
}

void Parser::Advance()
{
    if (!nextToken)
        extendList();
    // A TITLE or TEXTAREA never closed holds markup, but once written it is
    // closed and read as text: a verbatim block in it is text from the start.
    if (isText(nextToken) && (isOpen(TezELM_TITLE) || isOpen(TezELM_TEXTAREA)))
        static_cast<ElemCDATA*>(nextToken)->verbatim = 0;
    ElemBase* token = mergeTextRun(nextToken);
    // Verbatim text keeps its bytes, white space alone too. Preformatted
    // text is not normalised, but it is empty once the token after it has
    // taken the lead byte it held alone (see dropOpenLeadByte).
    if (isMergeableText(token)) {
        ElemCDATA* text = static_cast<ElemCDATA*>(token);
        ElemBase* after = following(token);
        if (!inPreformatted()) {
            // Only white space in a map parts the words beside it; a text
            // emptied by dropping bytes that begin no character parts none.
            // The white space that leads the text after an AREA stood in
            // the map too, though the text itself closes it.
            const Str& t = text->text;
            bool hadText = t.Length() > 0;
            bool ledByWhiteSpace = hadText && isAsciiSpace(t[0]);
            normalizeText(text, after);
            bool whiteSpaceGone = hadText && (!t.Length() || (ledByWhiteSpace && t[0] != ' '));
            if (whiteSpaceGone && document && isOpen(TezELM_MAP) && !builtMaps.empty())
                partingMaps.push_back(builtMaps.back());   // white space in the map
        }
        if (!text->text.Length()) {
            // The token after it is taken as it is.
            delete text;
            token = after;
        }
    }
    afterStrayEndTag = false;
    if (!token) {
        current = nextToken = tail = nullptr;
        return;
    }
    nextToken = token->next;
    if (!nextToken)
        tail = nullptr;
    token->next = nullptr;
    token->prev = nullptr;
    kindBeforeLast = lastKind;
    lastKind = token->kind;
    current = token;
}

// Settles the blank that waits for the end tag, when the end tag is first
// looked at: a stray end tag keeps it, any other removes it, as a
// non-inline neighbour always has. True when the end tag is stray and only
// white space stood before it, which was dropped.
bool Parser::settleBeforeEndTag(ElemBase* endTag, bool stray)
{
    if (blankWaitsFor == endTag && !stray) {
        Str& t = blankWaits->text;
        t.Truncate(t.Length() - 1);
    }
    bool blankBefore = stray && blankDroppedBefore == endTag;
    if (blankWaitsFor == endTag)
        blankWaits = nullptr, blankWaitsFor = nullptr;
    if (blankDroppedBefore == endTag)
        blankDroppedBefore = nullptr;
    return blankBefore;
}

// Drops the current token, an end tag that matches nothing open, as if it
// had not been there: the text after it is normalised by what came before
// it, and a blank that stood before it (or after it) keeps the words on
// either side apart. A stray "</P>" between two words never joins them.
// Called, not inlined: taken into the builder's loop, this rare path would
// crowd the registers of the path every token takes.
__attribute__((noinline)) void Parser::dropStrayEndTag(ElemBase* endTag)
{
    bool blankBefore = settleBeforeEndTag(endTag, true);
    note(endTag->sourceLine, {"end tag </", endTag->TagName(), "> ignored"});
    int before = kindBeforeLast;
    // Between two texts an end tag that breaks the line parts two words even
    // without a blank: its blank comes in its place. Unknown tags and the
    // elements written inline (NOBR and the like as much as a B) join what
    // is on their either side, so a text beyond them counts as beside the
    // end tag; the blank goes past the inline end tags that follow (and a
    // document's map end tag), so that an element they close does not end
    // with it.
    if (!nextToken)
        extendList();
    // In a document's map an AREA and its end tag go with the map.
    bool inMap = document && isOpen(TezELM_MAP);
    ElemBase* beyond = nextToken;
    ElemBase* blankAfter = nullptr;   // the token the blank follows, null: the end tag
    while (beyond && ((beyond->state == 2 && keepsBlankNextTo(beyond->kind)) || (inMap && beyond->kind == TezELM_AREA)))
        blankAfter = beyond, beyond = following(beyond);
    // A document's map counts as inline: it goes, and what is beside it meets.
    const auto joins = [&](const ElemBase* n) {
        return n && (isText(n) || n->kind == TezELM_UNKNOWN || (n->state == 1 && keepsBlankNextTo(n->kind)));
    };
    bool joinsBefore = keepsBlankNextTo(before) || (inMap && before == TezELM_AREA);
    bool breaksLine = !keepsBlankBeside(endTag->kind) && !(inMap && endTag->kind == TezELM_AREA);
    bool parts = breaksLine && joinsBefore && joins(beyond);
    if (blankBefore || parts) {
        // The white space dropped before it comes back, to be merged with
        // what follows or normalised by its neighbours like any other.
        ElemCDATA* blank = new ElemCDATA();
        blank->text = " ";
        blank->state = 1;
        blank->sourceLine = endTag->sourceLine;
        ElemBase* after = blankAfter ? blankAfter->next : nextToken;
        blank->next = after;
        blank->prev = blankAfter;
        if (after)
            after->prev = blank;
        else
            tail = blank;
        if (blankAfter)
            blankAfter->next = blank;
        else
            nextToken = blank;
    }
    // An inline end tag keeps the blanks beside it anyway.
    if (!keepsBlankBeside(endTag->kind)) {
        lastKind = before;
        afterStrayEndTag = before == TezELM_CDATA;
    }
    Advance();
    dropEndTag(endTag);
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
    ElemBase* (*const settle)(ElemBase*, ElemBase**) = document ? settleDocumentTextRun : SettleTextRun;
    // Opens an element, before its kind is on the stack: its text is settled
    // unless it or an element around it is preformatted.
    auto openElement = [&](ElemBase* node) {
        open.push_back({node, nullptr, !isPreformattedKind(node->kind) && !inPreformatted(), nullptr});
        pushKind(node->kind);
    };
    // Ends the innermost element.
    auto close = [&](bool popTheKind) {
        if (popTheKind)
            popKind();
        open.back().finish(settle);
        open.pop_back();
    };
    openElement(top);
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
            if (c->kind == TezELM_COMMENT && n->kind == TezELM_MAP && document)
                partingMaps.push_back(n);
            Advance();
            frame.append(c, settle);
            continue;
        }
        if (c->state != 2) {
            if (c->kind == TezELM_A && isOpen(TezELM_A)) {
                note(c->sourceLine, {"nested <A> is not allowed"});
                Advance();
                delete c;
                continue;
            }
            if (canContain(n->kind, c->kind)) {
                frame.append(c, settle);
                if (c->kind == TezELM_MAP)
                    builtMaps.push_back(c);
                // Open before advancing: the first token inside is read
                // with the new element's kind on the stack.
                if (endTagRule(c->kind) != kEmptyContent)
                    openElement(c);
                Advance();
                continue;
            }
            if (endTagRule(n->kind) != kEndTagOptional)
                note(c->sourceLine, {"<", n->TagName(), "> can't contain <", c->TagName(), ">"});
            close(true);
            continue;
        }
        bool stray = c->kind != n->kind && !isOpen(c->kind);
        if (stray) {
            dropStrayEndTag(c);
            continue;
        }
        settleBeforeEndTag(c, false);
        if (c->kind == n->kind) {
            // The kind is off the stack while the token after the end tag
            // is normalised: text after "</PRE>" is normalised.
            popKind();
            Advance();
            dropEndTag(c);
            close(false);
            continue;
        }
        close(true);
    }
    return top;
}
