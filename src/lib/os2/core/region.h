// Internal to the window core: a set of pixels as disjoint rectangles, for
// update regions and visible regions. Rectangles are bottom-up with the
// right and top edges excluded. Because the rectangles never overlap, a
// drawing clipped to a region touches each pixel once (XOR drawing stays
// reversible).
#ifndef QLM_OS2_CORE_REGION_H
#define QLM_OS2_CORE_REGION_H

#include "os2/gpi/surface.h"

#include <vector>

namespace os2 {

SurfaceRect intersectRects(const SurfaceRect& a, const SurfaceRect& b);
SurfaceRect offsetRect(const SurfaceRect& r, int dx, int dy);

class Region {
public:
    Region() = default;
    explicit Region(const SurfaceRect& r) { add(r); }

    bool empty() const { return rects_.empty(); }
    const std::vector<SurfaceRect>& rects() const { return rects_; }
    SurfaceRect bounds() const;
    bool contains(int x, int y) const;

    void clear() { rects_.clear(); }
    void add(const SurfaceRect& r);
    void add(const Region& other);
    // Adds a rectangle the caller knows no rectangle of the region meets.
    void addDisjoint(const SurfaceRect& r) { rects_.push_back(r); }
    void subtract(const SurfaceRect& r);
    void intersect(const SurfaceRect& r);
    void offset(int dx, int dy);

private:
    std::vector<SurfaceRect> rects_;
};

} // namespace os2

#endif
