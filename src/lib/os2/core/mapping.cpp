// Coordinates between windows, and the windows under a point.
#include "os2/core/core.h"

namespace os2 {

namespace {

bool containsPoint(const Window* w, LONG x, LONG y)
{
    return x >= 0 && y >= 0 && x < w->cx && y < w->cy;
}

// w's subtree under (x, y), in w's coordinates. A child is found only where
// it lies inside its parent, since only there can it be seen.
void collectAt(Window* w, LONG x, LONG y, std::vector<HWND>* out)
{
    if (!(w->style & WS_VISIBLE) || !containsPoint(w, x, y))
        return;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        collectAt(*it, x - (*it)->x, y - (*it)->y, out);
    out->push_back(w->handle);
}

// The deepest shown child under (x, y) in w's coordinates, or w.
Window* deepestAt(Window* w, LONG x, LONG y, bool deep)
{
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        Window* c = *it;
        if (!(c->style & WS_VISIBLE) || !containsPoint(c, x - c->x, y - c->y))
            continue;
        return deep ? deepestAt(c, x - c->x, y - c->y, true) : c;
    }
    return w;
}

} // namespace

void windowsAtPoint(POINTL desktop, HWND top, std::vector<HWND>* out)
{
    Core* c = core();
    out->clear();
    if (!c)
        return;
    for (auto it = c->desktop->children.rbegin(); it != c->desktop->children.rend(); ++it) {
        Window* t = *it;
        if (top && t->handle != top)
            continue;
        collectAt(t, desktop.x - t->x, desktop.y - t->y, out);
    }
}

} // namespace os2

using namespace os2;

BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt)
{
    Window* from = findWindow(hwndFrom ? hwndFrom : HWND_DESKTOP);
    Window* to = findWindow(hwndTo ? hwndTo : HWND_DESKTOP);
    if (!from || !to || (cwpt > 0 && !prgptl))
        return FALSE;
    POINTL a = desktopOrigin(from);
    POINTL b = desktopOrigin(to);
    for (LONG i = 0; i < cwpt; ++i) {
        prgptl[i].x += a.x - b.x;
        prgptl[i].y += a.y - b.y;
    }
    return TRUE;
}

HWND WinWindowFromPoint(HWND hwnd, const POINTL* pptl, BOOL fChildren)
{
    Window* w = findWindow(hwnd);
    if (!w || !pptl)
        return 0;
    if (!containsPoint(w, pptl->x, pptl->y))
        return 0;
    return deepestAt(w, pptl->x, pptl->y, fChildren != FALSE)->handle;
}
