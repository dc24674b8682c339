// X bitmap text: the definitions of width and height and the data array,
// parsed into rows of bits, and those rows as a device-independent bitmap.
#ifndef QLM_IMAGE_XBMDECODE_H
#define QLM_IMAGE_XBMDECODE_H

#include <istream>

#include "image/Dib.h"

struct XbmBits {
    // Rows top-down; in each byte the most significant bit is the leftmost
    // pixel; each row is rowBytes rounded up to an even number of bytes.
    HeapPtr<BYTE> data;
    int width = 0;          // the size the data was read for
    int height = 0;
    int rowBytes = 0;       // (width + 7) / 8
    int paddingTotal = 0;   // height when rowBytes is odd, else 0
};

// Reads the text to its end. 0 when it produced bit data (a later data array
// replaces an earlier one), else -1 with out->data null: no width or height
// before the data, no data, or a text that ends before the last value.
int parseXbm(std::istream& in, XbmBits* out);

// The bits as a 1-bit bitmap: a 40-byte header with two palette entries,
// black first and white second, 100 pels per metre, and bottom-up rows
// padded to 4 bytes. -1 when there are no bits or memory is short.
int xbmToDib(const XbmBits& xbm, BITMAPINFOHEADER2** header, BYTE** bits);

// The size from the definition lines that begin the text (lines of up to
// 255 characters): 0 once width and height are both known; -1 at the first
// line that is not such a definition, or at the end of the text.
int xbmReadSize(std::istream& in, int* width, int* height);

#endif
