// What every standard control owes its callers: routed messages reach its
// old procedure harmlessly, text controls show the text pointer, a
// disabled control takes no input, and fields have the colours of fields.
#include "os2/controls_fixture.h"

namespace {

namespace hl = ctltest::hl;

class Controls : public ctltest::ControlTest {};

struct Kind {
    PCSZ cls;
    ULONG style;
    const char* name;
};

const Kind kKinds[] = {
    {WC_BUTTON, BS_PUSHBUTTON, "push button"},  {WC_BUTTON, BS_CHECKBOX, "check box"},
    {WC_ENTRYFIELD, ES_MARGIN, "entry field"},  {WC_MLE, MLS_BORDER | MLS_VSCROLL, "multi-line edit"},
    {WC_LISTBOX, 0, "list box"},                {WC_COMBOBOX, CBS_DROPDOWN, "combo box"},
    {WC_SPINBUTTON, SPBS_MASTER, "spin button"}, {WC_SLIDER, 0, "slider"},
    {WC_STATIC, SS_TEXT, "static"},
};

TEST_F(Controls, RoutedMessagesReachTheOldProcedureHarmlessly)
{
    for (const Kind& k : kKinds) {
        HWND h = control(k.cls, k.style, 10, 10, 150, 60, 5, "x");
        ASSERT_NE(h, 0u) << k.name;
        PFNWP previous = WinSubclassWindow(h, WinDefWindowProc);
        ASSERT_NE(previous, nullptr) << k.name;
        pump();
        spy::clearTrace();
        // A window layer routes its owner's WM_COMMAND and WM_CONTROL to the
        // widget, which passes them on with the owner's window.
        EXPECT_EQ(previous(owner, WM_COMMAND, MPFROMSHORT(5), MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0)), 0) << k.name;
        for (ULONG code = 1; code <= 7; ++code)
            EXPECT_EQ(previous(owner, WM_CONTROL, MPFROM2SHORT(5, code), MPFROMHWND(h)), 0) << k.name;
        pump();
        EXPECT_TRUE(spy::state().trace.empty()) << k.name << ": " << spy::traceText();
        WinSubclassWindow(h, previous);
        WinDestroyWindow(h);
    }
}

TEST_F(Controls, TextControlsShowTheTextPointer)
{
    HPOINTER text = WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE);
    HPOINTER arrow = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    HWND ef = control(WC_ENTRYFIELD, ES_MARGIN, 10, 10, 150, 20, 1);
    HWND mle = control(WC_MLE, MLS_BORDER, 10, 50, 150, 60, 2);
    HWND button = control(WC_BUTTON, BS_PUSHBUTTON, 200, 10, 80, 30, 3, "OK");
    for (auto c : {std::make_pair(ef, text), std::make_pair(mle, text), std::make_pair(button, arrow)}) {
        moveTo(c.first, 20, 10);
        EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), c.second);
    }
}

TEST_F(Controls, DisabledControlsTakeNoInput)
{
    HWND list = control(WC_LISTBOX, 0, 10, 10, 150, 80, 1);
    for (const char* t : {"one", "two", "three"})
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(t));
    HWND push = control(WC_BUTTON, BS_PUSHBUTTON, 200, 10, 80, 30, 2, "OK");
    WinEnableWindow(list, FALSE);
    WinEnableWindow(push, FALSE);
    pump();
    spy::clearTrace();
    clickAt(list, 20, 70);
    clickAt(push, 20, 15);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0)), LIT_NONE);
    EXPECT_TRUE(commands().empty());
    EXPECT_FALSE(WinSetFocus(HWND_DESKTOP, list)) << "a disabled window takes no focus";
}

void setColor(HWND hwnd, ULONG pp, uint32_t rgb)
{
    BYTE bgr[3] = {BYTE(rgb), BYTE(rgb >> 8), BYTE(rgb >> 16)};
    ASSERT_TRUE(WinSetPresParam(hwnd, pp, sizeof bgr, bgr));
}

// A field the user types into or picks from has the entry-field colour,
// whatever the colour of the window it lies in (a dialog's grey would make
// it look disabled); a read-only or disabled one sits on that window's
// colours; a colour set on the field itself wins.
TEST_F(Controls, FieldsTakeTheFieldColourWhereTheyTakeInput)
{
    const uint32_t field = uint32_t(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0)) & 0xFFFFFF;
    const uint32_t dialog = 0x808000, disabled = 0x008080, own = 0xFFFF00;
    setColor(owner, PP_BACKGROUNDCOLOR, dialog);
    setColor(owner, PP_DISABLEDBACKGROUNDCOLOR, disabled);
    const LONG bar = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    struct Field {
        PCSZ cls;
        ULONG style;
        ULONG readOnly;   // the style that makes it read-only, or 0
        LONG x, y;        // a point of the field's background
        const char* name;
    };
    const Field fields[] = {
        {WC_ENTRYFIELD, 0, ES_READONLY, 140, 3, "entry field"},
        {WC_MLE, MLS_BORDER, MLS_READONLY, 140, 6, "multi-line edit"},
        {WC_LISTBOX, 0, 0, 140 - bar, 6, "list box"},
        {WC_COMBOBOX, CBS_DROPDOWN, 0, 140 - bar, 10, "editable combo box"},
        {WC_COMBOBOX, CBS_DROPDOWNLIST, 0, 140 - bar, 10, "drop-down list"},
        {WC_SPINBUTTON, SPBS_MASTER, SPBS_READONLY, 140 - bar, 10, "spin button"},
    };
    struct State {
        bool readOnly, enabled, ownColour;
        uint32_t painted;
        const char* name;
    };
    const State states[] = {
        {false, true, false, field, "takes input"},
        {true, true, false, dialog, "read-only"},
        {false, false, false, disabled, "disabled"},
        {false, true, true, own, "own colour"},
        {true, false, true, own, "own colour, disabled"},
    };
    for (const Field& f : fields) {
        for (const State& st : states) {
            if (st.readOnly && !f.readOnly)
                continue;
            SCOPED_TRACE(std::string(f.name) + ", " + st.name);
            HWND h = control(f.cls, f.style | (st.readOnly ? f.readOnly : 0), 10, 10, 150, 24, 7, "x");
            ASSERT_NE(h, 0u);
            if (st.ownColour)
                setColor(h, PP_BACKGROUNDCOLOR, own);
            WinEnableWindow(h, st.enabled);
            pump();
            EXPECT_EQ(hl::pixelAt(h, f.x, f.y), st.painted);
            WinDestroyWindow(h);
        }
    }
}

} // namespace
