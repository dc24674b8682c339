// The flow layout of a block: its children placed into lines by their
// display types, around left and right floats, aligned or justified, with
// line breaks, preformatted blocks that never wrap, and a fill child that
// takes the height left over.
#include "tez/disp/Block.h"

#include "tez/disp/FloatContext.h"
#include "w2/wFont.h"

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <unordered_set>
#include <vector>

struct Block::Flow {
    bool preformatted = false;
    int leftInset = 0;
    int horizontalInset = 0;
    int topInset = 0;
    int verticalInset = 0;
    // The content box: its origin, the widest line placed and the height
    // of the lines placed.
    int contentX = 0;
    int contentY = 0;
    int widest = 0;
    int height = 0;
    // segments[0] is the current line segment, segments[1] the initial one,
    // which a text run uses for its lines after the first. Children get both.
    LineSegment segments[2];
    LineSegment initial;
    // The line being built.
    int lineWidth = 0;
    int lineHeight = 0;
    int lineAscent = 0;
    Element* lineFirst = nullptr;
    int lineFirstIndex = 0;
    Element* lineLast = nullptr;
    int wrapWidth = -1;
    int preformattedWidth = -1;
    int availableHeight = -1;
    int rightEdge = -1;
    Element* fill = nullptr;
    int fillHeight = 0;
    FloatContext* floats = nullptr;   // null while the second pass runs

    LineSegment& segment() { return segments[0]; }
    void startSegments()
    {
        initial = LineSegment{contentX, contentY, wrapWidth, 0, 0};
        segments[0] = initial;
        segments[1] = initial;
        lineWidth = lineHeight = lineAscent = 0;
        lineFirst = nullptr;
    }
};

namespace {

bool isFloatOrNone(const Element* e)
{
    return e->displayType == kDisplayLeftFloat || e->displayType == kDisplayRightFloat ||
           e->displayType == kDisplayNone;
}

} // namespace

// ---- the steps

void Block::appendToLine(Flow& flow, Element* child, int index)
{
    if (!flow.lineFirst) {
        flow.lineFirst = child;
        flow.lineFirstIndex = index;
    }
    flow.lineLast = child;
    LineSegment& seg = flow.segment();
    const wSize size = child->fragmentSize(index);
    const int x = child->fragment(index).x;
    flow.lineWidth += size.width;
    // The gap a float left before the fragment counts as used.
    int advance = size.width;
    if (flow.floats && x > seg.x)
        advance = x + size.width - seg.x;
    if (seg.w > 0)
        seg.w -= advance;
    seg.x += advance;
    const int ascent = child->fragmentAscent(index);
    const int d = ascent - flow.lineAscent;
    if (d > 0) {
        flow.lineHeight += d;
        flow.lineAscent = ascent;
        seg.y += d;
        seg.h += d;
        seg.ascent = ascent;
    }
    const int e = (size.height - ascent) - (flow.lineHeight - flow.lineAscent);
    if (e > 0) {
        flow.lineHeight += e;
        seg.h += e;
    }
}

// The float of a side that narrows the line whose top is `top`: among the
// placed entries that begin above the line's bottom, the last that reaches
// below its top.
FloatEntry* Block::limitingEntry(Flow& flow, int side, int top, int lineHeight)
{
    FloatEntry* limiting = nullptr;
    for (FloatEntry* e = flow.floats->scanFrom(side, top); e; e = e->next) {
        if (e->y <= 0 || e->y >= top + lineHeight)
            break;
        if (e->y + e->height > top)
            limiting = e;
    }
    return limiting;
}

void Block::closeLine(Flow& flow)
{
    if (!flow.lineFirst)
        return;
    const int left = flow.contentX;
    const int top = flow.contentY + flow.height;
    int shift = 0;
    int offset = 0;
    int gap = 0;
    int limit = flow.initial.w;
    const bool blockLine = flow.lineFirst->displayType == kDisplayBlock;
    int baseline = top;
    if (blockLine) {
        shift = std::max(0, flow.lineFirst->fragment(0).x - left);
    } else {
        if (flow.floats) {
            if (FloatEntry* l = limitingEntry(flow, kDisplayLeftFloat, top, flow.lineHeight)) {
                if (l->x + l->width - left > 0)
                    shift = l->x + l->width - left;
                if (limit >= 0)
                    limit = std::max(0, limit - shift);
            }
            FloatEntry* r = limitingEntry(flow, kDisplayRightFloat, top, flow.lineHeight);
            if (r && limit > 0) {
                const int excess = shift + limit + left - r->x;
                if (excess > 0)
                    limit = std::max(0, limit - excess);
            }
        }
        baseline = top + flow.lineAscent;
        if (flow.lineWidth < limit) {
            if (alignment == kAlignCenter) {
                offset = (limit - flow.lineWidth) / 2;
            } else if (alignment == kAlignRight) {
                offset = limit - flow.lineWidth;
            } else if (alignment == kAlignJustify) {
                int counted = 0;
                for (Element* c = flow.lineFirst; c; c = c->next) {
                    if (c->displayType != kDisplayLineBreak && c->displayType != kDisplayNone)
                        ++counted;
                    if (c == flow.lineLast)
                        break;
                }
                if (counted > 0)
                    gap = offset = (limit - flow.lineWidth) / (counted + 1);
            }
        }
    }
    int k = 0;
    for (Element* c = flow.lineFirst; c; c = c->next, ++k) {
        if (!isFloatOrNone(c)) {
            const int index = c == flow.lineFirst ? flow.lineFirstIndex : 0;
            int x = c->fragment(index).x;
            if (x >= left + shift)
                x += offset + k * gap;
            c->setFragmentPos(wPoint{x, baseline}, index);
        }
        if (c == flow.lineLast)
            break;
    }
    flow.lineWidth += shift;
    flow.widest = std::max(flow.widest, flow.lineWidth);
    flow.height += flow.lineHeight;
    flow.segment() = LineSegment{left, flow.contentY + flow.height, flow.initial.w, flow.initial.h,
                                 flow.initial.ascent};
    flow.lineWidth = flow.lineHeight = flow.lineAscent = 0;
    flow.lineFirst = nullptr;
}

void Block::placeFloats(Flow& flow)
{
    FloatContext* ctx = flow.floats;
    if (!ctx)
        return;
    const int y = flow.contentY + flow.height;
    for (int side : {int(kDisplayLeftFloat), int(kDisplayRightFloat)}) {
        FloatEntry* prev = nullptr;
        for (FloatEntry* e = ctx->scanFrom(side, y); e; e = e->next) {
            if (e->y > 0 && e->y + e->height <= y)
                continue;
            if (e->y > 0 || !e->box) {
                prev = e;
                continue;
            }
            int x;
            if (side == kDisplayLeftFloat)
                x = prev ? prev->x + prev->width : ctx->leftOrigin;
            else if (prev)
                x = std::max(ctx->leftOrigin, prev->x - e->width);
            else
                x = std::max(ctx->leftOrigin, ctx->leftOrigin + ctx->availableWidth - e->width);
            e->box->setFragmentPos(wPoint{x, y}, 0);
            e->x = x;
            e->y = y;
            prev = e;
        }
        (side == kDisplayLeftFloat ? ctx->currentLeft : ctx->currentRight) = prev;
    }
    if (ctx->availableWidth >= 0)
        flow.rightEdge = ctx->currentRight ? ctx->currentRight->x : -1;
}

void Block::refreshRightEdge(Flow& flow)
{
    if (flow.floats && flow.floats->availableWidth >= 0)
        flow.rightEdge = flow.floats->currentRight ? flow.floats->currentRight->x : -1;
}

// ---- the passes

// Lays a child out unless only the partial child is laid out again; text
// runs and inline containers are laid out when they follow it.
void Block::layOutChild(Flow& flow, Element* child, bool flowChild)
{
    if (partialChild) {
        const bool again = child == (flowChild ? partialChild->next : partialChild);
        takeBackFloats(child, again);
        if (!again)
            return;
    }
    child->layout(flow.segments, 2);
}

// While only the partial child is laid out again, the float context holds
// its entries back until the pass reaches their boxes, so that each child
// meets the floats a full pass would have met by then: a child that is
// not laid out again gets its entries back in their places, one that is
// registers its own anew.
void Block::takeBackFloats(Element* child, bool laidOut)
{
    FloatContext* ctx = floatContext;
    if (!ctx)
        return;
    for (int side : {int(kDisplayLeftFloat), int(kDisplayRightFloat)}) {
        while (FloatEntry* e = ctx->firstHeld(side)) {
            if (childHolding(e->box) != child)
                break;
            if (laidOut)
                ctx->dropHeld(side);
            else
                ctx->giveBack(side);
        }
    }
}

Element* Block::childHolding(Element* box) const
{
    while (box && box->parent != this)
        box = box->parent;
    return box;
}

bool Block::overflows(Flow& flow, Element* child)
{
    if (flow.wrapWidth < 0)
        return false;
    const int width = child->fragmentSize(0).width;
    const LineSegment& seg = flow.segment();
    return seg.w < width || (flow.rightEdge > 0 && seg.x + width > flow.rightEdge);
}

bool Block::overflowed(Flow& flow)
{
    if (flow.wrapWidth < 0)
        return false;
    const LineSegment& seg = flow.segment();
    return seg.w < 0 || (flow.rightEdge > 0 && seg.x >= flow.rightEdge);
}

void Block::firstPass(Flow& flow)
{
    for (Element* c = firstChild; c; c = c->next)
        flowChild(flow, c);
}

// One child's turn in the first pass.
void Block::flowChild(Flow& flow, Element* c)
{
    switch (c->displayType) {
    case kDisplayBlock:
        endLine(flow);
        if (flow.preformatted) {
            flow.segment().w = flow.preformattedWidth;
            layOutChild(flow, c, false);
            flow.segment().w = -1;
        } else {
            layOutChild(flow, c, false);
        }
        appendAndEndLine(flow, c);
        break;
    case kDisplayInline:
        layOutChild(flow, c, false);
        placeInline(flow, c, true);
        break;
    case kDisplayInlineFlow:
        layOutChild(flow, c, true);
        placeFlow(flow, c);
        break;
    case kDisplayLineBreak:
        layOutChild(flow, c, false);
        appendAndEndLine(flow, c);
        break;
    case kDisplayFill:
        if (flow.fill) {
            layOutChild(flow, c, false);
            appendAndEndLine(flow, c);
            break;
        }
        // Laid out in the second pass, with the height left over.
        flow.fill = c;
        if (flow.wrapWidth > 0) {
            flow.fillHeight = flow.lineHeight;
            endLine(flow);
        } else {
            flow.fillHeight = c->fragmentSize(0).height;
            appendAndEndLine(flow, c);
        }
        break;
    case kDisplayLeftFloat:
    case kDisplayRightFloat:
        if (partialChild)
            takeBackFloats(c, true);
        c->layout(&flow.initial, 1);
        if (!canBreak(c, -1))
            placeFloats(flow);
        break;
    default:
        break;
    }
}

// Closes the line and gives the floats waiting for it their places.
void Block::endLine(Flow& flow)
{
    closeLine(flow);
    placeFloats(flow);
}

void Block::appendAndEndLine(Flow& flow, Element* child)
{
    appendToLine(flow, child, 0);
    endLine(flow);
}

// An inline box of one fragment on the line, with a break before it when
// it does not fit and after it when it overflowed. The first pass also
// moves it to the start of the new line; the second keeps its place.
void Block::placeInline(Flow& flow, Element* c, bool move)
{
    if (overflows(flow, c) && canBreak(c, -1)) {
        endLine(flow);
        if (move) {
            // Past a left float that reaches into the line, but never
            // left of the line's own start (the block's margin).
            FloatEntry* left = flow.floats ? flow.floats->currentLeft : nullptr;
            const int x = left ? std::max(flow.segment().x, left->x + left->width) : flow.segment().x;
            c->setFragmentPos(wPoint{x, flow.segment().y + c->fragmentAscent(0)}, 0);
        }
    }
    appendToLine(flow, c, 0);
    if (overflowed(flow) && canBreak(c, 1))
        endLine(flow);
}

// A box of several fragments: the first joins the line (after a break when
// it does not fit), each further one starts a line. Its own layout placed
// the floats of those lines, so only the right edge is looked at again.
// (In the second pass there are no floats, so the float steps do nothing.)
void Block::placeFlow(Flow& flow, Element* c)
{
    if (overflows(flow, c) && canBreak(c, -1)) {
        closeLine(flow);
        refreshRightEdge(flow);
    }
    appendToLine(flow, c, 0);
    const int n = c->fragmentCount();
    for (int i = 1; i < n; ++i) {
        closeLine(flow);
        refreshRightEdge(flow);
        appendToLine(flow, c, i);
    }
    if (overflowed(flow) && canBreak(c, 1))
        endLine(flow);
}

// Places the children from `from` up to (not including) `to` again without
// laying out inline content: their fragments keep the positions the first
// pass gave them and move with the new lines.
void Block::placeAgain(Flow& flow, Element* from, Element* to)
{
    for (Element* c = from; c && c != to; c = c->next) {
        switch (c->displayType) {
        case kDisplayBlock:
            endLine(flow);
            // A block already as wide as the line is what laying it out at
            // that width would give again; only narrower ones stretch. This
            // keeps nested blocks of natural size from laying out their
            // subtrees once more per level.
            if (c->fragmentCount() < 1 || c->fragmentSize(0).width != flow.segment().w)
                layOutChild(flow, c, false);
            appendAndEndLine(flow, c);
            break;
        case kDisplayInline:
            placeInline(flow, c, false);
            break;
        case kDisplayInlineFlow:
            placeFlow(flow, c);
            break;
        case kDisplayLineBreak:
            appendAndEndLine(flow, c);
            break;
        case kDisplayFill:
            layOutChild(flow, c, false);
            appendAndEndLine(flow, c);
            break;
        default:
            break;
        }
    }
}

void Block::secondPass(Flow& flow)
{
    // No float handling in this pass: the floats keep their places.
    FloatContext* detached = floatContext;
    floatContext = nullptr;
    flow.floats = nullptr;
    flow.rightEdge = -1;
    flow.wrapWidth = std::max(flow.wrapWidth, flow.widest);
    if (flow.availableHeight > flow.height)
        flow.fillHeight += flow.availableHeight - flow.height;
    flow.widest = 0;
    flow.height = 0;
    flow.startSegments();
    placeAgain(flow, firstChild, flow.fill);
    if (flow.fill) {
        LineSegment& seg = flow.segment();
        const int saved = seg.h;
        seg.h = flow.fillHeight;
        layOutChild(flow, flow.fill, false);
        seg.h = saved;
        appendToLine(flow, flow.fill, 0);
        closeLine(flow);
        placeAgain(flow, flow.fill->next, nullptr);
    }
    closeLine(flow);
    floatContext = detached;
}

int Block::layout(const LineSegment* segments, int)
{
    Flow flow;
    flow.preformatted = kind == TezELM_PRE || kind == TezELM_PLAINTEXT;
    flow.leftInset = leftMargin + frameWidth;
    flow.horizontalInset = leftMargin + rightMargin + 2 * frameWidth;
    flow.topInset = topMargin + frameWidth;
    flow.verticalInset = topMargin + bottomMargin + 2 * frameWidth;

    int sourceX = 0, sourceY = 0, sourceWidth = -1, sourceHeight = -1;
    if (segments) {
        sourceX = positionX = segments[0].x;
        sourceY = positionY = segments[0].y;
        sourceWidth = segments[0].w;
        sourceHeight = segments[0].h;
    } else if (fragmentsCount > 0) {
        sourceX = fragments[0].x;
        sourceY = fragments[0].y;
        sourceWidth = fragments[0].w;
        sourceHeight = fragments[0].h;
    }
    flow.contentX = sourceX + flow.leftInset;
    flow.contentY = sourceY + flow.topInset;
    if (flow.preformatted) {
        flow.preformattedWidth = sourceWidth >= 0 ? std::max(1, sourceWidth - flow.horizontalInset) : sourceWidth;
    } else {
        flow.wrapWidth = sourceWidth >= 0 ? std::max(0, sourceWidth - flow.horizontalInset) : sourceWidth;
    }
    flow.availableHeight = sourceHeight >= 0 ? std::max(1, sourceHeight - flow.verticalInset) : sourceHeight;

    FloatContext* ctx = flow.floats = floatContext;
    int savedOrigin = 0, savedWidth = 0;
    if (ctx) {
        savedOrigin = ctx->leftOrigin;
        savedWidth = ctx->availableWidth;
        ctx->leftOrigin += flow.leftInset;
        if (ctx->availableWidth > 0)
            ctx->availableWidth = std::max(0, ctx->availableWidth - flow.horizontalInset);
        if (leftMargin > 0 && segments && ctx->currentLeft) {
            // An indented block starts right of a float beside it.
            const int d = ctx->currentLeft->x + ctx->currentLeft->width - segments[0].x;
            if (d > 0) {
                positionX += d;
                flow.contentX += d;
                if (flow.wrapWidth >= 0)
                    flow.wrapWidth = std::max(0, flow.wrapWidth - d);
            }
        }
        if (ctx->availableWidth >= 0 && ctx->currentRight)
            flow.rightEdge = ctx->currentRight->x;
    }

    // Whether a second pass will place the lines again: then the first one
    // must not align them too, or centred lines would move twice.
    // (A layout of some children alone comes only after one without.)
    // An editable block never has a second pass, so what its children fill
    // changes nothing there: the walk over them is left out.
    const bool alone = partialChild && partial_ && partial_->range.alone;
    bool hasFill = false;
    for (Element* c = alone || editable ? nullptr : firstChild; c && !hasFill; c = c->next)
        hasFill = c->displayType == kDisplayFill;
    const int savedAlignment = alignment;
    const bool secondPassComes =
        !editable && ((flow.wrapWidth <= 0 && !flow.preformatted) || hasFill || alignment == kAlignJustify);
    if (alignment == kAlignJustify || (hasFill && secondPassComes))
        alignment = kAlignLeft;

    flow.startSegments();
    if (alone)
        layOutAlone(flow);
    else
        firstPass(flow);
    closeLine(flow);
    placeFloats(flow);
    if (ctx) {
        if (ownsFloatContext()) {
            for (FloatEntry* head : {ctx->leftHead(), ctx->rightHead()}) {
                for (FloatEntry* e = head; e; e = e->next)
                    flow.widest = std::max(flow.widest, e->width);
            }
        }
        ctx->leftOrigin = savedOrigin;
        ctx->availableWidth = savedWidth;
    }
    alignment = static_cast<unsigned char>(savedAlignment);
    if (secondPassComes)
        secondPass(flow);

    if (partial_)
        partial_->last = LastFlow{!secondPassComes && !flow.fill && !flow.preformatted, flow.contentX, flow.contentY,
                         flow.wrapWidth, flow.widest, flow.height};
    if (displayType == kDisplayBlock && kind != TezELM_DT)
        flow.widest = std::max(flow.widest, flow.wrapWidth);
    const int width = flow.widest + flow.horizontalInset;
    if (flow.height == 0 && font)
        flow.height = font->height();
    setOnlyFragment(Fragment{positionX, positionY, width, flow.height + flow.verticalInset, 0});
    return 0;
}

// ---- a layout of some children alone

namespace {

// Whether a float placed at or above the top reaches below it.
bool reachedInto(const FloatContext* ctx, int top)
{
    if (!ctx)
        return false;
    for (const FloatEntry* head : {ctx->leftHead(), ctx->rightHead()}) {
        for (const FloatEntry* e = head; e; e = e->next) {
            if (e->y <= top && e->y + e->height > top)
                return true;
        }
    }
    return false;
}

// The boxes and everything inside them.
std::unordered_set<const Element*> boxesWithin(const std::vector<Element*>& boxes)
{
    std::unordered_set<const Element*> within;
    for (const Element* top : boxes) {
        const Element* e = top;
        while (e) {
            within.insert(e);
            if (e->firstChild) {
                e = e->firstChild;
                continue;
            }
            while (e != top && !e->next)
                e = e->parent;
            e = e == top ? nullptr : e->next;
        }
    }
    return within;
}

} // namespace

bool Block::layOutAloneFits(Element* child)
{
    if (!partial_)
        return false;
    partial_->range = PartialRange{};
    if (!partial_->last.usable || !child || child->parent != this || child->displayType != kDisplayBlock ||
        child->fragmentCount() < 1 || !floatsSettled())
        return false;
    return startAloneAt(child, child->next);
}

bool Block::replacingChildren(Element* after, Element* before, bool laidOut)
{
    if (partial_)
        partial_->range = PartialRange{};
    std::vector<Element*> going;
    for (Element* c = after ? after->next : firstChild; c && c != before; c = c->next)
        going.push_back(c);
    int right = 0;
    int bottom = 0;
    if (FloatContext* ctx = floatContext; ctx && !going.empty()) {
        // The floats' boxes lie anywhere in memory: their entries are told
        // by their addresses among the boxes that go, never by their own
        // links up the tree.
        const std::unordered_set<const Element*> gone = boxesWithin(going);
        for (int side : {int(kDisplayLeftFloat), int(kDisplayRightFloat)}) {
            for (FloatEntry* e = side == kDisplayLeftFloat ? ctx->leftHead() : ctx->rightHead(); e;) {
                FloatEntry* following = e->next;
                if (e->box && gone.count(e->box) > 0) {
                    right = std::max(right, e->x + e->width);
                    bottom = std::max(bottom, e->y + e->height);
                    ctx->remove(side, e);
                }
                e = following;
            }
        }
    }
    if (!partial_ || !laidOut || !partial_->last.usable || !floatsSettled())
        return false;
    for (Element* c : going) {
        for (int k = 0; k < c->fragmentCount(); ++k) {
            const Fragment& f = c->fragment(k);
            right = std::max(right, f.x + f.w);
        }
    }
    // The pass starts at the nearest block before them that no float
    // reaches into, or at the top.
    Element* from = after;
    while (from && from != firstChild && (from->displayType != kDisplayBlock || from->fragmentCount() < 1))
        from = from->prev;
    if (from && !startAloneAt(from, before))
        return false;
    PartialRange& range = partial_->range;
    range.alone = true;
    range.resume = before;
    range.goneRight = right;
    range.goneBottom = bottom;
    return true;
}

bool Block::floatsSettled() const
{
    // The pass tells the floats above a child from its own and those
    // below by their places.
    const FloatContext* ctx = floatContext;
    if (!ctx)
        return true;
    if (ctx->firstHeld(kDisplayLeftFloat) || ctx->firstHeld(kDisplayRightFloat))
        return false;
    for (FloatEntry* head : {ctx->leftHead(), ctx->rightHead()}) {
        for (FloatEntry* e = head; e; e = e->next) {
            if (e->y <= 0 || e->height <= 0 || !FloatContext::boxLive(e))
                return false;
        }
    }
    return true;
}

bool Block::startAloneAt(Element* from, Element* resume)
{
    // A float from above that reaches into the block: the pass starts at
    // the nearest block before it that none reaches into, or at the top.
    // Floats seldom span more than a few blocks; past that the walk over
    // every child is as good.
    for (int blocks = 0; from != firstChild && reachedInto(floatContext, from->fragment(0).y); ++blocks) {
        if (blocks == 16)
            return false;
        do
            from = from->prev;
        while (from != firstChild && (from->displayType != kDisplayBlock || from->fragmentCount() < 1));
    }
    partial_->range.alone = true;
    partial_->range.from = from;
    partial_->range.resume = resume;
    return true;
}

// The first pass from partialRange.from on, as far as what the edit
// changed reaches: up to the first block after the partial child that no
// float reaches into, neither as the last layout left the page nor as this
// one does. The lines above keep their places and their floats stay
// where they are; from that block on nothing but the places changes, so
// the children there and their floats move down by the difference.
void Block::layOutAlone(Flow& flow)
{
    PartialRange& range = partial_->range;
    const LastFlow last = partial_->last;
    FloatContext* ctx = flow.floats;
    Element* const edited = partialChild;
    partialChild = nullptr;   // every child of the range is laid out
    if (flow.contentX != last.contentX || flow.contentY != last.contentY || flow.wrapWidth != last.wrapWidth) {
        range.whole = true;
        if (ctx)
            ctx->clear();
        firstPass(flow);
        partialChild = edited;
        return;
    }
    if (range.from != firstChild) {
        const int top = range.from->fragment(0).y;
        flow.height = top - flow.contentY;
        flow.segment() = LineSegment{flow.contentX, top, flow.wrapWidth, 0, 0};
    }
    const int start = flow.contentY + flow.height;
    const int sides[2] = {kDisplayLeftFloat, kDisplayRightFloat};
    // The floats above are back in their places; those after them in the
    // lists are the ones the range registers anew.
    FloatEntry* seen[2] = {nullptr, nullptr};
    if (ctx) {
        for (int i = 0; i < 2; ++i) {
            while (FloatEntry* e = ctx->firstHeld(sides[i])) {
                if (e->y >= start)
                    break;
                seen[i] = e;
                ctx->giveBack(sides[i]);
            }
        }
    }
    // How far down the range's floats reached before, and reach now; how
    // far right the range reached before.
    int oldReach = std::max(start, range.goneBottom);
    int newReach = start;
    int oldRight = std::max(0, range.goneRight - flow.contentX);
    const auto reachNow = [&]() {
        for (int i = 0; i < 2; ++i) {
            FloatEntry* e = seen[i] ? seen[i]->next : (i == 0 ? ctx->leftHead() : ctx->rightHead());
            for (; e; e = e->next) {
                range.floats = true;
                newReach = e->y <= 0 ? INT_MAX : std::max(newReach, e->y + e->height);
                seen[i] = e;
            }
        }
    };
    flow.widest = 0;
    bool pastEdited = false;
    Element* c = range.from;
    for (; c; c = c->next) {
        pastEdited = pastEdited || c == range.resume;
        if (pastEdited && c->displayType == kDisplayBlock && c->fragmentCount() > 0) {
            endLine(flow);
            if (ctx)
                reachNow();
            if (oldReach <= c->fragment(0).y && newReach <= flow.contentY + flow.height)
                break;
        }
        for (int k = 0; k < c->fragmentCount(); ++k) {
            const Fragment& f = c->fragment(k);
            oldRight = std::max(oldRight, f.x + f.w - flow.contentX);
        }
        if (ctx) {
            for (int side : sides) {
                while (FloatEntry* e = ctx->firstHeld(side)) {
                    if (childHolding(e->box) != c)
                        break;
                    range.floats = true;
                    oldReach = std::max(oldReach, e->y + e->height);
                    oldRight = std::max(oldRight, e->x + e->width - flow.contentX);
                    ctx->dropHeld(side);
                }
            }
        }
        flowChild(flow, c);
    }
    partialChild = edited;
    range.to = c;
    // The widest line: the range's own, unless a line it no longer has
    // was the widest of all.
    if (oldRight < last.widest)
        flow.widest = std::max(flow.widest, last.widest);
    else if (flow.widest < last.widest)
        range.again = true;
    if (!c)
        return;
    const int shift = range.shift = flow.contentY + flow.height - c->fragment(0).y;
    flow.height = last.height + shift;
    if (shift != 0) {
        for (Element* t = c; t; t = t->next) {
            if (t->displayType > kDisplayLineBreak)
                continue;
            for (int k = 0; k < t->fragmentCount(); ++k) {
                const Fragment& f = t->fragment(k);
                t->setFragmentPos(wPoint{f.x, f.y + shift}, k);
            }
        }
    }
    if (ctx) {
        for (int side : sides) {
            while (FloatEntry* e = ctx->firstHeld(side)) {
                if (shift != 0) {
                    e->y += shift;
                    e->box->setFragmentPos(wPoint{e->x, e->y}, 0);
                }
                ctx->giveBack(side);
            }
        }
    }
}
