#include "tez/base/Gardener.h"

#include "tez/base/Ascii.h"
#include "tez/base/ContentModel.h"
#include "tez/base/Elem.h"
#include "tez/base/LayoutSets.h"
#include "tez/base/Spool.h"

#include <vector>

namespace {


bool isEmptyText(const ElemBase* node)
{
    return node->kind == TezELM_CDATA && static_cast<const ElemCDATA*>(node)->text.Length() == 0;
}

// The sibling written after node: empty text nodes are passed over.
ElemBase* nextWritten(const ElemBase* node)
{
    ElemBase* next = node->next;
    while (next && isEmptyText(next))
        next = next->next;
    return next;
}

// White space alone, outside preformatted text, is dropped by the reader
// wherever a block stands on either side of it.
bool isWhiteSpaceText(const ElemBase* node)
{
    if (node->kind != TezELM_CDATA)
        return false;
    const ElemCDATA* t = static_cast<const ElemCDATA*>(node);
    if (t->verbatim)
        return false;
    for (int i = 0; i < t->text.Length(); ++i) {
        if (!isAsciiSpace(t->text[i]))
            return false;
    }
    return true;
}

bool beginsWithLineFeed(const ElemBase* node)
{
    return node && node->kind == TezELM_CDATA && static_cast<const ElemCDATA*>(node)->text[0] == '\n';
}

// Lines are indented by two blanks a level up to this depth, and deeper
// lines keep its indent: else a page of a few thousand unclosed lists would
// be written as megabytes of blanks, growing with the square of its depth.
const int kMaxIndentLevel = 16;

} // namespace

Gardener::Gardener() : output(nullptr), lineState(1), preformattedOpen(0), textContentOpen(0) {}

Gardener::~Gardener() = default;

int Gardener::CanContain(int parent, int child) { return canContain(parent, child); }

void Gardener::DeleteTree(ElemBase* first)
{
    // Each node is read once: its first child and next sibling are taken
    // before it goes; the siblings still to come wait on a stack as deep as
    // the tree, not on the program's stack.
    std::vector<ElemBase*> waiting;
    ElemBase* node = first;
    while (node || !waiting.empty()) {
        if (!node) {
            node = waiting.back();
            waiting.pop_back();
        }
        ElemBase* child = node->firstChild;
        ElemBase* next = node->next;
        delete node;
        if (child && next)
            waiting.push_back(next);
        node = child ? child : next;
    }
}

void Gardener::startLine()
{
    if (lineState != 0)
        return;
    output->Append('\n');
    lineState = 1;
    ElemBase::outputColumn = 0;
}

void Gardener::blankLine()
{
    if (lineState >= 2)
        return;
    output->Append('\n');
    lineState = 2;
    ElemBase::outputColumn = 0;
}

void Gardener::indent(int level)
{
    static const char kBlanks[2 * kMaxIndentLevel + 1] = "                                ";
    static_assert(sizeof kBlanks == 2 * kMaxIndentLevel + 1, "two blanks a level");
    int blanks = 2 * (level < kMaxIndentLevel ? level : kMaxIndentLevel);
    output->Append(kBlanks, blanks);
    ElemBase::outputColumn += blanks;
}

// An optional end tag is left out only when what follows cannot move into
// the element when the page is read again.
bool Gardener::writesEndTag(const ElemBase* node, unsigned layout) const
{
    int rule = endTagRule(node->kind);
    if (rule == kEndTagRequired || (layout & kLayoutAlwaysClosed))
        return true;
    if (rule != kEndTagOptional)
        return false;
    // The reader drops white space alone after the element, closed or not:
    // only what comes after it could move in.
    const ElemBase* next = nextWritten(node);
    while (next && !insidePreformatted() && isWhiteSpaceText(next))
        next = nextWritten(next);
    return next && canContain(node->kind, next->kind);
}

// Text in a STYLE (one never closed took in) reads back as the STYLE's
// stored body, which is written as it stands and leaves the column be.
bool Gardener::isStyleBody(const ElemBase* text) { return text->parent && text->parent->kind == TezELM_STYLE; }

// Apart from enter, which every node passes: the column it keeps would cost
// them all.
__attribute__((noinline)) void Gardener::writeStyleBody(ElemBase* text)
{
    const int column = ElemBase::outputColumn;
    text->WriteStart(output);
    ElemBase::outputColumn = column;
}

// Writes the node's start tag (or text); returns whether its end tag follows
// its children.
bool Gardener::enter(ElemBase* node, int level, unsigned layout)
{
    if (textContentOpen && (node->kind == TezELM_COMMENT || node->kind == TezELM_UNKNOWN)) {
        // Read back as text, so written as text: a comment or unknown tag
        // that an unclosed TITLE or TEXTAREA took in survives as what it
        // said, not as a changing mix of markup and text.
        ElemBase::outputColumn += ElemBase::AppendEscaped(output, static_cast<ElemStoredText*>(node)->text);
        lineState = 0;
        return false;
    }
    bool plain = insidePreformatted();
    if (node->kind == TezELM_CDATA && (plain || isStyleBody(node)))
        static_cast<ElemCDATA*>(node)->wrap = 0;
    if ((layout & kLayoutLineStart) && !plain) {
        startLine();
        indent(level);
    }
    if (node->kind == TezELM_CDATA && isStyleBody(node))
        writeStyleBody(node);
    else
        node->WriteStart(output);
    lineState = 0;
    if ((layout & kLayoutBlock) && !plain)
        startLine();
    // The reader drops a line feed right after these start tags; one is
    // written there when the content itself begins with a line feed.
    // A script's body is its own, not the preformatted text around it: as
    // elsewhere, it stands between a line feed after the start tag and one
    // before the end tag, which the reader drops; so does a PRE's inside
    // preformatted text, where no line of the layout is started. All are
    // preformatted: the flag spares the other nodes the look.
    if ((layout & kLayoutPreformatted) &&
        (((node->kind == TezELM_TEXTAREA || node->kind == TezELM_PLAINTEXT) && beginsWithLineFeed(node->firstChild)) ||
         ((node->kind == TezELM_SCRIPT || node->kind == TezELM_PRE) && plain))) {
        output->Append('\n');
        ElemBase::outputColumn = 0;
    }
    if (layout & kLayoutPreformatted)
        ++preformattedOpen;
    if (layout & kLayoutTextContent)
        ++textContentOpen;
    bool endTag = writesEndTag(node, layout);
    if (!endTag && (layout & kLayoutLineEnd) && !insidePreformatted())
        startLine();
    return endTag;
}

void Gardener::leave(ElemBase* node, int level, unsigned layout, bool endTag)
{
    if (layout & kLayoutPreformatted)
        --preformattedOpen;
    if (layout & kLayoutTextContent)
        --textContentOpen;
    if (!endTag)
        return;
    bool plain = insidePreformatted();
    if ((layout & kLayoutBlock) && !plain) {
        startLine();
        // Blanks before the end tag of preformatted content would become
        // part of it when the page is read again.
        if (!(layout & kLayoutPreformatted))
            indent(level);
    }
    if ((node->kind == TezELM_SCRIPT || node->kind == TezELM_PRE) && plain) {
        output->Append('\n');
        ElemBase::outputColumn = 0;
    }
    node->WriteEnd(output);
    lineState = 0;
    if ((layout & kLayoutLineEnd) && !plain)
        startLine();
    if ((layout & kLayoutSpaced) && !plain)
        blankLine();
}

char* Gardener::Write(ElemBase* first)
{
    Spool spool;
    output = &spool;
    preformattedOpen = textContentOpen = 0;
    ElemBase::outputColumn = 0;

    struct Open {
        ElemBase* node;
        int level;
        unsigned layout;
        bool endTag;
    };
    std::vector<Open> open;
    ElemBase* node = first;
    int level = 0;
    for (;;) {
        if (node) {
            unsigned layout = layoutOf(node->kind);
            bool endTag = enter(node, level, layout);
            if (node->firstChild) {
                open.push_back({node, level, layout, endTag});
                if (layout & kLayoutIndenting)
                    ++level;
                node = node->firstChild;   // the first node of a list is written whatever it is
                continue;
            }
            leave(node, level, layout, endTag);
            node = nextWritten(node);
            continue;
        }
        if (open.empty())
            break;
        Open done = open.back();
        open.pop_back();
        leave(done.node, done.level, done.layout, done.endTag);
        level = done.level;
        node = nextWritten(done.node);
    }
    output = nullptr;
    return spool.Detach();
}
