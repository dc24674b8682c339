// The list box class (WC_LISTBOX): rows of texts, one font height each,
// inside a sunken frame of 2 pixels (a combo box's list: a dark line and a
// pixel of its background), with a vertical scroll bar at the right (a
// child with the id FID_VERTSCROLL, so the wheel scrolls the list).
// (height - 4) / font height whole rows show; the size is kept exactly as
// given. The colours are those of a field (fieldColors).
//
// How it is driven:
// - LS_MULTIPLESEL: a click or Space toggles an item; otherwise one item at
//   most is selected and a click or the movement keys select.
// - Up, Down, PageUp, PageDown, Home and End move the cursor (the item with
//   the focus outline) and, in a single-selection list, the selection; a
//   letter moves to the next item that starts with it; Enter, and a double
//   click, send LN_ENTER. Other keys (Tab, Esc, Left, Right) go to the owner.
// - LM_INSERTITEM (LIT_END, LIT_SORTASCENDING, LIT_SORTDESCENDING or an
//   index; answers the index), LM_DELETEITEM, LM_DELETEALL,
//   LM_QUERYITEMCOUNT, LM_SELECTITEM (index, TRUE or FALSE; LIT_NONE with
//   FALSE deselects every item), LM_QUERYSELECTION (LIT_FIRST, then each
//   index found: the next selected one after it, or LIT_NONE),
//   LM_SETTOPINDEX, LM_QUERYTOPINDEX, LM_QUERYITEMTEXT
//   (MPFROM2SHORT(index, buffer size), buffer), LM_QUERYITEMTEXTLENGTH,
//   LM_SETITEMTEXT, LM_SEARCHSTRING (MPFROM2SHORT(LSS_*, index to start
//   after), text), LM_SETITEMHANDLE, LM_QUERYITEMHANDLE.
// - Notifications to the owner: LN_SELECT whenever the selection changes,
//   by the user or by LM_SELECTITEM; LN_ENTER; LN_SETFOCUS, LN_KILLFOCUS.
#include "os2/controls/controls.h"

#include <algorithm>
#include <cctype>

namespace os2 {

namespace {

constexpr LONG kFrame = 2;

struct Item {
    std::string text;
    uintptr_t handle = 0;
    bool selected = false;
};

struct ListState : ClassState {
    ULONG style = 0;
    std::vector<Item> items;
    LONG cursor = -1;
    LONG top = 0;
    bool focused = false;
    bool tracking = false;     // button 1 is down in it
    bool moved = false;        // a combo list: the pointer went onto an item
};

bool multiple(const ListState& s)
{
    return (s.style & LS_MULTIPLESEL) != 0;
}

bool comboList(const ListState& s)
{
    return (s.style & QLM_LS_COMBOLIST) != 0;
}

LONG count(const ListState& s)
{
    return static_cast<LONG>(s.items.size());
}

struct Geometry {
    RECTL items{0, 0, 0, 0};
    RECTL bar{0, 0, 0, 0};
    LONG rowHeight = 1;
    LONG rows = 1;             // whole rows that fit
};

Geometry geometryOf(HWND hwnd)
{
    Geometry g;
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    LONG barWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) - 2;
    g.bar = {swp.cx - kFrame - barWidth, kFrame, swp.cx - kFrame, swp.cy - kFrame};
    g.items = {kFrame, kFrame, g.bar.xLeft, swp.cy - kFrame};
    g.rowHeight = std::max(1, controlFont(hwnd).height);
    g.rows = std::max<LONG>(1, (swp.cy - 2 * kFrame) / g.rowHeight);
    return g;
}

void updateBar(HWND hwnd, const ListState& s)
{
    HWND bar = WinWindowFromID(hwnd, FID_VERTSCROLL);
    if (!bar)
        return;
    Geometry g = geometryOf(hwnd);
    LONG n = count(s);
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(s.top), MPFROM2SHORT(0, std::max<LONG>(0, n - g.rows)));
    WinSendMsg(bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(g.rows, n), 0);
    WinEnableWindow(bar, n > g.rows);
}

void setTop(HWND hwnd, ListState& s, LONG top)
{
    Geometry g = geometryOf(hwnd);
    top = std::clamp<LONG>(top, 0, std::max<LONG>(0, count(s) - g.rows));
    if (top != s.top) {
        s.top = top;
        WinInvalidateRect(hwnd, nullptr, FALSE);
    }
    updateBar(hwnd, s);
}

void keepInView(HWND hwnd, ListState& s, LONG index)
{
    Geometry g = geometryOf(hwnd);
    if (index < 0)
        return;
    if (index < s.top)
        setTop(hwnd, s, index);
    else if (index >= s.top + g.rows)
        setTop(hwnd, s, index - g.rows + 1);
}

// Selects or deselects one item (single selection: every other item goes);
// answers whether anything changed.
bool selectOne(ListState& s, LONG index, bool on)
{
    bool changed = false;
    if (!multiple(s) && on) {
        for (LONG i = 0; i < count(s); ++i) {
            bool want = i == index;
            if (s.items[static_cast<size_t>(i)].selected != want) {
                s.items[static_cast<size_t>(i)].selected = want;
                changed = true;
            }
        }
        return changed;
    }
    Item& it = s.items[static_cast<size_t>(index)];
    changed = it.selected != on;
    it.selected = on;
    return changed;
}

bool deselectAll(ListState& s)
{
    bool changed = false;
    for (Item& it : s.items) {
        changed = changed || it.selected;
        it.selected = false;
    }
    return changed;
}

// The user moved the cursor to index: a single-selection list selects it.
void moveCursor(HWND hwnd, ListState& s, LONG index)
{
    if (count(s) == 0)
        return;
    index = std::clamp<LONG>(index, 0, count(s) - 1);
    s.cursor = index;
    keepInView(hwnd, s, index);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    if (!multiple(s) && selectOne(s, index, true))
        notifyControl(hwnd, LN_SELECT);
}

LONG rowAt(HWND hwnd, const ListState& s, LONG y, bool clampToRows)
{
    Geometry g = geometryOf(hwnd);
    LONG fromTop = g.items.yTop - 1 - y;
    if (!clampToRows && (fromTop < 0 || y < g.items.yBottom))
        return -1;
    LONG row = fromTop < 0 ? -1 : fromTop / g.rowHeight;
    LONG index = s.top + row;
    if (clampToRows)
        index = std::clamp<LONG>(index, std::max<LONG>(0, s.top - 1), std::min(count(s) - 1, s.top + g.rows));
    return index >= 0 && index < count(s) ? index : -1;
}

bool insideWindow(HWND hwnd, LONG x, LONG y)
{
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    return x >= 0 && y >= 0 && x < swp.cx && y < swp.cy;
}

MRESULT onPress(HWND hwnd, ULONG msg, MPARAM mp1)
{
    ListState* s = controlState<ListState>(hwnd);
    if (!s)
        return TRUE;
    LONG x = SHORT1FROMMP(mp1), y = SHORT2FROMMP(mp1);
    if (comboList(*s)) {
        if (!insideWindow(hwnd, x, y)) {
            notifyControl(hwnd, QLM_LN_DISMISS);
            return TRUE;
        }
        Geometry g = geometryOf(hwnd);
        if (x >= g.bar.xLeft) {
            // The scroll bar takes the press; the list takes the capture
            // back when the bar is done (SB_ENDSCROLL).
            if (HWND bar = WinWindowFromID(hwnd, FID_VERTSCROLL)) {
                WinSetCapture(HWND_DESKTOP, 0);
                POINTL pt{x, y};
                WinMapWindowPoints(hwnd, bar, &pt, 1);
                WinSendMsg(bar, WM_BUTTON1DOWN, MPFROM2SHORT(pt.x, pt.y), 0);
            }
            return TRUE;
        }
    } else if (WinQueryFocus(HWND_DESKTOP) != hwnd) {
        WinSetFocus(HWND_DESKTOP, hwnd);
        if (!(s = controlState<ListState>(hwnd)))
            return TRUE;
    }
    LONG index = rowAt(hwnd, *s, y, false);
    if (index < 0)
        return TRUE;
    if (msg == WM_BUTTON1DBLCLK) {
        s->cursor = index;
        if (selectOne(*s, index, true))
            notifyControl(hwnd, LN_SELECT);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        notifyControl(hwnd, LN_ENTER);
        return TRUE;
    }
    if (multiple(*s)) {
        s->cursor = index;
        selectOne(*s, index, !s->items[static_cast<size_t>(index)].selected);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        notifyControl(hwnd, LN_SELECT);
        return TRUE;
    }
    s->tracking = true;
    if (!comboList(*s))
        WinSetCapture(HWND_DESKTOP, hwnd);
    moveCursor(hwnd, *s, index);
    return TRUE;
}

MRESULT onMove(HWND hwnd, ListState& s, MPARAM mp1)
{
    LONG x = SHORT1FROMMP(mp1), y = SHORT2FROMMP(mp1);
    bool follow = s.tracking || (comboList(s) && insideWindow(hwnd, x, y));
    if (follow && !multiple(s)) {
        LONG index = rowAt(hwnd, s, y, s.tracking);
        if (index >= 0 && index != s.cursor) {
            s.moved = true;
            moveCursor(hwnd, s, index);
        }
    }
    return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, 0);
}

MRESULT onRelease(HWND hwnd, ListState& s, MPARAM mp1)
{
    bool was = s.tracking;
    s.tracking = false;
    if (comboList(s)) {
        LONG x = SHORT1FROMMP(mp1), y = SHORT2FROMMP(mp1);
        // The release of the press that opened the list chooses nothing
        // unless the pointer went onto an item first.
        if ((was || s.moved) && insideWindow(hwnd, x, y) && rowAt(hwnd, s, y, false) >= 0)
            notifyControl(hwnd, LN_ENTER);
        return TRUE;
    }
    if (WinQueryCapture(HWND_DESKTOP) == hwnd)
        WinSetCapture(HWND_DESKTOP, 0);
    return TRUE;
}

LONG findByLetter(const ListState& s, unsigned char c)
{
    LONG n = count(s);
    for (LONG k = 1; k <= n; ++k) {
        LONG i = (std::max<LONG>(s.cursor, -1) + k) % n;
        const std::string& t = s.items[static_cast<size_t>(i)].text;
        if (!t.empty() && std::tolower(static_cast<unsigned char>(t[0])) == std::tolower(c))
            return i;
    }
    return -1;
}

MRESULT onChar(HWND hwnd, ListState& s, MPARAM mp1, MPARAM mp2)
{
    ULONG flags = USHORT1FROMMP(mp1);
    ULONG vk = (flags & KC_VIRTUALKEY) ? USHORT2FROMMP(mp2) : 0;
    ULONG chr = USHORT1FROMMP(mp2);
    if (flags & (KC_ALT | KC_CTRL))
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    Geometry g = geometryOf(hwnd);
    LONG target = -2;
    switch (vk) {
    case VK_UP: target = s.cursor - 1; break;
    case VK_DOWN: target = s.cursor + 1; break;
    case VK_PAGEUP: target = s.cursor - g.rows; break;
    case VK_PAGEDOWN: target = s.cursor + g.rows; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count(s) - 1; break;
    case VK_NEWLINE:
    case VK_ENTER:
        if (!(flags & KC_KEYUP))
            notifyControl(hwnd, LN_ENTER);
        return TRUE;
    case VK_SPACE:
        if (!(flags & KC_KEYUP) && s.cursor >= 0) {
            bool on = multiple(s) ? !s.items[static_cast<size_t>(s.cursor)].selected : true;
            if (selectOne(s, s.cursor, on))
                notifyControl(hwnd, LN_SELECT);
            WinInvalidateRect(hwnd, nullptr, FALSE);
        }
        return TRUE;
    default:
        break;
    }
    if (target == -2 && !vk && (flags & KC_CHAR) && chr > 0x20 && chr < 0x100) {
        if (!(flags & KC_KEYUP))
            target = findByLetter(s, static_cast<unsigned char>(chr));
        else
            return TRUE;
        if (target < 0)
            return TRUE;
    }
    if (target == -2)
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    if (!(flags & KC_KEYUP))
        moveCursor(hwnd, s, target);
    return TRUE;
}

MRESULT onScroll(HWND hwnd, ListState& s, MPARAM mp2)
{
    Geometry g = geometryOf(hwnd);
    LONG pos = SHORT1FROMMP(mp2);
    switch (USHORT2FROMMP(mp2)) {
    case SB_LINEUP: setTop(hwnd, s, s.top - 1); break;
    case SB_LINEDOWN: setTop(hwnd, s, s.top + 1); break;
    case SB_PAGEUP: setTop(hwnd, s, s.top - g.rows); break;
    case SB_PAGEDOWN: setTop(hwnd, s, s.top + g.rows); break;
    case SB_SLIDERTRACK:
    case SB_SLIDERPOSITION: setTop(hwnd, s, pos); break;
    case SB_ENDSCROLL:
        if (comboList(s) && WinIsWindowVisible(hwnd))
            WinSetCapture(HWND_DESKTOP, hwnd);
        break;
    default: break;
    }
    return 0;
}

void paint(HWND hwnd, const ListState& s)
{
    Painter p(hwnd);
    if (!p.ok())
        return;
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    Geometry g = geometryOf(hwnd);
    const FieldColors colors = fieldColors(hwnd, WinIsWindowEnabled(hwnd));
    p.fill(g.items, colors.back);
    ControlFont f = controlFont(hwnd);
    // Whole rows only: below the last one that fits the list stays empty
    // rather than showing the tops of a row cut off.
    for (LONG row = 0; row < g.rows && s.top + row < count(s); ++row) {
        const Item& it = s.items[static_cast<size_t>(s.top + row)];
        LONG rowTop = g.items.yTop - row * g.rowHeight;
        RECTL r{g.items.xLeft, rowTop - g.rowHeight, g.items.xRight, rowTop};
        uint32_t ink = it.selected ? colors.hiliteText : colors.text;
        if (it.selected)
            p.fill(r, colors.hiliteBack);
        // The lowest descender row is the row's bottom one, so the capitals
        // end inside the row and never in the row (or the frame) above.
        if (f.font)
            p.text(f.font, g.items.xLeft + 2, r.yBottom + f.font->descent() - 1, it.text, ink);
        if (s.focused && s.top + row == s.cursor)
            p.focusRect(r, ink);
    }
    // Text that ran past the items is cut off by the frame painted last.
    p.fill({g.items.xLeft, 0, swp.cx, g.items.yBottom}, colors.back);
    p.fill({g.items.xLeft, g.items.yTop, swp.cx, swp.cy}, colors.back);
    if (comboList(s)) {
        // It lies over other windows, often over another white list: a dark
        // line all round sets it apart from what it covers.
        p.outline({0, 0, swp.cx, swp.cy}, sysColorRGB(SYSCLR_WINDOWFRAME));
        p.outline({1, 1, swp.cx - 1, swp.cy - 1}, colors.back);
    } else {
        p.edge({0, 0, swp.cx, swp.cy}, false, kFrame);
    }
}

LONG insertAt(ListState& s, LONG where, const char* text)
{
    Item it;
    it.text = text ? text : "";
    LONG n = count(s);
    LONG index = where;
    if (where == LIT_END) {
        index = n;
    } else if (where == LIT_SORTASCENDING || where == LIT_SORTDESCENDING) {
        index = 0;
        while (index < n) {
            int c = s.items[static_cast<size_t>(index)].text.compare(it.text);
            if (where == LIT_SORTASCENDING ? c > 0 : c < 0)
                break;
            ++index;
        }
    } else if (where < 0 || where > n) {
        return LIT_ERROR;
    }
    s.items.insert(s.items.begin() + index, std::move(it));
    if (s.cursor >= index)
        ++s.cursor;
    return index;
}

LONG search(const ListState& s, ULONG how, LONG after, const char* text)
{
    std::string want = text ? text : "";
    auto fold = [how](std::string t) {
        if (!(how & LSS_CASESENSITIVE))
            for (char& c : t)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    want = fold(want);
    LONG n = count(s);
    for (LONG k = 1; k <= n; ++k) {
        LONG i = (std::max<LONG>(after, -1) + k) % n;
        std::string t = fold(s.items[static_cast<size_t>(i)].text);
        bool hit = (how & LSS_SUBSTRING)  ? t.find(want) != std::string::npos
                   : (how & LSS_PREFIX) ? t.compare(0, want.size(), want) == 0
                                        : t == want;
        if (hit)
            return i;
    }
    return LIT_NONE;
}

LONG firstSelected(const ListState& s)
{
    for (LONG i = 0; i < count(s); ++i) {
        if (s.items[static_cast<size_t>(i)].selected)
            return i;
    }
    return LIT_NONE;
}

bool validIndex(const ListState& s, LONG i)
{
    return i >= 0 && i < count(s);
}

bool onListMessage(HWND hwnd, ListState& s, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* result)
{
    LONG index = SHORT1FROMMP(mp1);
    *result = 0;
    switch (msg) {
    case LM_QUERYITEMCOUNT:
        *result = count(s);
        return true;
    case LM_INSERTITEM:
        *result = insertAt(s, index, static_cast<const char*>(PVOIDFROMMP(mp2)));
        updateBar(hwnd, s);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return true;
    case LM_DELETEITEM:
        if (validIndex(s, index)) {
            s.items.erase(s.items.begin() + index);
            if (s.cursor >= count(s) || s.cursor > index)
                --s.cursor;
            setTop(hwnd, s, s.top);
            WinInvalidateRect(hwnd, nullptr, FALSE);
        }
        *result = count(s);
        return true;
    case LM_DELETEALL:
        s.items.clear();
        s.cursor = -1;
        s.top = 0;
        updateBar(hwnd, s);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        *result = TRUE;
        return true;
    case LM_SELECTITEM: {
        bool on = SHORT1FROMMP(mp2) != 0;
        bool changed = false;
        if (index == LIT_NONE && !on) {
            changed = deselectAll(s);
        } else if (validIndex(s, index)) {
            changed = selectOne(s, index, on);
            s.cursor = index;
        } else {
            return true;
        }
        WinInvalidateRect(hwnd, nullptr, FALSE);
        if (changed)
            notifyControl(hwnd, LN_SELECT);
        *result = TRUE;
        return true;
    }
    case LM_QUERYSELECTION: {
        LONG from = index == LIT_FIRST ? 0 : index + 1;
        *result = LIT_NONE;
        for (LONG i = std::max<LONG>(0, from); i < count(s); ++i) {
            if (s.items[static_cast<size_t>(i)].selected) {
                *result = i;
                break;
            }
        }
        return true;
    }
    case LM_SETTOPINDEX:
        setTop(hwnd, s, index);
        *result = TRUE;
        return true;
    case LM_QUERYTOPINDEX:
        *result = count(s) ? s.top : LIT_NONE;
        return true;
    case LM_QUERYITEMTEXTLENGTH:
        *result = validIndex(s, index) ? static_cast<MRESULT>(s.items[static_cast<size_t>(index)].text.size())
                                       : LIT_ERROR;
        return true;
    case LM_QUERYITEMTEXT: {
        LONG room = SHORT2FROMMP(mp1);
        char* buf = static_cast<char*>(PVOIDFROMMP(mp2));
        if (!validIndex(s, index) || !buf || room <= 0)
            return true;
        const std::string& t = s.items[static_cast<size_t>(index)].text;
        size_t n = std::min(t.size(), static_cast<size_t>(room - 1));
        t.copy(buf, n);
        buf[n] = '\0';
        *result = static_cast<MRESULT>(n);
        return true;
    }
    case LM_SETITEMTEXT:
        if (validIndex(s, index)) {
            const char* t = static_cast<const char*>(PVOIDFROMMP(mp2));
            s.items[static_cast<size_t>(index)].text = t ? t : "";
            WinInvalidateRect(hwnd, nullptr, FALSE);
            *result = TRUE;
        }
        return true;
    case LM_SEARCHSTRING:
        *result = search(s, USHORT1FROMMP(mp1), SHORT2FROMMP(mp1), static_cast<const char*>(PVOIDFROMMP(mp2)));
        return true;
    case LM_SETITEMHANDLE:
        if (validIndex(s, index)) {
            s.items[static_cast<size_t>(index)].handle = static_cast<uintptr_t>(mp2);
            *result = TRUE;
        }
        return true;
    case LM_QUERYITEMHANDLE:
        *result = validIndex(s, index) ? static_cast<MRESULT>(s.items[static_cast<size_t>(index)].handle) : 0;
        return true;
    case LM_SETITEMHEIGHT:
        *result = TRUE;   // rows are one font height
        return true;
    default:
        return false;
    }
}

MRESULT onCreate(HWND hwnd, const CREATESTRUCT* cs)
{
    auto s = std::make_unique<ListState>();
    s->style = cs ? (cs->flStyle & 0xFFFF) : 0;
    Window* w = findWindow(hwnd);
    if (!w)
        return 1;
    w->style |= WS_CLIPCHILDREN;
    installControlState(hwnd, std::move(s));
    Geometry g = geometryOf(hwnd);
    if (!WinCreateWindow(hwnd, WC_SCROLLBAR, nullptr, SBS_VERT | WS_VISIBLE, g.bar.xLeft, g.bar.yBottom,
                         g.bar.xRight - g.bar.xLeft, g.bar.yTop - g.bar.yBottom, hwnd, HWND_TOP, FID_VERTSCROLL,
                         nullptr, nullptr))
        return 1;
    if (ListState* state = controlState<ListState>(hwnd))
        updateBar(hwnd, *state);
    return 0;
}

void onSize(HWND hwnd, ListState& s)
{
    Geometry g = geometryOf(hwnd);
    if (HWND bar = WinWindowFromID(hwnd, FID_VERTSCROLL))
        WinSetWindowPos(bar, 0, g.bar.xLeft, g.bar.yBottom, g.bar.xRight - g.bar.xLeft, g.bar.yTop - g.bar.yBottom,
                        SWP_MOVE | SWP_SIZE);
    setTop(hwnd, s, s.top);
}

} // namespace

MRESULT listBoxWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE)
        return onCreate(hwnd, static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2)));
    ListState* s = controlState<ListState>(hwnd);
    if (!s)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    MRESULT r = 0;
    if (onListMessage(hwnd, *s, msg, mp1, mp2, &r))
        return r;
    switch (msg) {
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        return onPress(hwnd, msg, mp1);
    case WM_MOUSEMOVE:
        return onMove(hwnd, *s, mp1);
    case WM_BUTTON1UP:
        return onRelease(hwnd, *s, mp1);
    case WM_CHAR:
        return onChar(hwnd, *s, mp1, mp2);
    case WM_VSCROLL:
        return onScroll(hwnd, *s, mp2);
    case WM_SETFOCUS:
        s->focused = SHORT1FROMMP(mp2) != 0;
        if (s->focused && s->cursor < 0 && count(*s) > 0)
            s->cursor = std::max<LONG>(0, firstSelected(*s));
        WinInvalidateRect(hwnd, nullptr, FALSE);
        notifyControl(hwnd, s->focused ? LN_SETFOCUS : LN_KILLFOCUS);
        return 0;
    case WM_SHOW:
        s->moved = false;
        s->tracking = false;
        return 0;
    case WM_SIZE:
        onSize(hwnd, *s);
        return 0;
    case WM_ENABLE:
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_PAINT:
        paint(hwnd, *s);
        return 0;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace os2
