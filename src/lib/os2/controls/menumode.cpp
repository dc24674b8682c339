// Menu mode: an open menu tracked by mouse and keyboard until an item is
// chosen or the menu is dismissed.
//
// Menu mode starts with a press on an action bar, F10 (the frame's
// SC_APPMENU), MM_STARTMENUMODE, or WinPopupMenu, which returns at once:
// the menu then runs in the program's own loop. While it lasts, the menu it
// started on (the root: the action bar or the popup) holds the mouse
// capture and the keyboard focus, and sees every mouse and key message; the
// open pull-downs are top-level windows on the desktop, outermost first.
// A choice posts WM_COMMAND (WM_SYSCOMMAND, WM_HELP for such items) to the
// root's owner; every menu that closes posts WM_MENUEND (its id, its
// window) to that owner, after the command.
//
// A release of a mouse button chooses only once the menu is "armed": a
// press inside it, or the pointer moving onto another item. So the release
// of the button that opened a popup menu chooses nothing.
//
// One menu is open at a time: the state below is process-wide and belongs
// to the user-interface thread.
#include "os2/controls/menu.h"

#include <algorithm>

namespace os2 {

namespace {

struct MenuMode {
    bool active = false;
    bool popup = false;
    HWND owner = 0;              // gets the command and the WM_MENUEND messages
    std::vector<HWND> levels;    // the root, then each open pull-down
    HWND focusBefore = 0;
    bool armed = false;
    ULONG buttons = 0;           // PU_MOUSEBUTTON* that choose
};

MenuMode g_mode;

HWND root()
{
    return g_mode.levels.empty() ? 0 : g_mode.levels.front();
}

size_t depth()
{
    return g_mode.levels.size() - 1;
}

HWND menuAt(size_t level)
{
    return level < g_mode.levels.size() ? g_mode.levels[level] : 0;
}

void postMenuEnd(HWND menu)
{
    Window* w = findWindow(menu);
    if (w && g_mode.owner)
        WinPostMsg(g_mode.owner, WM_MENUEND, MPFROMSHORT(w->id), MPFROMHWND(menu));
}

void setSelected(HWND menu, int index)
{
    MenuState* m = menuState(menu);
    if (!m || m->selected == index)
        return;
    m->selected = index;
    WinInvalidateRect(menu, nullptr, FALSE);
}

// Puts a pull-down on the desktop with its top-left corner near (x, top),
// kept on the screen: one that would leave it at the right or the bottom
// goes to the other side of `otherX` or above `otherTop`.
void showPullDown(HWND menu, LONG x, LONG top, LONG otherX, LONG otherTop)
{
    MenuState* m = menuState(menu);
    if (!m)
        return;
    m->selected = -1;
    SIZEL size = pullDownSize(menu, *m);
    LONG screenX = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG screenY = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    if (x + size.cx > screenX)
        x = otherX - size.cx;
    LONG y = top - size.cy;
    if (y < 0)
        y = otherTop;
    x = std::max<LONG>(0, std::min(x, screenX - size.cx));
    y = std::max<LONG>(0, std::min(y, screenY - size.cy));
    if (WinQueryWindow(menu, QW_PARENT) != HWND_DESKTOP)
        WinSetParent(menu, HWND_DESKTOP, FALSE);
    WinSetWindowPos(menu, HWND_TOP, x, y, size.cx, size.cy, SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
}

// Hides a pull-down and gives it back to the window it was made in.
void hidePullDown(HWND menu)
{
    Window* w = findWindow(menu);
    MenuState* m = menuState(menu);
    if (!w || !m)
        return;
    m->selected = -1;
    if (w->destroying)
        return;
    WinShowWindow(menu, FALSE);
    Window* home = findWindow(m->home);
    if (home && !isDescendantOf(home, w) && WinQueryWindow(menu, QW_PARENT) != m->home)
        WinSetParent(menu, m->home, FALSE);
}

void closeAbove(size_t level)
{
    while (g_mode.levels.size() > level + 1) {
        HWND menu = g_mode.levels.back();
        g_mode.levels.pop_back();
        hidePullDown(menu);
        postMenuEnd(menu);
    }
}

const MenuEntry* entryAtIndex(HWND menu, int index)
{
    MenuState* m = menuState(menu);
    if (!m || index < 0 || index >= static_cast<int>(m->entries.size()))
        return nullptr;
    return &m->entries[static_cast<size_t>(index)];
}

HWND submenuOf(HWND menu, int index)
{
    const MenuEntry* e = entryAtIndex(menu, index);
    if (!e || !(e->item.afStyle & MIS_SUBMENU) || !choosable(*e) || !menuState(e->item.hwndSubMenu))
        return 0;
    return e->item.hwndSubMenu;
}

int firstSelectable(HWND menu, int from, int step)
{
    MenuState* m = menuState(menu);
    if (!m || m->entries.empty())
        return -1;
    int n = static_cast<int>(m->entries.size());
    for (int k = 0; k < n; ++k) {
        int i = ((from + step * k) % n + n) % n;
        if (selectable(m->entries[static_cast<size_t>(i)]))
            return i;
    }
    return -1;
}

// Opens the submenu of an entry of the menu at `level`, below an action
// bar's item or beside a pull-down's.
void openSubmenu(size_t level, int index, bool selectFirst)
{
    HWND menu = menuAt(level);
    HWND sub = submenuOf(menu, index);
    if (!sub)
        return;
    if (menuAt(level + 1) == sub)
        return;
    closeAbove(level);
    MenuState* m = menuState(menu);
    RECTL r = entryRects(menu, *m)[static_cast<size_t>(index)];
    SWP swp;
    WinQueryWindowPos(menu, &swp);
    POINTL corners[2] = {{r.xLeft, r.yBottom}, {r.xRight, r.yTop}};
    WinMapWindowPoints(menu, HWND_DESKTOP, corners, 2);
    POINTL origin{0, 0};
    WinMapWindowPoints(menu, HWND_DESKTOP, &origin, 1);
    if (m->actionBar) {
        showPullDown(sub, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    } else {
        // Beside the pull-down, its first row level with the item.
        LONG top = corners[1].y + 2;
        showPullDown(sub, origin.x + swp.cx - 2, top, origin.x + 2, corners[0].y);
    }
    if (!menuState(sub))
        return;
    g_mode.levels.push_back(sub);
    Window* sw = findWindow(sub);
    if (g_mode.owner && sw)
        WinSendMsg(g_mode.owner, WM_INITMENU, MPFROMSHORT(sw->id), MPFROMHWND(sub));
    if (selectFirst)
        setSelected(sub, firstSelectable(sub, 0, 1));
}

HWND ownerOf(HWND menu)
{
    HWND owner = WinQueryWindow(menu, QW_OWNER);
    return owner ? owner : WinQueryWindow(menu, QW_PARENT);
}

void begin(HWND rootMenu, HWND owner, bool popup, ULONG buttons)
{
    if (g_mode.active)
        cancelMenuMode();
    g_mode = MenuMode{};
    g_mode.active = true;
    g_mode.popup = popup;
    g_mode.owner = owner;
    g_mode.levels.push_back(rootMenu);
    g_mode.buttons = buttons;
    g_mode.focusBefore = WinQueryFocus(HWND_DESKTOP);
    WinSetCapture(HWND_DESKTOP, rootMenu);
    WinSetFocus(HWND_DESKTOP, rootMenu);
}

// Ends menu mode; with a chosen entry, its command goes out first.
void end(HWND chosenMenu, int chosenIndex, bool byMouse)
{
    if (!g_mode.active)
        return;
    MenuMode was = g_mode;
    g_mode.active = false;   // nothing below may re-enter menu mode's handling
    const MenuEntry* chosen = entryAtIndex(chosenMenu, chosenIndex);
    ULONG msg = 0, id = 0;
    if (chosen) {
        id = chosen->item.id;
        msg = chosen->item.afStyle & MIS_SYSCOMMAND ? WM_SYSCOMMAND
              : chosen->item.afStyle & MIS_HELP     ? WM_HELP
                                                    : WM_COMMAND;
    }
    HWND top = was.levels.front();
    if (WinQueryCapture(HWND_DESKTOP) == top)
        WinSetCapture(HWND_DESKTOP, 0);
    if (msg && was.owner)
        WinPostMsg(was.owner, msg, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, byMouse ? TRUE : FALSE));
    g_mode.owner = was.owner;
    for (size_t i = was.levels.size(); i-- > 1;) {
        hidePullDown(was.levels[i]);
        postMenuEnd(was.levels[i]);
    }
    if (was.popup)
        hidePullDown(top);
    setSelected(top, -1);
    WinInvalidateRect(top, nullptr, FALSE);
    postMenuEnd(top);
    g_mode = MenuMode{};
    Window* focus = findWindow(WinQueryFocus(HWND_DESKTOP));
    Window* topWindow = findWindow(top);
    if (focus && topWindow && isDescendantOf(focus, topWindow) && was.focusBefore != top)
        WinSetFocus(HWND_DESKTOP, WinIsWindow(0, was.focusBefore) ? was.focusBefore : 0);
}

// The innermost open menu under a desktop point, or -1.
int levelAt(POINTL desktop)
{
    for (size_t i = g_mode.levels.size(); i-- > 0;) {
        HWND menu = g_mode.levels[i];
        POINTL p = desktop;
        WinMapWindowPoints(HWND_DESKTOP, menu, &p, 1);
        SWP swp;
        if (WinQueryWindowPos(menu, &swp) && WinIsWindowVisible(menu) && p.x >= 0 && p.y >= 0 && p.x < swp.cx &&
            p.y < swp.cy)
            return static_cast<int>(i);
    }
    return -1;
}

int entryUnder(size_t level, POINTL desktop)
{
    HWND menu = menuAt(level);
    MenuState* m = menuState(menu);
    if (!m)
        return -1;
    WinMapWindowPoints(HWND_DESKTOP, menu, &desktop, 1);
    return entryAt(menu, *m, desktop.x, desktop.y);
}

bool isActionBar(HWND menu)
{
    MenuState* m = menuState(menu);
    return m && m->actionBar;
}

void hover(int level, int index)
{
    if (level < 0) {
        // Off every menu: the innermost pull-down forgets its highlight.
        if (depth() > 0)
            setSelected(menuAt(depth()), -1);
        return;
    }
    size_t l = static_cast<size_t>(level);
    HWND menu = menuAt(l);
    MenuState* m = menuState(menu);
    if (!m || index < 0 || m->selected == index)
        return;
    g_mode.armed = true;
    setSelected(menu, index);
    if (m->actionBar && depth() == 0 && !(WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) & 0x8000))
        return;
    if (submenuOf(menu, index))
        openSubmenu(l, index, false);
    else
        closeAbove(l);
}

void press(int level, int index)
{
    if (level < 0 || index < 0) {
        cancelMenuMode();
        return;
    }
    g_mode.armed = true;
    size_t l = static_cast<size_t>(level);
    HWND menu = menuAt(l);
    HWND sub = submenuOf(menu, index);
    if (isActionBar(menu) && sub && menuAt(1) == sub) {
        cancelMenuMode();   // a press on the open item closes it
        return;
    }
    setSelected(menu, index);
    if (sub)
        openSubmenu(l, index, false);
    else
        closeAbove(l);
}

void release(int level, int index)
{
    if (!g_mode.armed)
        return;
    if (level < 0) {
        cancelMenuMode();
        return;
    }
    HWND menu = menuAt(static_cast<size_t>(level));
    const MenuEntry* e = entryAtIndex(menu, index);
    if (!e || (e->item.afStyle & MIS_SUBMENU) || !choosable(*e))
        return;
    end(menu, index, true);
}

// The PU_MOUSEBUTTON* flag of a mouse message, or 0 for a move.
ULONG buttonFlag(ULONG msg)
{
    switch (msg) {
    case WM_BUTTON1DOWN: case WM_BUTTON1UP: case WM_BUTTON1DBLCLK: return PU_MOUSEBUTTON1;
    case WM_BUTTON2DOWN: case WM_BUTTON2UP: case WM_BUTTON2DBLCLK: return PU_MOUSEBUTTON2;
    case WM_BUTTON3DOWN: case WM_BUTTON3UP: case WM_BUTTON3DBLCLK: return PU_MOUSEBUTTON3;
    default: return 0;
    }
}

bool isRelease(ULONG msg)
{
    return msg == WM_BUTTON1UP || msg == WM_BUTTON2UP || msg == WM_BUTTON3UP;
}

void mouse(HWND hwnd, ULONG msg, MPARAM mp1)
{
    POINTL pt{SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &pt, 1);
    int level = levelAt(pt);
    int index = level >= 0 ? entryUnder(static_cast<size_t>(level), pt) : -1;
    if (msg == WM_MOUSEMOVE) {
        WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
        hover(level, index);
        return;
    }
    bool chooses = (buttonFlag(msg) & g_mode.buttons) != 0;
    if (isRelease(msg)) {
        if (chooses)
            release(level, index);
        return;
    }
    if (level < 0 || chooses)
        press(level, index);
}

void activate(size_t level, int index)
{
    HWND menu = menuAt(level);
    if (submenuOf(menu, index)) {
        openSubmenu(level, index, true);
        return;
    }
    const MenuEntry* e = entryAtIndex(menu, index);
    if (e && choosable(*e))
        end(menu, index, false);
}

// Along the action bar, with the neighbour's pull-down open when one was.
void alongBar(int step)
{
    HWND bar = root();
    MenuState* m = menuState(bar);
    if (!m)
        return;
    bool wasOpen = depth() > 0;
    closeAbove(0);
    int next = firstSelectable(bar, m->selected + step, step);
    setSelected(bar, next);
    if (wasOpen && submenuOf(bar, next))
        openSubmenu(0, next, true);
}

int mnemonicEntry(HWND menu, char c)
{
    MenuState* m = menuState(menu);
    if (!m || c == 0)
        return -1;
    char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (size_t i = 0; i < m->entries.size(); ++i) {
        if (selectable(m->entries[i]) && parseLabel(m->entries[i].text).mnemonic() == lower)
            return static_cast<int>(i);
    }
    return -1;
}

void key(MPARAM mp1, MPARAM mp2)
{
    ULONG flags = USHORT1FROMMP(mp1);
    if (flags & KC_KEYUP)
        return;
    size_t d = depth();
    HWND menu = menuAt(d);
    MenuState* m = menuState(menu);
    if (!m)
        return;
    bool bar = m->actionBar;
    bool barMode = !g_mode.popup;
    ULONG vk = (flags & KC_VIRTUALKEY) ? USHORT2FROMMP(mp2) : 0;
    switch (vk) {
    case VK_ESC:
        if (d > 0)
            closeAbove(d - 1);
        else
            cancelMenuMode();
        return;
    case VK_LEFT:
        if (d >= (barMode ? 2u : 1u))
            closeAbove(d - 1);
        else if (barMode)
            alongBar(-1);
        return;
    case VK_RIGHT:
        if (!bar && submenuOf(menu, m->selected))
            openSubmenu(d, m->selected, true);
        else if (barMode)
            alongBar(1);
        return;
    case VK_DOWN:
    case VK_UP:
        if (bar)
            openSubmenu(d, m->selected, true);
        else
            setSelected(menu, firstSelectable(menu, m->selected + (vk == VK_DOWN ? 1 : -1), vk == VK_DOWN ? 1 : -1));
        return;
    case VK_NEWLINE:
    case VK_ENTER:
        activate(d, m->selected);
        return;
    default:
        break;
    }
    if ((flags & KC_CHAR) && !(flags & (KC_CTRL | KC_ALT))) {
        int i = mnemonicEntry(menu, static_cast<char>(USHORT1FROMMP(mp2) & 0xFF));
        if (i >= 0) {
            setSelected(menu, i);
            activate(d, i);
        }
    }
}

bool isMouseMessage(ULONG msg)
{
    return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST;
}

} // namespace

bool inMenuMode(HWND hwnd)
{
    return g_mode.active && hwnd && std::find(g_mode.levels.begin(), g_mode.levels.end(), hwnd) != g_mode.levels.end();
}

void cancelMenuMode()
{
    end(0, -1, false);
}

bool startActionBarMode(HWND bar, bool showSubmenu)
{
    if (inMenuMode(bar)) {
        cancelMenuMode();
        return true;
    }
    int first = firstSelectable(bar, 0, 1);
    if (first < 0 || !WinIsWindowVisible(bar) || !WinIsWindowEnabled(bar))
        return false;
    begin(bar, ownerOf(bar), false, PU_MOUSEBUTTON1);
    setSelected(bar, first);
    if (showSubmenu)
        openSubmenu(0, first, true);
    return true;
}

void menuWindowGone(HWND hwnd)
{
    if (inMenuMode(hwnd))
        cancelMenuMode();
}

bool menuModeMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* result)
{
    *result = TRUE;
    if (!inMenuMode(hwnd)) {
        // A press on an action bar opens it.
        if ((msg == WM_BUTTON1DOWN || msg == WM_BUTTON1DBLCLK) && isActionBar(hwnd)) {
            begin(hwnd, ownerOf(hwnd), false, PU_MOUSEBUTTON1);
            mouse(hwnd, msg, mp1);
            return true;
        }
        return false;
    }
    if (isMouseMessage(msg)) {
        mouse(hwnd, msg, mp1);
        return true;
    }
    if (msg == WM_CHAR) {
        key(mp1, mp2);
        return true;
    }
    if (msg == WM_FOCUSCHANGE && !SHORT1FROMMP(mp2) && hwnd == root()) {
        cancelMenuMode();
        *result = WinDefWindowProc(hwnd, msg, mp1, mp2);
        return true;
    }
    return false;
}

} // namespace os2

using namespace os2;

BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem, ULONG fs)
{
    MenuState* m = menuState(hwndMenu);
    if (!m || m->actionBar || !findWindow(hwndParent))
        return FALSE;
    if (g_mode.active)
        cancelMenuMode();
    if (!(m = menuState(hwndMenu)))
        return FALSE;
    POINTL at{x, y};
    WinMapWindowPoints(hwndParent, HWND_DESKTOP, &at, 1);
    if (hwndOwner)
        WinSetOwner(hwndMenu, hwndOwner);
    // The menu's lower-left corner goes to the point, kept on the screen.
    SIZEL size = pullDownSize(hwndMenu, *m);
    showPullDown(hwndMenu, at.x, at.y + size.cy, at.x, at.y);
    if (!WinIsWindowVisible(hwndMenu))
        return FALSE;
    ULONG buttons = fs & (PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_MOUSEBUTTON3);
    begin(hwndMenu, ownerOf(hwndMenu), true, buttons ? buttons : PU_MOUSEBUTTON1);
    if (idItem != MIT_NONE && (fs & (PU_SELECTITEM | PU_POSITIONONITEM))) {
        LONG at = SHORT1FROMMR(WinSendMsg(hwndMenu, MM_ITEMPOSITIONFROMID, MPFROM2SHORT(idItem, FALSE), 0));
        setSelected(hwndMenu, at);
    }
    return TRUE;
}
