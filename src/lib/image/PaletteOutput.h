// Quantised JPEG rows turned into 8-bit palette rows (top-down, not padded)
// with an RGB palette, for GIF writing.
#ifndef QLM_IMAGE_PALETTEOUTPUT_H
#define QLM_IMAGE_PALETTEOUTPUT_H

#include <cstdio>

#include <jpeglib.h>

#include "os2def.h"

// Allocated from the decompressor's image pool; the driver calls the three
// operations. Rows and palette go to the caller's pointers at finish (plain
// heap blocks, freed with free()); the palette holds count RGB triples.
struct PaletteOutput {
    void (*startOutput)(j_decompress_ptr, PaletteOutput*);
    void (*putPixelRows)(j_decompress_ptr, PaletteOutput*, JDIMENSION rows);
    void (*finishOutput)(j_decompress_ptr, PaletteOutput*);
    JSAMPARRAY buffer;
    JDIMENSION bufferHeight;
    JDIMENSION rowBytes;
    jvirt_sarray_ptr wholeImage;
    JDIMENSION currentRow;
    BYTE** outRows;
    BYTE** outPalette;
    int* outCount;
    USHORT* outWidth;
    USHORT* outHeight;

    // The output must be grayscale, or RGB with quantisation (else error
    // 1005). Call before jpeg_start_decompress.
    static PaletteOutput* create(j_decompress_ptr info, BYTE** outRows,
                                 BYTE** outPalette, int* outCount,
                                 USHORT* outWidth, USHORT* outHeight);
};

#endif
