// Internal to the menu class: the items of a menu window and their layout,
// shared by the class's messages and painting (menu.cpp) and by menu mode,
// the tracking of an open menu by mouse and keyboard (menumode.cpp).
//
// A menu window is an action bar (MS_ACTIONBAR, a child of its frame, laid
// out in a row) or a pull-down: a submenu of another menu's item, or a
// popup menu. A pull-down is made hidden as a child of its frame; while it
// is open it is a top-level window on the desktop (borderless, on top), and
// it goes back to its first parent when it closes.
//
// User-interface thread only.
#ifndef QLM_OS2_CONTROLS_MENU_H
#define QLM_OS2_CONTROLS_MENU_H

#include "os2/controls/controls.h"

#include <string>
#include <vector>

namespace os2 {

struct MenuEntry {
    MENUITEM item{};     // iPosition is not kept
    std::string text;    // as given, with "~" and "\t"
};

struct MenuState : ClassState {
    bool actionBar = false;    // from the style at creation; later style changes do not matter
    HWND home = 0;             // the parent a pull-down returns to when it closes
    std::vector<MenuEntry> entries;
    int selected = -1;         // the highlighted entry, or -1
};

MenuState* menuState(HWND hwnd);

// Where each entry lies in the window (window coordinates), in order.
std::vector<RECTL> entryRects(HWND hwnd, const MenuState& m);
// The size a pull-down needs for its entries.
SIZEL pullDownSize(HWND hwnd, const MenuState& m);
// The entry at a window point, or -1.
int entryAt(HWND hwnd, const MenuState& m, LONG x, LONG y);

// An entry that can be highlighted (not a separator), and one that can be
// chosen or opened (also not disabled).
bool selectable(const MenuEntry& e);
bool choosable(const MenuEntry& e);

// Menu mode (menumode.cpp). The class procedure hands every mouse and key
// message of a menu window here while that window takes part in menu mode;
// it answers TRUE when it used the message.
bool inMenuMode(HWND hwnd);
bool menuModeMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* result);
// Enters menu mode on an action bar from the keyboard (F10).
bool startActionBarMode(HWND bar, bool showSubmenu);
// Leaves menu mode without a choice.
void cancelMenuMode();
// A menu window of menu mode is going: menu mode ends without a choice.
void menuWindowGone(HWND hwnd);

} // namespace os2

#endif
