// Internal to the window core: where a window's children lie, so that
// clipping a drawing meets only the children that cross the rectangle it
// paints. A window of thousands of children (a page's controls and
// pictures) is drawn into between every two of them being placed; walking
// all children for each drawing made filling it quadratic.
#ifndef QLM_OS2_CORE_CHILDPLACES_H
#define QLM_OS2_CORE_CHILDPLACES_H

#include "os2/gpi/surface.h"

#include <unordered_map>
#include <vector>

namespace os2 {

struct Window;

// The children of one window by their rectangles in it, in horizontal bands.
// The window core keeps it in step: every child made, moved, sized, given
// to another parent or freed is placed or removed here, shown or hidden
// alike (visibility and z-order are read from the windows when asked).
class ChildPlaces {
public:
    explicit ChildPlaces(const std::vector<Window*>& children);

    // Where child lies now (a new child, or one moved or sized).
    void place(const Window* child);
    void remove(const Window* child);

    // The children whose rectangles cross area (parent coordinates), each
    // once, bottom of the z-order first.
    std::vector<const Window*> crossing(const SurfaceRect& area) const;

private:
    using Band = long long;
    Band bandOf(LONG y) const;
    bool isTall(const SurfaceRect& r) const;
    void insert(const Window* child, const SurfaceRect& r);
    void erase(const Window* child, const SurfaceRect& r);

    std::unordered_map<const Window*, SurfaceRect> placed_;   // the rectangle each is filed under
    std::unordered_map<Band, std::vector<const Window*>> bands_;
    std::vector<const Window*> tall_;   // children of more bands than are worth filing in each
};

} // namespace os2

#endif
