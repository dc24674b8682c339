// The desktop's side of focus and activation: the keyboard goes to the
// window the program activates, back to the owner when a dialog goes, never
// to a dialog merely kept above its owner; a modal dialog never starts with
// the pointer captured by a window it disables.
#include "support/window_spy.h"

#include <os2.h>

namespace {

namespace hl = os2::headless;

class DesktopFocus : public spy::Test {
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
