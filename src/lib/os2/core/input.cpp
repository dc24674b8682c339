// Input: the host's events become the platform's input messages.
//
// An event is turned into messages only when a retrieval reaches it, so the
// target is chosen with the windows as they are then. Mouse messages go to
// the capture window, else to the topmost window under the pointer that
// answers WM_HITTEST with HT_NORMAL (HT_TRANSPARENT passes to the window
// below, HT_DISCARD and HT_ERROR drop the event); keys go to the focus
// window, else to the active frame. Nothing reaches a disabled window or a
// window inside a disabled one.
#include "os2/core/core.h"
#include "os2/core/windowpos.h"

#include "os2ctl.h"
#include "os2nls.h"
#include "os2/text/cpconvert.h"

#include <cstdlib>

namespace os2 {

namespace {

ULONG modifierFlags(ULONG modifiers)
{
    return modifiers & (KC_SHIFT | KC_CTRL | KC_ALT);
}

void pushInput(Core& c, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    QMSG q{hwnd, msg, mp1, mp2, 0, {0, 0}, 0};
    stampMessage(q);
    c.input.push_back(q);
}

MPARAM pointIn(Window* w, POINTL desktop)
{
    POINTL o = desktopOrigin(w);
    return MPFROM2SHORT(desktop.x - o.x, desktop.y - o.y);
}

// The window a mouse event at the desktop point goes to, with its hit-test
// answer; 0 when the event is dropped.
HWND mouseTarget(Core& c, POINTL pt, HWND top, LONG* hit)
{
    *hit = HT_NORMAL;
    Window* cap = findWindow(c.capture);
    if (cap)
        return isEnabledDeep(cap) ? cap->handle : 0;
    std::vector<HWND> under;
    windowsAtPoint(pt, top, &under);
    for (HWND h : under) {
        Window* w = findWindow(h);
        if (!w)
            continue;
        LONG answer = static_cast<LONG>(sendMessage(h, WM_HITTEST, pointIn(w, pt), 0));
        if (answer == HT_TRANSPARENT)
            continue;
        if (answer != HT_NORMAL)
            return 0;
        w = findWindow(h);
        if (!w || !isEnabledDeep(w))
            return 0;
        *hit = answer;
        return h;
    }
    return 0;
}

ULONG buttonMessage(int button, bool down, bool doubleClick)
{
    static const ULONG kDown[] = {0, WM_BUTTON1DOWN, WM_BUTTON2DOWN, WM_BUTTON3DOWN};
    static const ULONG kUp[] = {0, WM_BUTTON1UP, WM_BUTTON2UP, WM_BUTTON3UP};
    static const ULONG kDouble[] = {0, WM_BUTTON1DBLCLK, WM_BUTTON2DBLCLK, WM_BUTTON3DBLCLK};
    return !down ? kUp[button] : doubleClick ? kDouble[button] : kDown[button];
}

// The second press of a button on the same window, soon enough and close
// enough to the first, is a double click; a third press starts anew.
bool isDoubleClick(Core& c, int button, HWND target, POINTL pt, uint64_t when)
{
    ClickRecord& rec = c.inputState.lastClick[button];
    uint64_t now = when ? when : c.host->now();
    bool dbl = rec.valid && rec.hwnd == target &&
               now - rec.time <= static_cast<uint64_t>(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME)) &&
               std::labs(pt.x - rec.x) <= WinQuerySysValue(HWND_DESKTOP, SV_CXDBLCLK) &&
               std::labs(pt.y - rec.y) <= WinQuerySysValue(HWND_DESKTOP, SV_CYDBLCLK);
    if (dbl)
        rec.valid = false;
    else
        rec = ClickRecord{now, pt.x, pt.y, target, true};
    return dbl;
}

// A press in a frame that is not active activates it first.
void activateForPress(Core& c, HWND target)
{
    Window* top = topLevelOf(findWindow(target));
    if (isFrame(top) && c.active != top->handle)
        WinSetActiveWindow(HWND_DESKTOP, top->handle);
}

// Moving with button 2 held beyond the drag threshold starts a drag once.
void checkDragStart(Core& c, POINTL pt)
{
    InputState& st = c.inputState;
    Window* dw = findWindow(st.dragWindow);
    if (!st.buttonDown[2] || !dw || st.dragStarted)
        return;
    if (std::labs(pt.x - st.dragStart.x) < WinQuerySysValue(HWND_DESKTOP, SV_CXMOTIONSTART) &&
        std::labs(pt.y - st.dragStart.y) < WinQuerySysValue(HWND_DESKTOP, SV_CYMOTIONSTART))
        return;
    st.dragStarted = true;
    pushInput(c, dw->handle, WM_BEGINDRAG, pointIn(dw, pt), MPFROMSHORT(TRUE));
}

void translateMouse(Core& c, const HostEvent& e)
{
    InputState& st = c.inputState;
    POINTL pt{e.x, e.y};
    st.pointer = pt;
    st.modifiers = e.modifiers;
    bool press = e.kind == HostEventKind::MouseButton;
    if (press && (e.button < 1 || e.button > 3))
        return;
    if (press) {
        st.buttonDown[e.button] = e.down;
        if (e.button == 2 && !e.down)
            st.dragWindow = 0;
    }
    LONG hit = HT_NORMAL;
    HWND target = mouseTarget(c, pt, e.window, &hit);
    if (!target)
        return;
    ULONG msg = WM_MOUSEMOVE;
    if (press) {
        bool dbl = false;
        if (e.down) {
            activateForPress(c, target);
            if (!findWindow(target))
                return;
            dbl = isDoubleClick(c, e.button, target, pt, e.time);
            if (e.button == 2) {
                st.dragWindow = target;
                st.dragStart = pt;
                st.dragStarted = false;
            }
        }
        msg = buttonMessage(e.button, e.down, dbl);
    }
    pushInput(c, target, msg, pointIn(findWindow(target), pt), MPFROM2SHORT(hit, modifierFlags(e.modifiers)));
    if (!press)
        checkDragStart(c, pt);
}

// The wheel scrolls the nearest window around the pointer that has a
// scroll bar of its own, as that scroll bar's arrows would.
void translateWheel(Core& c, const HostEvent& e)
{
    POINTL pt{e.x, e.y};
    c.inputState.pointer = pt;
    LONG hit;
    HWND target = mouseTarget(c, pt, e.window, &hit);
    struct Axis { int notches; ULONG barId; ULONG msg; ULONG back; ULONG forth; };
    const Axis axes[] = {
        {e.wheelY, FID_VERTSCROLL, WM_VSCROLL, SB_LINEUP, SB_LINEDOWN},
        {e.wheelX, FID_HORZSCROLL, WM_HSCROLL, SB_LINELEFT, SB_LINERIGHT},
    };
    for (const Axis& a : axes) {
        if (a.notches == 0)
            continue;
        for (Window* w = findWindow(target); w && w->parent; w = w->parent) {
            HWND bar = WinWindowFromID(w->handle, a.barId);
            if (!bar)
                continue;
            // Wheel away from the user (positive) scrolls back, as "up" does.
            ULONG cmd = a.notches > 0 ? a.back : a.forth;
            for (int i = 0; i < std::abs(a.notches); ++i) {
                LONG pos = SHORT1FROMMR(sendMessage(bar, SBM_QUERYPOS, 0, 0));
                pushInput(c, w->handle, a.msg, MPFROMSHORT(a.barId), MPFROM2SHORT(pos, cmd));
            }
            pushInput(c, w->handle, a.msg, MPFROMSHORT(a.barId), MPFROM2SHORT(0, SB_ENDSCROLL));
            break;
        }
    }
}

HWND keyTarget(Core& c)
{
    Window* w = findWindow(c.focus);
    if (!w)
        w = findWindow(c.active);
    return w && isEnabledDeep(w) ? w->handle : 0;
}

bool isAsciiLetter(ULONG chr)
{
    return (chr >= 'a' && chr <= 'z') || (chr >= 'A' && chr <= 'Z');
}

void translateKey(Core& c, const HostEvent& e)
{
    c.inputState.modifiers = e.modifiers;
    HWND target = keyTarget(c);
    if (!target)
        return;
    ULONG mods = modifierFlags(e.modifiers);
    ULONG flags = mods;
    if (e.vk)
        flags |= KC_VIRTUALKEY;
    if (e.scan)
        flags |= KC_SCANCODE;
    // Ctrl and Alt with a letter are commands, never text: they come in
    // virtual-key style, with the letter as the character.
    if (e.chr && !((mods & (KC_CTRL | KC_ALT)) && isAsciiLetter(e.chr)))
        flags |= KC_CHAR;
    if (!e.down)
        flags |= KC_KEYUP | KC_PREVDOWN;
    else if (e.repeat > 1)
        flags |= KC_PREVDOWN;
    ULONG repeat = static_cast<ULONG>(e.repeat > 0 ? e.repeat : 1) & 0xFF;
    MPARAM mp1 = QLM_MP2(flags, repeat | ((e.scan & 0xFF) << 8));
    pushInput(c, target, WM_CHAR, mp1, MPFROM2SHORT(e.chr, e.vk));
}

// Committed text: one character message per character of the code page
// (a double-byte character with its lead byte low), then one release.
void translateText(Core& c, const HostEvent& e)
{
    HWND target = keyTarget(c);
    if (!target)
        return;
    std::string bytes;
    utf8ToCodePage(e.text.data(), e.text.size(), &bytes, '?');
    for (size_t i = 0; i < bytes.size();) {
        int n = qlmCharLength(bytes.data() + i, bytes.size() - i);
        if (n <= 0)
            n = 1;
        ULONG chr = static_cast<unsigned char>(bytes[i]);
        if (n == 2)
            chr |= static_cast<ULONG>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        pushInput(c, target, WM_CHAR, QLM_MP2(KC_CHAR, 1), MPFROM2SHORT(chr, 0));
        i += static_cast<size_t>(n);
    }
    pushInput(c, target, WM_CHAR, QLM_MP2(KC_KEYUP, 1), MPFROM2SHORT(0, 0));
}

void translateClose(Core& c, const HostEvent& e)
{
    Window* w = findWindow(e.window);
    if (!w || !isTopLevel(w) || !isEnabledDeep(w))
        return;
    pushInput(c, w->handle, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

void translatePlaced(const HostEvent& e)
{
    Window* w = findWindow(e.window);
    if (!w || !isTopLevel(w))
        return;
    setWindowPos(w->handle, 0, e.x, e.y, e.cx, e.cy, SWP_MOVE | SWP_SIZE, true);
}

} // namespace

void collectHostEvents()
{
    Core* c = core();
    if (!c)
        return;
    HostEvent e;
    while (c->host->pollEvent(&e))
        c->hostEvents.push_back(std::move(e));
}

bool translateNextHostEvent()
{
    Core* c = core();
    if (!c || c->hostEvents.empty())
        return false;
    HostEvent e = std::move(c->hostEvents.front());
    c->hostEvents.pop_front();
    switch (e.kind) {
    case HostEventKind::MouseMove:
    case HostEventKind::MouseButton:
        translateMouse(*c, e);
        break;
    case HostEventKind::Wheel:
        translateWheel(*c, e);
        break;
    case HostEventKind::Key:
        translateKey(*c, e);
        break;
    case HostEventKind::Text:
        translateText(*c, e);
        break;
    case HostEventKind::Compose:
        updateConversionPos();
        break;
    case HostEventKind::Drop:
        if (c->dropHandler)
            c->dropHandler(e);
        break;
    case HostEventKind::Close:
        translateClose(*c, e);
        break;
    case HostEventKind::Quit:
        pushInput(*c, 0, WM_QUIT, 0, 0);
        break;
    case HostEventKind::Placed:
        translatePlaced(e);
        break;
    case HostEventKind::Activate: {
        // The desktop may report a window the program has hidden since, or
        // one that is already the active one (nothing to raise again).
        Window* w = findWindow(e.window);
        Window* top = w ? topLevelOf(w) : nullptr;
        if (w && isShowing(w) && !(top && top->handle == c->active))
            WinSetActiveWindow(HWND_DESKTOP, e.window);
        break;
    }
    }
    return true;
}

void updateConversionPos()
{
    Core* c = core();
    if (!c)
        return;
    Window* w = findWindow(c->focus);
    if (!w) {
        c->host->setTextInput(false, nullptr);
        return;
    }
    RECTL r{0, 0, 0, 0};
    HWND h = w->handle;
    if (sendMessage(h, WM_QUERYCONVERTPOS, MPFROMP(&r), 0) != QCP_CONVERT || !(w = findWindow(h))) {
        c->host->setTextInput(true, nullptr);
        return;
    }
    POINTL o = desktopOrigin(w);
    RECTL d{r.xLeft + o.x, r.yBottom + o.y, r.xRight + o.x, r.yTop + o.y};
    c->host->setTextInput(true, &d);
}

void setExternalDropHandler(DropHandler handler)
{
    if (Core* c = core())
        c->dropHandler = handler;
}

} // namespace os2
