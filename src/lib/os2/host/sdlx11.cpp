// What the SDL host does on an X display through Xlib itself.
#include "os2/host/sdlx11.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <dlfcn.h>
#include <unistd.h>

namespace os2 {
namespace sdlx11 {

namespace {

// The Xlib in the process (loaded by SDL or by outliveGoneWindows); null
// when there is none. Looked up once, so the first look must come after it
// is loaded.
void* xlib()
{
    static void* handle = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return handle;
}

template <typename F>
F xcall(const char* name)
{
    void* lib = xlib();
    return lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
}

// Xlib's own handler calls exit(), whose clean-up talks to the dead
// connection again and never returns. Only async-signal-safe calls here.
int displayLost(Display*)
{
    static const char text[] = "os2: display connection lost\n";
    ssize_t ignored = write(STDERR_FILENO, text, sizeof text - 1);
    (void)ignored;
    _exit(1);
}

XErrorHandler g_earlierErrorHandler = nullptr;

// Requests about a window that is already gone are no reason to end: SDL
// wakes its event wait with an event sent to one of our windows over a
// second connection, and the server may see our own destruction of that
// window first. Xlib's default handler would end the program, and the
// user's work with it, so such an error is only reported.
int windowGone(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        std::fprintf(stderr, "os2: X request %d on a window that is gone (0x%lx) ignored\n",
                     static_cast<int>(error->request_code), static_cast<unsigned long>(error->resourceid));
        return 0;
    }
    return g_earlierErrorHandler ? g_earlierErrorHandler(display, error) : 0;
}

} // namespace

void outliveGoneWindows()
{
    // SDL has not loaded Xlib yet: loaded here and kept, since the
    // handler must stay valid until the process ends. Where there is no
    // Xlib, there is no X display to go wrong either.
    if (!dlopen("libX11.so.6", RTLD_LAZY))
        return;
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    if (auto set = xcall<SetHandler>("XSetErrorHandler")) {
        const XErrorHandler earlier = set(windowGone);
        if (earlier != windowGone)
            g_earlierErrorHandler = earlier;
    }
}

void endWhenDisplayLost()
{
    using SetHandler = XIOErrorHandler (*)(XIOErrorHandler);
    if (auto set = xcall<SetHandler>("XSetIOErrorHandler"))
        set(displayLost);
}

// The X display and window of an SDL window; FALSE when it has none.
bool xWindowOf(SDL_Window* window, Display** display, Window* xwindow)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    *display = info.info.x11.display;
    *xwindow = info.info.x11.window;
    return true;
}

bool raiseKeepingFocus(SDL_Window* window)
{
    using Raise = int (*)(Display*, Window);
    using Flush = int (*)(Display*);
    auto raise = xcall<Raise>("XRaiseWindow");
    auto flush = xcall<Flush>("XFlush");
    Display* display = nullptr;
    Window xwindow = 0;
    if (!raise || !flush || !xWindowOf(window, &display, &xwindow))
        return false;
    raise(display, xwindow);
    flush(display);
    return true;
}

bool keepAbove(SDL_Window* window, SDL_Window* owner)
{
    using SetTransient = int (*)(Display*, Window, Window);
    using Flush = int (*)(Display*);
    auto setTransient = xcall<SetTransient>("XSetTransientForHint");
    auto flush = xcall<Flush>("XFlush");
    Display* display = nullptr;
    Window xwindow = 0, xowner = 0;
    if (!setTransient || !flush || !xWindowOf(window, &display, &xwindow) || !xWindowOf(owner, &display, &xowner))
        return false;
    setTransient(display, xwindow, xowner);
    flush(display);
    return true;
}

} // namespace sdlx11
} // namespace os2
