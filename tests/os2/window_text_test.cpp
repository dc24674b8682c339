// Text on the presentation spaces of windows: the desktop's (where the window
// layer reads the font table and the default font) and a window's own,
// clipped as the window is.
#include "support/window_spy.h"

#include "os2/host/headless.h"
#include <os2.h>

#include <cstring>

namespace {

namespace hl = os2::headless;

class WindowText : public spy::Test {};

TEST_F(WindowText, TheDesktopOffersTheFontTableAndTheDefaultFont)
{
    HPS desktop = WinGetPS(HWND_DESKTOP);
    ASSERT_NE(desktop, 0u);
    LONG none = 0;
    EXPECT_GT(GpiQueryFonts(desktop, QF_PUBLIC | QF_PRIVATE, nullptr, &none, sizeof(FONTMETRICS), nullptr), 40);
    FONTMETRICS fm = {};
    ASSERT_TRUE(GpiQueryFontMetrics(desktop, sizeof fm, &fm));
    EXPECT_STREQ(fm.szFamilyname, "System Proportional");
    EXPECT_EQ(fm.fsSelection & (FM_SEL_BOLD | FM_SEL_ITALIC), 0);
    EXPECT_EQ(fm.lMaxBaselineExt, fm.lMaxAscender + fm.lMaxDescender);
    EXPECT_GT(fm.lMaxBaselineExt, fm.lEmHeight);
    POINTL box[TXTBOX_COUNT];
    ASSERT_TRUE(GpiQueryTextBox(desktop, 1, "n", TXTBOX_COUNT, box));
    EXPECT_GT(box[TXTBOX_CONCAT].x, 0);
    WinReleasePS(desktop);
}

TEST_F(WindowText, TextInAWindowStaysOutOfItsChildren)
{
    HWND w = create(HWND_DESKTOP, "w", 0, 0, 160, 40, WS_VISIBLE | WS_CLIPCHILDREN);
    HWND child = create(w, "child", 60, 0, 40, 40);
    pump();
    const uint32_t childBefore = hl::pixelAt(child, 5, 20);

    HPS ps = WinGetPS(w);
    ASSERT_NE(ps, 0u);
    GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
    GpiSetColor(ps, 0x000080);
    GpiSetBackColor(ps, 0xFFFFFF);
    const char* text = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    POINTL start = {2, 12};
    POINTL box[TXTBOX_COUNT];
    GpiQueryTextBox(ps, LONG(std::strlen(text)), text, TXTBOX_COUNT, box);
    ASSERT_GT(box[TXTBOX_CONCAT].x, 160);   // the line runs under the child and out of the window
    RECTL cell = {2, 12 + box[TXTBOX_BOTTOMLEFT].y + 1, 2 + box[TXTBOX_CONCAT].x, 12 + box[TXTBOX_TOPLEFT].y + 1};
    EXPECT_EQ(GpiCharStringPosAt(ps, &start, &cell, CHS_OPAQUE, LONG(std::strlen(text)), text, nullptr), GPI_OK);
    WinReleasePS(ps);

    // Ink (the navy, or blends of it with the white cell, bluer than they are
    // red) left and right of the child, none in it.
    auto inked = [&](LONG x, LONG y) {
        uint32_t p = hl::pixelAt(w, x, y);
        return int(p & 0xFF) - int(p >> 16) >= 0x20;
    };
    int left = 0, right = 0;
    for (LONG y = 0; y < 40; ++y) {
        for (LONG x = 0; x < 60; ++x)
            left += inked(x, y);
        for (LONG x = 100; x < 160; ++x)
            right += inked(x, y);
    }
    EXPECT_GT(left, 100);
    EXPECT_GT(right, 100);
    for (LONG x = 0; x < 40; ++x)
        for (LONG y = 0; y < 40; ++y)
            ASSERT_EQ(hl::pixelAt(child, x, y), childBefore) << x << "," << y;
}

} // namespace
