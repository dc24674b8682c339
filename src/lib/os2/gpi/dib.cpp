// The device-independent bitmap form: headers, palettes, uncompressed and
// run-length encoded rows.
#include "os2/gpi/dib.h"

#include "os2/gpi/raster.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace os2 {

namespace {

bool knownHeaderSize(ULONG cbFix)
{
    return cbFix == 12 || (cbFix >= 16 && cbFix <= sizeof(BITMAPINFOHEADER2)) || cbFix == 108 ||
           cbFix == 124;
}

// The palette as 0x00RRGGBB; indexes beyond it read as black.
std::vector<uint32_t> readPalette(const BITMAPINFO2* info, const DibHeader& h)
{
    std::vector<uint32_t> palette;
    if (h.bitCount > 8)
        return palette;
    size_t entries = size_t(1) << h.bitCount;
    if (h.colorsUsed != 0 && h.colorsUsed < entries)
        entries = h.colorsUsed;
    const BYTE* p = reinterpret_cast<const BYTE*>(info) + h.headerSize;
    size_t step = h.core ? 3 : 4;
    palette.resize(entries);
    for (size_t i = 0; i < entries; ++i, p += step)
        palette[i] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    return palette;
}

// Writes decoded pixels into the bitmap, translating palette indexes and
// the 1-bit rule; pixels outside the bitmap are dropped.
class PixelWriter {
public:
    PixelWriter(Bitmap& bitmap, const DibHeader& h, std::vector<uint32_t> palette)
        : bitmap_(bitmap), palette_(std::move(palette)), oneBitSource_(h.bitCount == 1)
    {
    }
    void index(long x, long y, unsigned value)
    {
        if (!inside(x, y))
            return;
        uint32_t rgb = value < palette_.size() ? palette_[value] : 0;
        if (bitmap_.mono() && oneBitSource_)
            rgb = value ? 0xFFFFFF : 0;
        put(x, y, rgb);
    }
    void rgb(long x, long y, uint32_t value)
    {
        if (inside(x, y))
            put(x, y, value);
    }

private:
    bool inside(long x, long y) const
    {
        return x >= 0 && y >= 0 && x < bitmap_.pixels.width && y < bitmap_.pixels.height;
    }
    void put(long x, long y, uint32_t value)
    {
        if (bitmap_.mono())
            value = value ? 0xFFFFFF : 0;
        pixelRow(bitmap_.pixels, static_cast<int>(y))[x] = value;
    }

    Bitmap& bitmap_;
    std::vector<uint32_t> palette_;
    bool oneBitSource_;
};

void decodeRows(const DibHeader& h, const BYTE* bits, PixelWriter& out)
{
    size_t stride = ((size_t(h.width) * h.bitCount + 31) / 32) * 4;
    for (long y = 0; y < h.height; ++y) {
        const BYTE* row = bits + size_t(y) * stride;
        for (long x = 0; x < h.width; ++x) {
            switch (h.bitCount) {
            case 1: out.index(x, y, (row[x >> 3] >> (7 - (x & 7))) & 1); break;
            case 4: out.index(x, y, (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF); break;
            case 8: out.index(x, y, row[x]); break;
            default: {
                const BYTE* p = row + size_t(x) * 3;
                out.rgb(x, y, uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
                break;
            }
            }
        }
    }
}

// Run-length encoded rows: pairs (count, colour) and escapes after a 0
// count: 0 end of row, 1 end of bitmap, 2 a move by (dx, dy), n >= 3 that
// many literal pixels, padded to a 16-bit boundary. In RLE4 a colour byte
// holds two pixels, high nibble first.
void decodeRle(const DibHeader& h, const BYTE* bits, PixelWriter& out)
{
    bool four = h.compression == BCA_RLE4;
    // Without a given size, no valid stream is longer than two bytes a
    // pixel plus the row ends; this keeps a broken one from running on.
    size_t limit = h.imageSize ? h.imageSize
                               : 2 * (size_t(h.width) + 2) * (size_t(h.height) + 1) + 2;
    size_t at = 0;
    long x = 0;
    long y = 0;
    auto pixel = [&](unsigned byte, long i) {
        unsigned value = four ? ((i & 1) ? byte & 0xF : byte >> 4) : byte;
        out.index(x++, y, value);
    };
    while (y < h.height && at + 2 <= limit) {
        unsigned count = bits[at];
        unsigned code = bits[at + 1];
        at += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count && x <= h.width; ++i)
                pixel(code, i);
            continue;
        }
        if (code == 0) {
            x = 0;
            ++y;
        } else if (code == 1) {
            break;
        } else if (code == 2) {
            if (at + 2 > limit)
                break;
            x += bits[at];
            y += bits[at + 1];
            at += 2;
        } else {
            size_t bytes = four ? (code + 1) / 2 : code;
            size_t padded = (bytes + 1) & ~size_t(1);
            if (at + padded > limit)
                break;
            for (unsigned i = 0; i < code; ++i)
                pixel(bits[at + (four ? i / 2 : i)], i);
            at += padded;
        }
    }
}

} // namespace

bool readDibHeader(const void* header, DibHeader* out)
{
    if (!header)
        return false;
    ULONG cbFix;
    std::memcpy(&cbFix, header, sizeof cbFix);
    if (!knownHeaderSize(cbFix))
        return false;
    DibHeader h;
    h.headerSize = cbFix;
    if (cbFix == sizeof(BITMAPINFOHEADER)) {
        BITMAPINFOHEADER core;
        std::memcpy(&core, header, sizeof core);
        h.width = core.cx;
        h.height = core.cy;
        h.planes = core.cPlanes;
        h.bitCount = core.cBitCount;
        h.core = true;
    } else {
        // Fields beyond cbFix are not there: they read as 0.
        BITMAPINFOHEADER2 full = {};
        std::memcpy(&full, header, std::min<size_t>(cbFix, sizeof full));
        h.width = full.cx;
        h.height = full.cy;
        h.planes = full.cPlanes;
        h.bitCount = full.cBitCount;
        h.compression = full.ulCompression;
        h.imageSize = full.cbImage;
        h.colorsUsed = full.cclrUsed;
    }
    *out = h;
    return true;
}

bool supportedFormat(const DibHeader& h)
{
    if (h.planes != 1)
        return false;
    if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 24)
        return false;
    if (h.width < 1 || h.height < 1 || h.width > kMaxBitmapSide || h.height > kMaxBitmapSide)
        return false;
    return (long long)h.width * h.height <= kMaxBitmapPixels;
}

bool decodeDib(const BITMAPINFO2* info, const BYTE* bits, Bitmap& bitmap)
{
    DibHeader h;
    if (!bits || !readDibHeader(info, &h) || !supportedFormat(h))
        return false;
    bool rle = h.compression == BCA_RLE8 || h.compression == BCA_RLE4;
    if (h.compression != BCA_UNCOMP && !rle)
        return false;
    if ((h.compression == BCA_RLE8 && h.bitCount != 8) || (h.compression == BCA_RLE4 && h.bitCount != 4))
        return false;
    PixelWriter out(bitmap, h, readPalette(info, h));
    if (rle) {
        // Pixels the data skips (moves, rows ended early) take colour 0.
        for (long y = 0; y < h.height; ++y)
            for (long x = 0; x < h.width; ++x)
                out.index(x, y, 0);
        decodeRle(h, bits, out);
    } else {
        decodeRows(h, bits, out);
    }
    return true;
}

} // namespace os2
