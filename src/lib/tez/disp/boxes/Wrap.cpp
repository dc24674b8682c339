#include "tez/disp/boxes/Wrap.h"

#include "tez/disp/Cdata.h"
#include "tez/disp/FloatContext.h"
#include "tez/disp/FragmentArray.h"

#include <algorithm>
#include <vector>

namespace {

bool covers(const FloatEntry* e, int y) { return e->y <= y && y <= e->y + e->height - 1; }

// The backward search for the left float over the line top y, from `from`:
// it stops without a float at the list's start or at an entry that stands
// at the left edge (floats side by side start again there, so the ones
// before it stand on earlier rows; that entry is not tested). Returns the
// covering entry or null; *stop gets the entry where the search stopped.
FloatEntry* leftSearch(const FloatContext* r, FloatEntry* from, int y, FloatEntry** stop)
{
    FloatEntry* e = from;
    while (e) {
        if (covers(e, y)) {
            *stop = e;
            return e;
        }
        e = e->prev;
        if (e && e->x == r->leftOrigin)
            break;
    }
    *stop = e;
    return nullptr;
}

// The backward search for the right float over y; the entries before
// `bound` end above the line tops seen so far and are not looked at.
FloatEntry* rightSearch(FloatEntry* from, const FloatEntry* bound, int y)
{
    for (FloatEntry* e = from; e; e = e->prev) {
        if (covers(e, y))
            return e;
        if (e == bound)
            break;
    }
    return nullptr;
}

// Narrows a segment to the room beside the floats over y; the searches
// move the cursors.
void applyFloatLimits(FloatContext* r, LineSegment& s, int y)
{
    if (!r || (!r->currentLeft && !r->currentRight))
        return;
    FloatEntry* stop = nullptr;
    const FloatEntry* l = leftSearch(r, r->currentLeft, y, &stop);
    r->currentLeft = stop;
    const int left = l ? l->x + l->width : 0;
    int right = -1;
    if (r->availableWidth >= 0) {
        FloatEntry* e = rightSearch(r->currentRight, nullptr, y);
        r->currentRight = e;
        right = e ? e->x : r->leftOrigin + r->availableWidth;
    }
    const int oldX = s.x;
    s.x = std::max(s.x, left);
    if (s.w >= 0) {
        const int end = right < 0 ? oldX + s.w : std::min(oldX + s.w, right);
        s.w = std::max(0, end - s.x);
    }
}

// Points the cursors at the floats over y, searching back from the last
// entry of each list.
void repositionCursors(FloatContext* r, int y)
{
    if (!r)
        return;
    FloatEntry* stop = nullptr;
    leftSearch(r, r->last(kDisplayLeftFloat), y, &stop);
    r->currentLeft = stop;
    if (!r->rightHead()) {
        r->currentRight = nullptr;
        return;
    }
    // Entries before the scan start end at or above y; without a start
    // every entry does, and none covers y.
    FloatEntry* first = r->scanFrom(kDisplayRightFloat, y);
    r->currentRight = first ? rightSearch(r->last(kDisplayRightFloat), first, y) : nullptr;
}

// The left limit at y for a float met in the flow, the cursors untouched.
int leftLimitAt(const FloatContext* r, int y)
{
    if (!r)
        return 0;
    if (!r->currentLeft && !r->currentRight)
        return r->leftOrigin;
    FloatEntry* stop = nullptr;
    const FloatEntry* l = leftSearch(r, r->currentLeft, y, &stop);
    return l ? l->x + l->width : 0;
}

bool isEmptyRun(const Element* c)
{
    return c->kind == TezELM_CDATA && static_cast<const Cdata*>(c)->textLength() == 0;
}

// Where placing starts on a side: the first entry after the cursor (or
// from the head without one) that waits for its place. The placed entries
// between are passed over without a look.
FloatEntry* firstWaiting(FloatContext* context, int side, const FloatEntry* cursor)
{
    FloatEntry* e = cursor ? cursor->next : side == kDisplayLeftFloat ? context->leftHead() : context->rightHead();
    FloatEntry* waiting = context->firstUnplaced(side);
    if (!e || !waiting)
        return nullptr;
    return waiting->order > e->order ? waiting : e;
}

} // namespace

int placeFloats(FloatContext* context, int y)
{
    if (!context)
        return 0;
    const auto place = [y](FloatEntry* e, int x) {
        e->x = x;
        e->y = y;
        if (e->box)
            e->box->setFragmentPos(wPoint{x, y}, 0);
    };
    FloatEntry* prev = context->currentLeft;
    for (FloatEntry* e = firstWaiting(context, kDisplayLeftFloat, prev); e; e = e->next) {
        if (e->y >= 1)
            continue;
        place(e, prev ? prev->x + prev->width : context->leftOrigin);
        prev = e;
    }
    context->currentLeft = prev;
    prev = context->currentRight;
    for (FloatEntry* e = firstWaiting(context, kDisplayRightFloat, prev); e; e = e->next) {
        if (e->y >= 1)
            continue;
        int x = context->leftOrigin;
        if (context->availableWidth >= 0) {
            x = prev ? prev->x - e->width : context->leftOrigin + context->availableWidth - e->width;
            if (x < context->leftOrigin)
                x = context->leftOrigin;
        }
        place(e, x);
        prev = e;
    }
    context->currentRight = prev;
    return 0;
}

// The state of one layout: the working copies of the segments (L), the
// current one (j), the insets and the float context.
struct Wrap::Flow {
    std::vector<LineSegment> lines;   // count + 1: the last is the template
    int count = 0;
    int j = 0;
    int side = 0;
    int top = 0;
    FloatContext* floats = nullptr;
    LineSegment& line() { return lines[size_t(j)]; }
};

Wrap::Wrap(Element* parent, ElemBase* node) : Element(parent, node)
{
    displayType = kDisplayInlineFlow;
}

Wrap::~Wrap() { forgetLineStarts(); }

Fragment& Wrap::appendOwnFragment()
{
    fragments.grow(fragmentsCount);
    fragments[fragmentsCount] = Fragment{};
    return fragments[fragmentsCount++];
}

void Wrap::place(Flow& flow, int w, int h, int a, int x0, bool advance)
{
    Fragment& f = fragments[fragmentsCount - 1];
    LineSegment& l = flow.line();
    const int asc = std::max(f.ascent, flow.top + a);
    const int desc = std::max(f.h - f.ascent, flow.top + h - a);
    if (l.ascent < asc) {
        l.y += asc - l.ascent;
        l.ascent = asc;
    }
    l.h = l.ascent + std::max(desc, l.h - l.ascent);
    if (f.w == 0)
        f.x = x0;
    const int end = f.x + f.w + (advance ? w : 0);
    if (l.w > 0)
        l.w = std::max(0, l.x + l.w - end);
    l.x = end;
    f.y += asc - f.ascent;
    f.w += w;
    f.h = asc + desc;
    f.ascent = asc;
}

void Wrap::breakLine(Flow& flow, bool withFloats)
{
    const bool reuse = fragmentsCount == 1 && fragments[0].w == 0;
    const LineSegment& first = flow.lines[0];
    const Fragment& f = fragments[fragmentsCount - 1];
    const int y = std::max(first.y - first.ascent + first.h, enclosingInset + f.y - f.ascent + f.h);
    if (withFloats)
        placeFloats(flow.floats, y);
    if (flow.j + 1 == flow.count) {
        flow.line().x = flow.lines[size_t(flow.count)].x;
        flow.line().w = flow.lines[size_t(flow.count)].w;
    } else {
        ++flow.j;
    }
    if (!reuse)
        appendOwnFragment();
    LineSegment& l = flow.line();
    l.h = 0;
    l.ascent = 0;
    l.y = y;
    repositionCursors(flow.floats, y);
    applyFloatLimits(flow.floats, l, y);
    if (reuse)
        l.x += flow.side;   // the moved first fragment keeps its left inset
    Fragment& now = fragments[fragmentsCount - 1];
    now.x = l.x;
    now.y = y;
}

int Wrap::layout(const LineSegment* segments, int count)
{
    fragmentsCount = 0;
    forgetLineStarts();
    if (!segments || count < 1)
        return -1;
    const int side = sideInset();
    const int top = topInset();
    if (!firstChild) {
        appendOwnFragment() = Fragment{0, 0, 2 * side, 2 * top, top};
        return 0;
    }

    Flow flow;
    flow.count = count;
    flow.side = side;
    flow.top = top;
    flow.floats = floatContext;
    flow.lines.resize(size_t(count) + 1);
    flow.lines[0] = segments[0];
    for (int e = 1; e < count; ++e)
        flow.lines[size_t(e)] = LineSegment{segments[e].x, segments[e].y, segments[e].w, 0, 0};
    for (int e = 0; e < count; ++e) {
        int& w = flow.lines[size_t(e)].w;
        if (w > 2 * side)
            w -= 2 * side;
        else if (w != -1)
            w = 0;
    }
    flow.lines[size_t(count)] = flow.lines[size_t(count) - 1];
    flow.lines[0].x += side;

    const Wrap* outer = parent && parent->displayType == kDisplayInlineFlow ? dynamic_cast<const Wrap*>(parent) : nullptr;
    enclosingInset = static_cast<short>(outer ? outer->topInset() + outer->enclosingInset : 0);

    appendOwnFragment();
    LineSegment& first = flow.lines[0];
    applyFloatLimits(flow.floats, first, first.y - first.ascent);
    fragments[0].x = first.x;
    fragments[0].y = first.y - first.ascent;

    for (Element* c = firstChild; c; c = c->next) {
        const int type = c->displayType;
        if (type == kDisplayNone)
            continue;
        if (type == kDisplayBlock && c->prev && fragments[fragmentsCount - 1].w > 0)
            breakLine(flow, true);
        const int passed = flow.j == 0 ? count : count - flow.j + 1;
        if (c->layout(&flow.line(), passed) < 0)
            continue;
        const Fragment f0 = c->fragment(0);
        const LineSegment& l = flow.line();
        switch (type) {
        case kDisplayBlock:
            if ((!c->prev || fragments[fragmentsCount - 1].w < 1) && (l.w == -1 || l.w < f0.w))
                breakLine(flow, true);
            place(flow, f0.w, f0.h, f0.ascent, f0.x, true);
            if (c->next)
                breakLine(flow, true);
            break;
        case kDisplayInline: {
            int x0 = f0.x;
            if (l.w != -1 && l.w < f0.w) {
                breakLine(flow, true);
                x0 = fragments[fragmentsCount - 1].x;
                c->setFragmentPos(wPoint{x0, -1}, 0);
            }
            place(flow, f0.w, f0.h, f0.ascent, x0, true);
            break;
        }
        case kDisplayInlineFlow: {
            int k = 0;
            if (l.w == -1 || f0.w <= l.w) {
                place(flow, f0.w, f0.h, f0.ascent, f0.x, true);
                k = 1;
            } else if (isEmptyRun(c) && (fragments[fragmentsCount - 1].w > 0 || !c->next)) {
                place(flow, f0.w, f0.h, f0.ascent, f0.x, false);
                break;
            }
            const int n = c->fragmentCount();
            for (; k < n; ++k) {
                // The child placed these lines' floats itself.
                breakLine(flow, false);
                // The child measured the line from the template; a first
                // fragment moved down keeps the left inset the line has.
                if (c->fragment(k).x < flow.line().x)
                    c->setFragmentPos(wPoint{flow.line().x, -1}, k);
                const Fragment& fk = c->fragment(k);
                place(flow, fk.w, fk.h, fk.ascent, fk.x, true);
            }
            break;
        }
        case kDisplayLineBreak:
            place(flow, f0.w == 0 ? 1 : f0.w, f0.h, f0.ascent, f0.x, true);
            breakLine(flow, true);
            break;
        case kDisplayLeftFloat:
        case kDisplayRightFloat: {
            Fragment& f = fragments[fragmentsCount - 1];
            if (f.x == leftLimitAt(flow.floats, f.y - f.ascent) && f.w == 0) {
                const int y = std::max(first.y - first.ascent, f.y - f.ascent);
                placeFloats(flow.floats, y);
                applyFloatLimits(flow.floats, flow.line(), y);
                fragments[fragmentsCount - 1].x = flow.line().x;
            }
            break;
        }
        default:
            break;   // a fill child takes no room
        }
    }
    fragments[0].x -= side;
    fragments[0].w += side;
    fragments[fragmentsCount - 1].w += side;
    flags |= PositionsPending;
    return 0;
}

// ---- the lines of the child fragments

// Walks the child fragments from a line's start in document order, giving
// each to visit(child, index, line) until it answers false. A fragment
// belongs to the line whose width still holds it; a line break ends its
// line; the last line takes what remains.
template <class Visit>
void Wrap::walkLines(Element* c, int k, int line, Visit visit)
{
    const int last = fragmentsCount - 1;
    if (last < 0)
        return;
    int budget = line == 0 ? fragments[0].w - sideInset() : fragments[line].w;
    for (; c; c = c->next, k = 0) {
        const int type = c->displayType;
        if (type == kDisplayLeftFloat || type == kDisplayRightFloat || type == kDisplayNone)
            continue;
        if (type == kDisplayLineBreak) {
            if (!visit(c, 0, line))
                return;
            if (line < last)
                budget = fragments[++line].w;
            continue;
        }
        const int n = c->fragmentCount();
        for (; k < n; ++k) {
            const int w = c->fragmentSize(k).width;
            while (line < last && budget - w < 0)
                budget = fragments[++line].w;
            if (line < last)
                budget -= w;
            if (!visit(c, k, line))
                return;
        }
    }
}

std::unordered_map<const Wrap*, std::unique_ptr<Wrap::LineStart[]>>& Wrap::keptLineStarts()
{
    // Never destroyed: boxes that outlive it at the program's end still
    // forget their starts in it.
    static auto* kept = new std::unordered_map<const Wrap*, std::unique_ptr<LineStart[]>>();
    return *kept;
}

const Wrap::LineStart* Wrap::findLineStarts()
{
    auto& kept = keptLineStarts();
    if (flags & LineStartsKept)
        return kept[this].get();
    std::unique_ptr<LineStart[]> starts(new LineStart[size_t(fragmentsCount)]());
    walkLines(firstChild, 0, 0, [&starts](Element* c, int k, int line) {
        LineStart& s = starts[line];
        if (!s.child)
            s = LineStart{c, k};
        return true;
    });
    flags |= LineStartsKept;
    return (kept[this] = std::move(starts)).get();
}

void Wrap::forgetLineStarts()
{
    if (!(flags & LineStartsKept))
        return;
    keptLineStarts().erase(this);
    flags &= ~LineStartsKept;
}

int Wrap::realize()
{
    if (displayType != kDisplayNone && fragmentsCount > 0) {
        walkLines(firstChild, 0, 0, [this](Element* c, int k, int line) {
            c->setFragmentPos(wPoint{-1, fragments[line].y}, k);
            return true;
        });
    }
    flags &= ~PositionsPending;
    const int result = Element::realize();
    // Children marked deleted are gone now.
    forgetLineStarts();
    return result;
}

int Wrap::setFragmentPos(wPoint point, int index)
{
    if (index < 0 || index >= fragmentsCount)
        return -1;
    Fragment& own = fragments[index];
    const int dx = point.x >= 0 ? point.x - own.x : 0;
    const int dy = point.y >= 0 ? point.y - own.y : 0;
    if (point.x >= 0)
        own.x = point.x;
    if (point.y >= 0)
        own.y = point.y;
    if (dx == 0 && dy == 0)
        return 0;
    const LineStart start = findLineStarts()[index];
    if (!start.child)
        return 0;
    walkLines(start.child, start.index, index, [index, dx, dy](Element* c, int k, int line) {
        if (line > index)
            return false;
        const Fragment& f = c->fragment(k);
        c->setFragmentPos(wPoint{f.x + dx, f.y + dy}, k);
        return true;
    });
    return 0;
}

int Wrap::draw(const wRect* clip)
{
    if (!(flags & RedrawPending)) {
        for (Element* c = firstChild; c; c = c->next)
            c->draw(clip);
        return 0;
    }
    for (Element* c = firstChild; c; c = c->next) {
        const int n = c->fragmentCount();
        if (n < 1)
            continue;
        int left = c->fragment(0).x;
        int top = c->fragment(0).y - c->fragment(0).ascent;
        int right = left;
        int bottom = top;
        for (int k = 0; k < n; ++k) {
            const Fragment& f = c->fragment(k);
            left = std::min(left, f.x);
            top = std::min(top, f.y - f.ascent);
            right = std::max(right, f.x + f.w);
            bottom = std::max(bottom, f.y - f.ascent + f.h);
        }
        const wRect all{left, top, right - left, bottom - top};
        c->draw(&all);
    }
    flags &= ~RedrawPending;
    return 0;
}
