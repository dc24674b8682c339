// Menus built from lists in a window's document: the menu bar with its
// submenus, separators and help menu, popup and hidden menus, check and
// radio entries, the close button, the styles and properties of entries,
// and the actions that choices by mouse and by key post.
#include "engine_fixture.h"

#include "tez/disp/Box.h"
#include "tez/disp/boxes/Item.h"
#include "tez/disp/boxes/List.h"
#include "w2/wCheckButton.h"
#include "w2/wMenu.h"
#include "w2/wPushButton.h"
#include "w2/wScroll.h"
#include "w2/wTop.h"

#include <os2.h>

namespace {

using namespace disptest;

const char* const kMenus =
    "<HTML><HEAD><TITLE>Menus</TITLE></HEAD><BODY>"
    "<UL TYPE=menubar CLASS=menubar>"
    "<LI ID=FILE>_File<UL>"
    "<LI ID=NEW>_New<LI ID=SEP><LI ID=INSERT>_Insert...<UL><LI ID=BRINSERT>_Line Break</UL>"
    "<LI ID=CLOSE TYPE=closebutton>_Close Window<LI ID=EXIT>E_xit</UL>"
    "<LI ID=VIEW>_View<UL>"
    "<LI ID=R1 TYPE=radiobutton>One<LI ID=R2 TYPE=RadioButton>Two<LI ID=CHECK TYPE=togglebutton>Check"
    "<LI ID=R3 TYPE=radiobutton>Three<LI ID=R4 TYPE=radiobutton>Four<LI ID=GREY>Grey</UL>"
    "<LI ID=HELP TYPE=helpbutton>_Help<UL><LI ID=ABOUT>_About</UL>"
    "<LI ID=STANDARDMENU TYPE=popupmenu>popup<UL><LI ID=CUT>Cu_t<LI ID=COPY>_Copy</UL>"
    "<LI ID=KEYS TYPE=hiddenmenu>keys<UL><LI ID=LANGUAGE>Language</UL>"
    "<LI ID=BARE><UL><LI ID=PASTE>Paste</UL>"
    "<LI ID=ODD><B>bold</B><LI ID=ODDHIDDEN TYPE=hiddenmenu><UL><LI ID=FIND>Find</UL>"
    "</UL></BODY></HTML>";

const char* const kStyles = "NEW.key: Ctrl+N\n"
                            "LANGUAGE.key: Ctrl+L\n"
                            "FIND.key: F3\n"
                            "CHECK.key: Ctrl+K\n"
                            "R2.checked: yes\n"
                            "CHECK.checked: on\n"
                            "GREY.disabled: true\n"
                            "EXIT.disabled: true\n";

class Menus : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        d = display(nullptr);
        d->addStyleText("", kStyles);
        ASSERT_EQ(d->setContent(0, "", kMenus), 0);
        // The document has nothing to lay out: the window takes a size.
        d->root()->window->resize(wSize{400, 200});
        d->show();
        pump();
    }
    Item* item(const char* id) { return static_cast<Item*>(box(d, id)); }
    wWidget* widget(const char* id) { return item(id)->window; }
    HWND menuOf(const char* id) { return static_cast<wMenu*>(widget(id))->menuHwnd(); }
    HWND frame() { return d->root()->window->frameHwnd(); }
    HWND bar() { return WinWindowFromID(frame(), FID_MENU); }
    static std::string itemText(HWND menu, int id)
    {
        char buffer[128] = "";
        WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof buffer), MPFROMP(buffer));
        return buffer;
    }
    static USHORT attributes(HWND menu, int id)
    {
        return SHORT1FROMMR(
            WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(MIA_DISABLED | MIA_CHECKED)));
    }
    static bool hasItem(HWND menu, int id) { return WinSendMsg(menu, MM_ISITEMVALID, MPFROM2SHORT(id, TRUE), 0) != 0; }
    static int itemCount(HWND menu) { return SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, 0, 0)); }
    // The entry chosen as the frame hears of it from a menu or a key.
    void choose(const char* id)
    {
        WinSendMsg(frame(), WM_COMMAND, MPFROMSHORT(widget(id)->id()), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    }
    void clickItem(HWND menu, int id)
    {
        RECTL r{};
        WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
        const POINTL p = hl::toDesktop(menu, (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2);
        hl::mouseMove(p.x, p.y);
        hl::click(1, p.x, p.y);
        pump();
    }
    void press(ULONG vk, ULONG chr, ULONG modifiers = 0)
    {
        WinSetFocus(HWND_DESKTOP, d->root()->window->hwnd());
        hl::keyPress(vk, chr, modifiers);
        pump();
    }
    // The single action waiting: its kind and id, and its argument.
    std::string posted()
    {
        std::vector<Action> actions = drain();
        if (actions.size() != 1)
            return "(" + std::to_string(actions.size()) + " actions)";
        const Action& a = actions[0];
        std::string text = std::to_string(a.kind) + " " + a.id.Text();
        for (int i = 0; i < a.argc; ++i)
            text += std::string(" ") + a.arg(i).Text();
        return text;
    }

    Display* d = nullptr;
};

TEST_F(Menus, TheMenuBarHoldsTheSubmenusWithTheirEntriesAndSeparators)
{
    EXPECT_EQ(static_cast<List*>(box(d, "FILE")->parent)->menuList, 1);
    EXPECT_EQ(box(d, "FILE")->parent->displayType, kDisplayNone);
    // The three menus with labels stand in the bar, and the item whose
    // content is no label makes a separator there.
    EXPECT_EQ(itemCount(bar()), 4);
    EXPECT_EQ(itemText(bar(), widget("FILE")->id()), "~File");
    EXPECT_EQ(itemText(bar(), widget("VIEW")->id()), "~View");
    EXPECT_EQ(itemText(bar(), widget("HELP")->id()), "~Help");
    EXPECT_EQ(static_cast<wMenu*>(widget("HELP"))->isHelpMenu(), 1);
    EXPECT_EQ(static_cast<wMenu*>(widget("FILE"))->isHelpMenu(), 0);

    HWND file = menuOf("FILE");
    ASSERT_NE(file, 0u);
    EXPECT_EQ(itemCount(file), 5);
    EXPECT_EQ(itemText(file, widget("NEW")->id()), "~New\tCtrl+N");
    EXPECT_EQ(item("SEP")->menuState, Item::Submenu);
    EXPECT_EQ(itemText(file, widget("SEP")->id()), "");
    EXPECT_EQ(itemText(file, widget("INSERT")->id()), "~Insert...");
    EXPECT_EQ(itemText(menuOf("INSERT"), widget("BRINSERT")->id()), "~Line Break");
    // The entries are the items' windows; their labels are all that is
    // left of their content.
    EXPECT_NE(dynamic_cast<wPushButton*>(widget("NEW")), nullptr);
    EXPECT_EQ(box(d, "NEW")->firstChild, nullptr);
    EXPECT_EQ(box(d, "NEW")->displayType, kDisplayNone);
}

TEST_F(Menus, ChoicesByMouseAndByKeyPostTheItemsId)
{
    choose("NEW");
    EXPECT_EQ(posted(), "9 NEW");
    press(0, 'n', KC_CTRL);
    EXPECT_EQ(posted(), "9 NEW");
    // Opened from the bar and chosen with the mouse.
    clickItem(bar(), widget("FILE")->id());
    ASSERT_TRUE(WinIsWindowVisible(menuOf("FILE")));
    clickItem(menuOf("FILE"), widget("NEW")->id());
    EXPECT_EQ(posted(), "9 NEW");
    // A disabled entry posts nothing.
    clickItem(bar(), widget("FILE")->id());
    clickItem(menuOf("FILE"), widget("EXIT")->id());
    EXPECT_EQ(posted(), "(0 actions)");
}

TEST_F(Menus, CheckEntriesCarryTheirIdOnlyWhileChecked)
{
    wCheckButton* check = static_cast<wCheckButton*>(widget("CHECK"));
    HWND view = menuOf("VIEW");
    EXPECT_EQ(check->isChecked(), 1);
    EXPECT_EQ(attributes(view, check->id()), MIA_CHECKED);
    choose("CHECK");
    EXPECT_EQ(posted(), "9 CHECK");
    EXPECT_EQ(check->isChecked(), 0);
    press(0, 'k', KC_CTRL);
    EXPECT_EQ(posted(), "9 CHECK CHECK");
    EXPECT_EQ(attributes(view, check->id()), MIA_CHECKED);
    // A radio entry is checked by its choice and names itself.
    choose("R1");
    EXPECT_EQ(posted(), "9 R1 R1");
}

TEST_F(Menus, RadioRunsAreGroupsThatACheckEntrySplits)
{
    const auto radio = [this](const char* id) { return static_cast<wCheckButton*>(widget(id)); };
    EXPECT_EQ(radio("R1")->isRadio(), 1);
    EXPECT_EQ(radio("R1")->previousRadio(), nullptr);
    EXPECT_EQ(radio("R1")->nextRadio(), radio("R2"));
    EXPECT_EQ(radio("R2")->nextRadio(), nullptr);
    EXPECT_EQ(radio("CHECK")->isRadio(), 0);
    EXPECT_EQ(radio("R3")->previousRadio(), nullptr);
    EXPECT_EQ(radio("R3")->nextRadio(), radio("R4"));
    // The style checked the second; checking the first unchecks it, not
    // the entries of the other run.
    EXPECT_EQ(radio("R2")->isChecked(), 1);
    radio("R3")->setChecked(1);
    EXPECT_EQ(d->setProperty("R1", "checked", "checked"), 0);
    EXPECT_EQ(radio("R1")->isChecked(), 1);
    EXPECT_EQ(radio("R2")->isChecked(), 0);
    EXPECT_EQ(radio("R3")->isChecked(), 1);
    EXPECT_EQ(attributes(menuOf("VIEW"), radio("R2")->id()), 0);
    d->setProperty("R1", "checked", "");
    EXPECT_EQ(radio("R1")->isChecked(), 0);
}

TEST_F(Menus, TheDisabledAndCheckedPropertiesAndStyles)
{
    HWND view = menuOf("VIEW");
    EXPECT_EQ(attributes(view, widget("GREY")->id()), MIA_DISABLED);
    struct Case {
        const char* id;
        const char* name;
        const char* value;
        bool inBar;
        USHORT mask;
        USHORT attribute;
    };
    const Case cases[] = {
        {"GREY", "disabled", "", false, MIA_DISABLED, 0},
        {"GREY", "DISABLED", "true", false, MIA_DISABLED, MIA_DISABLED},
        {"VIEW", "disabled", "x", true, MIA_DISABLED, MIA_DISABLED},
        {"VIEW", "disabled", "", true, MIA_DISABLED, 0},
        {"CHECK", "checked", "", false, MIA_CHECKED, 0},
        {"CHECK", "Checked", "on", false, MIA_CHECKED, MIA_CHECKED},
        // An entry that is not checkable takes no check.
        {"GREY", "checked", "on", false, MIA_CHECKED, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.name + "=" + c.value);
        d->setProperty(c.id, c.name, c.value);
        HWND menu = c.inBar ? bar() : view;
        EXPECT_EQ(attributes(menu, widget(c.id)->id()) & c.mask, c.attribute);
    }
    EXPECT_EQ(item("GREY")->setProperty("", "x"), -1);
    // An ordinary list item takes "disabled" without effect.
    Display* page = display("<UL><LI ID=li>x</UL>");
    EXPECT_EQ(page->root()->findById(kSearchDescendants, "li")->setProperty("disabled", "yes"), 0);
}

TEST_F(Menus, PopupAndHiddenMenusStandOutsideTheBar)
{
    wTop* top = static_cast<wTop*>(d->root()->window);
    // A popup menu is registered under its item's id, or under no name.
    EXPECT_EQ(item("STANDARDMENU")->menuState, Item::PopupMenu);
    ASSERT_NE(menuOf("STANDARDMENU"), 0u);
    EXPECT_EQ(top->findPopupMenu("STANDARDMENU"), menuOf("STANDARDMENU"));
    EXPECT_FALSE(hasItem(bar(), widget("STANDARDMENU")->id()));
    EXPECT_EQ(itemText(menuOf("STANDARDMENU"), widget("CUT")->id()), "Cu~t");
    choose("CUT");
    EXPECT_EQ(posted(), "9 CUT");
    EXPECT_EQ(item("BARE")->menuState, Item::PopupMenu);
    EXPECT_STREQ(item("BARE")->label, "popup");
    EXPECT_EQ(top->findPopupMenu("BARE"), menuOf("BARE"));

    // Hidden menus make no menu; their entries are keys.
    EXPECT_EQ(item("KEYS")->menuState, Item::HiddenMenu);
    EXPECT_EQ(menuOf("KEYS"), 0u);
    EXPECT_EQ(top->findPopupMenu("hidden"), 0u);
    press(0, 'l', KC_CTRL);
    EXPECT_EQ(posted(), "9 LANGUAGE");
    EXPECT_EQ(item("ODDHIDDEN")->menuState, Item::HiddenMenu);
    EXPECT_STREQ(item("ODDHIDDEN")->label, "hidden");
    press(VK_F3, 0);
    EXPECT_EQ(posted(), "9 FIND");
    // Content that is no label makes a submenu without one: a separator.
    EXPECT_EQ(item("ODD")->menuState, Item::Submenu);
    EXPECT_STREQ(item("ODD")->label, "");
}

TEST_F(Menus, TheCloseButtonEntryServesTheWindowsCloseControl)
{
    EXPECT_STREQ(d->root()->closeButtonId, "CLOSE");
    hl::requestClose(frame());
    pump();
    EXPECT_EQ(posted(), "9 CLOSE");
    choose("CLOSE");
    EXPECT_EQ(posted(), "9 CLOSE");
}

TEST_F(Menus, AMenuBarInsideACanvasStaysAList)
{
    Display* page = display("<UL TYPE=menubar ID=outside><LI ID=o>o</UL>"
                            "<CANVAS TYPE=viewer ID=v><UL TYPE=menubar ID=l><LI ID=x TYPE=closebutton>x</UL></CANVAS>"
                            "<CANVAS TYPE=palette><UL TYPE=menubar ID=p><LI ID=y>y</UL></CANVAS>");
    EXPECT_EQ(static_cast<List*>(page->root()->findById(kSearchDescendants, "outside"))->menuList, 1);
    for (const char* id : {"l", "p"}) {
        SCOPED_TRACE(id);
        List* l = static_cast<List*>(page->root()->findById(kSearchDescendants, id));
        EXPECT_EQ(l->menuList, 0);
        EXPECT_EQ(l->displayType, kDisplayBlock);
        EXPECT_EQ(static_cast<Item*>(l->firstChild)->isMenuItem(), false);
    }
    EXPECT_STREQ(page->root()->closeButtonId, "");
    HWND pageBar = WinWindowFromID(page->root()->window->frameHwnd(), FID_MENU);
    EXPECT_EQ(itemCount(pageBar), 0);
}

// The editor opens the window's popup menus over its canvas, at the point
// the view last took (a click), by name.
TEST_F(Menus, APopupMenuOpensOverTheCanvasByName)
{
    std::string page = kMenus;
    page.insert(page.rfind("</BODY>"), "<CANVAS TYPE=editor ID=CANVAS></CANVAS><P ID=p>x");
    d = display(nullptr);
    ASSERT_EQ(d->setContent(0, "", page.c_str()), 0);
    d->root()->window->resize(wSize{400, 300});
    d->show();
    pump();
    drain();
    Box* canvas = static_cast<Box*>(box(d, "CANVAS"));
    ASSERT_EQ(canvas->kind, TezELM_IML);
    const HWND menu = menuOf("STANDARDMENU");
    EXPECT_FALSE(WinIsWindowVisible(menu));
    canvas->view()->setPopupPoint(wPoint{30, 40});
    EXPECT_EQ(d->popupMenu("CANVAS", "STANDARDMENU"), 0);
    pump();
    ASSERT_TRUE(WinIsWindowVisible(menu));
    POINTL at{30, 40};
    WinMapWindowPoints(canvas->view()->hwnd(), WinQueryWindow(menu, QW_PARENT), &at, 1);
    SWP swp{};
    WinQueryWindowPos(menu, &swp);
    EXPECT_EQ(swp.x, at.x);
    EXPECT_EQ(swp.y, at.y);
    clickItem(menu, widget("COPY")->id());
    EXPECT_EQ(posted(), "9 COPY");
    EXPECT_FALSE(WinIsWindowVisible(menu));
    // A name no popup has opens nothing; what is no canvas refuses.
    EXPECT_EQ(d->popupMenu("CANVAS", "NOSUCHMENU"), 0);
    pump();
    EXPECT_FALSE(WinIsWindowVisible(menu));
    EXPECT_EQ(d->popupMenu("p", "STANDARDMENU"), -1);
    EXPECT_FALSE(WinIsWindowVisible(menu));
}

TEST_F(Menus, ANewMenuReplacesTheEntriesAndWidgetsGoOnceEach)
{
    const int one = widget("R1")->id();
    ASSERT_EQ(d->setContent(1, "VIEW", "<UL><LI ID=R9 TYPE=radiobutton>Nine<LI ID=SUB>_Sub<UL><LI ID=DEEP>Deep</UL></UL>"),
              0);
    HWND view = menuOf("VIEW");
    EXPECT_FALSE(hasItem(view, one));
    EXPECT_EQ(itemCount(view), 2);
    EXPECT_EQ(itemText(view, widget("R9")->id()), "Nine");
    choose("DEEP");
    EXPECT_EQ(posted(), "9 DEEP");
    // Under the sanitizer a widget freed twice or left behind fails here:
    // windows with nested menus go, and with them every box.
    for (int i = 0; i < 3; ++i) {
        Display* other = display(nullptr);
        other->addStyleText("", kStyles);
        ASSERT_EQ(other->setContent(0, "", kMenus), 0);
        displays.pop_back();
    }
    displays.clear();
    d = nullptr;
    EXPECT_EQ(Element::liveCount(), liveAtStart);
}

} // namespace
