// The view's input: mouse events in document coordinates with the capture
// from press to release, the popup menu on the right button, key events
// with their codes, double-byte text collected until the key release,
// scrolling keys that move the caret, and the focus mark moved between
// drawn children with the arrow keys.
#include "view_fixture.h"

#include "support/code_page.h"

#include <os2ctl.h>

namespace {

using namespace w2test;

class Input : public DocumentViewTest {
protected:
    void prepare() override
    {
        view->setMouseCallback(ViewEvents::mouse, &events);
        view->setKeyCallback(ViewEvents::key, &events);
    }
    // A click at a document point that is shown.
    void clickDoc(int x, int y, int button = 1, ULONG modifiers = 0)
    {
        const POINTL p = docPoint(x, y);
        clickAt(document(), p.x, p.y, button, modifiers);
    }
    // The presses and releases, without the moves.
    std::vector<MouseEvent> buttons() const
    {
        std::vector<MouseEvent> out;
        for (const MouseEvent& e : events.mice)
            if (e.action != MouseEvent::Move)
                out.push_back(e);
        return out;
    }
    std::string keyCodes() const
    {
        std::string out;
        for (size_t i = 0; i < events.keys.size(); ++i)
            out += std::to_string(events.keys[i].code) + (events.keyTexts[i].empty() ? "" : ":" + events.keyTexts[i]) +
                   " ";
        return out;
    }
};

TEST_F(Input, ClicksReportDocumentPointsFromTheTopRow)
{
    clickDoc(5, 0);
    view->scrollTo(wPoint{0, -1817});
    clickDoc(7, 1999, 2, KC_SHIFT | KC_CTRL);
    clickDoc(9, 1990, 3, KC_ALT);
    const std::vector<MouseEvent> mice = buttons();
    ASSERT_EQ(mice.size(), 6u);
    struct Expected {
        int x, y, button, action, modifiers;
    };
    const Expected expected[] = {
        {5, 0, MouseEvent::Left, MouseEvent::Press, 0},
        {5, 0, MouseEvent::Left, MouseEvent::Release, 0},
        {7, 1999, MouseEvent::Right, MouseEvent::Press, kModShift | kModCtrl},
        {7, 1999, MouseEvent::Right, MouseEvent::Release, kModShift | kModCtrl},
        {9, 1990, MouseEvent::Middle, MouseEvent::Press, kModAlt},
        {9, 1990, MouseEvent::Middle, MouseEvent::Release, kModAlt},
    };
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mice[i].x, expected[i].x);
        EXPECT_EQ(mice[i].y, expected[i].y);
        EXPECT_EQ(mice[i].button, expected[i].button);
        EXPECT_EQ(mice[i].action, expected[i].action);
        EXPECT_EQ(mice[i].modifiers, expected[i].modifiers);
        EXPECT_EQ(mice[i].doubleClick, 0);
        EXPECT_EQ(mice[i].text, nullptr);
    }
    // A press gives the keyboard to the window that forwards keys here.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), top->hwnd());
}

TEST_F(Input, TheSecondPressOfADoubleClickSaysSo)
{
    clickDoc(20, 20);
    clickDoc(21, 20);
    const std::vector<MouseEvent> mice = buttons();
    ASSERT_EQ(mice.size(), 4u);
    EXPECT_EQ(mice[2].action, MouseEvent::Press);
    EXPECT_EQ(mice[2].doubleClick, 1);
    EXPECT_EQ(mice[3].doubleClick, 0);
}

TEST_F(Input, APressHoldsTheMouseUntilItsRelease)
{
    const POINTL inside = at(document(), 50, docPoint(0, 50).y);
    const POINTL outside = at(top->hwnd(), 350, 50);   // beside the view
    hl::mouseMove(inside.x, inside.y);
    hl::mouseButton(1, true, inside.x, inside.y);
    pump();
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), document());
    hl::mouseMove(outside.x, outside.y);
    pump();
    hl::mouseButton(1, false, outside.x, outside.y);
    pump();
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    ASSERT_EQ(events.mice.size(), 4u);   // the move onto the view, the press, the drag, the release
    const MouseEvent& drag = events.mice[2];
    EXPECT_EQ(drag.action, MouseEvent::Move);
    EXPECT_EQ(drag.button, MouseEvent::Left);
    EXPECT_GT(drag.x, 283);   // beyond the visible area, still in document terms
    EXPECT_EQ(events.mice[0].button, MouseEvent::NoButton);
    EXPECT_EQ(events.mice[3].action, MouseEvent::Release);
    // Moving with no button pressed gives no capture.
    moveTo(document(), 30, docPoint(0, 30).y);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

TEST_F(Input, TheRightButtonOpensTheViewsPopupMenuInsteadOfAnEvent)
{
    // Without a menu the press is an event, and its point the popup point.
    clickDoc(40, 30, 2);
    ASSERT_EQ(buttons().size(), 2u);
    EXPECT_EQ(buttons()[0].button, MouseEvent::Right);
    HWND named = WinCreateWindow(top->frameHwnd(), WC_MENU, nullptr, 0, 0, 0, 0, 0, top->frameHwnd(), HWND_TOP, 9,
                                 nullptr, nullptr);
    insertItem(named, 901, "~Named");
    top->addPopupMenu(named, "edit");
    view->popupMenu("edit");
    pump();
    EXPECT_TRUE(WinIsWindowVisible(named));
    SWP menu = posOf(named);
    const POINTL clicked = at(document(), 40, docPoint(0, 30).y);
    EXPECT_EQ(menu.x, clicked.x);
    EXPECT_EQ(menu.y, clicked.y);
    press(VK_ESC, 0x1B);
    EXPECT_FALSE(WinIsWindowVisible(named));

    HWND popup = WinCreateWindow(top->frameHwnd(), WC_MENU, nullptr, 0, 0, 0, 0, 0, top->frameHwnd(), HWND_TOP, 8,
                                 nullptr, nullptr);
    insertItem(popup, 801, "~Copy");
    top->addPopupMenu(popup, nullptr);
    events.mice.clear();
    const POINTL p = at(document(), 60, docPoint(0, 60).y);
    hl::mouseMove(p.x, p.y);
    hl::mouseButton(2, true, p.x, p.y);
    pump();
    EXPECT_TRUE(WinIsWindowVisible(popup));
    EXPECT_TRUE(buttons().empty());
}

TEST_F(Input, KeysBecomeKeyEventsOnTheirPressAndF1AndF10OnTheirRelease)
{
    WinSetFocus(HWND_DESKTOP, top->hwnd());
    press(0, 'a');
    press(VK_SPACE, ' ');
    press(VK_NEWLINE, '\r');
    press(VK_ENTER, '\r');
    press(VK_TAB, '\t');
    press(VK_ESC, 0x1B);
    press(VK_BACKSPACE, 8);
    press(VK_DELETE);
    press(VK_INSERT);
    press(VK_UP);
    press(VK_DOWN);
    press(VK_LEFT, 0, KC_SHIFT);
    press(VK_RIGHT);
    press(VK_F2);
    press(VK_F12);
    press(VK_CTRL);   // no key of the document
    EXPECT_EQ(keyCodes(), "0:a 0:  1 1 2 3 4 5 6 7 8 9 10 16 26 ");
    EXPECT_EQ(events.keys[11].modifiers, kModShift);

    events.keys.clear();
    events.keyTexts.clear();
    hl::key(VK_F1, 0, 0, true);
    hl::key(VK_F10, 0, 0, true);
    pump();
    EXPECT_TRUE(events.keys.empty());
    hl::key(VK_F1, 0, 0, false);
    hl::key(VK_F10, 0, 0, false);
    pump();
    EXPECT_EQ(keyCodes(), "15 24 ");
}

TEST_F(Input, ShiftTabArrivesAsTabWithShift)
{
    WinSetFocus(HWND_DESKTOP, top->hwnd());
    press(VK_BACKTAB, '\t', KC_SHIFT);
    press(VK_BACKTAB, '\t', KC_SHIFT | KC_CTRL);
    press(VK_BACKTAB, '\t');   // some keyboards leave the Shift out
    EXPECT_EQ(keyCodes(), "2 2 2 ");
    ASSERT_EQ(events.keys.size(), 3u);
    EXPECT_EQ(events.keys[0].modifiers, kModShift);
    EXPECT_EQ(events.keys[1].modifiers, kModShift | kModCtrl);
    EXPECT_EQ(events.keys[2].modifiers, kModShift);
}

TEST_F(Input, DoubleByteTextArrivesWholeAtTheKeyRelease)
{
    qlmtest::CodePageGuard japanese(932);
    WinSetFocus(HWND_DESKTOP, top->hwnd());
    hl::typeText("\xe6\x97\xa5\xe6\x9c\xac");   // two characters of two bytes each
    pump();
    EXPECT_EQ(keyCodes(), "0:\x93\xfa\x96\x7b ");
    // A single-byte character behind double-byte ones waits with them.
    events.keys.clear();
    events.keyTexts.clear();
    hl::typeText("\xe6\x97\xa5" "a");
    pump();
    EXPECT_EQ(keyCodes(), "0:\x93\xfa" "a ");
}

TEST_F(Input, PageKeysScrollAndMoveTheCaretAlong)
{
    view->setConvertPos(wPoint{30, 40}, res->defaultFont());
    WinSetFocus(HWND_DESKTOP, top->hwnd());
    press(VK_PAGEDOWN, 0, KC_SHIFT);
    EXPECT_EQ(offset().y, -163);
    ASSERT_EQ(events.mice.size(), 1u);
    EXPECT_EQ(events.mice[0].x, 30);
    EXPECT_EQ(events.mice[0].y, 40 + 163 - 2);
    EXPECT_EQ(events.mice[0].button, MouseEvent::Left);
    EXPECT_EQ(events.mice[0].action, MouseEvent::Press);
    EXPECT_EQ(events.mice[0].modifiers, kModShift);

    press(VK_END, 0, KC_CTRL);
    EXPECT_EQ(offset().y, -1817);
    EXPECT_EQ(events.mice.back().x, 999);
    EXPECT_EQ(events.mice.back().y, 1999);
    EXPECT_EQ(events.mice.back().modifiers, 0);
    // At the end a page down moves nothing and sends nothing.
    const size_t before = events.mice.size();
    press(VK_PAGEDOWN);
    EXPECT_EQ(events.mice.size(), before);
    press(VK_HOME, 0, KC_CTRL);
    EXPECT_EQ(offset().y, 0);
    EXPECT_EQ(events.mice.back().y, 0);

    // Home in a document that needs no horizontal scrolling still sends
    // the press to the start of the line.
    view->setDocumentSize(wSize{200, 2000});
    press(VK_HOME);
    EXPECT_EQ(events.mice.back().x, 0);
    EXPECT_EQ(events.mice.back().y, 40 - 2);
    EXPECT_TRUE(events.keys.empty());   // the view's own keys
}

// A drawn child that takes the focus mark.
class Cell : public wWidget {
public:
    Cell(wWidget* parent, wRect place) : wWidget(parent)
    {
        x_ = place.x;
        y_ = place.y;
        width_ = place.width;
        height_ = place.height;
    }
    int setFocusMark(int on) override
    {
        marked = on;
        return 1;
    }
    int marked = 0;
};

class Palette : public DocumentViewTest {
protected:
    void prepare() override
    {
        view->setMouseCallback(ViewEvents::mouse, &events);
        view->setFocusCallback(ViewEvents::focus, &events);
        const wRect places[] = {{0, 0, 20, 20}, {30, 0, 20, 20}, {60, 0, 20, 20}, {5, 30, 20, 20}, {52, 30, 20, 20}};
        for (const wRect& r : places)
            cells.push_back(new Cell(view, r));
    }
    int focusedIndex() const
    {
        for (size_t i = 0; i < cells.size(); ++i)
            if (view->focusChild() == cells[i])
                return int(i);
        return -1;
    }
    std::vector<Cell*> cells;
};

TEST_F(Palette, ArrowKeysMoveTheFocusMarkAlongLinesAndBetweenThem)
{
    WinSetFocus(HWND_DESKTOP, top->hwnd());
    struct Step {
        ULONG vk;
        int focused;
    };
    const Step steps[] = {
        {VK_RIGHT, 0}, {VK_RIGHT, 1}, {VK_RIGHT, 2}, {VK_RIGHT, 3},   // on to the next line
        {VK_RIGHT, 4}, {VK_UP, 2},    {VK_LEFT, 1},  {VK_DOWN, 4},    // nearest in x
        {VK_LEFT, 3},  {VK_LEFT, 2},  {VK_DOWN, 4},  {VK_RIGHT, 4},   // nothing beyond the last
    };
    for (const Step& s : steps) {
        press(s.vk);
        EXPECT_EQ(focusedIndex(), s.focused) << s.vk;
    }
    EXPECT_EQ(cells[4]->marked, 1);
    EXPECT_EQ(cells[2]->marked, 0);
    ASSERT_FALSE(events.focused.empty());
    EXPECT_EQ(events.focused.back(), cells[4]);
}

TEST_F(Palette, WithoutAMouseCallbackTheArrowsScrollALine)
{
    view->setMouseCallback(nullptr, nullptr);
    WinSetFocus(HWND_DESKTOP, top->hwnd());
    press(VK_DOWN);
    press(VK_RIGHT);
    EXPECT_EQ(offset().y, -20);
    EXPECT_EQ(offset().x, -20);
    EXPECT_EQ(view->focusChild(), nullptr);
}

} // namespace
