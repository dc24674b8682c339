// Presentation spaces, device contexts, colour modes, mixes and the
// layer's rules for handles and threads.
#include "gpi_fixture.h"

#include "os2/gpi/ps.h"

#include <thread>

using namespace gpitest;

namespace {

// Checks the rules around drawing: how colour values resolve in index and RGB mode, what the mixes
// do to pixels, which presentation space may hold a bitmap, and what becomes of handles after a
// close, a delete or a call from another thread. Some lifetime tests open the context, space and
// bitmap by hand, so that they can take them down in an unusual order. fillBox includes both
// corners, so (0,0)-(3,3) covers 16 pixels and equal corners cover one. It drops the results of
// its calls and can therefore also be used on a space that has nowhere to draw.
void fillBox(HPS ps, LONG x0, LONG y0, LONG x1, LONG y1)
{
    POINTL a = pt(x0, y0), b = pt(x1, y1);
    GpiMove(ps, &a);
    GpiBox(ps, DRO_FILL, &b, 0, 0);
}

} // namespace

TEST(GpiColors, TheDefaultTableInIndexMode)
{
    const struct {
        LONG index;
        LONG rgb;
    } table[] = {
        {CLR_FALSE, 0x000000},   {CLR_TRUE, 0xFFFFFF},     {CLR_DEFAULT, 0x000000},
        {CLR_WHITE, 0xFFFFFF},   {CLR_BLACK, 0x000000},    {CLR_BACKGROUND, 0xFFFFFF},
        {CLR_BLUE, 0x0000FF},    {CLR_RED, 0xFF0000},      {CLR_PINK, 0xFF00FF},
        {CLR_GREEN, 0x00FF00},   {CLR_CYAN, 0x00FFFF},     {CLR_YELLOW, 0xFFFF00},
        {CLR_NEUTRAL, 0x000000}, {CLR_DARKGRAY, 0x808080}, {CLR_DARKBLUE, 0x000080},
        {CLR_DARKRED, 0x800000}, {CLR_DARKPINK, 0x800080}, {CLR_DARKGREEN, 0x008000},
        {CLR_DARKCYAN, 0x008080}, {CLR_BROWN, 0x808000},   {CLR_PALEGRAY, 0xCCCCCC},
    };
    // The last argument keeps the space in index mode. The grey fill appears nowhere in the table,
    // so the first box cannot pass by leaving the pixel as it was.
    MemoryPS m(1, 1, 0x777777, false);
    for (const auto& entry : table) {
        EXPECT_EQ(GpiQueryRGBColor(m.ps(), 0, entry.index), entry.rgb) << entry.index;
        // What is drawn is what the query says.
        ASSERT_TRUE(GpiSetColor(m.ps(), entry.index));
        fillBox(m.ps(), 0, 0, 0, 0);
        EXPECT_EQ(LONG(m.at(0, 0)), entry.rgb) << entry.index;
    }
    // One past the last table entry. The query signals failure with -1, which no 24-bit colour can
    // equal.
    EXPECT_EQ(GpiQueryRGBColor(m.ps(), 0, 16), -1);
    EXPECT_FALSE(GpiSetColor(m.ps(), 16));
    // The special indexes end at CLR_FALSE, which is -5.
    EXPECT_FALSE(GpiSetColor(m.ps(), -6));
    EXPECT_FALSE(GpiSetColor(m.ps(), 0x123456)) << "an RGB value is no index";
    // The loop finished on CLR_PALEGRAY, and the refused calls above must not have replaced it.
    // The query returns the index that was set, not its RGB value.
    EXPECT_EQ(GpiQueryColor(m.ps()), CLR_PALEGRAY);
}

TEST(GpiColors, RgbModeKeepsEveryValueAndTheSpecialIndexes)
{
    MemoryPS m(1, 1, 0x777777, false);
    ASSERT_TRUE(GpiCreateLogColorTable(m.ps(), 0, LCOLF_RGB, 0, 0, nullptr));
    // Each value differs from the one before it and from the fill, so every box has to change the
    // pixel.
    for (LONG rgb : {0x000000L, 0x123456L, 0xFFFFFFL, 0x800001L}) {
        ASSERT_TRUE(GpiSetColor(m.ps(), rgb));
        ASSERT_TRUE(GpiSetBackColor(m.ps(), rgb));
        EXPECT_EQ(GpiQueryColor(m.ps()), rgb);
        EXPECT_EQ(GpiQueryBackColor(m.ps()), rgb);
        EXPECT_EQ(GpiQueryRGBColor(m.ps(), 0, rgb), rgb);
        fillBox(m.ps(), 0, 0, 0, 0);
        EXPECT_EQ(LONG(m.at(0, 0)), rgb);
    }
    // The special indexes are negative and cannot be mistaken for an RGB value, so they keep their
    // meaning in this mode.
    EXPECT_EQ(GpiQueryRGBColor(m.ps(), 0, CLR_WHITE), 0xFFFFFF);
    EXPECT_EQ(GpiQueryRGBColor(m.ps(), 0, CLR_FALSE), 0);
    // The first value that needs more than 24 bits.
    EXPECT_FALSE(GpiSetColor(m.ps(), 0x1000000));
    // Back to the table.
    ASSERT_TRUE(GpiCreateLogColorTable(m.ps(), LCOL_RESET, LCOLF_DEFAULT, 0, 0, nullptr));
    EXPECT_EQ(GpiQueryRGBColor(m.ps(), 0, CLR_RED), 0xFF0000);
    EXPECT_FALSE(GpiCreateLogColorTable(m.ps(), 0, 7, 0, 0, nullptr));
}

TEST(GpiColors, DefaultColoursAreBlackOnTheWindowBackground)
{
    // A new presentation space has CLR_DEFAULT for both; a 1-bit blit shows
    // what they stand for.
    MemoryPS m(2, 1, 0x777777, false);
    EXPECT_EQ(GpiQueryColor(m.ps()), CLR_DEFAULT);
    EXPECT_EQ(GpiQueryBackColor(m.ps()), CLR_DEFAULT);
    // The palette says 0 is black and 1 is white, the reverse of what the blit must show. A blit
    // that used it in place of the space's own two colours would fail.
    struct {
        BITMAPINFOHEADER2 header;
        RGB2 palette[2];
    } info = {header2(2, 1, 1), {{0, 0, 0, 0}, {255, 255, 255, 0}}};
    // The highest bit is the leftmost pixel, so 0x80 is a 1 followed by a 0. The 1 takes the
    // foreground colour and the 0 the background. The other three bytes pad the row to four.
    BYTE bits[4] = {0x80, 0, 0, 0};
    HBITMAP mono = GpiCreateBitmap(0, &info.header, CBM_INIT, bits, reinterpret_cast<BITMAPINFO2*>(&info));
    POINTL p[3] = {pt(0, 0), pt(2, 1), pt(0, 0)};
    GpiWCBitBlt(m.ps(), mono, 3, p, ROP_SRCCOPY, BBO_IGNORE);
    EXPECT_EQ(m.at(0, 0), 0x000000u);
    EXPECT_EQ(m.at(1, 0), 0xFFFFFFu);
    GpiDeleteBitmap(mono);
}

TEST(GpiMixes, XorTwiceRestoresAndLeaveAloneDrawsNothing)
{
    MemoryPS m(4, 4, 0x336699);
    EXPECT_EQ(GpiQueryMix(m.ps()), FM_DEFAULT);
    ASSERT_TRUE(GpiSetMix(m.ps(), FM_XOR));
    EXPECT_EQ(GpiQueryMix(m.ps()), FM_XOR);
    // This works out to 0xCC6666, and XORed onto the 0x336699 fill it gives 0xFF00FF.
    GpiSetColor(m.ps(), 0xFF00FF ^ 0x336699);
    fillBox(m.ps(), 0, 0, 3, 3);
    EXPECT_EQ(m.count(0xFF00FF), 16) << "XOR with colour ^ background shows the colour";
    fillBox(m.ps(), 0, 0, 3, 3);
    EXPECT_EQ(m.count(0x336699), 16);
    GpiSetMix(m.ps(), FM_LEAVEALONE);
    fillBox(m.ps(), 0, 0, 3, 3);
    EXPECT_EQ(m.count(0x336699), 16);
    EXPECT_FALSE(GpiSetMix(m.ps(), 42));
    EXPECT_FALSE(GpiSetBackMix(m.ps(), 42));
    // The refused value must not have changed the background mix.
    EXPECT_EQ(GpiQueryBackMix(m.ps()), BM_DEFAULT);
}

TEST(DevQueryCaps, ReportsTheDisplay)
{
    HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    ASSERT_NE(dc, 0u);
    LONG caps[CAPS_COUNT] = {};
    ASSERT_TRUE(DevQueryCaps(dc, 0, CAPS_COUNT, caps));
    EXPECT_EQ(caps[CAPS_COLOR_PLANES], 1);
    EXPECT_EQ(caps[CAPS_COLOR_BITCOUNT], 24);
    EXPECT_EQ(caps[CAPS_VERTICAL_FONT_RES], 96);
    EXPECT_EQ(caps[CAPS_HORIZONTAL_FONT_RES], 96);
    EXPECT_TRUE(caps[CAPS_BACKGROUND_MIX_SUPPORT] & CAPS_BM_SRCTRANSPARENT);

    // Starts at a value the call has to overwrite: a capability beyond the known ones succeeds and
    // reports 0, while a negative start is refused.
    LONG unknown = -1;
    EXPECT_TRUE(DevQueryCaps(dc, 1000, 1, &unknown));
    EXPECT_EQ(unknown, 0);
    EXPECT_FALSE(DevQueryCaps(dc, -1, 1, &unknown));
    EXPECT_EQ(DevCloseDC(dc), DEV_OK);
    EXPECT_FALSE(DevQueryCaps(dc, 0, 1, &unknown)) << "a closed context";
    // The first close ended the handle, so closing it again is an error.
    EXPECT_EQ(DevCloseDC(dc), DEV_ERROR);
}

TEST(DevOpenDC, OpensOnlyMemoryContextsOfTheDisplay)
{
    DEVOPENSTRUC display = {nullptr, "DISPLAY", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    // Differs from the other only in the driver name, so the refusal below can only come from that
    // name.
    DEVOPENSTRUC printer = {nullptr, "IBMNULL", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    HDC dc = DevOpenDC(0, OD_MEMORY, "*", 5, reinterpret_cast<PDEVOPENDATA>(&display), 0);
    EXPECT_NE(dc, 0u);
    EXPECT_EQ(DevOpenDC(0, OD_MEMORY, "*", 5, reinterpret_cast<PDEVOPENDATA>(&printer), 0), 0u);
    EXPECT_EQ(DevOpenDC(0, 2, "*", 5, reinterpret_cast<PDEVOPENDATA>(&display), 0), 0u);
    // A space needs both flags; this call and the next each leave one out.
    EXPECT_EQ(GpiCreatePS(0, dc, nullptr, PU_PELS), 0u) << "not associated";
    EXPECT_EQ(GpiCreatePS(0, dc, nullptr, GPIA_ASSOC), 0u) << "not in pels";
    EXPECT_EQ(GpiCreatePS(0, 4711, nullptr, PU_PELS | GPIA_ASSOC), 0u);
    DevCloseDC(dc);
}

TEST(GpiSetBitmap, SelectsOneBitmapIntoOnePresentationSpace)
{
    MemoryPS a(2, 2);
    MemoryPS b(2, 2);
    BITMAPINFOHEADER2 h = header2(3, 3, 24, 16);
    HBITMAP extra = GpiCreateBitmap(0, &h, 0, nullptr, nullptr);
    // A bitmap can be in one space at a time. HBM_ERROR means refusal, while 0 means that nothing
    // was selected before, as the calls below show.
    EXPECT_EQ(GpiSetBitmap(b.ps(), a.bitmap()), HBM_ERROR) << "already selected elsewhere";
    EXPECT_EQ(GpiSetBitmap(a.ps(), extra), a.bitmap()) << "returns the previous one";
    EXPECT_EQ(GpiSetBitmap(a.ps(), 0), extra);
    EXPECT_EQ(GpiSetBitmap(a.ps(), 0), 0u);
    EXPECT_EQ(GpiSetBitmap(a.ps(), 999999), HBM_ERROR);
    // The original is free again and can go back.
    EXPECT_EQ(GpiSetBitmap(a.ps(), a.bitmap()), 0u);
    // Nothing holds this bitmap any more, and the fixture has its own one back before its
    // destructor runs.
    GpiDeleteBitmap(extra);
}

TEST(GpiDeleteBitmap, OfASelectedBitmapLeavesThePresentationSpaceDrawingNowhere)
{
    HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    HPS ps = GpiCreatePS(0, dc, nullptr, PU_PELS | GPIA_ASSOC);
    BITMAPINFOHEADER2 h = header2(4, 4, 8, 16);
    HBITMAP hbm = GpiCreateBitmap(0, &h, 0, nullptr, nullptr);
    GpiSetBitmap(ps, hbm);
    // Deleting succeeds although the bitmap is selected, and a second try finds no such handle.
    ASSERT_TRUE(GpiDeleteBitmap(hbm));
    EXPECT_FALSE(GpiDeleteBitmap(hbm));
    fillBox(ps, 0, 0, 3, 3);   // must not touch the freed pixels
    // The space has forgotten the deleted bitmap, so it reports no previous one.
    EXPECT_EQ(GpiSetBitmap(ps, 0), 0u);
    GpiDestroyPS(ps);
    DevCloseDC(dc);
}

TEST(DevCloseDC, WithAPresentationSpaceStillOnItFreesItsBitmap)
{
    HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    HPS ps = GpiCreatePS(0, dc, nullptr, PU_PELS | GPIA_ASSOC);
    BITMAPINFOHEADER2 h = header2(4, 4, 24, 16);
    HBITMAP hbm = GpiCreateBitmap(0, &h, 0, nullptr, nullptr);
    GpiSetBitmap(ps, hbm);
    // Closed before the space is destroyed. The space's handle stays usable for the calls below,
    // but it has lost its surface.
    ASSERT_EQ(DevCloseDC(dc), DEV_OK);
    EXPECT_EQ(GpiSetBitmap(ps, hbm), HBM_ERROR) << "no device context any more";
    fillBox(ps, 0, 0, 3, 3);
    // pixelOf gives 0xDEADBEEF for a bitmap it cannot find, so a 0 also shows that the bitmap
    // outlived the context.
    EXPECT_EQ(pixelOf(hbm, 1, 1), 0u);
    MemoryPS other(1, 1);
    // This call would be refused if the closed context or its space still held the bitmap.
    EXPECT_NE(GpiSetBitmap(other.ps(), hbm), HBM_ERROR) << "the bitmap is free";
    // Puts the fixture's own bitmap back, so that hbm is selected nowhere when it is deleted.
    GpiSetBitmap(other.ps(), other.bitmap());
    GpiDestroyPS(ps);
    GpiDeleteBitmap(hbm);
}

TEST(GpiHandles, StaleAndForeignHandlesFindNothing)
{
    // These copies outlive the fixture in the inner block, whose destructor makes both handles
    // stale.
    HPS ps;
    HBITMAP hbm;
    BITMAPINFOHEADER params;
    {
        MemoryPS m(2, 2);
        ps = m.ps();
        hbm = m.bitmap();
        // Both handles are live here but of the wrong kind, and each call must look only among its
        // own kind.
        EXPECT_FALSE(GpiQueryBitmapParameters(HBITMAP(ps), &params));
        EXPECT_FALSE(GpiSetColor(HPS(hbm), 0));
    }
    EXPECT_FALSE(GpiDestroyPS(ps));
    EXPECT_FALSE(GpiSetColor(ps, 0));
    POINTL p = pt(1, 1);
    EXPECT_EQ(GpiLine(ps, &p), GPI_ERROR);
    EXPECT_FALSE(GpiQueryBitmapParameters(hbm, &params));
}

TEST(GpiThreads, DrawingCallsFailOffTheUserInterfaceThread)
{
    MemoryPS m(2, 2);
    HPS ps = m.ps();
    // The starting values are the opposite of what is expected, so a worker that never stored its
    // results would fail the test.
    BOOL setColor = TRUE;
    HDC dc = 1;
    HBITMAP hbm = 1;
    std::thread worker([&] {
        setColor = GpiSetColor(ps, 0x123456);
        dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
        BITMAPINFOHEADER2 h = header2(2, 2, 24);
        hbm = GpiCreateBitmap(0, &h, 0, nullptr, nullptr);
    });
    // The worker writes to these locals by reference, so they may be read only after the join.
    worker.join();
    EXPECT_FALSE(setColor);
    EXPECT_EQ(dc, 0u);
    EXPECT_EQ(hbm, 0u);
    // The same call works on the test's own thread, which shows that the thread was the reason for
    // the refusal and not the handle or the colour.
    EXPECT_TRUE(GpiSetColor(ps, 0x123456));
}

TEST(PaintCoverage, BlendsXorsAndClipsAMask)
{
    MemoryPS m(4, 3, 0x000000);
    // paintCoverage takes the object behind the handle, so it is looked up first.
    os2::PresentationSpace* ps = os2::presentationSpace(m.ps());
    ASSERT_NE(ps, nullptr);
    GpiSetColor(m.ps(), 0xFF8000);
    // Two rows, top first, placed with its top-left at (2, 2): the second
    // column hangs over the right edge.
    const uint8_t mask[] = {255, 128, 7, 0, 0, 64};
    // Mask column c lands on x = 2 + c and mask row r on y = 2 - r. The values 7 and 64 fall on x
    // = 4, outside the four-pixel width, and are dropped.
    os2::paintCoverage(*ps, 2, 2, 3, 2, mask, 3);
    EXPECT_EQ(m.at(2, 2), 0xFF8000u);
    // Coverage 128 of 255 over black halves each channel: 0xFF becomes 0x80 and 0x80 becomes 0x40.
    EXPECT_EQ(m.at(3, 2), 0x804000u);
    EXPECT_EQ(m.at(2, 1), 0x000000u);
    EXPECT_EQ(m.at(3, 1), 0x000000u);

    // XOR does not blend. A pixel covered by 128 takes the whole colour, just as one covered by
    // 255 does, so 0x804000 becomes 0x8040FF.
    GpiSetMix(m.ps(), FM_XOR);
    GpiSetColor(m.ps(), 0x0000FF);
    os2::paintCoverage(*ps, 2, 2, 3, 2, mask, 3);
    EXPECT_EQ(m.at(2, 2), 0xFF80FFu) << "covered: inverted";
    EXPECT_EQ(m.at(3, 2), 0x8040FFu) << "half covered: inverted";
    EXPECT_EQ(m.at(3, 1), 0x000000u) << "less than half: left";
}
