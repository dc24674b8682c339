// The device-independent bitmap in memory: a bitmap information header (the
// 12-byte core form or the 40-byte and longer forms), its palette right behind
// it, and bottom-up pixel rows padded to 4 bytes. It is the common form between
// the BMP, JPEG and TIFF readers, the GIF conversion and the image classes.
//
// Ownership: every header, bits or pixel block that the image code hands out
// is a plain malloc block that the receiver releases with free().
#ifndef QLM_IMAGE_DIB_H
#define QLM_IMAGE_DIB_H

#include <cstddef>
#include <cstdlib>
#include <memory>

#include "os2bitmap.h"

// No picture may need more bytes than this for its pixels in any form
// (decoded rows, bitmap bits, work arrays). Files from outside state their own
// sizes; this bound keeps a few hostile bytes from asking for gigabytes, and
// keeps every byte count well inside the range of the integers that hold it.
constexpr size_t kMaxImageBytes = size_t(1) << 28;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using HeapPtr = std::unique_ptr<T, FreeDeleter>;

// Bytes of one bitmap row of `width` pixels of `bitCount` bits, padded to a
// multiple of 4; 0 when the width is below 1 or the row would be too long.
size_t dibRowStride(long width, int bitCount);

// rowBytes x rows, or 0 when either is below 1 or the product is above
// kMaxImageBytes.
size_t imageByteCount(size_t rowBytes, long rows);

// What a bitmap header says, whatever its form.
struct DibInfo {
    int coreForm;           // 12-byte header: 16-bit fields, 3-byte entries
    ULONG headerSize;
    long width;
    long height;
    int planes;
    int bitCount;
    ULONG compression;      // 0 for the core form
    ULONG imageSize;        // the encoded byte count of compressed bits
    int colorCount;         // palette entries behind the header (0 above 8 bits)
    const BYTE* palette;    // the first entry
    int entrySize;          // 3 or 4
};

// Reads a header of either form. -1 when it is null or its size field is
// neither the core form's 12 nor 16 to 64 and beyond, or when width or height
// is 0 or so large that an 8-bit copy of the picture would exceed
// kMaxImageBytes. The colour count is colours used when the header has that
// field and it is not 0, else 2 to the power of the bit count, and 0 above
// 8 bits; it never exceeds 2 to the power of the bit count.
int readDibInfo(const void* header, DibInfo* out);

// A new 40-byte header followed by `entries` zeroed palette entries, with the
// size, planes 1, the bit count and colours used set, everything else 0. Null
// when memory is short.
BITMAPINFOHEADER2* dibAllocHeader(long width, long height, int bitCount,
                                  int entries);

// The palette entries right behind a header of the 40-byte form.
inline RGB2* dibPalette(BITMAPINFOHEADER2* header)
{
    return reinterpret_cast<RGB2*>(reinterpret_cast<BYTE*>(header) +
                                   header->cbFix);
}
inline const RGB2* dibPalette(const BITMAPINFOHEADER2* header)
{
    return reinterpret_cast<const RGB2*>(
        reinterpret_cast<const BYTE*>(header) + header->cbFix);
}

// Little-endian numbers inside file bytes (which need not be aligned).
inline unsigned read16(const BYTE* p) { return p[0] | (p[1] << 8); }
inline ULONG read32(const BYTE* p)
{
    return ULONG(p[0]) | (ULONG(p[1]) << 8) | (ULONG(p[2]) << 16) |
           (ULONG(p[3]) << 24);
}

#endif
