// A picture of every standard control, for a person to look at:
// test-output/os2-controls.png. Each control must have painted something.
#include "os2/controls_fixture.h"

#include "support/test_output.h"

#include <set>

namespace {

namespace hl = ctltest::hl;

class ControlsPicture : public ctltest::ControlTest {};

TEST_F(ControlsPicture, EveryControlPaintsItself)
{
    // The owner's own background goes down before the controls exist, and paintOwner() invalidates
    // it for the first pump.
    paintOwner(WinQuerySysColor(HWND_DESKTOP, SYSCLR_DIALOGBACKGROUND, 0));
    // Both entry fields share this control data, which sets a text limit of 64.
    ENTRYFDATA ef{sizeof(ENTRYFDATA), 64, 0, 0};
    SLDCDATA sl{sizeof(SLDCDATA), 101, 0, 101, 0};
    // The messages below address controls by their place in this list, which is the id less one:
    // the list box has id 9 and is made[8]. A control added in the middle shifts those indexes.
    std::vector<HWND> made = {
        control(WC_STATIC, SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC, 10, 360, 200, 24, 1, "~Static label"),
        control(WC_BUTTON, BS_PUSHBUTTON | BS_DEFAULT, 10, 320, 90, 30, 2, "~OK"),
        control(WC_BUTTON, BS_PUSHBUTTON, 110, 320, 90, 30, 3, "Cancel"),
        control(WC_BUTTON, BS_CHECKBOX, 220, 320, 110, 24, 4, "Check box"),
        control(WC_BUTTON, BS_RADIOBUTTON, 340, 320, 110, 24, 5, "Radio"),
        control(WC_ENTRYFIELD, ES_MARGIN, 13, 283, 194, 18, 6, "Entry field", &ef),
        control(WC_ENTRYFIELD, ES_MARGIN | ES_UNREADABLE, 223, 283, 194, 18, 7, "secret", &ef),
        control(WC_MLE, MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL, 10, 160, 200, 110, 8,
                "A multi-line edit\nwith lines\n\tand a tab"),
        control(WC_LISTBOX, LS_NOADJUSTPOS, 220, 160, 150, 110, 9),
        control(WC_COMBOBOX, CBS_DROPDOWN | WS_TABSTOP, 380, 245, 180, 23, 10, "Combo"),
        control(WC_SPINBUTTON, SPBS_MASTER | SPBS_READONLY, 380, 200, 120, 27, 11),
        control(WC_SLIDER, 0, 10, 110, 120, 26, 12, nullptr, &sl),
        control(WC_STATIC, SS_GROUPBOX, 220, 20, 200, 120, 13, "Group"),
    };
    // Stops the test before a message goes to a control that was not made.
    for (HWND h : made)
        ASSERT_NE(h, 0u);
    for (const char* t : {"apple", "banana", "cherry", "damson", "elder"})
        WinSendMsg(made[8], LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(t));
    // Items went in at the end, so index 1 is "banana".
    WinSendMsg(made[8], LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    const char* sizes[] = {"small", "medium", "large"};
    WinSendMsg(made[10], SPBM_SETARRAY, MPFROMP(sizes), MPFROMLONG(3));
    WinSendMsg(made[3], BM_SETCHECK, MPFROMSHORT(1), 0);
    // SMA_RANGEVALUE gives the arm position in pixels from the home end, so 40 is a distance and
    // not one of the 101 increments.
    WinSendMsg(made[11], SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE), MPFROMLONG(40));
    WinSetFocus(HWND_DESKTOP, made[5]);
    // TRUE takes in the child windows, so the controls repaint with the states set above.
    WinInvalidateRect(owner, nullptr, TRUE);
    pump();
    for (HWND h : made) {
        os2::Surface s;
        ASSERT_TRUE(hl::windowPixels(h, &s));
        std::set<uint32_t> colours(s.pixels.begin(), s.pixels.end());
        // A control left as one flat fill has a single colour and fails. EXPECT lets the loop go
        // on, so the picture is still written for the other controls.
        EXPECT_GT(colours.size(), 1u) << "control " << WinQueryWindowUShort(h, QWS_ID);
    }
    os2::Surface picture;
    ASSERT_TRUE(hl::windowPixels(owner, &picture));
    const std::string path = qlmtest::testOutputPath("os2-controls.png");
    EXPECT_TRUE(hl::writePng(picture, path)) << path;
}

} // namespace
