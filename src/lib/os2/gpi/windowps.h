// Internal to the platform layer: presentation spaces of windows, made by the
// drawing layer for the window core's paint calls.
#ifndef QLM_OS2_GPI_WINDOWPS_H
#define QLM_OS2_GPI_WINDOWPS_H

#include "os2/gpi/surface.h"

#include <vector>

namespace os2 {

// A presentation space that draws into hwnd through windowTarget(), clipped
// further to the given rectangles in window coordinates (bottom-up, right and
// top exclusive); an empty list means no further clipping. WinBeginPaint
// passes the update region. 0 on failure.
HPS createWindowPS(HWND hwnd, const std::vector<SurfaceRect>& paintClip);

// Gives hps, a presentation space of createWindowPS or WinGetPS, a new paint
// clip (WinBeginPaint with a caller's PS) or none (WinEndPaint).
void setWindowPSClip(HPS hps, const std::vector<SurfaceRect>& paintClip);

// Ends a presentation space made by createWindowPS.
void destroyWindowPS(HPS hps);

// Called by the window core when a window is destroyed: its cached and paint
// presentation spaces and its device context become invalid.
void forgetWindow(HWND hwnd);

} // namespace os2

#endif
