// The entry field class (WC_ENTRYFIELD): one line of text that scrolls
// sideways to keep its caret in view.
//
// How it is driven:
// - Creation data ENTRYFDATA: cchEditLimit (the text limit, 32 when 0 or
//   absent) and the first selection. The window text is the field's text.
// - Styles: ES_MARGIN draws a sunken frame in a band of kMargin pixels
//   around the window, over its parent's picture; ES_READONLY allows the
//   caret and selecting but no edit; ES_UNREADABLE shows one "*" for each
//   character and gives nothing to the clipboard. The text is centred in
//   the window's height.
// - WinSetWindowText replaces the text (the caret goes to the start); the
//   limit does not cut a text the program sets. WinQueryWindowText reads it.
// - EM_SETSEL (MPFROM2SHORT(anchor, caret)), EM_QUERYSEL, EM_SETTEXTLIMIT,
//   EM_QUERYCHANGED, EM_CUT, EM_COPY, EM_PASTE, EM_CLEAR, EM_SETREADONLY,
//   EM_QUERYREADONLY, EM_SETINSERTMODE.
// - Keys: Left, Right, Home, End (Shift selects, Ctrl moves by words),
//   Backspace, Delete, Insert (insert or overtype), the clipboard keys and
//   typed characters; every other key (Enter, Tab, Esc, Up, Down, F-keys)
//   goes to the owner. A typed character beyond the limit beeps.
// - Mouse: a press takes the focus and puts the caret there (Shift
//   extends), a drag selects, a double click selects a word.
// - Notifications to the owner (WM_CONTROL): EN_SETFOCUS, EN_KILLFOCUS,
//   and EN_CHANGE after every change of the text.
#include "os2/controls/textedit.h"

namespace os2 {

namespace {

constexpr LONG kMargin = 3;
constexpr size_t kDefaultLimit = 32;

struct EntryState : ClassState {
    TextEdit edit;
    ULONG style = 0;
    LONG scroll = 0;          // pixels of text left of the window
    CaretBlink caret;
    bool selecting = false;   // button 1 is down in it
    bool changed = false;     // since EM_QUERYCHANGED last asked
};

char echoOf(const EntryState& s)
{
    return (s.style & ES_UNREADABLE) ? '*' : 0;
}

LONG widthOf(HWND hwnd)
{
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    return swp.cx;
}

void refresh(HWND hwnd, EntryState& s)
{
    s.scroll = scrollToCaret(controlFont(hwnd).font, s.edit, echoOf(s), s.scroll, widthOf(hwnd));
    s.caret.wake();
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

// The window's text follows the field's, so the default processing of
// WM_QUERYWINDOWPARAMS answers for it.
void textChanged(HWND hwnd, EntryState& s)
{
    if (Window* w = findWindow(hwnd))
        w->text = s.edit.text();
    s.changed = true;
    refresh(hwnd, s);
    notifyControl(hwnd, EN_CHANGE);
}

size_t offsetAt(HWND hwnd, const EntryState& s, LONG x)
{
    const std::string& t = s.edit.text();
    std::vector<LONG> pos = caretPositions(controlFont(hwnd).font, t, 0, t.size(), echoOf(s));
    return offsetAtX(pos, 0, t.size(), x + s.scroll);
}

MRESULT onCreate(HWND hwnd, const ENTRYFDATA* data, const CREATESTRUCT* cs)
{
    auto s = std::make_unique<EntryState>();
    s->style = cs ? (cs->flStyle & 0xFFFF) : 0;
    Window* w = findWindow(hwnd);
    s->edit.setText(w ? w->text : std::string());
    s->edit.setLimit(data && data->cchEditLimit ? data->cchEditLimit : kDefaultLimit);
    s->edit.setReadOnly(s->style & ES_READONLY);
    if (data)
        s->edit.select(data->ichMinSel, data->ichMaxSel);
    if (w && (s->style & ES_MARGIN))
        w->outerMargin = kMargin;
    installControlState(hwnd, std::move(s));
    return 0;
}

MRESULT onChar(HWND hwnd, EntryState& s, MPARAM mp1, MPARAM mp2)
{
    EditKeyContext c;
    c.hwnd = hwnd;
    c.home = 0;
    c.end = s.edit.text().size();
    c.secret = (s.style & ES_UNREADABLE) != 0;
    switch (editKey(s.edit, c, mp1, mp2)) {
    case EditKey::NotMine:
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    case EditKey::Used:
        refresh(hwnd, s);
        return TRUE;
    case EditKey::Edited:
        textChanged(hwnd, s);
        return TRUE;
    }
    return TRUE;
}

MRESULT onPress(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (WinQueryFocus(HWND_DESKTOP) != hwnd)
        WinSetFocus(HWND_DESKTOP, hwnd);
    EntryState* s = controlState<EntryState>(hwnd);
    if (!s)
        return TRUE;
    s->selecting = pressText(hwnd, s->edit, offsetAt(hwnd, *s, SHORT1FROMMP(mp1)), msg, mp2);
    refresh(hwnd, *s);
    return TRUE;
}

MRESULT onMove(HWND hwnd, EntryState& s, MPARAM mp1)
{
    if (s.selecting) {
        s.edit.moveCaret(offsetAt(hwnd, s, SHORT1FROMMP(mp1)), true);
        refresh(hwnd, s);
    }
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE));
    return TRUE;
}

MRESULT onRelease(HWND hwnd, EntryState& s)
{
    s.selecting = false;
    if (WinQueryCapture(HWND_DESKTOP) == hwnd)
        WinSetCapture(HWND_DESKTOP, 0);
    return TRUE;
}

void onFocus(HWND hwnd, EntryState& s, bool gained)
{
    s.caret.setFocus(hwnd, gained);
    notifyControl(hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS);
}

void paint(HWND hwnd, const EntryState& s)
{
    Painter p(hwnd);
    if (!p.ok())
        return;
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    FieldColors colors = fieldColors(hwnd, !s.edit.readOnly());
    RECTL all{0, 0, swp.cx, swp.cy};
    if (s.style & ES_MARGIN) {
        p.fill({-1, -1, swp.cx + 1, swp.cy + 1}, colors.back);
        p.edge({-kMargin, -kMargin, swp.cx + kMargin, swp.cy + kMargin}, false, 2);
    }
    p.fill(all, colors.back);
    ControlFont f = controlFont(hwnd);
    if (!f.font)
        return;
    LinePaint lp;
    lp.font = f.font;
    lp.x0 = -s.scroll;
    lp.lineHeight = f.font->ascent() + f.font->descent();
    lp.baseline = (swp.cy - lp.lineHeight) / 2 + f.font->descent();
    lp.echo = echoOf(s);
    lp.showSelection = s.caret.focused();
    lp.caretShown = s.caret.shown();
    paintLine(p, s.edit, 0, s.edit.text().size(), lp, colors);
}

MRESULT onSetText(HWND hwnd, EntryState& s, MPARAM mp1, MPARAM mp2)
{
    MRESULT r = 0;
    if (!takeWindowText(hwnd, mp1, mp2, &r))
        return r;
    s.edit.setText(findWindow(hwnd)->text);
    s.scroll = 0;
    textChanged(hwnd, s);
    return r;
}

// The messages a program sends the field.
bool onEditMessage(HWND hwnd, EntryState& s, ULONG msg, MPARAM mp1, MRESULT* result)
{
    bool secret = (s.style & ES_UNREADABLE) != 0;
    *result = TRUE;
    EditCommand command;
    if (editCommandOf(msg, &command)) {
        if (editCommand(hwnd, s.edit, command, secret, false))
            textChanged(hwnd, s);
        return true;
    }
    if (entryMessage(s.edit, msg, mp1, result)) {
        if (msg == EM_SETSEL)
            refresh(hwnd, s);
        return true;
    }
    switch (msg) {
    case EM_QUERYCHANGED:
        *result = s.changed ? TRUE : FALSE;
        s.changed = false;
        return true;
    case EM_SETREADONLY:
        *result = s.edit.readOnly() ? TRUE : FALSE;
        s.edit.setReadOnly(SHORT1FROMMP(mp1) != 0);
        return true;
    case EM_QUERYREADONLY:
        *result = s.edit.readOnly() ? TRUE : FALSE;
        return true;
    case EM_SETINSERTMODE:
        *result = s.edit.insertMode() ? TRUE : FALSE;
        s.edit.setInsertMode(SHORT1FROMMP(mp1) != 0);
        return true;
    default:
        return false;
    }
}

} // namespace

MRESULT entryFieldWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE)
        return onCreate(hwnd, static_cast<const ENTRYFDATA*>(PVOIDFROMMP(mp1)),
                        static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2)));
    EntryState* s = controlState<EntryState>(hwnd);
    if (!s)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    MRESULT r = 0;
    if (onEditMessage(hwnd, *s, msg, mp1, &r))
        return r;
    switch (msg) {
    case WM_SETWINDOWPARAMS:
        return onSetText(hwnd, *s, mp1, mp2);
    case WM_CHAR:
        return onChar(hwnd, *s, mp1, mp2);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        return onPress(hwnd, msg, mp1, mp2);
    case WM_MOUSEMOVE:
        return onMove(hwnd, *s, mp1);
    case WM_BUTTON1UP:
        return onRelease(hwnd, *s);
    case WM_SETFOCUS:
        onFocus(hwnd, *s, SHORT1FROMMP(mp2) != 0);
        return 0;
    case WM_TIMER:
        if (!s->caret.tick(hwnd, mp1))
            break;
        return 0;
    case WM_SIZE:
    case WM_ENABLE:
        refresh(hwnd, *s);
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
