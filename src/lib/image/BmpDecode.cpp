#include "image/BmpDecode.h"

#include <climits>
#include <cstring>

#include "image/BmpRle.h"

namespace {

// What the file's headers say.
struct BmpFile {
    size_t infoAt;          // the info header's offset in the file
    ULONG headerSize;
    int coreForm;
    long width;
    long height;            // negative: rows stored top-down
    int planes;
    int bitCount;
    ULONG compression;
    ULONG colorsUsed;
    ULONG xResolution;
    ULONG yResolution;
    ULONG bitsAt;           // from the first byte of the file
};

int readHeaders(const BYTE* data, size_t size, BmpFile* f)
{
    const BYTE* info = data + f->infoAt;
    if (size - f->infoAt < 4)
        return -1;
    f->headerSize = read32(info);
    if (f->headerSize <= 12) {
        if (size - f->infoAt < 12)
            return -1;
        f->coreForm = 1;
        f->width = read16(info + 4);
        f->height = read16(info + 6);
        f->planes = int(read16(info + 8));
        f->bitCount = int(read16(info + 10));
        return 0;
    }
    if (f->headerSize < 16 || size - f->infoAt < 16)
        return -1;
    // Fields beyond what the header or the file holds read as 0.
    BYTE fixed[40] = {};
    size_t have = f->headerSize < 40 ? f->headerSize : 40;
    if (have > size - f->infoAt)
        have = size - f->infoAt;
    std::memcpy(fixed, info, have);
    f->width = long(LONG(read32(fixed + 4)));
    f->height = long(LONG(read32(fixed + 8)));
    f->planes = int(read16(fixed + 12));
    f->bitCount = int(read16(fixed + 14));
    f->compression = read32(fixed + 16);
    f->xResolution = read32(fixed + 24);
    f->yResolution = read32(fixed + 28);
    f->colorsUsed = read32(fixed + 32);
    return 0;
}

// The forms the image classes can show or convert.
bool supported(const BmpFile& f)
{
    if (f.planes != 1)
        return false;
    switch (f.bitCount) {
    case 1:
    case 24:
        return f.compression == BCA_UNCOMP;
    case 4:
        return f.compression == BCA_UNCOMP || f.compression == BCA_RLE4;
    case 8:
        return f.compression == BCA_UNCOMP || f.compression == BCA_RLE8;
    case 16:
    case 32:
        return f.compression == BCA_UNCOMP || f.compression == 3;
    default:
        return false;
    }
}

long declaredColors(const BmpFile& f)
{
    if (!f.coreForm && f.bitCount >= 24 && f.colorsUsed != 0)
        return f.colorsUsed > ULONG(LONG_MAX) ? LONG_MAX : long(f.colorsUsed);
    return f.bitCount >= 31 ? long(INT_MAX) : 1L << f.bitCount;
}

// Copies the file's palette into entries of the new header; entries the
// file lacks stay 0.
void copyPalette(const BYTE* data, size_t size, const BmpFile& f, RGB2* out,
                 int entries)
{
    const size_t at = f.infoAt + (f.coreForm ? 12 : f.headerSize);
    const size_t entrySize = f.coreForm ? 3 : 4;
    int inFile = entries;
    if (!f.coreForm && f.colorsUsed != 0 && f.colorsUsed < ULONG(entries))
        inFile = int(f.colorsUsed);
    for (int i = 0; i < inFile; ++i) {
        const size_t p = at + size_t(i) * entrySize;
        if (p > size || size - p < 3)
            break;
        out[i].bBlue = data[p];
        out[i].bGreen = data[p + 1];
        out[i].bRed = data[p + 2];
    }
}

// Finds the file header (behind an OS/2 bitmap array header when there is
// one) and reads the headers. -2 without a "BM" file header, -1 when the
// info header is short.
int locate(const BYTE* data, size_t size, BmpFile* f)
{
    if (!data)
        return -2;
    size_t at = 0;
    if (size >= 2 && data[0] == 'B' && data[1] == 'A')
        at = 14;
    if (size < at + 14 || data[at] != 'B' || data[at + 1] != 'M')
        return -2;
    f->infoAt = at + 14;
    f->bitsAt = read32(data + at + 10);
    return readHeaders(data, size, f);
}

} // namespace

int bmpReadSize(const BYTE* data, size_t size, long* width, long* height)
{
    BmpFile f{};
    if (locate(data, size, &f) < 0)
        return -1;
    *width = f.width;
    *height = f.height < 0 ? -f.height : f.height;
    return 0;
}

int bmpToDib(const BYTE* data, size_t size, BmpDib* out)
{
    out->header.reset();
    out->bits.reset();
    out->foundBitmap = 0;
    BmpFile f{};
    const int found = locate(data, size, &f);
    if (found == -2)
        return -1;
    out->foundBitmap = 1;
    if (found < 0 || !supported(f))
        return -1;
    const bool topDown = f.height < 0;
    const long height = topDown ? -f.height : f.height;
    const long width = f.width;
    out->width = width;
    out->height = height;
    out->colorCount = declaredColors(f);

    const bool rle = f.compression == BCA_RLE4 || f.compression == BCA_RLE8;
    const int bitCount = rle ? 8 : f.bitCount;
    const size_t stride = dibRowStride(width, bitCount);
    const size_t bytes = imageByteCount(stride, height);
    // Even 8-bit copies of the picture must stay within bounds.
    if (!bytes || !imageByteCount(dibRowStride(width, 8), height))
        return -1;
    if (f.bitsAt >= size)
        return -1;

    // Run-length 4-bit data decodes to one byte a pixel, so 16 entries cover
    // it; otherwise every index of the bit count has an entry.
    const int entries = f.bitCount <= 8 ? 1 << f.bitCount : 0;
    const bool masks = f.compression == 3;
    HeapPtr<BITMAPINFOHEADER2> header(
        dibAllocHeader(width, height, bitCount, entries + (masks ? 3 : 0)));
    // Run-length decoding clears its destination itself.
    HeapPtr<BYTE> bits(static_cast<BYTE*>(rle ? std::malloc(bytes) : std::calloc(bytes, 1)));
    if (!header || !bits)
        return -1;
    header->cclrUsed = ULONG(entries);
    if (!f.coreForm) {
        header->cxResolution = f.xResolution;
        header->cyResolution = f.yResolution;
    }
    if (entries)
        copyPalette(data, size, f, dibPalette(header.get()), entries);
    if (masks) {
        header->ulCompression = 3;
        // The masks follow the 40 bytes of the header, inside the longer
        // Windows headers or right behind the 40-byte one.
        const size_t m = f.infoAt + 40;
        if (m <= size && size - m >= 12)
            std::memcpy(dibPalette(header.get()), data + m, 12);
    }

    const BYTE* source = data + f.bitsAt;
    const size_t available = size - f.bitsAt;
    if (rle)
        decodeBmpRle(source, available, bits.get(), stride, int(f.compression),
                     int(width), int(height));
    else
        std::memcpy(bits.get(), source, available < bytes ? available : bytes);
    if (topDown) {
        HeapPtr<BYTE> row(static_cast<BYTE*>(std::malloc(stride)));
        if (!row)
            return -1;
        for (long r = 0; r < height / 2; ++r) {
            BYTE* a = bits.get() + size_t(r) * stride;
            BYTE* b = bits.get() + size_t(height - 1 - r) * stride;
            std::memcpy(row.get(), a, stride);
            std::memcpy(a, b, stride);
            std::memcpy(b, row.get(), stride);
        }
    }
    out->header = std::move(header);
    out->bits = std::move(bits);
    return 0;
}
