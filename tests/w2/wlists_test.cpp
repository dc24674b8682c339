// List boxes, combo boxes, spin buttons and sliders: sizes, items and
// selections before and after creation, the drawn pictures, and (live)
// selection by mouse and keys, the combo box's drop sequence, spinning with
// wrap, and the slider's pixels.
#include "controls_fixture.h"

#include "w2/wComboBox.h"
#include "w2/wListBox.h"
#include "w2/wSlider.h"
#include "w2/wSpinButton.h"

#include <memory>

namespace {

using namespace w2test;

std::vector<int> taken(int* indices)
{
    std::unique_ptr<int[]> owned(indices);
    std::vector<int> out;
    for (const int* p = indices; p && *p >= 0; ++p)
        out.push_back(*p);
    if (indices)
        out.push_back(-1);
    return out;
}

const char* const kColours[] = {"red", "green", "blue", "cyan", "magenta", "yellow", nullptr};

class Lists : public ControlTest {
protected:
    int cw() const { return res->defaultFont().entry()->nWidth(); }
    int ch() const { return res->defaultFont().height(); }
};

TEST_F(Lists, AListWithoutRowsAndColumnsFollowsItsItems)
{
    wListBox* l = make<wListBox>(0, 0);
    const int bar = wWidget::scrollBarWidth();
    l->setItems(kColours);
    EXPECT_EQ(l->size().height, 6 * ch() + 4);
    EXPECT_EQ(l->size().width, res->defaultFont().textWidth("magenta", 7) + bar + 6);
    const char* const two[] = {"a", "b", nullptr};
    l->setItems(two);
    EXPECT_EQ(l->size().height, 2 * ch() + 4);
    l->setItems(nullptr);
    EXPECT_EQ(l->size().height, ch() + 4) << "at least one row";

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
    EXPECT_EQ(l->rows(), 3);
    EXPECT_EQ(l->size().height, 3 * ch() + 4);
    l->resize(wSize{0, 2});
    EXPECT_EQ(l->rows(), 1);
}

TEST_F(Lists, WithoutAWindowTheStoredSelectionIsReturned)
{
    wListBox l(nullptr);
    l.setItems(kColours);
    EXPECT_EQ(taken(l.getSelection()), std::vector<int>{});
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
    c.setIndex(6);
    c.setIndex(-1);
    EXPECT_EQ(c.getIndex(), 4) << "indices outside are ignored";
    const char* const two[] = {"a", "b", nullptr};
    c.setItems(two);
    EXPECT_EQ(c.getIndex(), 1) << "fewer items move the index to the last";
    c.setItems(nullptr);
    EXPECT_EQ(c.getIndex(), 0);
    c.computeSize();
    EXPECT_EQ(c.size().width, 20 * cw() + wWidget::scrollBarWidth() + 5);
    EXPECT_EQ(c.size().height, ch() + 6);
    c.setDropRows(0);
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
    EXPECT_EQ(s.size().height, std::max(ch() + 6, 27));
    EXPECT_EQ(s.size().width, wWidget::scrollBarWidth() + 6);
}

TEST_F(Lists, SliderRangesAreOrderedAndHoldTheValue)
{
    wSlider s(nullptr);
    EXPECT_EQ(s.minimum(), 0);
    EXPECT_EQ(s.maximum(), 100);
    s.setValue(70);
    s.setRange(50, 10);
    EXPECT_EQ(s.minimum(), 10);
    EXPECT_EQ(s.maximum(), 50);
    EXPECT_EQ(s.value(), 50);
    s.setValue(-3);
    EXPECT_EQ(s.value(), 10);
    s.computeSize();
    EXPECT_EQ(s.size().width, 40 + 20);
    EXPECT_EQ(s.size().height, 26);
}

const char* const kTwenty[] = {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "b0", "b1", "b2",
                               "b3", "b4", "b5", "b6", "b7", "b8", "b9", nullptr};

class LiveLists : public Lists {
protected:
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
        const SWP swp = placeOf(l->hwnd());
        const LONG y = swp.cy - 2 - i * ch() - ch() / 2;
        clickAt(l->hwnd(), 10, y);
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
    EXPECT_EQ(swp.y, 300 - 20 - swp.cy) << "the top edge stays";
    l->resize(wSize{0, 50});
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
    press(VK_DOWN);
    EXPECT_EQ(selected.values, (std::vector<int>{3, 4}));
    press(VK_NEWLINE, '\r');
    EXPECT_EQ(entered.values, std::vector<int>{4});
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
    EXPECT_EQ(l->scrollTo(3), 0) << "already visible";
    EXPECT_EQ(l->scrollTo(12), 1);
    EXPECT_EQ(top(l), 8);
    EXPECT_EQ(l->scrollTo(2), 1);
    EXPECT_EQ(top(l), 2);
    EXPECT_EQ(l->scrollTo(99), 1);
    EXPECT_EQ(top(l), 15) << "clamped to the last item";
    wListBox* all = list(kColours, 6, false);
    EXPECT_EQ(all->scrollTo(5), 0) << "everything fits";
}

class DrawnLists : public Lists {
protected:
    void SetUp() override
    {
        Lists::SetUp();
        canvas = new DrawnCanvas(res.get(), 300, 200);
        canvas->colors(res.get(), 0x000000, kPaper);
        ASSERT_NE(canvas->getPS(), 0u);
        fg.fromRgb(res.get(), 0x10, 0x20, 0x30);
        bg.fromRgb(res.get(), 0xF0, 0xE0, 0xD0);
    }
    void TearDown() override
    {
        delete canvas;
        fg = wColor();
        bg = wColor();
        Lists::TearDown();
    }
    int countIn(const wRect& r, uint32_t rgb)
    {
        int n = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                n += canvas->at(x, y) == rgb;
        return n;
    }
    static constexpr uint32_t kPaper = 0x808080, kFg = 0x102030, kBg = 0xF0E0D0;
    DrawnCanvas* canvas = nullptr;
    wColor fg, bg;
};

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
    const int rowWidth = l->size().width - bar - 2;
    auto row = [&](int i) { return wRect{12, 12 + i * ch(), rowWidth, ch()}; };
    EXPECT_GT(countIn(row(0), kFg), 0);
    EXPECT_GT(countIn(row(0), kBg), countIn(row(0), kFg)) << "plain: ink on paper";
    EXPECT_GT(countIn(row(1), kFg), countIn(row(1), kBg)) << "selected: filled";
    // Nothing of the list lies outside its rectangle.
    for (int x = 0; x < 300; ++x)
        ASSERT_EQ(canvas->at(x, 10 + l->size().height), kPaper);
    EXPECT_EQ(canvas->at(10 + l->size().width, 12), kPaper);
}

TEST_F(DrawnLists, ADrawnSpinButtonShowsItsItemAndArrowsAndDrawnCombosAndSlidersNothing)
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
    EXPECT_EQ(countIn(wRect{0, 10 + size.height, 300, 200 - 10 - size.height}, kPaper),
              300 * (200 - 10 - size.height));

    canvas->colors(res.get(), 0x000000, kPaper);
    wComboBox* c = new wComboBox(canvas);
    wSlider* r = new wSlider(canvas);
    for (wWidget* w : {static_cast<wWidget*>(c), static_cast<wWidget*>(r)}) {
        w->move(wPoint{10, 100});
        ASSERT_EQ(w->create(), 1);
        EXPECT_EQ(w->hwnd(), 0u);
        w->show();
    }
    EXPECT_EQ(canvas->count(kPaper), 300 * 200);
}

} // namespace
