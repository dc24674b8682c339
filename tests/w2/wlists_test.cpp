// List boxes, combo boxes, spin buttons and sliders: sizes, items and
// selections before and after creation, the drawn pictures, and (live)
// selection by mouse and keys, the combo box's drop sequence, spinning with
// wrap, and the slider's pixels.
#include "controls_fixture.h"

#include "w2/wComboBox.h"
#include "w2/wEntryField.h"
#include "w2/wListBox.h"
#include "w2/wPushButton.h"
#include "w2/wSlider.h"
#include "w2/wSpinButton.h"

#include <memory>

namespace {

using namespace w2test;

// Takes ownership of an array from getSelection and frees it with delete[] when it returns. The
// indices up to the first negative one are copied and a single -1 is added, so tests can compare
// whole vectors. Null gives an empty vector, while an array that holds nothing but its terminator
// would give {-1}. The two results therefore stay distinguishable.
std::vector<int> taken(int* indices)
{
    std::unique_ptr<int[]> owned(indices);
    std::vector<int> out;
    // The loop ends at the first negative entry, so a non-null array must be terminated or the
    // read runs past its end.
    for (const int* p = indices; p && *p >= 0; ++p)
        out.push_back(*p);
    if (indices)
        out.push_back(-1);
    return out;
}

// Six items, valid indices 0 to 5, ended by null. The list's width is checked against "magenta",
// so a longer word added here would change that expectation, and a changed count would change the
// heights of 6 rows.
const char* const kColours[] = {"red", "green", "blue", "cyan", "magenta", "yellow", nullptr};

class Lists : public ControlTest {};

TEST_F(Lists, AListWithoutRowsAndColumnsFollowsItsItems)
{
    wListBox* l = make<wListBox>(0, 0);
    const int bar = wWidget::scrollBarWidth();
    l->setItems(kColours);
    // With no row count set, the height is one line for each item plus 4 pixels: six items give 6
    // * ch() + 4, and two items give 2 * ch() + 4 further down.
    EXPECT_EQ(l->size().height, 6 * ch() + 4);
    // The width comes from the widest item, whose 7 characters are measured in the default font.
    // Room for the scroll bar is included even though the whole list is visible.
    EXPECT_EQ(l->size().width, res->defaultFont().textWidth("magenta", 7) + bar + 6);
    const char* const two[] = {"a", "b", nullptr};
    l->setItems(two);
    EXPECT_EQ(l->size().height, 2 * ch() + 4);
    l->setItems(nullptr);
    EXPECT_EQ(l->size().height, ch() + 4) << "at least one row";

    // Once both counts are set, the width is counted in character cells instead of measured from
    // the items, so the setItems below must leave both dimensions alone.
    l->setRows(3);
    l->setColumns(8);
    const wSize fixed = l->size();
    EXPECT_EQ(fixed.width, 8 * cw() + bar + 6);
    EXPECT_EQ(fixed.height, 3 * ch() + 4);
    l->setItems(kColours);
    EXPECT_EQ(l->size().width, fixed.width) << "both set: the size stays";
    EXPECT_EQ(l->size().height, fixed.height);

    // A height between rows snaps to whole rows.
    l->resize(wSize{0, 3 * ch() + 4 + ch() / 2});
    // Take away the 4 fixed pixels and three and a half lines remain; the half is dropped. With
    // ch() at 16 the request is 60 and the result is 52.
    EXPECT_EQ(l->rows(), 3);
    EXPECT_EQ(l->size().height, 3 * ch() + 4);
    // A height smaller than the 4 fixed pixels would leave less than nothing for rows, yet one row
    // has to remain.
    l->resize(wSize{0, 2});
    EXPECT_EQ(l->rows(), 1);
}

TEST_F(Lists, WithoutAWindowTheStoredSelectionIsReturned)
{
    wListBox l(nullptr);
    l.setItems(kColours);
    // The empty vector can only come from a null pointer, so this also fixes that "nothing
    // selected" is returned as null and not as an array holding just -1.
    EXPECT_EQ(taken(l.getSelection()), std::vector<int>{});
    // The 4 behind the terminator is there to show that copying stops at -1: it must not turn up
    // in the result.
    const int some[] = {2, 3, 5, -1, 4};
    l.setSelection(some);
    EXPECT_EQ(taken(l.getSelection()), (std::vector<int>{2, 3, 5, -1}));
    l.setSelection(nullptr);
    EXPECT_EQ(taken(l.getSelection()), std::vector<int>{});
    EXPECT_EQ(l.scrollTo(3), 0) << "no window, no scrolling";
}

TEST_F(Lists, ComboAndSpinIndicesStayInsideTheItems)
{
    wComboBox& c = *make<wComboBox>(0, 0);
    c.setItems(kColours);
    c.setIndex(4);
    EXPECT_EQ(c.getIndex(), 4);
    // With six items, 6 is the first index past the end and -1 the first below the start. Both
    // calls must leave the earlier 4 in place; they do not clamp.
    c.setIndex(6);
    c.setIndex(-1);
    EXPECT_EQ(c.getIndex(), 4) << "indices outside are ignored";
    const char* const two[] = {"a", "b", nullptr};
    c.setItems(two);
    EXPECT_EQ(c.getIndex(), 1) << "fewer items move the index to the last";
    c.setItems(nullptr);
    EXPECT_EQ(c.getIndex(), 0);
    c.computeSize();
    // Without items or a column count the width falls back to 20 character cells, plus the drop
    // button's scroll-bar width and 5 pixels.
    EXPECT_EQ(c.size().width, 20 * cw() + wWidget::scrollBarWidth() + 5);
    EXPECT_EQ(c.size().height, ch() + 6);
    c.setDropRows(0);
    // Zero does not mean a list without rows: it reads back as 5, and the dropped height is then
    // the closed height plus five lines.
    EXPECT_EQ(c.dropRows(), 5);
    EXPECT_EQ(c.droppedHeight(), ch() + 6 + 5 * ch());

    wSpinButton& s = *make<wSpinButton>(0, 0);
    s.setItems(kColours);
    s.setIndex(5);
    EXPECT_EQ(s.getIndex(), 5);
    s.setItems(two);
    EXPECT_EQ(s.getIndex(), 1);
    s.setItems(nullptr);
    EXPECT_EQ(s.getIndex(), 0) << "an empty array leaves index 0";
    // The height has a floor of 27 pixels, so the line height decides only when ch() is above 21.
    // The width holds no text here, because the items were just taken away.
    EXPECT_EQ(s.size().height, std::max(ch() + 6, 27));
    EXPECT_EQ(s.size().width, wWidget::scrollBarWidth() + 6);
}

TEST_F(Lists, SliderRangesAreOrderedAndHoldTheValue)
{
    wSlider s(nullptr);
    EXPECT_EQ(s.minimum(), 0);
    EXPECT_EQ(s.maximum(), 100);
    s.setValue(70);
    // The bounds arrive in the wrong order and are stored as 10 to 50. The value 70 then lies
    // above the new maximum and is pulled down to 50; the later -3 is raised to 10 in the same
    // way.
    s.setRange(50, 10);
    EXPECT_EQ(s.minimum(), 10);
    EXPECT_EQ(s.maximum(), 50);
    EXPECT_EQ(s.value(), 50);
    s.setValue(-3);
    EXPECT_EQ(s.value(), 10);
    s.computeSize();
    // The 40 is the span 50 - 10 at one pixel for each unit, and 20 is the part of the width in
    // which the arm does not travel. A live slider with the default 0 to 100 has 100 pixels of
    // travel by the same rule.
    EXPECT_EQ(s.size().width, 40 + 20);
    EXPECT_EQ(s.size().height, 26);
}

const char* const kTwenty[] = {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "b0", "b1", "b2",
                               "b3", "b4", "b5", "b6", "b7", "b8", "b9", nullptr};

class LiveLists : public Lists {
protected:
    // Sets everything before create, so the window is made with its final size and style. Passing
    // 0 for rows lets the height follow the items. The check is an EXPECT because gtest's ASSERT
    // macros need a function that returns void; a failed creation is recorded and the list is
    // still returned.
    wListBox* list(const char* const* items, int rows, bool multiple)
    {
        wListBox* l = make<wListBox>(20, 20);
        l->setItems(items);
        l->setRows(rows);
        l->setMultiple(multiple);
        EXPECT_EQ(l->create(), 1);
        return l;
    }
    // The middle of visible row i of a list, in the list's window.
    void clickRow(wListBox* l, int i, bool twice = false)
    {
        // Window coordinates count upwards from the bottom, so the row is found by going down from
        // the top edge: 2 pixels of border, i rows, then half a row. With ch() at 16 and six rows
        // the window is 100 high, and row 3 is clicked at 100 - 2 - 48 - 8 = 42. The row equals
        // the item index only while the list is not scrolled.
        const SWP swp = placeOf(l->hwnd());
        const LONG y = swp.cy - 2 - i * ch() - ch() / 2;
        clickAt(l->hwnd(), 10, y);
        // The second click follows without moving the test clock, which is what makes the pair a
        // double click.
        if (twice)
            clickAt(l->hwnd(), 10, y);
    }
    static int top(wListBox* l) { return SHORT1FROMMR(WinSendMsg(l->hwnd(), LM_QUERYTOPINDEX, 0, 0)); }
};

TEST_F(LiveLists, TheWindowHasTheWidgetsSizeAndFollowsItsItems)
{
    wListBox* l = list(kColours, 0, false);
    SWP swp = placeOf(l->hwnd());
    EXPECT_EQ(swp.cx, l->size().width);
    EXPECT_EQ(swp.cy, 6 * ch() + 4);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(l->hwnd(), LM_QUERYITEMCOUNT, 0, 0)), 6);
    const char* const two[] = {"x", "y", nullptr};
    l->setItems(two);
    swp = placeOf(l->hwnd());
    EXPECT_EQ(swp.cy, 2 * ch() + 4);
    // Widgets measure y from the top of the 300-pixel client, windows from its bottom, so a change
    // of height must also move the window. With ch() at 16 the height drops from 100 to 36 and y
    // rises from 180 to 244; the top edge is at 280 both times.
    EXPECT_EQ(swp.y, 300 - 20 - swp.cy) << "the top edge stays";
    l->resize(wSize{0, 50});
    // The 50 pixels are cut to whole rows: with ch() at 16, 46 / 16 gives 2 rows and a window 36
    // high, not 50.
    EXPECT_EQ(l->rows(), (50 - 4) / ch());
    EXPECT_EQ(placeOf(l->hwnd()).cy, l->rows() * ch() + 4);
}

TEST_F(LiveLists, SingleSelectionReportsTheUsersChoicesOnly)
{
    Calls selected, entered;
    wListBox* l = list(kColours, 0, false);
    l->setSelectCallback(Calls::value, &selected);
    l->setEnterCallback(Calls::value, &entered);
    const int second[] = {1, -1};
    l->setSelection(second);
    EXPECT_EQ(taken(l->getSelection()), (std::vector<int>{1, -1}));
    EXPECT_TRUE(selected.values.empty()) << "the program's selection is not reported";

    clickRow(l, 3);
    EXPECT_EQ(selected.values, std::vector<int>{3});
    EXPECT_EQ(taken(l->getSelection()), (std::vector<int>{3, -1}));
    // The arrow key moves the selection from 3 to 4 and is reported like a click. Enter then goes
    // to the other function, with the index that is selected at that moment.
    press(VK_DOWN);
    EXPECT_EQ(selected.values, (std::vector<int>{3, 4}));
    press(VK_NEWLINE, '\r');
    EXPECT_EQ(entered.values, std::vector<int>{4});
    // Moves the clock past the double-click time, so that the two clicks on row 0 pair with each
    // other and not with the earlier click on row 3.
    hl::advance(1000);
    clickRow(l, 0, true);
    EXPECT_EQ(entered.values, (std::vector<int>{4, 0})) << "a double click enters";
    // Keys the list does not use reach its owner.
    press(VK_ESC, 0x1B);
    EXPECT_EQ(host->escapes, 1);
}

TEST_F(LiveLists, MultipleSelectionTogglesAndReportsNothing)
{
    Calls selected;
    wListBox* l = list(kColours, 0, true);
    l->setSelectCallback(Calls::value, &selected);
    EXPECT_TRUE(WinQueryWindowULong(l->hwnd(), QWL_STYLE) & LS_MULTIPLESEL);
    // The rows are clicked out of order to show that the selection is read back in ascending
    // order. Item 4 is clicked once more after the loop and drops out again, which leaves 2, 3 and
    // 5.
    for (int i : {5, 2, 3, 4}) {
        clickRow(l, i);
        hl::advance(1000);   // no double clicks
    }
    clickRow(l, 4);
    EXPECT_EQ(taken(l->getSelection()), (std::vector<int>{2, 3, 5, -1}));
    EXPECT_TRUE(selected.values.empty());
    l->setSelection(nullptr);
    EXPECT_EQ(taken(l->getSelection()), std::vector<int>{});
    const int some[] = {0, 4, 9, -1};
    l->setSelection(some);
    EXPECT_EQ(taken(l->getSelection()), (std::vector<int>{0, 4, -1})) << "indices past the items are ignored";
}

TEST_F(LiveLists, ScrollingBringsAnItemIntoViewAtTheNearerEdge)
{
    wListBox* l = list(kTwenty, 5, false);
    EXPECT_EQ(top(l), 0);
    // Rows 0 to 4 are in view, so item 3 needs no movement and the result is 0; a result of 1
    // means the list was scrolled.
    EXPECT_EQ(l->scrollTo(3), 0) << "already visible";
    // Item 12 lies below the view and becomes the last visible row, so the top index is 12 - 5 + 1
    // = 8. Item 2, asked for next, lies above the view and becomes the top row itself.
    EXPECT_EQ(l->scrollTo(12), 1);
    EXPECT_EQ(top(l), 8);
    EXPECT_EQ(l->scrollTo(2), 1);
    EXPECT_EQ(top(l), 2);
    // 99 is first reduced to the last index, 19, which then lands in the bottom row: 19 - 5 + 1 =
    // 15.
    EXPECT_EQ(l->scrollTo(99), 1);
    EXPECT_EQ(top(l), 15) << "clamped to the last item";
    wListBox* all = list(kColours, 6, false);
    EXPECT_EQ(all->scrollTo(5), 0) << "everything fits";
}

// The positions matter to the tests below: "three" is 2, "six" is 5, "eight" is 7 and "nine" is 8.
// Ten items are also twice the five rows that the drop-down shows.
const char* const kTen[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", nullptr};

class LiveCombos : public Lists {
protected:
    wComboBox* combo(bool editable = false)
    {
        wComboBox* c = make<wComboBox>(20, 40);
        c->setEditable(editable);
        c->setItems(kTen);
        c->setSelectCallback(Calls::value, &chosen);
        EXPECT_EQ(c->create(), 1);
        return c;
    }
    // Clicks 3 pixels in from the right edge, on the drop button. The height is measured down from
    // the window's top, because a window with its list showing also extends below the field.
    void clickButton(wComboBox* c)
    {
        const SWP swp = placeOf(c->hwnd());
        clickAt(c->hwnd(), swp.cx - 3, swp.cy - c->size().height / 2);
    }
    void clickEntry(wComboBox* c)
    {
        const SWP swp = placeOf(c->hwnd());
        clickAt(c->hwnd(), 8, swp.cy - c->size().height / 2);
    }
    static bool showing(wComboBox* c) { return WinSendMsg(c->hwnd(), CBM_ISLISTSHOWING, 0, 0) != 0; }
    // A fixture member and not a local of combo(), because the widget keeps its address for the
    // callback after that function has returned.
    Calls chosen;
};

TEST_F(LiveCombos, TheWindowIsOneLineHighUntilItsListShows)
{
    wComboBox* c = combo();
    // It stands where the list will open. With ch() at 16 the dropped combo box covers y 40 to
    // 142, so it has to be raised above this window to be seen.
    wListBox* below = make<wListBox>(20, 70);   // made later: above the combo box in the z-order
    below->setItems(kColours);
    ASSERT_EQ(below->create(), 1);
    const int closed = ch() + 6;
    EXPECT_EQ(placeOf(c->hwnd()).cy, closed);
    EXPECT_EQ(placeOf(c->hwnd()).y, 300 - 40 - closed);
    EXPECT_EQ(textOf(c->hwnd()), "one") << "the stored index is selected at creation";

    clickButton(c);
    EXPECT_TRUE(showing(c));
    const std::vector<int> codes = host->codes(WM_CONTROL, c->id());
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_SHOWLIST), codes.end());
    SWP dropped = placeOf(c->hwnd());
    // The window itself grows by the five drop rows, although there are ten items. As it grows
    // downwards, its bottom-based y has to shrink by the same amount.
    EXPECT_EQ(dropped.cy, closed + 5 * ch());
    EXPECT_EQ(dropped.y + dropped.cy, 300 - 40) << "the top edge stays";
    EXPECT_EQ(WinQueryWindow(host->hwnd(), QW_TOP), c->hwnd()) << "brought to the top";

    // Two steps from index 0 reach 2. The recorded values must be exactly {2}: moving through the
    // open list reports nothing, and Enter reports the final choice once.
    press(VK_DOWN);
    press(VK_DOWN);
    press(VK_NEWLINE, '\r');
    EXPECT_FALSE(showing(c));
    EXPECT_EQ(chosen.values, std::vector<int>{2});
    EXPECT_EQ(c->getIndex(), 2);
    EXPECT_EQ(textOf(c->hwnd()), "three");
    EXPECT_EQ(placeOf(c->hwnd()).cy, closed) << "shrunk back";
    EXPECT_EQ(host->codes(WM_CONTROL, c->id()).back(), CBN_ENTER);

    // Esc closes without a choice; the window shrinks again.
    clickButton(c);
    ASSERT_TRUE(showing(c));
    press(VK_ESC, 0x1B);
    EXPECT_FALSE(showing(c));
    EXPECT_EQ(placeOf(c->hwnd()).cy, closed);
    EXPECT_EQ(chosen.values.size(), 1u);
}

TEST_F(LiveCombos, ClosedDropDownListsStepWithTheArrowsAndSetTextsShowItems)
{
    wComboBox* c = combo();
    WinSetFocus(HWND_DESKTOP, c->hwnd());
    // With the list closed, one arrow key changes the index at once and no Enter is needed.
    press(VK_DOWN);
    EXPECT_EQ(c->getIndex(), 1);
    EXPECT_EQ(textOf(c->hwnd()), "two");
    c->setIndex(7);
    EXPECT_EQ(textOf(c->hwnd()), "eight");
    c->setIndex(10);
    EXPECT_EQ(c->getIndex(), 7) << "outside the items: ignored";
    // Fewer items than the index: the index moves to the last, and the
    // control shows it.
    const char* const three[] = {"x", "y", "z", nullptr};
    c->setItems(three);
    EXPECT_EQ(c->getIndex(), 2);
    EXPECT_EQ(textOf(c->hwnd()), "z");
    c->setColumns(5);
    EXPECT_EQ(placeOf(c->hwnd()).cx, 5 * cw() + wWidget::scrollBarWidth() + 5);
}

TEST_F(LiveCombos, EnterInAnEditableComboReportsTheItemOrMinusOne)
{
    // Built by hand and not through combo(), because setText has to be called before create.
    wComboBox* c = make<wComboBox>(20, 40);
    c->setEditable(1);
    c->setItems(kTen);
    c->setText("");
    c->setSelectCallback(Calls::value, &chosen);
    ASSERT_EQ(c->create(), 1);
    EXPECT_TRUE(WinQueryWindowULong(c->hwnd(), QWL_STYLE) & CBS_DROPDOWN);
    WinSetFocus(HWND_DESKTOP, c->hwnd());
    type("zebra");
    press(VK_NEWLINE, '\r');
    EXPECT_EQ(chosen.values, std::vector<int>{-1}) << "a typed text that matches no item";
    // getText returns an array that the caller owns and must free with delete[].
    std::unique_ptr<char[]> text(c->getText());
    EXPECT_STREQ(text.get(), "zebra");
    c->setText("four");
    EXPECT_EQ(textOf(c->hwnd()), "four");
    MRESULT sel = WinSendMsg(c->hwnd(), EM_QUERYSEL, 0, 0);
    EXPECT_EQ(SHORT1FROMMR(sel), 4) << "the cursor after the text";
    // A chosen index counts as the answer until the text is edited, so Enter reports 5 for "six".
    c->setIndex(5);
    press(VK_NEWLINE, '\r');
    EXPECT_EQ(chosen.values.back(), 5);
    // Typing over a chosen item: the typed text decides.
    press(VK_BACKSPACE, '\b');
    type("e");
    press(VK_NEWLINE, '\r');
    EXPECT_EQ(chosen.values.back(), -1) << "sie names no item";
    c->setText("nine");
    press(VK_NEWLINE, '\r');
    EXPECT_EQ(chosen.values.back(), 8) << "a typed text that names an item gives its index";
}

TEST_F(LiveCombos, AnEditableComboWithItsFirstItemShownReportsMinusOneForOtherText)
{
    wComboBox* c = combo(true);
    EXPECT_EQ(textOf(c->hwnd()), "one");
    WinSetFocus(HWND_DESKTOP, c->hwnd());
    // End puts the cursor behind "one", so typing gives "once". Index 0 was selected at creation
    // and must not be reported for a text that no longer matches it.
    press(VK_END);
    type("ce");
    press(VK_NEWLINE, '\r');
    EXPECT_EQ(chosen.values, std::vector<int>{-1});
}

TEST_F(LiveCombos, AComboThatIsNoTabStopOpensOnlyFromItsButtonAndGivesTheFocusBack)
{
    wEntryField* field = make<wEntryField>(200, 40);
    ASSERT_EQ(field->create(), 1);
    wComboBox* c = make<wComboBox>(20, 40);
    c->setItems(kTen);
    c->setTraversal(0);
    c->setSelectCallback(Calls::value, &chosen);
    ASSERT_EQ(c->create(), 1);
    EXPECT_FALSE(WinQueryWindowULong(c->hwnd(), QWL_STYLE) & WS_TABSTOP);
    WinSetFocus(HWND_DESKTOP, field->hwnd());

    clickEntry(c);
    EXPECT_FALSE(showing(c)) << "the entry part takes no click";
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), field->hwnd());
    clickButton(c);
    EXPECT_TRUE(showing(c));
    // The focus was left in the entry field, so these keys reach the list only if opening it takes
    // the keyboard. Closing must then hand the focus back to the field.
    press(VK_DOWN);
    press(VK_NEWLINE, '\r');
    EXPECT_FALSE(showing(c));
    EXPECT_EQ(chosen.values, std::vector<int>{1});
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), field->hwnd()) << "the focus goes back";
}

TEST_F(LiveCombos, EnterInAComboWithASelectFunctionIsTheCombosNotTheDefaultButtons)
{
    Calls pressed;
    wPushButton* ok = make<wPushButton>(200, 10);
    ok->setLabel("OK");
    ok->setDefault(1);
    ok->setClickCallback(Calls::value, &pressed);
    ASSERT_EQ(ok->create(), 1);
    wComboBox* c = combo();
    WinSetFocus(HWND_DESKTOP, c->hwnd());
    // Without this suspension the Enter below would also press OK. The button is recorded again as
    // the default once the focus is on a window that is not the combo box.
    EXPECT_EQ(host->defaultButton(), 0u) << "suspended while the combo box has the focus";
    press(VK_DOWN);
    press(VK_NEWLINE, '\r');
    EXPECT_EQ(chosen.values, std::vector<int>{1});
    EXPECT_TRUE(pressed.values.empty());
    WinSetFocus(HWND_DESKTOP, host->hwnd());
    EXPECT_EQ(host->defaultButton(), ok->hwnd()) << "given back when the focus leaves";
}

class LiveSpins : public Lists {};

TEST_F(LiveSpins, ArrowsStepThroughTheItemsWrappingAndReportEachStep)
{
    Calls steps;
    wSpinButton* s = make<wSpinButton>(20, 20);
    const char* const sizes[] = {"small", "medium", "large", nullptr};
    s->setItems(sizes);
    // Starting at 1, the first Up gives 2 and the second wraps to 0; the Down after that wraps the
    // other way, back to 2.
    s->setIndex(1);
    s->setChangeCallback(Calls::value, &steps);
    ASSERT_EQ(s->create(), 1);
    EXPECT_EQ(placeOf(s->hwnd()).cx, s->size().width);
    EXPECT_EQ(placeOf(s->hwnd()).cy, s->size().height);
    EXPECT_TRUE(WinQueryWindowULong(s->hwnd(), QWL_STYLE) & SPBS_READONLY);
    EXPECT_EQ(s->getIndex(), 1);
    WinSetFocus(HWND_DESKTOP, s->hwnd());
    press(VK_UP);
    press(VK_UP);
    EXPECT_EQ(steps.values, (std::vector<int>{2, 0})) << "past the last item it wraps";
    press(VK_DOWN);
    EXPECT_EQ(steps.values.back(), 2);
    type("x");
    EXPECT_EQ(s->getIndex(), 2) << "read-only";

    // The up arrow with the mouse: the upper half of the arrow column.
    const SWP swp = placeOf(s->hwnd());
    // y counts from the bottom, so three quarters of the height lies in the upper half. The index
    // is 2 at this point, so the click wraps to 0.
    clickAt(s->hwnd(), swp.cx - wWidget::scrollBarWidth() / 2, swp.cy * 3 / 4);
    EXPECT_EQ(steps.values, (std::vector<int>{2, 0, 2, 0}));
    EXPECT_EQ(s->getIndex(), 0);

    const char* const two[] = {"a", "b", nullptr};
    s->setIndex(2);
    s->setItems(two);
    EXPECT_EQ(s->getIndex(), 1) << "clamped to the last item";
    s->setItems(nullptr);
    EXPECT_EQ(s->getIndex(), 0) << "an empty array leaves index 0";
}

class LiveSliders : public Lists {
protected:
    // Reads the arm's position from the control in pixels from the start of its travel,
    // independent of the value that the widget stores.
    static int arm(wSlider* s)
    {
        return SHORT1FROMMR(WinSendMsg(s->hwnd(), SLM_QUERYSLIDERINFO,
                                       MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE), 0));
    }
};

TEST_F(LiveSliders, PixelsAndValuesFollowEachOther)
{
    Calls changes;
    wSlider* s = make<wSlider>(20, 20);
    s->resize(wSize{220, 0});
    s->setValue(30);
    s->setChangeCallback(Calls::value, &changes);
    ASSERT_EQ(s->create(), 1);
    EXPECT_EQ(placeOf(s->hwnd()).cy, 26);
    EXPECT_EQ(s->pixelRange(), 200);
    EXPECT_EQ(arm(s), 60) << "value 30 of 0..100 over 200 pixels";

    // Sends the notification a slider would send, with the arm position in pixels, so the position
    // is exact: 100 of 200 pixels is value 50.
    WinSendMsg(host->hwnd(), WM_CONTROL, MPFROM2SHORT(s->id(), SLN_CHANGE), MPFROMLONG(100));
    EXPECT_EQ(s->value(), 50);
    EXPECT_EQ(changes.values, std::vector<int>{50});

    WinSetFocus(HWND_DESKTOP, s->hwnd());
    press(VK_END);
    EXPECT_EQ(changes.values.back(), 100);
    press(VK_HOME);
    EXPECT_EQ(changes.values.back(), 0);

    s->setValue(75);
    EXPECT_EQ(arm(s), 150);
    s->setRange(0, 300);
    EXPECT_EQ(s->value(), 75);
    // The same 75 is now a quarter of the range, and a quarter of 200 pixels is 50. Before, with a
    // maximum of 100, it stood at 150.
    EXPECT_EQ(arm(s), 50) << "a new range moves the arm to the same value";
}

TEST_F(LiveSliders, DraggingTheArmReportsTheValueAtTheRelease)
{
    Calls changes;
    wSlider* s = make<wSlider>(20, 20);
    s->setChangeCallback(Calls::value, &changes);
    ASSERT_EQ(s->create(), 1);
    // The slider keeps its computed size, so one pixel is one unit and a drag of 40 pixels must
    // end at value 40.
    ASSERT_EQ(s->pixelRange(), 100);
    // The arm's left edge is 4 pixels in; grab it in its middle.
    POINTL from = hl::toDesktop(s->hwnd(), 4 + 6, 13);
    hl::mouseMove(from.x, from.y);
    hl::mouseButton(1, true, from.x, from.y);
    pump();
    hl::mouseMove(from.x + 40, from.y);
    // The queued mouse moves have to be handled before the check; otherwise an empty list would
    // prove nothing.
    pump();
    EXPECT_TRUE(changes.values.empty()) << "tracking is not a change";
    hl::mouseButton(1, false, from.x + 40, from.y);
    pump();
    EXPECT_EQ(changes.values, std::vector<int>{40});
    EXPECT_EQ(s->value(), 40);
}

TEST_F(LiveSliders, ASliderWithoutPixelsReportsItsMinimum)
{
    Calls changes;
    wSlider* s = make<wSlider>(20, 20);
    s->setRange(10, 20);
    // A width of 19 is less than the 20 pixels outside the travel. The pixel range must come out
    // as 0 and not -1, and the conversion to a value has to cope with a range it cannot divide by.
    s->resize(wSize{19, 0});
    s->setChangeCallback(Calls::value, &changes);
    ASSERT_EQ(s->create(), 1);
    EXPECT_EQ(s->pixelRange(), 0);
    WinSendMsg(host->hwnd(), WM_CONTROL, MPFROM2SHORT(s->id(), SLN_CHANGE), MPFROMLONG(5));
    EXPECT_EQ(changes.values, std::vector<int>{10});
}

class DrawnLists : public DrawnControlTest {};

TEST_F(DrawnLists, ADrawnListShowsItsFirstRowsWithTheStoredSelectionInverted)
{
    wListBox* l = new wListBox(canvas);
    l->move(wPoint{10, 10});
    l->setRows(3);
    l->setItems(kColours);
    const int selected[] = {1, -1};
    l->setSelection(selected);
    l->setColors(&fg, &bg);
    ASSERT_EQ(l->create(), 1);
    l->show();
    const int bar = wWidget::scrollBarWidth();
    // Leaves out the scroll bar and the left border of 2 pixels. The rows start at 12, the list's
    // position 10 plus that border.
    const int rowWidth = l->size().width - bar - 2;
    auto row = [&](int i) { return wRect{12, 12 + i * ch(), rowWidth, ch()}; };
    EXPECT_GT(countIn(row(0), kFg), 0);
    // Text covers less than half of a row, so comparing the two colour counts tells a plain row
    // from an inverted one without depending on the letter shapes.
    EXPECT_GT(countIn(row(0), kBg), countIn(row(0), kFg)) << "plain: ink on paper";
    EXPECT_GT(countIn(row(1), kFg), countIn(row(1), kBg)) << "selected: filled";
    // Nothing of the list lies outside its rectangle.
    for (int x = 0; x < kCanvasWidth; ++x)
        ASSERT_EQ(canvas->at(x, 10 + l->size().height), kPaper);
    EXPECT_EQ(canvas->at(10 + l->size().width, 12), kPaper);
}

TEST_F(DrawnLists, ADrawnSpinButtonShowsItsItemAndArrows)
{
    wSpinButton* s = new wSpinButton(canvas);
    s->move(wPoint{10, 10});
    s->setItems(kColours);
    s->setIndex(4);
    s->setColors(&fg, &bg);
    ASSERT_EQ(s->create(), 1);
    s->show();
    const wSize size = s->size();
    const int bar = wWidget::scrollBarWidth();
    EXPECT_GT(countIn(wRect{12, 12, size.width - bar - 4, size.height - 4}, kFg), 0) << "the text";
    EXPECT_GT(countIn(wRect{10 + size.width - bar, 10, bar, 14}, kFg), 0) << "the up arrow";
    // The rectangle covers the full canvas width below the button, and its paper count must equal
    // its area: one stray pixel fails the test.
    EXPECT_EQ(countIn(wRect{0, 10 + size.height, kCanvasWidth, kCanvasHeight - 10 - size.height}, kPaper),
              kCanvasWidth * (kCanvasHeight - 10 - size.height));
}

// A drawn combo box shows its closed form: the chosen item (an editable
// one its typed text) in the field, and the drop button's arrow.
TEST_F(DrawnLists, ADrawnComboShowsItsFieldAndDropButton)
{
    const struct {
        int editable;
        const char* typed;
        bool ink;
    } cases[] = {{0, nullptr, true}, {1, "typed", true}, {1, "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editable);
        paper();
        wComboBox* combo = new wComboBox(canvas);
        combo->setEditable(c.editable);
        combo->move(wPoint{10, 10});
        combo->setItems(kColours);
        combo->setIndex(2);
        // A null text means setText is not called, so the field must show the chosen item.
        if (c.typed)
            combo->setText(c.typed);
        combo->setColors(&fg, &bg);
        ASSERT_EQ(combo->create(), 1);
        EXPECT_EQ(combo->hwnd(), 0u);
        combo->show();
        const wRect r{10, 10, combo->size().width, combo->size().height};
        expectOnlyInside(r);
        const int button = wWidget::scrollBarWidth() - 1;
        // The field without its 2-pixel frame and without the button, so ink from the border or
        // the arrow cannot be mistaken for text.
        const wRect field{r.x + 2, r.y + 2, r.width - button - 4, r.height - 4};
        EXPECT_EQ(countIn(field, kFg) > 0, c.ink) << "the shown text";
        EXPECT_GT(countIn(field, kBg), field.width * field.height / 2) << "the field's colours";
        const wRect drop{r.x + r.width - button, r.y, button, r.height};
        EXPECT_LT(countIn(drop, kBg), drop.width * drop.height / 2) << "the arrow's picture";
        delete combo;
    }
}

// A drawn slider: the shaft in the scroll-bar colour and the arm where the
// live control puts it for the value, hidden again by hide.
TEST_F(DrawnLists, ADrawnSliderShowsItsArmAtTheValue)
{
    // The colour is cut to its 24 RGB bits so that it can be compared with canvas pixels.
    const uint32_t groove = static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_SCROLLBAR, 0)) & 0xFFFFFF;
    // The expected left edges also contain the slider's own x of 10: for value 30 that is 10 + 4 +
    // 60 = 74.
    const struct {
        int value;
        int armLeft;   // 4 in, plus value/100 of the 200 pixels of a 220-wide slider
    } cases[] = {{0, 14}, {30, 74}, {100, 214}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        paper();
        wSlider* s = new wSlider(canvas);
        s->move(wPoint{10, 10});
        s->resize(wSize{220, 0});
        s->setValue(c.value);
        s->setColors(&fg, &bg);
        ASSERT_EQ(s->create(), 1);
        s->show();
        const wRect r{10, 10, 220, s->size().height};
        expectOnlyInside(r);
        const int row = r.y + 4;   // above the shaft, through the arm
        // Testing the arm's two outermost columns and their outside neighbours pins both its
        // position and its width to the pixel.
        EXPECT_NE(canvas->at(c.armLeft, row), kBg) << "the arm's edge";
        EXPECT_NE(canvas->at(c.armLeft + wSlider::kArmWidth - 1, row), kBg);
        EXPECT_EQ(canvas->at(c.armLeft - 1, row), kBg);
        EXPECT_EQ(canvas->at(c.armLeft + wSlider::kArmWidth, row), kBg);
        // The shaft is sampled at the end away from the arm: for values 0 and 30 at x 210, and for
        // 100, where the arm starts at 214, at x 30.
        const int shaftX = c.value < 50 ? r.x + r.width - 20 : r.x + 20;
        EXPECT_EQ(canvas->at(shaftX, r.y + r.height / 2), groove) << "the shaft";
        s->hide();
        EXPECT_EQ(countIn(r, kBg), r.width * r.height) << "hidden: cleared";
        delete s;
    }
}

} // namespace
