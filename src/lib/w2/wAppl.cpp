// The application object and the message loop.
#include "w2/wAppl.h"

#include "w2/wWidget.h"

#include <os2dos.h>
#include <os2gpi.h>

#include <climits>

namespace {

// The window layer's process-wide state. User-interface thread only.
struct LayerState {
    // Set as the last step of a successful init(), so a later init() skips the creation steps and
    // keeps the existing handles.
    bool pmReady = false;
    HAB hab = 0;
    HMQ hmq = 0;
    HWND workingWindow = 0;
    HDC workingDC = 0;
    HPS desktopPS = 0;
    // Zero means that no window timer runs; the id and the target below are set and cleared
    // together.
    ULONG windowTimerId = 0;
    HWND windowTimerTarget = 0;
    wAppl* appl = nullptr;
    bool splashClassRegistered = false;
};

LayerState g_layer;
int g_nextIdleId = 1;   // survives every wAppl: ids stay unique in the process

const ULONG kSplashBitmap = 8193;
const ULONG kApplicationPointer = 8194;
const LONG kSplashWidth = 600;
const LONG kSplashHeight = 400;

// Gives back -1 whatever the box returns, so that init() can report and leave in one statement.
int failInit(const char* text)
{
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text, "wAppl", 0, MB_OK);
    return -1;
}

MRESULT EXPENTRY splashWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace

// Makes the object reachable through instance(); no window system call happens before init().
wAppl::wAppl()
{
    g_layer.appl = this;
}

// Takes things down in the reverse of init()'s order, because the queue, the windows and the
// timers depend on the anchor block, which therefore goes last. The device context has no call of
// its own here: a window's device context ends with the window.
wAppl::~wAppl()
{
    args_.clear();
    hasName_ = false;
    for (const TimerEntry& t : timers_)
        WinStopTimer(g_layer.hab, 0, t.id);
    timers_.clear();
    idles_.clear();
    hideSplash();
    if (pointer_)
        WinDestroyPointer(pointer_);
    pointer_ = 0;
    // Whatever a failed initialisation left is ended too.
    if (g_layer.desktopPS)
        GpiDestroyPS(g_layer.desktopPS);
    if (g_layer.workingWindow)
        WinDestroyWindow(g_layer.workingWindow);
    if (g_layer.hmq)
        WinDestroyMsgQueue(g_layer.hmq);
    if (g_layer.hab)
        WinTerminate(g_layer.hab);
    // The window system is gone; a later application object starts afresh.
    g_layer = LayerState{};
}

int wAppl::init()
{
    // Each handle goes into the shared state as soon as it exists, not at the end, so that after a
    // failure halfway the destructor still finds what has to be released.
    if (!g_layer.pmReady) {
        HAB hab = WinInitialize(0);
        if (!hab)
            return failInit("Cannot Get HAB");
        g_layer.hab = hab;
        g_layer.hmq = WinCreateMsgQueue(hab, 0);
        ULONG flags = 0;
        g_layer.workingWindow =
            WinCreateStdWindow(HWND_DESKTOP, 0, &flags, nullptr, nullptr, 0, 0, 0, nullptr);
        if (!g_layer.workingWindow)
            return failInit("Cannot Create Working WINDOW");
        g_layer.workingDC = WinOpenWindowDC(g_layer.workingWindow);
        if (!g_layer.workingDC)
            return failInit("Cannot Get DC for DESKTOP");
        SIZEL size{0, 0};
        // The page is in pixels, and a size of 0 by 0 takes the default size of the device. The
        // association needs the device context opened just before.
        g_layer.desktopPS = GpiCreatePS(hab, g_layer.workingDC, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
        if (!g_layer.desktopPS)
            return failInit("Cannot Get PS for DESKTOP");
        g_layer.pmReady = true;
    }
    // A pointer that cannot be loaded is not an error: init() still returns 0, and pointerFor()
    // falls back to a system pointer.
    if (!pointer_)
        pointer_ = WinLoadPointer(HWND_DESKTOP, 0, kApplicationPointer);
    return 0;
}

void wAppl::setName(const char* name)
{
    if (!name)
        return;
    name_ = name;
    hasName_ = true;
}

// Copies the strings and drops the former ones, even when the new list is empty. A null entry
// becomes an empty string so that the indexes hold: of "a", null, "b" argument 1 is "" and
// argument 2 is "b".
void wAppl::setArgs(const char* const* argv, int argc)
{
    args_.clear();
    if (!argv || argc <= 0)
        return;
    for (int i = 0; i < argc; ++i)
        args_.emplace_back(argv[i] ? argv[i] : "");
}

// The text stays valid until the arguments are next set or one is removed.
const char* wAppl::getArg(int i) const
{
    if (i < 0 || i >= argCount())
        return nullptr;
    return args_[static_cast<size_t>(i)].c_str();
}

void wAppl::removeArg(int i)
{
    if (i < 0 || i >= argCount())
        return;
    args_.erase(args_.begin() + i);
}

void wAppl::run()
{
    if (widgetToShow_) {
        wWidget* w = widgetToShow_;
        // Cleared before the call, so that the show operation may name a widget for the following
        // run.
        widgetToShow_ = nullptr;
        w->show();
    }
    running_ = 1;
    QMSG q;
    while (running_ == 1) {
        // With an idle procedure present the loop polls instead of blocking. The peek leaves the
        // message in the queue for WinGetMsg below, so waiting messages go before idle work.
        if (!idles_.empty() && !WinPeekMsg(g_layer.hab, &q, 0, 0, 0, PM_NOREMOVE)) {
            // Only the newest idle procedure runs while it exists.
            IdleEntry newest = idles_.front();
            // The entry is a copy, so the procedure may remove itself while it runs.
            newest.callback(newest.id, newest.data);
            // Gives up the rest of the time slice, so that the polling does not starve other
            // threads.
            DosSleep(0);
            continue;
        }
        // WinGetMsg returns false for the quit message; that way of ending also closes the
        // top-level windows, which quit() does not.
        if (!WinGetMsg(g_layer.hab, &q, 0, 0, 0)) {
            running_ = 0;
            sendCloseToTopLevelWidgets();
            return;
        }
        // Timers started without a window post their messages with a null window handle, so the
        // loop has to find the receiver itself.
        if (q.msg == WM_TIMER && q.hwnd == 0) {
            dispatchWindowless(&q);
            continue;
        }
        WinDispatchMsg(g_layer.hab, &q);
    }
}

void wAppl::dispatchWindowless(QMSG* msg)
{
    ULONG id = USHORT1FROMMP(msg->mp1) & 0xFFFF;
    if (g_layer.windowTimerId && id == g_layer.windowTimerId) {
        // The message is readdressed and then dispatched normally, so the target's window
        // procedure sees an ordinary WM_TIMER with the id in mp1.
        msg->hwnd = g_layer.windowTimerTarget;
        WinDispatchMsg(g_layer.hab, msg);
        return;
    }
    if (dispatchTimer(msg) == 0)
        return;
    WinDispatchMsg(g_layer.hab, msg);
}

void wAppl::sendCloseToTopLevelWidgets()
{
    // The windows are taken first: a close may delete widgets of the list.
    std::vector<HWND> windows;
    for (wWidget* w = wWidget::firstTopLevel(); w; w = w->nextSibling()) {
        if (w->hwnd())
            windows.push_back(w->hwnd());
    }
    for (HWND h : windows) {
        // The close is sent synchronously and may destroy windows further down the list, hence the
        // test just before each send.
        if (WinIsWindow(g_layer.hab, h))
            WinSendMsg(h, WM_CLOSE, 0, 0);
    }
}

// Without a window the system picks the id. Returns 0 when no timer could be started, and then
// nothing is recorded; a negative interval counts as 0.
int wAppl::addTimer(int intervalMs, wApplCallback callback, void* data)
{
    ULONG id = WinStartTimer(g_layer.hab, 0, 0, intervalMs > 0 ? static_cast<ULONG>(intervalMs) : 0);
    if (id)
        timers_.push_front(TimerEntry{id, intervalMs, callback, data});
    return static_cast<int>(id);
}

void wAppl::removeTimer(int id)
{
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (static_cast<int>(it->id) == id) {
            WinStopTimer(g_layer.hab, 0, it->id);
            timers_.erase(it);
            return;
        }
    }
}

// Returns 0 when the id belongs to a callback timer, even one with a null callback, and -1
// otherwise. It returns right after the callback, because the callback may have changed the list
// being walked.
int wAppl::dispatchTimer(const QMSG* msg)
{
    if (!msg)
        return -1;
    ULONG id = USHORT1FROMMP(msg->mp1) & 0xFFFF;
    for (const TimerEntry& t : timers_) {
        if (t.id != id)
            continue;
        // The callback may remove this very timer.
        TimerEntry entry = t;
        if (entry.callback)
            entry.callback(static_cast<int>(entry.id), entry.data);
        return 0;
    }
    return -1;
}

int wAppl::addIdle(wApplCallback callback, void* data)
{
    int id = g_nextIdleId;
    // Wraps to 1 after INT_MAX, so an id is never 0 or negative.
    g_nextIdleId = g_nextIdleId == INT_MAX ? 1 : g_nextIdleId + 1;
    idles_.push_front(IdleEntry{callback, data, id});
    return id;
}

void wAppl::removeIdle(int id)
{
    for (auto it = idles_.begin(); it != idles_.end(); ++it) {
        if (it->id == id) {
            idles_.erase(it);
            return;
        }
    }
}

// There is one window timer for the whole layer: starting it ends the one before, whichever window
// that served. A null window or an interval of 0 changes nothing.
int wAppl::startWindowTimer(HWND hwnd, int intervalMs)
{
    if (!hwnd || intervalMs == 0)
        return 0;
    if (g_layer.windowTimerId)
        WinStopTimer(g_layer.hab, 0, g_layer.windowTimerId);
    g_layer.windowTimerId = WinStartTimer(g_layer.hab, 0, 0, intervalMs > 0 ? static_cast<ULONG>(intervalMs) : 0);
    g_layer.windowTimerTarget = g_layer.windowTimerId ? hwnd : 0;
    return static_cast<int>(g_layer.windowTimerId);
}

int wAppl::stopWindowTimer()
{
    if (!g_layer.windowTimerId)
        return 0;
    BOOL stopped = WinStopTimer(g_layer.hab, 0, g_layer.windowTimerId);
    // Forgotten even when the system reports that the stop failed; the result alone tells the
    // caller.
    g_layer.windowTimerId = 0;
    g_layer.windowTimerTarget = 0;
    return stopped ? 1 : 0;
}

int wAppl::addInput(int, wApplCallback, void*)
{
    return 0;
}

void wAppl::removeInput(int)
{
}

int wAppl::showSplash()
{
    if (!g_layer.splashClassRegistered) {
        if (!WinRegisterClass(g_layer.hab, "wAppl", splashWindowProc, CS_SIZEREDRAW, 4))
            return 0;
        g_layer.splashClassRegistered = true;
    }
    // Created without the visible style, so nothing appears until the size and place are known. A
    // repeated call reuses the window and the bitmap.
    if (!splashWindow_) {
        splashWindow_ = WinCreateWindow(HWND_DESKTOP, "wAppl", "", WS_CLIPCHILDREN, 0, 0, kSplashWidth,
                                        kSplashHeight, 0, HWND_TOP, 0, nullptr, nullptr);
        if (!splashWindow_)
            return 0;
    }
    HPS hps = WinGetPS(splashWindow_);
    if (!hps)
        return 0;
    if (!splashBitmap_) {
        splashBitmap_ = GpiLoadBitmap(hps, 0, kSplashBitmap, 0, 0);
        if (!splashBitmap_) {
            WinReleasePS(hps);
            return 0;
        }
    }
    BITMAPINFOHEADER info{};
    // The query reads this field to learn how much of the structure to fill, so it must be set
    // first.
    info.cbFix = sizeof info;
    LONG cx = kSplashWidth, cy = kSplashHeight;
    if (GpiQueryBitmapParameters(splashBitmap_, &info) && info.cx && info.cy) {
        cx = info.cx;
        cy = info.cy;
    }
    // Centred: a 600 by 400 picture on a 1024 by 768 screen goes to x 212, y 184. A picture larger
    // than the screen gets a negative origin and sticks out equally on both sides.
    LONG x = (WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) - cx) / 2;
    LONG y = (WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - cy) / 2;
    WinSetWindowPos(splashWindow_, HWND_TOP, x, y, cx, cy, SWP_SHOW | SWP_MOVE | SWP_SIZE | SWP_ZORDER);
    // Lets the pending paint happen now; coming later, the default painting would cover the
    // picture drawn next.
    WinUpdateWindow(splashWindow_);
    POINTL at{0, 0};
    WinDrawBitmap(hps, splashBitmap_, nullptr, &at, CLR_BACKGROUND, CLR_BACKGROUND, DBM_NORMAL);
    WinReleasePS(hps);
    return 1;
}

// Handles are zeroed after release, so a second call, such as the destructor's, does nothing.
void wAppl::hideSplash()
{
    if (splashWindow_)
        WinDestroyWindow(splashWindow_);
    splashWindow_ = 0;
    if (splashBitmap_)
        GpiDeleteBitmap(splashBitmap_);
    splashBitmap_ = 0;
}

HPOINTER wAppl::pointerFor(int id)
{
    if (id == kApplicationPointerId && g_layer.appl && g_layer.appl->pointer_)
        return g_layer.appl->pointer_;
    // Also reached for the application's id while no pointer is loaded. The system pointer is
    // shared, not a copy, so the caller must not destroy it.
    return WinQuerySysPointer(HWND_DESKTOP, id, FALSE);
}

wAppl* wAppl::instance()
{
    return g_layer.appl;
}

HAB wAppl::anchorBlock()
{
    return g_layer.hab;
}

HMQ wAppl::messageQueue()
{
    return g_layer.hmq;
}

ULONG wAppl::windowTimerId()
{
    return g_layer.windowTimerId;
}

HWND wAppl::windowTimerTarget()
{
    return g_layer.windowTimerTarget;
}

HWND wAppl::workingWindow()
{
    return g_layer.workingWindow;
}

HDC wAppl::workingDC()
{
    return g_layer.workingDC;
}

HPS wAppl::desktopPS()
{
    return g_layer.desktopPS;
}
