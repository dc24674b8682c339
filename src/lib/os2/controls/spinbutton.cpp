// The spin button class (WC_SPINBUTTON): a value in a framed text field and
// a column of two arrows, SV_CXVSCROLL wide, at its right.
//
// How it is driven:
// - SPBM_SETARRAY (texts, count) makes it step through a copy of the texts;
//   its value is then the index. SPBM_SETLIMITS (upper, lower) makes it
//   step through numbers instead. SPBM_SETCURRENTVALUE sets the value (one
//   outside the array or the limits is refused: FALSE); SPBM_QUERYVALUE
//   (LONG* or 0, MPFROM2SHORT(0, SPBQ_*)) gives it; SPBM_QUERYLIMITS;
//   SPBM_SPINUP and SPBM_SPINDOWN (steps).
// - The up arrow (and the Up key while focused) goes to the next value, the
//   down arrow (Down) to the one before, both wrapping round at the ends. A
//   held arrow repeats. After each step the owner gets WM_CONTROL with
//   SPBN_UPARROW or SPBN_DOWNARROW, after any change of the value
//   SPBN_CHANGE, and when the mouse lets go of an arrow SPBN_ENDSPIN; also
//   SPBN_SETFOCUS and SPBN_KILLFOCUS.
// - The text field is read-only whatever the style says: the value changes
//   only through the arrows. It has a field's colours (fieldColors), those
//   of a read-only one with SPBS_READONLY. Only master spin buttons exist (SPBS_MASTER);
//   SPBM_SETMASTER is refused. Other keys go to the owner.
#include "os2/controls/controls.h"

#include <algorithm>

namespace os2 {

namespace {

constexpr LONG kFrame = 2;

enum class Arrow { None, Up, Down };

struct SpinState : ClassState {
    ULONG style = 0;
    bool array = false;
    std::vector<std::string> items;
    LONG lower = 0, upper = 0;
    LONG value = 0;
    bool focused = false;
    Arrow held = Arrow::None;
    bool fastRepeat = false;
};

std::string shown(const SpinState& s)
{
    if (s.array)
        return s.value >= 0 && s.value < static_cast<LONG>(s.items.size()) ? s.items[static_cast<size_t>(s.value)]
                                                                         : std::string();
    return std::to_string(s.value);
}

bool valid(const SpinState& s, LONG v)
{
    if (s.array)
        return v >= 0 && v < static_cast<LONG>(s.items.size());
    return v >= s.lower && v <= s.upper;
}

// Sets the value; the window text follows it, for WinQueryWindowText.
void setValue(HWND hwnd, SpinState& s, LONG v)
{
    bool changed = v != s.value;
    s.value = v;
    if (Window* w = findWindow(hwnd))
        w->text = shown(s);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    if (changed)
        notifyControl(hwnd, SPBN_CHANGE);
}

// Steps of one, wrapping round at the ends.
LONG stepped(const SpinState& s, LONG steps)
{
    LONG first = s.array ? 0 : s.lower;
    LONG n = s.array ? static_cast<LONG>(s.items.size()) : s.upper - s.lower + 1;
    if (n <= 0)
        return s.value;
    LONG at = ((s.value - first + steps) % n + n) % n;
    return first + at;
}

void spin(HWND hwnd, SpinState& s, LONG steps, bool user)
{
    setValue(hwnd, s, stepped(s, steps));
    if (user && controlState<SpinState>(hwnd))
        notifyControl(hwnd, steps > 0 ? SPBN_UPARROW : SPBN_DOWNARROW);
}

struct Parts {
    RECTL field{0, 0, 0, 0};
    RECTL up{0, 0, 0, 0};
    RECTL down{0, 0, 0, 0};
};

Parts partsOf(HWND hwnd)
{
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    LONG column = swp.cx - WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    Parts p;
    p.field = {0, 0, column, swp.cy};
    p.up = {column, swp.cy / 2, swp.cx, swp.cy};
    p.down = {column, 0, swp.cx, swp.cy / 2};
    return p;
}

bool inside(const RECTL& r, LONG x, LONG y)
{
    return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
}

MRESULT onPress(HWND hwnd, MPARAM mp1)
{
    if (WinQueryFocus(HWND_DESKTOP) != hwnd)
        WinSetFocus(HWND_DESKTOP, hwnd);
    SpinState* s = controlState<SpinState>(hwnd);
    if (!s)
        return TRUE;
    Parts p = partsOf(hwnd);
    LONG x = SHORT1FROMMP(mp1), y = SHORT2FROMMP(mp1);
    Arrow a = inside(p.up, x, y) ? Arrow::Up : inside(p.down, x, y) ? Arrow::Down : Arrow::None;
    if (a == Arrow::None)
        return TRUE;
    s->held = a;
    s->fastRepeat = false;
    WinSetCapture(HWND_DESKTOP, hwnd);
    WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer,
                  static_cast<ULONG>(WinQuerySysValue(HWND_DESKTOP, SV_FIRSTSCROLLRATE)));
    spin(hwnd, *s, a == Arrow::Up ? 1 : -1, true);
    return TRUE;
}

MRESULT onRelease(HWND hwnd, SpinState& s)
{
    if (s.held == Arrow::None)
        return TRUE;
    s.held = Arrow::None;
    WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer);
    if (WinQueryCapture(HWND_DESKTOP) == hwnd)
        WinSetCapture(HWND_DESKTOP, 0);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    notifyControl(hwnd, SPBN_ENDSPIN);
    return TRUE;
}

MRESULT onTimer(HWND hwnd, SpinState& s)
{
    if (s.held == Arrow::None) {
        WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer);
        return 0;
    }
    if (!s.fastRepeat) {
        s.fastRepeat = true;
        WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer,
                      static_cast<ULONG>(WinQuerySysValue(HWND_DESKTOP, SV_SCROLLRATE)));
    }
    // The arrow repeats while the pointer stays on it.
    POINTL pt;
    WinQueryPointerPos(HWND_DESKTOP, &pt);
    WinMapWindowPoints(HWND_DESKTOP, hwnd, &pt, 1);
    Parts p = partsOf(hwnd);
    if (inside(s.held == Arrow::Up ? p.up : p.down, pt.x, pt.y))
        spin(hwnd, s, s.held == Arrow::Up ? 1 : -1, true);
    return 0;
}

MRESULT onChar(HWND hwnd, SpinState& s, MPARAM mp1, MPARAM mp2)
{
    ULONG flags = USHORT1FROMMP(mp1);
    ULONG vk = (flags & KC_VIRTUALKEY) ? USHORT2FROMMP(mp2) : 0;
    if ((vk != VK_UP && vk != VK_DOWN) || (flags & (KC_ALT | KC_CTRL)))
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    if (!(flags & KC_KEYUP))
        spin(hwnd, s, vk == VK_UP ? 1 : -1, true);
    return TRUE;
}

void paintArrow(Painter& p, const RECTL& r, bool up, bool pressed)
{
    p.fill(r, sysColorRGB(SYSCLR_BUTTONMIDDLE));
    p.edge(r, !pressed, 1);
    // A triangle over (or under) a small square, as the drawn picture has.
    LONG cx = (r.xLeft + r.xRight) / 2;
    LONG cy = (r.yBottom + r.yTop) / 2;
    uint32_t ink = sysColorRGB(SYSCLR_BUTTONDEFAULT);
    for (LONG k = 0; k < 4; ++k) {
        LONG y = up ? cy + 2 - k : cy - 2 + k;
        p.fill({cx - k, y, cx + k + 1, y + 1}, ink);
    }
}

void paint(HWND hwnd, const SpinState& s)
{
    Painter p(hwnd);
    if (!p.ok())
        return;
    Parts parts = partsOf(hwnd);
    const FieldColors colors = fieldColors(hwnd, !(s.style & SPBS_READONLY));
    const uint32_t back = colors.back;
    uint32_t ink = colors.text;
    p.fill(parts.field, back);
    ControlFont f = controlFont(hwnd);
    std::string text = shown(s);
    if (f.font) {
        LONG h = f.font->ascent() + f.font->descent();
        LONG baseline = (parts.field.yTop - h) / 2 + f.font->descent();
        LONG width = textWidth(f.font, text);
        if (s.focused) {
            p.fill({kFrame + 1, baseline - f.font->descent(), kFrame + 2 + width + 2, baseline + f.font->ascent()},
                   colors.hiliteBack);
            ink = colors.hiliteText;
        }
        p.text(f.font, kFrame + 2, baseline, text, ink);
    }
    p.fill({parts.field.xRight - kFrame - 1, 0, parts.field.xRight, parts.field.yTop}, back);
    if (!(s.style & SPBS_NOBORDER))
        p.edge(parts.field, false, kFrame);
    paintArrow(p, parts.up, true, s.held == Arrow::Up);
    paintArrow(p, parts.down, false, s.held == Arrow::Down);
}

bool onSpinMessage(HWND hwnd, SpinState& s, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* result)
{
    *result = TRUE;
    switch (msg) {
    case SPBM_SETARRAY: {
        const PSZ* texts = static_cast<const PSZ*>(PVOIDFROMMP(mp1));
        LONG n = texts ? std::max<LONG>(0, LONGFROMMP(mp2)) : 0;
        s.array = true;
        s.items.clear();
        for (LONG i = 0; i < n; ++i)
            s.items.push_back(texts[i] ? texts[i] : "");
        setValue(hwnd, s, std::clamp<LONG>(s.value, 0, std::max<LONG>(0, n - 1)));
        return true;
    }
    case SPBM_SETLIMITS:
        s.array = false;
        s.items.clear();
        s.upper = std::max(LONGFROMMP(mp1), LONGFROMMP(mp2));
        s.lower = std::min(LONGFROMMP(mp1), LONGFROMMP(mp2));
        setValue(hwnd, s, std::clamp(s.value, s.lower, s.upper));
        return true;
    case SPBM_QUERYLIMITS:
        if (LONG* up = static_cast<LONG*>(PVOIDFROMMP(mp1)))
            *up = s.array ? static_cast<LONG>(s.items.size()) - 1 : s.upper;
        if (LONG* low = static_cast<LONG*>(PVOIDFROMMP(mp2)))
            *low = s.array ? 0 : s.lower;
        return true;
    case SPBM_SETCURRENTVALUE:
        if (!valid(s, LONGFROMMP(mp1))) {
            *result = FALSE;
            return true;
        }
        setValue(hwnd, s, LONGFROMMP(mp1));
        return true;
    case SPBM_QUERYVALUE:
        if (LONG* v = static_cast<LONG*>(PVOIDFROMMP(mp1)))
            *v = s.value;
        return true;
    case SPBM_SPINUP:
    case SPBM_SPINDOWN: {
        LONG steps = std::max<LONG>(1, LONGFROMMP(mp1));
        spin(hwnd, s, msg == SPBM_SPINUP ? steps : -steps, false);
        return true;
    }
    case SPBM_SETTEXTLIMIT:
        return true;
    case SPBM_SETMASTER:
    case SPBM_OVERRIDESETLIMITS:
        *result = FALSE;
        return true;
    default:
        return false;
    }
}

} // namespace

MRESULT spinButtonWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE) {
        auto s = std::make_unique<SpinState>();
        const CREATESTRUCT* cs = static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2));
        s->style = cs ? (cs->flStyle & 0xFFFF) : 0;
        s->array = true;   // an empty array until told otherwise
        installControlState(hwnd, std::move(s));
        if (Window* w = findWindow(hwnd))
            w->text.clear();
        return 0;
    }
    SpinState* s = controlState<SpinState>(hwnd);
    if (!s)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    MRESULT r = 0;
    if (onSpinMessage(hwnd, *s, msg, mp1, mp2, &r))
        return r;
    switch (msg) {
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        return onPress(hwnd, mp1);
    case WM_BUTTON1UP:
        return onRelease(hwnd, *s);
    case WM_TIMER:
        if (USHORT1FROMMP(mp1) == kRepeatTimer)
            return onTimer(hwnd, *s);
        break;
    case WM_CHAR:
        return onChar(hwnd, *s, mp1, mp2);
    case WM_SETWINDOWPARAMS:
        // The text is the value's: a program sets the value instead.
        return FALSE;
    case WM_SETFOCUS:
        s->focused = SHORT1FROMMP(mp2) != 0;
        WinInvalidateRect(hwnd, nullptr, FALSE);
        notifyControl(hwnd, s->focused ? SPBN_SETFOCUS : SPBN_KILLFOCUS);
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
