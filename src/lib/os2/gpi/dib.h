// Internal to the drawing layer: reading the device-independent bitmap form.
#ifndef QLM_OS2_GPI_DIB_H
#define QLM_OS2_GPI_DIB_H

#include "os2bitmap.h"
#include "os2/gpi/bitmap.h"

#include <cstddef>

namespace os2 {

// What any of the header forms says about a bitmap.
struct DibHeader {
    long width = 0;
    long height = 0;
    unsigned planes = 0;
    unsigned bitCount = 0;
    ULONG compression = BCA_UNCOMP;
    ULONG imageSize = 0;      // bytes of pixel data, 0 when not given
    ULONG colorsUsed = 0;     // 0: 2 to the bit count
    bool core = false;        // the 12-byte form: 3-byte palette entries
    size_t headerSize = 0;    // the palette follows the header's cbFix bytes
};

// Reads a 12-byte BITMAPINFOHEADER or a BITMAPINFOHEADER2 (cbFix 16 to 64,
// or the 108- and 124-byte Windows forms, read as their first 40 bytes);
// FALSE for any other cbFix.
bool readDibHeader(const void* header, DibHeader* out);

// TRUE when a bitmap of this size, planes and bit count can be made: one
// plane, 1, 4, 8 or 24 bits per pixel (16 and 32 are refused), sides of 1
// to kMaxBitmapSide pixels.
bool supportedFormat(const DibHeader& h);

// Decodes the pixel data that info (header and palette) describes into the
// bitmap, clipped to its size. Uncompressed rows are bottom-up and padded
// to 4 bytes; RLE8 and RLE4 data are read up to the end-of-bitmap code, and
// never beyond imageSize bytes when the header gives it (pixels the data
// does not reach take palette colour 0). A 1-bit bitmap
// receives 1 bits (0xFFFFFF) and 0 bits (0), whatever the palette. FALSE
// when info describes a form that cannot be read.
bool decodeDib(const BITMAPINFO2* info, const BYTE* bits, Bitmap& bitmap);

} // namespace os2

#endif
