/*
 * Holds the size arithmetic, header parsing and header allocation for bitmaps in memory. Parsing
 * brings both header forms into one DibInfo and uses the size functions to refuse pictures above
 * the common byte limit. Both size functions report failure as 0, so callers can pass a failed
 * stride straight into the byte count and test once.
 */
#include "image/Dib.h"

#include <climits>
#include <cstring>

size_t dibRowStride(long width, int bitCount)
{
    if (width < 1 || bitCount < 1 || bitCount > 32)
        return 0;
    unsigned long long bits = (unsigned long long)width * unsigned(bitCount);
    // Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words or 16 bytes.
    unsigned long long bytes = (bits + 31) / 32 * 4;
    if (bytes > kMaxImageBytes)
        return 0;
    return size_t(bytes);
}

size_t imageByteCount(size_t rowBytes, long rows)
{
    if (rowBytes < 1 || rows < 1)
        return 0;
    // Dividing the limit instead of multiplying the operands keeps the test itself from
    // overflowing.
    if (rowBytes > kMaxImageBytes / size_t(rows))
        return 0;
    return rowBytes * size_t(rows);
}

int readDibInfo(const void* header, DibInfo* out)
{
    if (!header)
        return -1;
    const BYTE* h = static_cast<const BYTE*>(header);
    DibInfo info{};
    info.headerSize = read32(h);
    if (info.headerSize < 13) {
        if (info.headerSize != 12)
            return -1;
        info.coreForm = 1;
        info.width = read16(h + 4);
        info.height = read16(h + 6);
        info.planes = int(read16(h + 8));
        info.bitCount = int(read16(h + 10));
        info.entrySize = 3;
    } else {
        if (info.headerSize < 16)
            return -1;
        ULONG cx = read32(h + 4);
        ULONG cy = read32(h + 8);
        // This also refuses a negative height, as top-down bitmaps have, because it reads as a
        // large unsigned number.
        if (cx > ULONG(INT_MAX) || cy > ULONG(INT_MAX))
            return -1;
        info.width = long(cx);
        info.height = long(cy);
        info.planes = int(read16(h + 12));
        info.bitCount = int(read16(h + 14));
        if (info.headerSize >= 20)
            info.compression = read32(h + 16);
        if (info.headerSize >= 24)
            info.imageSize = read32(h + 20);
        info.entrySize = 4;
    }
    if (info.bitCount < 1 || info.bitCount > 32)
        return -1;
    if (imageByteCount(dibRowStride(info.width, 8), info.height) == 0)
        return -1;
    if (info.bitCount <= 8) {
        int full = 1 << info.bitCount;
        ULONG used = info.headerSize >= 36 ? read32(h + 32) : 0;
        // A 4-bit header that states 300 colours gets 16, and one that states 10 gets 10.
        info.colorCount = (used != 0 && used < ULONG(full)) ? int(used) : full;
    }
    // Points into the caller's header block, which must therefore outlive the DibInfo.
    info.palette = h + info.headerSize;
    *out = info;
    return 0;
}

BITMAPINFOHEADER2* dibAllocHeader(long width, long height, int bitCount,
                                  int entries)
{
    const size_t size = 40 + size_t(entries) * sizeof(RGB2);
    BYTE* block = static_cast<BYTE*>(std::calloc(1, size));
    if (!block)
        return nullptr;
    BITMAPINFOHEADER2* header = reinterpret_cast<BITMAPINFOHEADER2*>(block);
    header->cbFix = 40;
    header->cx = ULONG(width);
    header->cy = ULONG(height);
    header->cPlanes = 1;
    header->cBitCount = USHORT(bitCount);
    header->cclrUsed = ULONG(entries);
    return header;
}
