// Internal to the drawing layer: the record behind a bitmap handle.
#ifndef QLM_OS2_GPI_BITMAP_H
#define QLM_OS2_GPI_BITMAP_H

#include "os2def.h"
#include "os2/gpi/surface.h"

#include <memory>

namespace os2 {

// Pixels are always 32-bit; the format the caller asked for is kept for
// GpiQueryBitmapParameters and for the 1-bit rule of bit blits.
struct Bitmap {
    Surface pixels;
    USHORT planes = 1;
    USHORT bitCount = 24;
    bool system = false;   // one of the layer's own pictures: never deleted
    HPS selectedIn = 0;    // the memory presentation space it is selected into

    // A 1-bit bitmap keeps 0 for its 0 bits and 0xFFFFFF for its 1 bits.
    bool mono() const { return bitCount == 1; }
};

// The largest bitmap: each side at most 65535 pixels (the core header's
// limit) and at most 64 Mi pixels in all (256 MiB).
constexpr long kMaxBitmapSide = 65535;
constexpr long long kMaxBitmapPixels = 64LL * 1024 * 1024;

// A bitmap of the given size and format with every pixel 0; null when the
// size is out of range or the memory cannot be had.
std::unique_ptr<Bitmap> makeBitmap(long cx, long cy, USHORT planes, USHORT bitCount);
// The bitmap of a handle; null for an invalid handle or off the
// user-interface thread.
Bitmap* bitmapOf(HBITMAP hbm);
HBITMAP addBitmap(std::unique_ptr<Bitmap> bitmap);

} // namespace os2

#endif
