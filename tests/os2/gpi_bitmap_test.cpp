// Bitmaps from the device-independent form: header forms, bit depths,
// palettes, run-length encoding, refusals and parameters.
#include "gpi_fixture.h"

#include <cstring>

using namespace gpitest;

namespace {

// Entry 0 is 0x0A0B0C and entry 1 is 0x1A2B3C. The low hex digit stays C for each index, so no
// entry is black or white, and a pixel that took a palette colour can't be confused with one that
// reads as 0 or 0xFFFFFF. The 256 colours of an 8-bit palette are all different.
uint32_t paletteColor(unsigned i)
{
    return (i * 0x102030u + 0x0A0B0Cu) & 0xFFFFFF;
}

// A header of the given form (cbFix 12 is the core form) followed by its
// palette, as the callers pass it.
std::vector<BYTE> infoBlock(ULONG cbFix, long cx, long cy, unsigned bits, ULONG compression = 0,
                            ULONG colorsUsed = 0, ULONG imageSize = 0, size_t entries = 0)
{
    std::vector<BYTE> block;
    // The core form has 16-bit sizes and no room for compression, colour count or data size, so
    // those three arguments have no effect here.
    if (cbFix == 12) {
        BITMAPINFOHEADER core = {12, USHORT(cx), USHORT(cy), 1, USHORT(bits)};
        block.resize(12);
        std::memcpy(block.data(), &core, 12);
    } else {
        BITMAPINFOHEADER2 full = header2(ULONG(cx), ULONG(cy), USHORT(bits), cbFix);
        full.ulCompression = compression;
        full.cclrUsed = colorsUsed;
        full.cbImage = imageSize;
        block.resize(cbFix, 0);
        // The copy stops at the shorter of the two lengths. With cbFix 16 the compression, colour
        // count and data size set above are cut off; with 124 the bytes beyond the struct stay
        // zero from the resize.
        std::memcpy(block.data(), &full, std::min<size_t>(cbFix, sizeof full));
    }
    // Zero entries means a full palette: 2, 16 or 256 colours for 1, 4 or 8 bits. A caller that
    // wants a short palette must pass its length as well as colorsUsed, because colorsUsed only
    // fills the header field.
    if (bits <= 8 && entries == 0)
        entries = size_t(1) << bits;
    for (size_t i = 0; i < entries; ++i) {
        uint32_t c = paletteColor(unsigned(i));
        // Colours are stored blue first: entry 1, 0x1A2B3C, becomes the bytes 3C 2B 1A. The core
        // form stops there with 3 bytes an entry, while the longer headers need the fourth byte,
        // or each later entry would be read from a shifted place.
        block.push_back(BYTE(c));
        block.push_back(BYTE(c >> 8));
        block.push_back(BYTE(c >> 16));
        if (cbFix != 12)
            block.push_back(0);
    }
    return block;
}

// Bottom-up rows padded to 4 bytes; value(x, y) is a palette index, or an
// RGB colour for 24 bits.
template <class F>
std::vector<BYTE> packRows(long cx, long cy, unsigned bits, F value)
{
    // Rounds a row up to whole 32-bit units. Five pixels take 4 bytes at 1 or 4 bits, 8 bytes at 8
    // bits (40 bits round up to 64) and 16 bytes at 24 bits (120 round up to 128).
    size_t stride = ((size_t(cx) * bits + 31) / 32) * 4;
    std::vector<BYTE> data(stride * size_t(cy), 0);
    for (long y = 0; y < cy; ++y) {
        BYTE* row = data.data() + size_t(y) * stride;
        for (long x = 0; x < cx; ++x) {
            uint32_t v = value(x, y);
            switch (bits) {
            // The leftmost pixel goes into the highest bit, or at 4 bits into the high nibble.
            // Both cases OR into the byte and so rely on the buffer having been zeroed.
            case 1: row[x / 8] |= BYTE((v & 1) << (7 - x % 8)); break;
            case 4: row[x / 2] |= BYTE((v & 15) << (x % 2 ? 0 : 4)); break;
            case 8: row[x] = BYTE(v); break;
            default:
                row[x * 3] = BYTE(v);
                row[x * 3 + 1] = BYTE(v >> 8);
                row[x * 3 + 2] = BYTE(v >> 16);
            }
        }
    }
    return data;
}

HBITMAP create(const std::vector<BYTE>& info, const std::vector<BYTE>& bits)
{
    // The same block serves as the format of the new bitmap and as the description of the data, so
    // the bitmap gets the depth of its data. The cast doesn't promise a full struct behind the
    // pointer: a core block has 12 header bytes and then its palette, and cbFix in the first field
    // tells the forms apart.
    auto* header = reinterpret_cast<const BITMAPINFOHEADER2*>(info.data());
    return GpiCreateBitmap(0, header, CBM_INIT, bits.data(),
                           reinterpret_cast<const BITMAPINFO2*>(info.data()));
}

} // namespace

TEST(GpiCreateBitmap, ReadsEveryHeaderFormAndDepth)
{
    const long cx = 5, cy = 3;   // odd width: rows need padding
    for (ULONG cbFix : {12u, 16u, 40u, 64u, 124u}) {
        for (unsigned bits : {1u, 4u, 8u, 24u}) {
            SCOPED_TRACE(testing::Message() << "cbFix " << cbFix << ", " << bits << " bits");
            // At 24 bits pixel (4, 2) is 0x050A0F + 0x800000 = 0x850A0F, so a swapped axis or
            // wrong row shows up. With a palette the index is taken modulo the number of colours;
            // at 1 bit 2 * y drops out and the rows are alike, which leaves row order to the
            // deeper formats.
            auto value = [&](long x, long y) -> uint32_t {
                if (bits == 24)
                    return 0x010203u * uint32_t(x + 1) + 0x400000u * uint32_t(y);
                return uint32_t(x + 2 * y) % (1u << bits);
            };
            std::vector<BYTE> info = infoBlock(cbFix, cx, cy, bits);
            HBITMAP hbm = create(info, packRows(cx, cy, bits, value));
            ASSERT_NE(hbm, 0u);
            BITMAPINFOHEADER p = {};
            ASSERT_TRUE(GpiQueryBitmapParameters(hbm, &p));
            EXPECT_EQ(p.cx, cx);
            EXPECT_EQ(p.cy, cy);
            EXPECT_EQ(p.cPlanes, 1);
            EXPECT_EQ(p.cBitCount, bits);
            for (long y = 0; y < cy; ++y)
                for (long x = 0; x < cx; ++x) {
                    uint32_t v = value(x, y);
                    // A bitmap that is itself 1 bit deep reads back as white for 1 and black for
                    // 0, whatever palette came with the data. At 4 and 8 bits the index is looked
                    // up in the palette.
                    uint32_t want = bits == 24 ? v : bits == 1 ? (v ? 0xFFFFFF : 0) : paletteColor(v);
                    EXPECT_EQ(pixelOf(hbm, int(x), int(y)), want) << x << "," << y;
                }
            GpiDeleteBitmap(hbm);
        }
    }
}

TEST(GpiCreateBitmap, OneBitDataIntoAColourBitmapUsesItsPalette)
{
    // The new bitmap is 24 bits deep while the info block describes 1-bit data, so the two
    // pointers differ here, unlike in create().
    BITMAPINFOHEADER2 format = header2(4, 1, 24);
    std::vector<BYTE> info = infoBlock(40, 4, 1, 1);
    std::vector<BYTE> bits = packRows(4, 1, 1, [](long x, long) { return uint32_t(x & 1); });
    HBITMAP hbm = GpiCreateBitmap(0, &format, CBM_INIT, bits.data(),
                                  reinterpret_cast<const BITMAPINFO2*>(info.data()));
    ASSERT_NE(hbm, 0u);
    // The four pixels are packed as 0101, the byte 0x50. They must come out as 0x0A0B0C and
    // 0x1A2B3C and not as the black and white that a 1-bit bitmap gives.
    EXPECT_EQ(pixelOf(hbm, 0, 0), paletteColor(0));
    EXPECT_EQ(pixelOf(hbm, 1, 0), paletteColor(1));
    GpiDeleteBitmap(hbm);
}

TEST(GpiCreateBitmap, HonoursTheColoursUsedCount)
{
    // Two palette entries, then bytes that are not palette: index 2 has no
    // colour and reads as black.
    std::vector<BYTE> info = infoBlock(40, 3, 1, 8, BCA_UNCOMP, 2, 0, 2);
    // These 8 bytes lie where entries 2 and 3 would be. A reader that ignored the count of 2 would
    // give pixel 2 the colour 0xEEEEEE instead of black.
    for (int i = 0; i < 8; ++i)
        info.push_back(0xEE);
    HBITMAP hbm = create(info, packRows(3, 1, 8, [](long x, long) { return uint32_t(x); }));
    ASSERT_NE(hbm, 0u);
    EXPECT_EQ(pixelOf(hbm, 0, 0), paletteColor(0));
    EXPECT_EQ(pixelOf(hbm, 1, 0), paletteColor(1));
    EXPECT_EQ(pixelOf(hbm, 2, 0), 0u);
    GpiDeleteBitmap(hbm);
}

TEST(GpiCreateBitmap, RefusesWhatItCannotRead)
{
    // Each case spoils a header in one respect, so that a refusal can be traced to the property
    // that "what" names.
    struct Case {
        const char* what;
        ULONG cbFix;
        long cx, cy;
        unsigned bits;
        USHORT planes;
        ULONG compression;
    };
    // A width of 70000 is more than a 16-bit size field holds. 60000 by 60000 fits such fields but
    // asks for 3.6 billion pixels, so the product needs a limit of its own. The height of -2 turns
    // into a huge unsigned number when cast to ULONG.
    const Case cases[] = {
        {"16 bits", 40, 2, 2, 16, 1, 0},
        {"32 bits", 40, 2, 2, 32, 1, 0},
        {"2 bits", 40, 2, 2, 2, 1, 0},
        {"two planes", 40, 2, 2, 8, 2, 0},
        {"header size 8", 8, 2, 2, 8, 1, 0},
        {"header size 100", 100, 2, 2, 8, 1, 0},
        {"no width", 40, 0, 2, 8, 1, 0},
        {"too wide", 40, 70000, 1, 8, 1, 0},
        {"top-down height", 40, 2, -2, 8, 1, 0},
        {"too many pixels", 40, 60000, 60000, 24, 1, 0},
        {"unknown compression", 40, 2, 2, 8, 1, 3},
        {"RLE8 of 4 bits", 40, 2, 2, 4, 1, BCA_RLE8},
        {"RLE4 of 8 bits", 40, 2, 2, 8, 1, BCA_RLE4},
    };
    // Enough for the 2 x 2 cases, but not for the oversized ones, which have to be refused from
    // the header before any pixel is read.
    std::vector<BYTE> bits(64, 0);
    for (const Case& c : cases) {
        // The block has room for the whole struct even when cbFix says 8, since the memcpy below
        // copies all of it. The extra 1024 bytes hold 256 palette entries of 4 bytes.
        std::vector<BYTE> info(std::max<size_t>(c.cbFix, sizeof(BITMAPINFOHEADER2)) + 1024, 0);
        BITMAPINFOHEADER2 h = header2(ULONG(c.cx), ULONG(c.cy), USHORT(c.bits), c.cbFix);
        h.cPlanes = c.planes;
        h.ulCompression = c.compression;
        std::memcpy(info.data(), &h, sizeof h);
        EXPECT_EQ(create(info, bits), 0u) << c.what;
    }
    // This header is readable, so the refusal comes from CBM_INIT being set with a null data
    // pointer.
    BITMAPINFOHEADER2 ok = header2(2, 2, 8);
    EXPECT_EQ(GpiCreateBitmap(0, &ok, CBM_INIT, nullptr, reinterpret_cast<BITMAPINFO2*>(&ok)), 0u)
        << "initialisation without bits";
    EXPECT_EQ(GpiCreateBitmap(0, nullptr, 0, nullptr, nullptr), 0u);
}

TEST(GpiCreateBitmap, DecodesRle8RunsLiteralsMovesAndRowEnds)
{
    // 6 x 3, rows bottom-up: a run of 3, a literal of 3 (padded), end of
    // row; a move of (2, 1) over row 1; a run of 2; end of bitmap.
    const std::vector<BYTE> stream = {3, 1, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 2, 1, 2, 4, 0, 1};
    std::vector<BYTE> info = infoBlock(40, 6, 3, 8, BCA_RLE8, 0, ULONG(stream.size()));
    HBITMAP hbm = create(info, stream);
    ASSERT_NE(hbm, 0u);
    // Row 0 is the bottom one. After the end of row the position is (0, 1); the move leads to (2,
    // 2), where the run of two 4s starts. Pixels that the stream skips hold index 0, which is
    // 0x0A0B0C here and not black.
    const unsigned expected[3][6] = {{1, 1, 1, 2, 3, 2}, {0, 0, 0, 0, 0, 0}, {0, 0, 4, 4, 0, 0}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(pixelOf(hbm, x, y), paletteColor(expected[y][x])) << x << "," << y;
    GpiDeleteBitmap(hbm);
}

TEST(GpiCreateBitmap, DecodesRle4NibblePairs)
{
    // 5 x 2: a run of 5 alternating 1 and 2; a literal of 3 nibbles 3 1 2,
    // a run of 2 alternating 3 and 0, end of bitmap.
    const std::vector<BYTE> stream = {5, 0x12, 0, 0, 0, 3, 0x31, 0x20, 2, 0x30, 0, 1};
    std::vector<BYTE> info = infoBlock(40, 5, 2, 4, BCA_RLE4, 0, ULONG(stream.size()));
    HBITMAP hbm = create(info, stream);
    ASSERT_NE(hbm, 0u);
    // Literal nibbles are read high half first, so 0x31 0x20 gives 3, 1, 2 and the last nibble is
    // unused. Those two data bytes are already an even number, so no padding byte follows and the
    // next run starts at once.
    const unsigned expected[2][5] = {{1, 2, 1, 2, 1}, {3, 1, 2, 3, 0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(pixelOf(hbm, x, y), paletteColor(expected[y][x])) << x << "," << y;
    GpiDeleteBitmap(hbm);
}

TEST(GpiCreateBitmap, RleStopsAtTheGivenDataSize)
{
    // Only the first run lies within the 4 bytes the header allows; the
    // literal after it would read past them.
    const std::vector<BYTE> stream = {3, 1, 0, 3, 2, 3, 2, 0, 0, 1};
    // The data size is 4 although the stream holds 10 bytes. Decoding too far would paint index 2
    // at x = 3, which the check for index 0 there would catch. A cut-off stream still gives a
    // bitmap; it isn't refused.
    std::vector<BYTE> info = infoBlock(40, 6, 1, 8, BCA_RLE8, 0, 4);
    HBITMAP hbm = create(info, stream);
    ASSERT_NE(hbm, 0u);
    EXPECT_EQ(pixelOf(hbm, 2, 0), paletteColor(1));
    EXPECT_EQ(pixelOf(hbm, 3, 0), paletteColor(0));
    GpiDeleteBitmap(hbm);
}

TEST(GpiCreateBitmap, RleRunsPastTheRowEndAreDropped)
{
    // The run of 9 starts in a row of 3 pixels, and the 6 left over must not wrap. If they did,
    // they would fill row 1 and pixel (2, 1) would show index 1 instead of 0.
    const std::vector<BYTE> stream = {9, 1, 0, 0, 2, 2, 0, 1};
    std::vector<BYTE> info = infoBlock(40, 3, 2, 8, BCA_RLE8, 0, ULONG(stream.size()));
    HBITMAP hbm = create(info, stream);
    ASSERT_NE(hbm, 0u);
    EXPECT_EQ(pixelOf(hbm, 2, 0), paletteColor(1));
    EXPECT_EQ(pixelOf(hbm, 0, 1), paletteColor(2));
    EXPECT_EQ(pixelOf(hbm, 2, 1), paletteColor(0));
    GpiDeleteBitmap(hbm);
}

TEST(GpiCreateBitmap, EightBitBackBufferKeepsExactColours)
{
    // The canvas asks for 8 bits; any colour drawn into it must read back
    // unchanged (the transparency key 0x123456 above all).
    BITMAPINFOHEADER2 h = header2(30, 20, 8, 16);
    // Without CBM_INIT neither data nor palette is needed, so both pointers may be null.
    HBITMAP hbm = GpiCreateBitmap(0, &h, 0, nullptr, nullptr);
    ASSERT_NE(hbm, 0u);
    BITMAPINFOHEADER p = {};
    GpiQueryBitmapParameters(hbm, &p);
    // The bitmap reports the depth that was asked for, while the last check shows that its pixels
    // keep full 24-bit colours.
    EXPECT_EQ(p.cBitCount, 8);
    EXPECT_EQ(p.cx, 30);
    EXPECT_EQ(p.cy, 20);
    HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    HPS ps = GpiCreatePS(0, dc, nullptr, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    GpiSetBitmap(ps, hbm);
    // Switches the space to RGB colours; only then is 0x123456 a colour value and not a colour
    // index.
    GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
    GpiSetColor(ps, 0x123456);
    POINTL a = {0, 0}, b = {29, 19};
    GpiMove(ps, &a);
    GpiBox(ps, DRO_FILL, &b, 0, 0);
    EXPECT_EQ(pixelOf(hbm, 17, 11), 0x123456u);
    // Teardown runs in the reverse order of creation: the space that has the bitmap selected goes
    // first, then its device context, then the bitmap.
    GpiDestroyPS(ps);
    DevCloseDC(dc);
    GpiDeleteBitmap(hbm);
}

TEST(GpiQueryDeviceBitmapFormats, PrefersOnePlaneOf24Bits)
{
    MemoryPS m(1, 1);
    LONG formats[2] = {0, 0};
    ASSERT_TRUE(GpiQueryDeviceBitmapFormats(m.ps(), 2, formats));
    EXPECT_EQ(formats[0], 1);
    EXPECT_EQ(formats[1], 24);
    // A format is a pair of planes and bits, so an array of one element can't hold any and the
    // call fails.
    EXPECT_FALSE(GpiQueryDeviceBitmapFormats(m.ps(), 1, formats));
}

TEST(GpiLoadBitmap, GivesTheSplashPictureAtItsOwnOrAGivenSize)
{
    MemoryPS m(1, 1);
    HBITMAP splash = GpiLoadBitmap(m.ps(), 0, QLM_BMP_SPLASH, 0, 0);
    ASSERT_NE(splash, 0u);
    BITMAPINFOHEADER p = {};
    ASSERT_TRUE(GpiQueryBitmapParameters(splash, &p));
    EXPECT_GT(p.cx, 100);
    EXPECT_GT(p.cy, 100);
    // A picture, not a plain fill: the name stands out from its background.
    os2::Bitmap* b = os2::bitmapOf(splash);
    // This is a copy, because sorting the bitmap's own pixels would scramble the picture that is
    // loaded and compared below.
    std::vector<uint32_t> colours = b->pixels.pixels;
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    EXPECT_GT(colours.size(), 3u);

    HBITMAP half = GpiLoadBitmap(m.ps(), 0, QLM_BMP_SPLASH, p.cx / 2, p.cy / 2);
    ASSERT_NE(half, 0u);
    BITMAPINFOHEADER q = {};
    GpiQueryBitmapParameters(half, &q);
    EXPECT_EQ(q.cx, p.cx / 2);
    EXPECT_EQ(q.cy, p.cy / 2);
    // Halving keeps the second pixel of each pair: 2 * 3 + 1 = 7 in both directions. It is the
    // rule that the shrinking blits follow.
    EXPECT_EQ(pixelOf(half, 3, 3), pixelOf(splash, 7, 7));

    // An unknown bitmap id and an unknown module each give a null handle.
    EXPECT_EQ(GpiLoadBitmap(m.ps(), 0, 1234, 0, 0), 0u);
    EXPECT_EQ(GpiLoadBitmap(m.ps(), 77, QLM_BMP_SPLASH, 0, 0), 0u);
    GpiDeleteBitmap(splash);
    GpiDeleteBitmap(half);
}
