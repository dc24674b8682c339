// The menu class (WC_MENU): action bars and pull-downs, their items (text,
// separators, submenus; checked and disabled), the item messages, layout
// and painting. Opening, tracking and choosing is menu mode (menumode.cpp).
#include "os2/controls/menu.h"

#include <algorithm>
#include <cstring>

namespace os2 {

namespace {

constexpr LONG kBarPad = 6;        // either side of an action bar item's text
constexpr LONG kBorder = 2;        // around a pull-down
constexpr LONG kSeparator = 6;     // a separator row's height
constexpr LONG kAccelGap = 16;     // between an item's text and its key
// The top menu is searched at depth 0, so submenus down to 16 levels below it are still looked at.
// The limit also ends a search through menus that link back to one another.
constexpr int kMaxDepth = 16;      // submenus searched below a menu

LONG rowHeight(const ControlFont& f)
{
    return f.height + 4;
}

LONG checkColumn(const ControlFont& f)
{
    // The floor of 12 keeps room for the check mark with a small font: a font height of 8 gives a
    // column of 16, a height of 20 gives 24.
    return std::max<LONG>(f.height, 12) + 4;
}

LONG arrowColumn(const ControlFont& f)
{
    return f.height / 2 + 6;
}

bool isSeparator(const MenuEntry& e)
{
    return (e.item.afStyle & MIS_SEPARATOR) != 0;
}

// Finds the entry with id in the menu, or with deep also in its submenus.
bool findEntry(HWND menu, ULONG id, bool deep, HWND* holder, size_t* index, int depth = 0)
{
    MenuState* m = menuState(menu);
    if (!m || depth > kMaxDepth)
        return false;
    for (size_t i = 0; i < m->entries.size(); ++i) {
        if (m->entries[i].item.id == id && !isSeparator(m->entries[i])) {
            *holder = menu;
            *index = i;
            return true;
        }
    }
    if (!deep)
        return false;
    for (size_t i = 0; i < m->entries.size(); ++i) {
        HWND sub = m->entries[i].item.hwndSubMenu;
        // The state may move while searching; take the handle first.
        if (sub && sub != menu && findEntry(sub, id, true, holder, index, depth + 1))
            return true;
        if (!(m = menuState(menu)))
            return false;
    }
    return false;
}

// Unpacks the usual mp1 of the item messages: the id in the low half and, in the high half,
// nonzero to search submenus too. The result points into the holder's entries, so use it before
// anything inserts or removes an entry there.
MenuEntry* entryOf(HWND menu, MPARAM mp1, HWND* holder = nullptr)
{
    HWND h = 0;
    size_t i = 0;
    if (!findEntry(menu, USHORT1FROMMP(mp1), USHORT2FROMMP(mp1) != 0, &h, &i))
        return nullptr;
    if (holder)
        *holder = h;
    return &menuState(h)->entries[i];
}

// A shown pull-down follows its entries' size.
void changed(HWND menu)
{
    MenuState* m = menuState(menu);
    if (!m)
        return;
    if (!m->actionBar && WinIsWindowVisible(menu)) {
        SIZEL size = pullDownSize(menu, *m);
        SWP swp;
        WinQueryWindowPos(menu, &swp);
        // Window coordinates grow upward, so y has to move for the top edge to stay put. With y
        // 100 and cy 50, a new height of 70 gives y 80, and the top remains at 150.
        WinSetWindowPos(menu, 0, swp.x, swp.y + swp.cy - size.cy, size.cx, size.cy, SWP_MOVE | SWP_SIZE);
    }
    WinInvalidateRect(menu, nullptr, FALSE);
}

// Returns the position the item really took, or MIT_ERROR without an item. Both the item and its
// text are copied into the entry.
MRESULT insertItem(HWND hwnd, MenuState& m, const MENUITEM* item, PCSZ text)
{
    if (!item)
        return MIT_ERROR;
    MenuEntry e;
    e.item = *item;
    if (!isSeparator(e) && text)
        e.text = text;
    LONG count = static_cast<LONG>(m.entries.size());
    // A negative position or one past the end appends: with 3 entries, a request for 7 becomes 3.
    LONG at = item->iPosition < 0 || item->iPosition > count ? count : item->iPosition;
    m.entries.insert(m.entries.begin() + at, std::move(e));
    // The selection is an index, so it must shift to stay on the same entry: 2 becomes 3 after an
    // insert at 1. No selection is -1, which is below any insert position and stays as it is.
    if (m.selected >= at)
        ++m.selected;
    changed(hwnd);
    return at;
}

// Returns how many entries are left in the menu that held the item. When the id isn't found
// nothing changes, and the answer is the count of the menu that was asked.
MRESULT removeItem(HWND hwnd, MPARAM mp1, bool destroySubmenu)
{
    HWND holder = 0;
    size_t index = 0;
    if (!findEntry(hwnd, USHORT1FROMMP(mp1), USHORT2FROMMP(mp1) != 0, &holder, &index))
        return menuState(hwnd) ? static_cast<MRESULT>(menuState(hwnd)->entries.size()) : 0;
    MenuState* m = menuState(holder);
    HWND sub = m->entries[index].item.hwndSubMenu;
    // Menu mode has to end while the entry still links to its submenu, before the entry is erased
    // and the window perhaps destroyed.
    if (sub && inMenuMode(sub))
        cancelMenuMode();
    // Fetched again because ending menu mode may have moved the state.
    m = menuState(holder);
    m->entries.erase(m->entries.begin() + static_cast<ptrdiff_t>(index));
    // Removing the selected entry clears the selection; removing one before it shifts the index
    // down, so 3 becomes 2 when entry 1 goes.
    if (m->selected == static_cast<int>(index))
        m->selected = -1;
    else if (m->selected > static_cast<int>(index))
        --m->selected;
    MRESULT left = static_cast<MRESULT>(m->entries.size());
    changed(holder);
    if (destroySubmenu && sub)
        WinDestroyWindow(sub);
    return left;
}

// The entry is found by the id inside the new item, so this message can't change an id. The text
// is kept in the entry apart from the item and isn't touched here.
MRESULT setItem(HWND hwnd, MPARAM mp1, const MENUITEM* item)
{
    if (!item)
        return FALSE;
    HWND holder = 0;
    size_t index = 0;
    if (!findEntry(hwnd, item->id, USHORT2FROMMP(mp1) != 0, &holder, &index))
        return FALSE;
    MENUITEM& kept = menuState(holder)->entries[index].item;
    // The caller's iPosition is ignored: setting an item doesn't move it within the menu.
    SHORT position = kept.iPosition;
    kept = *item;
    kept.iPosition = position;
    changed(holder);
    return TRUE;
}

// The high half of mp1 is the buffer size here, which leaves no room for a submenu flag, so
// submenus are always searched.
MRESULT queryText(HWND hwnd, MPARAM mp1, char* buf)
{
    HWND holder = 0;
    size_t index = 0;
    if (!findEntry(hwnd, USHORT1FROMMP(mp1), true, &holder, &index))
        return 0;
    const std::string& t = menuState(holder)->entries[index].text;
    // The size counts the terminating zero: with a size of 5, "Close" is stored as "Clos" and 4 is
    // returned. Without a buffer or a positive size, the full length is returned and nothing is
    // written.
    LONG max = SHORT2FROMMP(mp1);
    if (!buf || max <= 0)
        return static_cast<MRESULT>(t.size());
    size_t n = std::min<size_t>(t.size(), static_cast<size_t>(max - 1));
    std::memcpy(buf, t.data(), n);
    buf[n] = '\0';
    return static_cast<MRESULT>(n);
}

// The menu, its items and its submenus' items, for MM_ISITEMVALID: an item
// can be chosen when it and every menu item above it are enabled.
bool itemValid(HWND menu, ULONG id, bool deep, int depth = 0)
{
    MenuState* m = menuState(menu);
    if (!m || depth > kMaxDepth)
        return false;
    for (const MenuEntry& e : m->entries) {
        if (e.item.id == id && !isSeparator(e))
            return choosable(e);
    }
    if (!deep)
        return false;
    // Each submenu is noted with whether the item opening it can be chosen, since a disabled
    // parent makes everything below it invalid.
    std::vector<std::pair<HWND, bool>> subs;
    for (const MenuEntry& e : m->entries) {
        if (e.item.hwndSubMenu && e.item.hwndSubMenu != menu)
            subs.push_back({e.item.hwndSubMenu, choosable(e)});
    }
    for (const auto& s : subs) {
        HWND holder = 0;
        size_t index = 0;
        // The first submenu containing the id settles the answer; a later submenu with the same id
        // isn't consulted.
        if (findEntry(s.first, id, true, &holder, &index))
            return s.second && itemValid(s.first, id, true, depth + 1);
    }
    return false;
}

MRESULT onCreate(HWND hwnd, const CREATESTRUCT* cs)
{
    // The state is handed over to the window here; until then menuState finds nothing for it,
    // which is why the window procedure handles WM_CREATE first.
    auto m = std::make_unique<MenuState>();
    m->actionBar = cs && (cs->flStyle & MS_ACTIONBAR);
    m->home = cs ? cs->hwndParent : 0;
    installControlState(hwnd, std::move(m));
    return 0;
}

// An action bar's size is its frame's business: the frame lays it out
// again when the bar appears, goes or changes its font.
void askFrameForLayout(HWND hwnd)
{
    MenuState* m = menuState(hwnd);
    HWND parent = WinQueryWindow(hwnd, QW_PARENT);
    // Pull-downs and bars whose parent isn't a frame are left alone.
    if (m && m->actionBar && isFrame(findWindow(parent)))
        WinSendMsg(parent, WM_UPDATEFRAME, 0, 0);
}

LONG baselineIn(const ControlFont& f, LONG bottom, LONG height)
{
    if (!f.font)
        return bottom;
    // Centres the font's ascent and descent in the height. For ascent 12, descent 4 and a height
    // of 20, two units are left below, so the baseline lies 2 + 4 = 6 above the bottom.
    return bottom + (height - (f.font->ascent() + f.font->descent())) / 2 + f.font->descent();
}

uint32_t textColor(const MenuEntry& e, bool hilited)
{
    // Disabled is tested first, so a disabled item keeps its grey text even while highlighted.
    if (e.item.afAttribute & MIA_DISABLED)
        return sysColorRGB(SYSCLR_MENUDISABLEDTEXT);
    return sysColorRGB(hilited ? SYSCLR_MENUHILITE : SYSCLR_MENUTEXT);
}

void paintActionBar(HWND hwnd, const MenuState& m, Painter& p, const ControlFont& f)
{
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    p.fill({0, 0, swp.cx, swp.cy}, sysColorRGB(SYSCLR_MENU));
    std::vector<RECTL> rects = entryRects(hwnd, m);
    bool open = inMenuMode(hwnd);
    for (size_t i = 0; i < m.entries.size(); ++i) {
        const MenuEntry& e = m.entries[i];
        if (isSeparator(e))
            continue;
        // The selected index alone isn't enough on a bar: the highlight shows only while the bar
        // is in menu mode.
        bool hilited = open && m.selected == static_cast<int>(i);
        if (hilited)
            p.fill(rects[i], sysColorRGB(SYSCLR_MENUHILITEBGND));
        p.label(f.font, rects[i].xLeft + kBarPad, baselineIn(f, 0, swp.cy), parseLabel(e.text),
                textColor(e, hilited));
    }
}

void paintPullDown(HWND hwnd, const MenuState& m, Painter& p, const ControlFont& f)
{
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    RECTL all{0, 0, swp.cx, swp.cy};
    p.fill(all, sysColorRGB(SYSCLR_MENU));
    p.outline(all, sysColorRGB(SYSCLR_BUTTONDEFAULT));
    p.edge({1, 1, swp.cx - 1, swp.cy - 1}, true);
    std::vector<RECTL> rects = entryRects(hwnd, m);
    const LONG check = checkColumn(f);
    const LONG arrow = arrowColumn(f);
    for (size_t i = 0; i < m.entries.size(); ++i) {
        const MenuEntry& e = m.entries[i];
        const RECTL& r = rects[i];
        if (isSeparator(e)) {
            // Two one-unit lines meet at the middle, the dark one above the light one, which reads
            // as a groove.
            LONG mid = (r.yBottom + r.yTop) / 2;
            p.fill({r.xLeft + 2, mid, r.xRight - 2, mid + 1}, sysColorRGB(SYSCLR_BUTTONDARK));
            p.fill({r.xLeft + 2, mid - 1, r.xRight - 2, mid}, sysColorRGB(SYSCLR_BUTTONLIGHT));
            continue;
        }
        bool hilited = m.selected == static_cast<int>(i);
        if (hilited)
            p.fill(r, sysColorRGB(SYSCLR_MENUHILITEBGND));
        uint32_t ink = textColor(e, hilited);
        LONG height = r.yTop - r.yBottom;
        if (e.item.afAttribute & MIA_CHECKED) {
            // The mark is bounded by both the column and the row. A font height of 8 gives a
            // column of 16 and a row of 12, so the side is min(12, 10) = 10, placed 1 above the
            // row's bottom.
            LONG side = std::min<LONG>(check - 4, height - 2);
            p.checkMark(r.xLeft + 2, r.yBottom + (height - side) / 2, side, ink);
        }
        Label l = parseLabel(e.text);
        LONG baseline = baselineIn(f, r.yBottom, height);
        p.label(f.font, r.xLeft + check, baseline, l, ink);
        // Key texts are aligned on their right ends, just before the arrow column, which is kept
        // free even in rows without a submenu.
        if (!l.right.empty())
            p.text(f.font, r.xRight - arrow - textWidth(f.font, l.right), baseline, l.right, ink);
        if (e.item.afStyle & MIS_SUBMENU) {
            LONG size = std::max<LONG>(3, f.height / 4 + 1);
            p.rightTriangle(r.xRight - 4, r.yBottom + height / 2, size, ink);
        }
    }
}

void paint(HWND hwnd)
{
    MenuState* m = menuState(hwnd);
    Painter p(hwnd);
    if (!m || !p.ok())
        return;
    ControlFont f = controlFont(hwnd);
    if (m->actionBar)
        paintActionBar(hwnd, *m, p, f);
    else
        paintPullDown(hwnd, *m, p, f);
}

// The item messages; FALSE in *handled for any other message.
MRESULT itemMessage(HWND hwnd, MenuState& m, ULONG msg, MPARAM mp1, MPARAM mp2, bool* handled)
{
    *handled = true;
    switch (msg) {
    case MM_INSERTITEM:
        return insertItem(hwnd, m, static_cast<const MENUITEM*>(PVOIDFROMMP(mp1)), static_cast<PCSZ>(PVOIDFROMMP(mp2)));
    case MM_DELETEITEM:
        // Deleting also destroys the item's submenu window; removing, below, leaves that window
        // alive for the caller.
        return removeItem(hwnd, mp1, true);
    case MM_REMOVEITEM:
        return removeItem(hwnd, mp1, false);
    case MM_QUERYITEMCOUNT:
        return static_cast<MRESULT>(m.entries.size());
    case MM_QUERYITEM: {
        MenuEntry* e = entryOf(hwnd, mp1);
        MENUITEM* out = static_cast<MENUITEM*>(PVOIDFROMMP(mp2));
        if (!e || !out)
            return FALSE;
        *out = e->item;
        return TRUE;
    }
    case MM_SETITEM:
        return setItem(hwnd, mp1, static_cast<const MENUITEM*>(PVOIDFROMMP(mp2)));
    case MM_QUERYITEMATTR: {
        MenuEntry* e = entryOf(hwnd, mp1);
        return e ? static_cast<MRESULT>(e->item.afAttribute & USHORT1FROMMP(mp2)) : 0;
    }
    case MM_SETITEMATTR: {
        HWND holder = 0;
        MenuEntry* e = entryOf(hwnd, mp1, &holder);
        if (!e)
            return FALSE;
        USHORT mask = static_cast<USHORT>(USHORT1FROMMP(mp2));
        USHORT value = static_cast<USHORT>(USHORT2FROMMP(mp2));
        // Only bits in the mask change. With attributes 5, mask 4 and value 0 the result is 1;
        // value bits outside the mask are ignored.
        e->item.afAttribute = static_cast<USHORT>((e->item.afAttribute & ~mask) | (value & mask));
        changed(holder);
        return TRUE;
    }
    case MM_SETITEMTEXT: {
        HWND holder = 0;
        // The flag is forced to TRUE, so the text of an item in a submenu can be set through the
        // top menu.
        MenuEntry* e = entryOf(hwnd, MPFROM2SHORT(USHORT1FROMMP(mp1), TRUE), &holder);
        if (!e)
            return FALSE;
        PCSZ text = static_cast<PCSZ>(PVOIDFROMMP(mp2));
        e->text = text ? text : "";
        changed(holder);
        return TRUE;
    }
    case MM_QUERYITEMTEXT:
        return queryText(hwnd, mp1, static_cast<char*>(PVOIDFROMMP(mp2)));
    case MM_QUERYITEMTEXTLENGTH:
        // A size of 0 and no buffer make queryText return the full length.
        return queryText(hwnd, MPFROM2SHORT(USHORT1FROMMP(mp1), 0), nullptr);
    case MM_ITEMPOSITIONFROMID: {
        HWND holder = 0;
        size_t index = 0;
        if (!findEntry(hwnd, USHORT1FROMMP(mp1), USHORT2FROMMP(mp1) != 0, &holder, &index))
            return MIT_NONE;
        // The index counts within the menu that holds the item, which may be a submenu of this
        // one.
        return static_cast<MRESULT>(index);
    }
    case MM_ITEMIDFROMPOSITION: {
        LONG at = SHORT1FROMMP(mp1);
        if (at < 0 || at >= static_cast<LONG>(m.entries.size()))
            return MIT_ERROR;
        return m.entries[static_cast<size_t>(at)].item.id;
    }
    case MM_QUERYITEMRECT: {
        HWND holder = 0;
        size_t index = 0;
        RECTL* out = static_cast<RECTL*>(PVOIDFROMMP(mp2));
        if (!out || !findEntry(hwnd, USHORT1FROMMP(mp1), USHORT2FROMMP(mp1) != 0, &holder, &index))
            return FALSE;
        *out = entryRects(holder, *menuState(holder))[index];
        return TRUE;
    }
    case MM_ISITEMVALID:
        return itemValid(hwnd, USHORT1FROMMP(mp1), USHORT2FROMMP(mp1) != 0) ? TRUE : FALSE;
    case MM_QUERYSELITEMID:
        // A selection outside menu mode is reported as none.
        return m.selected >= 0 && inMenuMode(hwnd) ? m.entries[static_cast<size_t>(m.selected)].item.id : MIT_NONE;
    case MM_STARTMENUMODE:
        // Pull-downs refuse; only an action bar can start the mode through this message.
        return m.actionBar && startActionBarMode(hwnd, SHORT1FROMMP(mp1) != 0) ? TRUE : FALSE;
    case MM_ENDMENUMODE:
        if (inMenuMode(hwnd))
            cancelMenuMode();
        return TRUE;
    default:
        *handled = false;
        return 0;
    }
}

} // namespace

MenuState* menuState(HWND hwnd)
{
    return controlState<MenuState>(hwnd);
}

// A disabled item can still be selected and highlighted, but choosable refuses it; separators fail
// both tests.
bool selectable(const MenuEntry& e)
{
    return !isSeparator(e);
}

bool choosable(const MenuEntry& e)
{
    return !isSeparator(e) && !(e.item.afAttribute & MIA_DISABLED);
}

// Gives one rectangle per entry, separators included, in the same order, so an index into the
// entries is also an index here. Painting, hit testing and MM_QUERYITEMRECT share this layout.
std::vector<RECTL> entryRects(HWND hwnd, const MenuState& m)
{
    std::vector<RECTL> rects;
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    ControlFont f = controlFont(hwnd);
    if (m.actionBar) {
        LONG x = 0;
        for (const MenuEntry& e : m.entries) {
            // A text 30 wide gets 30 + 2 * 6 = 42; a separator is just a gap of 6.
            LONG w = isSeparator(e) ? kBarPad : textWidth(f.font, parseLabel(e.text).text) + 2 * kBarPad;
            rects.push_back({x, 0, x + w, swp.cy});
            x += w;
        }
        return rects;
    }
    // Rows are stacked from the top edge down, in upward coordinates. In a window 100 high with a
    // font height of 16, the first row spans 78 to 98 and the next 58 to 78.
    LONG top = swp.cy - kBorder;
    for (const MenuEntry& e : m.entries) {
        LONG h = isSeparator(e) ? kSeparator : rowHeight(f);
        rects.push_back({kBorder, top - h, swp.cx - kBorder, top});
        top -= h;
    }
    return rects;
}

// Computes the outer size from the entries alone, not from the window's present size. The row
// heights must agree with entryRects, or the last rows would miss the bottom border.
SIZEL pullDownSize(HWND hwnd, const MenuState& m)
{
    ControlFont f = controlFont(hwnd);
    LONG text = 0, keys = 0, height = 0;
    for (const MenuEntry& e : m.entries) {
        if (isSeparator(e)) {
            height += kSeparator;
            continue;
        }
        Label l = parseLabel(e.text);
        text = std::max(text, textWidth(f.font, l.text));
        keys = std::max(keys, textWidth(f.font, l.right));
        height += rowHeight(f);
    }
    // An empty menu still gets the height of one row.
    if (m.entries.empty())
        height = rowHeight(f);
    // The key column costs nothing when no item has a key. For a font height of 16, texts up to 80
    // and keys up to 40, the width is 20 + 80 + 56 + 14 = 170, and 174 with the borders.
    LONG width = checkColumn(f) + text + (keys > 0 ? kAccelGap + keys : 0) + arrowColumn(f);
    return SIZEL{2 * kBorder + std::max<LONG>(width, 4 * f.height), 2 * kBorder + height};
}

// Right and top edges are exclusive, so a point on a shared edge belongs to one entry only. The
// index may be that of a separator; a point on a pull-down's border or past the last entry gives
// -1.
int entryAt(HWND hwnd, const MenuState& m, LONG x, LONG y)
{
    std::vector<RECTL> rects = entryRects(hwnd, m);
    for (size_t i = 0; i < rects.size(); ++i) {
        const RECTL& r = rects[i];
        if (x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop)
            return static_cast<int>(i);
    }
    return -1;
}

LONG actionBarHeight(HWND menu)
{
    return controlFont(menu).height + 4;
}

// Messages pass through in order: the item messages, then menu mode, then the window's own cases.
// An earlier stage that takes a message hides it from the later ones.
MRESULT menuWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE)
        return onCreate(hwnd, static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2)));
    MenuState* m = menuState(hwnd);
    // Covers messages arriving while the window has no state, such as those before WM_CREATE.
    if (!m)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    bool handled = false;
    MRESULT r = itemMessage(hwnd, *m, msg, mp1, mp2, &handled);
    if (handled)
        return r;
    if (menuModeMessage(hwnd, msg, mp1, mp2, &r))
        return r;
    switch (msg) {
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_SHOW:
    case WM_PRESPARAMCHANGED:
        askFrameForLayout(hwnd);
        return 0;
    case WM_DESTROY:
        menuWindowGone(hwnd);
        return 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace os2
