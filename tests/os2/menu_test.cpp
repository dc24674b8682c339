// Menus: items and their attributes, choosing by mouse and keyboard from an
// action bar, pull-downs and cascades, accelerators, popup menus, and the
// WM_COMMAND and WM_MENUEND messages the owner sees.
#include "support/test_output.h"
#include "support/window_spy.h"

#include <os2.h>

#include <string>

namespace {

namespace hl = os2::headless;

// The ids of File, Edit and Recent serve twice: for the item in the parent menu and for the
// submenu window it opens. WM_MENUEND reports the window's, so closing File reads as end 100.
enum : USHORT {
    kFile = 100, kOpen = 101, kSave = 102, kGone = 103, kCheck = 104, kRecent = 110, kFirst = 111,
    kSecond = 112, kEdit = 200, kCut = 201, kHelp = 300, kPopup = 400, kUndo = 401, kRedo = 402,
};

// A frame with an action bar of File, Edit and Help. File holds six items, counted from 0: Open,
// Save, a separator, Recent, Gone (disabled) and Check (checked). Recent opens a cascade, and Help
// has no submenu. The tests drive these menus by mouse or keys and compare what told() collects.
class Menus : public spy::Test {
protected:
    void SetUp() override
    {
        spy::Test::SetUp();
        ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
        frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Spy", "Menus", 0, 0, 1, &client);
        spy::state().names[client] = "client";
        WinSetWindowPos(frame, 0, 100, 100, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
        bar = WinCreateWindow(frame, WC_MENU, nullptr, WS_VISIBLE | MS_ACTIONBAR, 0, 0, 0, 0, frame, HWND_TOP,
                              FID_MENU, nullptr, nullptr);
        // The submenus are made before the items, since an item with MIS_SUBMENU needs its
        // window's handle when it is inserted.
        file = submenu(kFile);
        recent = submenu(kRecent);
        edit = submenu(kEdit);
        insert(bar, kFile, "~File", MIS_TEXT | MIS_SUBMENU, 0, file);
        insert(bar, kEdit, "~Edit", MIS_TEXT | MIS_SUBMENU, 0, edit);
        insert(bar, kHelp, "~Help", MIS_TEXT);
        insert(file, kOpen, "~Open");
        insert(file, kSave, "~Save\tCtrl+S");
        insert(file, 0, nullptr, MIS_SEPARATOR);
        insert(file, kRecent, "~Recent", MIS_TEXT | MIS_SUBMENU, 0, recent);
        insert(file, kGone, "~Gone", MIS_TEXT, MIA_DISABLED);
        insert(file, kCheck, "~Check", MIS_TEXT, MIA_CHECKED);
        insert(recent, kFirst, "~1 first");
        insert(recent, kSecond, "~2 second");
        insert(edit, kCut, "Cu~t");
        // A window of its own holds the focus, so the tests can see it move to the bar while a
        // menu is in use and come back afterwards.
        focus = create(client, "focus", 0, 0, 50, 50);
        WinSetFocus(HWND_DESKTOP, focus);
        pump();
        spy::clearTrace();
    }

    // Makes a menu hidden and without size, with the frame as both parent and owner. While open it
    // is a child of the desktop instead, which is what onDesktop() checks.
    HWND submenu(USHORT id)
    {
        return WinCreateWindow(frame, WC_MENU, nullptr, 0, 0, 0, 0, 0, frame, HWND_TOP, id, nullptr, nullptr);
    }

    static void insert(HWND menu, USHORT id, const char* text, USHORT style = MIS_TEXT, USHORT attr = 0,
                       HWND sub = 0)
    {
        MENUITEM mi{MIT_END, style, attr, id, sub, 0};
        // The answer is the new item's position, and errors are negative. A failure here leaves
        // only this helper; the test itself goes on.
        ASSERT_GE(SHORT1FROMMR(WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(text))), 0);
    }

    // The desktop point in the middle of an item of a menu.
    static POINTL itemPoint(HWND menu, USHORT id)
    {
        RECTL r{};
        EXPECT_TRUE(WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r)));
        return hl::toDesktop(menu, (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2);
    }

    // The item's place is asked for at the time of the call, so a pull-down must be open before
    // one of its items is clicked.
    void clickItem(HWND menu, USHORT id, int button = 1)
    {
        POINTL p = itemPoint(menu, id);
        hl::mouseMove(p.x, p.y);
        hl::click(button, p.x, p.y);
        pump();
    }

    void key(ULONG vk, ULONG chr = 0)
    {
        hl::keyPress(vk, chr);
        // Each key is handled completely before the next is given, so a menu opened by one key is
        // there for the following one.
        pump();
    }

    // What the client was told: commands and menu ends, in order.
    static std::string told()
    {
        // Covers everything since the last clearTrace(). For a command mp1 holds the id, and mp2
        // the source in its low short and the mouse flag in its high one. Open chosen by mouse
        // reads as "command 101 from 2 mouse; ".
        std::string out;
        for (const spy::Entry& e : spy::state().trace) {
            if (e.msg == WM_COMMAND)
                out += "command " + std::to_string(SHORT1FROMMP(e.mp1)) + " from " +
                       std::to_string(SHORT1FROMMP(e.mp2)) + (SHORT2FROMMP(e.mp2) ? " mouse; " : " keys; ");
            else if (e.msg == WM_MENUEND)
                out += "end " + std::to_string(SHORT1FROMMP(e.mp1)) + "; ";
        }
        return out;
    }

    static bool onDesktop(HWND menu)
    {
        return WinQueryWindow(menu, QW_PARENT) == HWND_DESKTOP && WinIsWindowVisible(menu);
    }

    HWND frame = 0, client = 0, bar = 0, file = 0, recent = 0, edit = 0, focus = 0;
};

TEST_F(Menus, ItemMessagesFindItemsInSubmenus)
{
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, MM_QUERYITEMCOUNT, 0, 0)), 3);
    // The second short of mp1 says whether submenus are searched. Check lies in File, so the bar
    // finds it with TRUE and not with FALSE.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, MM_QUERYITEMATTR, MPFROM2SHORT(kCheck, TRUE), MPFROMSHORT(MIA_CHECKED))),
              MIA_CHECKED);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, MM_QUERYITEMATTR, MPFROM2SHORT(kCheck, FALSE), MPFROMSHORT(MIA_CHECKED))),
              0);   // not searched below the bar's own items
    // mp2 holds a mask and then the new values. Only the bits in the mask change, so MIA_CHECKED
    // with 0 takes the check mark away.
    WinSendMsg(bar, MM_SETITEMATTR, MPFROM2SHORT(kCheck, TRUE), MPFROM2SHORT(MIA_CHECKED, 0));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(file, MM_QUERYITEMATTR, MPFROM2SHORT(kCheck, FALSE), MPFROMSHORT(0xFFFF))), 0);

    char text[64];
    // The length counts the tilde and the tab but not the closing null: 5 for "~Save", 1 for the
    // tab and 6 for "Ctrl+S".
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, MM_QUERYITEMTEXT, MPFROM2SHORT(kSave, sizeof text), MPFROMP(text))), 12);
    EXPECT_STREQ(text, "~Save\tCtrl+S");
    WinSendMsg(file, MM_SETITEMTEXT, MPFROMSHORT(kSave), MPFROMP("~Store"));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(file, MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(kSave), 0)), 6);

    // The separator takes up a position too: Open 0, Save 1, separator 2, Recent 3.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(file, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(kRecent, FALSE), 0)), 3);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(file, MM_ITEMIDFROMPOSITION, MPFROMSHORT(1), 0)), kSave);
    EXPECT_TRUE(WinSendMsg(bar, MM_ISITEMVALID, MPFROM2SHORT(kFirst, TRUE), 0));
    EXPECT_FALSE(WinSendMsg(bar, MM_ISITEMVALID, MPFROM2SHORT(kGone, TRUE), 0));
    // Below a disabled submenu nothing can be chosen.
    WinSendMsg(file, MM_SETITEMATTR, MPFROM2SHORT(kRecent, FALSE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
    EXPECT_FALSE(WinSendMsg(bar, MM_ISITEMVALID, MPFROM2SHORT(kFirst, TRUE), 0));

    // Deleting a submenu's item destroys the submenu; the count left comes back.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, MM_DELETEITEM, MPFROM2SHORT(kRecent, TRUE), 0)), 5);
    EXPECT_FALSE(WinIsWindow(hab, recent));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(file, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(kRecent, TRUE), 0)), MIT_NONE);
}

TEST_F(Menus, ClickingABarItemOpensItsPullDownAndAnItemSendsItsCommand)
{
    clickItem(bar, kFile);
    ASSERT_TRUE(onDesktop(file));
    // Below its bar item.
    POINTL fileItem = itemPoint(bar, kFile);
    SWP swp, barPos;
    WinQueryWindowPos(file, &swp);
    WinQueryWindowPos(bar, &barPos);
    POINTL barOrigin = hl::toDesktop(bar, 0, 0);
    // y grows upwards, so the pull-down's top edge, y + cy, meets the bar's bottom edge.
    EXPECT_EQ(swp.y + swp.cy, barOrigin.y);
    EXPECT_LE(swp.x, fileItem.x);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), bar);
    EXPECT_EQ(told(), "");

    clickItem(file, kOpen);
    // The command comes first, then one end for each menu, the innermost first. 32773 is the bar,
    // made with the id FID_MENU.
    EXPECT_EQ(told(), "command 101 from 2 mouse; end 100; end 32773; ");
    EXPECT_FALSE(WinIsWindowVisible(file));
    EXPECT_EQ(WinQueryWindow(file, QW_PARENT), frame);   // back where it was made
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), focus);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

TEST_F(Menus, HoverOpensCascadesAndDisabledItemsCannotBeChosen)
{
    clickItem(bar, kFile);
    clickItem(file, kGone);
    EXPECT_EQ(told(), "");
    EXPECT_TRUE(onDesktop(file));   // still open

    POINTL p = itemPoint(file, kRecent);
    // A move without any press is enough to open the cascade.
    hl::mouseMove(p.x, p.y);
    pump();
    ASSERT_TRUE(onDesktop(recent));
    SWP f, r;
    WinQueryWindowPos(file, &f);
    WinQueryWindowPos(recent, &r);
    // The cascade may overlap the pull-down's right edge by up to 4 pixels, but must not cover
    // more of it.
    EXPECT_GE(r.x, f.x + f.cx - 4);   // beside the pull-down
    clickItem(recent, kSecond);
    EXPECT_EQ(told(), "command 112 from 2 mouse; end 110; end 100; end 32773; ");
    EXPECT_FALSE(WinIsWindowVisible(recent));
}

TEST_F(Menus, ClickOutsideOrEscCloseWithoutACommand)
{
    clickItem(bar, kFile);
    // The frame starts at 100,100, so this point is outside the whole window and not only outside
    // its menus.
    hl::click(1, 5, 5);   // far from every menu
    pump();
    EXPECT_EQ(told(), "end 100; end 32773; ");
    EXPECT_FALSE(WinIsWindowVisible(file));

    spy::clearTrace();
    clickItem(bar, kEdit);
    ASSERT_TRUE(onDesktop(edit));
    // Esc goes back one level at a time. The first closes the pull-down and leaves the bar active,
    // and the second leaves the bar and returns the focus.
    key(VK_ESC);
    EXPECT_FALSE(WinIsWindowVisible(edit));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), bar);   // back on the bar
    key(VK_ESC);
    EXPECT_EQ(told(), "end 200; end 32773; ");
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), focus);
}

TEST_F(Menus, KeyboardWalksTheBarAndThePullDowns)
{
    // Each key is a virtual key and a character, with 0 for the one not used. In the last but two
    // case, Left from File wraps round to Help, which has nothing to open, so File's end stands
    // alone. The next Left reaches Edit, whose only item is Cut.
    struct Case { std::vector<std::pair<ULONG, ULONG>> keys; std::string want; const char* what; };
    const Case cases[] = {
        {{{VK_F10, 0}, {VK_RIGHT, 0}, {VK_DOWN, 0}, {VK_NEWLINE, 0x0D}}, "command 201 from 2 keys; end 200; end 32773; ",
         "F10, Right to Edit, Down opens, Enter chooses"},
        {{{VK_F10, 0}, {0, 'f'}, {0, 's'}}, "command 102 from 2 keys; end 100; end 32773; ", "mnemonics"},
        // Down from Save steps over the separator onto Recent; Right opens it.
        {{{VK_F10, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RIGHT, 0}, {VK_DOWN, 0}, {VK_ENTER, 0x0D}},
         "command 112 from 2 keys; end 110; end 100; end 32773; ", "cascade"},
        // Left in a pull-down moves to the neighbour's, wrapping round the bar.
        {{{VK_F10, 0}, {VK_DOWN, 0}, {VK_LEFT, 0}, {VK_LEFT, 0}, {VK_DOWN, 0}, {VK_NEWLINE, 0x0D}},
         "end 100; command 201 from 2 keys; end 200; end 32773; ", "left along the bar"},
        {{{VK_F10, 0}, {VK_F10, 0}}, "end 32773; ", "F10 again leaves"},
        // A bar item without a submenu is a command of its own.
        {{{VK_F10, 0}, {0, 'h'}}, "command 300 from 2 keys; end 32773; ", "bar command"},
    };
    for (const Case& c : cases) {
        spy::clearTrace();
        for (auto k : c.keys)
            key(k.first, k.second);
        EXPECT_EQ(told(), c.want) << c.what;
        // Every case has to leave the menu entirely. F10 also ends a menu in use, so one left open
        // would turn the next case's opening key into a closing one.
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), focus) << c.what;
    }
}

TEST_F(Menus, AcceleratorsAndCheckedItems)
{
    ACCELTABLE table{1, 0, {{AF_CHAR | AF_CONTROL, 's', kSave}}};
    WinSetAccelTable(hab, WinCreateAccelTable(hab, &table), frame);
    hl::keyPress(0, 's', KC_CTRL);
    pump();
    // The source is 3, an accelerator, instead of 2 for a menu. As no menu was opened, no end
    // follows.
    EXPECT_EQ(told(), "command 102 from 3 keys; ");

    // A checked item keeps its mark until the program changes it.
    spy::clearTrace();
    clickItem(bar, kFile);
    clickItem(file, kCheck);
    EXPECT_EQ(told(), "command 104 from 2 mouse; end 100; end 32773; ");
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(file, MM_QUERYITEMATTR, MPFROM2SHORT(kCheck, FALSE), MPFROMSHORT(MIA_CHECKED))),
              MIA_CHECKED);
}

TEST_F(Menus, PopupMenuReturnsAtOnceAndChoosesWithAnyButton)
{
    HWND popup = submenu(kPopup);
    insert(popup, kUndo, "~Undo");
    insert(popup, kRedo, "~Redo");
    for (int round = 0; round < 2; ++round) {
        spy::clearTrace();
        POINTL at = hl::toDesktop(client, 40, 60);
        hl::mouseMove(at.x, at.y);
        pump();
        // The call returns while the menu is still open, so the test itself can go on to give the
        // events. 40,60 is in the client's coordinates, and at is the same point on the desktop.
        ASSERT_TRUE(WinPopupMenu(client, frame, popup, 40, 60, 0, 0x3C6)) << round;
        ASSERT_TRUE(onDesktop(popup));
        SWP swp;
        WinQueryWindowPos(popup, &swp);
        EXPECT_EQ(swp.x, at.x);
        EXPECT_EQ(swp.y, at.y);
        // The release of the button that opened it chooses nothing.
        hl::mouseButton(2, false, at.x, at.y);
        pump();
        EXPECT_TRUE(onDesktop(popup));
        // Button 2 chooses in the first round and button 3 in the second. The second round also
        // shows that a menu can be opened again after its style bits were cleared.
        clickItem(popup, kRedo, round == 0 ? 2 : 3);
        EXPECT_EQ(told(), "command 402 from 2 mouse; end 400; ") << round;
        EXPECT_FALSE(WinIsWindowVisible(popup));
        // The top-level window clears the low style bits of an ended popup;
        // the menu works on regardless.
        WinSetWindowULong(popup, QWL_STYLE, WinQueryWindowULong(popup, QWL_STYLE) & 0xFFFF0000u);
    }
    // Kept on the screen near the corner.
    spy::clearTrace();
    // The desktop is 1024 by 768, and a menu opened from here would reach past its right and top
    // edges. It has to be moved inwards.
    ASSERT_TRUE(WinPopupMenu(HWND_DESKTOP, frame, popup, 1020, 760, 0, 0x3C6));
    SWP swp;
    WinQueryWindowPos(popup, &swp);
    EXPECT_LE(swp.x + swp.cx, 1024);
    EXPECT_LE(swp.y + swp.cy, 768);
    // Nothing is highlighted yet, so Down goes to the first item, Undo.
    key(VK_DOWN);
    key(VK_NEWLINE, 0x0D);
    EXPECT_EQ(told(), "command 401 from 2 keys; end 400; ");
}

// Counts the pixels of a colour in a window's item rectangle.
int pixelsOf(HWND menu, USHORT id, uint32_t rgb)
{
    RECTL r{};
    WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
    int n = 0;
    // The right and top edges do not belong to the rectangle. Each comparison adds 1 for a match
    // and 0 otherwise.
    for (LONG y = r.yBottom; y < r.yTop; ++y)
        for (LONG x = r.xLeft; x < r.xRight; ++x)
            n += hl::pixelAt(menu, x, y) == rgb;
    return n;
}

TEST_F(Menus, OpenMenuShowsTheHighlightCheckMarkAndGreyedItems)
{
    clickItem(bar, kFile);
    POINTL p = itemPoint(file, kOpen);
    hl::mouseMove(p.x, p.y);
    pump();
    // The system colours come back as LONG and are made unsigned to compare with the pixels read
    // from the menu.
    const uint32_t hilite = uint32_t(WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENUHILITEBGND, 0));
    const uint32_t text = uint32_t(WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENUTEXT, 0));
    const uint32_t grey = uint32_t(WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENUDISABLEDTEXT, 0));
    // The pixel counts are loose lower limits, as the exact number depends on how the text is
    // drawn. Where a colour must be absent, the check is for exactly 0.
    EXPECT_GT(pixelsOf(file, kOpen, hilite), 100);
    EXPECT_EQ(pixelsOf(file, kSave, hilite), 0);
    EXPECT_GT(pixelsOf(file, kSave, text), 20);     // the label and its key
    EXPECT_GT(pixelsOf(file, kGone, grey), 10);
    EXPECT_EQ(pixelsOf(file, kGone, text), 0);
    // The check mark sits left of the label, where an unchecked item has none.
    RECTL r{};
    WinSendMsg(file, MM_QUERYITEMRECT, MPFROM2SHORT(kCheck, FALSE), MPFROMP(&r));
    // Counts text-coloured pixels in the leftmost 12 columns of an item, the strip kept for the
    // mark. Each call fills r anew for its own item.
    auto markPixels = [&](USHORT id) {
        WinSendMsg(file, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
        int n = 0;
        for (LONG y = r.yBottom; y < r.yTop; ++y)
            for (LONG x = r.xLeft; x < r.xLeft + 12; ++x)
                n += hl::pixelAt(file, x, y) == text;
        return n;
    };
    EXPECT_GT(markPixels(kCheck), 5);
    EXPECT_EQ(markPixels(kOpen), 0);
    os2::Surface screen;
    ASSERT_TRUE(hl::screenPixels(&screen));
    // The picture is written for a person to look at. The test checks only that it could be saved.
    EXPECT_TRUE(hl::writePng(screen, qlmtest::testOutputPath("os2-menu.png")));
}

} // namespace
