// The canvas's keys and mouse: typing and deleting at the caret, moving it
// and extending the selection, clicks and drags, the handles that resize
// or move the current object, drops of files and texts, and the viewer's
// and browser's few events.
#include "tez/disp/Box.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/Action.h"
#include "tez/disp/Cdata.h"
#include "tez/disp/Display.h"
#include "tez/disp/FloatContext.h"
#include "tez/disp/boxes/Applet.h"
#include "tez/disp/boxes/Img.h"
#include "tez/disp/boxes/Input.h"
#include "tez/disp/boxes/Para.h"
#include "tez/disp/boxes/Select.h"
#include "tez/disp/boxes/Text.h"
#include "w2/wResources.h"
#include "w2/wScroll.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

// One drag at a time in the whole program, from a left press to its
// release (or Escape).
Box::DragState g_drag;

enum { HandleLeft = 1, HandleRight = 2, HandleTop = 4, HandleBottom = 8, HandleMove = 16 };


wRect rectOf(Element* e)
{
    if (!e || e->fragmentCount() < 1)
        return wRect{0, 0, 0, 0};
    const Fragment f = e->fragment(0);
    return wRect{f.x, f.y - f.ascent, f.w, f.h};
}

} // namespace

const Box::DragState& Box::dragState() { return g_drag; }

void Box::forgetDrag()
{
    if (g_drag.owner == this)
        g_drag = DragState();
}

void Box::restoreViewInput()
{
    if (!view_)
        return;
    if (mode == EditorMode) {
        view_->setKeyCallback(handleKey, this);
        view_->setMouseCallback(handleMouse, this);
    } else if (mode == BrowserMode || mode == PreviewerMode) {
        view_->setMouseCallback(handleViewerMouse, this);
        if (mode == BrowserMode)
            view_->setFocusCallback(handleFocus, this);
    }
}

// ---- keys

namespace {

bool insidePre(Element* box, const Element* canvas)
{
    for (Element* a = box; a && a != canvas; a = a->parent) {
        if (a->kind == TezELM_PRE)
            return true;
    }
    return false;
}

int floatCount(const FloatContext* ctx)
{
    int count = 0;
    if (ctx) {
        for (const FloatEntry* head : {ctx->leftHead(), ctx->rightHead()}) {
            for (const FloatEntry* e = head; e; e = e->next)
                ++count;
        }
    }
    return count;
}

} // namespace

// Whether a layout of the child alone can keep the places of the canvas's
// floats: the child is a block, and every float is placed and belongs to a
// box still in the page, under another child of the canvas.
bool Box::floatsStayFor(const Element* child) const
{
    if (!floatContext || child->displayType != kDisplayBlock)
        return false;
    for (const FloatEntry* head : {floatContext->leftHead(), floatContext->rightHead()}) {
        for (const FloatEntry* e = head; e; e = e->next) {
            if (!e->box || e->box->deleted || e->y <= 0)
                return false;
            const Element* top = childHolding(e->box);
            if (!top || top == child)
                return false;
        }
    }
    return true;
}

int Box::insertTyped(ElemBase* nodes)
{
    localEdit = 1;
    // Only an edit inside one child of the canvas may lay that child out
    // alone: a selection that reaches beyond the caret's run changes other
    // runs too, and a run of the canvas's own gets a new block around
    // what is typed.
    typedEdit_ = (!anchorRun || anchorRun == caretRun) && caretRun->parent != this;
    typedChild_ = typedEdit_ ? childHolding(caretRun) : nullptr;
    const bool continuing = !newUndoStep;
    // The snapshot before the first key of a run needs only the child the
    // key changes; a later key that reaches beyond a child held so makes
    // that snapshot whole first.
    if (continuing)
        settleUndoParts(typedEdit_ ? caretRun : nullptr);
    else if (typedEdit_)
        partAround(typedChild_);
    if (continuing)
        snapshotsEnabled = 0;
    const int result = insertNodes(kInsertAtCaret, nodes, nullptr, nullptr);
    if (continuing)
        snapshotsEnabled = 1;
    partBefore_ = -1;
    partChild_ = nullptr;
    newUndoStep = 0;
    return result;
}

int Box::enterKey(int modifiers)
{
    if (insidePre(caretRun, this)) {
        ElemCDATA* feed = new ElemCDATA();
        feed->text = "\n";
        return insertTyped(feed);
    }
    if (modifiers == 0) {
        Element* block = caretRun->parent;
        while (block && block != this && block->displayType != kDisplayBlock)
            block = block->parent;
        int made = TezELM_END;
        if (block && block != this) {
            switch (block->kind) {
            case TezELM_DD: made = TezELM_DT; break;
            case TezELM_DT: made = TezELM_DD; break;
            case TezELM_LI: made = TezELM_LI; break;
            default: break;
            }
        }
        if (made != TezELM_END) {
            // A new item is a step of its own, whatever came before.
            const int flag = newUndoStep;
            const int result = insertNodes(kInsertAtCaret, makeElement(made), nullptr, nullptr);
            newUndoStep = flag;
            return result;
        }
    }
    return insertTyped(makeElement(TezELM_BR));
}

// The paragraph whose very start the caret stands at, when it joins the
// one before it: a paragraph of the canvas (the paragraph's own join
// decides the kinds that join) with a run between them. Else null.
Element* Box::joinableParagraph() const
{
    if (caretRun->caretOffset() != 0)
        return nullptr;
    Element* block = caretRun;
    while (block->parent && block->parent != this) {
        for (Element* b = block->prev; b; b = b->prev) {
            const bool empty = b->kind == TezELM_CDATA && static_cast<const Cdata*>(b)->textLength() == 0;
            if (!b->deleted && !empty)
                return nullptr;
        }
        block = block->parent;
    }
    const Element* between = block->prev;
    const Element* earlier = between ? between->prev : nullptr;
    const bool joins = block != caretRun && dynamic_cast<const Para*>(block) && between &&
                       between->kind == TezELM_CDATA && earlier && earlier->kind == block->kind;
    return joins ? block : nullptr;
}

// The paragraph joins the one before it (after a line break when it has
// text); the caret goes to the start of the text it brought.
void Box::joinParagraphBefore(Element* block)
{
    Element* earlier = block->prev->prev;
    Element* lastBefore = earlier->lastChild();
    block->insertNodes(kInsertReplaceBox, nullptr, nullptr, nullptr);
    Element* first = lastBefore ? lastBefore->next : earlier->firstChild;
    while (first && first->kind == TezELM_BR)
        first = first->next;
    if (first && first->kind != TezELM_CDATA)
        first = first->findByKind(kSearchDescendants, TezELM_CDATA);
    Cdata* run = static_cast<Cdata*>(first);
    // Past the empty runs before the brought text's first letter.
    for (Cdata* r = run; r && r->textLength() == 0 && r->isDescendantOf(earlier);) {
        r = runAfter(r, true);
        if (r && r->textLength() > 0 && r->isDescendantOf(earlier))
            run = r;
    }
    caretRun->moveCaret(6);
    caretRun = nullptr;
    if (run) {
        caretRun = run;
        run->setCaretOffset(0);
    } else if (Cdata* last = lastRunIn(earlier)) {
        caretRun = last;
        last->setCaretOffset(last->textLength());
    }
}

// Backspace (backward) or Delete at the caret.
int Box::deleteKey(bool backward, int modifiers)
{
    if (anchorRun) {
        if (!backward && (modifiers & kModShift))
            return cutSelection();
        return insertNodes(kInsertAtCaret, nullptr, nullptr, nullptr);
    }
    localEdit = 1;
    // Due after a caret move, not within a run of typing; the snapshot
    // leaves the next deletion due again. It holds the caret's child of the
    // canvas alone, made whole below where the key reaches further.
    if (newUndoStep && caretRun->parent != this)
        partAround(childHolding(caretRun));
    const bool taken = newUndoStep && takeUndoSnapshot() == 0;
    const auto deleted = [this]() {
        needsLayout = std::max(needsLayout, 1);
        setModified(1);
        computeCurrentElement(1);
        postElementPath();
        postSelectionState();
        return 0;
    };
    hideMarks();
    // Within a run of typing no snapshot is taken: a part of the one before
    // the run must cover what the key changes.
    settleUndoParts(caretRun);
    if (caretRun->deleteChar(backward ? 1 : 0) == 0)
        return deleted();
    // At the run's end: a line break beside it goes, and the runs on
    // either side become one.
    Element* beside = backward ? caretRun->prev : caretRun->next;
    while (beside && beside->deleted)
        beside = backward ? beside->prev : beside->next;
    if (beside && beside->kind == TezELM_BR) {
        // One snapshot per key: a second one would hold the same state, an
        // undo step that changes nothing.
        if (newUndoStep && !taken)
            takeUndoSnapshot();
        settleUndoParts(beside);
        beside->markDeleted();
        cleanUp();
        return deleted();
    }
    Element* paragraph = backward && !beside ? joinableParagraph() : nullptr;
    if (paragraph) {
        if (newUndoStep && !taken)
            takeUndoSnapshot();
        settleUndoParts(nullptr);
        joinParagraphBefore(paragraph);
        return deleted();
    }
    // Nothing changed: the caret stays in view.
    showMarks();
    if (resources)
        resources->beep(-1, -1);
    postEditRefused(backward ? RefusedBackspace : RefusedDelete);
    return -1;
}

int Box::arrowKey(int code, int modifiers)
{
    const bool shift = (modifiers & kModShift) != 0;
    const bool ctrl = (modifiers & kModCtrl) != 0;
    if (ctrl) {
        if (shift && code == 2 && cellMode != 1)
            return command(35);
        if (shift && code == 3 && cellMode == 1)
            return command(35);
        return 0;
    }
    Cdata* before = caretRun;
    hideMarks();
    moveCaret(code, shift ? 1 : 0);
    if (cleanupLevel >= 2 && before != caretRun && emptyWrapper(before)) {
        cleanUp();
        needsLayout = std::max(needsLayout, 1);
    }
    showMarks();
    newUndoStep = 1;
    return 0;
}

void Box::handleKey(const KeyEvent* event, void* data)
{
    Box* box = static_cast<Box*>(data);
    if (!box || !event || box->mode != EditorMode)
        return;
    box->keyEvent(*event);
}

void Box::keyEvent(const KeyEvent& e)
{
    if (e.code == KeyEvent::Esc) {
        cancelDrag();
        return;
    }
    if (!caretRun)
        return;
    const int mods = e.modifiers;
    typedEdit_ = false;
    switch (e.code) {
    case KeyEvent::Text:
        if (e.text && e.textLength > 0) {
            ElemCDATA* t = new ElemCDATA();
            t->text = Cdata::literalText(e.text, e.textLength);
            insertTyped(t);
        }
        break;
    case KeyEvent::Enter:
        enterKey(mods);
        break;
    case KeyEvent::Tab: {
        const bool back = (mods & kModShift) != 0;
        hideMarks();
        moveCaret(back ? 4 : 5, (mods & kModCtrl) ? 1 : 0);
        showMarks();
        newUndoStep = 1;
        break;
    }
    case KeyEvent::Backspace:
    case KeyEvent::Delete:
        deleteKey(e.code == KeyEvent::Backspace, mods);
        break;
    case KeyEvent::Insert:
        if (mods & kModCtrl)
            command(15);
        else if (mods & kModShift)
            command(17);
        break;
    case KeyEvent::Up:
    case KeyEvent::Down:
    case KeyEvent::Left:
    case KeyEvent::Right: {
        // The caret's move codes: 0 left, 1 right, 2 up, 3 down.
        static const int kMoves[] = {2, 3, 0, 1};
        arrowKey(kMoves[e.code - KeyEvent::Up], mods);
        break;
    }
    default:
        break;
    }
    if (needsLayout) {
        // A typed edit changes one child of the canvas: only that one is
        // laid out again, with the blocks the floats around it reach into
        // (layOutAloneFits), and what follows moves by the change of their
        // height. Where that cannot be told, the pass walks every child:
        // the floats of the other children keep their places (the pass
        // holds their entries back until it reaches their boxes, so the
        // child meets the floats a full pass would show it), as long as the
        // child holds none itself. When it keeps its height nothing else
        // moves, and only it is realized and drawn again; when it does not,
        // a float below it may move as well, so a page with floats is then
        // laid out whole.
        Element* child = nullptr;
        if (typedEdit_ && caretRun && needsLayout == 1 && !colorsChanged && !pendingClip)
            child = childHolding(caretRun);
        if (child != typedChild_)
            child = nullptr;
        const bool alone = child && layOutAloneFits(child);
        const int floatsBefore = floatCount(floatContext);
        if (child && !alone && floatsBefore > 0 && !floatsStayFor(child))
            child = nullptr;
        const auto bottomOf = [](Element* e) {
            const int n = e->fragmentCount();
            if (n < 1)
                return 0;
            const Fragment& f = e->fragment(n - 1);
            return f.y - f.ascent + f.h;
        };
        const int bottomBefore = child ? bottomOf(child) : 0;
        const int heightBefore = documentHeight;
        partialChild = child;
        layout(nullptr, 0);
        partialChild = nullptr;
        if (alone) {
            showLaidOutAlone(heightBefore);
            typedEdit_ = false;
            localEdit = 0;
            return;
        }
        const bool sameHeight = child && bottomOf(child) == bottomBefore && documentHeight == heightBefore;
        const bool floatsMayMove = child && floatsBefore > 0 &&
                                   (!sameHeight || heldFloatsLeft_ > 0 || floatCount(floatContext) != floatsBefore);
        if (sameHeight && !floatsMayMove) {
            hideMarks();
            // The pass lays the canvas's own floats out again wherever it
            // starts: their content goes back to where they stand.
            for (const FloatEntry* head : {floatContext ? floatContext->leftHead() : nullptr,
                                           floatContext ? floatContext->rightHead() : nullptr}) {
                for (const FloatEntry* f = head; f; f = f->next) {
                    if (f->box && f->box->parent == this)
                        f->box->realize();
                }
            }
            child->realize();
            giveViewColors();
            child->draw(nullptr);
            // What the child's frame cleared of a float beside it.
            drawDirtyFloats();
            needsLayout = 0;
            showMarks();
        } else {
            if (floatsMayMove)
                layout(nullptr, 0);
            realize();
            draw(nullptr);
        }
    }
    typedEdit_ = false;
    localEdit = 0;
}

// Shows what a layout of some children alone changed (Block::PartialRange).
// Children that replaced others (`replaced`) leave what those drew on the
// screen: the band they stand in is painted again whole.
void Box::showLaidOutAlone(int heightBefore, bool replaced)
{
    const PartialRange range = partial_->range;
    partial_->range = PartialRange{};
    if (range.again)
        layout(nullptr, 0);
    const int top = range.again || range.whole || range.from == firstChild ? 0 : range.from->fragment(0).y;
    if (range.again || range.whole || range.shift != 0 || documentHeight != heightBefore) {
        realize();
        if (replaced)
            paintBand(top == 0 ? firstChild : range.from, nullptr,
                      wRect{0, top, documentWidth, std::max(documentHeight, heightBefore) - top});
        else
            draw(nullptr);
        return;
    }
    hideMarks();
    for (Element* c = range.from; c != range.to; c = c->next)
        c->realize();
    if (!range.floats && !replaced) {
        giveViewColors();
        for (Element* c = range.from; c != range.to; c = c->next)
            c->draw(nullptr);
        // What the children's frames cleared of a float beside them.
        drawDirtyFloats();
        needsLayout = 0;
        showMarks();
        return;
    }
    // A float moved within the range, or children were replaced: the band
    // the range covers is painted again (nothing outside the range reaches
    // into it).
    const int bottom = range.to ? range.to->fragment(0).y : documentHeight;
    paintBand(range.from, range.to, wRect{0, top, documentWidth, bottom - top});
}

void Box::paintBand(Element* from, Element* to, const wRect& band)
{
    pendingClip = &band;
    paint(from, to);
    pendingClip = nullptr;
}

// ---- handles and pointers

int Box::hitHandle(wPoint p, wRect* out, int modifiers)
{
    Element* e = currentElement;
    if (!e || e == this)
        return 0;
    bool width = false, height = false;
    switch (e->kind) {
    case TezELM_APPLET: case TezELM_EMBED: case TezELM_IMG: case TezELM_TEXTAREA:
        width = height = true;
        break;
    case TezELM_INPUT:
        {
        const int t = static_cast<Input*>(e)->type;
        width = t == Input::TextField || t == Input::Password;
        break;
    }
    case TezELM_SELECT:
        height = static_cast<Select*>(e)->listFlag != 0;
        break;
    default:
        break;
    }
    if (!width && !height)
        return 0;
    const wRect r = rectOf(e);
    if (out)
        *out = wRect{r.x - focusMargin, r.y - focusMargin, r.width + 2 * focusMargin, r.height + 2 * focusMargin};
    if (modifiers & kModCtrl) {
        const bool inside = p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
        return inside ? HandleMove : 0;
    }
    const int z = focusMargin < 9 ? 8 : focusMargin;
    int flags = 0;
    const int right = r.x + r.width;
    const int bottom = r.y + r.height;
    if (width && p.y >= r.y - z && p.y < bottom + z) {
        if (p.x < r.x && p.x > r.x - z)
            flags |= HandleLeft;
        else if (p.x >= right && p.x < right + z)
            flags |= HandleRight;
    }
    if (height && p.x >= r.x - z && p.x < right + z) {
        if (p.y < r.y && p.y > r.y - z)
            flags |= HandleTop;
        else if (p.y >= bottom && p.y < bottom + z)
            flags |= HandleBottom;
    }
    return flags;
}

int Box::setPointerShape(int flags)
{
    int shape = SPTR_ARROW;
    switch (flags) {
    case HandleLeft: case HandleRight: shape = SPTR_SIZEWE; break;
    case HandleTop: case HandleBottom: shape = SPTR_SIZENS; break;
    case HandleLeft | HandleTop: case HandleRight | HandleBottom: shape = SPTR_SIZENWSE; break;
    case HandleRight | HandleTop: case HandleLeft | HandleBottom: shape = SPTR_SIZENESW; break;
    case HandleMove: shape = SPTR_MOVE; break;
    default: break;
    }
    if (shape != pointerShape && view_) {
        pointerShape = static_cast<unsigned char>(shape);
        view_->setPointer(shape);
    }
    return shape;
}

int Box::postActivate(const Str& text, int rightButton)
{
    post(rightButton ? kActionContextMenu : kActionActivate, &text, 1, text.Text());
    return 0;
}

// ---- the mouse in the editor

wPoint Box::clampToDocument(wPoint p) const
{
    return wPoint{std::max(0, std::min(p.x, std::max(0, documentWidth - 1))),
                  std::max(0, std::min(p.y, std::max(0, documentHeight - 1)))};
}

bool Box::caretInEmptyWrapper()
{
    Cdata* run = caretRun;
    if (!run)
        return false;
    caretRun = nullptr;
    const bool empty = emptyWrapper(run) != nullptr;
    caretRun = run;
    return empty;
}

void Box::drawDragRect()
{
    if (view_ && g_drag.rect.width > 0 && g_drag.rect.height > 0)
        view_->drawFocusBox(g_drag.rect, focusMargin);
}

void Box::cancelDrag()
{
    if (!g_drag.active)
        return;
    if (g_drag.handles && g_drag.owner == this) {
        setPointerShape(0);
        if (g_drag.drawn)
            drawDragRect();
        showMarks();
    }
    g_drag = DragState();
}

void Box::handleMouse(const MouseEvent* event, void* data)
{
    Box* box = static_cast<Box*>(data);
    if (!box || !event || box->mode != EditorMode)
        return;
    if (event->text) {
        box->dropEvent(*event);
        return;
    }
    box->mouseEvent(*event);
}

void Box::mouseEvent(const MouseEvent& e)
{
    const wPoint p{e.x, e.y};
    switch (e.button) {
    case MouseEvent::NoButton: {
        const int flags = hitHandle(p, nullptr, e.modifiers);
        setPointerShape(flags == HandleMove ? 0 : flags);
        return;
    }
    case MouseEvent::Right:
        setPointerShape(0);
        if (e.action == MouseEvent::Press) {
            if (!anchorRun) {
                hideMarks();
                moveCaret(6, 0);
                caretAtPoint(clampToDocument(p), 0);
                showMarks();
                newUndoStep = 1;
            }
            post(kActionContextMenu);
        }
        return;
    case MouseEvent::Middle:
        setPointerShape(0);
        return;
    default:
        break;
    }
    if (e.action == MouseEvent::Press)
        leftPress(e);
    else if (e.action == MouseEvent::Move)
        leftDrag(e);
    else if (e.action == MouseEvent::Release)
        leftRelease(e);
}

// Home and End press at the view's edge on the caret's line; in a table
// cell the line ends at the cell's edge, so that the caret stays in it.
wPoint Box::lineKeyPoint(const MouseEvent& e)
{
    wPoint p{e.x, e.y};
    Element* cell = caretRun ? caretRun->parent : nullptr;
    while (cell && cell != this && cell->kind != TezELM_TD && cell->kind != TezELM_TH)
        cell = cell->parent;
    if (cell && cell != this && cell->fragmentCount() > 0) {
        const Fragment& f = cell->fragment(0);
        p.x = e.lineKey == 1 ? f.x + 1 : f.x + std::max(1, f.w) - 2;
    }
    return p;
}

void Box::leftPress(const MouseEvent& e)
{
    const wPoint p = e.lineKey ? lineKeyPoint(e) : wPoint{e.x, e.y};
    g_drag.active = 1;
    g_drag.owner = this;
    g_drag.doubleClick = e.doubleClick;
    wRect r;
    const int flags = e.lineKey ? 0 : hitHandle(p, &r, e.modifiers);
    if (flags) {
        setPointerShape(flags);
        g_drag.handles = flags;
        g_drag.start = p;
        g_drag.startRect = r;
        g_drag.rect = r;
        g_drag.drawn = 0;
        showCaret(0);
        return;
    }
    setPointerShape(0);
    hideMarks();
    Cdata* before = caretRun;
    if (e.doubleClick) {
        selectCurrentElement();
    } else if ((e.modifiers & kModShift) && caretRun && !(cleanupLevel >= 2 && caretInEmptyWrapper())) {
        caretAtPoint(clampToDocument(p), 1);
    } else {
        moveCaret(6, 0);
        caretAtPoint(clampToDocument(p), 0);
    }
    if (cleanupLevel >= 2 && before && before != caretRun && emptyWrapper(before)) {
        cleanUp();
        needsLayout = std::max(needsLayout, 1);
        layout(nullptr, 0);
        realize();
        draw(nullptr);
    }
    showMarks();
    newUndoStep = 1;
    if ((e.modifiers & kModCtrl) && !g_drag.nested) {
        // The press made the object under the point current; the second
        // pass finds the point inside it and starts a move.
        g_drag.nested = 1;
        leftPress(e);
        g_drag.nested = 0;
    }
}

void Box::leftDrag(const MouseEvent& e)
{
    if (!g_drag.active || g_drag.owner != this)
        return;
    const wPoint p{e.x, e.y};
    if (g_drag.handles) {
        if (g_drag.drawn)
            drawDragRect();
        g_drag.rect = draggedRect(p);
        drawDragRect();
        g_drag.drawn = 1;
        return;
    }
    if (g_drag.doubleClick)
        return;
    if (!anchorRun && caretInEmptyWrapper())
        return;
    hideMarks();
    caretAtPoint(clampToDocument(p), 1);
    showMarks();
}

wRect Box::draggedRect(wPoint p)
{
    const int flags = g_drag.handles;
    const wRect start = g_drag.startRect;
    const int minimum = 2 * focusMargin;
    int dx = p.x - g_drag.start.x;
    int dy = p.y - g_drag.start.y;
    if (flags == HandleMove)
        return wRect{start.x + dx, start.y + dy, start.width, start.height};
    Element* e = currentElement;
    const int corners = ((flags & (HandleLeft | HandleRight)) ? 1 : 0) + ((flags & (HandleTop | HandleBottom)) ? 1 : 0);
    if (e && e->kind == TezELM_IMG && corners == 2 && e->fragmentCount() > 0) {
        const Fragment f = e->fragment(0);
        if (f.w > 0 && f.h > 0) {
            // The smaller of the two proportions the pointer asks for
            // applies to both sides.
            const int askedW = std::max(0, start.width + ((flags & HandleLeft) ? -dx : dx) - minimum);
            const int askedH = std::max(0, start.height + ((flags & HandleTop) ? -dy : dy) - minimum);
            const int percent = std::min(askedW * 100 / f.w, askedH * 100 / f.h);
            const int w = f.w * percent / 100 + minimum;
            const int h = f.h * percent / 100 + minimum;
            dx = (flags & HandleLeft) ? start.width - w : w - start.width;
            dy = (flags & HandleTop) ? start.height - h : h - start.height;
        }
    }
    wRect r = start;
    if (flags & HandleLeft) {
        const int w = std::max(minimum, start.width - dx);
        r.x = start.x + start.width - w;
        r.width = w;
    } else if (flags & HandleRight) {
        r.width = std::max(minimum, start.width + dx);
    }
    if (flags & HandleTop) {
        const int h = std::max(minimum, start.height - dy);
        r.y = start.y + start.height - h;
        r.height = h;
    } else if (flags & HandleBottom) {
        r.height = std::max(minimum, start.height + dy);
    }
    return r;
}

void Box::leftRelease(const MouseEvent& e)
{
    if (!g_drag.active || g_drag.owner != this) {
        g_drag = DragState();
        return;
    }
    const DragState drag = g_drag;
    g_drag = DragState();
    if (!drag.handles)
        return;
    setPointerShape(0);
    if (drag.drawn && view_)
        view_->drawFocusBox(drag.rect, focusMargin);
    if (drag.handles == HandleMove)
        moveCurrentTo(clampToDocument(wPoint{e.x, e.y}));
    else
        resizeCurrent(drag.rect);
    showMarks();
}

int Box::moveCurrentTo(wPoint p)
{
    Element* moving = currentElement;
    if (!moving || moving == this || !display)
        return -1;
    char* markup = display->getContent(3, id.Text());
    if (!markup)
        return -1;
    ElemBase* nodes = parseFragment(markup);
    delete[] markup;
    // One step: undo brings the element back where it was.
    takeUndoSnapshot();
    hideMarks();
    moveCaret(6, 0);
    caretAtPoint(p, 0);
    if (!caretRun || caretRun->isDescendantOf(moving)) {
        // Into itself: nothing moves.
        Gardener::DeleteTree(nodes);
        if (!caretRun)
            setCaretDocumentOffset(0);
        showMarks();
        return -1;
    }
    snapshotsEnabled = 0;
    const int result = insertNodes(kInsertAtCaret, nodes, nullptr, nullptr);
    snapshotsEnabled = 1;
    if (result >= 0 && !moving->deleted) {
        hideMarks();
        moving->insertNodes(kInsertReplaceBox, nullptr, nullptr, nullptr);
        cleanUp();
        computeCurrentElement(1);
        postElementPath();
        postSelectionState();
    }
    layout(nullptr, 0);
    realize();
    draw(nullptr);
    return result < 0 ? -1 : 0;
}

int Box::resizeCurrent(const wRect& rect)
{
    Element* e = currentElement;
    if (!e || e == this)
        return -1;
    const int w = std::max(1, rect.width - 2 * focusMargin);
    const int h = std::max(1, rect.height - 2 * focusMargin);
    const wSize before = e->fragmentCount() > 0 ? e->fragmentSize(0) : wSize{0, 0};
    // The size it has already: the element keeps the sizes its page gave
    // (a picture that did not load would write its icon's).
    if (w == before.width && h == before.height)
        return -1;
    const RingMark mark = ringMark();
    const bool taken = takeUndoSnapshot() == 0;
    hideMarks();
    switch (e->kind) {
    case TezELM_APPLET: case TezELM_EMBED: static_cast<Applet*>(e)->resizeTo(w, h); break;
    case TezELM_IMG: static_cast<Img*>(e)->resizeTo(w, h); break;
    case TezELM_INPUT: static_cast<Input*>(e)->resizeTo(w, h); break;
    case TezELM_SELECT: static_cast<Select*>(e)->resizeTo(w, h); break;
    case TezELM_TEXTAREA: static_cast<Text*>(e)->resizeTo(w, h); break;
    default: break;
    }
    needsLayout = std::max(needsLayout, 1);
    layout(nullptr, 0);
    realize();
    draw(nullptr);
    const wSize after = e->fragmentCount() > 0 ? e->fragmentSize(0) : wSize{0, 0};
    if (after.width != before.width || after.height != before.height) {
        setModified(1);
        return 0;
    }
    if (taken)
        withdrawSnapshot(mark);
    return -1;
}

// ---- drops

void Box::dropEvent(const MouseEvent& e)
{
    if (id.Length() == 0)
        return;
    const Str text(e.text, e.textLength);
    if (e.action == 0) {
        const char* semicolon = std::strchr(text.Text(), ';');
        const Str value = semicolon ? Str(text.Text(), int(semicolon - text.Text())) : text;
        const Str rest(semicolon ? semicolon + 1 : "");
        post(kActionDrop, rest.Length() > 0 ? &rest : nullptr, rest.Length() > 0 ? 1 : 0, value.Text());
        return;
    }
    setPointerShape(0);
    hideMarks();
    moveCaret(6, 0);
    caretAtPoint(clampToDocument(wPoint{e.x, e.y}), 0);
    if (e.action == 1 || text[0] == '<') {
        insertNodes(kInsertAtCaret, parseFragment(text.Text()), nullptr, nullptr);
        layout(nullptr, 0);
        realize();
        draw(nullptr);
        return;
    }
    showMarks();
    newUndoStep = 1;
    postActivate(text, e.button == MouseEvent::Right);
}

// ---- the viewer and the browser

void Box::handleViewerMouse(const MouseEvent* event, void* data)
{
    Box* box = static_cast<Box*>(data);
    if (!box || !event || !event->text || event->action != MouseEvent::Release)
        return;
    const Str text(event->text, event->textLength);
    box->post(kActionActivate, &text, 1, text.Text());
}

void Box::handleFocus(wWidget* widget, void* data)
{
    Box* box = static_cast<Box*>(data);
    if (!box)
        return;
    Element* owner = widget ? box->findByWidget(kSearchDescendants, widget) : nullptr;
    box->currentElement = owner;
    if (!owner)
        return;
    Str href;
    owner->getAttribute(href, "href");
    box->post(kActionElementPath, nullptr, 0, href.Text());
}
