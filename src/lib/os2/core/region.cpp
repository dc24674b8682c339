/*
 * Does the arithmetic of bottom-up rectangles and builds the region's set operations on it. Adding
 * and subtracting share one step, which cuts a rectangle by another and keeps the parts outside;
 * this is what keeps the stored rectangles from overlapping. The operations that drop or cut
 * pieces build a new list and swap it in, so the list being walked is never the one being changed.
 */
#include "os2/core/region.h"

#include <algorithm>

namespace os2 {

SurfaceRect intersectRects(const SurfaceRect& a, const SurfaceRect& b)
{
    SurfaceRect r;
    r.xLeft = std::max(a.xLeft, b.xLeft);
    r.yBottom = std::max(a.yBottom, b.yBottom);
    r.xRight = std::min(a.xRight, b.xRight);
    r.yTop = std::min(a.yTop, b.yTop);
    // Rectangles that do not meet give crossed edges here; callers get a default rectangle instead
    // of those.
    if (r.empty())
        return SurfaceRect{};
    return r;
}

SurfaceRect offsetRect(const SurfaceRect& r, int dx, int dy)
{
    return SurfaceRect{r.xLeft + dx, r.yBottom + dy, r.xRight + dx, r.yTop + dy};
}

namespace {

// The parts of r outside cut: up to four rectangles (bands below and above,
// then the pieces left and right of cut within its rows).
void appendDifference(const SurfaceRect& r, const SurfaceRect& cut, std::vector<SurfaceRect>& out)
{
    SurfaceRect in = intersectRects(r, cut);
    if (in.empty()) {
        out.push_back(r);
        return;
    }
    // For r = (0,0)-(10,10) and a cut of (3,4)-(5,6), the bands are rows 0-4 and 6-10 at full
    // width, then columns 0-3 and 5-10 within rows 4-6: 40 + 40 + 6 + 10 = 96 pixels, the 100 of r
    // less the 4 cut.
    if (r.yBottom < in.yBottom)
        out.push_back({r.xLeft, r.yBottom, r.xRight, in.yBottom});
    if (in.yTop < r.yTop)
        out.push_back({r.xLeft, in.yTop, r.xRight, r.yTop});
    if (r.xLeft < in.xLeft)
        out.push_back({r.xLeft, in.yBottom, in.xLeft, in.yTop});
    if (in.xRight < r.xRight)
        out.push_back({in.xRight, in.yBottom, r.xRight, in.yTop});
}

} // namespace

SurfaceRect Region::bounds() const
{
    if (rects_.empty())
        return SurfaceRect{};
    // Starts from a real rectangle, so the origin is not drawn into the bounds of a region that
    // lies away from it.
    SurfaceRect b = rects_.front();
    for (const SurfaceRect& r : rects_) {
        b.xLeft = std::min(b.xLeft, r.xLeft);
        b.yBottom = std::min(b.yBottom, r.yBottom);
        b.xRight = std::max(b.xRight, r.xRight);
        b.yTop = std::max(b.yTop, r.yTop);
    }
    return b;
}

bool Region::contains(int x, int y) const
{
    for (const SurfaceRect& r : rects_) {
        if (x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop)
            return true;
    }
    return false;
}

void Region::add(const SurfaceRect& r)
{
    if (r.empty())
        return;
    // Keep the rectangles disjoint: add only what no rectangle covers yet.
    std::vector<SurfaceRect> pieces{r};
    // Each pass cuts what is left of r by one stored rectangle. With columns 0-10 stored, adding
    // columns 5-15 of the same rows stores only 10-15.
    for (const SurfaceRect& have : rects_) {
        std::vector<SurfaceRect> rest;
        for (const SurfaceRect& p : pieces)
            appendDifference(p, have, rest);
        pieces.swap(rest);
        if (pieces.empty())
            return;
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void Region::add(const Region& other)
{
    // A region added to itself stays as it is: each rectangle is already covered, so nothing is
    // inserted during the walk.
    for (const SurfaceRect& r : other.rects_)
        add(r);
}

void Region::subtract(const SurfaceRect& cut)
{
    if (cut.empty())
        return;
    std::vector<SurfaceRect> rest;
    for (const SurfaceRect& r : rects_)
        appendDifference(r, cut, rest);
    rects_.swap(rest);
}

void Region::intersect(const SurfaceRect& clip)
{
    std::vector<SurfaceRect> kept;
    for (const SurfaceRect& r : rects_) {
        // Parts of disjoint rectangles are disjoint too, so no cutting is needed here.
        SurfaceRect in = intersectRects(r, clip);
        if (!in.empty())
            kept.push_back(in);
    }
    rects_.swap(kept);
}

void Region::offset(int dx, int dy)
{
    for (SurfaceRect& r : rects_)
        r = offsetRect(r, dx, dy);
}

} // namespace os2
