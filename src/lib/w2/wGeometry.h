// Points, sizes and rectangles of the window layer: pixels, top-down (y
// grows downward) and relative to the parent window, as the widgets keep
// them.
#ifndef QLM_W2_WGEOMETRY_H
#define QLM_W2_WGEOMETRY_H

#include <algorithm>

struct wPoint {
    int x = 0;
    int y = 0;
};

struct wSize {
    int width = 0;
    int height = 0;
};

// The top-left corner and the size.
struct wRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline bool isEmpty(const wRect& r)
{
    return r.width <= 0 || r.height <= 0;
}

// The part two rectangles share; empty (see isEmpty) when they meet nowhere.
inline wRect intersect(const wRect& a, const wRect& b)
{
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return wRect{x0, y0, x1 - x0, y1 - y0};
}

// Takes each field of size above 0 into *width and *height; a field of 0 or
// less keeps the old value. True when either changed.
inline bool takeSize(wSize size, int* width, int* height)
{
    bool changed = false;
    if (size.width > 0 && size.width != *width) {
        *width = size.width;
        changed = true;
    }
    if (size.height > 0 && size.height != *height) {
        *height = size.height;
        changed = true;
    }
    return changed;
}

#endif
