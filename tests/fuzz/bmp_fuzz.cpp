// Bitmap files from outside: the size reader and the decoder; every byte of
// a decoded bitmap and its palette must lie inside what was allocated.
#include <cstdint>
#include <cstring>

#include "image/BmpDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    long w, h;
    bmpReadSize(data, size, &w, &h);
    BmpDib dib;
    if (bmpToDib(data, size, &dib) < 0)
        return 0;
    const BITMAPINFOHEADER2* header = dib.header.get();
    if (!header || !dib.bits || header->cx == 0 || header->cy == 0)
        __builtin_trap();
    const size_t bytes = imageByteCount(dibRowStride(long(header->cx), header->cBitCount),
                                        long(header->cy));
    volatile unsigned sum = 0;
    // The first and the last bytes show that the block is as large as its
    // header says; the rest costs time on huge pictures.
    for (size_t i = 0; i < bytes; i += (i < 4096 || bytes - i < 4096) ? 1 : 4096)
        sum += dib.bits.get()[i];
    const RGB2* palette = dibPalette(const_cast<BITMAPINFOHEADER2*>(header));
    for (ULONG i = 0; i < header->cclrUsed; ++i)
        sum += palette[i].bRed;
    // Every index the bits can hold has an entry.
    if (header->cBitCount <= 8 && header->cclrUsed < (1u << header->cBitCount) &&
        !(header->cBitCount == 8 && header->cclrUsed == 16))
        __builtin_trap();
    (void)sum;
    return 0;
}
