// Decoded JPEG rows turned into a device-independent bitmap: a 40-byte
// header with its palette (8-bit pictures) and bottom-up rows padded to 4
// bytes, 24-bit pixels as blue, green, red.
#ifndef QLM_IMAGE_DIBOUTPUT_H
#define QLM_IMAGE_DIBOUTPUT_H

#include <cstdio>

#include <jpeglib.h>

#include "os2bitmap.h"

// Allocated from the decompressor's image pool; the driver calls the three
// operations. The bitmap goes to the caller's pointers at finish (plain heap
// blocks, freed with free()).
struct DibOutput {
    void (*startOutput)(j_decompress_ptr, DibOutput*);
    void (*putPixelRows)(j_decompress_ptr, DibOutput*, JDIMENSION rows);
    void (*finishOutput)(j_decompress_ptr, DibOutput*);
    JSAMPARRAY buffer;          // one row
    JDIMENSION bufferHeight;    // 1
    JDIMENSION rowBytes;        // output width x output components
    JDIMENSION paddedRowBytes;  // rowBytes rounded up to a multiple of 4
    int padCount;
    jvirt_sarray_ptr wholeImage;
    JDIMENSION currentRow;
    BITMAPINFOHEADER2** outHeader;
    BYTE** outBits;

    // Runs jpeg_calc_output_dimensions, so quantisation must be chosen
    // before; the output colour space must be grayscale or RGB (else error
    // 1005). Call before jpeg_start_decompress.
    static DibOutput* create(j_decompress_ptr info, BITMAPINFOHEADER2** outHeader,
                             BYTE** outBits);
};

#endif
