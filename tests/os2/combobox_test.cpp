// The combo box: the drop sequence CBN_SHOWLIST, CBM_ISLISTSHOWING and
// CBN_ENTER as a window layer's state machine sees it (the window enlarged
// while the list shows, shrunk after), choosing by mouse and keys, closing
// without a choice, and the editable entry.
#include "os2/controls_fixture.h"

#include "os2/controls/textedit.h"
#include "support/code_page.h"

namespace {

using ctltest::code;

constexpr ULONG kId = 60;
constexpr LONG kDropRows = 5;

// A subclass like the window layer's: after CBN_SHOWLIST it asks on each
// message whether the list shows, enlarges the window by the drop rows
// while it does and shrinks it back when it has closed.
struct DropMachine {
    static DropMachine* current;
    PFNWP previous = nullptr;
    int state = 0;
    LONG closed = 0, rowHeight = 0;
    std::vector<std::string> log;

    static MRESULT EXPENTRY proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
    {
        DropMachine& m = *current;
        MRESULT r = m.previous(hwnd, msg, mp1, mp2);
        // The state is left before asking: the question is a message too.
        int state = m.state;
        m.state = 0;
        if (state == 1 && !WinSendMsg(hwnd, CBM_ISLISTSHOWING, 0, 0)) {
            m.state = 1;
        } else if (state == 1) {
            m.log.push_back("enlarge");
            SWP swp;
            WinQueryWindowPos(hwnd, &swp);
            LONG dropped = m.closed + kDropRows * m.rowHeight;
            WinSetWindowPos(hwnd, HWND_TOP, swp.x, swp.y + swp.cy - dropped, swp.cx, dropped,
                            SWP_ZORDER | SWP_MOVE | SWP_SIZE);
            m.state = 2;
        } else if (state == 2 && WinSendMsg(hwnd, CBM_ISLISTSHOWING, 0, 0)) {
            m.state = 2;
        } else if (state == 2) {
            m.log.push_back("shrink");
            SWP swp;
            WinQueryWindowPos(hwnd, &swp);
            WinSetWindowPos(hwnd, 0, swp.x, swp.y + swp.cy - m.closed, swp.cx, m.closed, SWP_MOVE | SWP_SIZE);
            m.state = 0;
        }
        return r;
    }
};
DropMachine* DropMachine::current = nullptr;

class ComboBox : public ctltest::ControlTest {
protected:
    HWND combo(ULONG style, int items)
    {
        HWND probe = control(WC_LISTBOX, 0, 0, 0, 10, 10, 1);
        rowHeight = os2::controlFont(probe).height;
        WinDestroyWindow(probe);
        closed = rowHeight + 6;
        HWND h = control(WC_COMBOBOX, style | WS_TABSTOP, 20, 200, 180, closed, kId);
        for (int i = 0; i < items; ++i)
            WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(("item " + std::to_string(i)).c_str()));
        machine.closed = closed;
        machine.rowHeight = rowHeight;
        DropMachine::current = &machine;
        machine.previous = WinSubclassWindow(h, DropMachine::proc);
        on(owner, [this](HWND, ULONG msg, MPARAM mp1, MPARAM, MRESULT*) {
            if (msg == WM_CONTROL && SHORT1FROMMP(mp1) == static_cast<LONG>(kId)) {
                if (SHORT2FROMMP(mp1) == CBN_SHOWLIST) {
                    machine.state = 1;
                    machine.log.push_back("showlist");
                }
                if (SHORT2FROMMP(mp1) == CBN_ENTER)
                    machine.log.push_back("enter");
            }
            return false;
        });
        pump();
        return h;
    }
    HWND listOf(HWND) { return WinWindowFromID(HWND_DESKTOP, CBID_LIST); }
    LONG selected(HWND h) { return SHORT1FROMMR(WinSendMsg(h, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0)); }
    LONG height(HWND h)
    {
        SWP swp;
        WinQueryWindowPos(h, &swp);
        return swp.cy;
    }
    void clickButton(HWND h) { clickAt(h, 175, height(h) - closed / 2), pause(); }

    DropMachine machine;
    LONG rowHeight = 0, closed = 0;
};

TEST_F(ComboBox, DropChooseAndCloseAsTheWindowLayerSeesIt)
{
    HWND h = combo(CBS_DROPDOWNLIST, 10);
    EXPECT_EQ(height(h), closed) << "one line high while closed";
    EXPECT_FALSE(WinSendMsg(h, CBM_ISLISTSHOWING, 0, 0));
    clickButton(h);
    EXPECT_TRUE(WinSendMsg(h, CBM_ISLISTSHOWING, 0, 0));
    EXPECT_EQ(machine.log, (std::vector<std::string>{"showlist", "enlarge"}));
    EXPECT_EQ(height(h), closed + kDropRows * rowHeight);
    // The list lies over the enlarged part of the window, a row per drop row.
    HWND list = listOf(h);
    ASSERT_NE(list, 0u);
    EXPECT_TRUE(WinIsWindowVisible(list));
    SWP ls;
    WinQueryWindowPos(list, &ls);
    POINTL origin{0, 0};
    WinMapWindowPoints(h, HWND_DESKTOP, &origin, 1);
    EXPECT_EQ(ls.y + ls.cy, origin.y + kDropRows * rowHeight);
    EXPECT_EQ(ls.cy, kDropRows * rowHeight + 4);
    // A click on the third row chooses item 2.
    clickAt(list, 20, ls.cy - 2 - 2 * rowHeight - rowHeight / 2);
    EXPECT_FALSE(WinSendMsg(h, CBM_ISLISTSHOWING, 0, 0));
    EXPECT_EQ(machine.log, (std::vector<std::string>{"showlist", "enlarge", "enter", "shrink"}));
    EXPECT_EQ(height(h), closed);
    EXPECT_EQ(selected(h), 2);
    EXPECT_EQ(text(h), "item 2");
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), h) << "the list never takes the focus";
}

TEST_F(ComboBox, KeysDropMoveChooseAndClose)
{
    HWND h = combo(CBS_DROPDOWNLIST, 10);
    WinSetFocus(HWND_DESKTOP, h);
    key(VK_DOWN);
    EXPECT_EQ(text(h), "item 0") << "closed, Down chooses the next item";
    key(VK_DOWN, 0, KC_ALT);
    EXPECT_TRUE(WinSendMsg(h, CBM_ISLISTSHOWING, 0, 0));
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_NEWLINE, 0x0D);
    EXPECT_FALSE(WinSendMsg(h, CBM_ISLISTSHOWING, 0, 0));
    EXPECT_EQ(text(h), "item 2");
    EXPECT_EQ(machine.log, (std::vector<std::string>{"showlist", "enlarge", "enter", "shrink"}));
    // Esc and F4 close without a choice; Esc then goes on to the owner.
    machine.log.clear();
    key(VK_F4);
    key(VK_ESC);
    EXPECT_FALSE(WinSendMsg(h, CBM_ISLISTSHOWING, 0, 0));
    spy::clearTrace();
    key(VK_ESC);
    EXPECT_EQ(ownerKeys(), std::vector<ULONG>{VK_ESC});
    EXPECT_EQ(machine.log, (std::vector<std::string>{"showlist", "enlarge", "shrink"}));
}

TEST_F(ComboBox, ClickOutsideClosesWithoutAChoice)
{
    HWND h = combo(CBS_DROPDOWNLIST, 3);
    WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    EXPECT_EQ(text(h), "item 1");
    clickButton(h);
    ASSERT_TRUE(WinSendMsg(h, CBM_ISLISTSHOWING, 0, 0));
    clickAt(owner, 500, 20);
    EXPECT_FALSE(WinSendMsg(h, CBM_ISLISTSHOWING, 0, 0));
    EXPECT_EQ(selected(h), 1);
    EXPECT_EQ(std::count(machine.log.begin(), machine.log.end(), "enter"), 0);
    // A click on the button while it shows closes it too.
    clickButton(h);
    clickButton(h);
    EXPECT_FALSE(WinSendMsg(h, CBM_ISLISTSHOWING, 0, 0));
}

TEST_F(ComboBox, EditableEntryTypesAndEnterGoesOn)
{
    HWND h = combo(CBS_DROPDOWN, 3);
    WinSetFocus(HWND_DESKTOP, h);
    type("free text");
    EXPECT_EQ(text(h), "free text");
    EXPECT_EQ(selected(h), LIT_NONE);
    spy::clearTrace();
    key(VK_NEWLINE, 0x0D);
    EXPECT_EQ(notifications().back(), code(kId, CBN_ENTER));
    key(VK_NEWLINE, 0x0D);
    EXPECT_EQ(ownerKeys(), std::vector<ULONG>{VK_NEWLINE}) << "Enter reaches the owner after CBN_ENTER";
    // EM_SETSEL and the clipboard act on the entry.
    WinSendMsg(h, EM_SETSEL, MPFROM2SHORT(0, 4), 0);
    WinSendMsg(h, EM_CUT, 0, 0);
    EXPECT_EQ(text(h), " text");
    EXPECT_EQ(ctltest::hl::clipboard(), "free");
    key(VK_DOWN);
    EXPECT_EQ(text(h), "item 0");
}

// A window layer keeps a combo box that is not a tab stop from taking
// clicks on its entry part by answering their hit test with HT_DISCARD,
// judging by x alone: the button is the rightmost SV_CXVSCROLL - 1 pixels.
MRESULT EXPENTRY discardEntryPart(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
PFNWP g_comboProc = nullptr;
MRESULT EXPENTRY discardEntryPart(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    if (msg == WM_HITTEST && SHORT1FROMMP(mp1) < swp.cx - WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) + 1 &&
        !WinSendMsg(hwnd, CBM_ISLISTSHOWING, 0, 0))
        return HT_DISCARD;
    return g_comboProc(hwnd, msg, mp1, mp2);
}

TEST_F(ComboBox, EntryPartAndButtonMeetWhereTheWindowLayerThinks)
{
    HWND h = combo(CBS_DROPDOWNLIST, 3);
    g_comboProc = WinSubclassWindow(h, discardEntryPart);
    LONG buttonLeft = 180 - WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) + 1;
    clickAt(h, buttonLeft - 1, closed / 2);
    pause();
    EXPECT_FALSE(WinSendMsg(h, CBM_ISLISTSHOWING, 0, 0)) << "the entry part's click is discarded";
    clickAt(h, buttonLeft, closed / 2);
    pause();
    EXPECT_TRUE(WinSendMsg(h, CBM_ISLISTSHOWING, 0, 0)) << "the button's first pixel opens the list";
}

TEST_F(ComboBox, ListGoesWithTheComboBox)
{
    HWND h = combo(CBS_DROPDOWNLIST, 3);
    HWND list = listOf(h);
    ASSERT_NE(list, 0u);
    WinDestroyWindow(h);
    EXPECT_FALSE(WinIsWindow(hab, list));
}

// The dropped list over a white window (as over another list): a dark line
// all round, its first row's letters whole, and on the screen above what
// it covers.
TEST_F(ComboBox, TheDroppedListIsFramedAndAboveWhatItCovers)
{
    paintOwner(0xFFFFFF);
    HWND h = control(WC_COMBOBOX, CBS_DROPDOWNLIST, 20, 200, 180, 30, kId);
    for (const char* t : {"H", "H"})
        WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(t));
    WinSendMsg(h, CBM_SHOWLIST, MPFROMSHORT(TRUE), 0);
    pump();
    HWND list = listOf(h);
    ASSERT_TRUE(WinIsWindowVisible(list));
    SWP ls;
    WinQueryWindowPos(list, &ls);
    const uint32_t frame = uint32_t(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWFRAME, 0)) & 0xFFFFFF;
    for (POINTL p : {POINTL{ls.cx / 2, 0}, POINTL{ls.cx / 2, ls.cy - 1}, POINTL{0, ls.cy / 2},
                     POINTL{ls.cx - 1, ls.cy / 2}})
        EXPECT_EQ(ctltest::hl::pixelAt(list, p.x, p.y), frame) << p.x << "," << p.y;
    os2::Surface screen;
    ASSERT_TRUE(ctltest::hl::screenPixels(&screen));
    EXPECT_EQ(screen.row(os2::surfaceRow(screen.height, ls.y))[ls.x + ls.cx / 2], frame);

    const LONG rowHeight = os2::controlFont(list).height;
    const LONG top = ls.cy - 2;
    const uint32_t back = ctltest::hl::pixelAt(list, 40, 3);
    const std::vector<LONG> ink = ctltest::inkRows(list, 2, 30, top - 2 * rowHeight, top, back);
    const long first = ctltest::countIn(ink, top - rowHeight, top);
    EXPECT_GT(first, rowHeight / 2);
    EXPECT_EQ(first, ctltest::countIn(ink, top - 2 * rowHeight, top - rowHeight)) << "the first row is not cut";
}

// A drop-down list shows a chosen item too wide for it as "..." and as much
// of its end as fits (the last names of a long path), whole characters
// only.
TEST_F(ComboBox, AnItemTooWideShowsItsEndAfterDots)
{
    struct Case {
        ULONG codePage;
        std::string text;
    };
    const Case cases[] = {
        {QLM_CP_SBCS, "/home/user/sites/quillmere/pages"},
        {QLM_CP_SJIS, "/\x95\x5C\x95\x5C\x95\x5C\x95\x5C\x95\x5C\x95\x5C"},   // its trail bytes are "\\"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        qlmtest::CodePageGuard page(c.codePage);
        os2::TextFont* font = os2::controlFont(owner).font;
        ASSERT_NE(font, nullptr);
        const LONG whole = os2::textWidth(font, c.text);
        EXPECT_EQ(os2::fitEnd(font, c.text, whole), c.text);
        const std::string cut = os2::fitEnd(font, c.text, whole / 2);
        ASSERT_GT(cut.size(), 4u);
        EXPECT_EQ(cut.substr(0, 3), "...");
        const std::string end = cut.substr(3);
        EXPECT_EQ(c.text.substr(c.text.size() - end.size()), end);
        EXPECT_LE(os2::textWidth(font, cut), whole / 2);
        // After the "/", characters of two bytes or of one.
        const size_t step = c.codePage == QLM_CP_SJIS ? 2 : 1;
        const size_t at = c.text.size() - end.size();
        EXPECT_EQ((at - 1) % step, 0u) << "cut between characters";
        EXPECT_GT(os2::textWidth(font, "..." + c.text.substr(at - step)), whole / 2) << "as much as fits";
    }
}

} // namespace
