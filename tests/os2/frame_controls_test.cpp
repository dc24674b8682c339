// Frame controls: where the menu bar, the scroll bars, the status strip and
// the client go, the WM_SIZE the client gets, and what the frame passes on.
#include "support/window_spy.h"

#include <os2.h>

#include "os2/core/core.h"

#include <cstring>

namespace {

// Builds frames whose client is a spy window, so that a test can compare both the places of the
// controls and the messages that reached the client.
class FrameControls : public spy::Test {
protected:
    // Registering the client's name lets trace text read "client". The frame has no size yet:
    // tests give it one with WinSetWindowPos, which also lays out its controls.
    HWND makeFrame(HWND parent, ULONG fcf, HWND* client)
    {
        HWND frame = WinCreateStdWindow(parent, 0, &fcf, "Spy", "Title", 0, 0, 7, client);
        if (*client)
            spy::state().names[*client] = "client";
        return frame;
    }

    static RECTL rectOf(HWND hwnd)
    {
        SWP swp;
        WinQueryWindowPos(hwnd, &swp);
        return RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
    }

    // The height of a line of the desktop's font: the window layer's
    // default font is as high as that.
    static LONG defaultFontHeight()
    {
        HPS hps = WinGetPS(HWND_DESKTOP);
        FONTMETRICS fm{};
        GpiQueryFontMetrics(hps, sizeof fm, &fm);
        WinReleasePS(hps);
        return fm.lMaxBaselineExt;
    }

    // The bar is created with no place or size of its own. FID_MENU as its id is how the frame
    // knows it, and creating it is enough to make the frame lay out again, with no sizing call in
    // between.
    HWND addMenuBar(HWND frame)
    {
        return WinCreateWindow(frame, WC_MENU, nullptr, WS_VISIBLE | MS_ACTIONBAR, 0, 0, 0, 0, frame, HWND_TOP,
                               FID_MENU, nullptr, nullptr);
    }
};

// Coordinates are the parent's, with the origin at the bottom left. The wanted rectangle lists
// left, bottom, right and top, and the window's size is added to its position to get the last two.
void expectRect(HWND hwnd, RECTL want, const char* what)
{
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp)) << what;
    EXPECT_EQ(swp.x, want.xLeft) << what;
    EXPECT_EQ(swp.y, want.yBottom) << what;
    EXPECT_EQ(swp.x + swp.cx, want.xRight) << what;
    EXPECT_EQ(swp.y + swp.cy, want.yTop) << what;
}

TEST_F(FrameControls, ScrollBarsOfAChildFrameCoverItsBorder)
{
    HWND parent = create(HWND_DESKTOP, "parent", 0, 0, 500, 400);
    struct Case { ULONG fcf; RECTL client; RECTL vert; RECTL horz; const char* what; };
    const LONG s = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    // The rectangles below are written out for bars 16 pixels thick, so another value would make
    // them all meaningless.
    ASSERT_EQ(s, 16);
    // The frame is 200 by 150 with a one-pixel border. With both bars, the client ends at 200 - 16
    // = 184 and at 150 - 1 = 149, while the vertical bar runs on to 200 and 150, over the border.
    // The bars leave the corner where they would meet empty. A lone vertical bar starts at 1,
    // above the bottom border, but a lone horizontal one takes the full width.
    const Case cases[] = {
        {0x12C0, {1, 16, 184, 149}, {184, 16, 200, 150}, {0, 0, 184, 16}, "both bars"},
        {0x1200, {1, 1, 199, 149}, {}, {}, "no bars"},
        {0x1240, {1, 1, 184, 149}, {184, 1, 200, 150}, {}, "vertical only"},
        {0x1280, {1, 16, 199, 149}, {}, {0, 0, 200, 16}, "horizontal only"},
    };
    for (const Case& c : cases) {
        HWND client = 0;
        HWND frame = makeFrame(parent, c.fcf, &client);
        ASSERT_NE(frame, 0u) << c.what;
        WinSetWindowPos(frame, 0, 10, 10, 200, 150, SWP_MOVE | SWP_SIZE | SWP_SHOW);
        expectRect(client, c.client, c.what);
        HWND vert = WinWindowFromID(frame, FID_VERTSCROLL);
        HWND horz = WinWindowFromID(frame, FID_HORZSCROLL);
        // Existence is checked in both directions, since the rectangles are compared just for bars
        // that exist.
        EXPECT_EQ(vert != 0, (c.fcf & FCF_VERTSCROLL) != 0) << c.what;
        EXPECT_EQ(horz != 0, (c.fcf & FCF_HORZSCROLL) != 0) << c.what;
        if (vert)
            expectRect(vert, c.vert, c.what);
        if (horz)
            expectRect(horz, c.horz, c.what);
        // The bars report to the frame, which passes their reports on.
        if (vert) {
            EXPECT_EQ(WinQueryWindow(vert, QW_OWNER), frame);
            spy::clearTrace();
            WinSendMsg(frame, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(0, SB_LINEDOWN));
            EXPECT_EQ(spy::traceText({WM_VSCROLL}), "WM_VSCROLL client") << c.what;
        }
        WinDestroyWindow(frame);
    }
}

TEST_F(FrameControls, MenuBarIsAsHighAsTheFontPlusFourAndTheClientGetsTheRest)
{
    HWND client = 0;
    HWND frame = makeFrame(HWND_DESKTOP, FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER, &client);
    WinSetWindowPos(frame, 0, 0, 0, 400, 300, SWP_SIZE);
    // Cleared after the first sizing, so that the one WM_SIZE counted below comes from adding the
    // bar.
    spy::clearTrace();
    HWND bar = addMenuBar(frame);
    ASSERT_NE(bar, 0u);
    const LONG barHeight = defaultFontHeight() + 4;
    expectRect(bar, {0, 300 - barHeight, 400, 300}, "menu bar");
    expectRect(client, {0, 0, 400, 300 - barHeight}, "client");
    auto sizes = spy::messagesOf(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    // The first parameter holds the old size and the second the new one: with a font 16 high, the
    // bar takes 20 and the height goes from 300 to 280.
    EXPECT_EQ(SHORT1FROMMP(sizes[0].mp1), 400);
    EXPECT_EQ(SHORT2FROMMP(sizes[0].mp1), 300);
    EXPECT_EQ(SHORT2FROMMP(sizes[0].mp2), 300 - barHeight);

    // The top-level window's own arithmetic: a frame as high as the client
    // it wants plus the bar leaves the client exactly that.
    spy::clearTrace();
    WinSetWindowPos(frame, 0, 0, 0, 400, 300 + barHeight, SWP_SIZE);
    expectRect(client, {0, 0, 400, 300}, "client after sizing");
    sizes = spy::messagesOf(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(sizes[0].mp2), 400);
    EXPECT_EQ(SHORT2FROMMP(sizes[0].mp2), 300);

    // A font given to the frame reaches the bar, and the frame lays out again.
    const char* font = "12.Helv";
    WinSetPresParam(frame, PP_FONTNAMESIZE, std::strlen(font), const_cast<char*>(font));
    // Points to pixels at 96 dpi; adding 36, half of 72, rounds to nearest. Here 1188 / 72 gives
    // 16, so the bar becomes 20 high.
    const LONG twelvePoints = (12 * 96 + 36) / 72;
    expectRect(bar, {0, 300 + barHeight - (twelvePoints + 4), 400, 300 + barHeight}, "bar in 12 points");
    expectRect(client, {0, 0, 400, 300 + barHeight - (twelvePoints + 4)}, "client under a 12-point bar");
}

TEST_F(FrameControls, StatusStripLiesBelowTheClient)
{
    HWND client = 0;
    HWND frame = makeFrame(HWND_DESKTOP, FCF_TITLEBAR | FCF_DBE_APPSTAT, &client);
    WinSetWindowPos(frame, 0, 0, 0, 300, 200, SWP_SIZE);
    HWND strip = WinWindowFromID(frame, FID_DBE_APPSTAT);
    ASSERT_NE(strip, 0u);
    // The strip adds two pixels to the font's height where the menu bar adds four. With a font 16
    // high in this frame of 200, the strip ends at 18, the bar starts at 180 and the client lies
    // between.
    const LONG stripHeight = defaultFontHeight() + 2;
    expectRect(strip, {0, 0, 300, stripHeight}, "strip");
    HWND bar = addMenuBar(frame);
    const LONG barHeight = defaultFontHeight() + 4;
    expectRect(bar, {0, 200 - barHeight, 300, 200}, "bar");
    expectRect(client, {0, stripHeight, 300, 200 - barHeight}, "client between them");
}

TEST_F(FrameControls, DecorationValuesStillCountAroundTheControls)
{
    os2::setSysValue(SV_CYTITLEBAR, 20);
    os2::setSysValue(SV_CXSIZEBORDER, 4);
    os2::setSysValue(SV_CYSIZEBORDER, 4);
    HWND client = 0;
    HWND frame = makeFrame(HWND_DESKTOP, FCF_TITLEBAR | FCF_SIZEBORDER, &client);
    WinSetWindowPos(frame, 0, 0, 0, 400, 300, SWP_SIZE);
    HWND bar = addMenuBar(frame);
    const LONG barHeight = defaultFontHeight() + 4;
    // The frame's top loses the border and the title bar, 300 - 4 - 20 = 276, and its right side
    // the border, 400 - 4 = 396. The menu bar hangs from that inner edge, not from the frame's
    // own.
    expectRect(bar, {4, 276 - barHeight, 396, 276}, "bar under the title bar");
    expectRect(client, {4, 4, 396, 276 - barHeight}, "client");
}

} // namespace
