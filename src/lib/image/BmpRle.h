// Run-length encoded bitmap bits (8-bit and 4-bit runs) decoded into one
// byte per pixel.
#ifndef QLM_IMAGE_BMPRLE_H
#define QLM_IMAGE_BMPRLE_H

#include <cstddef>

#include "os2def.h"

// Decodes `length` bytes of encoded bits into destination (rowStride x height
// bytes, bottom row first, as the file stores them), which is cleared first.
// compression is 1 (BCA_RLE8) or 2 (BCA_RLE4). 0 at the end-of-bitmap code;
// -1 when the data ends, runs past the destination or runs out of rows first
// (what was decoded stays). The width is not needed: a run that passes the
// end of its row goes on in the next.
int decodeBmpRle(const BYTE* encoded, size_t length, BYTE* destination,
                 size_t rowStride, int compression, int width, int height);

#endif
