// Presentation spaces and device contexts of windows, the screen's
// presentation space, the system bitmaps and the display's capabilities,
// on the headless window system.
#include "support/window_spy.h"

#include <os2.h>

#include "os2/gpi/bitmap.h"
#include "os2/gpi/windowps.h"

namespace {

namespace hl = os2::headless;

constexpr uint32_t kInk = 0x3366CC;

// Tests draw through the Gpi calls and check by reading pixels straight from the window system or
// the bitmap, so a fault in drawing is not hidden by reading through the same calls.
class GpiWindow : public spy::Test {
protected:
    void fillBox(HPS ps, LONG x0, LONG y0, LONG x1, LONG y1, uint32_t rgb)
    {
        // This puts the space into RGB mode, so that the colour below is a value and not an index.
        // The space stays in that mode after the call.
        GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
        GpiSetColor(ps, LONG(rgb));
        POINTL a = {x0, y0}, b = {x1, y1};
        // The current position is one corner and GpiBox takes the opposite one. Both corners are
        // part of the box: (0, 0) to (9, 9) fills 100 pixels.
        GpiMove(ps, &a);
        GpiBox(ps, DRO_FILL, &b, 0, 0);
    }
    // Makes the window's pixels white without drawing calls, after the
    // core's own erasing.
    void clear(HWND hwnd)
    {
        pump();
        os2::WindowTarget t;
        ASSERT_TRUE(os2::windowTarget(hwnd, &t));
        ASSERT_NE(t.surface, nullptr);
        // The fill covers the whole surface, so clear(top) whitens the pixels of its children as
        // well, which several tests count on.
        std::fill(t.surface->pixels.begin(), t.surface->pixels.end(), 0xFFFFFFu);
    }
    // Here y counts from the bottom, and surfaceRow turns it into a row of the stored pixels. The
    // caller passes a live bitmap and a point inside it.
    uint32_t bitmapPixel(HBITMAP hbm, int x, int y)
    {
        os2::Bitmap* b = os2::bitmapOf(hbm);
        return b->pixels.row(os2::surfaceRow(b->pixels.height, y))[x];
    }
};

uint32_t pixel(HWND hwnd, LONG x, LONG y)
{
    return hl::pixelAt(hwnd, x, y);
}

} // namespace

TEST_F(GpiWindow, GetPSDrawsInWindowCoordinatesClippedToTheWindow)
{
    HWND top = create(HWND_DESKTOP, "top", 100, 100, 60, 40);
    HWND child = create(top, "child", 10, 5, 20, 10);
    clear(top);
    HPS ps = WinGetPS(child);
    ASSERT_NE(ps, 0u);
    // Far larger than the child: only its 20 x 10 pixels change.
    fillBox(ps, -100, -100, 100, 100, kInk);
    ASSERT_TRUE(WinReleasePS(ps));
    // The first release ended the space, so a second one for the same handle fails.
    EXPECT_FALSE(WinReleasePS(ps));
    EXPECT_EQ(pixel(child, 0, 0), kInk);
    EXPECT_EQ(pixel(child, 19, 9), kInk);
    // The child covers columns 10 to 29 and rows 5 to 14 of its parent. The three white points
    // below lie one pixel to its left, to its right and above it.
    EXPECT_EQ(pixel(top, 10, 5), kInk);
    EXPECT_EQ(pixel(top, 9, 5), 0xFFFFFFu);
    EXPECT_EQ(pixel(top, 30, 5), 0xFFFFFFu);
    EXPECT_EQ(pixel(top, 10, 15), 0xFFFFFFu);
}

TEST_F(GpiWindow, ClipChildrenKeepsTheParentOffItsChildren)
{
    HWND top = create(HWND_DESKTOP, "top", 0, 0, 40, 40, WS_VISIBLE | WS_CLIPCHILDREN);
    HWND child = create(top, "child", 10, 10, 10, 10);
    clear(top);
    HPS ps = WinGetPS(top);
    // The box crosses the child at 10 to 19, so the parent must be inked on both sides of it while
    // the child stays white.
    fillBox(ps, 0, 0, 39, 39, kInk);
    WinReleasePS(ps);
    EXPECT_EQ(pixel(top, 5, 5), kInk);
    EXPECT_EQ(pixel(child, 5, 5), 0xFFFFFFu);
    EXPECT_EQ(pixel(top, 25, 25), kInk);
}

TEST_F(GpiWindow, AWindowPresentationSpaceFollowsItsWindow)
{
    HWND top = create(HWND_DESKTOP, "top", 0, 0, 60, 60);
    HWND child = create(top, "child", 0, 0, 10, 10);
    HDC dc = WinOpenWindowDC(child);
    HPS ps = GpiCreatePS(hab, dc, nullptr, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    ASSERT_NE(ps, 0u);
    // The window moves after the space was made, so the space must use the window's place at the
    // time of drawing and not the one it was made with.
    WinSetWindowPos(child, HWND_TOP, 30, 40, 10, 10, SWP_MOVE);
    clear(top);
    // A box of a single pixel at the child's origin shows exactly where that origin is: (30, 40)
    // in the parent.
    fillBox(ps, 0, 0, 0, 0, kInk);
    EXPECT_EQ(pixel(top, 30, 40), kInk);
    EXPECT_EQ(pixel(top, 0, 0), 0xFFFFFFu);
    GpiDestroyPS(ps);
}

TEST_F(GpiWindow, OneDeviceContextPerWindowAndNoneForOthers)
{
    HWND a = create(HWND_DESKTOP, "a", 0, 0, 10, 10);
    HWND b = create(HWND_DESKTOP, "b", 20, 0, 10, 10);
    // The query only reports a context that is already open; it does not make one.
    EXPECT_EQ(WinQueryWindowDC(a), 0u);
    HDC dc = WinOpenWindowDC(a);
    ASSERT_NE(dc, 0u);
    EXPECT_EQ(WinOpenWindowDC(a), dc);
    EXPECT_EQ(WinQueryWindowDC(a), dc);
    EXPECT_NE(WinOpenWindowDC(b), dc);
    EXPECT_EQ(DevCloseDC(dc), DEV_ERROR) << "it ends with its window";
    // A handle that names no window gives 0 for the context and for the space.
    EXPECT_EQ(WinOpenWindowDC(987654), 0u);
    EXPECT_EQ(WinGetPS(987654), 0u);
}

TEST_F(GpiWindow, TheDesktopHasAPresentationSpaceAndAContextThatDrawNothing)
{
    HPS ps = WinGetPS(HWND_DESKTOP);
    ASSERT_NE(ps, 0u);
    // This has to come before fillBox, which switches the space to RGB mode.
    EXPECT_EQ(GpiQueryRGBColor(ps, 0, CLR_PINK), 0xFF00FF) << "index mode";
    fillBox(ps, 0, 0, 2000, 2000, kInk);
    WinReleasePS(ps);
    HDC dc = WinOpenWindowDC(HWND_DESKTOP);
    ASSERT_NE(dc, 0u);
    LONG bits = 0;
    EXPECT_TRUE(DevQueryCaps(dc, CAPS_COLOR_BITCOUNT, 1, &bits));
    EXPECT_EQ(bits, 24);
}

TEST_F(GpiWindow, APaintClipLimitsDrawingFurther)
{
    HWND top = create(HWND_DESKTOP, "top", 0, 0, 20, 20);
    clear(top);
    // The right and top edges are exclusive: the clip covers 2 to 5 both ways, so (5, 5) is drawn
    // and (6, 6) is not.
    HPS ps = os2::createWindowPS(top, {{2, 2, 6, 6}});
    ASSERT_NE(ps, 0u);
    fillBox(ps, 0, 0, 19, 19, kInk);
    EXPECT_EQ(pixel(top, 2, 2), kInk);
    EXPECT_EQ(pixel(top, 5, 5), kInk);
    EXPECT_EQ(pixel(top, 6, 6), 0xFFFFFFu);
    // An empty list lifts the limit; it does not mean that nothing may be drawn. The second colour
    // tells this fill from the first.
    os2::setWindowPSClip(ps, {});
    fillBox(ps, 0, 0, 19, 19, 0x00AA00);
    EXPECT_EQ(pixel(top, 19, 19), 0x00AA00u);
    os2::destroyWindowPS(ps);
    EXPECT_FALSE(GpiSetColor(ps, 0));
}

TEST_F(GpiWindow, DestroyingTheWindowEndsItsPresentationSpacesAndContext)
{
    HWND top = create(HWND_DESKTOP, "top", 0, 0, 20, 20);
    HPS cached = WinGetPS(top);
    HDC dc = WinOpenWindowDC(top);
    // One space comes from WinGetPS and one is tied to the device context, so both kinds are
    // tested. Neither is released at the end, since destroying the window has already ended them.
    HPS onDc = GpiCreatePS(hab, dc, nullptr, PU_PELS | GPIA_ASSOC);
    WinDestroyWindow(top);
    EXPECT_FALSE(GpiSetColor(cached, CLR_RED));
    EXPECT_FALSE(GpiSetColor(onDc, CLR_RED));
    LONG bits;
    EXPECT_FALSE(DevQueryCaps(dc, CAPS_COLOR_BITCOUNT, 1, &bits));
    EXPECT_EQ(WinQueryWindowDC(top), 0u);
}

TEST_F(GpiWindow, BlitsMoveMemoryToWindowsAndWindowsToMemory)
{
    HWND top = create(HWND_DESKTOP, "top", 0, 0, 30, 30);
    clear(top);
    HDC mdc = DevOpenDC(hab, OD_MEMORY, "*", 0, nullptr, 0);
    HPS mps = GpiCreatePS(hab, mdc, nullptr, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    BITMAPINFOHEADER2 h = {};
    // Sixteen bytes is the short form of the header, which ends after cBitCount; the fields behind
    // it are not used.
    h.cbFix = 16;
    h.cx = 10;
    h.cy = 10;
    h.cPlanes = 1;
    h.cBitCount = 8;
    HBITMAP hbm = GpiCreateBitmap(mps, &h, 0, nullptr, nullptr);
    GpiSetBitmap(mps, hbm);
    fillBox(mps, 0, 0, 9, 9, kInk);
    // The lower left quarter gets a second colour, so that a blit that is shifted or upside down
    // shows up.
    fillBox(mps, 0, 0, 4, 4, 0x123456);
    // The canvas's flush: memory to window, three points.
    HPS wps = WinGetPS(top);
    // The first two points are the target's lower left and its exclusive upper right, the third is
    // the source's lower left. Without a fourth point the size is kept, so pixels 10 to 19 are
    // written.
    POINTL toWindow[3] = {{10, 10}, {20, 20}, {0, 0}};
    EXPECT_EQ(GpiBitBlt(wps, mps, 3, toWindow, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    EXPECT_EQ(pixel(top, 10, 10), 0x123456u);
    EXPECT_EQ(pixel(top, 19, 19), kInk);
    EXPECT_EQ(pixel(top, 20, 20), 0xFFFFFFu);
    // And back: the window's pixels into the bitmap.
    POINTL toMemory[3] = {{0, 0}, {10, 10}, {15, 15}};
    EXPECT_EQ(GpiBitBlt(mps, wps, 3, toMemory, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    EXPECT_EQ(bitmapPixel(hbm, 0, 0), kInk);
    EXPECT_EQ(bitmapPixel(hbm, 9, 9), 0xFFFFFFu);
    WinReleasePS(wps);
    GpiDestroyPS(mps);
    DevCloseDC(mdc);
    // The bitmap goes last, after the space it was selected into.
    GpiDeleteBitmap(hbm);
}

TEST_F(GpiWindow, TheScreenPresentationSpaceSeesWindowsOverTheDesktop)
{
    HWND top = create(HWND_DESKTOP, "top", 200, 100, 20, 20);
    clear(top);
    HPS wps = WinGetPS(top);
    fillBox(wps, 0, 0, 19, 19, kInk);
    WinReleasePS(wps);
    HDC mdc = DevOpenDC(hab, OD_MEMORY, "*", 0, nullptr, 0);
    HPS mps = GpiCreatePS(hab, mdc, nullptr, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    LONG formats[2];
    // The first pair returned is the number of planes and the bits per pixel that suit the device
    // best.
    GpiQueryDeviceBitmapFormats(mps, 2, formats);
    BITMAPINFOHEADER2 h = {};
    h.cbFix = 16;
    h.cx = 30;
    h.cy = 30;
    h.cPlanes = USHORT(formats[0]);
    h.cBitCount = USHORT(formats[1]);
    HBITMAP hbm = GpiCreateBitmap(mps, &h, 0, nullptr, nullptr);
    GpiSetBitmap(mps, hbm);
    // The balloon's capture: the screen under a rectangle from (190, 90).
    HPS screen = WinGetScreenPS(HWND_DESKTOP);
    ASSERT_NE(screen, 0u);
    // The window begins at (200, 100), 10 pixels right of and above the captured corner, so it
    // fills bitmap pixels 10 to 29 and the rest shows the desktop.
    POINTL capture[3] = {{0, 0}, {30, 30}, {190, 90}};
    EXPECT_EQ(GpiBitBlt(mps, screen, 3, capture, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    uint32_t desktop = uint32_t(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0));
    EXPECT_EQ(bitmapPixel(hbm, 10, 10), kInk);
    EXPECT_EQ(bitmapPixel(hbm, 29, 29), kInk);
    EXPECT_EQ(bitmapPixel(hbm, 5, 5), desktop);
    // It is a source only.
    fillBox(screen, 0, 0, 1023, 767, 0x00FF00);
    EXPECT_EQ(pixel(top, 5, 5), kInk);
    EXPECT_TRUE(WinReleasePS(screen));
    GpiDestroyPS(mps);
    DevCloseDC(mdc);
    GpiDeleteBitmap(hbm);
}

TEST_F(GpiWindow, SystemBitmapsHaveTheirNaturalSizesAndAreKept)
{
    struct Case {
        LONG id, cx, cy;
    };
    // thick is the size across the scroll bar and arrow the size along it, so width and height
    // change places between the vertical and the horizontal arrows.
    LONG thick = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) - 2;
    LONG arrow = WinQuerySysValue(HWND_DESKTOP, SV_CXHSCROLLARROW);
    const Case cases[] = {{SBMP_SBUPARROW, thick, arrow},
                          {SBMP_SBDNARROW, thick, arrow},
                          {SBMP_SBLFARROW, arrow, thick},
                          {SBMP_SBRGARROW, arrow, thick}};
    for (const Case& c : cases) {
        HBITMAP hbm = WinGetSysBitmap(HWND_DESKTOP, c.id);
        ASSERT_NE(hbm, 0u) << c.id;
        BITMAPINFOHEADER p = {};
        GpiQueryBitmapParameters(hbm, &p);
        EXPECT_EQ(p.cx, c.cx) << c.id;
        EXPECT_EQ(p.cy, c.cy) << c.id;
        EXPECT_EQ(WinGetSysBitmap(HWND_DESKTOP, c.id), hbm) << "fetched once, the same handle";
        EXPECT_FALSE(GpiDeleteBitmap(hbm)) << "never freed";
    }
    // The up arrow points up: its ink is widest at the bottom of the
    // triangle and one pixel at the apex.
    HBITMAP up = WinGetSysBitmap(HWND_DESKTOP, SBMP_SBUPARROW);
    uint32_t ink = uint32_t(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDEFAULT, 0));
    int lowest = -1, highest = -1, lowWidth = 0, highWidth = 0;
    // The rows are read from the bottom up. The first row with ink sets lowest once, while highest
    // is overwritten by each later one and ends at the top.
    for (int y = 0; y < arrow; ++y) {
        int width = 0;
        for (int x = 0; x < thick; ++x)
            width += bitmapPixel(up, x, y) == ink;
        if (width && lowest < 0) {
            lowest = y;
            lowWidth = width;
        }
        if (width) {
            highest = y;
            highWidth = width;
        }
    }
    EXPECT_GT(lowWidth, highWidth);
    EXPECT_EQ(highWidth, 1);
    EXPECT_LT(lowest, highest);
    // An id that names no system bitmap gives 0.
    EXPECT_EQ(WinGetSysBitmap(HWND_DESKTOP, 47), 0u);
}

TEST_F(GpiWindow, TheCheckBoxGridHasUncheckedAndCheckedCells)
{
    HBITMAP grid = WinGetSysBitmap(HWND_DESKTOP, SBMP_CHECKBOXES);
    ASSERT_NE(grid, 0u);
    BITMAPINFOHEADER p = {};
    GpiQueryBitmapParameters(grid, &p);
    // The grid has three rows of square cells, so a third of its height is the side of a cell.
    ASSERT_EQ(p.cy % 3, 0);
    int c = p.cy / 3;
    EXPECT_GE(p.cx, 2 * c);
    uint32_t ink = uint32_t(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWTEXT, 0));
    uint32_t field = uint32_t(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0));
    // The centre of each cell: white unchecked, ink checked, for the radio
    // row (c..2c) and the check-box row (2c..3c).
    for (int row : {1, 2}) {
        // With cells of 13, the centre line of row 2 is 26 + 6 = 32.
        int y = row * c + c / 2;
        EXPECT_EQ(bitmapPixel(grid, c / 2, y), field) << row;
        // A mark need not cover the exact centre, so ink is counted in the 25 pixels around it and
        // more than two are enough.
        int inked = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                inked += bitmapPixel(grid, c + c / 2 + dx, y + dy) == ink;
        EXPECT_GT(inked, 2) << row;
    }
    // One cell drawn the way a drawn check button does it.
    HWND top = create(HWND_DESKTOP, "top", 0, 0, 40, 40);
    clear(top);
    HPS ps = WinGetPS(top);
    // This is the second column of the top row, with right and top exclusive: for cells of 13 it
    // is {13, 26, 26, 39}.
    RECTL checked = {c, 2 * c, 2 * c, 3 * c};
    POINTL at = {5, 5};
    ASSERT_TRUE(WinDrawBitmap(ps, grid, &checked, &at, CLR_BACKGROUND, CLR_BACKGROUND, DBM_NORMAL));
    WinReleasePS(ps);
    for (int y = 0; y < c; ++y)
        for (int x = 0; x < c; ++x)
            EXPECT_EQ(pixel(top, 5 + x, 5 + y), bitmapPixel(grid, c + x, 2 * c + y));
    // The first column to the right of the drawn cell stays white, so only the asked part of the
    // grid was copied.
    EXPECT_EQ(pixel(top, 5 + c, 5), 0xFFFFFFu);
}

TEST(GpiDisplay, ReportsTheHostsColourDepth)
{
    // The variable and the host's depth are set before WinInitialize, so they already hold when
    // the window system starts. The test uses no fixture and makes its own anchor block.
    setenv("QLM_HEADLESS", "1", 1);
    hl::setColorBitCount(8);
    HAB hab = WinInitialize(0);
    ASSERT_NE(hab, 0u);
    HDC dc = DevOpenDC(hab, OD_MEMORY, "*", 0, nullptr, 0);
    LONG caps[2] = {};
    // Two values are asked for from CAPS_COLOR_PLANES on, so the bit count, the next index, lands
    // in caps[1].
    DevQueryCaps(dc, CAPS_COLOR_PLANES, 2, caps);
    EXPECT_EQ(caps[0], 1);
    EXPECT_EQ(caps[1], 8);
    // The layer's own setting holds over the host's.
    qlmSetColorBitCount(16);
    DevQueryCaps(dc, CAPS_COLOR_BITCOUNT, 1, caps);
    EXPECT_EQ(caps[0], 16);
    // Zero takes the layer's own setting away, and the host's 8 bits show again.
    qlmSetColorBitCount(0);
    DevQueryCaps(dc, CAPS_COLOR_BITCOUNT, 1, caps);
    EXPECT_EQ(caps[0], 8);
    DevCloseDC(dc);
    WinTerminate(hab);
    // The host's depth outlives this test, and another test expects 24 bits, so it is put back.
    hl::setColorBitCount(24);
}

// A presentation space kept across changes of the window tree draws where
// the windows are now: a parent around its children, a window below its
// siblings, each change followed by drawing the whole window and a small
// part of it (a part that meets a child and one that meets none).
TEST_F(GpiWindow, KeptPresentationSpacesFollowEveryChangeOfTheTree)
{
    constexpr uint32_t kWhite = 0xFFFFFF;
    struct Case {
        const char* change;
        void (*apply)(HWND a);
        bool inkAtOldA;   // (12, 12), where a stood
        bool inkAtNewA;   // (42, 12), where a is moved to
        bool inkInBUnderA;   // b's pixel (2, 2), which a covers after it is raised and grown
    };
    // In top's pixels a starts at 10 to 19 and b at 25 to 34. Sized to 40 by 10, a covers columns
    // 10 to 49 and so both test points. Grown to 18 by 18 it reaches 27, which is just b's pixel
    // (2, 2).
    const Case cases[] = {
        {"nothing", [](HWND) {}, false, true, true},
        {"move", [](HWND a) { WinSetWindowPos(a, 0, 40, 10, 0, 0, SWP_MOVE); }, true, false, true},
        {"hide", [](HWND a) { WinShowWindow(a, FALSE); }, true, true, true},
        {"destroy", [](HWND a) { WinDestroyWindow(a); }, true, true, true},
        {"size", [](HWND a) { WinSetWindowPos(a, 0, 0, 0, 40, 10, SWP_SIZE); }, false, false, true},
        {"raise and grow",
         [](HWND a) { WinSetWindowPos(a, HWND_TOP, 0, 0, 18, 18, SWP_SIZE | SWP_ZORDER); }, false, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        HWND top = create(HWND_DESKTOP, "top", 0, 0, 60, 60, WS_VISIBLE | WS_CLIPCHILDREN);
        HWND a = create(top, "a", 10, 10, 10, 10);
        HWND b = create(top, "b", 25, 25, 10, 10, WS_VISIBLE | WS_CLIPSIBLINGS);
        // Both spaces are made before the change and kept across it; new ones would not show
        // whether an old one follows the tree.
        HPS onTop = GpiCreatePS(hab, WinOpenWindowDC(top), nullptr, PU_PELS | GPIA_ASSOC);
        HPS onB = GpiCreatePS(hab, WinOpenWindowDC(b), nullptr, PU_PELS | GPIA_ASSOC);
        clear(top);
        // This first drawing makes each space work out its visible part for the old tree, so a
        // part that was kept and not renewed would show after the change.
        fillBox(onTop, 0, 0, 59, 59, kInk);
        fillBox(onB, 0, 0, 9, 9, kInk);
        ASSERT_EQ(pixel(top, 12, 12), kWhite);
        c.apply(a);
        // The surface is whitened again, so any ink found below comes from drawing after the
        // change.
        clear(top);
        // A part next to a first (no child in it), then around it, then
        // the rest of the window.
        fillBox(onTop, 0, 0, 5, 5, kInk);
        fillBox(onTop, 8, 8, 22, 22, kInk);
        fillBox(onTop, 0, 0, 59, 59, kInk);
        fillBox(onB, 0, 0, 9, 9, kInk);
        EXPECT_EQ(pixel(top, 2, 2), kInk);
        // The colour test is turned into a bool, so one line checks both outcomes: ink where the
        // parent is free, none where a covers it.
        EXPECT_EQ(pixel(top, 12, 12) == kInk, c.inkAtOldA);
        EXPECT_EQ(pixel(top, 42, 12) == kInk, c.inkAtNewA);
        // This is b's pixel (8, 8), which a does not cover in any of the cases. The parent leaves
        // out its children, so the ink can only come from onB.
        EXPECT_EQ(pixel(top, 33, 33), kInk) << "b's own drawing";
        EXPECT_EQ(pixel(top, 50, 50), kInk);
        if (c.inkInBUnderA)
            EXPECT_EQ(pixel(b, 2, 2), kInk);
        else
            EXPECT_EQ(pixel(b, 2, 2), kWhite) << "a lies above b now";
        GpiDestroyPS(onTop);
        GpiDestroyPS(onB);
        WinDestroyWindow(top);
    }
}
