// A block's margins, frame, drawing, realisation and floats; the flow
// layout itself is in BlockLayout.cpp.
#include "tez/disp/Block.h"

#include "tez/disp/Cdata.h"
#include "tez/disp/FloatContext.h"
#include "w2/wCanvas.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Edges are compared strictly: a float at x 0 with width 50 does not overlap a rectangle starting
// at x 50.
bool overlaps(const FloatEntry* e, const wRect& r)
{
    return e->x + e->width > r.x && r.x + r.width > e->x && e->y + e->height > r.y && r.y + r.height > e->y;
}

bool isEmptyRun(const Element* box)
{
    return box->kind == TezELM_CDATA && static_cast<const Cdata*>(box)->textLength() <= 0;
}

} // namespace

bool Block::equalRects(const wRect& a, const wRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// A null clip accepts every box. Otherwise the last pixels count: a box at x 0 with width 10 ends
// at 9, so against a clip starting at 10 left is 10, right is 9 and the test fails. A box without
// width or height fails every clip for the same reason.
bool Block::inClip(const wRect& box, const wRect* clip)
{
    if (!clip)
        return true;
    // Inclusive edges: a clip that only touches the box leaves nothing.
    const int left = box.x > clip->x ? box.x : clip->x;
    const int top = box.y > clip->y ? box.y : clip->y;
    const int right = box.x + box.width - 1 < clip->x + clip->width - 1 ? box.x + box.width - 1
                                                                        : clip->x + clip->width - 1;
    const int bottom = box.y + box.height - 1 < clip->y + clip->height - 1 ? box.y + box.height - 1
                                                                           : clip->y + clip->height - 1;
    return left <= right && top <= bottom;
}

// Without a canvas the answer is false, so a caller cannot take false as proof that the box is on
// screen. With a draw hook, a hidden canvas settles it before the shown area is asked.
bool Block::unseen(const wRect& box) const
{
    wCanvas* target = canvas();
    if (!target)
        return false;
    if (target->drawHook() && !target->isVisible())
        return true;
    const wRect area = shownArea(target);
    return !inClip(box, &area);
}

Block::Block(Element* parent, ElemBase* n) : Element(parent, n)
{
    displayType = kDisplayBlock;
    // The width is copied once, from the canvas found among the ancestors; with none found the
    // member keeps its initial value.
    if (Element* canvasBox = findByKind(kSearchAncestors, TezELM_IML))
        frameWidth = static_cast<Block*>(canvasBox)->frameWidth;
}

Block::~Block() = default;

// The order matters, since later styles override earlier ones, and a negative value leaves a
// margin as it was. With horizmargin 10 and indent 20 the left margin becomes 30 and the right 10;
// a leftmargin of 5 then replaces the 30, indent included. Editable blocks stop before the four
// single-side styles.
void Block::loadMargins()
{
    const auto take = [this](const char* name, short* to) {
        const short v = static_cast<short>(getStyleInt(name));
        if (v >= 0)
            *to = v;
        return v;
    };
    short horizontal = -1;
    if (take("horizmargin", &horizontal) >= 0)
        leftMargin = rightMargin = horizontal;
    short indent = -1;
    if (take("indent", &indent) >= 0)
        leftMargin = static_cast<short>(leftMargin + indent);
    short vertical = -1;
    if (take("vertmargin", &vertical) >= 0)
        topMargin = bottomMargin = vertical;
    if (editable)
        return;
    take("leftmargin", &leftMargin);
    take("rightmargin", &rightMargin);
    take("topmargin", &topMargin);
    take("bottommargin", &bottomMargin);
}

// The search starts at the parent, so the block's own alignment plays no part. Ancestors that are
// not displayed as blocks, or are not Block objects, are passed over.
int Block::parentAlignment()
{
    for (Element* a = parent; a; a = a->parent) {
        if (a->displayType != kDisplayBlock)
            continue;
        if (Block* b = dynamic_cast<Block*>(a))
            return b->alignment;
    }
    return kAlignLeft;
}

// Direction 0 asks about the child alone; a negative one looks at what precedes it, a positive one
// at what follows.
int Block::canBreak(Element* child, int direction)
{
    if (!child || isEmptyRun(child))
        return 0;
    if (direction == 0)
        return 1;
    Element* e = direction < 0 ? child->prev : child->next;
    // Floats, hidden elements and empty runs are skipped, so the decision rests on the nearest
    // neighbour in the flow. The end of the list, a BR or a block there gives 0.
    while (e && (e->displayType == kDisplayLeftFloat || e->displayType == kDisplayRightFloat ||
                 e->displayType == kDisplayNone || isEmptyRun(e)))
        e = direction < 0 ? e->prev : e->next;
    return e && e->kind != TezELM_BR && e->displayType != kDisplayBlock;
}

// ---- frames

int Block::frameStyle()
{
    Element* canvasBox = findByKind(kSearchAncestors, TezELM_IML);
    if (!canvasBox)
        return 0;
    const int setting = static_cast<Block*>(canvasBox)->frameKind;
    // Any canvas setting but 7 applies to all blocks inside it; 7 leaves the choice to each form's
    // own frameKind and gives other blocks 0.
    if (setting != 7)
        return setting;
    return kind == TezELM_FORM ? frameKind : 0;
}

// Clears four strips along the inner edges and leaves the middle alone. For a 100 by 50 rectangle
// at the origin and width 2, the bottom strip starts at y 48 and the right one at x 98. Both
// callers set the canvas colours first.
int Block::clearFrameBand(const wRect& r, int width)
{
    wCanvas* target = canvas();
    if (!target)
        return 0;
    target->clearRect(wRect{r.x, r.y, r.width, width});
    target->clearRect(wRect{r.x, r.y + r.height - width, r.width, width});
    target->clearRect(wRect{r.x, r.y, width, r.height});
    target->clearRect(wRect{r.x + r.width - width, r.y, width, r.height});
    return 0;
}

void Block::drawFrame(const wRect& box, const wRect* clip)
{
    const int style = frameStyle();
    // Only an unclipped draw may be skipped; with a clip, part of the frame may need painting
    // although nothing about it changed.
    if (!clip && style == lastFrameKind && selected == lastSelected && equalRects(box, lastRect))
        return;
    paintFrame(box, style);
}

void Block::paintFrame(const wRect& box, int style)
{
    if (wCanvas* target = canvas()) {
        const wColor* fg = nullptr;
        const wColor* bg = nullptr;
        getColors(&fg, &bg);
        if (selected)
            target->setColors(bg, fg);
        else
            target->setColors(fg, bg);
        // A selected block gets a border even with style 0, in swapped colours. Otherwise the band
        // is cleared, which can wipe parts of floats lying under it, so those are marked for
        // drawDirtyFloats.
        if (style != 0 || selected) {
            target->drawBorder(box, frameWidth, style);
        } else {
            clearFrameBand(box, frameWidth);
            markFloats(&box);
        }
    }
    // drawFrame compares the style and selection with the next request, and eraseStaleFrame uses
    // the width to find the old band.
    lastFrameWidth = frameWidth;
    lastFrameKind = static_cast<unsigned char>(style);
    lastSelected = selected;
}

int Block::draw(const wRect* clip)
{
    if (fragmentsCount < 1)
        return 0;
    const Fragment& f = fragments[0];
    // A fragment's y is its baseline, so y 40 with ascent 30 puts the top of the box at 10.
    const wRect box = {f.x, f.y - f.ascent, f.w, f.h};
    if (!inClip(box, clip))
        return 0;
    if (frameWidth > 0)
        drawFrame(box, clip);
    Element::draw(clip);
    // Set after drawFrame, which needs the previous rectangle to notice a move or resize.
    lastRect = box;
    return 0;
}

// ---- realize

void Block::eraseStaleFrame()
{
    // Reads fragment 0 unchecked; realize calls this only once it knows there is one.
    const wRect box = {fragments[0].x, fragments[0].y - fragments[0].ascent, fragments[0].w, fragments[0].h};
    const bool drawn = lastFrameWidth > 0 && (lastFrameKind != 0 || lastSelected);
    if (!drawn || !(deleted || frameWidth != lastFrameWidth || !equalRects(box, lastRect)))
        return;
    if (wCanvas* target = canvas()) {
        const wColor* fg = nullptr;
        const wColor* bg = nullptr;
        // The old band goes back to the parent's surface, so the parent's colours are used, not
        // the block's own.
        if (parent)
            parent->forwardGetColors(&fg, &bg);
        target->setColors(fg, bg);
    }
    clearFrameBand(lastRect, lastFrameWidth);
    markFloats(&lastRect);
    // Zero width marks the frame as gone, so a second realize does not erase it again.
    lastFrameWidth = 0;
    lastFrameKind = 0;
}

// The entry and its box's fragment hold separate coordinates and must move together, or float
// overlap tests and drawing would disagree.
void Block::moveOwnFloats(int dx, int dy)
{
    for (FloatEntry* head : {floatContext->leftHead(), floatContext->rightHead()}) {
        for (FloatEntry* e = head; e; e = e->next) {
            if (!e->box)
                continue;
            e->x += dx;
            e->y += dy;
            const Fragment& f = e->box->fragment(0);
            e->box->setFragmentPos(wPoint{f.x + dx, f.y + dy}, 0);
        }
    }
}

int Block::realize()
{
    if (fragmentsCount < 1)
        return Element::realize();
    // The old frame is erased at lastRect, before the content is moved and drawn anew.
    eraseStaleFrame();
    // positionX and positionY hold the place the content was last moved to: with positionY 20 and
    // a fragment at y 35, the children move down by 15. Storing the new place keeps the next
    // realize from applying the shift twice.
    const int dx = fragments[0].x - positionX;
    const int dy = fragments[0].y - positionY;
    if (dx != 0 || dy != 0) {
        // A shift that the parent's line closing gave this block reaches the
        // whole subtree: each nested block sees its own move the same way.
        positionX = fragments[0].x;
        positionY = fragments[0].y;
        moveContent(dx, dy);
    }
    return Element::realize();
}

void Block::moveContent(int dx, int dy)
{
    // A context shared with the parent is left to the block that owns it; moving it here too would
    // shift its floats twice.
    if (floatContext && parent && parent->floatContext != floatContext)
        moveOwnFloats(dx, dy);
    for (Element* c = firstChild; c; c = c->next) {
        // Floats are placed through their context's entries, so moving them here as well would
        // count the shift double.
        if (c->displayType == kDisplayLeftFloat || c->displayType == kDisplayRightFloat ||
            c->displayType == kDisplayNone)
            continue;
        const int n = c->fragmentCount();
        for (int i = 0; i < n; ++i) {
            const Fragment& f = c->fragment(i);
            c->setFragmentPos(wPoint{f.x + dx, f.y + dy}, i);
        }
    }
}

// ---- floats

int Block::markFloats(const wRect* r)
{
    if (!floatContext)
        return -1;
    for (FloatEntry* head : {floatContext->leftHead(), floatContext->rightHead()}) {
        for (FloatEntry* e = head; e; e = e->next) {
            // A null rectangle marks every float. Marks are only added here; drawDirtyFloats takes
            // them off.
            if (!r || overlaps(e, *r))
                e->redraw = 1;
        }
    }
    return 0;
}

int Block::clearFloats()
{
    if (!floatContext)
        return -1;
    floatContext->clear();
    return 0;
}

// Marked floats are drawn whole, unmarked ones only where they meet the exposed part. A float 100
// wide at x 0, with exposure from x 80 on, is clipped to its last 20 columns.
int Block::drawDirtyFloats(const wRect* exposed)
{
    if (!floatContext)
        return -1;
    for (FloatEntry* head : {floatContext->leftHead(), floatContext->rightHead()}) {
        for (FloatEntry* e = head; e; e = e->next) {
            const bool marked = e->redraw != 0;
            if (!marked && !(exposed && overlaps(e, *exposed)))
                continue;
            // The mark goes even when the entry has no box, so it does not linger into later
            // passes.
            e->redraw = 0;
            if (!e->box)
                continue;
            wRect clip = {e->x, e->y, e->width, e->height};
            // A float drawn because it meets the exposed part is drawn there
            // alone: the rest of it is still on the picture.
            if (!marked)
                clip = intersect(clip, *exposed);
            e->box->draw(&clip);
        }
    }
    return 0;
}

// Sharing is judged by comparing pointers with the parent. A block without a parent owns any
// context it has.
bool Block::ownsFloatContext() const { return floatContext && (!parent || parent->floatContext != floatContext); }
