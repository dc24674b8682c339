// Internal to the window core: placing windows (position, size, z-order,
// visibility) and the top-level windows' desktop surfaces.
#ifndef QLM_OS2_CORE_WINDOWPOS_H
#define QLM_OS2_CORE_WINDOWPOS_H

#include "os2/core/core.h"

namespace os2 {

// Puts w among parent's children: behind (just below) a sibling, at the
// bottom (HWND_BOTTOM), or on top (HWND_TOP or anything else).
void insertInZOrder(Window* w, Window* parent, HWND behind);

// WinSetWindowPos. fromHost: the desktop already shows the change (the user
// moved or sized the window), so it is not passed back to the host.
BOOL setWindowPos(HWND hwnd, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl, bool fromHost);

// Gives a shown top-level window its surface and desktop window (the first
// time), and shows it on the desktop.
void showTopLevel(Window* w);

// Tells the parts of the layer that keep something per window (presentation
// spaces, device contexts) that hwnd is gone.
void notifyWindowGone(HWND hwnd);

} // namespace os2

#endif
