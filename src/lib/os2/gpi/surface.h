// Internal to the platform layer: the pixel surfaces everything is drawn into,
// and what a presentation space of a window needs to know of that window.
//
// The window core (core/) owns the window tree and one Surface per top-level
// window; the drawing layer (gpi/) draws into surfaces; the hosts (host/)
// show them. Nothing outside src/lib/os2 includes this header.
#ifndef QLM_OS2_GPI_SURFACE_H
#define QLM_OS2_GPI_SURFACE_H

#include "os2def.h"

#include <cstdint>
#include <vector>

namespace os2 {

// 32-bit pixels 0x00RRGGBB, rows stored top-down (row 0 is the top row).
// The only place that flips between the platform's bottom-up coordinates and
// top-down storage is surfaceRow.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    void resize(int w, int h, uint32_t fill = 0xFFFFFF)
    {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        pixels.assign(static_cast<size_t>(width) * height, fill);
    }
    uint32_t* row(int topDownRow) { return pixels.data() + static_cast<size_t>(topDownRow) * width; }
    const uint32_t* row(int topDownRow) const { return pixels.data() + static_cast<size_t>(topDownRow) * width; }
};

// The storage row of bottom-up row y in a surface of the given height.
inline int surfaceRow(int height, int y) { return height - 1 - y; }

// A rectangle in bottom-up surface coordinates, right and top exclusive.
struct SurfaceRect {
    int xLeft = 0;
    int yBottom = 0;
    int xRight = 0;
    int yTop = 0;
    bool empty() const { return xRight <= xLeft || yTop <= yBottom; }
};

// Where a window's drawing lands. Window point (x, y) is surface point
// (originX + x, originY + y), both bottom-up. Only the pixels inside one of
// the clip rectangles are painted (the window's visible region, less its
// children under WS_CLIPCHILDREN and siblings above it under
// WS_CLIPSIBLINGS); no rectangle means nothing is visible.
struct WindowTarget {
    Surface* surface = nullptr;   // owned by the top-level window's record
    int originX = 0;
    int originY = 0;
    std::vector<SurfaceRect> clip;
};

// Provided by the window core: the current target of a window. FALSE for an
// invalid window; a window without a surface yet (a hidden top-level window)
// gives TRUE with a null surface, and drawing into it does nothing.
BOOL windowTarget(HWND hwnd, WindowTarget* out);
// The same with the clip only where it meets a rectangle of the window
// (window coordinates), for a drawing that paints nothing outside it.
BOOL windowTargetWithin(HWND hwnd, const SurfaceRect* within, WindowTarget* out);

// Provided by the window core: a number that changes whenever any window's
// position, size, visibility, z-order or surface changes, so a presentation
// space may keep a target until it does.
uint64_t windowTreeGeneration();

// Provided by the window core: something is drawn into a window's surface,
// perhaps outside any message (a handler running from an idle action), so
// the desktop is to be shown the picture when the loop next waits.
void windowSurfaceDrawn();

// Provided by the window core: the desktop as the user sees it, every shown
// top-level window's surface at its place over the desktop colour, in a
// surface of the screen's size (the screen presentation space reads it).
void composeScreen(Surface* out);

} // namespace os2

#endif
