// Keyboard focus, activation of top-level frames, and the mouse capture.
//
// The active frame follows the focus: focusing a window activates the frame
// it lies in, and activating a frame gives the focus back to the window
// that had it there last. WM_FOCUSCHANGE goes to the losing window, then to
// the gaining one; its default processing sends each its WM_SETFOCUS.
#include "os2/core/focus.h"
#include "os2/core/windowpos.h"

#include <algorithm>

namespace os2 {

namespace {

Window* frameOf(Window* w)
{
    Window* top = topLevelOf(w);
    return isFrame(top) ? top : nullptr;
}

void sendActivate(HWND hwnd, bool on)
{
    sendMessage(hwnd, WM_ACTIVATE, MPFROMSHORT(on ? TRUE : FALSE), MPFROMHWND(hwnd));
}

// Makes frame the active one (or none), without touching the focus.
void setActiveFrame(Core& c, HWND frame)
{
    if (c.active == frame)
        return;
    HWND old = c.active;
    c.active = frame;
    if (findWindow(old))
        sendActivate(old, false);
    if (findWindow(frame) && c.active == frame)
        sendActivate(frame, true);
}

// The window of a frame that takes the focus when the frame is activated.
HWND focusTargetOf(Window* frame)
{
    Window* last = findWindow(frame->lastFocus);
    if (last && isDescendantOf(last, frame) && isEnabledDeep(last) && !last->destroying)
        return last->handle;
    HWND client = WinWindowFromID(frame->handle, FID_CLIENT);
    Window* cw = findWindow(client);
    if (cw && isEnabledDeep(cw))
        return client;
    return frame->handle;
}

// A frame shown, enabled and not going away, that may take the activation.
bool canActivate(const Window* w, const Window* leaving)
{
    return w && isFrame(w) && isTopLevel(w) && isShowing(w) && isEnabledDeep(w) && !w->destroying &&
           !(leaving && isDescendantOf(w, leaving));
}

// An enabled window that a disabled frame's owned windows include: the
// modal window to bring forward when the disabled frame is activated.
Window* ownedActivatable(Core& c, Window* frame)
{
    for (auto it = c.desktop->children.rbegin(); it != c.desktop->children.rend(); ++it) {
        Window* w = *it;
        if (w == frame || !canActivate(w, nullptr))
            continue;
        for (HWND o = w->owner; o; o = findWindow(o) ? findWindow(o)->owner : 0) {
            Window* ow = findWindow(o);
            if (ow && topLevelOf(ow) == frame)
                return w;
            if (!ow)
                break;
        }
    }
    return nullptr;
}

} // namespace

void raiseTopLevel(Window* w)
{
    Core* c = core();
    if (!c || !isTopLevel(w))
        return;
    insertInZOrder(w, w->parent, HWND_TOP);
    if (w->hostCreated)
        c->host->raiseWindow(w->handle, true);
    // Windows it owns stay above it, without taking the keyboard from it.
    std::vector<Window*> owned;
    for (Window* other : w->parent->children) {
        Window* ow = findWindow(other->owner);
        if (other != w && ow && topLevelOf(ow) == w && isShowing(other))
            owned.push_back(other);
    }
    for (Window* o : owned) {
        insertInZOrder(o, o->parent, HWND_TOP);
        if (o->hostCreated)
            c->host->raiseWindow(o->handle, false);
    }
    bumpGeneration();
}

void passActivationOn(Window* frame)
{
    Core* c = core();
    if (!c)
        return;
    Window* next = findWindow(frame->owner);
    next = next ? topLevelOf(next) : nullptr;
    if (!canActivate(next, frame)) {
        next = nullptr;
        for (auto it = c->desktop->children.rbegin(); it != c->desktop->children.rend(); ++it) {
            if (canActivate(*it, frame)) {
                next = *it;
                break;
            }
        }
    }
    if (next) {
        WinSetActiveWindow(HWND_DESKTOP, next->handle);
        return;
    }
    Window* f = findWindow(c->focus);
    if (f && isDescendantOf(f, frame))
        WinSetFocus(HWND_DESKTOP, 0);
    setActiveFrame(*c, 0);
}

void releaseFocusAndCapture(Window* dying)
{
    Core* c = core();
    if (!c)
        return;
    HWND hwnd = dying->handle;
    Window* cap = findWindow(c->capture);
    if (cap && isDescendantOf(cap, dying))
        c->capture = 0;
    Window* act = findWindow(c->active);
    if (act && isDescendantOf(act, dying)) {
        dying->destroying = true;   // not a candidate for the activation
        passActivationOn(act);
        if (Window* d = findWindow(hwnd))
            d->destroying = false;
    }
    dying = findWindow(hwnd);
    Window* foc = findWindow(c->focus);
    if (!dying || !foc || !isDescendantOf(foc, dying))
        return;
    // The focus goes to the nearest window above the dying one, if any.
    Window* p = dying->parent;
    bool root = !p || p->handle == HWND_DESKTOP || p->handle == HWND_OBJECT;
    WinSetFocus(HWND_DESKTOP, root || !isEnabledDeep(p) ? 0 : p->handle);
}

} // namespace os2

using namespace os2;

BOOL WinSetFocus(HWND, HWND hwndNewFocus)
{
    Core* c = core();
    if (!c)
        return FALSE;
    HWND target = hwndNewFocus == HWND_DESKTOP ? 0 : hwndNewFocus;
    Window* w = findWindow(target);
    if (target && (!w || !w->parent || !isEnabledDeep(w) || w->destroying))
        return FALSE;
    if (target == c->focus)
        return TRUE;
    HWND old = c->focus;
    c->focus = target;
    if (findWindow(old)) {
        sendMessage(old, WM_FOCUSCHANGE, MPFROMHWND(target), MPFROM2SHORT(FALSE, 0));
        if (c->focus != target)
            return TRUE;   // the losing window moved the focus elsewhere
    }
    w = findWindow(target);
    if (Window* frame = frameOf(w)) {
        setLastFocus(frame, target);
        if (c->active != frame->handle) {
            setActiveFrame(*c, frame->handle);
            raiseTopLevel(frame);
        }
    }
    if (findWindow(target) && c->focus == target)
        sendMessage(target, WM_FOCUSCHANGE, MPFROMHWND(old), MPFROM2SHORT(TRUE, 0));
    updateConversionPos();
    return TRUE;
}

HWND WinQueryFocus(HWND)
{
    Core* c = core();
    return c ? c->focus : 0;
}

BOOL WinSetActiveWindow(HWND, HWND hwnd)
{
    Core* c = core();
    Window* w = findWindow(hwnd);
    if (!c || !w || !w->parent)
        return FALSE;
    Window* top = topLevelOf(w);
    if (!top || top->destroying)
        return FALSE;
    if (!isEnabledDeep(top)) {
        // A frame disabled by a modal window: that window comes forward.
        top = ownedActivatable(*c, top);
        if (!top)
            return FALSE;
    }
    raiseTopLevel(top);
    if (!isFrame(top))
        return TRUE;
    HWND frame = top->handle;
    HWND focus = focusTargetOf(top);
    setActiveFrame(*c, frame);
    Window* f = findWindow(c->focus);
    Window* fr = findWindow(frame);
    if (fr && c->active == frame && !(f && isDescendantOf(f, fr)))
        WinSetFocus(HWND_DESKTOP, focus);
    return TRUE;
}

HWND WinQueryActiveWindow(HWND)
{
    Core* c = core();
    return c ? c->active : 0;
}

BOOL WinSetCapture(HWND, HWND hwnd)
{
    Core* c = core();
    if (!c)
        return FALSE;
    if (hwnd == 0 || hwnd == HWND_DESKTOP) {
        c->capture = 0;
        return TRUE;
    }
    Window* w = findWindow(hwnd);
    if (!w || !w->parent || w->destroying)
        return FALSE;
    c->capture = hwnd;
    return TRUE;
}

HWND WinQueryCapture(HWND)
{
    Core* c = core();
    return c ? c->capture : 0;
}
