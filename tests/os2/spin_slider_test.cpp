// The spin button (an array of texts, wrapping, notifications after each
// step, auto-repeat) and the slider (positions in pixels, a range of 256
// positions at 275 pixels, dragging, the shaft and the keys, silent moves
// by the program).
#include "os2/controls_fixture.h"

namespace {

using ctltest::code;
namespace hl = ctltest::hl;

// Drives a spin button and a slider with simulated mouse and keys, and checks both the state of
// the control and the notifications its owner received. Each fixture's builder creates the
// control, pumps the pending messages and then clears the spy's trace, so the lists a test
// compares begin with its own actions. Values are asked of the window directly with WinSendMsg,
// while the slider's reported positions are read back from the trace. Auto-repeat runs on a clock
// that the test advances itself.
constexpr ULONG kSpin = 70, kSlider = 71;

class SpinButton : public ctltest::ControlTest {
protected:
    // The array belongs to the parameter and is gone once the caller's statement ends, so later
    // steps need the control to have taken the entries by then.
    HWND spin(std::vector<const char*> items)
    {
        HWND h = control(WC_SPINBUTTON, SPBS_MASTER | SPBS_READONLY | WS_TABSTOP, 10, 10, 120, 27, kSpin);
        WinSendMsg(h, SPBM_SETARRAY, MPFROMP(items.data()), MPFROMLONG(static_cast<LONG>(items.size())));
        pump();
        spy::clearTrace();
        return h;
    }
    LONG value(HWND h)
    {
        // No valid index is -1, so a query that stores nothing cannot pass for entry 0.
        LONG v = -1;
        WinSendMsg(h, SPBM_QUERYVALUE, MPFROMP(&v), MPFROM2SHORT(0, SPBQ_ALWAYSUPDATE));
        return v;
    }
    // The arrows' halves of the column at the right.
    void clickUp(HWND h) { clickAt(h, 115, 20), pause(); }
    // Window coordinates run upwards from the bottom: in a control 27 high, y 20 is in the upper
    // half and y 5 in the lower.
    void clickDown(HWND h) { clickAt(h, 115, 5), pause(); }
};

TEST_F(SpinButton, ArrowsStepAndWrapAndTellTheOwnerAfterwards)
{
    HWND h = spin({"small", "medium", "large"});
    EXPECT_EQ(text(h), "small");
    // What the owner sees when each notification arrives: the new value.
    std::vector<LONG> seen;
    on(owner, [&](HWND, ULONG msg, MPARAM mp1, MPARAM, MRESULT*) {
        ULONG c = SHORT2FROMMP(mp1);
        if (msg == WM_CONTROL && (c == SPBN_UPARROW || c == SPBN_DOWNARROW))
            seen.push_back(value(h));
        return false;
    });
    clickUp(h);
    clickUp(h);
    clickUp(h);
    EXPECT_EQ(seen, (std::vector<LONG>{1, 2, 0})) << "up wraps from the last to the first";
    clickDown(h);
    EXPECT_EQ(value(h), 2) << "down wraps from the first to the last";
    EXPECT_EQ(text(h), "large");
    // From 2, up wraps to 0, then down wraps to 2 and steps to 1, which is "medium".
    key(VK_UP);
    key(VK_DOWN);
    key(VK_DOWN);
    EXPECT_EQ(value(h), 1);
    std::vector<std::string> n = notifications();
    EXPECT_EQ(std::count(n.begin(), n.end(), code(kSpin, SPBN_UPARROW)), 4);
    EXPECT_EQ(std::count(n.begin(), n.end(), code(kSpin, SPBN_DOWNARROW)), 3);
    // Four clicks and three key steps were made, but only four spins end: a key step sends its
    // arrow notification without an end.
    EXPECT_EQ(std::count(n.begin(), n.end(), code(kSpin, SPBN_ENDSPIN)), 4);
    // Read-only: typing changes nothing and reaches the owner.
    type("x");
    EXPECT_EQ(text(h), "medium");
}

TEST_F(SpinButton, HeldArrowRepeats)
{
    HWND h = spin({"a", "b", "c", "d", "e", "f", "g", "h"});
    pressAt(h, 115, 20);
    EXPECT_EQ(value(h), 1);
    hl::advance(WinQuerySysValue(HWND_DESKTOP, SV_FIRSTSCROLLRATE));
    pump();
    hl::advance(3 * WinQuerySysValue(HWND_DESKTOP, SV_SCROLLRATE));
    pump();
    releaseAt(h, 115, 20);
    LONG held = value(h);
    // The press gave 1, so at least two repeats must follow. Eight texts leave room for four
    // repeats (value 5) without wrapping back below 3.
    EXPECT_GE(held, 3);
    hl::advance(1000);
    pump();
    EXPECT_EQ(value(h), held) << "it stops at the release";
}

TEST_F(SpinButton, ProgramSetsValuesInRangeOnly)
{
    HWND h = spin({"a", "b"});
    EXPECT_TRUE(WinSendMsg(h, SPBM_SETCURRENTVALUE, MPFROMLONG(1), 0));
    EXPECT_FALSE(WinSendMsg(h, SPBM_SETCURRENTVALUE, MPFROMLONG(2), 0));
    EXPECT_EQ(value(h), 1);
    WinSendMsg(h, SPBM_SETARRAY, 0, 0);
    EXPECT_EQ(value(h), 0) << "an empty array";
    EXPECT_EQ(text(h), "");
    clickUp(h);
    EXPECT_EQ(value(h), 0);
}

class Slider : public ctltest::ControlTest {
protected:
    HWND slider(LONG cx, USHORT increments)
    {
        // Both scales get the same number of increments. A spacing of 0 leaves the distance
        // between them to the slider.
        SLDCDATA data{sizeof(SLDCDATA), increments, 0, increments, 0};
        HWND h = control(WC_SLIDER, 0, 20, 100, cx, 26, kSlider, nullptr, &data);
        pump();
        spy::clearTrace();
        return h;
    }
    LONG arm(HWND h)
    {
        // The reply packs two numbers: the arm's position in the low half, the number of positions
        // in the high half.
        return SHORT1FROMMR(
            WinSendMsg(h, SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE), 0));
    }
    void setArm(HWND h, LONG pixel)
    {
        WinSendMsg(h, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE), MPFROMLONG(pixel));
    }
    // The positions each notification of a kind carried.
    std::vector<LONG> reported(ULONG kind)
    {
        std::vector<LONG> out;
        for (const spy::Entry& e : spy::messagesOf(WM_CONTROL)) {
            if (e.hwnd == owner && SHORT2FROMMP(e.mp1) == static_cast<LONG>(kind))
                out.push_back(LONGFROMMP(e.mp2));
        }
        return out;
    }
};

TEST_F(Slider, PositionsArePixelsAndTheColourSlidersHave256)
{
    struct Case { LONG cx; LONG positions; };
    // The range follows the width and not the 256 increments: 275 - 19 = 256 positions, and 120 -
    // 19 = 101.
    for (Case c : {Case{275, 256}, Case{120, 101}}) {
        HWND h = slider(c.cx, 256);
        MRESULT info =
            WinSendMsg(h, SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE), 0);
        EXPECT_EQ(SHORT2FROMMR(info), c.positions) << c.cx;
        setArm(h, 10000);
        EXPECT_EQ(arm(h), c.positions - 1) << "kept on the shaft";
        WinDestroyWindow(h);
    }
}

TEST_F(Slider, DraggingTracksThenChanges)
{
    HWND h = slider(275, 256);
    setArm(h, 100);
    pump();
    EXPECT_TRUE(reported(SLN_CHANGE).empty()) << "the program's moves are silent";
    // The arm's left edge stands 4 pixels in: grab it 6 pixels further.
    pressAt(h, 4 + 100 + 6, 13);
    // The arm keeps the 6 pixels between its edge and the pointer, so pointer x 130 means position
    // 130 - 4 - 6 = 120.
    moveTo(h, 4 + 120 + 6, 13);
    moveTo(h, 4 + 255 + 6, 13);
    releaseAt(h, 4 + 255 + 6, 13);
    EXPECT_EQ(reported(SLN_SLIDERTRACK), (std::vector<LONG>{120, 255}));
    // However many moves were tracked, the release reports one change, with the final position.
    EXPECT_EQ(reported(SLN_CHANGE), std::vector<LONG>{255});
    EXPECT_EQ(arm(h), 255);
}

TEST_F(Slider, ShaftAndKeysStepByIncrements)
{
    // Eleven increments have ten gaps, and positions 0 to 100 divided by ten give the 10 pixels.
    HWND h = slider(120, 11);   // 101 positions, 11 increments: 10 pixels each
    clickAt(h, 100, 13);
    EXPECT_EQ(arm(h), 10) << "a press on the shaft moves one increment towards it";
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), h);
    key(VK_RIGHT);
    key(VK_RIGHT);
    key(VK_LEFT);
    EXPECT_EQ(arm(h), 20);
    key(VK_END);
    EXPECT_EQ(arm(h), 100);
    EXPECT_EQ(reported(SLN_CHANGE), (std::vector<LONG>{10, 20, 30, 20, 100}));
    spy::clearTrace();
    // This horizontal slider has no use for these two keys, so they must arrive at the owner in
    // the order typed.
    key(VK_UP);
    key(VK_TAB);
    EXPECT_EQ(ownerKeys(), (std::vector<ULONG>{VK_UP, VK_TAB}));
}

} // namespace
