// Internal to the drawing layer: the record behind a device context handle.
#ifndef QLM_OS2_GPI_DC_H
#define QLM_OS2_GPI_DC_H

#include "os2def.h"
#include "os2/gpi/handles.h"

namespace os2 {

struct PresentationSpace;
struct SurfaceRect;

// The display's resolution for fonts in dots per inch, as DevQueryCaps
// answers it; every conversion between points and pixels uses it.
constexpr LONG kFontResolution = 96;

// A size in points as pixels, rounded to the nearest.
constexpr long pixelsFromPoints(long points)
{
    return (points * kFontResolution + 36) / 72;
}

// A height in pixels as tenths of a point, rounded to the nearest.
constexpr long decipointsFromPixels(long pixels)
{
    return (pixels * 720 + kFontResolution / 2) / kFontResolution;
}

enum class DcKind {
    Memory,   // DevOpenDC: drawing goes to the bitmap selected into its presentation space
    Window,   // WinOpenWindowDC: one per window
};

struct DeviceContext {
    DcKind kind = DcKind::Memory;
    HWND hwnd = 0;
    // Window kind: how a presentation space on it finds the window's pixels
    // (given to every presentation space created on the context).
    void (*refresh)(PresentationSpace& ps, const SurfaceRect* within) = nullptr;
};

HandleTable<DeviceContext>& deviceContextTable();
// The device context of a handle; null for an invalid handle or off the
// user-interface thread.
DeviceContext* deviceContext(HDC hdc);
// Ends a device context; presentation spaces associated with it lose it and
// their bitmap, and draw nothing from then on.
bool closeDeviceContext(HDC hdc);

} // namespace os2

#endif
