// The button class (WC_BUTTON): push buttons, check boxes, radio buttons
// and user-drawn buttons.
//
// How it is driven:
// - A press of button 1 (or Space while focused) is tracked with the
//   button's own capture, with the pressed look while the pointer stays on
//   it; the click comes when it is released there, or at once on BM_CLICK.
//   The press takes the focus unless the style has BS_NOPOINTERFOCUS.
// - A click of a push button or a user-drawn button posts WM_COMMAND
//   (id, CMDSRC_PUSHBUTTON) to the owner. A click of a check box or a radio
//   button sends WM_CONTROL (id, BN_CLICKED): the plain styles (BS_CHECKBOX,
//   BS_RADIOBUTTON, BS_3STATE) leave their state alone, the automatic ones
//   change it first (an automatic radio button unchecks the automatic
//   radio buttons of its group: its siblings from the last WS_GROUP before
//   it to the next one).
// - BM_SETCHECK (0, 1, or 2 for the third state) sets the state and answers
//   the old one; BM_QUERYCHECK answers it. BM_SETDEFAULT (TRUE or FALSE)
//   gives or takes the default look (BS_DEFAULT in the window style, which
//   the dialog manager looks for). BM_SETHILITE and BM_QUERYHILITE.
// - While a push button has the focus it has the default look, taken from
//   the sibling that had it; the sibling gets it back when the focus goes.
// - Keys other than Space (arrows, Tab, Enter, Esc) go to the owner.
// - A user-drawn button (BS_USERBUTTON) paints nothing itself: it asks its
//   owner with WM_CONTROL (BN_PAINT) and a USERBUTTON record whenever it
//   needs painting, which is also whenever its state changes. The other
//   styles paint themselves: a raised face with the label (the default one
//   with a dark outline), or the check-box picture (the system bitmap
//   SBMP_CHECKBOXES) with the label beside it; a dotted outline shows the
//   focus.
#include "os2/controls/controls.h"

namespace os2 {

namespace {

struct ButtonState : ClassState {
    ULONG style = 0;          // the class's style bits at creation
    bool hilite = false;      // the pressed look
    ULONG paintedState = 0;   // BDS_* the owner last painted
    bool tracking = false;    // button 1 went down on it
    bool spaceDown = false;   // Space went down on it
    ULONG check = 0;          // 0, 1 or 2
    bool focused = false;
    HWND lentDefault = 0;     // the sibling whose default look it took with the focus
};

ULONG primaryStyle(const ButtonState& b)
{
    return b.style & BS_PRIMARYSTYLES;
}

bool isPush(const ButtonState& b)
{
    return primaryStyle(b) == BS_PUSHBUTTON;
}

bool isRadio(ULONG primary)
{
    return primary == BS_RADIOBUTTON || primary == BS_AUTORADIOBUTTON;
}

bool isCheckLike(ULONG primary)
{
    return primary == BS_CHECKBOX || primary == BS_AUTOCHECKBOX || isRadio(primary) ||
           primary == BS_3STATE || primary == BS_AUTO3STATE;
}

void setHilite(HWND hwnd, ButtonState& b, bool on)
{
    if (b.hilite == on)
        return;
    b.hilite = on;
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void setCheck(HWND hwnd, ULONG state)
{
    ButtonState* b = controlState<ButtonState>(hwnd);
    if (!b || b->check == state)
        return;
    b->check = state;
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

// The automatic radio buttons of hwnd's group other than itself.
void uncheckGroupOf(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w || !w->parent)
        return;
    const std::vector<Window*>& sib = w->parent->children;
    size_t at = 0;
    while (at < sib.size() && sib[at] != w)
        ++at;
    size_t first = at;
    while (first > 0 && !(sib[first]->style & WS_GROUP))
        --first;
    std::vector<HWND> others;
    for (size_t i = first; i < sib.size(); ++i) {
        if (i > first && (sib[i]->style & WS_GROUP))
            break;
        ButtonState* o = dynamic_cast<ButtonState*>(sib[i]->classState.get());
        if (i != at && o && primaryStyle(*o) == BS_AUTORADIOBUTTON)
            others.push_back(sib[i]->handle);
    }
    for (HWND h : others)
        setCheck(h, 0);
}

void click(HWND hwnd)
{
    ButtonState* b = controlState<ButtonState>(hwnd);
    Window* w = findWindow(hwnd);
    if (!b || !w)
        return;
    ULONG id = w->id;
    ULONG primary = primaryStyle(*b);
    if (isCheckLike(primary)) {
        if (primary == BS_AUTOCHECKBOX)
            setCheck(hwnd, b->check ? 0 : 1);
        else if (primary == BS_AUTO3STATE)
            setCheck(hwnd, (b->check + 1) % 3);
        else if (primary == BS_AUTORADIOBUTTON) {
            setCheck(hwnd, 1);
            uncheckGroupOf(hwnd);
        }
        notifyOwner(hwnd, WM_CONTROL, MPFROM2SHORT(id, BN_CLICKED), MPFROMHWND(hwnd));
        return;
    }
    HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    if (owner)
        WinPostMsg(owner, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
}

bool pointInside(HWND hwnd, MPARAM mp1)
{
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    LONG x = SHORT1FROMMP(mp1), y = SHORT2FROMMP(mp1);
    return x >= 0 && y >= 0 && x < swp.cx && y < swp.cy;
}

MRESULT onPress(HWND hwnd, ULONG style)
{
    if (!(style & BS_NOPOINTERFOCUS))
        WinSetFocus(HWND_DESKTOP, hwnd);
    // The focus change may have run any procedure: look the state up again.
    ButtonState* s = controlState<ButtonState>(hwnd);
    if (!s)
        return TRUE;
    s->tracking = true;
    WinSetCapture(HWND_DESKTOP, hwnd);
    setHilite(hwnd, *s, true);
    return TRUE;
}

MRESULT onRelease(HWND hwnd, ButtonState& b)
{
    if (!b.tracking)
        return TRUE;
    bool inside = b.hilite;
    b.tracking = false;
    setHilite(hwnd, b, false);
    if (WinQueryCapture(HWND_DESKTOP) == hwnd)
        WinSetCapture(HWND_DESKTOP, 0);
    if (inside)
        click(hwnd);
    return TRUE;
}

MRESULT onKey(HWND hwnd, ButtonState& b, MPARAM mp1, MPARAM mp2)
{
    ULONG flags = USHORT1FROMMP(mp1);
    bool space = (flags & KC_VIRTUALKEY) && USHORT2FROMMP(mp2) == VK_SPACE &&
                 !(flags & (KC_CTRL | KC_ALT));
    if (!space)
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    if (!(flags & KC_KEYUP)) {
        b.spaceDown = true;
        setHilite(hwnd, b, true);
        return TRUE;
    }
    if (!b.spaceDown)
        return TRUE;
    b.spaceDown = false;
    setHilite(hwnd, b, false);
    click(hwnd);
    return TRUE;
}

bool hasDefaultLook(HWND hwnd)
{
    return (WinQueryWindowULong(hwnd, QWL_STYLE) & BS_DEFAULT) != 0;
}

void setDefaultLook(HWND hwnd, bool on)
{
    ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    ULONG changed = on ? (style | BS_DEFAULT) : (style & ~ULONG{BS_DEFAULT});
    if (changed == style)
        return;
    WinSetWindowULong(hwnd, QWL_STYLE, changed);
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

// The sibling push button that has the default look, or 0.
HWND defaultSibling(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w || !w->parent)
        return 0;
    for (Window* s : w->parent->children) {
        ButtonState* b = dynamic_cast<ButtonState*>(s->classState.get());
        if (s != w && b && isPush(*b) && (s->style & BS_DEFAULT))
            return s->handle;
    }
    return 0;
}

void onFocus(HWND hwnd, bool gained)
{
    ButtonState* b = controlState<ButtonState>(hwnd);
    if (!b)
        return;
    b->focused = gained;
    if (primaryStyle(*b) != BS_USERBUTTON)
        WinInvalidateRect(hwnd, nullptr, FALSE);
    if (!isPush(*b))
        return;
    if (gained && !hasDefaultLook(hwnd)) {
        HWND lender = defaultSibling(hwnd);
        b->lentDefault = lender ? lender : HWND_DESKTOP;   // desktop: nobody had it
        if (lender)
            WinSendMsg(lender, BM_SETDEFAULT, MPFROMSHORT(FALSE), 0);
        setDefaultLook(hwnd, true);
        return;
    }
    if (!gained && b->lentDefault) {
        HWND lender = b->lentDefault;
        b->lentDefault = 0;
        setDefaultLook(hwnd, false);
        if (lender != HWND_DESKTOP && findWindow(lender))
            WinSendMsg(lender, BM_SETDEFAULT, MPFROMSHORT(TRUE), 0);
    }
}

ULONG drawState(HWND hwnd, const ButtonState& b)
{
    ULONG st = 0;
    if (b.hilite)
        st |= BDS_HILITED;
    if (!WinIsWindowEnabled(hwnd))
        st |= BDS_DISABLED;
    if (hasDefaultLook(hwnd))
        st |= BDS_DEFAULT;
    return st;
}

uint32_t inkOf(HWND hwnd)
{
    return WinIsWindowEnabled(hwnd) ? controlColor(hwnd, PP_FOREGROUNDCOLOR, SYSCLR_WINDOWTEXT)
                                    : controlColor(hwnd, PP_DISABLEDFOREGROUNDCOLOR, SYSCLR_BUTTONDARK);
}

LONG centredBaseline(TextFont* font, LONG height)
{
    return font ? (height - font->ascent() - font->descent()) / 2 + font->descent() : 0;
}

void paintPush(HWND hwnd, Painter& p, const ButtonState& b, const Window& w, const SWP& swp)
{
    RECTL all{0, 0, swp.cx, swp.cy};
    p.fill(all, controlColor(hwnd, PP_BACKGROUNDCOLOR, SYSCLR_BUTTONMIDDLE));
    RECTL face = all;
    if (hasDefaultLook(hwnd) && !(b.style & BS_NOBORDER)) {
        p.outline(all, sysColorRGB(SYSCLR_BUTTONDEFAULT));
        face = {1, 1, swp.cx - 1, swp.cy - 1};
    }
    if (!(b.style & BS_NOBORDER))
        p.edge(face, !b.hilite, 2);
    ControlFont f = controlFont(hwnd);
    Label l = parseLabel(w.text);
    LONG shift = b.hilite ? 1 : 0;
    LONG width = textWidth(f.font, l.text);
    LONG x = (swp.cx - width) / 2 + shift;
    LONG baseline = centredBaseline(f.font, swp.cy) - shift;
    p.label(f.font, x, baseline, l, inkOf(hwnd));
    if (b.focused && f.font)
        p.focusRect({x - 2, baseline - f.font->descent() - 1, x + width + 2,
                     baseline + f.font->ascent() + 1},
                    inkOf(hwnd));
}

void paintCheck(HWND hwnd, Painter& p, const ButtonState& b, const Window& w, const SWP& swp)
{
    p.fill({0, 0, swp.cx, swp.cy}, controlColor(hwnd, PP_BACKGROUNDCOLOR, SYSCLR_DIALOGBACKGROUND));
    HBITMAP grid = WinGetSysBitmap(HWND_DESKTOP, SBMP_CHECKBOXES);
    BITMAPINFOHEADER info{};
    info.cbFix = sizeof info;
    LONG c = 0;
    if (grid && GpiQueryBitmapParameters(grid, &info))
        c = static_cast<LONG>(info.cy) / 3;
    if (c > 0) {
        // Columns: unchecked, checked; rows from the bottom: unused, radio
        // button, check box.
        LONG column = b.check ? c : 0;
        LONG row = isRadio(primaryStyle(b)) ? c : 2 * c;
        RECTL src{column, row, column + c, row + c};
        POINTL at{0, (swp.cy - c) / 2};
        WinDrawBitmap(p.hps(), grid, &src, &at, CLR_BACKGROUND, CLR_BACKGROUND, DBM_NORMAL);
    }
    ControlFont f = controlFont(hwnd);
    Label l = parseLabel(w.text);
    LONG x = c + 4;
    LONG baseline = centredBaseline(f.font, swp.cy);
    p.label(f.font, x, baseline, l, inkOf(hwnd));
    if (b.focused && f.font && !l.text.empty())
        p.focusRect({x - 2, baseline - f.font->descent() - 1, x + textWidth(f.font, l.text) + 2,
                     baseline + f.font->ascent() + 1},
                    inkOf(hwnd));
}

void paint(HWND hwnd)
{
    ButtonState* b = controlState<ButtonState>(hwnd);
    Window* w = findWindow(hwnd);
    if (!b || !w)
        return;
    ULONG id = w->id;
    Painter p(hwnd);
    if (!p.ok())
        return;
    if (primaryStyle(*b) == BS_USERBUTTON) {
        USERBUTTON ub{hwnd, p.hps(), drawState(hwnd, *b), b->paintedState};
        b->paintedState = ub.fsState;
        notifyOwner(hwnd, WM_CONTROL, MPFROM2SHORT(id, BN_PAINT), MPFROMP(&ub));
        return;
    }
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    if (isCheckLike(primaryStyle(*b)))
        paintCheck(hwnd, p, *b, *w, swp);
    else
        paintPush(hwnd, p, *b, *w, swp);
}

} // namespace

MRESULT buttonWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE) {
        auto b = std::make_unique<ButtonState>();
        const CREATESTRUCT* cs = static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2));
        b->style = cs ? (cs->flStyle & 0xFFFF) : 0;
        installControlState(hwnd, std::move(b));
        return 0;
    }
    ButtonState* b = controlState<ButtonState>(hwnd);
    if (!b)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        return onPress(hwnd, b->style);
    case WM_MOUSEMOVE:
        if (b->tracking)
            setHilite(hwnd, *b, pointInside(hwnd, mp1));
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1UP:
        return onRelease(hwnd, *b);
    case WM_CHAR:
        return onKey(hwnd, *b, mp1, mp2);
    case BM_CLICK:
        click(hwnd);
        return 0;
    case BM_SETHILITE: {
        bool old = b->hilite;
        setHilite(hwnd, *b, SHORT1FROMMP(mp1) != 0);
        return old ? TRUE : FALSE;
    }
    case BM_QUERYHILITE:
        return b->hilite ? TRUE : FALSE;
    case BM_SETCHECK: {
        ULONG old = b->check;
        ULONG state = USHORT1FROMMP(mp1);
        setCheck(hwnd, state > 2 ? 1 : state);
        return old;
    }
    case BM_QUERYCHECK:
        return b->check;
    case BM_SETDEFAULT:
        if (isPush(*b))
            setDefaultLook(hwnd, SHORT1FROMMP(mp1) != 0);
        return TRUE;
    case WM_SETFOCUS:
        onFocus(hwnd, SHORT1FROMMP(mp2) != 0);
        return 0;
    case WM_ENABLE:
    case WM_SETWINDOWPARAMS: {
        MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case WM_PAINT:
        paint(hwnd);
        return 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace os2
