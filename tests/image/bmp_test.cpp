/*
 * Checks the bitmap decoder from three sides: stored fixtures are decoded and compared pixel by
 * pixel with a computed pattern, small files built in memory probe refusals and filled-in data,
 * and the run-length decoder is fed raw code streams directly. The fixture tests walk one shared
 * table, so a further format needs just a row there. Decoded pictures are judged through their
 * header, their palette and their rows, which lie bottom row first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "fixtures.h"
#include "image/BmpDecode.h"
#include "image/BmpRle.h"

namespace {

// The colour of picture pixel (x, y) of a decoded bitmap.
Rgb pixelOf(const BmpDib& dib, int x, int y)
{
    const BITMAPINFOHEADER2* h = dib.header.get();
    const int bits = h->cBitCount;
    // Rows are padded to whole 32-bit words: 16 pixels take 4 bytes at 1 bit, 8 at 4 bits and 48
    // at 24 bits.
    const size_t stride = size_t((h->cx * bits + 31) / 32 * 4);
    // The bottom picture row comes first in memory, so with 8 rows y = 0 is read from stored row
    // 7.
    const BYTE* row = dib.bits.get() + size_t(h->cy - 1 - y) * stride;
    if (bits == 24)
        return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    const int bit = x * bits;
    // Pixels fill a byte from its high bits down. At 4 bits, x = 5 starts at bit 20: byte 2, shift
    // 8 - 4 - 4 = 0, so the low half is the index.
    const int index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
    EXPECT_LT(ULONG(index), h->cclrUsed);
    const RGB2& e = dibPalette(const_cast<BITMAPINFOHEADER2*>(h))[index];
    return {e.bRed, e.bGreen, e.bBlue};
}

struct BmpFixture {
    const char* file;
    int bitCount;       // of the decoded bitmap
    int colors;         // pattern colours; 0 for the RGB pattern
    long colorCount;    // what the file declares
};

// The pattern may use fewer colours than the file declares: bmp8.bmp declares 256 and shows 20.
const BmpFixture kBmpFixtures[] = {
    {"bmp1.bmp", 1, 2, 2},
    {"bmp4.bmp", 4, 16, 16},
    {"bmp8.bmp", 8, 20, 256},
    {"bmp24.bmp", 24, 0, 1L << 24},
    {"bmp8_topdown.bmp", 8, 20, 256},
    {"bmp24_topdown.bmp", 24, 0, 1L << 24},
    {"bmp8_rle.bmp", 8, 20, 256},
    {"bmp4_rle.bmp", 8, 16, 16},       // run-length 4-bit data decodes to bytes
    {"os2_core4.bmp", 4, 16, 16},
    {"os2_core24.bmp", 24, 0, 1L << 24},
    {"os2_v2_8.bmp", 8, 256, 256},
    {"os2_array.bmp", 8, 256, 256},
};

} // namespace

TEST(BmpDecode, EveryFixtureShowsItsPattern)
{
    for (const BmpFixture& f : kBmpFixtures) {
        SCOPED_TRACE(f.file);
        const Bytes file = readBytes(fixture(f.file));
        ASSERT_FALSE(file.empty());
        BmpDib dib;
        ASSERT_EQ(bmpToDib(file.data(), file.size(), &dib), 0);
        EXPECT_EQ(dib.foundBitmap, 1);
        EXPECT_EQ(dib.width, 16);
        EXPECT_EQ(dib.height, 8);
        EXPECT_EQ(dib.colorCount, f.colorCount);
        const BITMAPINFOHEADER2* h = dib.header.get();
        // These values hold whatever the file looked like: top-down files also come out with a
        // positive height, and run-length files uncompressed.
        EXPECT_EQ(h->cbFix, 40u);
        EXPECT_EQ(h->cx, 16u);
        EXPECT_EQ(h->cy, 8u);
        EXPECT_EQ(h->cBitCount, f.bitCount);
        EXPECT_EQ(h->ulCompression, 0u);
        // Counting gives one failure per fixture instead of up to 128, one for each pixel.
        int wrong = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                const Rgb got = pixelOf(dib, x, y);
                const Rgb want = f.colors ? patternPalette(patternIndex(x, y, f.colors), f.colors)
                                          : patternRgb(x, y);
                wrong += got.r != want.r || got.g != want.g || got.b != want.b;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(BmpDecode, SizeFromTheFirstBytes)
{
    for (const BmpFixture& f : kBmpFixtures) {
        const Bytes file = readBytes(fixture(f.file));
        long w = 0, h = 0;
        ASSERT_EQ(bmpReadSize(file.data(), file.size(), &w, &h), 0) << f.file;
        EXPECT_EQ(w, 16) << f.file;
        EXPECT_EQ(h, 8) << f.file;   // top-down files too
    }
    // Long enough to hold a signature and some fields, but it starts with neither BM nor BA.
    const Bytes text = {'h', 'e', 'l', 'l', 'o', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    long w, h;
    EXPECT_EQ(bmpReadSize(text.data(), text.size(), &w, &h), -1);
}

namespace {

// A 40-byte-header bitmap file around the given fields and bits.
Bytes bmpFile(LONG width, LONG height, int bits, ULONG compression, ULONG colorsUsed,
              const Bytes& palette, const Bytes& data, int planes = 1)
{
    Bytes f = {'B', 'M'};
    auto p16 = [&](unsigned v) { f.push_back(BYTE(v)); f.push_back(BYTE(v >> 8)); };
    auto p32 = [&](ULONG v) { p16(v & 0xFFFF); p16(v >> 16); };
    // The file size field stays 0 although tests below expect such files to decode, so the decoder
    // must go by the buffer length it is given.
    p32(0);
    p32(0);
    // The bits start after both headers and the table: with 12 bytes of colour masks that is 14 +
    // 40 + 12 = 66.
    p32(ULONG(14 + 40 + palette.size()));
    p32(40);
    p32(ULONG(width));
    // A negative height, which marks a top-down file, is stored as its two's complement: INT_MIN
    // becomes 0x80000000.
    p32(ULONG(height));
    p16(unsigned(planes));
    p16(unsigned(bits));
    p32(compression);
    p32(0);
    p32(0);
    p32(0);
    p32(colorsUsed);
    p32(0);
    f.insert(f.end(), palette.begin(), palette.end());
    f.insert(f.end(), data.begin(), data.end());
    return f;
}

} // namespace

TEST(BmpDecode, RefusesWhatItCannotShow)
{
    // Two palette entries of 4 bytes suffice for 1 bit, and one padded row for a picture of one
    // pixel, so a case fails for the reason it names.
    const Bytes pal(8, 0);
    const Bytes row(4, 0xFF);
    struct Case {
        const char* what;
        Bytes file;
        // Tells a bitmap that was recognised and then refused (1) from data in which none was
        // found (0).
        int found;
    };
    const Case cases[] = {
        {"not a bitmap", Bytes(64, 'x'), 0},
        {"too short for a file header", Bytes{'B', 'M', 0, 0}, 0},
        {"array without a bitmap", Bytes{'B', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'C', 'I'}, 0},
        {"zero width", bmpFile(0, 1, 1, 0, 0, pal, row), 1},
        {"zero height", bmpFile(1, 0, 1, 0, 0, pal, row), 1},
        {"huge dimensions", bmpFile(0x7FFFFFFF, 0x7FFFFFFF, 24, 0, 0, {}, row), 1},
        {"huge top-down height", bmpFile(100000, INT_MIN, 8, 0, 0, pal, row), 1},
        {"two planes", bmpFile(1, 1, 1, 0, 0, pal, row, 2), 1},
        {"bit count 7", bmpFile(1, 1, 7, 0, 0, pal, row), 1},
        {"run lengths at 24 bits", bmpFile(1, 1, 24, 1, 0, {}, row), 1},
        {"4-bit runs at 8 bits", bmpFile(1, 1, 8, 2, 0, pal, row), 1},
        {"bits beyond the end", bmpFile(1, 1, 1, 0, 0, pal, {}), 1},
    };
    for (const Case& c : cases) {
        BmpDib dib;
        EXPECT_EQ(bmpToDib(c.file.data(), c.file.size(), &dib), -1) << c.what;
        EXPECT_EQ(dib.foundBitmap, c.found) << c.what;
        EXPECT_FALSE(dib.header) << c.what;
    }
}

TEST(BmpDecode, ShortPalettesAndShortBitsAreFilledIn)
{
    // 8 bits with 2 colours used, and a pixel of index 200: every index has
    // an entry (0 beyond the file's), and rows the file lacks read as 0.
    const Bytes palette = {1, 2, 3, 0, 4, 5, 6, 0};
    const Bytes data = {1, 200, 0, 0};   // first row of 4; the second is missing
    const Bytes file = bmpFile(4, 2, 8, 0, 2, palette, data);
    BmpDib dib;
    ASSERT_EQ(bmpToDib(file.data(), file.size(), &dib), 0);
    EXPECT_EQ(dib.header->cclrUsed, 256u);
    RGB2* p = dibPalette(dib.header.get());
    EXPECT_EQ(p[1].bBlue, 4);
    EXPECT_EQ(p[200].bRed, 0);
    EXPECT_EQ(dib.bits.get()[1], 200);
    // With a stride of 4, byte 4 begins the second stored row, the upper one in the picture.
    EXPECT_EQ(dib.bits.get()[4], 0);
}

TEST(BmpDecode, BitfieldMasksFollowTheHeader)
{
    const Bytes masks = {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};   // 565
    const Bytes data = {0xFF, 0xFF, 0, 0};
    // The masks go in through the palette argument because both tables follow the header directly;
    // the decoded bitmap keeps them in that place too.
    const Bytes file = bmpFile(1, 1, 16, 3, 0, masks, data);
    BmpDib dib;
    ASSERT_EQ(bmpToDib(file.data(), file.size(), &dib), 0);
    EXPECT_EQ(dib.header->ulCompression, 3u);
    const BYTE* m = reinterpret_cast<const BYTE*>(dibPalette(dib.header.get()));
    EXPECT_EQ(Bytes(m, m + 12), masks);
}

TEST(BmpRle, DecodesRunsAndControlCodes)
{
    struct Case {
        const char* what;
        int compression, width, height;
        Bytes data;
        int result;
        Bytes expected;   // the destination, stride 4
    };
    // Compression 1 has 8-bit runs, 2 has 4-bit runs, and both write one byte per pixel. In the
    // first case 5 pixels of 0x12 alternate its halves, 1 2 1 2 1, and the fifth lands in the
    // second row. In the delta case a move of 1 right and 1 down puts the 8 at 4 + 1 = 5. A run
    // too long for the destination writes nothing, while pixels of earlier complete runs stay.
    const Case cases[] = {
        {"4-bit encoded run", 2, 4, 2, {5, 0x12, 0, 1}, 0, {1, 2, 1, 2, 1, 0, 0, 0}},
        {"8-bit encoded run", 1, 4, 1, {3, 9, 0, 1}, 0, {9, 9, 9, 0}},
        {"8-bit absolute run of 3 (padded)", 1, 4, 2, {0, 3, 1, 2, 3, 0, 2, 7, 0, 1}, 0,
         {1, 2, 3, 7, 7, 0, 0, 0}},
        {"4-bit absolute run of 5 (padded)", 2, 8, 2, {0, 5, 0x12, 0x34, 0x50, 0, 1, 0x60, 0, 1}, 0,
         {1, 2, 3, 4, 5, 6, 0, 0}},
        {"end of line", 1, 4, 2, {1, 5, 0, 0, 1, 6, 0, 1}, 0, {5, 0, 0, 0, 6, 0, 0, 0}},
        {"delta", 1, 4, 2, {0, 2, 1, 1, 1, 8, 0, 1}, 0, {0, 0, 0, 0, 0, 8, 0, 0}},
        {"run past the row goes on in the next", 1, 4, 2, {6, 3, 0, 1}, 0, {3, 3, 3, 3, 3, 3, 0, 0}},
        {"run past the end stops", 1, 4, 1, {5, 3, 0, 1}, -1, {0, 0, 0, 0}},
        {"absolute run past the end stops", 1, 4, 1, {0, 5, 1, 2, 3, 4, 5, 0}, -1, {0, 0, 0, 0}},
        {"data ends", 1, 4, 1, {2, 3}, -1, {3, 3, 0, 0}},
        {"absolute data ends", 1, 4, 1, {0, 4, 1, 2}, -1, {0, 0, 0, 0}},
        {"rows run out", 1, 4, 1, {1, 1, 0, 0}, -1, {1, 0, 0, 0}},
        {"delta far away then a run", 1, 4, 1, {0, 2, 255, 255, 1, 1, 0, 1}, -1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The 0xEE filling shows that the decoder itself clears the destination: the expected
        // zeros would not appear otherwise, even where it returns -1.
        Bytes out(c.expected.size(), 0xEE);
        EXPECT_EQ(decodeBmpRle(c.data.data(), c.data.size(), out.data(), 4, c.compression,
                               c.width, c.height), c.result) << c.what;
        EXPECT_EQ(out, c.expected) << c.what;
    }
}
