// The scroll bar class (WC_SCROLLBAR): arrows at both ends, a shaft with a
// thumb whose size is the visible part of the whole. The bar reports to its
// owner and never moves its own position for line and page commands: the
// owner sets it. While the thumb is dragged the thumb follows the pointer.
//
// Along the bar, positions are counted from its "back" end (the top of a
// vertical bar, the left end of a horizontal one), where the first position
// and the line-up arrow lie.
#include "os2/controls/controls.h"

#include <algorithm>

namespace os2 {

namespace {

enum class Part { None, LineBack, LineForth, PageBack, PageForth, Thumb };

struct ScrollBarState : ClassState {
    bool vertical = false;
    LONG pos = 0, first = 0, last = 0;
    LONG visible = 0, total = 0;    // the thumb's proportion; 0: a square thumb
    Part active = Part::None;       // what button 1 holds
    bool inside = false;            // the pointer is over the held part
    LONG trackPos = 0;              // the thumb's position during a drag
    LONG grab = 0;                  // the pointer's distance from the thumb's back edge
    bool fastRepeat = false;        // the first repeat has come
};

struct Geometry {
    LONG length = 0;      // along the bar
    LONG thickness = 0;
    LONG arrow = 0;       // each arrow's length
    LONG thumbStart = 0;  // along, from the back end
    LONG thumbLength = 0; // 0: no thumb
    LONG track = 0;       // the thumb's travel
};

bool enabledRange(const ScrollBarState& s)
{
    return s.last >= s.first;
}

Geometry geometryOf(HWND hwnd, const ScrollBarState& s, LONG pos)
{
    Geometry g;
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    g.length = s.vertical ? swp.cy : swp.cx;
    g.thickness = s.vertical ? swp.cx : swp.cy;
    LONG arrow = WinQuerySysValue(HWND_DESKTOP, s.vertical ? SV_CYVSCROLLARROW : SV_CXHSCROLLARROW);
    g.arrow = std::max<LONG>(0, std::min(arrow, g.length / 2));
    LONG shaft = g.length - 2 * g.arrow;
    if (shaft <= 0 || !enabledRange(s))
        return g;
    LONG thumb = std::min(g.thickness, shaft);
    if (s.total > 0 && s.visible > 0)
        thumb = s.visible >= s.total ? shaft : static_cast<LONG>(int64_t(shaft) * s.visible / s.total);
    LONG least = std::min<LONG>(shaft, std::max<LONG>(8, g.thickness / 2));
    g.thumbLength = std::max(thumb, least);
    g.track = shaft - g.thumbLength;
    LONG range = s.last - s.first;
    LONG at = std::clamp(pos, s.first, s.last) - s.first;
    g.thumbStart = g.arrow + (range > 0 ? static_cast<LONG>(int64_t(at) * g.track / range) : 0);
    return g;
}

// The distance of a window point from the back end.
LONG alongOf(HWND hwnd, const ScrollBarState& s, LONG x, LONG y)
{
    if (!s.vertical)
        return x;
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    return swp.cy - 1 - y;
}

// The window rectangle of a stretch along the bar.
RECTL stretchRect(const ScrollBarState& s, const Geometry& g, LONG from, LONG to)
{
    if (!s.vertical)
        return RECTL{from, 0, to, g.thickness};
    return RECTL{0, g.length - to, g.thickness, g.length - from};
}

Part partAt(HWND hwnd, const ScrollBarState& s, LONG x, LONG y)
{
    Geometry g = geometryOf(hwnd, s, s.pos);
    LONG a = alongOf(hwnd, s, x, y);
    if (a < 0 || a >= g.length || !enabledRange(s))
        return Part::None;
    if (a < g.arrow)
        return Part::LineBack;
    if (a >= g.length - g.arrow)
        return Part::LineForth;
    if (g.thumbLength == 0)
        return Part::None;
    if (a < g.thumbStart)
        return Part::PageBack;
    if (a >= g.thumbStart + g.thumbLength)
        return Part::PageForth;
    return Part::Thumb;
}

ULONG commandOf(Part p)
{
    switch (p) {
    case Part::LineBack: return SB_LINEUP;
    case Part::LineForth: return SB_LINEDOWN;
    case Part::PageBack: return SB_PAGEUP;
    case Part::PageForth: return SB_PAGEDOWN;
    default: return 0;
    }
}

void report(HWND hwnd, bool vertical, LONG pos, ULONG command)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    notifyOwner(hwnd, vertical ? WM_VSCROLL : WM_HSCROLL, MPFROMSHORT(w->id), MPFROM2SHORT(pos, command));
}

// A held arrow or page area repeats while the pointer stays on it; a page
// area stops once the thumb has reached the pointer.
bool stillApplies(HWND hwnd, const ScrollBarState& s)
{
    if (!s.inside)
        return false;
    if (s.active != Part::PageBack && s.active != Part::PageForth)
        return true;
    POINTL pt;
    WinQueryPointerPos(HWND_DESKTOP, &pt);
    WinMapWindowPoints(HWND_DESKTOP, hwnd, &pt, 1);
    return partAt(hwnd, s, pt.x, pt.y) == s.active;
}

MRESULT onCreate(HWND hwnd, const CREATESTRUCT* cs)
{
    auto state = std::make_unique<ScrollBarState>();
    state->vertical = cs && (cs->flStyle & SBS_VERT);
    installControlState(hwnd, std::move(state));
    return 0;
}

MRESULT onPress(HWND hwnd, ScrollBarState& s, LONG x, LONG y)
{
    Part p = partAt(hwnd, s, x, y);
    if (p == Part::None)
        return TRUE;
    s.active = p;
    s.inside = true;
    s.fastRepeat = false;
    WinSetCapture(HWND_DESKTOP, hwnd);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    if (p == Part::Thumb) {
        Geometry g = geometryOf(hwnd, s, s.pos);
        s.trackPos = s.pos;
        s.grab = alongOf(hwnd, s, x, y) - g.thumbStart;
        return TRUE;
    }
    WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer,
                  static_cast<ULONG>(WinQuerySysValue(HWND_DESKTOP, SV_FIRSTSCROLLRATE)));
    report(hwnd, s.vertical, s.pos, commandOf(p));
    return TRUE;
}

MRESULT onMove(HWND hwnd, ScrollBarState& s, LONG x, LONG y)
{
    if (s.active == Part::None)
        return WinDefWindowProc(hwnd, WM_MOUSEMOVE, MPFROM2SHORT(x, y), 0);
    if (s.active != Part::Thumb) {
        bool inside = partAt(hwnd, s, x, y) == s.active;
        if (inside != s.inside) {
            s.inside = inside;
            WinInvalidateRect(hwnd, nullptr, FALSE);
        }
        return TRUE;
    }
    Geometry g = geometryOf(hwnd, s, s.pos);
    LONG range = s.last - s.first;
    LONG offset = alongOf(hwnd, s, x, y) - s.grab - g.arrow;
    LONG pos = s.first;
    if (g.track > 0 && range > 0)
        pos = s.first + static_cast<LONG>((int64_t(offset) * range + g.track / 2) / g.track);
    pos = std::clamp(pos, s.first, s.last);
    if (pos != s.trackPos) {
        s.trackPos = pos;
        WinInvalidateRect(hwnd, nullptr, FALSE);
        report(hwnd, s.vertical, pos, SB_SLIDERTRACK);
    }
    return TRUE;
}

MRESULT onRelease(HWND hwnd)
{
    ScrollBarState* s = controlState<ScrollBarState>(hwnd);
    if (!s || s->active == Part::None)
        return TRUE;
    Part was = s->active;
    LONG track = s->trackPos;
    bool vertical = s->vertical;
    s->active = Part::None;
    s->inside = false;
    WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer);
    if (WinQueryCapture(HWND_DESKTOP) == hwnd)
        WinSetCapture(HWND_DESKTOP, 0);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    if (was == Part::Thumb)
        report(hwnd, vertical, track, SB_SLIDERPOSITION);
    if (!(s = controlState<ScrollBarState>(hwnd)))
        return TRUE;
    report(hwnd, vertical, was == Part::Thumb ? track : s->pos, SB_ENDSCROLL);
    return TRUE;
}

MRESULT onTimer(HWND hwnd, ScrollBarState& s)
{
    if (s.active == Part::None || s.active == Part::Thumb) {
        WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer);
        return 0;
    }
    if (!s.fastRepeat) {
        s.fastRepeat = true;
        WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, kRepeatTimer,
                      static_cast<ULONG>(WinQuerySysValue(HWND_DESKTOP, SV_SCROLLRATE)));
    }
    if (stillApplies(hwnd, s))
        report(hwnd, s.vertical, s.pos, commandOf(s.active));
    return 0;
}

void drawArrow(Painter& p, const RECTL& r, LONG bitmap, bool pressed)
{
    // DBM_STRETCH takes the destination rectangle where a point would go.
    RECTL dest = r;
    WinDrawBitmap(p.hps(), WinGetSysBitmap(HWND_DESKTOP, bitmap), nullptr, reinterpret_cast<PPOINTL>(&dest),
                  CLR_BACKGROUND, CLR_BACKGROUND, DBM_STRETCH);
    if (pressed)
        p.edge(r, false);
}

void paint(HWND hwnd, const ScrollBarState& s)
{
    Painter p(hwnd);
    if (!p.ok())
        return;
    bool dragging = s.active == Part::Thumb;
    Geometry g = geometryOf(hwnd, s, dragging ? s.trackPos : s.pos);
    p.fill(stretchRect(s, g, 0, g.length), sysColorRGB(SYSCLR_SCROLLBAR));
    bool held = s.inside;
    drawArrow(p, stretchRect(s, g, 0, g.arrow), s.vertical ? SBMP_SBUPARROW : SBMP_SBLFARROW,
              held && s.active == Part::LineBack);
    drawArrow(p, stretchRect(s, g, g.length - g.arrow, g.length), s.vertical ? SBMP_SBDNARROW : SBMP_SBRGARROW,
              held && s.active == Part::LineForth);
    if (g.thumbLength <= 0 || !WinIsWindowEnabled(hwnd))
        return;
    RECTL thumb = stretchRect(s, g, g.thumbStart, g.thumbStart + g.thumbLength);
    p.fill(thumb, sysColorRGB(SYSCLR_BUTTONMIDDLE));
    p.edge(thumb, true);
}

} // namespace

MRESULT scrollBarWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE)
        return onCreate(hwnd, static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2)));
    ScrollBarState* s = controlState<ScrollBarState>(hwnd);
    if (!s)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case SBM_SETSCROLLBAR:
        s->first = SHORT1FROMMP(mp2);
        s->last = SHORT2FROMMP(mp2);
        s->pos = enabledRange(*s) ? std::clamp<LONG>(SHORT1FROMMP(mp1), s->first, s->last) : SHORT1FROMMP(mp1);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    case SBM_SETPOS:
        s->pos = enabledRange(*s) ? std::clamp<LONG>(SHORT1FROMMP(mp1), s->first, s->last) : SHORT1FROMMP(mp1);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    case SBM_QUERYPOS:
        return MRFROMSHORT(s->pos);
    case SBM_QUERYRANGE:
        return MRFROM2SHORT(s->first, s->last);
    case SBM_SETTHUMBSIZE:
        s->visible = SHORT1FROMMP(mp1);
        s->total = SHORT2FROMMP(mp1);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        return onPress(hwnd, *s, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
    case WM_MOUSEMOVE:
        return onMove(hwnd, *s, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
    case WM_BUTTON1UP:
        return onRelease(hwnd);
    case WM_TIMER:
        if (USHORT1FROMMP(mp1) == kRepeatTimer)
            return onTimer(hwnd, *s);
        break;
    case WM_PAINT:
        paint(hwnd, *s);
        return 0;
    case WM_ENABLE:
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace os2
