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
