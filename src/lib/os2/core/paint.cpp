// Invalid regions and WM_PAINT, visible regions, the drawing targets of
// windows, and presenting top-level surfaces on the desktop.
#include "os2/core/core.h"

#include <algorithm>

namespace os2 {

namespace {

bool isRoot(const Window* w)
{
    return !w || !w->parent;
}

// Pre-order, each parent before its children and the children bottom first,
// so a window that paints over its children paints before they do.
Window* firstNeedingPaint(Window* w, Window* filter)
{
    if (!(w->style & WS_VISIBLE))
        return nullptr;
    if (!isRoot(w) && !w->update.empty() && (!filter || isDescendantOf(w, filter)))
        return w;
    for (Window* child : w->children) {
        if (Window* found = firstNeedingPaint(child, filter))
            return found;
    }
    return nullptr;
}

void collectNeedingPaint(Window* w, std::vector<HWND>& out)
{
    if (!(w->style & WS_VISIBLE))
        return;
    if (!w->update.empty())
        out.push_back(w->handle);
    for (Window* child : w->children)
        collectNeedingPaint(child, out);
}

SurfaceRect fromRectl(const RECTL& r)
{
    return SurfaceRect{r.xLeft, r.yBottom, r.xRight, r.yTop};
}

} // namespace

namespace {

bool crosses(const SurfaceRect& a, const SurfaceRect& b)
{
    return !intersectRects(a, b).empty();
}

const ChildPlaces& childPlacesOf(const Window* w)
{
    if (!w->childPlaces)
        w->childPlaces = std::make_unique<ChildPlaces>(w->children);
    return *w->childPlaces;
}

// The part of area (window coordinates, within the window's paint
// rectangle) that the window shows: what its ancestors leave of it, less
// the siblings above it with WS_CLIPSIBLINGS at every level and, under
// WS_CLIPCHILDREN, its children. Only windows that cross the area are
// met, found by where they lie, so a small area of a window of thousands
// of children costs a few of them and stays a region of a few rectangles.
Region visibleArea(const Window* w, SurfaceRect area)
{
    LONG ox = 0, oy = 0;   // origin of level's parent in w's coordinates
    for (const Window* level = w; !isRoot(level->parent); level = level->parent) {
        ox -= level->x;
        oy -= level->y;
        area = intersectRects(area, offsetRect(windowRect(level->parent), ox, oy));
    }
    Region r;
    if (area.empty())
        return r;
    r.add(area);
    Core* c = core();
    ox = 0;
    oy = 0;
    for (const Window* level = w; !isRoot(level->parent); level = level->parent) {
        if (level->style & WS_CLIPSIBLINGS) {
            const size_t z = zIndexOf(level);
            const SurfaceRect inParent = offsetRect(area, level->x - ox, level->y - oy);
            for (const Window* s : childPlacesOf(level->parent).crossing(inParent)) {
                ++c->clippingMeetings;
                if (zIndexOf(s) > z && (s->style & WS_VISIBLE))
                    r.subtract(offsetRect(windowRect(s), s->x - level->x + ox, s->y - level->y + oy));
            }
        }
        ox -= level->x;
        oy -= level->y;
    }
    if (w->style & WS_CLIPCHILDREN) {
        for (const Window* child : childPlacesOf(w).crossing(area)) {
            ++c->clippingMeetings;
            if (child->style & WS_VISIBLE)
                r.subtract(offsetRect(windowRect(child), child->x, child->y));
        }
    }
    return r;
}

} // namespace

Region visibleRegion(const Window* w, const SurfaceRect* within)
{
    if (isRoot(w) || !isShowing(w))
        return Region();
    const uint64_t generation = windowTreeGeneration();
    if (w->visibleGeneration != generation) {
        // A question asked once in a generation is answered for its area
        // alone: while a window of many children is being filled, each
        // child placed changes the tree between two drawings of the
        // parent. Asked again, the whole region is worth keeping.
        if (within && w->visibleAsked != generation) {
            w->visibleAsked = generation;
            return visibleArea(w, intersectRects(paintRect(w), *within));
        }
        w->visible = visibleArea(w, paintRect(w));
        w->visibleGeneration = generation;
    }
    if (!within)
        return w->visible;
    Region r;
    for (const SurfaceRect& kept : w->visible.rects()) {
        SurfaceRect in = intersectRects(kept, *within);
        if (!in.empty())
            r.addDisjoint(in);
    }
    return r;
}

void childPlaced(const Window* child)
{
    if (child->parent && child->parent->childPlaces)
        child->parent->childPlaces->place(child);
}

void childLeaving(const Window* child)
{
    if (child->parent && child->parent->childPlaces)
        child->parent->childPlaces->remove(child);
}

uint64_t windowsMetByClipping()
{
    Core* c = core();
    return c ? c->clippingMeetings : 0;
}

void invalidateWindow(Window* w, const SurfaceRect& rect, bool includeChildren)
{
    if (isRoot(w) || !isShowing(w))
        return;
    SurfaceRect r = intersectRects(rect, paintRect(w));
    if (r.empty())
        return;
    w->update.add(r);
    ++w->updateSerial;
    // A parent that paints over its children makes them paint again; one
    // that leaves them alone still paints over the margins they paint in.
    bool clipped = !includeChildren && (w->style & WS_CLIPCHILDREN);
    for (Window* child : w->children) {
        if (clipped && child->outerMargin == 0)
            continue;
        // Looked at here, before the child's own checks walk its ancestors:
        // a window of thousands of children invalidates a few of them.
        SurfaceRect inChild = offsetRect(r, -child->x, -child->y);
        if ((child->style & WS_VISIBLE) && crosses(inChild, paintRect(child)))
            invalidateWindow(child, inChild, includeChildren);
    }
}

void invalidateAreaOf(Window* w)
{
    Window* p = w->parent;
    if (isRoot(p))
        return;
    invalidateWindow(p, offsetRect(paintRect(w), w->x, w->y), true);
}

void validateWindow(Window* w, const SurfaceRect* rect, bool includeChildren)
{
    if (rect)
        w->update.subtract(*rect);
    else
        w->update.clear();
    ++w->updateSerial;
    if (!includeChildren)
        return;
    for (Window* child : w->children) {
        if (rect) {
            SurfaceRect r = offsetRect(*rect, -child->x, -child->y);
            validateWindow(child, &r, true);
        } else {
            validateWindow(child, nullptr, true);
        }
    }
}

bool nextPaintMessage(HWND filter, QMSG* out)
{
    Core* c = core();
    if (!c)
        return false;
    Window* f = filter ? findWindow(filter) : nullptr;
    if (filter && !f)
        return false;
    Window* w = firstNeedingPaint(c->desktop, f);
    if (!w)
        return false;
    *out = QMSG{w->handle, WM_PAINT, 0, 0, 0, {0, 0}, 0};
    stampMessage(*out);
    return true;
}

BOOL windowTarget(HWND hwnd, WindowTarget* out)
{
    return windowTargetWithin(hwnd, nullptr, out);
}

BOOL windowTargetWithin(HWND hwnd, const SurfaceRect* within, WindowTarget* out)
{
    Window* w = findWindow(hwnd);
    if (!w || !out)
        return FALSE;
    *out = WindowTarget{};
    Window* top = topLevelOf(w);
    if (!top || !top->surface)
        return TRUE;
    out->surface = top->surface.get();
    POINTL o = surfaceOrigin(w);
    out->originX = o.x;
    out->originY = o.y;
    Region vis = visibleRegion(w, within);
    vis.offset(o.x, o.y);
    vis.intersect(SurfaceRect{0, 0, out->surface->width, out->surface->height});
    out->clip = vis.rects();
    return TRUE;
}

void fillWindowArea(Window* w, const std::vector<SurfaceRect>& rects, uint32_t rgb)
{
    WindowTarget t;
    if (!windowTarget(w->handle, &t) || !t.surface)
        return;
    Region area;
    for (const SurfaceRect& r : rects)
        area.add(offsetRect(r, t.originX, t.originY));
    Region clip;
    for (const SurfaceRect& r : t.clip)
        clip.add(r);
    for (const SurfaceRect& a : area.rects()) {
        for (const SurfaceRect& cr : clip.rects()) {
            SurfaceRect in = intersectRects(a, cr);
            for (int y = in.yBottom; y < in.yTop; ++y) {
                uint32_t* row = t.surface->row(surfaceRow(t.surface->height, y));
                std::fill(row + in.xLeft, row + in.xRight, rgb);
            }
        }
    }
}

void presentWindows(bool force)
{
    Core* c = core();
    if (!c || (!c->presentPending && !force))
        return;
    c->presentPending = false;
    c->lastPresent = c->host->now();
    for (Window* w : c->desktop->children) {
        if (w->hostCreated && w->surface && (w->style & WS_VISIBLE))
            c->host->present(w->handle, *w->surface);
    }
}

void composeScreen(Surface* out)
{
    Core* c = core();
    if (!c || !out)
        return;
    out->resize(c->desktop->cx, c->desktop->cy,
                static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0)));
    for (const Window* w : c->desktop->children) {
        if (!(w->style & WS_VISIBLE) || !w->surface)
            continue;
        const Surface& s = *w->surface;
        for (int y = 0; y < s.height; ++y) {
            int sy = w->y + y;
            if (sy < 0 || sy >= out->height)
                continue;
            const uint32_t* src = s.row(surfaceRow(s.height, y));
            uint32_t* dst = out->row(surfaceRow(out->height, sy));
            int x0 = std::max(0, -w->x);
            int x1 = std::min(s.width, out->width - w->x);
            if (x0 < x1)
                std::copy(src + x0, src + x1, dst + w->x + x0);
        }
    }
}

} // namespace os2

using namespace os2;

BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return FALSE;
    if (isRoot(w))
        return TRUE;
    invalidateWindow(w, prcl ? fromRectl(*prcl) : paintRect(w), fIncludeChildren != FALSE);
    return TRUE;
}

BOOL WinValidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return FALSE;
    if (prcl) {
        SurfaceRect r = fromRectl(*prcl);
        validateWindow(w, &r, fIncludeChildren != FALSE);
    } else {
        validateWindow(w, nullptr, fIncludeChildren != FALSE);
    }
    return TRUE;
}

BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl)
{
    Window* w = findWindow(hwnd);
    if (!w || w->update.empty()) {
        if (prcl)
            *prcl = RECTL{0, 0, 0, 0};
        return FALSE;
    }
    if (prcl) {
        SurfaceRect b = w->update.bounds();
        *prcl = RECTL{b.xLeft, b.yBottom, b.xRight, b.yTop};
    }
    return TRUE;
}

BOOL WinUpdateWindow(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return FALSE;
    std::vector<HWND> pending;
    collectNeedingPaint(w, pending);
    for (HWND h : pending) {
        Window* p = findWindow(h);
        if (!p || p->update.empty() || !isShowing(p))
            continue;
        uint64_t before = p->updateSerial;
        sendMessage(h, WM_PAINT, 0, 0);
        p = findWindow(h);
        if (p && p->updateSerial == before)
            validateWindow(p, nullptr, false);
    }
    if (Core* c = core())
        c->presentPending = true;
    return TRUE;
}
