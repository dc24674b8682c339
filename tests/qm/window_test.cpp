// The editor window built from the built-in layout and the application
// style, as the editor makes it: its menu bar, popup and hidden menus, the
// close control, the tool buttons' fly-over help and states, one ID
// disabling a menu item and a tool button together, and its picture with
// the File menu open.
#include "shell_fixture.h"

#include "support/screen_picture.h"
#include "support/test_output.h"
#include "tez/disp/boxes/Anchor.h"
#include "tez/disp/boxes/Item.h"
#include "w2/wButton.h"
#include "w2/wMenu.h"
#include "w2/wTop.h"

#include <os2.h>

#include <cstring>

namespace {

using namespace shelltest;

// The trailing slash makes this a folder for the base URL: with a data folder of /src/tests/data
// it gives /src/tests/data/../../src/cmd/qm/icon/.
const std::string kIcons = std::string(QLM_TEST_DATA_DIR) + "/../../src/cmd/qm/icon/";

// The fixture builds a fresh window for each test. One ID may sit on a tool button and on several
// menu items at once, so the helpers first collect the boxes with an ID and then pick by element
// kind, which is also what makes their static casts valid.
class EditorWindow : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        main = frame("HTML Editor", nullptr);
        main->setDefaultBaseUrl(kIcons.c_str());
        main->addStyleText("", builtinText("application.sl"));
        // The layout is built between the two style texts, because the second is addressed to
        // CANVAS, a box of the layout. A failed assertion here leaves SetUp at once, and the test
        // body is then not run.
        ASSERT_EQ(main->setContent(0, "", builtinText("layout.htm")), 0);
        main->addStyleText("CANVAS", builtinText("render.sl"));
    }
    void pump()
    {
        // The idle handler quits the loop, so run() comes back instead of waiting for input that
        // no one gives. It is removed afterwards, so that repeated calls do not pile up handlers.
        const int id = window->addIdle([](int, void* data) { static_cast<wAppl*>(data)->quit(); }, window.get());
        window->run();
        window->removeIdle(id);
    }
    // Every box with the id, in document order.
    std::vector<Element*> all(const char* id)
    {
        std::vector<Element*> out;
        for (Element* e = box(main, id); e;) {
            out.push_back(e);
            // The search goes on from the next TezELM_END box and not from the match itself, so it
            // counts on no second box with the ID lying between the two. Without a further end box
            // the loop stops.
            Element* after = e->findByKind(kSearchNext, TezELM_END);
            e = after ? after->findById(kSearchNext, id) : nullptr;
        }
        return out;
    }
    // Gives the first anchor with the ID, or null when only other kinds of box carry it, so a test
    // asserts the result before using an ID it is not sure of.
    Anchor* toolButton(const char* id)
    {
        for (Element* e : all(id))
            if (e->kind == TezELM_A)
                return static_cast<Anchor*>(e);
        return nullptr;
    }
    // The items come in document order, and the tests take [0] as the entry in the menu bar's own
    // menu, ahead of those in the popups. An unknown ID gives an empty vector, which must not be
    // indexed.
    std::vector<Item*> menuItems(const char* id)
    {
        std::vector<Item*> out;
        for (Element* e : all(id))
            if (e->kind == TezELM_LI)
                out.push_back(static_cast<Item*>(e));
        return out;
    }
    HWND frameWindow() { return main->root()->window->frameHwnd(); }
    HWND bar() { return WinWindowFromID(frameWindow(), FID_MENU); }
    // The menus of the bar: the first LIs of the menu bar's list.
    std::vector<Item*> barMenus()
    {
        // The list holds popup and hidden menus as well as the visible ones, so a caller that
        // wants only the visible ones must look at menuState. Nested lists are not entered, and
        // without a list the result is empty.
        std::vector<Item*> out;
        Element* list = main->root()->findByKind(kSearchDescendants, TezELM_UL);
        for (Element* e = list ? list->firstChild : nullptr; e; e = e->next)
            if (e->kind == TezELM_LI)
                out.push_back(static_cast<Item*>(e));
        return out;
    }
    static std::string itemText(HWND menu, int id)
    {
        // The buffer starts empty, so an item without text, such as a separator, reads as "".
        // Longer texts are cut to 127 characters and the ending zero.
        char buffer[128] = "";
        WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof buffer), MPFROMP(buffer));
        return buffer;
    }
    static bool greyed(HWND menu, int id)
    {
        return SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(MIA_DISABLED))) ==
               MIA_DISABLED;
    }
    Frame* main = nullptr;
};

TEST_F(EditorWindow, TheMenuBarShowsTheSixMenusAndKeepsThePopupsAndKeys)
{
    main->show();
    pump();
    const std::vector<Item*> menus = barMenus();
    std::vector<std::string> shown;
    for (Item* m : menus) {
        if (m->menuState == Item::Submenu || m->menuState == Item::HelpMenu)
            shown.push_back(itemText(bar(), m->window->id()));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"~File", "~Edit", "~Create", "~Tool", "~Option", "~Help"}));
    EXPECT_EQ(menus[5]->menuState, Item::HelpMenu);
    // The popup menus the canvas handler shows, registered by name; the
    // hidden menu is no popup.
    wTop* top = dynamic_cast<wTop*>(main->root()->window);
    ASSERT_NE(top, nullptr);
    for (const char* name : {"STANDARDMENU", "BODYMENU", "IMGMENU", "LINKIMGMENU", "OTHERIMGMENU",
                             "LINKOTHERIMGMENU", "LINKMENU", "DROPMENU"})
        EXPECT_NE(top->findPopupMenu(name), 0u) << name;
    EXPECT_EQ(menus.back()->menuState, Item::HiddenMenu);
    EXPECT_STREQ(main->root()->closeButtonId, "CLOSE");
    // The File menu as the bar holds it, separators included.
    HWND file = static_cast<wMenu*>(menus[0]->window)->menuHwnd();
    // Item IDs are not known beforehand, so each position is turned into an ID and that into a
    // text. The 18 expected entries are 14 commands and 4 separators.
    const int count = SHORT1FROMMR(WinSendMsg(file, MM_QUERYITEMCOUNT, 0, 0));
    std::vector<std::string> labels;
    for (int i = 0; i < count; ++i) {
        const int id = SHORT1FROMMR(WinSendMsg(file, MM_ITEMIDFROMPOSITION, MPFROMSHORT(i), 0));
        labels.push_back(itemText(file, id));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"~New", "~Open File...", "Open ~URL...", "~Insert...", "",
                                                "~Save", "Save ~As...", "", "~Back", "~Forward", "~Reload",
                                                "~View Source...", "~Document Size...", "", "New ~Window", "",
                                                "~Close Window", "E~xit"}));
}

TEST_F(EditorWindow, OneIdDisablesItsMenuItemsAndItsToolButton)
{
    EXPECT_EQ(menuItems("CUT").size(), 8u);   // the Edit menu and seven popups
    ASSERT_NE(toolButton("CUT"), nullptr);
    struct Step {
        const char* value;
        // An empty value enables, while both "true" and "disabled" disable. The last step must be
        // a disabling one, since the greyed check after the loop reads the state it leaves.
        bool enabled;
    } steps[] = {{"true", false}, {"", true}, {"disabled", false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        main->setProperty("CUT", "disabled", s.value);
        EXPECT_EQ(toolButton("CUT")->button()->isEnabled(), s.enabled);
        for (Item* item : menuItems("CUT"))
            EXPECT_EQ(item->window->isEnabled(), s.enabled);
    }
    // The Edit menu greys its entry.
    HWND edit = static_cast<wMenu*>(barMenus()[1]->window)->menuHwnd();
    EXPECT_TRUE(greyed(edit, menuItems("CUT")[0]->window->id()));
    // COPY, which was not touched, shows that the property reaches only its own ID.
    EXPECT_FALSE(greyed(edit, menuItems("COPY")[0]->window->id()));
}

TEST_F(EditorWindow, ToolHelpIsTheCatalogueTextOrNone)
{
    struct Button {
        const char* id;
        const char* text;
    } buttons[] = {{"NEW", "New"}, {"ENLARGE", "Enlarge Focus"}, {"ATTRIBUTE", "Change Attribute"},
                   {"FONTDEC", "Decrease font"}, {"BOLD", "Bold"}, {"LINKLOCAL", "Link to File"},
                   {"CELL", "Append Column"}, {"TEXTAREA", "Text Area"}, {"MORVEN", "HTML Browser"}};
    main->setToolHelp(1);
    for (const Button& b : buttons) {
        ASSERT_NE(toolButton(b.id), nullptr) << b.id;
        // A missing text is replaced by "(none)", which equals none of the expected texts, so the
        // comparison fails with a readable message.
        const char* help = toolButton(b.id)->button()->helpText();
        EXPECT_STREQ(help ? help : "(none)", b.text) << b.id;
    }
    // Every tool button of the window has its text.
    for (Element* e = main->root()->findByKind(kSearchDescendants, TezELM_A); e;
         e = e->findByKind(kSearchNext, TezELM_A)) {
        if (std::strcmp(e->id, "VANTREL") != 0) {
            // This asks only that a text is there, so an empty one would pass. The loop has to run
            // while tool help is still on.
            EXPECT_NE(static_cast<Anchor*>(e)->button()->helpText(), nullptr) << e->id.Text();
        }
    }
    main->setToolHelp(0);
    for (const Button& b : buttons) {
        const char* help = toolButton(b.id)->button()->helpText();
        EXPECT_TRUE(!help || !*help) << b.id;
    }
}

TEST_F(EditorWindow, InitStateDisablesUndoAndRedoAndSetsTheHelpFromTheSettings)
{
    // With 1 first and 0 second, the second round also shows that help already switched on is
    // taken away again.
    for (int balloon : {1, 0}) {
        SCOPED_TRACE(balloon);
        main->userOptions.balloonMessage = balloon;
        // UNDO is enabled first, so finding it disabled afterwards must be the work of
        // initState().
        main->setProperty("UNDO", "disabled", "");
        main->initState();
        for (const char* id : {"UNDO", "REDO"}) {
            EXPECT_FALSE(toolButton(id)->button()->isEnabled()) << id;
            EXPECT_FALSE(menuItems(id)[0]->window->isEnabled()) << id;
        }
        EXPECT_TRUE(toolButton("CUT")->button()->isEnabled());
        const char* help = toolButton("SAVE")->button()->helpText();
        EXPECT_EQ(help && *help, balloon == 1);
    }
}

TEST_F(EditorWindow, APictureWithTheFileMenuOpen)
{
    main->initState();
    main->show();
    pump();
    os2::Surface shot;
    ASSERT_TRUE(hl::windowPixels(frameWindow(), &shot));
    ASSERT_TRUE(hl::writePng(shot, qlmtest::testOutputPath("qm-main-window.png")));
    Item* fileMenu = barMenus()[0];
    RECTL r{};
    WinSendMsg(bar(), MM_QUERYITEMRECT, MPFROM2SHORT(fileMenu->window->id(), FALSE), MPFROMP(&r));
    // The middle of the item's rectangle, in the bar's own coordinates, is turned into a desktop
    // point: edges at 10 and 50 give x = 30 before the conversion.
    const POINTL p = hl::toDesktop(bar(), (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2);
    hl::mouseMove(p.x, p.y);
    // The pointer's move is handled before the click is made, and the click before the menu's
    // visibility is tested.
    pump();
    hl::click(1, p.x, p.y);
    pump();
    HWND file = static_cast<wMenu*>(fileMenu->window)->menuHwnd();
    ASSERT_TRUE(WinIsWindowVisible(file));
    os2::Surface both;
    ASSERT_TRUE(qlmtest::screenAround(frameWindow(), file, &both));
    ASSERT_TRUE(hl::writePng(both, qlmtest::testOutputPath("qm-main-window-file-menu.png")));
    // Choosing an entry posts its action for the window.
    const int before = engine->count;
    WinSendMsg(frameWindow(), WM_COMMAND, MPFROMSHORT(menuItems("SAVEAS")[0]->window->id()),
               MPFROM2SHORT(CMDSRC_MENU, FALSE));
    ASSERT_EQ(engine->count, before + 1);
    Action* chosen = engine->queue[engine->count - 1];
    EXPECT_STREQ(chosen->id, "SAVEAS");
    EXPECT_EQ(chosen->display, main);
    // The command went straight to the frame and not through the open menu, so Escape is sent to
    // close the menu before the window is torn down.
    hl::keyPress(VK_ESC, 0);
    pump();
}

} // namespace
