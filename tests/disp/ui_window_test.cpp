// A window built from a UI document as the editor's own are: a menu bar,
// a tool bar of anchors with the application style's classes, a palette,
// a notebook and a group box; what its tool buttons do, and a picture of
// it with a menu open.
#include "text_fixture.h"

#include "support/screen_picture.h"
#include "support/test_output.h"
#include "tez/disp/boxes/Anchor.h"
#include "tez/disp/boxes/Group.h"
#include "tez/disp/boxes/Item.h"
#include "w2/wButton.h"
#include "w2/wMenu.h"

#include <os2.h>

#include <cstring>

namespace {

using namespace disptest;

const char* const kWindow =
    "<HTML><HEAD><TITLE>Quillmere</TITLE></HEAD><BODY>"
    "<UL TYPE=menubar CLASS=menubar>"
    "<LI>_File<UL><LI ID=NEW>_New<LI ID=OPEN>_Open File...<LI><LI ID=SAVE>_Save<LI ID=SAVEAS>Save _As..."
    "<LI><LI ID=CLOSE TYPE=closebutton>_Close Window<LI ID=EXIT>E_xit</UL>"
    "<LI>_Edit<UL><LI ID=UNDO>_Undo<LI ID=REDO>_Redo<LI><LI ID=CUT>Cu_t<LI ID=COPY>_Copy<LI ID=PASTE>_Paste</UL>"
    "<LI>_View<UL><LI ID=WRAP TYPE=togglebutton>_Wrap Lines<LI><LI ID=SMALL TYPE=radiobutton>_Small Icons"
    "<LI ID=LARGE TYPE=radiobutton>_Large Icons</UL>"
    "<LI TYPE=helpbutton>_Help<UL><LI ID=ABOUT>_About Quillmere...</UL>"
    "<LI ID=STANDARDMENU><UL><LI ID=CUT>Cu_t<LI ID=COPY>_Copy</UL>"
    "</UL>"
    "<P CLASS=toolbar><I> </I><A ID=NEW CLASS=std>New</A> <A ID=OPEN CLASS=std>Open</A> "
    "<A ID=SAVE CLASS=std>Save</A> <A ID=CUT CLASS=std>Cut</A> <A ID=COPY CLASS=std>Copy</A> "
    "<A ID=BOLD CLASS=fmt><B>B</B></A><A ID=ITALIC CLASS=fmt><I>I</I></A></P>"
    "<HR>"
    "<CANVAS TYPE=palette CLASS=palette ID=PALETTE>"
    "<A ID=LINKNET CLASS=obj>Link</A><A ID=BOOKMARK CLASS=obj>Mark</A><BR>"
    "<A ID=BULLET CLASS=obj>List</A><A ID=TABLE CLASS=obj>Table</A><BR></CANVAS>"
    "<CANVAS TYPE=notebook ID=book>"
    "<CANVAS TYPE=tabpage ID=general>General<BR>"
    "<CANVAS TYPE=groupbox ID=options>Options<BR><P><A ID=BACKUP CLASS=std>Make backups</A> "
    "<A ID=AUTOSAVE CLASS=std>Auto-save every minute</A></P><P><A ID=JAPANESE CLASS=fmt>Japanese code set</A> "
    "<A ID=RECENT CLASS=std>Remember recent files</A></P></CANVAS>"
    "<CANVAS TYPE=groupbox ID=look>Look<BR><P><A ID=ICONS CLASS=fmt>Large icons</A></P></CANVAS></CANVAS>"
    "<CANVAS TYPE=tabpage ID=network>Network<BR><P><A ID=PROXY CLASS=std>Proxy</A></P></CANVAS>"
    "<CANVAS TYPE=tabpage ID=files>Files</CANVAS>"
    "</CANVAS>"
    "</BODY></HTML>";

// The application style's tool bar classes, and the window's colours; the
// font is the window's own, as the menus'.
const char* const kStyle = "body.bgcolor: 0xcc,0xcc,0xcc\nbody.fgcolor: black\n"
                           "std.frametype: out\nstd.framemargin: 2\nstd.vertmargin: 1\nstd.horizmargin: 1\n"
                           "std.traversal: off\nstd.notify: on\n"
                           "obj.frametype: out\nobj.framemargin: 2\nobj.vertmargin: 1\nobj.horizmargin: 1\n"
                           "obj.traversal: off\nobj.notify: on\n"
                           "fmt.frametype: out\nfmt.framemargin: 2\nfmt.vertmargin: 1\nfmt.horizmargin: 1\n"
                           "fmt.traversal: off\nfmt.notify: on\nfmt.toggle: off\n"
                           "toolbar.vertmargin: 2\npalette.vertmargin: 2\npalette.horizmargin: 3\n"
                           "options.groupmargin: 4\nNEW.key: Ctrl+N\n";

class UiWindow : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        d = page(kWindow, 560, "", kStyle);
        drain();
    }
    // The tool button's anchor: a menu item may have the same id.
    Anchor* anchor(const char* id)
    {
        for (Element* e = box(d, id); e; e = e->findById(kSearchNext, id)) {
            if (e->kind == TezELM_A)
                return static_cast<Anchor*>(e);
            if (!(e = e->findByKind(kSearchNext, TezELM_END)))
                break;
            if (e->kind == TezELM_A && std::strcmp(e->id, id) == 0)
                return static_cast<Anchor*>(e);
        }
        return nullptr;
    }
    HWND windowOf(const char* id) { return anchor(id)->button()->hwnd(); }
    HWND frame() { return d->root()->window->frameHwnd(); }
    HWND bar() { return WinWindowFromID(frame(), FID_MENU); }
    static SWP place(HWND hwnd)
    {
        SWP s{};
        WinQueryWindowPos(hwnd, &s);
        return s;
    }
    void clickAt(HWND hwnd, int x, int y)
    {
        const POINTL p = hl::toDesktop(hwnd, x, y);
        hl::mouseMove(p.x, p.y);
        pump();
        hl::click(1, p.x, p.y);
        pump();
    }
    void clickMiddle(HWND hwnd) { clickAt(hwnd, place(hwnd).cx / 2, place(hwnd).cy / 2); }
    // A menu item opened from the bar, by the menu's item in the bar.
    HWND openMenu(const char* itemId)
    {
        Element* item = box(d, itemId)->parent->parent;   // the LI of the submenu
        RECTL r{};
        WinSendMsg(bar(), MM_QUERYITEMRECT, MPFROM2SHORT(item->window->id(), FALSE), MPFROMP(&r));
        clickAt(bar(), (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2);
        return static_cast<wMenu*>(item->window)->menuHwnd();
    }
    std::vector<std::string> posted()
    {
        std::vector<std::string> out;
        for (const Action& a : drain()) {
            std::string text = std::to_string(a.kind) + " " + a.id.Text();
            for (int i = 0; i < a.argc; ++i)
                text += std::string(" ") + a.arg(i).Text();
            out.push_back(text);
        }
        return out;
    }

    Display* d = nullptr;
};

TEST_F(UiWindow, ToolButtonsAreFramedAndPostTheirIds)
{
    // Framed and raised, side by side on the tool bar's line.
    for (const char* id : {"NEW", "OPEN", "SAVE", "BOLD"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(anchor(id)->frameStyle, wCanvas::FrameOut);
        EXPECT_EQ(anchor(id)->frameWidth, 2);
        EXPECT_EQ(anchor(id)->focusWidth, 0);
        EXPECT_TRUE(WinIsWindowVisible(windowOf(id)));
    }
    EXPECT_EQ(place(windowOf("OPEN")).y, place(windowOf("NEW")).y);
    EXPECT_GT(place(windowOf("OPEN")).x, place(windowOf("NEW")).x + place(windowOf("NEW")).cx - 1);
    clickMiddle(windowOf("SAVE"));
    // The button lets go of its hover before its command runs: the leave
    // comes first, so a hint shown for it is cleared even when the command
    // opens a window over it.
    EXPECT_EQ(posted(), (std::vector<std::string>{"0 SAVE", "1 SAVE", "9 SAVE"}));
    // The format buttons toggle and stay pressed.
    clickMiddle(windowOf("BOLD"));
    EXPECT_TRUE(anchor("BOLD")->button()->isToggled());
    clickMiddle(windowOf("BOLD"));
    EXPECT_FALSE(anchor("BOLD")->button()->isToggled());
    drain();
    // One id, a menu item and a tool button: both change.
    d->setProperty("CUT", "disabled", "true");
    EXPECT_FALSE(anchor("CUT")->button()->isEnabled());
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(openMenu("CUT"), MM_QUERYITEMATTR,
                                      MPFROM2SHORT(box(d, "CUT")->window->id(), FALSE), MPFROMSHORT(MIA_DISABLED))),
              MIA_DISABLED);
}

TEST_F(UiWindow, FlyOverHelpShowsOverARestingPointer)
{
    d->setProperty("OPEN", "helpstring", "Open a file");
    const SWP s = place(windowOf("OPEN"));
    const POINTL p = hl::toDesktop(windowOf("OPEN"), s.cx / 2, s.cy / 2);
    hl::mouseMove(p.x, p.y);
    pump();
    hl::advance(600);
    pump();
    EXPECT_NE(anchor("OPEN")->button()->helpWindow(), 0u);
    EXPECT_EQ(posted(), (std::vector<std::string>{"0 OPEN"}));
    os2::Surface screen;
    ASSERT_TRUE(hl::screenPixels(&screen));
    hl::writePng(screen, qlmtest::testOutputPath("disp-ui-window-help.png"));
    hl::mouseMove(1000, 700);
    pump();
}

TEST_F(UiWindow, APictureWithAMenuOpen)
{
    hl::writePng(picture(d), qlmtest::testOutputPath("disp-ui-window-general.png"));
    // The window is as high as its document.
    EXPECT_EQ(place(d->root()->window->hwnd()).cy, d->root()->fragment(0).h);
    HWND file = openMenu("UNDO");
    ASSERT_TRUE(WinIsWindowVisible(file));
    // The window and the open menu together, as the screen shows them.
    os2::Surface both;
    ASSERT_TRUE(qlmtest::screenAround(frame(), file, &both));
    ASSERT_TRUE(hl::writePng(both, qlmtest::testOutputPath("disp-ui-window.png")));
    // The menu closed, the notebook's second page, for the picture.
    for (int i = 0; i < 2; ++i) {
        hl::keyPress(VK_ESC, 0);
        pump();
    }
    EXPECT_FALSE(WinIsWindowVisible(file));
    clickMiddle(static_cast<Group*>(box(d, "network"))->tabButton->hwnd());
    hl::writePng(picture(d), qlmtest::testOutputPath("disp-ui-window-network.png"));
    EXPECT_FALSE(WinIsWindowVisible(windowOf("BACKUP")));
    EXPECT_TRUE(WinIsWindowVisible(windowOf("PROXY")));
}

} // namespace
