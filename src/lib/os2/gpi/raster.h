// Internal to the drawing layer: the pixel runs every primitive is reduced
// to, and the one place that writes them into a surface.
#ifndef QLM_OS2_GPI_RASTER_H
#define QLM_OS2_GPI_RASTER_H

#include "os2/gpi/ps.h"

#include <cstdint>
#include <vector>

namespace os2 {

// A run of pixels of one row, both ends included, in presentation space
// coordinates. 64-bit, so that figures far outside the surface (documents
// taller than any window, offsets of scrolled views) never overflow.
struct Span {
    int64_t y;
    int64_t x0;
    int64_t x1;
};

// A rectangle of pixels, both ends included.
struct PixelBounds {
    int64_t x0;
    int64_t y0;
    int64_t x1;
    int64_t y1;
};

// The pixels a target can paint, in presentation space coordinates (the
// bounding box of its clip); FALSE when it paints none. Primitives use it
// to generate only what can be seen.
bool targetBounds(const DrawTarget& target, PixelBounds* out);

// Pixel bounds as a rectangle (right and top exclusive) held within the
// range of int, to tell drawTarget where a drawing paints.
SurfaceRect boundsRect(const PixelBounds& b);

// Paints the union of the spans (each pixel once, however often the spans
// cover it) in an RGB colour with a foreground mix. Sorts the spans.
void paintSpans(PresentationSpace& ps, std::vector<Span>& spans, uint32_t rgb, LONG mix);

// The storage row of bottom-up surface row y: every write and read of
// surface pixels in the drawing layer goes through here.
inline uint32_t* pixelRow(Surface& surface, int y)
{
    return surface.row(surfaceRow(surface.height, y));
}
inline const uint32_t* pixelRow(const Surface& surface, int y)
{
    return surface.row(surfaceRow(surface.height, y));
}

} // namespace os2

#endif
