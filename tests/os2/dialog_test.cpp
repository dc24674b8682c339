// The dialog manager: the colour dialog's template, Tab, arrows, Enter, Esc
// and F1, the close request, radio groups, the modal loop, and the message
// box with its buttons.
#include "os2/controls_fixture.h"

#include "os2/app/resources.h"
#include "os2/controls/dialog.h"

#include <algorithm>

namespace {

namespace hl = ctltest::hl;

// What the dialog procedure of a test saw; it leaves everything to the
// default processing.
struct Seen {
    std::vector<ULONG> commands;
    std::vector<ULONG> helps;
    // True when WM_INITDLG came while the dialog was still hidden.
    bool initBeforeShown = false;
    // The control that WM_INITDLG names as the one to get the focus.
    HWND initFocus = 0;
    PVOID initParams = nullptr;
};
// A dialog procedure is a plain function with no way to the fixture, so it records here; SetUp()
// empties it for each test.
Seen g_seen;

// Each message is noted before it is passed on, because the default processing of WM_COMMAND
// dismisses the dialog. For both WM_COMMAND and WM_HELP the id is in the low word of mp1.
MRESULT EXPENTRY recordingDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        g_seen.initBeforeShown = !WinIsWindowVisible(hwnd);
        g_seen.initFocus = HWNDFROMMP(mp1);
        g_seen.initParams = PVOIDFROMMP(mp2);
        break;
    case WM_COMMAND:
        g_seen.commands.push_back(USHORT1FROMMP(mp1));
        break;
    case WM_HELP:
        g_seen.helps.push_back(USHORT1FROMMP(mp1));
        break;
    default:
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

class Dialogs : public ctltest::ControlTest {
protected:
    void SetUp() override
    {
        ctltest::ControlTest::SetUp();
        g_seen = Seen{};
    }
    ULONG focusId() { return WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID); }
    void show(HWND dlg)
    {
        // Without SWP_MOVE and SWP_SIZE the four zeros are ignored, so the dialog keeps its place
        // and size. This also brings back a dialog that was dismissed, since dismissing only hides
        // it.
        WinSetWindowPos(dlg, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
        pump();
    }
};

TEST_F(Dialogs, ColourDialogTemplate)
{
    int params = 0;
    HWND dlg = WinLoadDlg(HWND_DESKTOP, owner, recordingDlgProc, 0, QLM_RES_COLOR_DIALOG, &params);
    ASSERT_NE(dlg, 0u);
    EXPECT_TRUE(g_seen.initBeforeShown);
    // Only the address matters: it must reach WM_INITDLG unchanged.
    EXPECT_EQ(g_seen.initParams, &params);
    EXPECT_EQ(g_seen.initFocus, WinWindowFromID(dlg, 8466));
    EXPECT_FALSE(WinIsWindowVisible(dlg)) << "shown only when the program shows it";
    for (ULONG id : {8449u, 8464u, 8465u, 8466u, 8480u, 8481u, 8482u, 8496u, 8497u, 8498u, 8513u, 8514u})
        EXPECT_NE(WinWindowFromID(dlg, id), 0u) << id;
    for (ULONG id : {8466u, 8482u, 8498u}) {
        MRESULT info = WinSendDlgItemMsg(dlg, id, SLM_QUERYSLIDERINFO,
                                         MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE), 0);
        // The high word of the answer is the number of positions: 256 for the values 0 to 255.
        EXPECT_EQ(SHORT2FROMMR(info), 256) << "a position for each channel value, slider " << id;
    }
    EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, owner, recordingDlgProc, 0, 4711, nullptr), 0u) << "no such template";
}

TEST_F(Dialogs, TabEnterEscAndHelpInTheColourDialog)
{
    HWND dlg = WinLoadDlg(HWND_DESKTOP, owner, recordingDlgProc, 0, QLM_RES_COLOR_DIALOG, nullptr);
    ASSERT_NE(dlg, 0u);
    show(dlg);
    EXPECT_EQ(focusId(), 8466u) << "the first tab stop";
    std::vector<ULONG> order;
    // Starting at 8466, four tabs visit the other stops and the fifth wraps round to 8466.
    for (int i = 0; i < 5; ++i) {
        key(VK_TAB, 0x09);
        order.push_back(focusId());
    }
    EXPECT_EQ(order, (std::vector<ULONG>{8482, 8498, 8513, 8514, 8466}));
    // Shift+Tab wraps the other way, from the first stop 8466 to the last, 8514; two more go by
    // 8513 to 8498.
    key(VK_BACKTAB, 0x09, KC_SHIFT);
    EXPECT_EQ(focusId(), 8514u);
    key(VK_BACKTAB, 0x09, KC_SHIFT);
    key(VK_BACKTAB, 0x09, KC_SHIFT);
    EXPECT_EQ(focusId(), 8498u);
    // Enter presses the default button; the default processing dismisses.
    key(VK_NEWLINE, 0x0D);
    // The focus is on the slider 8498, which is no push button, so Enter goes to the default
    // button 8513.
    EXPECT_EQ(g_seen.commands, std::vector<ULONG>{8513});
    EXPECT_FALSE(WinIsWindowVisible(dlg));
    // Each command dismisses the dialog, so it has to be shown again before the next key.
    show(dlg);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, 8514));
    key(VK_NEWLINE, 0x0D);
    EXPECT_EQ(g_seen.commands.back(), 8514u) << "a focused push button is the one pressed";
    // Esc gives the dialog's own cancel button, so its program sees the
    // command of that button.
    show(dlg);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, 8482));
    key(VK_ESC, 0x1B);
    EXPECT_EQ(g_seen.commands.back(), 8514u);
    show(dlg);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, 8482));
    key(VK_F1);
    // Help carries the id of the control with the focus, not that of the dialog.
    EXPECT_EQ(g_seen.helps, std::vector<ULONG>{8482});
    // The desktop's close request comes as the cancel command too.
    hl::requestClose(dlg);
    pump();
    EXPECT_EQ(g_seen.commands.back(), 8514u);
    WinDestroyWindow(dlg);
}

TEST_F(Dialogs, ArrowsMoveInAGroupAndTabEntersARadioGroupAtItsChoice)
{
    os2::DialogTemplate t;
    t.cx = 300;
    t.cy = 200;
    t.visible = true;
    const ULONG v = WS_VISIBLE;
    // A group runs from one WS_GROUP item to the next, so 11, 12 and 13 are one group. The tab
    // stop is on 11 alone, yet Tab has to enter at the chosen button.
    t.items = {
        {WC_BUTTON, 11, "a", "", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP | v, 10, 150, 80, 20},
        {WC_BUTTON, 12, "b", "", BS_AUTORADIOBUTTON | v, 10, 120, 80, 20},
        {WC_BUTTON, 13, "c", "", BS_AUTORADIOBUTTON | v, 10, 90, 80, 20},
        {WC_ENTRYFIELD, 14, "", "", ES_MARGIN | WS_TABSTOP | WS_GROUP | v, 110, 150, 150, 18, 32},
        {WC_BUTTON, DID_OK, "OK", "", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP | v, 10, 10, 80, 30},
    };
    HWND dlg = os2::createDialog(HWND_DESKTOP, owner, recordingDlgProc, t, nullptr);
    ASSERT_NE(dlg, 0u);
    pump();
    EXPECT_EQ(focusId(), 11u);
    key(VK_DOWN);
    key(VK_DOWN);
    EXPECT_EQ(focusId(), 13u);
    EXPECT_EQ(WinSendDlgItemMsg(dlg, 13, BM_QUERYCHECK, 0, 0), 1) << "moving onto it chose it";
    EXPECT_EQ(WinSendDlgItemMsg(dlg, 12, BM_QUERYCHECK, 0, 0), 0);
    key(VK_DOWN);
    EXPECT_EQ(focusId(), 11u) << "arrows wrap within the group";
    // Up from 11 wraps back to 13 and chooses it, so 13 is the button that Shift+Tab must come
    // back to after the entry field.
    key(VK_UP);
    key(VK_TAB, 0x09);
    EXPECT_EQ(focusId(), 14u);
    key(VK_BACKTAB, 0x09, KC_SHIFT);
    EXPECT_EQ(focusId(), 13u) << "the group is entered at its chosen button";
    // Enter in the entry field reaches the dialog and presses OK.
    key(VK_TAB, 0x09);
    type("x");
    key(VK_NEWLINE, 0x0D);
    EXPECT_EQ(g_seen.commands, std::vector<ULONG>{DID_OK});
    WinDestroyWindow(dlg);
}

TEST_F(Dialogs, ProcessDlgDisablesTheOwnerUntilDismissed)
{
    os2::DialogTemplate t;
    t.cx = 200;
    t.cy = 100;
    t.items = {{WC_BUTTON, DID_OK, "OK", "", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, 10, 10, 80, 30}};
    HWND dlg = os2::createDialog(HWND_DESKTOP, owner, recordingDlgProc, t, nullptr);
    // The handler is passed as a plain function pointer, so its lambda can capture nothing and
    // reaches these values as statics.
    static HWND s_owner;
    static bool s_disabled;
    s_owner = owner;
    s_disabled = false;
    // The handler runs when the modal loop has no input left to wait for. That is the moment to
    // see whether the owner is disabled, and the Enter it gives then ends the loop.
    hl::setStarvationHandler(
        [](void*) {
            s_disabled = !WinIsWindowEnabled(s_owner);
            hl::keyPress(VK_NEWLINE, 0x0D);
        },
        nullptr);
    // The result is the id of the button that dismissed the dialog.
    EXPECT_EQ(WinProcessDlg(dlg), static_cast<ULONG>(DID_OK));
    EXPECT_TRUE(s_disabled);
    EXPECT_TRUE(WinIsWindowEnabled(owner));
    EXPECT_FALSE(WinIsWindowVisible(dlg));
}

// A message box answered by keys given when it waits.
struct BoxScript {
    static std::vector<ULONG> keys;
    static std::vector<std::string> buttons;   // the box's button texts
    static std::string title;
    // Called each time the box waits, it gives one key a call, so a Tab has been handled before
    // the Enter that follows it. The first call for a box also reads its title and buttons.
    static void run(void*)
    {
        HWND box = WinQueryActiveWindow(HWND_DESKTOP);
        if (buttons.empty() && box) {
            char t[64];
            WinQueryWindowText(box, sizeof t, t);
            title = t;
            for (HWND c = WinQueryWindow(box, QW_TOP); c; c = WinQueryWindow(c, QW_NEXT)) {
                char name[8];
                WinQueryClassName(c, sizeof name, name);
                if (std::string(name) == WC_BUTTON) {
                    WinQueryWindowText(c, sizeof t, t);
                    buttons.push_back(t);
                }
            }
        }
        // With no keys left, asking to quit is what ends the box's loop; without it the box would
        // wait on.
        if (keys.empty()) {
            hl::requestQuit();
            return;
        }
        ULONG vk = keys.front();
        keys.erase(keys.begin());
        hl::keyPress(vk, vk == VK_NEWLINE ? 0x0D : vk == VK_TAB ? 0x09 : vk == VK_ESC ? 0x1B : 0);
    }
};
std::vector<ULONG> BoxScript::keys;
std::vector<std::string> BoxScript::buttons;
std::string BoxScript::title;

TEST_F(Dialogs, MessageBoxButtonsAndAnswers)
{
    struct Case { ULONG style; std::vector<ULONG> keys; ULONG answer; size_t buttons; };
    // Tab moves from Yes to No before Enter presses it. Esc answers Cancel where there is such a
    // button, and No in a box of just Yes and No.
    const Case cases[] = {
        {MB_OK, {VK_NEWLINE}, MBID_OK, 1},
        {MB_YESNOCANCEL, {VK_TAB, VK_NEWLINE}, MBID_NO, 3},
        {MB_YESNOCANCEL, {VK_ESC}, MBID_CANCEL, 3},
        {MB_YESNO, {VK_ESC}, MBID_NO, 2},
        {MB_OKCANCEL, {}, MBID_CANCEL, 2},   // the program was asked to quit meanwhile
    };
    hl::setStarvationHandler(BoxScript::run, nullptr);
    for (const Case& c : cases) {
        BoxScript::keys = c.keys;
        // An empty list is the sign for run() to read the next box's title and buttons.
        BoxScript::buttons.clear();
        // What the box writes to standard error is caught and dropped, to keep it out of the
        // test's output.
        testing::internal::CaptureStderr();
        EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner, "Save the changes?", "Editor", 0, c.style), c.answer);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(BoxScript::buttons.size(), c.buttons);
        EXPECT_EQ(BoxScript::title, "Editor");
        pump();   // a quit the box passed on
    }
    // The list still holds the last case, MB_OKCANCEL. It was filled in window order, which the
    // test does not rely on, so it is sorted first.
    std::sort(BoxScript::buttons.begin(), BoxScript::buttons.end());
    EXPECT_EQ(BoxScript::buttons, (std::vector<std::string>{"Cancel", "OK"}));
}

} // namespace
