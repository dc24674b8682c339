// A headless window painted through WinBeginPaint with boxes, lines, an area
// and a bitmap, written to <build>/test-output/os2-headless-window.png for a
// person to look at, and read back.
#include "support/test_output.h"
#include "support/window_spy.h"

#include <os2.h>

#include <cstdio>
#include <vector>

namespace {

namespace hl = os2::headless;

// The frame is sized with these, and the client's picture is expected to have the same size. The
// checks hold only while the client fills its frame, with title bar and border taking no room from
// it.
const LONG kWidth = 240;
const LONG kHeight = 160;

// A 4 x 2 picture in 24-bit bottom-up rows: red, green, blue, white, then
// black, yellow, cyan, magenta above.
HBITMAP makeBitmap(HPS hps)
{
    BITMAPINFOHEADER2 header{};
    header.cbFix = 40;
    header.cx = 4;
    header.cy = 2;
    header.cPlanes = 1;
    header.cBitCount = 24;
    // Bytes run blue, green, red, so 00 00 FF is red. A row of 4 pixels takes 12 bytes, already a
    // multiple of four, so it needs no padding.
    const BYTE rows[2][12] = {
        {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF},
        {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0xFF},
    };
    BITMAPINFO2 info{};
    info.cbFix = 40;
    info.cx = 4;
    info.cy = 2;
    info.cPlanes = 1;
    info.cBitCount = 24;
    return GpiCreateBitmap(hps, &header, CBM_INIT, &rows[0][0], &info);
}

// Must return void, because ASSERT_NE leaves the function with a plain return. Coordinates count
// from the lower-left corner, y upwards, and later shapes cover earlier ones, so the background
// comes first.
void paintPicture(HWND hwnd)
{
    RECTL update;
    HPS hps = WinBeginPaint(hwnd, 0, &update);
    ASSERT_NE(hps, 0u);
    // Switches colours from table indexes to 0xRRGGBB values; the numbers given to GpiSetColor
    // below depend on it.
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    GpiSetColor(hps, 0xF0F0E0);
    POINTL p{0, 0};
    GpiMove(hps, &p);
    // A box includes its far corner, hence the - 1: x from 0 to 239 makes 240 columns.
    p = {kWidth - 1, kHeight - 1};
    GpiBox(hps, DRO_FILL, &p, 0, 0);

    // Boxes: filled, outlined, rounded, an ellipse.
    GpiSetColor(hps, 0x3060C0);
    p = {10, 10};
    GpiMove(hps, &p);
    p = {59, 49};
    GpiBox(hps, DRO_OUTLINEFILL, &p, 0, 0);
    GpiSetColor(hps, 0xC03030);
    p = {70, 10};
    GpiMove(hps, &p);
    p = {119, 49};
    // The last two arguments are the full axes of the corner rounding. With 20 the corners use up
    // about 10 pixels at each end, so the bottom edge is straight at x = 94 and the pixel at
    // (70,10) stays background.
    GpiBox(hps, DRO_OUTLINE, &p, 20, 20);
    GpiSetColor(hps, 0x20A040);
    p = {130, 10};
    GpiMove(hps, &p);
    p = {189, 49};
    // The axes equal the box, 130 to 189 being 60 wide and 10 to 49 being 40 high, so the four
    // corners meet in an ellipse.
    GpiBox(hps, DRO_FILL, &p, 60, 40);

    // Lines: a fan from one point, and a dashed one.
    GpiSetColor(hps, 0x000000);
    // GpiLine leaves the current position at the line's end, so each pass moves back to the start.
    // The last pass, i = 4, ends at (90,70), which is probed later.
    for (LONG i = 0; i < 5; ++i) {
        p = {10, 150};
        GpiMove(hps, &p);
        p = {10 + i * 20, 70};
        GpiLine(hps, &p);
    }
    GpiSetLineType(hps, LINETYPE_SHORTDASH);
    p = {10, 60};
    GpiMove(hps, &p);
    p = {229, 60};
    GpiLine(hps, &p);
    // The line type stays set in the presentation space; left dashed, it would also apply to the
    // triangle's outline.
    GpiSetLineType(hps, LINETYPE_SOLID);

    // An area: a triangle, filled and outlined.
    GpiSetColor(hps, 0x8040A0);
    GpiBeginArea(hps, BA_BOUNDARY);
    p = {130, 70};
    GpiMove(hps, &p);
    POINTL tri[2] = {{229, 70}, {180, 150}};
    // Two sides are drawn here; GpiEndArea closes the figure back to (130,70).
    GpiPolyLine(hps, 2, tri);
    GpiEndArea(hps);

    // A bitmap, stretched 10 times.
    HBITMAP hbm = makeBitmap(hps);
    ASSERT_NE(hbm, 0u);
    // Unlike a box, this rectangle excludes its right and top edges: 200 to 240 gives 4 cells of
    // 10 columns, 10 to 30 gives 2 cells of 10 rows.
    RECTL dest{200, 10, 240, 30};
    WinDrawBitmap(hps, hbm, nullptr, reinterpret_cast<PPOINTL>(&dest), 0, 0, DBM_STRETCH);
    GpiDeleteBitmap(hbm);
    WinEndPaint(hps);
}

class WindowPicture : public spy::Test {};

TEST_F(WindowPicture, PaintedWindowIsWrittenAsPngAndReadBack)
{
    ULONG fcf = FCF_TITLEBAR | FCF_SIZEBORDER;
    HWND client = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Spy", "Picture", 0, 0, 1, &client);
    ASSERT_NE(frame, 0u);
    WinSetWindowPos(frame, HWND_TOP, 100, 100, kWidth, kHeight, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    int paints = 0;
    // Set before pump() runs the message loop, so it is in place when WM_PAINT is delivered.
    on(client, [&](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
        if (msg != WM_PAINT)
            return false;
        ++paints;
        paintPicture(hwnd);
        *r = 0;
        return true;
    });
    pump();
    // One paint covers the move, the size and the show. It also shows that painting validated the
    // window, as WM_PAINT would otherwise keep coming.
    ASSERT_EQ(paints, 1);

    os2::Surface picture;
    ASSERT_TRUE(hl::windowPixels(client, &picture));
    // Takes y from the bottom, as the drawing calls do, and lets surfaceRow turn it into a row of
    // the surface. The height comes from the surface passed in, since the screen's differs from
    // the window's.
    auto at = [&](const os2::Surface& s, int x, int y) { return s.row(os2::surfaceRow(s.height, y))[x]; };
    struct Probe { int x, y; uint32_t rgb; const char* what; };
    const Probe probes[] = {
        {5, 5, 0xF0F0E0, "background"},
        {10, 10, 0x3060C0, "filled box, lower-left corner"},
        {59, 49, 0x3060C0, "filled box, upper-right corner (inclusive)"},
        {60, 49, 0xF0F0E0, "just right of it"},
        {94, 10, 0xC03030, "rounded outline, middle of its bottom edge"},
        {94, 30, 0xF0F0E0, "inside the outline"},
        {70, 10, 0xF0F0E0, "the rounded corner is cut"},
        {160, 30, 0x20A040, "middle of the ellipse"},
        {10, 150, 0x000000, "the fan's start point"},
        {90, 70, 0x000000, "the last line's end point"},
        {10, 60, 0x000000, "first dash"},
        {14, 60, 0xF0F0E0, "first gap"},
        {180, 100, 0x8040A0, "inside the triangle"},
        {204, 14, 0xFF0000, "bitmap: red cell"},
        {214, 14, 0x00FF00, "bitmap: green cell"},
        {234, 24, 0xFF00FF, "bitmap: magenta cell"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(at(picture, p.x, p.y), p.rgb) << p.what << " at " << p.x << "," << p.y;

    const std::string path = qlmtest::testOutputPath("os2-headless-window.png");
    ASSERT_TRUE(hl::writePng(picture, path)) << path;
    os2::Surface back;
    ASSERT_TRUE(hl::readPng(path, &back));
    EXPECT_EQ(back.width, kWidth);
    EXPECT_EQ(back.height, kHeight);
    // PNG is lossless, so every pixel must survive the round trip.
    EXPECT_EQ(back.pixels, picture.pixels);
    std::printf("headless window: %s\n", path.c_str());

    // The screen shows the same picture at the frame's place.
    os2::Surface screen;
    ASSERT_TRUE(hl::screenPixels(&screen));
    // The red cell at (204,14) again, moved by the frame's position (100,100).
    EXPECT_EQ(at(screen, 100 + 204, 100 + 14), 0xFF0000u);
}

} // namespace
