// Push buttons, check boxes and radio buttons: what their owner is told on
// a click, Space and BM_CLICK, the check state that only BM_SETCHECK
// changes, groups of automatic radio buttons, and the default look.
#include "os2/controls_fixture.h"

namespace {

using ctltest::code;
namespace hl = ctltest::hl;

class Buttons : public ctltest::ControlTest {};

TEST_F(Buttons, PushButtonCommandsFromClickSpaceAndBmClick)
{
    HWND other = control(WC_BUTTON, BS_PUSHBUTTON, 200, 10, 80, 30, 11, "Other");
    HWND push = control(WC_BUTTON, BS_PUSHBUTTON, 10, 10, 80, 30, 10, "~Open");
    pump();
    // The focus starts on the other button, so finding it on push after the click proves that the
    // click moved it.
    WinSetFocus(HWND_DESKTOP, other);
    clickAt(push, 40, 15);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), push) << "a click takes the focus";
    // Space goes to the window with the focus, so this step depends on the click before it;
    // BM_CLICK is sent straight to the button.
    key(VK_SPACE, ' ');
    WinSendMsg(push, BM_CLICK, MPFROMSHORT(TRUE), 0);
    pump();
    std::string src = std::to_string(CMDSRC_PUSHBUTTON);
    EXPECT_EQ(commands(), (std::vector<std::string>{"10:" + src, "10:" + src, "10:" + src}));

    // Keys a push button does not use reach its owner.
    spy::clearTrace();
    for (ULONG vk : {VK_LEFT, VK_DOWN, VK_TAB, VK_NEWLINE, VK_ESC})
        key(vk);
    EXPECT_EQ(ownerKeys(), (std::vector<ULONG>{VK_LEFT, VK_DOWN, VK_TAB, VK_NEWLINE, VK_ESC}));
    EXPECT_TRUE(commands().empty());
}

TEST_F(Buttons, PlainCheckBoxAndRadioButtonKeepTheirStateUntilBmSetCheck)
{
    struct Case { ULONG style; ULONG id; };
    for (Case c : {Case{BS_CHECKBOX, 20}, Case{BS_RADIOBUTTON, 21}}) {
        HWND b = control(WC_BUTTON, c.style, 10, 60, 120, 24, c.id, "Bold");
        pump();
        clickAt(b, 5, 12);
        key(VK_SPACE, ' ');
        WinSendMsg(b, BM_CLICK, MPFROMSHORT(TRUE), 0);
        // The click, Space and BM_CLICK each report one BN_CLICKED, so a pass expects exactly
        // three entries under its own id, 20 or 21.
        EXPECT_EQ(notifications(), (std::vector<std::string>(3, code(c.id, BN_CLICKED))));
        EXPECT_EQ(WinSendMsg(b, BM_QUERYCHECK, 0, 0), 0) << "the program alone changes the state";

        os2::Surface before, after;
        // This picture has to be taken while the button is still unchecked; the pump after
        // BM_SETCHECK lets the mark be painted before the second one.
        ASSERT_TRUE(hl::windowPixels(b, &before));
        EXPECT_EQ(WinSendMsg(b, BM_SETCHECK, MPFROMSHORT(1), 0), 0) << "answers the old state";
        pump();
        EXPECT_EQ(WinSendMsg(b, BM_QUERYCHECK, 0, 0), 1);
        ASSERT_TRUE(hl::windowPixels(b, &after));
        EXPECT_NE(before.pixels, after.pixels) << "the mark is drawn";
        EXPECT_EQ(WinSendMsg(b, BM_SETCHECK, MPFROMSHORT(0), 0), 1);
        WinDestroyWindow(b);
    }
}

TEST_F(Buttons, AutomaticRadioButtonsUncheckTheirGroupOnly)
{
    // WS_GROUP starts a group that runs until the next control with that style: a and b form one,
    // c opens the next.
    HWND a = control(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 100, 20, 1, "a");
    HWND b = control(WC_BUTTON, BS_AUTORADIOBUTTON, 10, 40, 100, 20, 2, "b");
    HWND c = control(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 10, 70, 100, 20, 3, "c");
    HWND box = control(WC_BUTTON, BS_AUTOCHECKBOX, 10, 100, 100, 20, 4, "d");
    pump();
    // c is checked first so that the later clicks in the other group have something to disturb.
    // Clicking a and then b moves the check from a to b.
    WinSendMsg(c, BM_CLICK, 0, 0);
    WinSendMsg(a, BM_CLICK, 0, 0);
    WinSendMsg(b, BM_CLICK, 0, 0);
    auto checked = [](HWND h) { return WinSendMsg(h, BM_QUERYCHECK, 0, 0); };
    EXPECT_EQ(checked(a), 0);
    EXPECT_EQ(checked(b), 1);
    EXPECT_EQ(checked(c), 1) << "another group";
    WinSendMsg(box, BM_CLICK, 0, 0);
    EXPECT_EQ(checked(box), 1);
    WinSendMsg(box, BM_CLICK, 0, 0);
    EXPECT_EQ(checked(box), 0);
    // Three radio clicks and two on the box make five; the unchecking of a when b is clicked adds
    // no notification.
    EXPECT_EQ(notifications().size(), 5u);
}

TEST_F(Buttons, FocusedPushButtonBorrowsTheDefaultLook)
{
    HWND ok = control(WC_BUTTON, BS_PUSHBUTTON | BS_DEFAULT, 10, 10, 80, 30, 1, "OK");
    HWND cancel = control(WC_BUTTON, BS_PUSHBUTTON, 100, 10, 80, 30, 2, "Cancel");
    HWND check = control(WC_BUTTON, BS_CHECKBOX, 200, 10, 80, 30, 3, "x");
    pump();
    auto isDefault = [](HWND h) { return (WinQueryWindowULong(h, QWL_STYLE) & BS_DEFAULT) != 0; };
    // Read before the focus moves, since the default outline changes this same pixel.
    uint32_t plainCorner = hl::pixelAt(cancel, 0, 0);
    WinSetFocus(HWND_DESKTOP, cancel);
    pump();
    EXPECT_TRUE(isDefault(cancel));
    EXPECT_FALSE(isDefault(ok));
    EXPECT_NE(hl::pixelAt(cancel, 0, 0), plainCorner) << "the default outline";
    // A check box does not borrow the look, so focusing it hands the look back to ok, the button
    // created with BS_DEFAULT.
    WinSetFocus(HWND_DESKTOP, check);
    EXPECT_FALSE(isDefault(cancel));
    EXPECT_TRUE(isDefault(ok));
    // BM_SETDEFAULT gives and takes the look directly.
    WinSendMsg(ok, BM_SETDEFAULT, MPFROMSHORT(FALSE), 0);
    EXPECT_FALSE(isDefault(ok));
}

} // namespace
