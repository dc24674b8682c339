// The button class (WC_BUTTON): the press of button 1 (or Space) tracked
// with the button's own capture, the pressed look while the pointer stays
// on it, and the click when it is released there, or on BM_CLICK.
//
// A click of a push button or a user-drawn button posts WM_COMMAND
// (CMDSRC_PUSHBUTTON) to the owner; a click of a check box or a radio
// button sends WM_CONTROL (BN_CLICKED) and leaves its state alone.
//
// A user-drawn button (BS_USERBUTTON) paints nothing itself: it asks its
// owner with WM_CONTROL (BN_PAINT) and a USERBUTTON record whenever it
// needs painting, which is also whenever its state changes. The other
// styles draw a plain raised face with their label.
#include "os2/controls/controls.h"

namespace os2 {

namespace {

struct ButtonState : ClassState {
    ULONG style = 0;          // the class's style bits at creation
    bool hilite = false;      // the pressed look
    ULONG paintedState = 0;   // BDS_* the owner last painted
    bool tracking = false;    // button 1 went down on it
    bool spaceDown = false;   // Space went down on it
};

ULONG primaryStyle(const ButtonState& b)
{
    return b.style & BS_PRIMARYSTYLES;
}

void setHilite(HWND hwnd, ButtonState& b, bool on)
{
    if (b.hilite == on)
        return;
    b.hilite = on;
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void click(HWND hwnd)
{
    ButtonState* b = controlState<ButtonState>(hwnd);
    Window* w = findWindow(hwnd);
    if (!b || !w)
        return;
    ULONG id = w->id;
    switch (primaryStyle(*b)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
        notifyOwner(hwnd, WM_CONTROL, MPFROM2SHORT(id, BN_CLICKED), MPFROMHWND(hwnd));
        return;
    default: {
        HWND owner = WinQueryWindow(hwnd, QW_OWNER);
        if (owner)
            WinPostMsg(owner, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
        return;
    }
    }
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

ULONG drawState(HWND hwnd, const ButtonState& b)
{
    ULONG st = 0;
    if (b.hilite)
        st |= BDS_HILITED;
    if (!WinIsWindowEnabled(hwnd))
        st |= BDS_DISABLED;
    if (b.style & BS_DEFAULT)
        st |= BDS_DEFAULT;
    return st;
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
    RECTL all{0, 0, swp.cx, swp.cy};
    p.fill(all, controlColor(hwnd, PP_BACKGROUNDCOLOR, SYSCLR_BUTTONMIDDLE));
    if (!(b->style & BS_NOBORDER))
        p.edge(all, !b->hilite, 2);
    ControlFont f = controlFont(hwnd);
    Label l = parseLabel(w->text);
    LONG x = (swp.cx - textWidth(f.font, l.text)) / 2;
    LONG baseline = f.font ? (swp.cy - f.font->ascent() - f.font->descent()) / 2 + f.font->descent() : 0;
    uint32_t ink = WinIsWindowEnabled(hwnd) ? controlColor(hwnd, PP_FOREGROUNDCOLOR, SYSCLR_WINDOWTEXT)
                                            : controlColor(hwnd, PP_DISABLEDFOREGROUNDCOLOR, SYSCLR_BUTTONDARK);
    p.label(f.font, x, baseline, l, ink);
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
