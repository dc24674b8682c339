// The combo box class (WC_COMBOBOX): an entry line with a drop button, and
// a list that drops down below it.
//
// How it is driven:
// - One window draws the entry part and the button itself, across its top
//   font height + 6 pixels; the button is its rightmost SV_CXVSCROLL - 1
//   pixels. Every mouse message over them reaches the combo box's own
//   procedure. A window made taller than that shows nothing more below:
//   the list is a borderless top-level window (a list box with the id
//   CBID_LIST, owned by the combo box) laid over the desktop below the
//   entry line, as wide as the combo box and, while the combo box is
//   taller than its entry line, as high as the rest of it; otherwise it
//   shows up to eight rows. It never takes the focus.
// - CBS_DROPDOWN: the entry part is edited as an entry field (the text
//   editing of the entry field, CBN_EFCHANGE after each change).
//   CBS_DROPDOWNLIST: it shows the chosen item (one too wide for it as
//   "..." and its end) and a click on it drops the list too. CBS_SIMPLE is
//   taken as CBS_DROPDOWN.
// - Dropping the list (a click on the button, Alt+Down, F4, CBM_SHOWLIST
//   TRUE) sends CBN_SHOWLIST to the owner first, then shows the list; the
//   combo box repaints after each change of the list's state, so a message
//   always follows. CBM_ISLISTSHOWING answers whether it shows.
// - While it shows, the movement keys move in the list (CBN_LBSELECT, and
//   the entry shows the item); Enter, or a click on an item, chooses it:
//   the entry shows it, the list closes and CBN_ENTER goes to the owner.
//   Esc, a click outside the list, or the focus going elsewhere close it
//   without a choice.
// - While it is closed, Up and Down choose the previous and next item;
//   Enter sends CBN_ENTER and then goes on to the owner, as Tab and Esc do.
// - LM_* messages go to the list (LM_SELECTITEM also puts the item's text
//   in the entry). WinSetWindowText, WinQueryWindowText, EM_SETSEL,
//   EM_QUERYSEL, EM_SETTEXTLIMIT, EM_CUT, EM_COPY, EM_PASTE and EM_CLEAR act
//   on the entry part.
#include "os2/controls/textedit.h"

#include <algorithm>

namespace os2 {

namespace {

constexpr LONG kFrame = 2;
constexpr LONG kTextInset = 3;
constexpr LONG kMostRows = 8;
constexpr size_t kDefaultLimit = 260;

struct ComboState : ClassState {
    ULONG style = 0;
    TextEdit edit;
    HWND list = 0;
    bool showing = false;
    LONG scroll = 0;
    CaretBlink caret;
    bool selecting = false;
};

bool editable(const ComboState& s)
{
    return !(s.style & CBS_DROPDOWNLIST);
}

struct Parts {
    RECTL entry{0, 0, 0, 0};    // the whole entry line
    RECTL field{0, 0, 0, 0};    // the framed text part
    RECTL text{0, 0, 0, 0};     // where the text shows
    RECTL button{0, 0, 0, 0};
};

LONG entryHeight(HWND hwnd)
{
    return controlFont(hwnd).height + 6;
}

Parts partsOf(HWND hwnd)
{
    Parts p;
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    LONG h = std::min(swp.cy, entryHeight(hwnd));
    LONG buttonLeft = swp.cx - WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) + 1;
    p.entry = {0, swp.cy - h, swp.cx, swp.cy};
    p.field = {0, swp.cy - h, buttonLeft, swp.cy};
    p.text = {kTextInset, swp.cy - h + kFrame, buttonLeft - kTextInset, swp.cy - kFrame};
    p.button = {buttonLeft, swp.cy - h, swp.cx, swp.cy};
    return p;
}

void refresh(HWND hwnd, ComboState& s)
{
    Parts p = partsOf(hwnd);
    s.scroll = scrollToCaret(controlFont(hwnd).font, s.edit, 0, s.scroll, p.text.xRight - p.text.xLeft);
    s.caret.wake();
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void setEntryText(HWND hwnd, ComboState& s, const std::string& text)
{
    s.edit.setText(text);
    s.edit.select(0, text.size());
    s.scroll = 0;
    if (Window* w = findWindow(hwnd))
        w->text = text;
    refresh(hwnd, s);
}

std::string itemText(HWND list, LONG index)
{
    LONG n = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(index), 0));
    if (n < 0)
        return std::string();
    std::string t(static_cast<size_t>(n) + 1, '\0');
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(index, n + 1), MPFROMP(&t[0]));
    t.resize(static_cast<size_t>(n));
    return t;
}

LONG selectedIndex(HWND list)
{
    return SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
}

// Lays the list below the entry line (above it when the screen ends).
void placeList(HWND hwnd, const ComboState& s)
{
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    LONG rowHeight = std::max(1, controlFont(hwnd).height);
    LONG eh = entryHeight(hwnd);
    LONG rows = swp.cy > eh ? (swp.cy - eh) / rowHeight : 0;
    if (rows < 1) {
        LONG n = LONGFROMMR(WinSendMsg(s.list, LM_QUERYITEMCOUNT, 0, 0));
        rows = std::clamp<LONG>(n, 1, kMostRows);
    }
    LONG height = rows * rowHeight + 4;
    POINTL origin{0, 0};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &origin, 1);
    LONG entryBottom = origin.y + swp.cy - std::min(swp.cy, eh);
    LONG y = entryBottom - height;
    if (y < 0)
        y = origin.y + swp.cy;
    WinSetWindowPos(s.list, HWND_TOP, origin.x, y, swp.cx, height, SWP_MOVE | SWP_SIZE | SWP_ZORDER);
}

void hideList(HWND hwnd, ComboState& s)
{
    if (!s.showing)
        return;
    s.showing = false;
    if (WinQueryCapture(HWND_DESKTOP) == s.list)
        WinSetCapture(HWND_DESKTOP, 0);
    WinShowWindow(s.list, FALSE);
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void showList(HWND hwnd)
{
    ComboState* s = controlState<ComboState>(hwnd);
    if (!s || s->showing)
        return;
    notifyControl(hwnd, CBN_SHOWLIST);
    // The owner may have done anything meanwhile.
    if (!(s = controlState<ComboState>(hwnd)) || s->showing || !WinIsWindowVisible(hwnd))
        return;
    s->showing = true;
    placeList(hwnd, *s);
    LONG sel = selectedIndex(s->list);
    if (sel >= 0) {
        WinSendMsg(s->list, LM_SETTOPINDEX, MPFROMSHORT(sel), 0);
        WinSendMsg(s->list, LM_SELECTITEM, MPFROMSHORT(sel), MPFROMSHORT(TRUE));
    }
    WinShowWindow(s->list, TRUE);
    WinSetCapture(HWND_DESKTOP, s->list);
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void choose(HWND hwnd, ComboState& s)
{
    LONG sel = selectedIndex(s.list);
    if (sel >= 0)
        setEntryText(hwnd, s, itemText(s.list, sel));
    hideList(hwnd, s);
    notifyControl(hwnd, CBN_ENTER);
}

// A notification of the combo box's own list.
MRESULT onListNotice(HWND hwnd, ComboState& s, ULONG code)
{
    switch (code) {
    case LN_SELECT: {
        LONG sel = selectedIndex(s.list);
        if (sel >= 0)
            setEntryText(hwnd, s, itemText(s.list, sel));
        notifyControl(hwnd, CBN_LBSELECT);
        return 0;
    }
    case LN_ENTER:
        choose(hwnd, s);
        return 0;
    case QLM_LN_DISMISS:
        hideList(hwnd, s);
        return 0;
    default:
        return 0;
    }
}

void stepSelection(HWND hwnd, ComboState& s, LONG step)
{
    LONG n = LONGFROMMR(WinSendMsg(s.list, LM_QUERYITEMCOUNT, 0, 0));
    if (n <= 0)
        return;
    LONG sel = selectedIndex(s.list);
    LONG next = std::clamp<LONG>(sel < 0 ? 0 : sel + step, 0, n - 1);
    if (next != sel)
        WinSendMsg(s.list, LM_SELECTITEM, MPFROMSHORT(next), MPFROMSHORT(TRUE));
    else if (sel >= 0)
        setEntryText(hwnd, s, itemText(s.list, sel));
}

bool isDropKey(ULONG flags, ULONG vk)
{
    return (vk == VK_DOWN && (flags & KC_ALT)) || (vk == VK_F4 && !(flags & (KC_ALT | KC_CTRL)));
}

MRESULT onChar(HWND hwnd, ComboState& s, MPARAM mp1, MPARAM mp2)
{
    ULONG flags = USHORT1FROMMP(mp1);
    ULONG vk = (flags & KC_VIRTUALKEY) ? USHORT2FROMMP(mp2) : 0;
    bool up = flags & KC_KEYUP;
    if (isDropKey(flags, vk)) {
        if (!up) {
            if (s.showing)
                hideList(hwnd, s);
            else
                showList(hwnd);
        }
        return TRUE;
    }
    if (s.showing) {
        switch (vk) {
        case VK_UP: case VK_DOWN: case VK_PAGEUP: case VK_PAGEDOWN: case VK_HOME: case VK_END:
            WinSendMsg(s.list, WM_CHAR, mp1, mp2);
            return TRUE;
        case VK_NEWLINE: case VK_ENTER:
            if (!up)
                choose(hwnd, s);
            return TRUE;
        case VK_ESC:
            if (!up)
                hideList(hwnd, s);
            return TRUE;
        case VK_TAB: case VK_BACKTAB:
            hideList(hwnd, s);
            return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
        default:
            break;
        }
    } else if ((vk == VK_UP || vk == VK_DOWN) && !(flags & (KC_ALT | KC_CTRL))) {
        if (!up)
            stepSelection(hwnd, s, vk == VK_UP ? -1 : 1);
        return TRUE;
    } else if (vk == VK_NEWLINE || vk == VK_ENTER) {
        if (!up) {
            notifyControl(hwnd, CBN_ENTER);
            if (!controlState<ComboState>(hwnd))
                return TRUE;
        }
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    }
    if (!editable(s)) {
        // A letter goes to the next item starting with it.
        if ((flags & KC_CHAR) && !vk && !(flags & (KC_CTRL | KC_ALT))) {
            WinSendMsg(s.list, WM_CHAR, mp1, mp2);
            return TRUE;
        }
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    }
    EditKeyContext c;
    c.hwnd = hwnd;
    c.end = s.edit.text().size();
    switch (editKey(s.edit, c, mp1, mp2)) {
    case EditKey::NotMine:
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    case EditKey::Used:
        refresh(hwnd, s);
        return TRUE;
    case EditKey::Edited:
        if (Window* w = findWindow(hwnd))
            w->text = s.edit.text();
        refresh(hwnd, s);
        notifyControl(hwnd, CBN_EFCHANGE);
        return TRUE;
    }
    return TRUE;
}

bool inside(const RECTL& r, LONG x, LONG y)
{
    return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
}

size_t offsetAt(HWND hwnd, const ComboState& s, LONG x)
{
    Parts p = partsOf(hwnd);
    const std::string& t = s.edit.text();
    std::vector<LONG> pos = caretPositions(controlFont(hwnd).font, t, 0, t.size());
    return offsetAtX(pos, 0, t.size(), x - p.text.xLeft + s.scroll);
}

MRESULT onPress(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (WinQueryFocus(HWND_DESKTOP) != hwnd)
        WinSetFocus(HWND_DESKTOP, hwnd);
    ComboState* s = controlState<ComboState>(hwnd);
    if (!s)
        return TRUE;
    LONG x = SHORT1FROMMP(mp1), y = SHORT2FROMMP(mp1);
    Parts p = partsOf(hwnd);
    if (!inside(p.entry, x, y))
        return TRUE;
    if (inside(p.button, x, y) || !editable(*s)) {
        if (s->showing)
            hideList(hwnd, *s);
        else
            showList(hwnd);
        return TRUE;
    }
    s->selecting = pressText(hwnd, s->edit, offsetAt(hwnd, *s, x), msg, mp2);
    refresh(hwnd, *s);
    return TRUE;
}

void paint(HWND hwnd, const ComboState& s)
{
    Painter p(hwnd);
    if (!p.ok())
        return;
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    Parts parts = partsOf(hwnd);
    if (parts.entry.yBottom > 0)
        p.fill({0, 0, swp.cx, parts.entry.yBottom}, sysColorRGB(SYSCLR_DIALOGBACKGROUND));
    // The choice is the user's to make in either style: a field's colours.
    FieldColors colors = fieldColors(hwnd, true);
    p.fill(parts.field, colors.back);
    ControlFont f = controlFont(hwnd);
    if (f.font) {
        LinePaint lp;
        lp.font = f.font;
        lp.x0 = parts.text.xLeft - s.scroll;
        lp.lineHeight = f.font->ascent() + f.font->descent();
        lp.baseline = parts.text.yBottom + (parts.text.yTop - parts.text.yBottom - lp.lineHeight) / 2 +
                      f.font->descent();
        if (editable(s)) {
            lp.showSelection = s.caret.focused();
            lp.caretShown = s.caret.shown();
            paintLine(p, s.edit, 0, s.edit.text().size(), lp, colors);
        } else {
            // The chosen item, highlighted while the combo box has the focus.
            FieldColors shown = colors;
            if (s.caret.focused()) {
                p.fill(parts.text, colors.hiliteBack);
                shown.text = colors.hiliteText;
            }
            TextEdit plain;
            plain.setText(fitEnd(f.font, s.edit.text(), parts.text.xRight - parts.text.xLeft));
            lp.x0 = parts.text.xLeft;
            lp.showSelection = false;
            paintLine(p, plain, 0, plain.text().size(), lp, shown);
        }
    }
    // The frame last: it cuts off text that ran past the field.
    p.fill({parts.text.xRight, parts.field.yBottom, parts.field.xRight, parts.field.yTop}, colors.back);
    p.edge(parts.field, false, kFrame);
    RECTL arrow = parts.button;
    WinDrawBitmap(p.hps(), WinGetSysBitmap(HWND_DESKTOP, SBMP_SBDNARROW), nullptr,
                  reinterpret_cast<PPOINTL>(&arrow), CLR_BACKGROUND, CLR_BACKGROUND, DBM_STRETCH);
    if (s.showing)
        p.edge(parts.button, false, 1);
}

MRESULT onCreate(HWND hwnd, const CREATESTRUCT* cs)
{
    auto s = std::make_unique<ComboState>();
    s->style = cs ? (cs->flStyle & 0xFFFF) : 0;
    s->edit.setLimit(kDefaultLimit);
    s->edit.setReadOnly(!editable(*s));
    Window* w = findWindow(hwnd);
    if (!w)
        return 1;
    s->edit.setText(w->text);
    ComboState* state = installControlState(hwnd, std::move(s));
    state->list = WinCreateWindow(HWND_DESKTOP, WC_LISTBOX, nullptr, LS_NOADJUSTPOS | QLM_LS_COMBOLIST, 0, 0, 0, 0,
                                  hwnd, HWND_TOP, CBID_LIST, nullptr, nullptr);
    return state->list ? 0 : 1;
}

// The messages a program sends the combo box.
bool onComboMessage(HWND hwnd, ComboState& s, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* result)
{
    *result = TRUE;
    EditCommand command;
    if (editCommandOf(msg, &command)) {
        if (editCommand(hwnd, s.edit, command, false, false)) {
            if (Window* w = findWindow(hwnd))
                w->text = s.edit.text();
            refresh(hwnd, s);
            notifyControl(hwnd, CBN_EFCHANGE);
        }
        return true;
    }
    if (entryMessage(s.edit, msg, mp1, result)) {
        if (msg == EM_SETSEL)
            refresh(hwnd, s);
        return true;
    }
    if (msg >= LM_QUERYITEMCOUNT && msg <= LM_DELETEALL) {
        *result = WinSendMsg(s.list, msg, mp1, mp2);
        ComboState* again = controlState<ComboState>(hwnd);
        if (again && msg == LM_SELECTITEM && SHORT2FROMMP(mp2) && SHORT1FROMMP(mp1) >= 0)
            setEntryText(hwnd, *again, itemText(again->list, SHORT1FROMMP(mp1)));
        return true;
    }
    switch (msg) {
    case CBM_SHOWLIST:
        if (SHORT1FROMMP(mp1))
            showList(hwnd);
        else
            hideList(hwnd, s);
        return true;
    case CBM_ISLISTSHOWING:
        *result = s.showing ? TRUE : FALSE;
        return true;
    case CBM_HILITE:
        return true;
    default:
        return false;
    }
}

} // namespace

MRESULT comboBoxWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE)
        return onCreate(hwnd, static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2)));
    ComboState* s = controlState<ComboState>(hwnd);
    if (!s)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    MRESULT r = 0;
    if (onComboMessage(hwnd, *s, msg, mp1, mp2, &r))
        return r;
    switch (msg) {
    case WM_CONTROL:
        if (SHORT1FROMMP(mp1) == CBID_LIST && HWNDFROMMP(mp2) == s->list)
            return onListNotice(hwnd, *s, USHORT2FROMMP(mp1));
        return 0;
    case WM_SETWINDOWPARAMS:
        if (takeWindowText(hwnd, mp1, mp2, &r)) {
            s->edit.setText(findWindow(hwnd)->text);
            s->scroll = 0;
            refresh(hwnd, *s);
        }
        return r;
    case WM_CHAR:
        return onChar(hwnd, *s, mp1, mp2);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        return onPress(hwnd, msg, mp1, mp2);
    case WM_MOUSEMOVE:
        if (s->selecting) {
            s->edit.moveCaret(offsetAt(hwnd, *s, SHORT1FROMMP(mp1)), true);
            refresh(hwnd, *s);
        }
        if (editable(*s) && !inside(partsOf(hwnd).button, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1))) {
            WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE));
            return TRUE;
        }
        break;
    case WM_BUTTON1UP:
        s->selecting = false;
        if (WinQueryCapture(HWND_DESKTOP) == hwnd)
            WinSetCapture(HWND_DESKTOP, 0);
        return TRUE;
    case WM_SETFOCUS:
        s->caret.setFocus(hwnd, SHORT1FROMMP(mp2) != 0);
        if (!s->caret.focused())
            hideList(hwnd, *s);
        return 0;
    case WM_TIMER:
        if (!s->caret.tick(hwnd, mp1))
            break;
        return 0;
    case WM_WINDOWPOSCHANGED:
        if (s->showing)
            placeList(hwnd, *s);
        refresh(hwnd, *s);
        return 0;
    case WM_SHOW:
    case WM_ENABLE:
        if (!SHORT1FROMMP(mp1))
            hideList(hwnd, *s);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_DESTROY:
        if (s->list)
            WinDestroyWindow(s->list);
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
