// The caret, the selection and the current element of the editing canvas:
// moving the caret across runs and lines, placing it at a point, document
// offsets, selecting an element, anchors, and the inverted marks of the
// caret and the current element's frame.
//
// The caret stands in one text run at a time; a selection is the part of
// the anchor run from the anchor offset, every box wholly between anchor
// and caret (their selected flag) and the part of the caret run up to the
// caret. The boxes are walked in document order, never out of the canvas.
#include "tez/disp/Box.h"

#include "tez/base/Elem.h"
#include "tez/disp/Action.h"
#include "tez/disp/Break.h"
#include "tez/disp/Cdata.h"
#include "tez/disp/Cell.h"
#include "tez/disp/Display.h"
#include "tez/disp/FloatContext.h"
#include "tez/disp/boxes/Anchor.h"
#include "tez/disp/boxes/Table.h"
#include "w2/wFont.h"
#include "w2/wScroll.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Null counts as no run, so a missing child or sibling can be passed straight in.
bool isRun(const Element* b) { return b && b->kind == TezELM_CDATA; }
bool isCell(int kind) { return kind == TezELM_TD || kind == TezELM_TH; }

// A box with no fragments gives a default Fragment rather than an index of -1, so callers may read
// the result without a check.
Fragment topFragment(Element* b, bool first)
{
    const int n = b->fragmentCount();
    return n > 0 ? b->fragment(first ? 0 : n - 1) : Fragment{};
}

// Whether run a comes after run b on the page: lower, or further right on
// the same line.
bool laterOnPage(Cdata* a, Cdata* b)
{
    // The comparison is strict: two runs whose first fragments share x and y are not later than
    // each other. caretAtPoint settles that tie by document order.
    const Fragment fa = topFragment(a, true);
    const Fragment fb = topFragment(b, true);
    if (fa.y != fb.y)
        return fa.y > fb.y;
    return fa.x > fb.x;
}

} // namespace

// ---- walking the canvas

Element* Box::nextOfKind(Element* from, int kind, bool forward)
{
    // The boundary flag is raised on this box for the length of one search and then put back to
    // its former value. From the canvas itself, forward means its descendants, while backward
    // gives null.
    if (!from)
        return nullptr;
    const unsigned char saved = searchBoundary;
    searchBoundary = 1;
    Element* found = nullptr;
    if (from == this)
        found = forward ? findByKind(kSearchDescendants, kind) : nullptr;
    else
        found = from->findByKind(forward ? kSearchNext : kSearchPrevious, kind);
    searchBoundary = saved;
    return found;
}

// Backward from the canvas means its last run, which nextOfKind would answer with null. Asking for
// TezELM_CDATA is what makes the cast valid.
Cdata* Box::runAfter(Element* from, bool forward)
{
    if (!forward && from == this)
        return lastRunIn(this);
    return static_cast<Cdata*>(nextOfKind(from, TezELM_CDATA, forward));
}

// Walks forward from the first run until one lies outside the box, so the cost grows with the
// number of runs inside. A run given as the box is its own answer, and a box without text gives
// null.
Cdata* Box::lastRunIn(Element* box)
{
    Cdata* last = nullptr;
    Element* first = box->kind == TezELM_CDATA ? box : box->findByKind(kSearchDescendants, TezELM_CDATA);
    for (Element* r = first; r && (r == box || r->isDescendantOf(box)); r = nextOfKind(r, TezELM_CDATA))
        last = static_cast<Cdata*>(r);
    return last;
}

// ---- the selection

// Selected or not; a run selected whole.
void Box::selectBox(Element* box, bool on)
{
    if (isRun(box) && on)
        static_cast<Cdata*>(box)->selectWhole();
    else
        box->setSelected(on ? 1 : 0);
    redrawBox(box);
}

// Must be called before the caret moves, because the anchor is read from where the caret stands
// now. Direction 1 is forward and 0 backward; 6 means not yet known, and travel replaces it at the
// first change of run.
void Box::startSelection(int direction)
{
    caretRun->setSelected(1);
    anchorRun = caretRun;
    anchorOffset = caretRun->caretOffset();
    selectionDirection = static_cast<unsigned char>(direction);
}

// Unselects the anchor run alone, so it fits only when caret and anchor share that run. A
// selection across several runs needs clearSelection, which also walks the boxes between.
void Box::collapseSelection()
{
    if (!anchorRun)
        return;
    anchorRun->setSelected(0);
    redrawBox(anchorRun);
    anchorRun = nullptr;
}

// Back in the anchor run the offsets tell the direction; at the anchor
// itself the selection ends.
void Box::settleInAnchorRun()
{
    // With the anchor at 4, a caret at 7 gives direction 1, a caret at 2 gives 0, and a caret at 4
    // ends the selection.
    if (!anchorRun || caretRun != anchorRun)
        return;
    const int offset = caretRun->caretOffset();
    if (offset == anchorOffset)
        collapseSelection();
    else
        selectionDirection = offset > anchorOffset ? 1 : 0;
}

// The caret goes from one run to another; extending, the boxes passed are
// selected when the travel goes the selection's way, unselected when it
// goes back. The new run already holds the caret at its near end.
void Box::travel(Cdata* from, Cdata* to, bool forward, bool extend)
{
    // Three cases follow: moving with the selection extends it, moving back from a far run shrinks
    // it, and moving back out of the anchor run turns it round. The caret field is changed last,
    // since the walk needs both runs as they were.
    const int dir = forward ? 1 : 0;
    if (extend && anchorRun) {
        if (selectionDirection == 6)
            selectionDirection = static_cast<unsigned char>(dir);
        bool along = dir == selectionDirection;
        if (!along && from == anchorRun) {
            // Over the anchor: the selection now lies the other way.
            selectionDirection = static_cast<unsigned char>(dir);
            along = true;
        } else if (!along) {
            // The caret retreats, so the run it leaves is no longer part of the selection. The
            // boxes passed below are unselected for the same reason.
            from->setSelected(0);
            redrawBox(from);
        }
        for (Element* b = nextOfKind(from, TezELM_END, forward); b && b != to; b = nextOfKind(b, TezELM_END, forward)) {
            // A box that holds the new run is only partly covered by the selection, so it must not
            // be marked as a whole.
            if (to->isDescendantOf(b))
                continue;
            selectBox(b, along);
        }
        if (to != anchorRun && !to->selected)
            to->setSelected(1);
    }
    // A negative offset is taken as a run that has already given up the caret, which need not be
    // told again.
    if (from != to && from->caretOffset() >= 0)
        from->moveCaret(6);
    // settleInAnchorRun compares caretRun with the anchor run, so the new run has to be stored
    // first.
    caretRun = to;
    if (extend)
        settleInAnchorRun();
}

// Takes the selection away and leaves the caret in place; -1 means there was none. The walk relies
// on selectionDirection pointing from anchor to caret: with the wrong direction it would miss the
// caret run and go on to the end of the canvas.
int Box::clearSelection()
{
    if (!anchorRun)
        return -1;
    const bool forward = selectionDirection != 0;
    Cdata* anchor = anchorRun;
    anchorRun = nullptr;
    if (anchor != caretRun) {
        anchor->setSelected(0);
        redrawBox(anchor);
        for (Element* b = nextOfKind(anchor, TezELM_END, forward); b && b != caretRun;
             b = nextOfKind(b, TezELM_END, forward)) {
            if (b->selected)
                selectBox(b, false);
        }
    }
    // When anchor and caret share one run, this is the whole of the work.
    if (caretRun) {
        caretRun->setSelected(0);
        redrawBox(caretRun);
    }
    return 0;
}

// ---- moving the caret

int Box::moveCaret(int code, int extend)
{
    // Codes 0 and 1 step backward and forward, 2 and 3 go up and down a line, 4 and 5 jump to
    // another run or block, and 6 takes the caret away. A nonzero extend grows the selection for 0
    // to 3, but for 4 and 5 it chooses the jump by block.
    if (!caretRun)
        return -1;
    // A move makes the innermost element current again. Turning cellMode from 1 to -1 forces
    // postElementPath to post once even if element and level are unchanged; there it becomes 0.
    level = 0;
    if (cellMode == 1)
        cellMode = -1;
    // Noted now because the selection may be gone by the time the floats are redrawn at the end.
    const bool hadSelection = anchorRun != nullptr;
    switch (code) {
    case 0:
    case 1: {
        const bool forward = code == 1;
        if (extend && !anchorRun)
            startSelection(code);
        if (!extend && anchorRun)
            clearSelection();
        // Zero means the run could make the step itself. Otherwise the caret has to enter the next
        // run, or stop where there is none.
        if (caretRun->moveCaret(code) == 0) {
            if (anchorRun == caretRun && caretRun->caretOffset() == anchorOffset)
                collapseSelection();
            else if (extend)
                redrawBox(caretRun);
        } else if (Cdata* next = runAfter(caretRun, forward)) {
            Cdata* from = caretRun;
            // The new run takes the caret before travel is called, because travel may compare its
            // offset with the anchor.
            next->moveCaret(code);
            travel(from, next, forward, extend);
            if (extend && anchorRun)
                redrawBox(next);
        } else {
            // No run lies further on, so the caret is pinned to the end or the start of this text.
            caretRun->setCaretOffset(forward ? caretRun->textLength() : 0);
            if (extend) {
                settleInAnchorRun();
                redrawBox(caretRun);
            }
        }
        computeCurrentElement(1);
        break;
    }
    case 2:
    case 3: {
        const bool down = code == 3;
        if (extend && !anchorRun)
            startSelection(down ? 1 : 0);
        if (!extend && anchorRun)
            clearSelection();
        // Offset and point are taken before the run tries the move. The point is the starting
        // place for lineNeighbour, and the offset is put back when there is no line to go to.
        const int before = caretRun->caretOffset();
        wPoint p = caretRun->caretPoint(nullptr);
        if (caretRun->moveCaret(code) == 0) {
            if (extend) {
                settleInAnchorRun();
                redrawBox(caretRun);
            }
        } else if (Cdata* next = lineNeighbour(code, &p)) {
            Cdata* from = caretRun;
            // The near end serves travel first. The point, whose y lineNeighbour has meanwhile set
            // to the new line, then gives the offset at the old x.
            next->setCaretOffset(down ? 0 : next->textLength());
            travel(from, next, down, extend);
            next->setCaretFromPoint(p, 0);
            if (extend) {
                settleInAnchorRun();
                redrawBox(next);
                redrawBox(from);
            }
        } else {
            caretRun->setCaretOffset(before);
            if (extend) {
                settleInAnchorRun();
                redrawBox(caretRun);
            }
        }
        computeCurrentElement(1);
        break;
    }
    case 4:
    case 5: {
        const bool forward = code == 5;
        clearSelection();
        Cdata* to = nullptr;
        if (!extend) {
            to = runAfter(caretRun, forward);
        } else {
            Element* b = caretRun;
            // Steps over boxes until a block that may hold text; its first run, or the box itself
            // if it is a run, becomes the target.
            do
                b = nextOfKind(b, TezELM_END, forward);
            while (b && !(b->displayType == kDisplayBlock && b->canContain(TezELM_CDATA)));
            to = b ? (isRun(b) ? static_cast<Cdata*>(b) : runAfter(b, true)) : nullptr;
        }
        if (to && to != caretRun) {
            caretRun->moveCaret(6);
            caretRun = to;
        }
        // A jump lands at the start of the run in both directions. Without a target the caret
        // stays where it was.
        caretRun->setCaretOffset(to ? 0 : caretRun->caretOffset());
        computeCurrentElement(1);
        break;
    }
    case 6:
        if (!extend)
            clearSelection();
        caretRun->moveCaret(6);
        caretRun = nullptr;
        currentElement = nullptr;
        // Returns before anything is posted, so selectCurrentElement and gotoAnchor can drop the
        // caret, place it anew and post the final state once.
        return 0;
    default:
        return -1;
    }
    postElementPath();
    postSelectionState();
    if (hadSelection)
        drawDirtyFloats();
    return 0;
}

// ---- the neighbouring line

Cdata* Box::lineNeighbour(int code, wPoint* point)
{
    // Finds the first line above or below the point that holds text, then the run on it nearest in
    // x. On success point->y is moved to that line while x is kept; on null the point is
    // unchanged.
    if (!caretRun || !point || (code != 2 && code != 3))
        return nullptr;
    const bool down = code == 3;
    const wPoint at = *point;
    Element* cell = nullptr;
    // The innermost cell around the caret. The search keeps to it until it turns out to have no
    // further line.
    for (Element* a = caretRun->parent; a && a != this && !cell; a = a->parent) {
        if (isCell(a->kind))
            cell = a;
    }
    // A fragment on the line of the point, or on its wrong side, does not
    // count; the run's second (or second-to-last) one may.
    const auto usable = [&](Cdata* r, Fragment* out) {
        // Going down from y 100, a fragment with baseline 108, ascent 12 and height 16 covers 96
        // to 111 and is refused as the same line, though its baseline is lower. One with baseline
        // 128 starts at 116 and counts. A fragment of no height is treated as one row high.
        const int n = r->fragmentCount();
        for (int k = 0; k < std::min(n, 2); ++k) {
            const Fragment f = r->fragment(down ? k : n - 1 - k);
            const int top = f.y - f.ascent;
            const bool onLine = top <= at.y && at.y < top + std::max(f.h, 1);
            if (!onLine && (down ? f.y > at.y : f.y < at.y)) {
                *out = f;
                return true;
            }
        }
        return false;
    };
    Cdata* best = nullptr;
    long long bestH = -1;
    int line = INT_MIN;
    int lineTop = 0, lineHeight = 0;
    const auto consider = [&](Cdata* r, const Fragment& f) {
        // Aiming halfway up the ascent at the old x makes the run answer for this line. At equal
        // distance the run met first is kept.
        const wPoint aim{at.x, f.y - f.ascent / 2};
        wPoint nearest;
        r->nearestFragment(aim, &nearest, nullptr);
        const long long h = std::llabs(static_cast<long long>(nearest.x) - at.x);
        if (!best || h < bestH) {
            best = r;
            bestH = h;
        }
    };
    // Different baselines can still be one line when the heights overlap. With a line from 116 to
    // 132, a fragment of height 10 with its top at 126 belongs to it, and one with its top at 132
    // does not.
    const auto sameLine = [&](const Fragment& f) { return f.y == line || (f.y - f.ascent < lineTop + lineHeight && lineTop < f.y - f.ascent + f.h); };

    Cdata* r = nullptr;
    // A run wrapped over several lines may itself hold the next line down, so the search begins
    // with it when its last fragment starts below the point.
    if (down && caretRun->fragmentCount() > 1) {
        const Fragment last = topFragment(caretRun, false);
        if (at.y < last.y - last.ascent)
            r = caretRun;
    }
    Cdata* next = r ? r : runAfter(caretRun, down);
    while (next) {
        r = next;
        // The successor is fetched before the tests, so that each continue below moves on; the
        // branch for leaving a cell replaces it.
        next = runAfter(r, down);
        if (cell && !r->isDescendantOf(cell)) {
            if (best)
                break;
            // Out of the cell before a line was found: the cell below or
            // above at the point's x, else the text beyond the table.
            Element* table = cell->findByKind(kSearchAncestors, TezELM_TABLE);
            Element* neighbour = static_cast<Cell*>(cell)->verticalNeighbour(
                down ? kSearchDescendants : kSearchAncestors, at.x);
            // With no neighbour this becomes null, which switches the cell test off for the rest
            // of the walk and lets text outside the table count.
            cell = neighbour;
            if (neighbour) {
                next = down ? runAfter(neighbour, true) : lastRunIn(neighbour);
                // A neighbour without text ends the loop with nothing found, and the caret does
                // not move.
                if (next && !next->isDescendantOf(neighbour))
                    next = nullptr;
            } else {
                // Down resumes after the table's last run, or after the table itself if it holds
                // none. Up resumes at the run before the table.
                next = down ? (table ? runAfter(lastRunIn(table) ? lastRunIn(table) : table, true) : nullptr)
                            : (table ? runAfter(table, false) : nullptr);
                while (next && table && next->isDescendantOf(table))
                    next = runAfter(next, down);
            }
            continue;
        }
        Fragment f;
        if (!usable(r, &f))
            continue;
        // The first usable fragment decides which line is meant; the first one off that line ends
        // the search.
        if (!best) {
            line = f.y;
            lineTop = f.y - f.ascent;
            lineHeight = f.h;
        } else if (!sameLine(f)) {
            break;
        }
        consider(r, f);
    }
    if (!best)
        return nullptr;
    Fragment chosen;
    usable(best, &chosen);
    // Half the ascent above the baseline lies within the line, so setCaretFromPoint will pick this
    // line and not the one next to it.
    point->y = line - chosen.ascent / 2;
    return best;
}

// ---- placing the caret at a point

int Box::caretAtPoint(wPoint point, int extend)
{
    const bool hadSelection = anchorRun != nullptr;
    const Fragment own = fragmentsCount > 0 ? fragments[0] : Fragment{};
    // For the hit test the canvas stands in as large as the document, so that a point beyond its
    // own fragment can still hit it. The real fragment is put back before any return.
    if (fragmentsCount > 0)
        fragments[0] = Fragment{0, 0, documentWidth, documentHeight, 0};
    Element* hit = findByPoint(kSearchDescendants, point);
    if (fragmentsCount > 0)
        fragments[0] = own;
    if (!hit)
        return -1;
    level = 0;
    if (cellMode == 1)
        cellMode = -1;

    Element* container = nullptr;
    int computeMode = 0;
    Cdata* chosen = nullptr;
    wPoint aim = point;
    if (isRun(hit)) {
        chosen = static_cast<Cdata*>(hit);
    } else {
        // A hit on a box with children makes that box the wanted current element. A childless box
        // or a script asks for compute mode 2 instead, which also lets a BR of some width become
        // current.
        if (hit->firstChild && hit->kind != TezELM_SCRIPT)
            container = hit;
        else
            computeMode = 2;
        long long bestV = -1, bestH = -1;
        bool bestLeft = false;
        for (Cdata* r = runAfter(hit, true); r && r->isDescendantOf(hit); r = runAfter(r, true)) {
            wPoint nearest;
            if (r->nearestFragment(point, &nearest, nullptr) < 0)
                continue;
            const long long v = std::llabs(static_cast<long long>(nearest.y) - point.y);
            const long long h = std::llabs(static_cast<long long>(nearest.x) - point.x);
            const bool left = nearest.x <= point.x;
            // Vertical distance decides first, then horizontal, then the run to the left. A run 30
            // to the side on the same height beats one straight above at a distance of 5.
            if (!chosen || v < bestV || (v == bestV && (h < bestH || (h == bestH && left && !bestLeft)))) {
                chosen = r;
                bestV = v;
                bestH = h;
                bestLeft = left;
                if (v == 0 && h == 0)
                    break;
            }
        }
        if (!chosen) {
            // Nothing inside the hit box is laid out, so the next run in document order takes the
            // caret, at the place of its first fragment.
            chosen = runAfter(hit, true);
            if (chosen) {
                const Fragment f = topFragment(chosen, true);
                aim = wPoint{f.x, f.y - f.ascent / 2};
            }
        }
    }
    if (!chosen) {
        moveCaret(6, 0);
        return -1;
    }
    if (!extend && anchorRun)
        clearSelection();
    // The direction is still open here, as the point may lie on either side of the caret. With no
    // caret there is nothing to anchor, and the call merely places one.
    if (extend && !anchorRun && caretRun)
        startSelection(6);
    if (extend && anchorRun && caretRun && chosen != caretRun) {
        // Place on the page tells the direction. Runs at the very same spot, such as empty ones,
        // are told apart by which follows directly in the document.
        bool forward = laterOnPage(chosen, caretRun) ||
                       (topFragment(chosen, true).x == topFragment(caretRun, true).x &&
                        topFragment(chosen, true).y == topFragment(caretRun, true).y &&
                        runAfter(caretRun, true) == chosen);
        // Inside a table row page order can differ from document order: a later cell may have its
        // text higher up. The guess is therefore checked by walking to the chosen run, and
        // reversed if the walk does not meet it.
        if (caretRun->findByKind(kSearchAncestors, TezELM_TR)) {
            bool met = false;
            for (Cdata* r = runAfter(caretRun, forward); r && !met; r = runAfter(r, forward))
                met = r == chosen;
            if (!met)
                forward = !forward;
        }
        Cdata* from = caretRun;
        from->moveCaret(forward ? 5 : 4);
        redrawBox(from);
        chosen->setCaretOffset(forward ? 0 : chosen->textLength());
        travel(from, chosen, forward, true);
    } else if (chosen != caretRun) {
        if (caretRun)
            caretRun->moveCaret(6);
        caretRun = chosen;
    }
    // The x of the point is kept, but y is moved into the nearest fragment, so a point above or
    // below the text still resolves to that line.
    if (chosen == hit || container) {
        int k = 0;
        wPoint nearest;
        chosen->nearestFragment(point, &nearest, &k);
        const Fragment f = chosen->fragment(k);
        if (chosen->fragmentCount() > 0)
            aim.y = f.y - f.ascent / 2;
    }
    chosen->setCaretFromPoint(aim, 0);
    if (extend) {
        settleInAnchorRun();
        redrawBox(chosen);
    }

    if (container) {
        // Counts the steps computeCurrentElement must climb to reach the container. For a run in a
        // P in a TD that was hit, the count is 1: from P up to TD. If the run came from outside
        // the container, the level is 0.
        int n = 0;
        Element* a = caretRun->parent;
        for (; a && a != container; a = a->parent)
            ++n;
        level = a == container ? n : 0;
        if (container->kind == TezELM_TABLE) {
            bool above = false, below = false;
            Element* firstRow = nullptr;
            for (Element* row = container->findByKind(kSearchDescendants, TezELM_TR); row && row->isDescendantOf(container);
                 row = nextOfKind(row, TezELM_TR)) {
                const Fragment f = topFragment(row, true);
                if (!firstRow) {
                    firstRow = row;
                    // Left or right of the first row the point is on the table's rim, and the
                    // table itself stays the target.
                    if (point.x < f.x || point.x >= f.x + f.w)
                        break;
                }
                const int top = f.y - f.ascent;
                above = above || top + f.h <= point.y;
                below = below || top > point.y;
            }
            // With rows at 10 to 30 and 34 to 54, a point at y 32 has one row above and one below,
            // so it lies among the cells. For text directly in TD, TR, TABLE the level drops from
            // 2 to 0, which makes the cell current.
            if (above && below) {
                cellMode = 1;
                level = std::max(0, level - 2);
            }
        } else if (container == this && level > 0) {
            // One step less stops at the outermost box below the canvas, since the canvas gets no
            // frame.
            level -= 1;
        }
    }
    computeCurrentElement(computeMode);
    postElementPath();
    postSelectionState();
    if (hadSelection)
        drawDirtyFloats();
    return 0;
}

// ---- the current element

int Box::computeCurrentElement(int computeMode)
{
    // Needs level, caret and selection in their final state. A selection is looked at first, then
    // an element just before the caret, then the run's parent; level is climbed from whichever was
    // found.
    if (!caretRun) {
        currentElement = nullptr;
        return -1;
    }
    Element* current = nullptr;
    if (anchorRun) {
        Cdata* first = selectionDirection == 0 ? caretRun : anchorRun;
        Cdata* last = first == caretRun ? anchorRun : caretRun;
        const int firstOffset = first == anchorRun ? anchorOffset : caretRun->caretOffset();
        const int lastOffset = last == anchorRun ? anchorOffset : caretRun->caretOffset();
        // A selection from the end of one run to the start of the next, with a single box between,
        // means that box. selectCurrentElement leaves this state for an element such as an image,
        // so the image stays current.
        Element* between = first->next;
        if (between && between == last->prev && firstOffset == first->textLength() && lastOffset == 0 &&
            between->displayType != kDisplayNone && between->displayType != kDisplayLineBreak)
            current = between;
        else
            current = caretRun->findAncestor(anchorRun);
    } else if (computeMode >= 1 && caretRun->caretOffset() == 0) {
        // These elements hold no caret of their own, so a caret at the very start of the run after
        // one stands for it. Deleted siblings are passed over.
        Element* p = caretRun->prev;
        while (p && p->deleted)
            p = p->prev;
        if (p) {
            switch (p->kind) {
            case TezELM_APPLET: case TezELM_EMBED: case TezELM_HR: case TezELM_IMG: case TezELM_INPUT:
            case TezELM_ISINDEX: case TezELM_SELECT: case TezELM_TEXTAREA:
                current = p;
                break;
            case TezELM_SCRIPT: case TezELM_COMMENT: case TezELM_UNKNOWN:
                if (p->displayType == kDisplayInline)
                    current = p;
                break;
            case TezELM_BR:
                if (computeMode == 2 && p->fragmentCount() > 0 && p->fragment(0).w > 0)
                    current = p;
                break;
            default:
                break;
            }
        }
    }
    if (!current)
        current = caretRun->parent;
    // The climb ends at the canvas or at a box without a parent, so too high a level does no harm
    // and current never turns null here.
    for (int i = 0; i < level && current && current != this && current->parent; ++i)
        current = current->parent;
    currentElement = current;
    return 0;
}

// ---- document offsets

int Box::caretDocumentOffset()
{
    // Sums the text of the runs before the caret and adds its offset there. Empty runs add nothing
    // to the sum, so emptyRunCount tells such places apart: with lengths 5, 0, 0 and the caret in
    // the third run, the result is 5 with a count of 2; at the end of the first run it is 5 with
    // 0.
    emptyRunCount = 0;
    if (!caretRun)
        return 0;
    int sum = 0;
    measureRuns(runAfter(this, true), caretRun, sum, emptyRunCount);
    const int offset = std::max(0, caretRun->caretOffset());
    emptyRunCount = offset == 0 ? emptyRunCount + 1 : 0;
    return sum + offset;
}

// Adds to the caller's totals without resetting them. The count of empty runs restarts at each run
// with text, leaving those directly before the stop; a null stop measures to the end of the
// canvas.
void Box::measureRuns(Cdata* from, const Cdata* stop, int& bytes, int& empty)
{
    for (Cdata* r = from; r && r != stop; r = runAfter(r, true)) {
        bytes += r->textLength();
        empty = r->textLength() == 0 ? empty + 1 : 0;
    }
}

// Goes down to the deepest last descendant first, so that the child's own runs are skipped. A null
// child means the first run of the canvas.
Cdata* Box::runPast(Element* child)
{
    if (!child)
        return runAfter(this, true);
    Element* last = child;
    while (last->firstChild)
        last = last->lastChild();
    return runAfter(last, true);
}

// The count starts at the beginning of the run that holds the caret. Without a caret it starts
// from the current element, and without that from the canvas. A negative count is taken as 0.
int Box::setCaretDocumentOffset(int count)
{
    Cdata* r = caretRun;
    if (!r) {
        Element* from = currentElement ? currentElement : this;
        r = isRun(from) ? static_cast<Cdata*>(from) : runAfter(from, true);
    }
    while (r && r->deleted)
        r = runAfter(r, true);
    return placeCaret(r, std::max(0, count));
}

int Box::placeCaret(Cdata* r, int remaining)
{
    if (!r)
        return -1;
    for (;;) {
        // An offset equal to the length stays at the end of this run. With lengths 5 and 3, 5 is
        // the end of the first run, 7 is offset 2 in the second, and 20 is cut to 3, the end of
        // the text.
        if (r->textLength() >= remaining)
            break;
        Cdata* next = runAfter(r, true);
        if (!next) {
            remaining = r->textLength();
            break;
        }
        remaining -= r->textLength();
        r = next;
    }
    if (caretRun && caretRun != r)
        caretRun->moveCaret(6);
    caretRun = r;
    r->setCaretOffset(remaining);
    level = 0;
    if (cellMode == 1)
        cellMode = -1;
    computeCurrentElement(1);
    postElementPath();
    postSelectionState();
    return 0;
}

// ---- selecting the current element

int Box::selectCurrentElement()
{
    // An element that begins and ends with text has its content selected. Others are enclosed,
    // from the end of the run before to the start of the run after, and -1 is returned if either
    // is lacking. The element is kept in a local because dropping the caret clears currentElement.
    Element* e = currentElement;
    if (!e || e == this)
        return -1;
    Cdata* start = nullptr;
    Cdata* end = nullptr;
    int startOffset = 0, endOffset = 0;
    bool whole = false;
    if (isRun(e->firstChild) && isRun(e->lastChild()) && e->displayType != kDisplayInlineFlow) {
        start = static_cast<Cdata*>(e->firstChild);
        end = static_cast<Cdata*>(e->lastChild());
        endOffset = end->textLength();
        whole = true;
    } else {
        // The runs on either side of the element, or of its nearest
        // ancestor that has a sibling there.
        const auto beside = [this](Element* from, bool after) -> Cdata* {
            Element* s = from;
            while (s && s != this && !(after ? s->next : s->prev))
                s = s->parent;
            if (!s || s == this)
                return nullptr;
            Element* n = after ? s->next : s->prev;
            if (isRun(n))
                return static_cast<Cdata*>(n);
            if (after) {
                Cdata* r = runAfter(n, true);
                // The next run in the document may lie beyond the sibling, and such a run would
                // take in more than the element.
                return r && r->isDescendantOf(n) ? r : nullptr;
            }
            return lastRunIn(n);
        };
        for (;;) {
            start = beside(e, false);
            end = beside(e, true);
            if (!start || !end)
                return -1;
            Element* up = e->parent;
            // When inline boxes are nested with nothing but empty runs around the inner one, the
            // outer one is taken, as both enclose the same content.
            const bool widen = e->displayType == kDisplayInlineFlow && start->parent == up && end->parent == up &&
                               up && up != this && up->displayType == kDisplayInlineFlow &&
                               start->textLength() == 0 && !start->prev && end->textLength() == 0 && !end->next;
            if (!widen)
                break;
            e = up;
        }
        startOffset = start->textLength();
    }
    // An empty run offers nothing to select; the caret and any selection are left as they were.
    if (start == end && start->textLength() == 0)
        return 0;
    // Clears the old selection and caret before new marks are set, so that no box of the former
    // selection stays marked.
    moveCaret(6, 0);
    start->setCaretOffset(startOffset);
    start->setSelected(1);
    if (start != end) {
        start->moveCaret(6);
        for (Element* b = nextOfKind(start, TezELM_END); b && b != end; b = nextOfKind(b, TezELM_END))
            selectBox(b, true);
        end->setCaretOffset(0);
        end->setSelected(1);
    }
    end->setCaretOffset(endOffset);
    redrawBox(start);
    redrawBox(end);
    caretRun = end;
    anchorRun = start;
    anchorOffset = startOffset;
    selectionDirection = 1;
    if (whole && start == end && startOffset == endOffset)
        collapseSelection();
    computeCurrentElement(1);
    postElementPath();
    postSelectionState();
    return 0;
}

// ---- anchors

int Box::gotoAnchor(const Str& name)
{
    // The first A in document order whose name or id matches is taken. In the editor the caret
    // goes into its text; elsewhere the view scrolls to it.
    if (name.Length() == 0)
        return -1;
    Element* found = nullptr;
    for (Element* a = nextOfKind(this, TezELM_A); a && !found; a = nextOfKind(a, TezELM_A)) {
        const Anchor* anchor = static_cast<const Anchor*>(a);
        if (anchor->name.Compare(name) == 0 || anchor->id.Compare(name) == 0)
            found = a;
    }
    if (!found)
        return -1;
    if (mode == EditorMode) {
        // The marks are inversions at the old place, so they are taken off before caret and
        // current element change.
        hideMarks();
        Cdata* r = runAfter(found, true);
        if (r && r->isDescendantOf(found)) {
            moveCaret(6, 0);
            caretRun = r;
            r->setCaretOffset(0);
            level = 0;
            computeCurrentElement(1);
        }
        showMarks();
        postElementPath();
        postSelectionState();
        return 0;
    }
    if (!view_)
        return 0;
    const Fragment f = topFragment(found, true);
    const int top = f.y - f.ascent;
    // The view knows what of it the border and the scroll bars leave.
    const int visible = view_->visibleSize().height;
    // Asking for a point near the lower edge of the wanted view brings the anchor close to the
    // top: with top 1000 and 600 visible, y 1550 is asked for. If the view answers zero, the point
    // 10 above the anchor is used.
    if (!view_->makeVisible(wPoint{f.x, top + visible - 50}))
        view_->makeVisible(wPoint{f.x, top - 10});
    return 0;
}

// ---- the marks

// Both marks are hidden where they were drawn, whatever moved since: a
// second inversion at the same place is what removes one.
int Box::showCaret(int on)
{
    // Reduced to 0 or 1 so that it can be compared with caretShown. Hiding works from the stored
    // font and place and therefore needs no caret run; its result tells whether there still is
    // one.
    on = on ? 1 : 0;
    if (!on && caretShown) {
        if (view_) {
            const wColor* fg = nullptr;
            const wColor* bg = nullptr;
            getColors(&fg, &bg);
            view_->setColors(fg, bg);
            view_->setFont(&caretFont_);
            view_->drawCaret(caretDrawnAt_);
        }
        caretShown = 0;
        return caretRun ? 0 : -1;
    }
    if (!caretRun) {
        if (on && view_)
            view_->clearConvertPos();
        return -1;
    }
    if (caretShown == on || !view_)
        return 0;
    const wColor* fg = nullptr;
    const wColor* bg = nullptr;
    getColors(&fg, &bg);
    view_->setColors(fg, bg);
    const wFont* f = nullptr;
    caretRun->getFont(&f);
    if (f) {
        view_->setFont(f);
        // Keeps a copy, because hiding must invert the same shape even after the caret has moved
        // to a run with another font.
        caretFont_.copy(*f);
    }
    const wPoint p = caretRun->caretPoint(nullptr);
    // Scrolling comes before drawing, and is left out during a paint or while quiet.
    if (!painting_ && !quiet)
        view_->makeVisible(p);
    if (f)
        view_->setConvertPos(p, *f);
    view_->drawCaret(p);
    caretDrawnAt_ = p;
    caretShown = 1;
    return 0;
}

int Box::showCurrentFrame(int on)
{
    on = on ? 1 : 0;
    if (!on && frameShown) {
        if (view_) {
            // Repeats the stored rectangles, not the element's present ones, which may have
            // changed or gone since.
            for (const wRect& r : frameDrawn_)
                view_->drawFocusBox(r, focusMargin);
        }
        frameDrawn_.clear();
        frameShown = 0;
        return currentElement && currentElement != this ? 0 : -1;
    }
    if (!currentElement || currentElement == this)
        return -1;
    if (frameShown == on || !view_)
        return 0;
    Element* e = currentElement;
    // Widens by the margin on each side: with a margin of 3, x 10 and width 50 become 7 and 56.
    // The widened rectangle is what is stored, so hiding repeats the very same call.
    const auto draw = [this](wRect r) {
        r.x -= focusMargin;
        r.y -= focusMargin;
        r.width += 2 * focusMargin;
        r.height += 2 * focusMargin;
        view_->drawFocusBox(r, focusMargin);
        frameDrawn_.push_back(r);
    };
    if (e->kind == TezELM_TABLE) {
        draw(static_cast<Table*>(e)->outerRect());
    } else if (e->kind == TezELM_BR) {
        draw(static_cast<Break*>(e)->markRect());
    } else {
        wRect span{0, 0, 0, 0};
        bool column = false;
        // In cell mode the frame keeps the cell's x and width but runs from the top of the highest
        // row to the bottom of the lowest. A table without rows leaves top above bottom in value,
        // and the plain frame is used.
        if (cellMode == 1 && isCell(e->kind) && e->parent && e->parent->kind == TezELM_TR) {
            Element* table = e->parent->findByKind(kSearchAncestors, TezELM_TABLE);
            int top = INT_MAX, bottom = INT_MIN;
            for (Element* row = table ? table->findByKind(kSearchDescendants, TezELM_TR) : nullptr;
                 row && row->isDescendantOf(table); row = nextOfKind(row, TezELM_TR)) {
                const Fragment f = topFragment(row, true);
                top = std::min(top, f.y - f.ascent);
                bottom = std::max(bottom, f.y - f.ascent + f.h);
            }
            if (table && top < bottom) {
                span = wRect{0, top, 0, bottom - top};
                column = true;
            }
        }
        // An element broken over several lines gets one frame for each fragment.
        for (int k = 0; k < e->fragmentCount(); ++k) {
            const Fragment f = e->fragment(k);
            wRect r{f.x, f.y - f.ascent, f.w, f.h};
            if (column) {
                r.y = span.y;
                r.height = span.height;
            }
            draw(r);
        }
    }
    frameShown = 1;
    return 0;
}

// ---- what is posted

int Box::postElementPath()
{
    // Posts the tag names from the current element outward, ending in BODY, and stays silent when
    // nothing changed. A cellMode other than 0 overrides that test.
    if (quiet || holdPosts_)
        return -1;
    if (currentElement == lastPostedElement && level == lastPostedLevel && cellMode == 0)
        return -1;
    lastPostedElement = currentElement;
    lastPostedLevel = level;
    if (cellMode == -1)
        cellMode = 0;
    if (!currentElement)
        return -1;
    // One place is reserved for BODY: a B inside a P gives three entries, B, P, BODY. If the
    // canvas itself is current, BODY stands alone.
    int n = 1;
    for (Element* b = currentElement; b && b != this; b = b->parent)
        ++n;
    Str* args = new Str[size_t(n)];
    int i = 0;
    for (Element* b = currentElement; b && b != this; b = b->parent)
        args[i++] = b->tagName();
    args[i++] = "BODY";
    post(cellMode == 1 ? kActionCellPath : kActionElementPath, args, i);
    delete[] args;
    return 0;
}

int Box::postSelectionState()
{
    if (holdPosts_)
        return -1;
    const int state = anchorRun ? 1 : 0;
    // Reports only the change between having and not having a selection, not its growth. The view
    // is given the drag callback just as long as a selection exists.
    if (state == lastSelectionState)
        return -1;
    lastSelectionState = state;
    if (view_)
        view_->setDragTextCallback(state ? dragTextProvider : nullptr, state ? this : nullptr);
    post(state ? kActionSelection : kActionNoSelection);
    return 0;
}

const char* Box::dragTextProvider(void* data)
{
    Box* box = static_cast<Box*>(data);
    if (!box || !box->display)
        return "";
    // The text is moved into a member, so the returned pointer stays good after this call, until
    // the next one replaces it. The buffer from getContent is freed here.
    char* text = box->display->getContent(4, box->id);
    box->dragText_ = text ? text : "";
    delete[] text;
    return box->dragText_;
}

int Box::redrawBox(Element* box)
{
    if (!box || !view_)
        return -1;
    bool ownBackground = false;
    // A background on the box or on a parent below the canvas means the view's image must not show
    // through. It is taken out for the drawing and put back after; the canvas's own background
    // does not count.
    for (Element* b = box; b && b != this && !ownBackground; b = b->parent)
        ownBackground = b->background != nullptr;
    wImage* image = view_->backgroundImage();
    if (ownBackground && image)
        view_->setBackgroundImage(nullptr);
    box->draw(nullptr);
    if (ownBackground && image)
        view_->setBackgroundImage(image);
    return 0;
}
