// Points, sizes and rectangles of the window layer: pixels, top-down (y
// grows downward) and relative to the parent window, as the widgets keep
// them.
#ifndef QLM_W2_WGEOMETRY_H
#define QLM_W2_WGEOMETRY_H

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

#endif
