/*
 * Checks an editing canvas for broken state and reports the first problem found as text, with ""
 * for none. The box tree is walked from the canvas down; positions are copied into Shape lists so
 * that they can be compared after the boxes are laid out again. The caret, line and drawing checks
 * read what stands, the export check builds and frees a separate node tree, and the layout check
 * lays out and draws the canvas anew. That last one changes what the others look at, so
 * canvasProblem runs it at the end.
 */
#include "Invariants.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/Box.h"
#include "tez/disp/Cdata.h"
#include "tez/disp/Cell.h"
#include "tez/disp/TextNormalize.h"

#include <algorithm>
#include <vector>

namespace randomedit {

namespace {

// Takes over a text allocated with new[]: it is copied and then deleted, so the caller must not
// use the pointer again. A null gives "(null)", which keeps a failed export visible in a message.
std::string owned(char* text)
{
    std::string s = text ? text : "(null)";
    delete[] text;
    return s;
}

// One box's place in the layout, as compared with a full layout.
struct Shape {
    // Kept for naming the box and for asking whether it is shown; the positions to compare are the
    // copies below.
    const Element* box;
    int kind;
    // Copies, not pointers into the box, since a new layout may change the box's own fragments
    // while the earlier ones are still needed.
    std::vector<Fragment> fragments;
    std::vector<TextPiece> pieces;
};

bool sameFragment(const Fragment& a, const Fragment& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.ascent == b.ascent;
}

std::string fragmentText(const Fragment& f)
{
    return "{" + std::to_string(f.x) + "," + std::to_string(f.y) + " " + std::to_string(f.w) + "x" +
           std::to_string(f.h) + " a" + std::to_string(f.ascent) + "}";
}

// Names a box for a message: its tag, the start of its text if it is a run, then its ancestors
// from the inside out, stopping before the canvas.
std::string describe(const Element* e)
{
    std::string s = e->tagName();
    if (e->kind == TezELM_CDATA) {
        const Cdata* r = static_cast<const Cdata*>(e);
        // The text is taken by its length, at most 30 bytes of it, without relying on a
        // terminator.
        s += " \"" + std::string(r->text, size_t(std::min(r->textLength(), 30))) + "\"";
    }
    for (const Element* a = e->parent; a && a->kind != TezELM_IML; a = a->parent)
        s += std::string(" in ") + a->tagName();
    return s;
}

// Walks the tree depth first, each box before its children, so the list is in document order. The
// starting box itself is left out, and a deleted box is skipped along with what lies under it.
void collect(Element* box, std::vector<Shape>& out)
{
    for (Element* c = box->firstChild; c; c = c->next) {
        if (c->deleted)
            continue;
        Shape s{c, c->kind, {}, {}};
        for (int k = 0; k < c->fragmentsCount; ++k)
            s.fragments.push_back(c->fragments[k]);
        if (c->kind == TezELM_CDATA) {
            const Cdata* r = static_cast<const Cdata*>(c);
            for (int k = 0; k < r->fragmentsCount; ++k)
                s.pieces.push_back(r->pieces()[k]);
        }
        out.push_back(s);
        collect(c, out);
    }
}

// The visible boxes: not inside an element that keeps its content to
// itself, not of display type none.
bool shown(const Element* e)
{
    for (const Element* a = e; a && a->kind != TezELM_IML; a = a->parent) {
        if (a->displayType == kDisplayNone)
            return false;
        switch (a->kind) {
        case TezELM_APPLET:
        case TezELM_SCRIPT:
        case TezELM_SELECT:
        case TezELM_TEXTAREA:
        case TezELM_MAP:
        case TezELM_COMMENT:
        case TezELM_UNKNOWN:
            // An element of these kinds is shown itself but hides its content: asked about a
            // SELECT the answer is true, asked about a run within it the walk arrives here with a
            // different element and gives false.
            return a == e;
        default:
            break;
        }
    }
    return true;
}

bool inCanvas(const Element* e, const Element* canvas)
{
    // Goes up through the parents by pointer, so a run that was unlinked from the tree, or that
    // sits in another canvas, ends at null and gives false.
    for (const Element* a = e; a; a = a->parent) {
        if (a == canvas)
            return true;
    }
    return false;
}


// The runs a reader sees, with lines, in document order.
std::vector<const Cdata*> shownRuns(Box* c)
{
    std::vector<Shape> shapes;
    collect(c, shapes);
    std::vector<const Cdata*> out;
    for (const Shape& s : shapes) {
        if (s.kind == TezELM_CDATA && shown(s.box) && !s.fragments.empty())
            out.push_back(static_cast<const Cdata*>(s.box));
    }
    return out;
}

} // namespace

// Tests the run before its offset, as an offset means nothing in a run that has left the document.
// A canvas without a caret or an anchor passes that part.
std::string caretProblem(Box* c)
{
    const auto runProblem = [c](const Cdata* r, const char* what) -> std::string {
        if (!inCanvas(r, c))
            return std::string(what) + " run is not in the document";
        if (r->deleted)
            return std::string(what) + " run is marked deleted";
        return "";
    };
    const auto offsetProblem = [](const Cdata* r, int at, const char* what) -> std::string {
        // The offset just past the last byte is allowed, since the caret may stand after the text;
        // an empty run allows 0 alone.
        if (at < 0 || at > r->textLength())
            return std::string(what) + " " + std::to_string(at) + " outside 0.." +
                   std::to_string(r->textLength()) + " of " + describe(r);
        // An offset on a caret stop comes back unchanged. In a text that starts with a two-byte
        // character, offset 1 comes back as another value and is reported.
        if (caretStopAtOrBefore(r->text, r->textLength(), at) != at)
            return std::string(what) + " " + std::to_string(at) + " inside a character of " + describe(r);
        return "";
    };
    if (Cdata* r = c->caretRun) {
        std::string p = runProblem(r, "the caret");
        if (p.empty())
            p = offsetProblem(r, r->caretOffset(), "the caret offset");
        if (!p.empty())
            return p;
    }
    if (Cdata* a = c->anchorRun) {
        const std::string p = runProblem(a, "the anchor");
        if (!p.empty())
            return p;
    }
    for (Element* e = c->findByKind(kSearchDescendants, TezELM_CDATA); e;
         e = e->findByKind(kSearchNext, TezELM_CDATA)) {
        // The search for the next run does not end at the canvas's edge by itself, so the first
        // run outside it ends the loop.
        if (!inCanvas(e, c))
            break;
        const Cdata* r = static_cast<const Cdata*>(e);
        // A negative selection start means that the run holds no offsets to test, whatever its
        // selected flag says.
        if (r->deleted || !r->selected || r->pos().selectionAnchor < 0)
            continue;
        std::string p = offsetProblem(r, r->pos().selectionAnchor, "a selection start");
        if (p.empty() && r->pos().selectionEnd >= 0)
            p = offsetProblem(r, r->pos().selectionEnd, "a selection end");
        if (!p.empty())
            return p;
    }
    return "";
}

// Each run's lines show pieces of its own text, in order, and what
// lies between and after them is only blanks and line feeds.
std::string linesProblem(Box* c)
{
    for (const Cdata* r : shownRuns(c)) {
        int at = 0;
        // Tells whether the bytes from one offset up to another may be missing from the lines. An
        // ampersand mark counts as a blank here, and an empty range passes.
        const auto blanks = [r](int from, int to) {
            for (int i = from; i < to; ++i) {
                if (r->text[i] != ' ' && r->text[i] != '\n' && !isAmpersandMark(r->text[i]))
                    return false;
            }
            return true;
        };
        // at is the end of the text accounted for so far. For "ab cd" shown as bytes 0..2 and
        // 3..5, the gap 2..3 is a blank and passes, and at ends at 5. A piece that starts before
        // at would show bytes twice or out of order.
        for (int k = 0; k < r->fragmentsCount; ++k) {
            const TextPiece& p = r->pieces()[k];
            if (p.start < at || p.length < 0 || p.end() > r->textLength())
                return "a line of " + describe(r) + " shows bytes " + std::to_string(p.start) + ".." +
                       std::to_string(p.end()) + " of a text of " + std::to_string(r->textLength());
            if (!blanks(at, p.start))
                return "a line of " + describe(r) + " leaves out text before byte " + std::to_string(p.start);
            at = p.end();
        }
        if (!blanks(at, r->textLength()))
            return "the lines of " + describe(r) + " end at byte " + std::to_string(at) + " of " +
                   std::to_string(r->textLength());
    }
    return "";
}

std::string drawnProblem(Box* c)
{
    for (const Cdata* r : shownRuns(c)) {
        // An empty run shows nothing: realize cleared where it stood.
        if (r->textLength() == 0)
            continue;
        // A run laid out or changed since its last drawing is drawn by the
        // next one that reaches it (where it shows); the others show what
        // their layout and text say.
        if (r->runFlags & (Cdata::RedrawPending | Cdata::TextChanged))
            continue;
        // The counts are compared first, so that the loop reads no snapshot entry beyond those
        // that were drawn; it stops at the first difference.
        bool same = r->snapshotCount() == r->fragmentsCount;
        for (int k = 0; same && k < r->fragmentsCount; ++k)
            same = sameFragment(r->snapshotFragments()[k], r->fragments[k]) &&
                   r->snapshotPieces()[k].start == r->pieces()[k].start &&
                   r->snapshotPieces()[k].length == r->pieces()[k].length;
        if (!same)
            return "the screen shows " + describe(r) + " in other lines than its layout";
        if (std::string(r->snapshotText(), size_t(r->textLength())) != std::string(r->text, size_t(r->textLength())))
            return "the screen shows another text than " + describe(r);
    }
    return "";
}

// The layout as it stands equals a full layout of the document from
// nothing kept.
std::string layoutProblem(Box* c)
{
    // The state to test has to be copied before anything is dropped, as the steps below overwrite
    // it.
    std::vector<Shape> before;
    collect(c, before);
    Cell::dropAllMeasures();
    // Asks for a layout without lowering a stronger request that may already be waiting.
    c->needsLayout = std::max(c->needsLayout, 1);
    // Layout, realize and draw run in this order so that the second list is taken from a finished
    // state, and the canvas is left complete for the next edit.
    c->layout(nullptr, 0);
    c->realize();
    c->draw(nullptr);
    std::vector<Shape> after;
    collect(c, after);
    // The two lists are matched by index, which makes sense only when they have the same length.
    if (before.size() != after.size())
        return "a full layout has " + std::to_string(after.size()) + " boxes, the screen " +
               std::to_string(before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // a is the state before, b the full layout. Questions about the box go to b, whose list
        // was taken last.
        const Shape& a = before[i];
        const Shape& b = after[i];
        if (!shown(b.box))
            continue;
        if (a.fragments.size() != b.fragments.size())
            return describe(b.box) + ": " + std::to_string(a.fragments.size()) + " fragments, a full layout " +
                   std::to_string(b.fragments.size());
        for (size_t k = 0; k < a.fragments.size(); ++k) {
            // A shown line break takes its mark's width when it is drawn,
            // not when it is laid out.
            Fragment drawn = a.fragments[k];
            if (b.kind == TezELM_BR)
                drawn.w = b.fragments[k].w;
            if (!sameFragment(drawn, b.fragments[k]))
                return describe(b.box) + ": fragment " + std::to_string(k) + " " + fragmentText(a.fragments[k]) +
                       ", a full layout " + fragmentText(b.fragments[k]);
        }
        // Compares the lines both lists have, by the bytes of text they show; this finds a line
        // broken elsewhere even where its fragment has the same size.
        for (size_t k = 0; k < a.pieces.size() && k < b.pieces.size(); ++k) {
            if (a.pieces[k].start != b.pieces[k].start || a.pieces[k].length != b.pieces[k].length)
                return describe(b.box) + ": line " + std::to_string(k) + " shows bytes " +
                       std::to_string(a.pieces[k].start) + "+" + std::to_string(a.pieces[k].length) +
                       ", a full layout " + std::to_string(b.pieces[k].start) + "+" +
                       std::to_string(b.pieces[k].length);
        }
    }
    return "";
}

std::string exportProblem(Box* c, const std::string& exported)
{
    // The parsed tree belongs to this function: it is written out again first, then deleted, and
    // it does not enter the canvas.
    ElemBase* parsed = c->parseMarkup(exported.c_str());
    const std::string again = owned(c->toMarkup(parsed));
    Gardener::DeleteTree(parsed);
    // The writer's line ends and indents, the blanks that a reload joins
    // or drops at a block's edge, and the paragraph end tag the writer
    // adds before such a blank, are no difference.
    const auto visible = [](const std::string& text) {
        std::string out;
        for (char ch : text) {
            if (ch != ' ' && ch != '\n' && ch != '\t' && ch != '\r')
                out += ch;
        }
        // Runs after the blanks are gone, so "<P>one </P>\n<UL>" and "<P>one<UL>" both become
        // "<P>one<UL>". The search goes on from the place of the last removal.
        for (size_t at = out.find("</P>"); at != std::string::npos; at = out.find("</P>", at))
            out.erase(at, 4);
        return out;
    };
    // The body, wherever the frameset put it (the parser moves framesets
    // apart from the head; the canvas keeps them by themselves).
    const auto body = [](const std::string& text) {
        // The slice starts at the opening tag, so the body's attributes are compared too, and it
        // stops before the end tag. Markup without a proper pair is compared whole.
        const size_t from = text.find("<BODY");
        const size_t to = text.rfind("</BODY>");
        return from == std::string::npos || to == std::string::npos || to < from ? text
                                                                                 : text.substr(from, to - from);
    };
    if (visible(body(again)) != visible(body(exported)))
        return "the export parses back to another export:\n" + exported + "\n---\n" + again;
    return "";
}


// Later checks run only while nothing has been found, so the message tells of the first failure in
// this order.
std::string canvasProblem(Box* canvas)
{
    std::string p = caretProblem(canvas);
    if (p.empty())
        p = linesProblem(canvas);
    if (p.empty())
        p = drawnProblem(canvas);
    if (p.empty()) {
        // The exported nodes are a tree of their own, to be deleted here once the markup has been
        // written from them.
        ElemBase* nodes = canvas->exportNodes(1, 1);
        const std::string markup = owned(canvas->toMarkup(nodes));
        Gardener::DeleteTree(nodes);
        p = exportProblem(canvas, markup);
    }
    if (p.empty())
        p = layoutProblem(canvas);
    return p;
}

} // namespace randomedit
