// The scroll bar: what its arrows, page areas and thumb report to the owner,
// auto-repeat on the virtual clock, and the bar's own position.
#include "support/window_spy.h"

#include <os2.h>

#include <string>
#include <vector>

namespace {

namespace hl = os2::headless;

constexpr ULONG kBarId = 42;

class ScrollBars : public spy::Test {
protected:
    void SetUp() override
    {
        spy::Test::SetUp();
        owner = create(HWND_DESKTOP, "owner", 100, 100, 300, 300);
    }

    HWND makeBar(ULONG style, LONG cx, LONG cy)
    {
        return WinCreateWindow(owner, WC_SCROLLBAR, nullptr, style | WS_VISIBLE, 0, 0, cx, cy, owner, HWND_TOP,
                               kBarId, nullptr, nullptr);
    }

    // The reports as "command:position" in order.
    static std::string reports(ULONG msg)
    {
        std::string out;
        for (const spy::Entry& e : spy::messagesOf(msg)) {
            EXPECT_EQ(SHORT1FROMMP(e.mp1), static_cast<LONG>(kBarId));
            if (!out.empty())
                out += " ";
            out += std::to_string(SHORT2FROMMP(e.mp2)) + ":" + std::to_string(SHORT1FROMMP(e.mp2));
        }
        return out;
    }

    void press(HWND bar, LONG x, LONG y)
    {
        POINTL p = hl::toDesktop(bar, x, y);
        hl::mouseButton(1, true, p.x, p.y);
        pump();
    }
    void moveTo(HWND bar, LONG x, LONG y)
    {
        POINTL p = hl::toDesktop(bar, x, y);
        hl::mouseMove(p.x, p.y);
        pump();
    }
    void release(HWND bar, LONG x, LONG y)
    {
        POINTL p = hl::toDesktop(bar, x, y);
        hl::mouseButton(1, false, p.x, p.y);
        pump();
    }

    HWND owner = 0;
};

// A vertical bar 16 x 200: arrows of 16, a shaft of 168 and, for 50 of 150
// visible, a thumb of 56 that travels 112 pixels over positions 0 to 99.
TEST_F(ScrollBars, ArrowsAndPageAreasReportCommandsAndLeaveThePositionToTheOwner)
{
    HWND bar = makeBar(SBS_VERT, 16, 200);
    ASSERT_NE(bar, 0u);
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 99));
    WinSendMsg(bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(50, 150), 0);
    struct Case { LONG y; std::string want; const char* what; };
    const Case cases[] = {
        {195, "1:0 7:0", "top arrow: line up"},
        {4, "2:0 7:0", "bottom arrow: line down"},
        {60, "4:0 7:0", "below the thumb: page down"},
    };
    for (const Case& c : cases) {
        spy::clearTrace();
        press(bar, 8, c.y);
        release(bar, 8, c.y);
        EXPECT_EQ(reports(WM_VSCROLL), c.want) << c.what;
        EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, 0, 0)), 0) << c.what;
    }
    // Once the owner moves the thumb to the end, the area above it pages up.
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(99), MPFROM2SHORT(0, 99));
    spy::clearTrace();
    press(bar, 8, 150);
    release(bar, 8, 150);
    EXPECT_EQ(reports(WM_VSCROLL), "3:99 7:99");
}

TEST_F(ScrollBars, HeldArrowRepeatsWhileThePointerStaysOnIt)
{
    HWND bar = makeBar(SBS_VERT, 16, 200);
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(10), MPFROM2SHORT(0, 99));
    spy::clearTrace();
    press(bar, 8, 4);
    EXPECT_EQ(reports(WM_VSCROLL), "2:10");
    hl::advance(WinQuerySysValue(HWND_DESKTOP, SV_FIRSTSCROLLRATE));
    pump();
    hl::advance(WinQuerySysValue(HWND_DESKTOP, SV_SCROLLRATE));
    pump();
    EXPECT_EQ(reports(WM_VSCROLL), "2:10 2:10 2:10");
    // Off the arrow the repeat pauses; back on it, it goes on.
    moveTo(bar, 8, 100);
    hl::advance(200);
    pump();
    EXPECT_EQ(reports(WM_VSCROLL), "2:10 2:10 2:10");
    moveTo(bar, 8, 4);
    hl::advance(WinQuerySysValue(HWND_DESKTOP, SV_SCROLLRATE));
    pump();
    release(bar, 8, 4);
    EXPECT_EQ(reports(WM_VSCROLL), "2:10 2:10 2:10 2:10 7:10");
    hl::advance(1000);
    pump();
    EXPECT_EQ(reports(WM_VSCROLL), "2:10 2:10 2:10 2:10 7:10");
}

TEST_F(ScrollBars, DraggingTheThumbTracksThenSetsThePosition)
{
    HWND bar = makeBar(SBS_VERT, 16, 200);
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 99));
    WinSendMsg(bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(50, 150), 0);
    spy::clearTrace();
    press(bar, 8, 170);          // on the thumb, 13 pixels below its top
    EXPECT_EQ(reports(WM_VSCROLL), "");
    moveTo(bar, 8, 170 - 56);    // half the travel down
    moveTo(bar, 8, 170 - 56);    // no movement, no report
    moveTo(bar, 8, -500);        // far below the bar: the last position
    release(bar, 8, -500);
    EXPECT_EQ(reports(WM_VSCROLL), "5:50 5:99 6:99 7:99");
    // The owner has not set it: the bar keeps its own position.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, 0, 0)), 0);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

TEST_F(ScrollBars, HorizontalBarCountsFromTheLeft)
{
    HWND bar = makeBar(SBS_HORZ, 200, 16);
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(5), MPFROM2SHORT(0, 9));
    spy::clearTrace();
    press(bar, 3, 8);
    release(bar, 3, 8);
    press(bar, 196, 8);
    release(bar, 196, 8);
    EXPECT_EQ(reports(WM_HSCROLL), "1:5 7:5 2:5 7:5");
    EXPECT_EQ(reports(WM_VSCROLL), "");
}

TEST_F(ScrollBars, RangeAndPositionMessages)
{
    HWND bar = makeBar(SBS_VERT, 16, 200);
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(500), MPFROM2SHORT(-10, 100000));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, 0, 0)), 500);
    MRESULT range = WinSendMsg(bar, SBM_QUERYRANGE, 0, 0);
    EXPECT_EQ(SHORT1FROMMR(range), -10);
    EXPECT_EQ(SHORT2FROMMR(range), 100000);   // beyond 16 bits
    WinSendMsg(bar, SBM_SETPOS, MPFROMSHORT(200000), 0);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, 0, 0)), 100000);
    WinSendMsg(bar, SBM_SETPOS, MPFROMSHORT(-50), 0);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, 0, 0)), -10);

    // An empty range (last below first) disables the bar: clicks report nothing.
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, -1));
    spy::clearTrace();
    press(bar, 8, 195);
    release(bar, 8, 195);
    press(bar, 8, 100);
    release(bar, 8, 100);
    EXPECT_EQ(reports(WM_VSCROLL), "");
}

TEST_F(ScrollBars, WheelScrollsTheFrameThroughItsBar)
{
    ULONG fcf = FCF_BORDER | FCF_VERTSCROLL | FCF_HORZSCROLL;
    HWND client = 0;
    HWND frame = WinCreateStdWindow(owner, WS_VISIBLE, &fcf, "Spy", nullptr, 0, 0, 1, &client);
    spy::state().names[client] = "client";
    WinSetWindowPos(frame, 0, 0, 0, 200, 150, SWP_MOVE | SWP_SIZE);
    HWND vert = WinWindowFromID(frame, FID_VERTSCROLL);
    WinSendMsg(vert, SBM_SETSCROLLBAR, MPFROMSHORT(30), MPFROM2SHORT(0, 99));
    spy::clearTrace();
    POINTL p = hl::toDesktop(client, 50, 50);
    hl::wheel(p.x, p.y, -2);
    pump();
    std::string got;
    for (const spy::Entry& e : spy::messagesOf(WM_VSCROLL)) {
        EXPECT_EQ(e.hwnd, client);
        got += std::to_string(SHORT2FROMMP(e.mp2)) + ":" + std::to_string(SHORT1FROMMP(e.mp2)) + " ";
    }
    EXPECT_EQ(got, "2:30 2:30 7:0 ");
}

} // namespace
