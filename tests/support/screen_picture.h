// The screen's picture of two windows together (a window and a menu or a
// dropped list of it), as a person sees them on the headless desktop.
#ifndef QLM_TESTS_SUPPORT_SCREEN_PICTURE_H
#define QLM_TESTS_SUPPORT_SCREEN_PICTURE_H

#include <os2.h>

#include "os2/host/headless.h"

#include <algorithm>
#include <cstdint>

namespace qlmtest {

// The smallest part of the screen that holds both windows; false when the
// screen cannot be read.
inline bool screenAround(HWND a, HWND b, os2::Surface* out)
{
    os2::Surface screen;
    if (!os2::headless::screenPixels(&screen))
        return false;
    SWP p{}, q{};
    WinQueryWindowPos(a, &p);
    WinQueryWindowPos(b, &q);
    const LONG left = std::min(p.x, q.x), right = std::max(p.x + p.cx, q.x + q.cx);
    const LONG bottom = std::min(p.y, q.y), top = std::max(p.y + p.cy, q.y + q.cy);
    out->resize(int(right - left), int(top - bottom));
    for (int row = 0; row < out->height; ++row) {
        const uint32_t* from = screen.row(os2::surfaceRow(screen.height, int(top) - 1 - row)) + left;
        std::copy(from, from + out->width, out->row(row));
    }
    return true;
}

} // namespace qlmtest

#endif
