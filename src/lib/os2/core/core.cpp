// The anchor block and the message queue: the lifetime of the window core,
// and the lookups every other part of the core uses.
#include "os2/core/core.h"

#include "os2/app/services.h"
#include "os2/dos/beep.h"
#include "os2/gpi/uithread.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace os2 {

namespace {

// The one window system of the process. Written and read on the
// user-interface thread only; core() hides it from every other thread.
std::unique_ptr<Core> g_core;

constexpr HWND kFirstHandle = 0x10000;

// The host that sounds DosBeep's tones. Beeps may come from any thread, so
// the host is published atomically and its beep() is thread-safe.
std::atomic<Host*> g_beepHost{nullptr};

void beepThroughHost(ULONG frequency, ULONG duration)
{
    if (Host* h = g_beepHost.load(std::memory_order_acquire))
        h->beep(frequency, duration);
}

std::unique_ptr<Window> makeRoot(HWND handle, LONG cx, LONG cy, ULONG style)
{
    auto w = std::make_unique<Window>();
    w->handle = handle;
    w->style = style;
    w->cx = cx;
    w->cy = cy;
    return w;
}

void destroyAllWindows(Core& c)
{
    // Top-level windows first, topmost first, so every window procedure
    // still gets its WM_DESTROY while the rest of the core is intact.
    for (HWND root : {HWND_DESKTOP, HWND_OBJECT}) {
        for (;;) {
            Window* r = findWindow(root);
            if (!r || r->children.empty())
                break;
            HWND child = r->children.back()->handle;
            if (!WinDestroyWindow(child))
                break;
        }
    }
    c.windows.clear();
}

} // namespace

Core* core()
{
    return onUiThread() ? g_core.get() : nullptr;
}

Host* currentHost()
{
    Core* c = core();
    return c ? c->host.get() : nullptr;
}

Window* findWindow(HWND hwnd)
{
    Core* c = core();
    if (!c || hwnd == 0)
        return nullptr;
    auto it = c->windows.find(hwnd);
    return it == c->windows.end() ? nullptr : it->second.get();
}

bool isTopLevel(const Window* w)
{
    return w && w->parent && (w->parent->handle == HWND_DESKTOP || w->parent->handle == HWND_OBJECT);
}

Window* topLevelOf(Window* w)
{
    while (w && w->parent && !isTopLevel(w))
        w = w->parent;
    return isTopLevel(w) ? w : nullptr;
}

bool isShowing(const Window* w)
{
    for (; w; w = w->parent) {
        if (!(w->style & WS_VISIBLE))
            return false;
    }
    return true;
}

bool isEnabledDeep(const Window* w)
{
    for (; w; w = w->parent) {
        if (w->style & WS_DISABLED)
            return false;
    }
    return true;
}

POINTL desktopOrigin(const Window* w)
{
    POINTL p{0, 0};
    for (; w && w->parent; w = w->parent) {
        p.x += w->x;
        p.y += w->y;
    }
    return p;
}

POINTL surfaceOrigin(const Window* w)
{
    POINTL p{0, 0};
    for (; w && w->parent && !isTopLevel(w); w = w->parent) {
        p.x += w->x;
        p.y += w->y;
    }
    return p;
}

bool isDescendantOf(const Window* w, const Window* a)
{
    for (; w; w = w->parent) {
        if (w == a)
            return true;
    }
    return false;
}

bool isFrame(const Window* w)
{
    return w && w->wclass && w->wclass->name == WC_FRAME;
}

size_t zIndexOf(const Window* w)
{
    if (!w->parent)
        return 0;
    const auto& sib = w->parent->children;
    if (w->zHint < sib.size() && sib[w->zHint] == w)
        return w->zHint;
    auto it = std::find(sib.begin(), sib.end(), w);
    w->zHint = static_cast<size_t>(it - sib.begin());
    return w->zHint;
}

SurfaceRect windowRect(const Window* w)
{
    return SurfaceRect{0, 0, w->cx, w->cy};
}

SurfaceRect paintRect(const Window* w)
{
    LONG m = w->outerMargin;
    return SurfaceRect{-m, -m, w->cx + m, w->cy + m};
}

void bumpGeneration()
{
    if (Core* c = core())
        ++c->generation;
}

uint64_t windowTreeGeneration()
{
    Core* c = core();
    return c ? c->generation : 0;
}

void windowSurfaceDrawn()
{
    if (Core* c = core())
        c->presentPending = true;
}

} // namespace os2

using namespace os2;

HAB WinInitialize(ULONG)
{
    // Windows belong to the main thread, as drawing does.
    if (!onUiThread())
        return 0;
    // One anchor block per process.
    if (g_core)
        return g_core->hab;
    std::unique_ptr<Host> host = createHost();
    if (!host)
        return 0;
    auto c = std::make_unique<Core>();
    c->hab = 1;
    c->host = std::move(host);
    c->nextHandle = kFirstHandle;
    SIZEL screen = c->host->screenSize();
    auto desktop = makeRoot(HWND_DESKTOP, screen.cx, screen.cy, WS_VISIBLE);
    c->desktop = desktop.get();
    c->windows[HWND_DESKTOP] = std::move(desktop);
    c->windows[HWND_OBJECT] = makeRoot(HWND_OBJECT, 0, 0, 0);
    g_core = std::move(c);
    g_beepHost.store(g_core->host.get(), std::memory_order_release);
    setBeepHandler(beepThroughHost);
    registerStandardClasses();
    createSystemPointers();
    startDirectManipulation();
    return g_core->hab;
}

BOOL WinTerminate(HAB hab)
{
    Core* c = core();
    if (!c || hab != c->hab)
        return FALSE;
    destroyAllWindows(*c);
    endDirectManipulation();
    endClipboard();
    setBeepHandler(nullptr);
    g_beepHost.store(nullptr, std::memory_order_release);
    // The host goes last: destroying windows still talks to it.
    std::unique_ptr<Core> ending = std::move(g_core);
    ending->host.reset();
    return TRUE;
}

HMQ WinCreateMsgQueue(HAB hab, LONG)
{
    Core* c = core();
    if (!c || hab != c->hab)
        return 0;
    if (!c->hmq)
        c->hmq = 1;
    return c->hmq;
}

BOOL WinDestroyMsgQueue(HMQ hmq)
{
    Core* c = core();
    if (!c || hmq == 0 || hmq != c->hmq)
        return FALSE;
    c->hmq = 0;
    c->posted.clear();
    c->input.clear();
    c->hostEvents.clear();
    return TRUE;
}

HAB WinQueryAnchorBlock(HWND hwnd)
{
    Core* c = core();
    return c && findWindow(hwnd) ? c->hab : 0;
}

HWND WinQueryDesktopWindow(HAB, HDC)
{
    return core() ? HWND_DESKTOP : 0;
}
