// Writes one GIF89a file: header, global colour table, a comment, a graphic
// control extension, one image descriptor and the LZW data. The creator fills
// the settings, calls write once and deletes the encoder.
#ifndef QLM_IMAGE_GIFENCODER_H
#define QLM_IMAGE_GIFENCODER_H

#include <ostream>

#include "os2def.h"

class GifEncoder {
public:
    GifEncoder() = default;

    // 0 when the whole file was written and the stream is still good, else
    // -1 (a partly written stream stays as it is).
    int write(std::ostream& out);

    // Writes the image data of imageWidth x imageHeight pixels: the initial
    // code size, the LZW codes in sub-blocks and the terminator. -1 when the
    // table bits exceed 8.
    int compress(const BYTE* pixels, std::ostream& out, int interlaced);

    // Settings. The arrays are the creator's and must outlive write.
    const BYTE* pixels = nullptr;   // imageWidth x imageHeight indexes, top-down
    int sourceWidth = 0;            // the picture the pixels belong to
    int sourceHeight = 0;
    int imageLeft = 0;              // the written image inside that picture
    int imageTop = 0;
    int imageWidth = 0;             // 0: the source size
    int imageHeight = 0;
    const BYTE* palette = nullptr;  // colorCount RGB triples
    int colorCount = 0;             // 1 to 256
    int tableBits = 0;              // computed by write
    int transparentIndex = -1;      // -1: none
    int interlaced = 0;
    int screenWidth = -1;           // below 1: the source size
    int screenHeight = -1;
};

// Writes pixels (width x height indexes) with the palette to the file, scaled
// to the screen size when that differs (below 1: the picture's own). -1 when
// the file cannot be opened or writing fails.
int writeGifFile(const BYTE* pixels, int width, int height, const BYTE* palette,
                 int colorCount, const char* fileName, int screenWidth,
                 int screenHeight);

#endif
