// Feeds a device-independent bitmap in memory to the JPEG compressor row by
// row, as RGB samples, scaled to the size the caller asked for.
#ifndef QLM_IMAGE_DIBSOURCE_H
#define QLM_IMAGE_DIBSOURCE_H

#include <cstdio>

#include <jpeglib.h>

#include "os2def.h"

// Allocated from the compressor's image pool; the compression driver calls
// the three operations. getPixelRows is replaced by the row converter after
// its first call.
struct DibSource {
    void (*startInput)(j_compress_ptr, DibSource*);
    JDIMENSION (*getPixelRows)(j_compress_ptr, DibSource*);
    void (*finishInput)(j_compress_ptr, DibSource*);
    JSAMPARRAY buffer;          // one row of target width x 3 samples
    JDIMENSION bufferHeight;    // 1
    const void* header;         // not owned
    const BYTE* bits;           // the caller's, or the decoded copy (image pool)
    JSAMPARRAY colorMap;        // red, green, blue rows of 256 entries; null above 8 bits
    jvirt_sarray_ptr wholeImage;
    int rowWidth;
    int lastSourceRow;
    int targetRowCounter;
    int sourceWidth;
    int sourceHeight;
    int bitCount;
    ULONG redMask;
    ULONG greenMask;
    ULONG blueMask;

    // Stores the target size into the compressor's image size (below 1: the
    // source size, filled in by startInput). Compressed bits (run-length 8
    // or 4) are as long as the header's image size says.
    static DibSource* create(j_compress_ptr info, const void* header,
                             const BYTE* bits, int targetWidth, int targetHeight);
};

// The number of set bits.
int countBits(ULONG value);
// The index of the lowest set bit, 0 to 31; 255 for 0.
int lowestBit(ULONG value);

#endif
