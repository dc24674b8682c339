// OS/2 and Windows bitmap files (optionally inside an OS/2 bitmap array)
// turned into a device-independent bitmap that is safe to hand on: a 40-byte
// header, a palette with an entry for every index the bits can hold, and
// complete, uncompressed, bottom-up bits.
#ifndef QLM_IMAGE_BMPDECODE_H
#define QLM_IMAGE_BMPDECODE_H

#include <cstddef>

#include "image/Dib.h"

struct BmpDib {
    int foundBitmap = 0;     // the bytes hold a "BM" file header
    HeapPtr<BITMAPINFOHEADER2> header;  // with its palette (or masks) behind
    HeapPtr<BYTE> bits;
    long width = 0;          // the picture's natural size
    long height = 0;
    long colorCount = 0;     // the palette size the file declares
};

// Reads the file's bytes. 0 when header and bits were made; -1 when the bytes
// are no bitmap file, or one this reader does not take (see the .cpp), or
// memory is short. Bits that the file lacks at its end read as 0.
int bmpToDib(const BYTE* data, size_t size, BmpDib* out);

// The picture's size from the first bytes of a bitmap file (bytes it lacks
// read as 0): 0, or -1 when they hold no "BM" file header.
int bmpReadSize(const BYTE* data, size_t size, long* width, long* height);

#endif
