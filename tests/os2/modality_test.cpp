// Modality: a frame disabled by its modal dialog gets no input and no close
// requests; activating it brings the dialog forward; it can still be moved.
// The desktop's side of it: the keyboard goes to the window the program
// activates, back to the owner when a dialog goes, never to a dialog merely
// kept above its owner; a modal dialog never starts with the pointer
// captured by a window it disables.
#include "support/window_spy.h"

#include <os2.h>

namespace {

namespace hl = os2::headless;

// An editor frame, active with the focus in its client, and a dialog frame
// it owns, not shown yet.
class OwnerAndDialog : public spy::Test {
protected:
    void SetUp() override
    {
        spy::Test::SetUp();
        ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
        owner = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Spy", "Editor", 0, 0, 1, &ownerClient);
        spy::state().names[ownerClient] = "editor";
        fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
        dialog = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Spy", "Dialog", 0, 0, 2, &dialogClient);
        spy::state().names[dialogClient] = "dialog";
        WinSetOwner(dialog, owner);
        WinSetWindowPos(owner, 0, 0, 0, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
        WinSetFocus(HWND_DESKTOP, ownerClient);
        pump();
    }
    void showDialog()
    {
        WinSetWindowPos(dialog, HWND_TOP, 500, 100, 200, 100, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
        WinSetFocus(HWND_DESKTOP, dialogClient);
        pump();
    }

    HWND owner = 0, ownerClient = 0, dialog = 0, dialogClient = 0;
};

class DesktopFocus : public OwnerAndDialog {};

class Modality : public OwnerAndDialog {
protected:
    void SetUp() override
    {
        OwnerAndDialog::SetUp();
        on(ownerClient, [](HWND, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
            if (msg != WM_CLOSE)
                return false;
            *r = 0;   // handled: the program decides
            return true;
        });
        showDialog();
        // Modal to its owner, as the top-level window makes a dialog.
        WinEnableWindow(owner, FALSE);
        pump();
        spy::clearTrace();
    }
};

TEST_F(Modality, DisabledOwnerGetsNoInputOrCloseButMayMove)
{
    hl::click(1, 100, 100);
    hl::mouseMove(120, 120);
    hl::wheel(100, 100, 1);
    hl::requestClose(owner);
    hl::keyPress(0, 'a');   // the dialog has the focus
    pump();
    EXPECT_EQ(spy::traceText({WM_BUTTON1DOWN, WM_BUTTON1UP, WM_MOUSEMOVE, WM_VSCROLL, WM_CLOSE}), "");
    EXPECT_EQ(spy::traceText({WM_CHAR}), "WM_CHAR dialog, WM_CHAR dialog");

    // Activating the owner raises its dialog instead.
    hl::requestActivate(owner);
    pump();
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), dialog);
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), dialog);

    hl::userPlace(owner, 40, 50, 400, 300);
    pump();
    SWP swp;
    WinQueryWindowPos(owner, &swp);
    EXPECT_EQ(swp.x, 40);
    EXPECT_EQ(swp.y, 50);

    // Enabled again, it takes input as before.
    WinEnableWindow(owner, TRUE);
    spy::clearTrace();
    hl::click(1, 140, 150);
    hl::requestClose(owner);
    pump();
    EXPECT_EQ(spy::traceText({WM_BUTTON1DOWN, WM_CLOSE}), "WM_BUTTON1DOWN editor, WM_CLOSE editor");
}

TEST_F(DesktopFocus, TheKeyboardGoesBackToTheOwnerWhenItsDialogIsHiddenOrDestroyed)
{
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        showDialog();
        EXPECT_EQ(hl::desktopKeyboardFocus(), dialog);
        EXPECT_EQ(hl::desktopOwnerOf(dialog), owner);   // kept above its owner
        if (destroy)
            WinDestroyWindow(dialog);
        else
            WinShowWindow(dialog, FALSE);
        pump();
        EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), owner);
        EXPECT_EQ(hl::desktopKeyboardFocus(), owner);
        spy::clearTrace();
        hl::keyPress(0, 'a');
        pump();
        EXPECT_EQ(spy::traceText({WM_CHAR}), "WM_CHAR editor, WM_CHAR editor");
    }
}

TEST_F(DesktopFocus, ActivatingAnOwnerRaisesItsDialogWithoutGivingItTheKeyboard)
{
    showDialog();
    WinSetActiveWindow(HWND_DESKTOP, owner);
    pump();
    EXPECT_EQ(hl::desktopKeyboardFocus(), owner);
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), dialog);
    // A click into a window of the program activates it.
    hl::click(1, 600, 150);
    pump();
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), dialog);
    EXPECT_EQ(hl::desktopKeyboardFocus(), dialog);
    hl::click(1, 100, 100);
    pump();
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), owner);
    EXPECT_EQ(hl::desktopKeyboardFocus(), owner);
}

TEST_F(DesktopFocus, DisablingAWindowLetsGoOfTheCaptureInsideIt)
{
    WinSetCapture(HWND_DESKTOP, ownerClient);
    showDialog();
    WinEnableWindow(owner, FALSE);   // the dialog is modal
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    spy::clearTrace();
    hl::click(1, 600, 150);
    pump();
    EXPECT_EQ(spy::traceText({WM_BUTTON1DOWN, WM_BUTTON1UP}), "WM_BUTTON1DOWN dialog, WM_BUTTON1UP dialog");

    // A capture elsewhere stays.
    WinSetCapture(HWND_DESKTOP, dialogClient);
    WinEnableWindow(owner, TRUE);
    WinEnableWindow(owner, FALSE);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), dialogClient);
    WinSetCapture(HWND_DESKTOP, 0);
}

} // namespace
