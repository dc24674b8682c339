// Frame windows without frame controls: the client's place and size, the
// messages a frame passes on, closing, and the desktop side of a top-level
// frame.
#include "support/window_spy.h"

#include "os2/core/core.h"

namespace {

namespace hl = os2::headless;

// Frames here have a client but no bars or strip, so the client's rectangle depends on the
// decoration alone.
class Frames : public spy::Test {
protected:
    // A frame is created hidden unless the test passes WS_VISIBLE. The client is named so that it
    // can be recognised in trace text.
    HWND makeFrame(ULONG fcf, HWND* client, ULONG style = 0)
    {
        HWND frame = WinCreateStdWindow(HWND_DESKTOP, style, &fcf, "Spy", "Title", 0, 0, 8192, client);
        if (*client)
            spy::state().names[*client] = "client";
        return frame;
    }
};

TEST_F(Frames, ClientFillsTheFrameLessItsDecoration)
{
    struct Case { ULONG fcf; LONG titleBar, sizeBorder, dlgFrame; RECTL client; const char* what; };
    // With a title bar of 20 and a sizing border of 4, the client ends at 400 - 4 = 396 and 300 -
    // 4 - 20 = 276. The dialog border uses its own thickness of 3 instead, giving 397 and 277. The
    // last row sets the same values, but its flags ask for neither a title bar nor those borders,
    // so one pixel is taken from each side.
    const Case cases[] = {
        {0, 0, 0, 0, {0, 0, 400, 300}, "no decoration"},
        {FCF_TITLEBAR | FCF_SIZEBORDER, 0, 0, 0, {0, 0, 400, 300}, "the desktop draws it"},
        {FCF_TITLEBAR | FCF_SIZEBORDER, 20, 4, 0, {4, 4, 396, 276}, "with set thicknesses"},
        {FCF_TITLEBAR | FCF_DLGBORDER, 20, 4, 3, {3, 3, 397, 277}, "dialog border"},
        {FCF_BORDER, 20, 4, 3, {1, 1, 399, 299}, "a one-pixel border"},
    };
    for (const Case& c : cases) {
        // The values are set again for each row, before its frame exists, so that no row is
        // measured with the thicknesses of the one before.
        os2::setSysValue(SV_CYTITLEBAR, c.titleBar);
        os2::setSysValue(SV_CXSIZEBORDER, c.sizeBorder);
        os2::setSysValue(SV_CYSIZEBORDER, c.sizeBorder);
        os2::setSysValue(SV_CXDLGFRAME, c.dlgFrame);
        os2::setSysValue(SV_CYDLGFRAME, c.dlgFrame);
        HWND client = 0;
        HWND frame = makeFrame(c.fcf, &client);
        ASSERT_NE(frame, 0u) << c.what;
        WinSetWindowPos(frame, 0, 0, 0, 400, 300, SWP_SIZE);
        SWP swp;
        WinQueryWindowPos(client, &swp);
        EXPECT_EQ(swp.x, c.client.xLeft) << c.what;
        EXPECT_EQ(swp.y, c.client.yBottom) << c.what;
        EXPECT_EQ(swp.x + swp.cx, c.client.xRight) << c.what;
        EXPECT_EQ(swp.y + swp.cy, c.client.yTop) << c.what;
        EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), client);
        EXPECT_EQ(WinQueryWindow(client, QW_OWNER), frame);
        WinDestroyWindow(frame);
    }
}

TEST_F(Frames, SizingSendsTheClientWmSizeWithOldAndNewSize)
{
    HWND client = 0;
    HWND frame = makeFrame(FCF_TITLEBAR, &client);
    WinSetWindowPos(frame, 0, 0, 0, 400, 300, SWP_SIZE);
    spy::clearTrace();
    WinSetWindowPos(frame, 0, 0, 0, 500, 320, SWP_SIZE);
    auto sizes = spy::messagesOf(WM_SIZE);
    // Exactly one message is expected, carrying the old size in its first parameter and the new
    // size in the second.
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(sizes[0].mp1), 400);
    EXPECT_EQ(SHORT2FROMMP(sizes[0].mp1), 300);
    EXPECT_EQ(SHORT1FROMMP(sizes[0].mp2), 500);
    EXPECT_EQ(SHORT2FROMMP(sizes[0].mp2), 320);
    // The same size again lays out again and sends nothing.
    spy::clearTrace();
    WinSetWindowPos(frame, 0, 0, 0, 500, 320, SWP_SIZE);
    EXPECT_TRUE(spy::messagesOf(WM_SIZE).empty());
    // Sizes beyond 16 bits survive.
    WinSetWindowPos(frame, 0, 0, 0, 500, 70000, SWP_SIZE);
    sizes = spy::messagesOf(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    // Cut to 16 bits, 70000 would arrive as 70000 - 65536 = 4464, so the halves of a parameter
    // must be wider than that here.
    EXPECT_EQ(SHORT2FROMMP(sizes[0].mp2), 70000);
}

TEST_F(Frames, CommandsAndCloseGoToTheClient)
{
    HWND client = 0;
    HWND frame = makeFrame(FCF_TITLEBAR | FCF_SYSMENU, &client);
    spy::clearTrace();
    WinSendMsg(frame, WM_COMMAND, MPFROMSHORT(5), 0);
    WinSendMsg(frame, WM_HELP, MPFROMSHORT(6), 0);
    WinSendMsg(frame, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), 0);
    // The first three messages reach the client as they are, but the system command is turned into
    // WM_CLOSE on the way.
    WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), 0);
    EXPECT_EQ(spy::traceText(), "WM_COMMAND client, WM_HELP client, WM_VSCROLL client, WM_CLOSE client");
    // The client left WM_CLOSE to the default: the program is asked to end.
    QMSG q;
    // WinGetMsg returns FALSE when it takes WM_QUIT from the queue.
    EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0));
}

TEST_F(Frames, CloseRequestFromTheDesktopBecomesSystemClose)
{
    HWND client = 0;
    HWND frame = makeFrame(FCF_TITLEBAR | FCF_SYSMENU, &client, WS_VISIBLE);
    bool closed = false;
    // Returning false leaves other messages to their usual handling. The flag is captured by
    // reference, so it has to outlive the handler's use.
    on(client, [&](HWND, ULONG msg, MPARAM, MPARAM, MRESULT*) {
        if (msg != WM_CLOSE)
            return false;
        closed = true;
        return true;   // handled: no quit
    });
    hl::requestClose(frame);
    pump();
    EXPECT_TRUE(closed);
    QMSG q;
    // The filter admits WM_QUIT alone, and peeking does not wait. An empty result shows that a
    // client which handles WM_CLOSE itself keeps the program running.
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

TEST_F(Frames, TopLevelFrameAppearsOnTheDesktopAtItsFirstShow)
{
    HWND client = 0;
    HWND frame = makeFrame(FCF_TITLEBAR, &client);
    // Placing and sizing without SWP_SHOW must not bring the window up.
    WinSetWindowPos(frame, 0, 10, 20, 200, 100, SWP_MOVE | SWP_SIZE);
    EXPECT_FALSE(hl::isShownOnDesktop(frame));
    os2::WindowTarget t;
    // The call succeeds even for a hidden frame; a null surface is what tells a caller that there
    // is nothing to draw on.
    ASSERT_TRUE(os2::windowTarget(client, &t));
    EXPECT_EQ(t.surface, nullptr);   // hidden frames have no picture yet

    WinShowWindow(frame, TRUE);
    EXPECT_TRUE(hl::isShownOnDesktop(frame));
    EXPECT_EQ(hl::titleOf(frame), "Title");
    WinSetWindowText(frame, "Other");
    EXPECT_EQ(hl::titleOf(frame), "Other");
    ASSERT_TRUE(os2::windowTarget(client, &t));
    ASSERT_NE(t.surface, nullptr);
    // The client's target is the whole frame's picture, so these are the frame's dimensions.
    EXPECT_EQ(t.surface->width, 200);
    EXPECT_EQ(t.surface->height, 100);

    // The new window paints, and its picture reaches the desktop.
    int presents = hl::presentCount(frame);
    EXPECT_GT(pump(), 0);
    EXPECT_GT(hl::presentCount(frame), presents);
    WinShowWindow(frame, FALSE);
    EXPECT_FALSE(hl::isShownOnDesktop(frame));
}

TEST_F(Frames, UserMovesAndSizesReachTheClient)
{
    HWND client = 0;
    HWND frame = makeFrame(FCF_TITLEBAR | FCF_SIZEBORDER, &client, WS_VISIBLE);
    WinSetWindowPos(frame, 0, 0, 0, 200, 100, SWP_MOVE | SWP_SIZE);
    // Cleared after the program's own sizing, which leaves the user's change as the single WM_SIZE
    // to be counted.
    spy::clearTrace();
    hl::userPlace(frame, 30, 40, 250, 150);
    pump();
    SWP swp;
    WinQueryWindowPos(frame, &swp);
    EXPECT_EQ(swp.x, 30);
    EXPECT_EQ(swp.cy, 150);
    auto sizes = spy::messagesOf(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(sizes[0].mp2), 250);
}

TEST_F(Frames, WorkingWindowWithoutClassOrTitle)
{
    ULONG fcf = 0;
    // Starts as a non-zero value so that the zero checked below shows the call wrote it: without a
    // class name there is no client.
    HWND client = 1;
    HWND work = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, nullptr, nullptr, 0, 0, 0, &client);
    ASSERT_NE(work, 0u);
    EXPECT_EQ(client, 0u);
    EXPECT_FALSE(WinIsWindowVisible(work));
    EXPECT_EQ(WinQueryWindow(work, QW_TOP), 0u);
    // An unregistered client class makes the whole call fail, and no frame is returned.
    EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "NoSuchClass", nullptr, 0, 0, 0, &client), 0u);
}

} // namespace
