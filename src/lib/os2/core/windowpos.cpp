// Placing windows: position, size, z-order, visibility and enabling, and the
// desktop side of top-level windows.
#include "os2/core/windowpos.h"

#include "os2/core/focus.h"
#include "os2/gpi/windowps.h"
#include "os2/text/cpconvert.h"

#include <algorithm>

namespace os2 {

namespace {

constexpr uint32_t kFreshSurface = 0xFFFFFF;

void queryPos(const Window* w, SWP* swp)
{
    *swp = SWP{};
    swp->fl = (w->style & WS_MINIMIZED ? SWP_MINIMIZE : 0) | (w->style & WS_MAXIMIZED ? SWP_MAXIMIZE : 0) |
              (w->style & WS_VISIBLE ? SWP_SHOW : SWP_HIDE);
    swp->cx = w->cx;
    swp->cy = w->cy;
    swp->x = w->x;
    swp->y = w->y;
    swp->hwnd = w->handle;
    swp->hwndInsertBehind = HWND_TOP;
    if (w->parent) {
        const auto& sib = w->parent->children;
        const size_t at = zIndexOf(w);
        if (at + 1 < sib.size())
            swp->hwndInsertBehind = sib[at + 1]->handle;
    }
}

// Minimised, maximised and restored are states of the record; the desktop
// host shows windows at their size.
void applyWindowState(Window* w, ULONG fl)
{
    if (fl & SWP_RESTORE)
        w->style &= ~(WS_MINIMIZED | WS_MAXIMIZED);
    if (fl & SWP_MINIMIZE)
        w->style = (w->style & ~WS_MAXIMIZED) | WS_MINIMIZED;
    if (fl & SWP_MAXIMIZE)
        w->style = (w->style & ~WS_MINIMIZED) | WS_MAXIMIZED;
}

void placeOnDesktop(Core& c, Window* w)
{
    if (w->hostCreated)
        c.host->placeWindow(w->handle, w->x, w->y, w->cx, w->cy);
}

} // namespace

void showTopLevel(Window* w)
{
    Core* c = core();
    if (!c || !isTopLevel(w) || w->parent->handle != HWND_DESKTOP)
        return;
    if (!w->surface) {
        w->surface = std::make_unique<Surface>();
        w->surface->resize(w->cx, w->cy, kFreshSurface);
    }
    if (!w->hostCreated) {
        w->hostCreated = c->host->createWindow(w->handle, w->hostStyle, w->surface.get());
        if (w->hostCreated) {
            placeOnDesktop(*c, w);
            std::string title;
            codePageToUtf8(w->text.data(), w->text.size(), &title);
            c->host->setTitle(w->handle, title);
        }
    }
    if (w->hostCreated) {
        // A window owned by another stays above it on the desktop too.
        Window* owner = findWindow(w->owner);
        owner = owner ? topLevelOf(owner) : nullptr;
        c->host->showWindow(w->handle, true);
        if (owner && owner != w && owner->hostCreated)
            c->host->setOwner(w->handle, owner->handle);
    }
    bumpGeneration();
    invalidateWindow(w, paintRect(w), true);
}

BOOL setWindowPos(HWND hwnd, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl, bool fromHost)
{
    Core* c = core();
    Window* w = findWindow(hwnd);
    if (!c || !w || !w->parent)
        return FALSE;
    SWP old;
    queryPos(w, &old);
    const bool top = isTopLevel(w);
    const bool wasShowing = isShowing(w);
    const LONG ncx = fl & SWP_SIZE ? std::max<LONG>(cx, 0) : w->cx;
    const LONG ncy = fl & SWP_SIZE ? std::max<LONG>(cy, 0) : w->cy;
    const LONG nx = fl & SWP_MOVE ? x : w->x;
    const LONG ny = fl & SWP_MOVE ? y : w->y;
    const bool sized = ncx != w->cx || ncy != w->cy;
    const bool moved = nx != w->x || ny != w->y;
    const bool show = (fl & SWP_SHOW) && !(w->style & WS_VISIBLE);
    const bool hide = !(fl & SWP_SHOW) && (fl & SWP_HIDE) && (w->style & WS_VISIBLE);
    const bool restack = (fl & SWP_ZORDER) != 0;

    // A child window is part of its parent's picture: where it was must be
    // painted again. A top-level window has a surface of its own.
    if (!top && wasShowing && (sized || moved || hide || restack))
        invalidateAreaOf(w);

    w->x = nx;
    w->y = ny;
    w->cx = ncx;
    w->cy = ncy;
    if (sized || moved)
        childPlaced(w);
    if (show)
        w->style |= WS_VISIBLE;
    if (hide)
        w->style &= ~WS_VISIBLE;
    if (restack)
        insertInZOrder(w, w->parent, behind);
    applyWindowState(w, fl);
    // A child window that shows nothing changes no one's picture when it
    // moves: the drawing targets stay valid (a window of thousands of
    // controls places them before it shows them).
    if (show || hide || ((sized || moved || restack) && (top || wasShowing)))
        bumpGeneration();

    if (top) {
        if (sized && w->surface)
            w->surface->resize(ncx, ncy, kFreshSurface);
        if (!fromHost && (sized || moved))
            placeOnDesktop(*c, w);
        if (show)
            showTopLevel(w);
        if (hide && w->hostCreated)
            c->host->showWindow(hwnd, false);
        // Raised, not activated: SWP_ACTIVATE, below, takes the keyboard.
        if (restack && behind == HWND_TOP && w->hostCreated)
            c->host->raiseWindow(hwnd, false);
    }
    if (isShowing(w) && (sized || (!top && (moved || show || restack))))
        invalidateWindow(w, paintRect(w), true);

    SWP now[2];
    queryPos(w, &now[0]);
    now[0].fl = fl;
    now[1] = old;
    if (show || hide)
        sendMessage(hwnd, WM_SHOW, MPFROMSHORT(show ? TRUE : FALSE), 0);
    if (fl & (SWP_SIZE | SWP_MOVE | SWP_ZORDER | SWP_SHOW | SWP_HIDE))
        sendMessage(hwnd, WM_WINDOWPOSCHANGED, MPFROMP(now), 0);
    if (sized)
        sendMessage(hwnd, WM_SIZE, MPFROM2SHORT(old.cx, old.cy), MPFROM2SHORT(ncx, ncy));

    w = findWindow(hwnd);
    if (!w)
        return TRUE;
    if (hide && c->active == hwnd)
        passActivationOn(w);
    if ((fl & SWP_ACTIVATE) && isShowing(w))
        WinSetActiveWindow(HWND_DESKTOP, hwnd);
    else if ((fl & SWP_DEACTIVATE) && c->active == hwnd)
        passActivationOn(w);
    return TRUE;
}

void notifyWindowGone(HWND hwnd)
{
    forgetWindow(hwnd);
}

} // namespace os2

using namespace os2;

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl)
{
    return setWindowPos(hwnd, hwndInsertBehind, x, y, cx, cy, fl, false);
}

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp)
{
    Window* w = findWindow(hwnd);
    if (!w || !pswp)
        return FALSE;
    queryPos(w, pswp);
    return TRUE;
}

BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl)
{
    Window* w = findWindow(hwnd);
    if (!w || !prcl)
        return FALSE;
    *prcl = RECTL{0, 0, w->cx, w->cy};
    return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow)
{
    return WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, fShow ? SWP_SHOW : SWP_HIDE);
}

BOOL WinIsWindowVisible(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    return w && isShowing(w) ? TRUE : FALSE;
}

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable)
{
    Window* w = findWindow(hwnd);
    if (!w || !w->parent)
        return FALSE;
    bool enabled = !(w->style & WS_DISABLED);
    if (enabled == (fEnable != FALSE))
        return TRUE;
    if (fEnable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // A disabled window gets no mouse input: a capture inside it would
    // leave the pointer with no window at all (a modal dialog opened from
    // a tool button while the button watched the pointer).
    Core* c = core();
    Window* cap = c ? findWindow(c->capture) : nullptr;
    if (!fEnable && cap && isDescendantOf(cap, w))
        c->capture = 0;
    sendMessage(hwnd, WM_ENABLE, MPFROMSHORT(fEnable ? TRUE : FALSE), 0);
    return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}
