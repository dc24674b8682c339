// The list box: single and multiple selection by mouse, keys and messages,
// LN_SELECT also when the program selects, LN_ENTER, scrolling, rows of
// one font height shown whole, and the keys it leaves to its owner.
#include "os2/controls_fixture.h"

#include "os2/controls/controls.h"

namespace {

using ctltest::code;

constexpr ULONG kId = 50;

class ListBox : public ctltest::ControlTest {
protected:
    HWND list(ULONG style, int items, LONG rows)
    {
        HWND probe = control(WC_LISTBOX, 0, 0, 0, 10, 10, 1);
        rowHeight = os2::controlFont(probe).height;
        WinDestroyWindow(probe);
        HWND h = control(WC_LISTBOX, style | LS_NOADJUSTPOS, 10, 10, 160, rowHeight * rows + 4, kId);
        for (int i = 0; i < items; ++i)
            WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(("item " + std::to_string(i)).c_str()));
        pump();
        spy::clearTrace();
        return h;
    }
    // Window y of the middle of visible row r.
    LONG rowY(LONG rows, LONG r) { return 2 + (rows - 1 - r) * rowHeight + rowHeight / 2; }
    std::vector<LONG> selection(HWND h)
    {
        std::vector<LONG> out;
        for (LONG i = LIT_FIRST;;) {
            i = SHORT1FROMMR(WinSendMsg(h, LM_QUERYSELECTION, MPFROMSHORT(i), 0));
            if (i == LIT_NONE)
                return out;
            out.push_back(i);
        }
    }
    LONG top(HWND h) { return SHORT1FROMMR(WinSendMsg(h, LM_QUERYTOPINDEX, 0, 0)); }
    LONG rowHeight = 0;
};

TEST_F(ListBox, SingleSelectionByClickKeysAndMessage)
{
    HWND h = list(0, 10, 5);
    clickAt(h, 20, rowY(5, 2));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), h);
    EXPECT_EQ(selection(h), std::vector<LONG>{2});
    key(VK_DOWN);
    key(VK_DOWN);
    EXPECT_EQ(selection(h), std::vector<LONG>{4});
    EXPECT_EQ(notifications(), (std::vector<std::string>{code(kId, LN_SETFOCUS), code(kId, LN_SELECT),
                                                        code(kId, LN_SELECT), code(kId, LN_SELECT)}));
    // The program's selection is announced as a user's would be; selecting
    // the selected item again changes nothing and says nothing.
    WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(7), MPFROMSHORT(TRUE));
    WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(7), MPFROMSHORT(TRUE));
    EXPECT_EQ(selection(h), std::vector<LONG>{7});
    WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE));
    EXPECT_TRUE(selection(h).empty());
    EXPECT_EQ(notifications(), (std::vector<std::string>{code(kId, LN_SELECT), code(kId, LN_SELECT)}));
    // A letter goes to the next item starting with it.
    WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("zebra"));
    key(0, 'Z');
    EXPECT_EQ(selection(h), std::vector<LONG>{10});
}

TEST_F(ListBox, MultipleSelectionToggles)
{
    HWND h = list(LS_MULTIPLESEL, 8, 8);
    for (LONG r : {2, 3, 4, 5, 4})
        clickAt(h, 20, rowY(8, r)), pause();
    EXPECT_EQ(selection(h), (std::vector<LONG>{2, 3, 5}));
    key(VK_DOWN);   // from the last click: the cursor moves, the selection stays
    key(VK_DOWN);
    EXPECT_EQ(selection(h), (std::vector<LONG>{2, 3, 5}));
    key(VK_SPACE, ' ');
    EXPECT_EQ(selection(h), (std::vector<LONG>{2, 3, 5, 6}));
    WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(3), MPFROMSHORT(FALSE));
    EXPECT_EQ(selection(h), (std::vector<LONG>{2, 5, 6}));
}

TEST_F(ListBox, EnterAndDoubleClickSendLnEnter)
{
    HWND h = list(0, 5, 5);
    clickAt(h, 20, rowY(5, 1));
    clickAt(h, 20, rowY(5, 1));
    key(VK_NEWLINE, 0x0D);
    std::vector<std::string> n = notifications();
    EXPECT_EQ(std::count(n.begin(), n.end(), code(kId, LN_ENTER)), 2);
    EXPECT_EQ(selection(h), std::vector<LONG>{1});
    // Keys a list does not use reach its owner.
    for (ULONG vk : {VK_TAB, VK_ESC, VK_LEFT})
        key(vk);
    EXPECT_EQ(ownerKeys(), (std::vector<ULONG>{VK_TAB, VK_ESC, VK_LEFT}));
}

TEST_F(ListBox, ScrollsToKeepTheCursorInView)
{
    HWND h = list(0, 20, 5);
    WinSetFocus(HWND_DESKTOP, h);
    key(VK_END);
    EXPECT_EQ(top(h), 15);
    EXPECT_EQ(selection(h), std::vector<LONG>{19});
    key(VK_PAGEUP);
    EXPECT_EQ(selection(h), std::vector<LONG>{14});
    EXPECT_EQ(top(h), 14);
    WinSendMsg(h, LM_SETTOPINDEX, MPFROMSHORT(40), 0);
    EXPECT_EQ(top(h), 15) << "no empty rows at the end";
    // The bottom row of a list of exactly five rows is item top + 4.
    WinSendMsg(h, LM_SETTOPINDEX, MPFROMSHORT(3), 0);
    clickAt(h, 20, rowY(5, 4));
    EXPECT_EQ(selection(h), std::vector<LONG>{7});
    // The wheel scrolls it.
    POINTL p = ctltest::hl::toDesktop(h, 20, 20);
    ctltest::hl::wheel(p.x, p.y, -2);
    pump();
    EXPECT_EQ(top(h), 5);
}

TEST_F(ListBox, ItemsByIndexTextAndSearch)
{
    HWND h = list(0, 0, 5);
    for (const char* t : {"pear", "apple", "fig"})
        WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP(t));
    char buf[8];
    WinSendMsg(h, LM_QUERYITEMTEXT, MPFROM2SHORT(0, sizeof buf), MPFROMP(buf));
    EXPECT_STREQ(buf, "apple");
    EXPECT_EQ(WinSendMsg(h, LM_QUERYITEMTEXT, MPFROM2SHORT(2, 3), MPFROMP(buf)), 2);
    EXPECT_STREQ(buf, "pe");
    EXPECT_EQ(WinSendMsg(h, LM_SEARCHSTRING, MPFROM2SHORT(LSS_PREFIX, LIT_FIRST), MPFROMP("F")), 1);
    EXPECT_EQ(WinSendMsg(h, LM_SEARCHSTRING, MPFROM2SHORT(LSS_CASESENSITIVE, LIT_FIRST), MPFROMP("Fig")),
              LIT_NONE);
    EXPECT_EQ(WinSendMsg(h, LM_DELETEITEM, MPFROMSHORT(0), 0), 2);
    EXPECT_EQ(WinSendMsg(h, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(5), 0), LIT_ERROR);
}

// Three and a half rows' height: three whole rows show, each with its
// letters whole inside it, and the half row stays empty. The empty item
// between two others shows whether a row's letters reach into the next.
TEST_F(ListBox, ShowsWholeRowsWithTheirTextInside)
{
    HWND h = list(0, 0, 3);
    SWP swp;
    WinQueryWindowPos(h, &swp);
    WinSetWindowPos(h, 0, 0, 0, swp.cx, swp.cy + rowHeight / 2, SWP_SIZE);
    for (const char* t : {"H", "", "H", "H"})
        WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(t));
    pump();
    const uint32_t back = ctltest::hl::pixelAt(h, 60, 5);
    const LONG top = swp.cy + rowHeight / 2 - 2;   // the items' top, below the frame
    const std::vector<LONG> ink = ctltest::inkRows(h, 2, 40, 2, top, back);
    auto inRow = [&](LONG r) { return ctltest::countIn(ink, top - (r + 1) * rowHeight, top - r * rowHeight); };
    EXPECT_GT(inRow(0), rowHeight / 2);
    EXPECT_EQ(inRow(0), inRow(2)) << "the first row's letters are as whole as the third's";
    EXPECT_EQ(inRow(1), 0) << "nothing of the rows beside it";
    EXPECT_EQ(ctltest::countIn(ink, 2, top - 3 * rowHeight), 0) << "the fourth row does not show in the half row";
    EXPECT_EQ(long(ink.size()), inRow(0) + inRow(2));
}

} // namespace
