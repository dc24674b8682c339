// The slider class (WC_SLIDER): a horizontal shaft with an arm, home at the
// left. Positions are pixels: the arm's left edge stands kEnd pixels in
// from the left at position 0, and a slider cx pixels wide has cx - 19
// positions (0 to cx - 20), so a slider of 275 pixels has exactly 256.
//
// How it is driven:
// - Creation data SLDCDATA: usScale1Increments, the increments the keys
//   and the shaft step by (spread over the positions; one pixel when there
//   are fewer than two).
// - SLM_QUERYSLIDERINFO (MPFROM2SHORT(SMA_SLIDERARMPOSITION,
//   SMA_RANGEVALUE)) answers MPFROM2SHORT(arm position, number of
//   positions); with SMA_INCREMENTVALUE the arm's increment.
//   SMA_SHAFTDIMENSIONS and SMA_SLIDERARMDIMENSIONS answer (length,
//   breadth). SLM_SETSLIDERINFO with the same pair and the position in mp2
//   (or SMA_INCREMENTVALUE and an increment) moves the arm without telling
//   the owner.
// - Dragging the arm sends WM_CONTROL (id, SLN_SLIDERTRACK) for each new
//   position and (id, SLN_CHANGE) at the release; a press on the shaft
//   moves one increment towards the pointer, Left and Right one increment,
//   Home and End to the ends, each with SLN_CHANGE. mp2 is the position.
//   Also SLN_SETFOCUS and SLN_KILLFOCUS. Other keys go to the owner.
// - SLS_READONLY takes no input. Vertical sliders are not made here: every
//   slider is horizontal.
#include "os2/controls/controls.h"

#include <algorithm>

namespace os2 {

namespace {

constexpr LONG kEnd = 4;
constexpr LONG kArmWidth = 12;
constexpr LONG kGroove = 6;

struct SliderState : ClassState {
    ULONG style = 0;
    LONG increments = 0;
    LONG arm = 0;
    bool dragging = false;
    LONG grab = 0;        // the pointer's distance from the arm's left edge
    bool focused = false;
};

LONG positionsOf(HWND hwnd)
{
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    return std::max<LONG>(1, swp.cx - 2 * kEnd - kArmWidth + 1);
}

LONG armLeft(const SliderState& s)
{
    return kEnd + s.arm;
}

bool moveArm(HWND hwnd, SliderState& s, LONG pos)
{
    pos = std::clamp<LONG>(pos, 0, positionsOf(hwnd) - 1);
    if (pos == s.arm)
        return false;
    s.arm = pos;
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return true;
}

// The increment at a position, and the position of an increment.
LONG incrementAt(HWND hwnd, const SliderState& s, LONG pos)
{
    LONG last = positionsOf(hwnd) - 1;
    if (s.increments < 2 || last <= 0)
        return pos;
    return static_cast<LONG>((int64_t(pos) * (s.increments - 1) + last / 2) / last);
}

LONG positionOf(HWND hwnd, const SliderState& s, LONG increment)
{
    LONG last = positionsOf(hwnd) - 1;
    if (s.increments < 2)
        return increment;
    increment = std::clamp<LONG>(increment, 0, s.increments - 1);
    return static_cast<LONG>((int64_t(increment) * last + (s.increments - 1) / 2) / (s.increments - 1));
}

void step(HWND hwnd, SliderState& s, LONG direction)
{
    LONG next = positionOf(hwnd, s, incrementAt(hwnd, s, s.arm) + direction);
    if (next == s.arm)
        next = s.arm + direction;   // more increments than pixels
    if (moveArm(hwnd, s, next))
        notifyControl(hwnd, SLN_CHANGE, MPFROMLONG(s.arm));
}

MRESULT onPress(HWND hwnd, SliderState& s, MPARAM mp1)
{
    if (s.style & SLS_READONLY)
        return TRUE;
    if (WinQueryFocus(HWND_DESKTOP) != hwnd) {
        WinSetFocus(HWND_DESKTOP, hwnd);
        if (!controlState<SliderState>(hwnd))
            return TRUE;
    }
    LONG x = SHORT1FROMMP(mp1);
    if (x >= armLeft(s) && x < armLeft(s) + kArmWidth) {
        s.dragging = true;
        s.grab = x - armLeft(s);
        WinSetCapture(HWND_DESKTOP, hwnd);
        return TRUE;
    }
    step(hwnd, s, x < armLeft(s) ? -1 : 1);
    return TRUE;
}

MRESULT onMove(HWND hwnd, SliderState& s, MPARAM mp1)
{
    if (s.dragging && moveArm(hwnd, s, SHORT1FROMMP(mp1) - s.grab - kEnd))
        notifyControl(hwnd, SLN_SLIDERTRACK, MPFROMLONG(s.arm));
    return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, 0);
}

MRESULT onRelease(HWND hwnd, SliderState& s)
{
    if (!s.dragging)
        return TRUE;
    s.dragging = false;
    if (WinQueryCapture(HWND_DESKTOP) == hwnd)
        WinSetCapture(HWND_DESKTOP, 0);
    notifyControl(hwnd, SLN_CHANGE, MPFROMLONG(s.arm));
    return TRUE;
}

MRESULT onChar(HWND hwnd, SliderState& s, MPARAM mp1, MPARAM mp2)
{
    ULONG flags = USHORT1FROMMP(mp1);
    ULONG vk = (flags & KC_VIRTUALKEY) ? USHORT2FROMMP(mp2) : 0;
    bool mine = (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_HOME || vk == VK_END) &&
                !(flags & (KC_ALT | KC_CTRL)) && !(s.style & SLS_READONLY);
    if (!mine)
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    if (flags & KC_KEYUP)
        return TRUE;
    if (vk == VK_LEFT || vk == VK_RIGHT) {
        step(hwnd, s, vk == VK_LEFT ? -1 : 1);
    } else if (moveArm(hwnd, s, vk == VK_HOME ? 0 : positionsOf(hwnd) - 1)) {
        notifyControl(hwnd, SLN_CHANGE, MPFROMLONG(s.arm));
    }
    return TRUE;
}

MRESULT onQuery(HWND hwnd, const SliderState& s, MPARAM mp1)
{
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    switch (USHORT1FROMMP(mp1)) {
    case SMA_SLIDERARMPOSITION:
        if (USHORT2FROMMP(mp1) == SMA_INCREMENTVALUE)
            return incrementAt(hwnd, s, s.arm);
        return MRFROM2SHORT(s.arm, positionsOf(hwnd));
    case SMA_SHAFTDIMENSIONS:
        return MRFROM2SHORT(swp.cx - 2 * kEnd, kGroove);
    case SMA_SLIDERARMDIMENSIONS:
        return MRFROM2SHORT(kArmWidth, std::max<LONG>(0, swp.cy - 4));
    default:
        return 0;
    }
}

void paint(HWND hwnd, const SliderState& s)
{
    Painter p(hwnd);
    if (!p.ok())
        return;
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    p.fill({0, 0, swp.cx, swp.cy}, controlColor(hwnd, PP_BACKGROUNDCOLOR, SYSCLR_DIALOGBACKGROUND));
    LONG mid = swp.cy / 2;
    RECTL groove{kEnd, mid - kGroove / 2, swp.cx - kEnd, mid + kGroove / 2};
    p.fill(groove, sysColorRGB(SYSCLR_SCROLLBAR));
    p.edge(groove, false, 1);
    RECTL arm{armLeft(s), 2, armLeft(s) + kArmWidth, swp.cy - 2};
    p.fill(arm, sysColorRGB(SYSCLR_BUTTONMIDDLE));
    p.edge(arm, true, 2);
    if (s.focused)
        p.focusRect({0, 0, swp.cx, swp.cy}, controlColor(hwnd, PP_FOREGROUNDCOLOR, SYSCLR_WINDOWTEXT));
}

} // namespace

MRESULT sliderWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE) {
        auto s = std::make_unique<SliderState>();
        const CREATESTRUCT* cs = static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2));
        const SLDCDATA* data = static_cast<const SLDCDATA*>(PVOIDFROMMP(mp1));
        s->style = cs ? (cs->flStyle & 0xFFFF) : 0;
        s->increments = data ? data->usScale1Increments : 0;
        installControlState(hwnd, std::move(s));
        return 0;
    }
    SliderState* s = controlState<SliderState>(hwnd);
    if (!s)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case SLM_QUERYSLIDERINFO:
        return onQuery(hwnd, *s, mp1);
    case SLM_SETSLIDERINFO:
        if (USHORT1FROMMP(mp1) != SMA_SLIDERARMPOSITION)
            return FALSE;
        moveArm(hwnd, *s, USHORT2FROMMP(mp1) == SMA_INCREMENTVALUE ? positionOf(hwnd, *s, LONGFROMMP(mp2))
                                                                    : LONGFROMMP(mp2));
        return TRUE;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        return onPress(hwnd, *s, mp1);
    case WM_MOUSEMOVE:
        return onMove(hwnd, *s, mp1);
    case WM_BUTTON1UP:
        return onRelease(hwnd, *s);
    case WM_CHAR:
        return onChar(hwnd, *s, mp1, mp2);
    case WM_SETFOCUS:
        s->focused = SHORT1FROMMP(mp2) != 0;
        WinInvalidateRect(hwnd, nullptr, FALSE);
        notifyControl(hwnd, s->focused ? SLN_SETFOCUS : SLN_KILLFOCUS);
        return 0;
    case WM_SIZE:
        moveArm(hwnd, *s, s->arm);
        WinInvalidateRect(hwnd, nullptr, FALSE);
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
