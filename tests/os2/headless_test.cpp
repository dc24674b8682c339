// The headless host's records, the message box, pointers and beeps.
#include "support/window_spy.h"

#include <os2dos.h>

#include "os2/app/resources.h"

namespace {

namespace hl = os2::headless;

class Headless : public spy::Test {};

// WinMessageBox does not return until its button is chosen, so the Enter press that ends it must
// come from the handler set beforehand. The stderr capture likewise has to begin before the call.
TEST_F(Headless, MessageBoxGoesToStandardErrorWithoutADisplay)
{
    // Nobody sees a box on the headless desktop: its text goes to standard
    // error as well, and the box waits for its button as anywhere.
    hl::setStarvationHandler([](void*) { hl::keyPress(VK_NEWLINE, 0x0D); }, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Cannot Get HAB", "wAppl", 0, MB_OK),
              static_cast<ULONG>(MBID_OK));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "wAppl: Cannot Get HAB\n");
    EXPECT_EQ(hl::messageBoxes(), std::vector<std::string>{"wAppl: Cannot Get HAB"});

    // Before the window system exists too.
    WinDestroyMsgQueue(hmq);
    // The queue goes before its anchor block. Both members are filled again after the second box,
    // so they do not keep handles of the ended session.
    WinTerminate(hab);
    testing::internal::CaptureStderr();
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Cannot Create Working WINDOW", "wAppl", 0, MB_OK),
              static_cast<ULONG>(MBID_OK));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "wAppl: Cannot Create Working WINDOW\n");
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
}

TEST_F(Headless, PointersAreLoggedWhenTheyChange)
{
    HPOINTER app = WinLoadPointer(HWND_DESKTOP, 0, QLM_RES_APP_POINTER);
    ASSERT_NE(app, 0u);
    EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, 0, 1), 0u);
    HPOINTER arrow = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    HPOINTER wait = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
    ASSERT_NE(arrow, 0u);
    EXPECT_NE(arrow, wait);
    EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, 999, FALSE), 0u);
    // Clearing here leaves just the three calls below in the log. Setting app twice gives one
    // entry, so app, app, wait is logged as app, wait.
    hl::clearLogs();
    WinSetPointer(HWND_DESKTOP, app);
    WinSetPointer(HWND_DESKTOP, app);
    WinSetPointer(HWND_DESKTOP, wait);
    EXPECT_EQ(hl::pointerLog(), (std::vector<HPOINTER>{app, wait}));
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), wait);
    EXPECT_FALSE(WinDestroyPointer(arrow));   // system pointers stay
    EXPECT_TRUE(WinDestroyPointer(app));
    EXPECT_FALSE(WinSetPointer(HWND_DESKTOP, app));

    // A window's default processing of a mouse move shows the arrow.
    HWND w = create(HWND_DESKTOP, "w", 0, 0, 20, 20);
    // The point lies inside the 20 by 20 window at the desktop's origin. The wait pointer is still
    // set, so the arrow can only come from dispatching this move.
    hl::mouseMove(5, 5);
    pump();
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), arrow);
    (void)w;
}

TEST_F(Headless, TheApplicationPointerIsAPictureWithItsHotSpotOnTheNib)
{
    const os2::PointerResource* p = os2::findPointerResource(QLM_RES_APP_POINTER);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->width, 32);
    ASSERT_EQ(p->height, 32);
    // Pixels lie row after row, hence y * width + x, and the shift by 24 leaves the alpha byte
    // alone. The corner below is index 31 * 32 + 31 = 1023, the last of 1024.
    EXPECT_NE(p->argb[p->hotY * p->width + p->hotX] >> 24, 0u);   // opaque
    EXPECT_EQ(p->argb[31 * 32 + 31] >> 24, 0u);                   // transparent corner
}

TEST_F(Headless, BeepsAreRecorded)
{
    hl::clearLogs();
    EXPECT_EQ(DosBeep(400, 100), NO_ERROR);
    // A refused frequency returns its error and leaves no record, so the list holds the first beep
    // alone.
    EXPECT_EQ(DosBeep(10, 100), static_cast<APIRET>(ERROR_INVALID_FREQUENCY));
    auto beeps = hl::beeps();
    ASSERT_EQ(beeps.size(), 1u);
    EXPECT_EQ(beeps[0].frequency, 400u);
    EXPECT_EQ(beeps[0].duration, 100u);
}

TEST_F(Headless, CompositionAsksTheFocusWindowWhereTheCaretIs)
{
    HWND w = create(HWND_DESKTOP, "w", 100, 200, 50, 50);
    on(w, [](HWND, ULONG msg, MPARAM mp1, MPARAM, MRESULT* r) {
        if (msg != WM_QUERYCONVERTPOS)
            return false;
        PRECTL rc = static_cast<PRECTL>(PVOIDFROMMP(mp1));
        *rc = RECTL{10, 5, 12, 21};
        *r = QCP_CONVERT;
        return true;
    });
    EXPECT_FALSE(hl::textInputOn());
    WinSetFocus(HWND_DESKTOP, w);
    EXPECT_TRUE(hl::textInputOn());
    hl::compose("\xE3\x81\x82");
    pump();
    RECTL r = hl::textInputRect();
    // The window answers in its own coordinates and the host reports desktop ones: 100 + 10 = 110
    // across and 200 + 5 = 205 up.
    EXPECT_EQ(r.xLeft, 110);
    EXPECT_EQ(r.yBottom, 205);
    WinSetFocus(HWND_DESKTOP, 0);
    EXPECT_FALSE(hl::textInputOn());
}

TEST_F(Headless, InitialisingTwiceGivesTheSameAnchorBlock)
{
    EXPECT_EQ(WinInitialize(0), hab);
    EXPECT_EQ(WinCreateMsgQueue(hab, 0), hmq);
    // A handle that is no anchor block gets no queue.
    EXPECT_EQ(WinCreateMsgQueue(hab + 1, 0), 0u);
}

} // namespace
