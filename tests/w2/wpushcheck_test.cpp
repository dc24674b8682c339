// Push buttons, check buttons and menus: labels, accelerators, the three
// places a button lives (live control, menu item, drawn picture), clicks by
// mouse, Space and BM_CLICK, check state and radio groups with their
// traversal, the default button, and submenus, popups and separators.
#include "controls_fixture.h"

#include "support/code_page.h"
#include "w2/wCheckButton.h"
#include "w2/wControlHelpers.h"
#include "w2/wEntryField.h"
#include "w2/wMenu.h"
#include "w2/wPushButton.h"

#include <memory>

namespace {

using namespace w2test;

// Reads the text of a menu item as the menu holds it, marker and accelerator text included. The
// size passed with the id limits the copy to the buffer, and the buffer starts out empty, so an id
// the menu does not know gives an empty string.
std::string itemText(HWND menu, int id)
{
    char buffer[128] = "";
    WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof buffer), MPFROMP(buffer));
    return buffer;
}

// Asks for the disabled and checked bits alone, so tests can compare the result for equality
// whatever other attributes the item has. Zero means enabled and unchecked. TRUE extends the
// search to submenus.
USHORT itemAttributes(HWND menu, int id)
{
    return static_cast<USHORT>(SHORT1FROMMR(
        WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(MIA_DISABLED | MIA_CHECKED))));
}

// Asks the menu, submenus included, whether the id names an item that can be chosen. The tests use
// it to see that an item has gone with its widget.
bool hasItem(HWND menu, int id)
{
    return WinSendMsg(menu, MM_ISITEMVALID, MPFROM2SHORT(id, TRUE), 0) != 0;
}

TEST(ControlLabels, FirstUnderscoreBecomesTheMnemonicMarker)
{
    // Only the first underscore is replaced: "a_b_c" keeps its second one. A lone underscore still
    // becomes a marker although no character follows it.
    const struct {
        const char* given;
        const char* marked;
    } cases[] = {
        {"_Open", "~Open"}, {"a_b_c", "a~b_c"}, {"Save", "Save"}, {"", ""}, {"_", "~"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wcontrols::mnemonicLabel(c.given), c.marked) << c.given;
    EXPECT_EQ(wcontrols::mnemonicLabel(nullptr), "");
    // The inverse step drops the marker and leaves other underscores alone, so the text is the one
    // that is seen on the screen.
    EXPECT_EQ(wcontrols::withoutMarker("a~b_c"), "ab_c");
}

TEST(ControlLabels, DoubleByteCharactersAreSteppedOverWhole)
{
    // The guard has to live as long as the checks: whether 0x83 starts a two-byte character
    // depends on the code page in force when the label is scanned.
    qlmtest::CodePageGuard japanese(QLM_CP_SJIS);
    // 0x83 0x5F is one character whose trail byte is "_".
    EXPECT_EQ(wcontrols::mnemonicLabel("\x83\x5F_x"), "\x83\x5F~x");
    // The first "~" is the trail byte of the character begun by 0x83 and has to stay. The marker
    // is the second one, before "b".
    EXPECT_EQ(wcontrols::withoutMarker("\x83~a~b"), "\x83~ab");
}

TEST(ControlAccelerators, KeyTextsGiveEntriesOrNothing)
{
    // Single letters become character entries in lower case, so "Ctrl+S" and "Ctrl+s" are the same
    // key. Named keys become virtual-key entries. A function key outside the range, an unknown
    // modifier, an unlisted key name or a modifier without a key makes no entry.
    const struct {
        const char* text;
        bool made;
        USHORT fs;
        USHORT key;
    } cases[] = {
        {"Ctrl+S", true, AF_CHAR | AF_CONTROL, 's'},
        {"Ctrl+s", true, AF_CHAR | AF_CONTROL, 's'},
        {"Shift+F3", true, AF_VIRTUALKEY | AF_SHIFT, VK_F3},
        {"Alt+Down", true, AF_VIRTUALKEY | AF_ALT, VK_DOWN},
        {"F12", true, AF_VIRTUALKEY, VK_F12},
        {"Enter", true, AF_VIRTUALKEY, VK_NEWLINE},
        {"PageDown", true, AF_VIRTUALKEY, VK_PAGEDOWN},
        {"X", true, AF_CHAR, 'x'},
        {"F13", false, 0, 0},
        {"F0", false, 0, 0},
        {"Meta+X", false, 0, 0},
        {"Space", false, 0, 0},
        {"Ctrl+", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        ACCEL a{};
        // The entry's fields are compared only when one was made; what a failed parse leaves in
        // the structure is left open.
        EXPECT_EQ(wcontrols::parseAccelerator(c.text, &a), c.made) << c.text;
        if (c.made) {
            EXPECT_EQ(a.fs, c.fs) << c.text;
            EXPECT_EQ(a.key, c.key) << c.text;
        }
    }
}

class ControlButtons : public ControlTest {};

TEST_F(ControlButtons, ClickSpaceAndBmClickEachCallTheFunctionOnce)
{
    Calls calls;
    wPushButton* b = make<wPushButton>(10, 10);
    b->setLabel("_Open");
    b->setClickCallback(Calls::value, &calls);
    ASSERT_EQ(b->create(), 1);
    EXPECT_EQ(textOf(b->hwnd()), "~Open");
    SWP swp = placeOf(b->hwnd());
    EXPECT_EQ(swp.cx, b->size().width);
    EXPECT_EQ(swp.cy, b->size().height);
    // Top-down y 10 in a client 300 high.
    EXPECT_EQ(swp.y, 300 - 10 - b->size().height);

    clickMiddle(b->hwnd());
    // A push button has no state to report, so its function receives 0.
    EXPECT_EQ(calls.values, std::vector<int>{0});
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), b->hwnd());
    press(VK_SPACE, ' ');
    EXPECT_EQ(calls.values.size(), 2u);
    // The message presses the button without mouse or keyboard. The queue is then emptied, because
    // a button posts its WM_COMMAND to the owner and the function runs when the owner handles it.
    WinSendMsg(b->hwnd(), BM_CLICK, MPFROMSHORT(1), 0);
    pump();
    EXPECT_EQ(calls.values.size(), 3u);
    // All three ways end in the same WM_COMMAND with the widget's id, one for each press, which is
    // why the function needs no separate handling for them.
    EXPECT_EQ(host->codes(WM_COMMAND, b->id()).size(), 3u);
}

// A command goes to the button whose id it carries, also once the ids that
// fit a command are all held: a button then refuses its window rather than
// share an id (a click would run another control's action).
TEST_F(ControlButtons, ACommandReachesItsOwnButtonWhenTheIdsRunOut)
{
    Calls first, refused, later;
    wPushButton* a = make<wPushButton>(10, 10);
    a->setLabel("A");
    a->setClickCallback(Calls::value, &first);
    ASSERT_EQ(a->create(), 1);

    // Widgets without windows hold the rest of the range (children of one
    // holder, so that they go in one pass).
    auto holder = std::make_unique<wWidget>(nullptr);
    // The ids 4096 to 0xFFFF make 61440 values. Ten more widgets than that are made, so the range
    // is used up whatever the host and the first button already hold. The extra widgets still
    // exist, but must not be given the first button's id.
    const int kRange = 0xFFFF - 4096 + 1;
    for (int i = 0; i < kRange + 10; ++i)
        ASSERT_NE((new wWidget(holder.get()))->id(), a->id());
    wPushButton* b = make<wPushButton>(10, 40);
    b->setLabel("B");
    b->setClickCallback(Calls::value, &refused);
    // Creation has to fail cleanly: result 0 and no window, with the widget itself still usable
    // and deletable.
    EXPECT_EQ(b->create(), 0);
    EXPECT_EQ(b->hwnd(), 0u);

    // One id comes free: the next button takes it and its commands reach it.
    wWidget* freed = holder->firstChild();
    // The id must be read before the delete. It is the one free value in the range, so the next
    // button can be expected to get exactly this id.
    const int freedId = freed->id();
    delete freed;
    wPushButton* c = make<wPushButton>(10, 70);
    c->setLabel("C");
    c->setClickCallback(Calls::value, &later);
    ASSERT_EQ(c->create(), 1);
    EXPECT_EQ(c->id(), freedId);
    // The commands are sent by id alone, without a click, so the host's lookup decides who is
    // called. One call for each button and none for the refused one shows that no id is shared.
    WinSendMsg(host->hwnd(), WM_COMMAND, MPFROMSHORT(c->id()), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    WinSendMsg(host->hwnd(), WM_COMMAND, MPFROMSHORT(a->id()), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    pump();
    EXPECT_EQ(later.values.size(), 1u);
    EXPECT_EQ(first.values.size(), 1u);
    EXPECT_TRUE(refused.values.empty());
}

TEST_F(ControlButtons, SizeFollowsTheLabelAndTheFont)
{
    wPushButton* b = make<wPushButton>(0, 0);
    b->computeSize();
    // Without a label just the 12 pixels of margin remain.
    EXPECT_EQ(b->size().width, 12);
    const wFont& f = b->font();
    b->setLabel("OK");
    // The label's width is the larger of its measured width and its length in nWidth() cells. If
    // "OK" measured 15 pixels and a cell were 8 wide, 16 would win and the button would be 28
    // wide.
    const int text = f.textWidth("OK", 2), cells = 2 * f.entry()->nWidth();
    EXPECT_EQ(b->size().width, std::max(text, cells) + 12);
    EXPECT_EQ(b->size().height, f.height() + 12);
    ASSERT_EQ(b->create(), 1);
    // A label changed on a live button must reach both the widget's size and the window; otherwise
    // the longer text would be cut off.
    b->setLabel("A much longer label");
    EXPECT_EQ(placeOf(b->hwnd()).cx, b->size().width);
    EXPECT_EQ(textOf(b->hwnd()), "A much longer label");
}

TEST_F(ControlButtons, AButtonThatIsNoTabStopGivesTheFocusBackAfterAClick)
{
    wPushButton* b = make<wPushButton>(10, 10);
    b->setLabel("Tool");
    b->setTraversal(0);
    ASSERT_EQ(b->create(), 1);
    clickMiddle(b->hwnd());
    // A normal button keeps the focus after a click, as the first test in this group shows. Here
    // it must be back at the host, so a tool button does not take the keyboard from the window
    // being worked in.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), host->hwnd());
}

TEST_F(ControlButtons, TheFocusedButtonIsTheDefaultUntilItLeaves)
{
    Calls ok, other;
    wPushButton* def = make<wPushButton>(10, 10);
    def->setLabel("OK");
    def->setDefault(1);
    def->setClickCallback(Calls::value, &ok);
    wPushButton* b = make<wPushButton>(10, 50);
    b->setLabel("Other");
    b->setClickCallback(Calls::value, &other);
    ASSERT_EQ(def->create(), 1);
    ASSERT_EQ(b->create(), 1);
    EXPECT_EQ(host->defaultButton(), def->hwnd());
    EXPECT_TRUE(WinQueryWindowULong(def->hwnd(), QWL_STYLE) & BS_DEFAULT);

    // The focused button becomes the default for as long as it has the focus, so Enter presses it
    // and not OK. The button marked with setDefault has to be remembered meanwhile, to be restored
    // when the focus goes to a window that is not a button.
    WinSetFocus(HWND_DESKTOP, b->hwnd());
    EXPECT_EQ(host->defaultButton(), b->hwnd());
    press(VK_NEWLINE, '\r');
    EXPECT_EQ(other.values.size(), 1u);
    EXPECT_TRUE(ok.values.empty());

    WinSetFocus(HWND_DESKTOP, host->hwnd());
    EXPECT_EQ(host->defaultButton(), def->hwnd());
    press(VK_NEWLINE, '\r');
    EXPECT_EQ(ok.values.size(), 1u);

    // Withdrawing the mark takes effect at once, also while the button is the current default.
    def->setDefault(0);
    EXPECT_EQ(host->defaultButton(), 0u);
}

TEST_F(ControlButtons, AWindowWithoutADefaultButtonHasNoneAgainOnceTheFocusLeavesTheButtons)
{
    Calls first, second;
    wPushButton* a = make<wPushButton>(10, 10);
    a->setLabel("First");
    a->setClickCallback(Calls::value, &first);
    wPushButton* b = make<wPushButton>(10, 50);
    b->setLabel("Second");
    b->setClickCallback(Calls::value, &second);
    wEntryField* field = make<wEntryField>(10, 90);
    // The casts give the braced list a single element type, which a range-for needs to deduce it.
    for (wWidget* w : {static_cast<wWidget*>(a), static_cast<wWidget*>(b), static_cast<wWidget*>(field)})
        ASSERT_EQ(w->create(), 1);

    WinSetFocus(HWND_DESKTOP, a->hwnd());
    EXPECT_EQ(host->defaultButton(), a->hwnd());
    // The step from one button straight to another is the point of the test. If the first were
    // taken for the window's own default, it would be restored when the focus moves on to the
    // field.
    WinSetFocus(HWND_DESKTOP, b->hwnd());
    EXPECT_EQ(host->defaultButton(), b->hwnd());
    WinSetFocus(HWND_DESKTOP, field->hwnd());
    EXPECT_EQ(host->defaultButton(), 0u);
    // The style is checked besides the host's record, because it is what makes a button look like
    // the default.
    EXPECT_FALSE(WinQueryWindowULong(a->hwnd(), QWL_STYLE) & BS_DEFAULT);
    EXPECT_FALSE(WinQueryWindowULong(b->hwnd(), QWL_STYLE) & BS_DEFAULT);
    press(VK_NEWLINE, '\r');
    EXPECT_TRUE(first.values.empty()) << "Enter in the field presses no button the user has left";
    EXPECT_TRUE(second.values.empty());
}

TEST_F(ControlButtons, CheckBoxesToggleOnClicksAndKeepTheirStateOtherwise)
{
    Calls calls;
    wCheckButton* c = make<wCheckButton>(10, 10);
    c->setLabel("Wrap");
    c->setClickCallback(Calls::value, &calls);
    ASSERT_EQ(c->create(), 1);
    // Text, a gap of 4, the check cell and 5 more pixels. Unlike push buttons, the width is taken
    // from the measured text alone.
    EXPECT_EQ(c->size().width, c->font().textWidth("Wrap", 4) + 4 + wCheckButton::cellSize() + 5);
    EXPECT_EQ(c->size().height, c->font().height() + 2);

    clickMiddle(c->hwnd());
    WinSetFocus(HWND_DESKTOP, c->hwnd());
    press(VK_SPACE, ' ');
    WinSendMsg(c->hwnd(), BM_CLICK, MPFROMSHORT(1), 0);
    pump();
    // The function receives the new state, so three toggles from unchecked give 1, 0, 1.
    EXPECT_EQ(calls.values, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(c->isChecked(), 1);
    // Check buttons announce a click with WM_CONTROL and BN_CLICKED, not with the WM_COMMAND of
    // push buttons.
    EXPECT_EQ(host->codes(WM_CONTROL, c->id()), (std::vector<int>{BN_CLICKED, BN_CLICKED, BN_CLICKED}));
    auto shown = [c] { return SHORT1FROMMR(WinSendMsg(c->hwnd(), BM_QUERYCHECK, 0, 0)); };
    EXPECT_EQ(shown(), 1) << "the control shows what the widget set";

    // Only the program changes the state: setting it calls nothing.
    c->setChecked(0);
    EXPECT_EQ(c->isChecked(), 0);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(calls.values.size(), 3u);

    // The control's style is the plain one: a click that the widget does
    // not act on leaves the state as BM_SETCHECK last set it.
    EXPECT_EQ(WinQueryWindowULong(c->hwnd(), QWL_STYLE) & BS_PRIMARYSTYLES, ULONG(BS_CHECKBOX));
    // The procedure has to be static: only a lambda without captures converts to a window
    // procedure, and such a lambda can still reach a static. It is assigned on its own line
    // because a static's initializer would run only the first time the test is run in a process.
    static PFNWP hostProc;
    hostProc = WinSubclassWindow(host->hwnd(), [](HWND h, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        return msg == WM_CONTROL ? 0 : hostProc(h, msg, mp1, mp2);
    });
    // The host now swallows WM_CONTROL, so the widget does not hear of this click. An automatic
    // check box would have changed its own picture and drifted away from isChecked().
    clickMiddle(c->hwnd());
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(c->isChecked(), 0);
    // The host's own procedure is put back, so that notifications reach it again after this test's
    // check.
    WinSubclassWindow(host->hwnd(), hostProc);
}

TEST_F(ControlButtons, RadioGroupsKeepOneMemberChecked)
{
    Calls first, second, third;
    wCheckButton* a = make<wCheckButton>(10, 10);
    wCheckButton* b = make<wCheckButton>(10, 30);
    wCheckButton* c = make<wCheckButton>(10, 50);
    // Null starts a new group; the others join by naming a member. The chain follows the order of
    // joining, which makes b the neighbour of both a and c.
    a->joinRadioGroup(nullptr);
    b->joinRadioGroup(a);
    c->joinRadioGroup(a);
    EXPECT_EQ(a->nextRadio(), b);
    EXPECT_EQ(c->previousRadio(), b);
    a->setClickCallback(Calls::value, &first);
    b->setClickCallback(Calls::value, &second);
    c->setClickCallback(Calls::value, &third);
    a->setChecked(1);
    for (wCheckButton* w : {a, b, c})
        ASSERT_EQ(w->create(), 1);

    // Checking c clears a, but a's function must not be called for that: it stays silent to the
    // end of the clicks, as the check on first shows.
    clickMiddle(c->hwnd());
    EXPECT_EQ(third.values, std::vector<int>{1});
    EXPECT_EQ(a->isChecked() + b->isChecked() + c->isChecked(), 1);
    EXPECT_EQ(c->isChecked(), 1);
    // A checked radio button clicked again stays checked.
    clickMiddle(c->hwnd());
    EXPECT_EQ(third.values, (std::vector<int>{1, 1}));
    EXPECT_TRUE(first.values.empty());

    // Taking out the middle member has to link its two neighbours. The button that left is an
    // ordinary check box again and a tab stop of its own.
    b->leaveRadioGroup();
    EXPECT_EQ(a->nextRadio(), c);
    EXPECT_EQ(b->isRadio(), 0);
    EXPECT_EQ(b->traversalMode(), wWidget::TraverseTabStop);
}

TEST_F(ControlButtons, ArrowsWalkTheGroupAndTabLeavesIt)
{
    wCheckButton* r[3];
    for (int i = 0; i < 3; ++i) {
        r[i] = make<wCheckButton>(10, 10 + 20 * i);
        r[i]->joinRadioGroup(i ? r[0] : nullptr);
    }
    wPushButton* after = make<wPushButton>(10, 100);
    // This button stands between the group and the check box without being a tab stop, so Tab has
    // to pass over it as well as over the rest of the group.
    after->setTraversal(0);
    wCheckButton* box = make<wCheckButton>(10, 130);
    for (wWidget* w : {static_cast<wWidget*>(r[0]), static_cast<wWidget*>(r[1]), static_cast<wWidget*>(r[2]),
                       static_cast<wWidget*>(after), static_cast<wWidget*>(box)})
        ASSERT_EQ(w->create(), 1);
    // The disabled member is the middle one, so that Down from the first has to jump to the third
    // and Up from the third back to the first.
    r[1]->enable(0);

    WinSetFocus(HWND_DESKTOP, r[0]->hwnd());
    press(VK_DOWN);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), r[2]->hwnd()) << "the disabled member is skipped";
    press(VK_DOWN);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), r[2]->hwnd()) << "no wrap at the chain's end";
    press(VK_UP);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), r[0]->hwnd());

    press(VK_TAB, '\t');
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), box->hwnd()) << "Tab leaves the whole group";
    // Entering the group again lands on its checked member.
    r[2]->setChecked(1);
    WinSetFocus(HWND_DESKTOP, box->hwnd());
    // The request goes to the first member, but the focus must arrive at the third, which is the
    // checked one.
    r[0]->traverse(0);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), r[2]->hwnd());
}

TEST_F(ControlButtons, TabEntersAGroupWithoutAFocusableCheckedMemberWhereItArrives)
{
    wEntryField* before = make<wEntryField>(10, 10);
    wCheckButton* r[2];
    for (int i = 0; i < 2; ++i) {
        r[i] = make<wCheckButton>(10, 40 + 20 * i);
        r[i]->joinRadioGroup(i ? r[0] : nullptr);
    }
    wEntryField* after = make<wEntryField>(10, 100);
    for (wWidget* w : {static_cast<wWidget*>(before), static_cast<wWidget*>(r[0]), static_cast<wWidget*>(r[1]),
                       static_cast<wWidget*>(after)})
        ASSERT_EQ(w->create(), 1);

    // Nothing checked: Tab and Shift+Tab pass through the group.
    WinSetFocus(HWND_DESKTOP, before->hwnd());
    press(VK_TAB, '\t');
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), r[0]->hwnd());
    // One Tab takes the focus from the first member past the second, so the group counts as a
    // single stop. Coming back, Shift+Tab enters at the last member and the next one leaves again.
    press(VK_TAB, '\t');
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), after->hwnd());
    press(VK_BACKTAB);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), r[1]->hwnd());
    press(VK_BACKTAB);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), before->hwnd());

    // The checked member disabled: the first one takes the focus.
    r[1]->setChecked(1);
    r[1]->enable(0);
    // The focus is still in the field before the group. The checked member would normally be the
    // target, but it cannot take the focus, so the search has to fall back to one that can.
    press(VK_TAB, '\t');
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), r[0]->hwnd());
}

class Menus : public ControlTest {
protected:
    // Creates a menu under another menu or under the window itself. A null label makes a
    // separator, which succeeds but has no menu window.
    wMenu* menu(wWidget* parent, const char* label)
    {
        wMenu* m = new wMenu(parent);
        m->setLabel(label);
        EXPECT_EQ(m->create(), 1);
        return m;
    }
};

TEST_F(Menus, SubmenusItemsAndSeparatorsGoIntoTheParentsMenu)
{
    wMenu* file = menu(host, "_File");
    HWND bar = host->menuBar();
    ASSERT_NE(bar, 0u);
    EXPECT_EQ(itemText(bar, file->id()), "~File");
    ASSERT_NE(file->menuHwnd(), 0u);

    wPushButton* open = new wPushButton(file);
    open->setLabel("_Open");
    ASSERT_EQ(open->create(), 1);
    EXPECT_EQ(open->isMenuItem(), 1);
    // Inside a menu a button has no window of its own, so a zero handle together with a successful
    // create is the normal state and callers must use the parent's menu and the id.
    EXPECT_EQ(open->hwnd(), 0u);
    EXPECT_EQ(itemText(file->menuHwnd(), open->id()), "~Open");
    // A new label goes through the same marker conversion and replaces the text of the existing
    // item.
    open->setLabel("Open _again");
    EXPECT_EQ(itemText(file->menuHwnd(), open->id()), "Open ~again");

    wMenu* line = menu(file, nullptr);
    EXPECT_EQ(line->menuHwnd(), 0u);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(file->menuHwnd(), MM_QUERYITEMCOUNT, 0, 0)), 2) << "Open and a separator";

    file->setLabel("F_ile");
    EXPECT_EQ(itemText(bar, file->id()), "F~ile");

    // A choice reaches the item's widget through the frame.
    Calls calls;
    open->setClickCallback(Calls::value, &calls);
    // The command goes to the frame and not to the host, because a menu belongs to the frame; the
    // frame has to pass it on.
    WinSendMsg(host->frame(), WM_COMMAND, MPFROMSHORT(open->id()), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    EXPECT_EQ(calls.values, std::vector<int>{0});

    // The ids and the menu handle are needed after the widgets are gone, so each id is copied
    // first. The item is removed from the submenu before the submenu is removed from the bar.
    const int openId = open->id();
    delete open;
    EXPECT_FALSE(hasItem(file->menuHwnd(), openId));
    const int fileId = file->id();
    EXPECT_TRUE(hasItem(bar, fileId));
    delete file;
    EXPECT_FALSE(hasItem(bar, fileId));
}

TEST_F(Menus, EnablingFollowsTheItemAndASameStateSendsNothing)
{
    wMenu* edit = menu(host, "Edit");
    HWND bar = host->menuBar();
    edit->enable(0);
    EXPECT_EQ(itemAttributes(bar, edit->id()), MIA_DISABLED);
    edit->enable(1);
    EXPECT_EQ(itemAttributes(bar, edit->id()), 0);

    // Counting what reaches the bar: a repeated state asks nothing.
    static int itemMessages;
    static PFNWP barProc;
    // The counter is static so that the lambda can reach it without a capture, and is therefore
    // set to zero by hand on each run.
    itemMessages = 0;
    barProc = WinSubclassWindow(bar, [](HWND h, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        // Queries are counted together with changes: the widget is expected to know its own state
        // and not to ask the menu for it.
        if (msg == MM_QUERYITEMATTR || msg == MM_SETITEMATTR)
            ++itemMessages;
        return barProc(h, msg, mp1, mp2);
    });
    edit->enable(1);
    EXPECT_EQ(itemMessages, 0);

    wPushButton* cut = new wPushButton(edit);
    cut->setLabel("Cut");
    // Disabled before the item exists, so the state has to be kept in the widget and applied when
    // create inserts the item.
    cut->enable(0);
    ASSERT_EQ(cut->create(), 1);
    EXPECT_EQ(itemAttributes(edit->menuHwnd(), cut->id()), MIA_DISABLED);
    cut->enable(1);
    EXPECT_EQ(itemAttributes(edit->menuHwnd(), cut->id()), 0);
}

TEST_F(Menus, CheckItemsShowTheirStateAndToggleWhenChosen)
{
    wMenu* view = menu(host, "View");
    Calls calls;
    wCheckButton* ruler = new wCheckButton(view);
    ruler->setLabel("Ruler");
    ruler->setChecked(1);
    ruler->setClickCallback(Calls::value, &calls);
    ASSERT_EQ(ruler->create(), 1);
    EXPECT_EQ(itemAttributes(view->menuHwnd(), ruler->id()), MIA_CHECKED);

    WinSendMsg(host->frame(), WM_COMMAND, MPFROMSHORT(ruler->id()), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    // The item was checked before it was made, so choosing it toggles it to 0. The function
    // receives that new state, as with a live check box.
    EXPECT_EQ(calls.values, std::vector<int>{0});
    EXPECT_EQ(itemAttributes(view->menuHwnd(), ruler->id()), 0);

    // Radio items in a menu: one checked at a time.
    wCheckButton* small = new wCheckButton(view);
    wCheckButton* large = new wCheckButton(view);
    small->joinRadioGroup(nullptr);
    large->joinRadioGroup(small);
    small->setLabel("Small");
    large->setLabel("Large");
    small->setChecked(1);
    ASSERT_EQ(small->create(), 1);
    ASSERT_EQ(large->create(), 1);
    // Checking the second item from the program must also clear the mark on the first one's item,
    // without either being chosen by the user.
    large->setChecked(1);
    EXPECT_EQ(itemAttributes(view->menuHwnd(), small->id()), 0);
    EXPECT_EQ(itemAttributes(view->menuHwnd(), large->id()), MIA_CHECKED);
}

TEST_F(Menus, AcceleratorsShowInTheItemAndSelectIt)
{
    wMenu* file = menu(host, "File");
    Calls calls;
    wPushButton* save = new wPushButton(file);
    save->setLabel("Save");
    save->setAccelerator("Ctrl+S");
    save->setClickCallback(Calls::value, &calls);
    ASSERT_EQ(save->create(), 1);
    // The key text is put behind a tab character, which a menu shows in a column of its own. For
    // the next item the accelerator is set after create, so the existing item's text has to be
    // rewritten.
    EXPECT_EQ(itemText(file->menuHwnd(), save->id()), "Save\tCtrl+S");

    wCheckButton* wrap = new wCheckButton(file);
    wrap->setLabel("Wrap");
    ASSERT_EQ(wrap->create(), 1);
    wrap->setAccelerator("F3");
    EXPECT_EQ(itemText(file->menuHwnd(), wrap->id()), "Wrap\tF3");

    // A text that names no key adds nothing to the table.
    wPushButton* odd = new wPushButton(file);
    odd->setAccelerator("Meta+X");

    HACCEL table = WinQueryAccelTable(wAppl::anchorBlock(), host->frame());
    ASSERT_NE(table, 0u);
    // An accelerator table is a short header followed by its entries. A vector of ACCEL gives
    // suitably aligned storage with room for the header and the two entries expected here.
    std::vector<ACCEL> storage(8);
    PACCELTABLE copy = reinterpret_cast<PACCELTABLE>(storage.data());
    ASSERT_GT(WinCopyAccelTable(table, copy, ULONG(storage.size() * sizeof(ACCEL))), 0u);
    ASSERT_EQ(copy->cAccel, 2);
    const ACCEL* entries = copy->aaccel;
    // The entries stand in the order in which they were set, and each carries its widget's id as
    // the command. That id is how a key press finds the item.
    EXPECT_EQ(entries[0].fs, AF_CHAR | AF_CONTROL);
    EXPECT_EQ(entries[0].key, 's');
    EXPECT_EQ(entries[0].cmd, save->id());
    EXPECT_EQ(entries[1].fs, AF_VIRTUALKEY);
    EXPECT_EQ(entries[1].key, VK_F3);

    // The key, typed anywhere in the window, selects the item.
    WinSetFocus(HWND_DESKTOP, host->hwnd());
    // The focus is in the host and no menu is open, so the key can reach the item only through the
    // frame's accelerator table.
    press(0, 's', KC_CTRL);
    EXPECT_EQ(calls.values, std::vector<int>{0});
    // A key acts like choosing the item, so the check item toggles from 0 to 1.
    press(VK_F3);
    EXPECT_EQ(wrap->isChecked(), 1);
}

TEST_F(Menus, PopupsRegisterWithTheWindowAndHiddenMenusMakeNothing)
{
    wMenu* popup = new wMenu(host);
    popup->setLabel("popup");
    popup->setPopup(wMenu::PopupMenu, "CANVASMENU");
    ASSERT_EQ(popup->create(), 1);
    ASSERT_EQ(host->popups.size(), 1u);
    // The window receives the popup's handle together with its name and can look it up by either.
    // The popup gets no entry in the menu bar.
    EXPECT_EQ(host->popups[0].first, popup->menuHwnd());
    EXPECT_STREQ(host->popups[0].second, "CANVASMENU");
    EXPECT_FALSE(hasItem(host->menuBar(), popup->id()));
    // The handle is copied because the widget is deleted next; its menu window must be destroyed
    // along with it.
    const HWND window = popup->menuHwnd();
    delete popup;
    EXPECT_FALSE(WinIsWindow(wAppl::anchorBlock(), window));

    Calls calls;
    wMenu* hidden = new wMenu(host);
    hidden->setLabel("hidden");
    hidden->setPopup(wMenu::NoMenu, "hidden");
    // Zero is the expected result here, not an error: a menu of this kind makes no window, and
    // neither does the button below it. The button's accelerator must work all the same.
    EXPECT_EQ(hidden->create(), 0);
    wPushButton* key = new wPushButton(hidden);
    key->setLabel("Find");
    key->setAccelerator("Ctrl+F");
    key->setClickCallback(Calls::value, &calls);
    EXPECT_EQ(key->create(), 0);
    // Its items live on as keys alone.
    WinSetFocus(HWND_DESKTOP, host->hwnd());
    press(0, 'f', KC_CTRL);
    EXPECT_EQ(calls.values, std::vector<int>{0});
}

class DrawnControlButtons : public DrawnControlTest {};

TEST_F(DrawnControlButtons, DrawnButtonsAreSizedAsLiveOnesAndPaintOnlyTheirRectangle)
{
    // A live button with the same label serves as the measure, so the comparison does not depend
    // on the font in use.
    wPushButton* live = make<wPushButton>(10, 10);
    live->setLabel("Submit");
    ASSERT_EQ(live->create(), 1);
    // The canvas as parent is enough to make the button a drawn one that takes no part in Tab
    // traversal; neither is asked for here.
    wPushButton* drawn = new wPushButton(canvas);
    EXPECT_EQ(drawn->drawnMode(), wWidget::Drawn);
    EXPECT_EQ(drawn->traversalMode(), wWidget::TraverseNone);
    drawn->setLabel("Submit");
    drawn->move(wPoint{20, 30});
    ASSERT_EQ(drawn->create(), 1);
    EXPECT_EQ(drawn->hwnd(), 0u);
    EXPECT_EQ(drawn->size().width, placeOf(live->hwnd()).cx);
    EXPECT_EQ(drawn->size().height, placeOf(live->hwnd()).cy);

    drawn->setColors(&fg, &bg);
    drawn->show();
    const wSize s = drawn->size();
    const wRect r{20, 30, s.width, s.height};
    expectOnlyInside(r);
    // The label covers less than half of the button, so the background colour must hold the
    // majority of its pixels.
    EXPECT_GT(countIn(r, kBg), s.width * s.height / 2);
    EXPECT_GT(countIn(r, kFg), 0) << "the label in the foreground";

    // Drawn selected: the colours exchanged.
    drawn->enable(3);
    drawn->show();
    // This point is 3 pixels below the top edge, above the label, so it shows the fill: now the
    // foreground colour. The label has to appear in the background colour in exchange.
    EXPECT_EQ(canvas->at(20 + s.width / 2, 30 + 3), kFg);
    EXPECT_GT(canvas->count(kBg), 0);

    // Hiding erases in the colours the owner gives the canvas.
    wColor ink, paperColor;
    ink.fromRgb(res.get(), 0, 0, 0);
    paperColor.fromRgb(res.get(), 0x80, 0x80, 0x80);
    canvas->setColors(&ink, &paperColor);
    // The whole canvas must count as paper again. Erasing with the button's own background would
    // leave its rectangle behind in kBg.
    drawn->hide();
    EXPECT_EQ(canvas->count(kPaper), kCanvasWidth * kCanvasHeight);
}

TEST_F(DrawnControlButtons, DrawnCheckButtonsShowTheCellOfTheirState)
{
    wCheckButton* box = new wCheckButton(canvas);
    box->move(wPoint{5, 5});
    ASSERT_EQ(box->create(), 1);
    const int c = wCheckButton::cellSize();
    ASSERT_GT(c, 0);
    box->show();
    // The same button is drawn twice at the same place with nothing but its state changed, so a
    // difference between the snapshots comes from the cell.
    const std::vector<uint32_t> unchecked = canvas->snapshot();
    box->setChecked(1);
    box->show();
    const std::vector<uint32_t> checked = canvas->snapshot();
    EXPECT_NE(unchecked, checked);
    // Drawn over the check box at the same position and in the same checked state, which leaves
    // the kind of button as the cause of a difference.
    wCheckButton* radio = new wCheckButton(canvas);
    radio->joinRadioGroup(nullptr);
    radio->move(wPoint{5, 5});
    ASSERT_EQ(radio->create(), 1);
    radio->setChecked(1);
    radio->show();
    EXPECT_NE(canvas->snapshot(), checked) << "a radio button's cell is another picture";
    // The cell sits at the left edge, centred in the height.
    const int top = 5 + (box->size().height - c + 1) / 2;
    EXPECT_NE(canvas->at(5 + c / 2, top + c / 2), kPaper);
    EXPECT_EQ(canvas->at(5 + c + 2, 5), kPaper);
}

} // namespace
