// JPEG compression and decompression through the JPEG library. No library
// error ends the program: it comes back as the result.
//
// Results: 0 success; -1013 a file could not be opened; -1000 to -1018 one
// of the program's own codes (JpegError.h); a positive value is the JPEG
// library's own message code; 255 an output mode other than 0 and 2.
//
// User-interface thread only: the colour-count setting and the display's
// colour depth are process-wide and unlocked.
#ifndef QLM_IMAGE_JPEG_H
#define QLM_IMAGE_JPEG_H

#include <cstddef>

#include "os2bitmap.h"

// Quantisation of pictures decoded for display: above 0 always (256
// colours), 0 automatic (when QLG_JPEG_DONT_DITHER is not set and the
// display has 8 colour bits or fewer), below 0 never. Returns n.
int setJpegColorCount(int n);

// Compresses a bitmap (any header form, with its palette) into the file, or
// without a file name into a heap block returned through outData and
// outLength (freed with free(); null after a failure). A target size below 1
// is the bitmap's own.
int dibToJpeg(const void* header, const BYTE* bits, const char* fileName,
              BYTE** outData, size_t* outLength, int targetWidth,
              int targetHeight, int quality, int progressive);
int dibToJpegMemory(const void* header, const BYTE* bits, BYTE** outData,
                    size_t* outLength, int targetWidth, int targetHeight,
                    int quality, int progressive);
int dibToJpegFile(const void* header, const BYTE* bits, const char* fileName,
                  int targetWidth, int targetHeight, int quality,
                  int progressive);

// Compresses rows of RGB triples (width x height, top row first, packed).
int rgbToJpegFile(const BYTE* rgb, int width, int height, const char* fileName,
                  int targetWidth, int targetHeight, int quality,
                  int progressive);

// What decodeJpeg produces; every block is the caller's, freed with free().
// After a failure the outputs of the mode asked for are null.
struct JpegOutput {
    // Mode 0: a bitmap (8-bit with 256 palette entries, or 24-bit).
    BITMAPINFOHEADER2* header = nullptr;
    BYTE* bits = nullptr;
    // Mode 2: 8-bit rows, top-down, and colorCount RGB triples.
    BYTE* rows = nullptr;
    BYTE* palette = nullptr;
    int colorCount = 0;
    USHORT width = 0;
    USHORT height = 0;
};

// Decodes the file (when a name is given) or the block. mode 0: a bitmap for
// display; mode 2: palette rows quantised to 256 colours. multipleScans, when
// given, says whether the JPEG is progressive.
int decodeJpeg(const char* fileName, const void* data, size_t length,
               JpegOutput* output, int* multipleScans, int mode);

int jpegMemoryToDib(const void* data, size_t length, BITMAPINFOHEADER2** header,
                    BYTE** bits, int* multipleScans);
int jpegFileToDib(const char* fileName, BITMAPINFOHEADER2** header, BYTE** bits,
                  int* multipleScans);
int jpegMemoryToPalette(const void* data, size_t length, BYTE** rows,
                        BYTE** palette, int* count, USHORT* width,
                        USHORT* height, int* multipleScans);
int jpegFileToPalette(const char* fileName, BYTE** rows, BYTE** palette,
                      int* count, USHORT* width, USHORT* height,
                      int* multipleScans);

// Re-encodes a JPEG file at another size or quality: 0, -1 when the source
// cannot be decoded, else the result of dibToJpegFile.
int jpegToJpeg(const char* source, const char* destination, int targetWidth,
               int targetHeight, int quality, int progressive);

// Whether a picture decoded for display is quantised, from the colour-count
// setting, whether QLG_JPEG_DONT_DITHER is set, and the display's colour
// bits (asked only when needed).
int jpegQuantizeForDisplay(int colorCount, int dontDither, int (*displayBits)());

#endif
