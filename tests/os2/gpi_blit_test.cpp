// Bit blits and WinDrawBitmap: the three- and four-point forms, raster
// operations, stretching, transparency and 1-bit sources.
#include "gpi_fixture.h"

#include <cstring>

using namespace gpitest;

namespace {

// MemoryPS starts out in this colour when no fill is given, so a pixel that still has it was not
// drawn on.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kKey = 0x123456;

// A w x h source whose pixel (x, y) (bottom-up) is a colour naming it.
uint32_t tag(int x, int y)
{
    // x goes into the green byte and y into the blue one, so a wrong pixel tells where it came
    // from: tag(2, 1) is 0x100201. This holds for coordinates below 256, and no tag in that range
    // equals white.
    return 0x100000u + uint32_t(x) * 0x100 + uint32_t(y);
}

HBITMAP taggedBitmap(int w, int h)
{
    std::vector<std::vector<uint32_t>> rows(size_t(h), std::vector<uint32_t>(size_t(w), 0));
    // makeBitmap24 takes its rows from the top down, while x and y here count from the lower left,
    // so row y lands at index h - 1 - y.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[size_t(h - 1 - y)][size_t(x)] = tag(x, y);
    return makeBitmap24(rows);
}

// A 1-bit bitmap from top-down rows of '1' and '0', with a palette of its
// own (green and yellow) that the blits must ignore.
HBITMAP monoBitmap(const std::vector<std::string>& topDown)
{
    // The width comes from the first string, so the others must be at least as long.
    size_t w = topDown[0].size(), h = topDown.size();
    // The palette has to follow the header directly in memory, because the info pointer below
    // covers both.
    struct {
        BITMAPINFOHEADER2 header;
        RGB2 palette[2];
    } info = {header2(ULONG(w), ULONG(h), 1), {{0, 255, 0, 0}, {0, 255, 255, 0}}};
    // Four bytes a row is the padded length for up to 32 pixels; wider patterns would need a
    // longer stride.
    std::vector<BYTE> bits(4 * h, 0);
    // The strings run from the top down and the data from the bottom up, so string r goes to row h
    // - 1 - r. The first character takes the highest bit: "1100" becomes 0xC0.
    for (size_t r = 0; r < h; ++r)
        for (size_t x = 0; x < w; ++x)
            if (topDown[r][x] == '1')
                bits[(h - 1 - r) * 4 + x / 8] |= BYTE(0x80 >> (x % 8));
    return GpiCreateBitmap(0, &info.header, CBM_INIT, bits.data(),
                           reinterpret_cast<BITMAPINFO2*>(&info));
}

} // namespace

TEST(GpiWCBitBlt, ThreePointsCopyWithTheUpperRightExcluded)
{
    HBITMAP src = taggedBitmap(6, 6);
    MemoryPS m(10, 10);
    // The points are the target's lower left, its upper right and the source's lower left. The
    // target covers x 2 to 5 and y 3 to 4, and (2, 3) shows source pixel (1, 2), hence the offset
    // of 1 in the check.
    POINTL p[3] = {pt(2, 3), pt(6, 5), pt(1, 2)};
    ASSERT_EQ(GpiWCBitBlt(m.ps(), src, 3, p, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
            EXPECT_EQ(m.at(x, y), inside ? tag(x - 1, y - 1) : kWhite) << x << "," << y;
        }
    GpiDeleteBitmap(src);
}

TEST(GpiWCBitBlt, ClipsToTheTargetAndSkipsWhatTheSourceLacks)
{
    HBITMAP src = taggedBitmap(4, 4);
    MemoryPS m(6, 6);
    // Target partly left of and above the surface; source partly beyond
    // its right edge.
    POINTL p[3] = {pt(-2, 3), pt(5, 9), pt(0, 0)};
    // Cutting off the two columns left of the surface must move the source start along with it:
    // target (0, 3) shows source (2, 0), not (0, 0). Clipping on either side still counts as
    // success.
    ASSERT_EQ(GpiWCBitBlt(m.ps(), src, 3, p, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    EXPECT_EQ(m.at(0, 3), tag(2, 0));
    EXPECT_EQ(m.at(1, 5), tag(3, 2));
    EXPECT_EQ(m.at(2, 3), kWhite) << "source column 4 does not exist";
    EXPECT_EQ(m.at(0, 2), kWhite);
    GpiDeleteBitmap(src);
}

TEST(GpiWCBitBlt, FourPointsStretchWithTheTargetInclusive)
{
    HBITMAP src = taggedBitmap(3, 2);
    MemoryPS m(8, 6);
    // Double size: 3 x 2 into (1, 1)..(6, 4).
    POINTL p[4] = {pt(1, 1), pt(6, 4), pt(0, 0), pt(3, 2)};
    ASSERT_EQ(GpiWCBitBlt(m.ps(), src, 4, p, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            bool inside = x >= 1 && x <= 6 && y >= 1 && y <= 4;
            EXPECT_EQ(m.at(x, y), inside ? tag((x - 1) / 2, (y - 1) / 2) : kWhite) << x << "," << y;
        }
    GpiDeleteBitmap(src);
}

TEST(GpiWCBitBlt, ShrinkingDropsWholeRowsAndColumns)
{
    HBITMAP src = taggedBitmap(6, 4);
    MemoryPS m(3, 2);
    POINTL p[4] = {pt(0, 0), pt(2, 1), pt(0, 0), pt(6, 4)};
    GpiWCBitBlt(m.ps(), src, 4, p, ROP_SRCCOPY, BBO_IGNORE);
    // Each target pixel takes the upper right one of its 2 x 2 source pixels, without averaging:
    // (0, 0) shows source (1, 1) and (2, 1) shows source (5, 3).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(m.at(x, y), tag(2 * x + 1, 2 * y + 1));
    GpiDeleteBitmap(src);
}

TEST(GpiWCBitBlt, FourPointsOfEqualSizeCopyExactly)
{
    // An image's unscaled frame drawn the four-point way: target
    // (x0, y0)..(x0 + w - 1, y0 + h - 1), source (0, 0)..(w, h).
    HBITMAP src = taggedBitmap(5, 3);
    MemoryPS m(9, 7);
    // Both rectangles are 5 x 3 once the target's corner is counted in. If it were left out, the
    // target would be 4 x 2 and the picture would shrink.
    POINTL p[4] = {pt(2, 1), pt(6, 3), pt(0, 0), pt(5, 3)};
    GpiWCBitBlt(m.ps(), src, 4, p, ROP_SRCCOPY, BBO_IGNORE);
    for (int y = 1; y <= 3; ++y)
        for (int x = 2; x <= 6; ++x)
            EXPECT_EQ(m.at(x, y), tag(x - 2, y - 1));
    // One pixel right of the target and one above it, to show that the included corner doesn't add
    // a column or row too many.
    EXPECT_EQ(m.at(7, 2), kWhite);
    EXPECT_EQ(m.at(4, 4), kWhite);
    GpiDeleteBitmap(src);
}

TEST(GpiWCBitBlt, AppliesEachRasterOperation)
{
    // Between them these three values contain all eight combinations of a source, target and
    // pattern bit, so an operation with even one wrong entry in its truth table gives a wrong
    // colour.
    const uint32_t s = 0x35C0F0, d = 0x5A9933, pattern = 0x0FF0AA;
    struct Case {
        LONG rop;
        uint32_t want;
    };
    // The complement also sets the 8 bits above the colour, so results that use it are masked to
    // 24 bits. As an example, ROP_SRCERASE gives 0x35C0F0 & 0xA566CC = 0x2540C0.
    const Case cases[] = {
        {ROP_SRCCOPY, s},
        {ROP_NOTSRCCOPY, ~s & 0xFFFFFF},
        {ROP_SRCINVERT, s ^ d},
        {ROP_SRCAND, s & d},
        {ROP_SRCPAINT, s | d},
        {ROP_SRCERASE, s & ~d & 0xFFFFFF},
        {ROP_NOTSRCERASE, ~(s | d) & 0xFFFFFF},
        {ROP_MERGEPAINT, (~s | d) & 0xFFFFFF},
        {ROP_DSTINVERT, ~d & 0xFFFFFF},
        {ROP_PATCOPY, pattern},
        {ROP_PATINVERT, pattern ^ d},
        {ROP_MERGECOPY, pattern & s},
        {ROP_ZERO, 0},
        {ROP_ONE, 0xFFFFFF},
    };
    HBITMAP src = makeBitmap24({{s}});
    for (const Case& c : cases) {
        // Each operation gets a fresh surface, as many of them depend on the target's old colour.
        MemoryPS m(1, 1, d);
        // The pattern operand of the PAT and MERGECOPY operations is the current colour.
        GpiSetColor(m.ps(), LONG(pattern));
        POINTL p[3] = {pt(0, 0), pt(1, 1), pt(0, 0)};
        GpiWCBitBlt(m.ps(), src, 3, p, c.rop, BBO_IGNORE);
        EXPECT_EQ(m.at(0, 0), c.want) << std::hex << "rop 0x" << c.rop;
    }
    GpiDeleteBitmap(src);
}

TEST(GpiWCBitBlt, SourceTransparencyLeavesOutTheBackColour)
{
    // The first row is the top one, so the key colour sits at (0, 1) and (1, 0).
    HBITMAP src = makeBitmap24({{kKey, 0x00FF00}, {0x0000FF, kKey}});
    for (LONG backMix : {BM_SRCTRANSPARENT, BM_DEFAULT}) {
        MemoryPS m(2, 2, 0xABCDEF);
        GpiSetBackColor(m.ps(), LONG(kKey));
        ASSERT_TRUE(GpiSetBackMix(m.ps(), backMix));
        POINTL p[3] = {pt(0, 0), pt(2, 2), pt(0, 0)};
        GpiWCBitBlt(m.ps(), src, 3, p, ROP_SRCCOPY, BBO_IGNORE);
        uint32_t keyed = backMix == BM_SRCTRANSPARENT ? 0xABCDEF : kKey;
        EXPECT_EQ(m.at(0, 1), keyed);
        EXPECT_EQ(m.at(1, 0), keyed);
        EXPECT_EQ(m.at(1, 1), 0x00FF00u);
        EXPECT_EQ(m.at(0, 0), 0x0000FFu);
    }
    // The key is the back colour as set: another one keys other pixels.
    MemoryPS m(2, 2, 0xABCDEF);
    GpiSetBackColor(m.ps(), 0x00FF00);
    GpiSetBackMix(m.ps(), BM_SRCTRANSPARENT);
    // The four-point form this time, at equal size, so the keying is checked on that form too.
    // Green at (1, 1) is now left out, and the former key colour at (0, 1) is copied like any
    // other.
    POINTL p[4] = {pt(0, 0), pt(1, 1), pt(0, 0), pt(2, 2)};
    GpiWCBitBlt(m.ps(), src, 4, p, ROP_SRCCOPY, BBO_IGNORE);
    EXPECT_EQ(m.at(1, 1), 0xABCDEFu);
    EXPECT_EQ(m.at(0, 1), kKey);
    GpiDeleteBitmap(src);
}

TEST(GpiWCBitBlt, OneBitSourcesTakeTheTargetColours)
{
    HBITMAP xbm = monoBitmap({"1100", "0110"});
    MemoryPS m(4, 2, kWhite);
    // Bits of 1 take the current colour and bits of 0 the back colour. The bitmap's own green and
    // yellow must not appear.
    GpiSetColor(m.ps(), 0xCC0000);
    GpiSetBackColor(m.ps(), 0x0000CC);
    POINTL p[3] = {pt(0, 0), pt(4, 2), pt(0, 0)};
    GpiWCBitBlt(m.ps(), xbm, 3, p, ROP_SRCCOPY, BBO_IGNORE);
    EXPECT_EQ(m.mask(0xCC0000), "##..\n"
                                ".##.\n");
    EXPECT_EQ(m.count(0x0000CC), 4);

    // Inverted, the bits swap colours; transparent, the 0 bits show what
    // was there.
    MemoryPS inverted(4, 2, kWhite);
    GpiSetColor(inverted.ps(), 0xCC0000);
    GpiSetBackColor(inverted.ps(), 0x0000CC);
    // The colours are put in first and the raster operation then works on them, so a 1 bit ends up
    // as the complement of 0xCC0000, which is 0x33FFFF.
    GpiWCBitBlt(inverted.ps(), xbm, 3, p, ROP_NOTSRCCOPY, BBO_IGNORE);
    EXPECT_EQ(inverted.at(0, 1), ~0xCC0000u & 0xFFFFFF);
    MemoryPS see(4, 2, 0x777777);
    GpiSetColor(see.ps(), 0xCC0000);
    GpiSetBackColor(see.ps(), 0x0000CC);
    GpiSetBackMix(see.ps(), BM_SRCTRANSPARENT);
    // For a 1-bit source it is the 0 bits that are transparent: four of them leave 0x777777 in
    // place, and the 1 bits are drawn as before.
    GpiWCBitBlt(see.ps(), xbm, 3, p, ROP_SRCCOPY, BBO_IGNORE);
    EXPECT_EQ(see.mask(0xCC0000), m.mask(0xCC0000));
    EXPECT_EQ(see.count(0x777777), 4);
    GpiDeleteBitmap(xbm);
}

TEST(GpiBitBlt, CopiesBetweenPresentationSpacesAndWithinOne)
{
    MemoryPS from(4, 4);
    MemoryPS to(4, 4);
    HBITMAP src = taggedBitmap(4, 4);
    POINTL all[3] = {pt(0, 0), pt(4, 4), pt(0, 0)};
    GpiWCBitBlt(from.ps(), src, 3, all, ROP_SRCCOPY, BBO_IGNORE);
    ASSERT_EQ(GpiBitBlt(to.ps(), from.ps(), 3, all, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    EXPECT_EQ(to.snapshot(), from.snapshot());

    // Overlapping: the block moves whole, one pixel up and right.
    POINTL shift[3] = {pt(1, 1), pt(4, 4), pt(0, 0)};
    // Source and target are the same pixels, so the result must be as if the source had been read
    // in full first. Copying in place from the bottom up would put tag(0, 0) at (1, 1) and then
    // carry it on to (2, 2), where tag(1, 1) belongs.
    GpiBitBlt(to.ps(), to.ps(), 3, shift, ROP_SRCCOPY, BBO_IGNORE);
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x)
            EXPECT_EQ(to.at(x, y), tag(x - 1, y - 1));
    // Column 0 lies outside the target and keeps what the first copy put there.
    EXPECT_EQ(to.at(0, 3), tag(0, 3));
    GpiDeleteBitmap(src);
}

TEST(GpiBitBlt, AOneBitBitmapSelectedAsSourceTakesTheTargetColours)
{
    HBITMAP xbm = monoBitmap({"10", "01"});
    HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    HPS src = GpiCreatePS(0, dc, nullptr, PU_PELS | GPIA_ASSOC);
    GpiSetBitmap(src, xbm);
    MemoryPS m(2, 2);
    GpiSetColor(m.ps(), 0x112233);
    GpiSetBackColor(m.ps(), 0x445566);
    POINTL p[3] = {pt(0, 0), pt(2, 2), pt(0, 0)};
    // The colours come from the space drawn into; the source space is never given any.
    GpiBitBlt(m.ps(), src, 3, p, ROP_SRCCOPY, BBO_IGNORE);
    EXPECT_EQ(m.at(0, 1), 0x112233u);
    EXPECT_EQ(m.at(1, 1), 0x445566u);
    GpiDestroyPS(src);
    DevCloseDC(dc);
    GpiDeleteBitmap(xbm);
}

TEST(GpiBitBlt, RefusesBadArguments)
{
    MemoryPS m(2, 2);
    HBITMAP src = taggedBitmap(2, 2);
    POINTL p[4] = {pt(0, 0), pt(1, 1), pt(0, 0), pt(2, 2)};
    // The calls vary one argument each: too few points, too many, an unknown raster operation, an
    // unknown bitmap, no points and no source space.
    EXPECT_EQ(GpiWCBitBlt(m.ps(), src, 2, p, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
    EXPECT_EQ(GpiWCBitBlt(m.ps(), src, 5, p, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
    EXPECT_EQ(GpiWCBitBlt(m.ps(), src, 3, p, 0x100, BBO_IGNORE), GPI_ERROR);
    EXPECT_EQ(GpiWCBitBlt(m.ps(), 12345, 3, p, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
    EXPECT_EQ(GpiWCBitBlt(m.ps(), src, 3, nullptr, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
    EXPECT_EQ(GpiBitBlt(m.ps(), 0, 3, p, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
    // An empty or inverted target is not an error; it draws nothing.
    POINTL inverted[3] = {pt(2, 2), pt(0, 0), pt(0, 0)};
    EXPECT_EQ(GpiWCBitBlt(m.ps(), src, 3, inverted, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    // All the calls above used this surface, so this also shows that the refused ones drew
    // nothing.
    EXPECT_EQ(m.count(kWhite), 4);
    GpiDeleteBitmap(src);
}

TEST(WinDrawBitmap, DrawsOneCellOfAGridAtAPoint)
{
    // A 2 x 3 grid of 4-pixel cells, each cell one colour.
    const uint32_t cell[3][2] = {{0xA00000, 0xA0A000}, {0x00A000, 0x00A0A0}, {0x0000A0, 0xA000A0}};
    std::vector<std::vector<uint32_t>> rows(12, std::vector<uint32_t>(8));
    // y counts from the bottom, so cell[0] is the lowest row of the grid. The low digits give the
    // place within a cell: (5, 9) is 0xA000A0 + 1 + 0x10 = 0xA000B1.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 8; ++x)
            rows[size_t(11 - y)][size_t(x)] = cell[y / 4][x / 4] + uint32_t(x % 4) + 0x10 * uint32_t(y % 4);
    HBITMAP grid = makeBitmap24(rows);
    MemoryPS m(10, 10);
    // Columns 4 to 8 and rows 8 to 12: the checked cell of the top row.
    RECTL source = {4, 8, 8, 12};
    POINTL at = pt(3, 2);
    // Without DBM_STRETCH the target is only a lower left corner and the size comes from the
    // source rectangle, whose right and top edges are excluded. The two colour arguments don't
    // alter a 24-bit picture.
    ASSERT_TRUE(WinDrawBitmap(m.ps(), grid, &source, &at, CLR_BACKGROUND, CLR_BACKGROUND, DBM_NORMAL));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            bool inside = x >= 3 && x < 7 && y >= 2 && y < 6;
            uint32_t want = inside ? 0xA000A0 + uint32_t(x - 3) + 0x10 * uint32_t(y - 2) : kWhite;
            EXPECT_EQ(m.at(x, y), want) << x << "," << y;
        }
    GpiDeleteBitmap(grid);
}

TEST(WinDrawBitmap, StretchesIntoARectangleAndInverts)
{
    HBITMAP src = taggedBitmap(2, 2);
    MemoryPS m(6, 6);
    RECTL dest = {1, 1, 5, 5};   // right and top exclusive: 4 x 4
    // With DBM_STRETCH the point argument is read as a whole rectangle, hence the cast. A null
    // source rectangle means the entire bitmap. Each source pixel covers 2 x 2, so (2, 3) shows
    // the inverse of source (0, 1).
    ASSERT_TRUE(WinDrawBitmap(m.ps(), src, nullptr, reinterpret_cast<PPOINTL>(&dest), 0, 0,
                              DBM_STRETCH | DBM_INVERT));
    EXPECT_EQ(m.at(1, 1), ~tag(0, 0) & 0xFFFFFF);
    EXPECT_EQ(m.at(4, 4), ~tag(1, 1) & 0xFFFFFF);
    EXPECT_EQ(m.at(2, 3), ~tag(0, 1) & 0xFFFFFF);
    EXPECT_EQ(m.at(5, 5), kWhite);
    EXPECT_EQ(m.at(0, 0), kWhite);
    GpiDeleteBitmap(src);
}

TEST(WinDrawBitmap, OneBitBitmapsTakeTheGivenColours)
{
    HBITMAP xbm = monoBitmap({"10"});
    // The last argument leaves the space with colour indices instead of RGB values, which the CLR_
    // constants need.
    MemoryPS index(2, 1, 0x777777, false);
    POINTL at = pt(0, 0);
    ASSERT_TRUE(WinDrawBitmap(index.ps(), xbm, nullptr, &at, CLR_RED, CLR_BACKGROUND, DBM_NORMAL));
    EXPECT_EQ(index.at(0, 0), 0xFF0000u);
    EXPECT_EQ(index.at(1, 0), 0xFFFFFFu);
    // With DBM_IMAGEATTRS the presentation space's own colours.
    GpiSetColor(index.ps(), CLR_DARKGREEN);
    GpiSetBackColor(index.ps(), CLR_YELLOW);
    // The colour arguments are still passed but must be ignored: red would show at (0, 0) if they
    // were used.
    WinDrawBitmap(index.ps(), xbm, nullptr, &at, CLR_RED, CLR_BACKGROUND, DBM_IMAGEATTRS);
    EXPECT_EQ(index.at(0, 0), 0x008000u);
    EXPECT_EQ(index.at(1, 0), 0xFFFF00u);
    // 99 is no valid colour index, so the call fails.
    EXPECT_FALSE(WinDrawBitmap(index.ps(), xbm, nullptr, &at, 99, CLR_BACKGROUND, DBM_NORMAL));
    GpiDeleteBitmap(xbm);
}
