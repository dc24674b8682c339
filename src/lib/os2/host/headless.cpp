// The headless host and its test interface.
#include "os2/host/headless.h"

#include "os2/core/core.h"
#include "os2/host/host.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>

namespace os2 {

namespace {

// Stands in for a desktop that nobody sees: windows are small records, time is a counter, and
// input comes from a queue. The functions in the headless namespace turn a test's wishes into
// HostEvents and queue them; the program's loop takes them out through pollEvent. What the program
// asks of its host is logged or counted, and the test reads it back through the same namespace.
// Those functions find the host through currentHost(), and with another host current they do
// nothing or return an empty value. windowPixels and pixelAt go round the host and read the window
// core's surfaces directly.
LONG g_screenCx = 1024;
LONG g_screenCy = 768;
int g_colorBits = 24;
// Kept outside the host, so that a handler can be set before a host exists.
headless::StarvationHandler g_starvation = nullptr;
void* g_starvationData = nullptr;

struct DesktopWindow {
    bool shown = false;
    std::string title;
    int presents = 0;
    HWND owner = 0;
};

class HeadlessHost : public Host {
public:
    // The screen size and colour depth are copied here, so setScreenSize and setColorBitCount have
    // no effect on a host that already exists.
    HeadlessHost() : screen_{g_screenCx, g_screenCy}, colorBits_(g_colorBits) {}

    const char* name() const override { return "headless"; }
    SIZEL screenSize() const override { return screen_; }
    int colorBitCount() const override { return colorBits_; }
    // Virtual time: it starts at 0 and moves only in waitEvents with a timeout and in advance(),
    // however long the program really runs.
    uint64_t now() override { return clock_; }

    bool createWindow(HWND hwnd, const HostWindowStyle&, const Surface*) override
    {
        // Assigning a fresh record also resets title, owner and present count if the handle was
        // known before.
        windows_[hwnd] = DesktopWindow{};
        return true;
    }
    // A window that goes, or hides, takes the desktop's keyboard focus
    // with it, as on a desktop without a window manager.
    void destroyWindow(HWND hwnd) override
    {
        windows_.erase(hwnd);
        if (keyboardFocus_ == hwnd)
            keyboardFocus_ = 0;
    }
    void showWindow(HWND hwnd, bool shown) override
    {
        // operator[] makes a record for a handle not seen before, whereas desktopWindow() only
        // looks one up.
        windows_[hwnd].shown = shown;
        if (!shown && keyboardFocus_ == hwnd)
            keyboardFocus_ = 0;
    }
    void placeWindow(HWND, LONG, LONG, LONG, LONG) override {}
    void raiseWindow(HWND hwnd, bool activate) override
    {
        // Activation changes the recorded focus at once but queues no event; a test that wants the
        // program told calls requestActivate.
        if (activate)
            keyboardFocus_ = hwnd;
    }
    void setOwner(HWND hwnd, HWND owner) override { windows_[hwnd].owner = owner; }
    void setTitle(HWND hwnd, const std::string& utf8) override { windows_[hwnd].title = utf8; }
    // Only the fact of presenting is counted. The picture itself stays in the window's surface,
    // where windowPixels reads it.
    void present(HWND hwnd, const Surface&) override { ++windows_[hwnd].presents; }

    bool pollEvent(HostEvent* event) override
    {
        if (events_.empty())
            return false;
        *event = std::move(events_.front());
        events_.pop_front();
        return true;
    }

    void waitEvents(int64_t timeoutMs) override
    {
        // Pending input ends the wait before any time passes, so the clock does not move while
        // events are queued.
        if (!events_.empty())
            return;
        // A timeout of zero or more means something is due by then: at clock 500 with timeout 40,
        // the wait returns at once with the clock at 540. A negative timeout means that only an
        // event could end the wait.
        if (timeoutMs >= 0) {
            // Waiting for a timer: the virtual time passes at once.
            clock_ += static_cast<uint64_t>(timeoutMs);
            return;
        }
        // The handler runs inside the wait and may push the next input; if it does, the check
        // below returns to the loop without a quit.
        if (g_starvation)
            g_starvation(g_starvationData);
        if (!events_.empty())
            return;
        // A loop that lets no quit message through (a filtered one) would
        // starve for ever: end the program rather than hang.
        if (++quitsUnanswered_ > kMaxQuitsUnanswered) {
            std::fprintf(stderr, "headless: the loop still waits for input that cannot come; ending\n");
            std::abort();
        }
        std::fprintf(stderr, "headless: the loop waits for input that cannot come; asking it to quit\n");
        HostEvent quit;
        quit.kind = HostEventKind::Quit;
        // Queued directly and not through push(), which would reset quitsUnanswered_ and keep the
        // limit from ever being reached.
        events_.push_back(quit);
    }

    void setCursor(HPOINTER hptr, const HostCursor&) override { pointerLog_.push_back(hptr); }

    bool setClipboardText(const std::string& utf8) override
    {
        clipboard_ = utf8;
        // Holds only what the program itself wrote: the test's setClipboard sets clipboard_
        // without adding to this log.
        clipboardLog_.push_back(utf8);
        return true;
    }
    bool clipboardText(std::string* utf8) override
    {
        *utf8 = clipboard_;
        return true;
    }

    void setTextInput(bool on, const RECTL* rect) override
    {
        textInput_ = on;
        textRect_ = rect ? *rect : RECTL{0, 0, 0, 0};
    }

    // Beeps may come from any thread.
    void beep(ULONG frequency, ULONG duration) override
    {
        std::lock_guard<std::mutex> lock(beepMutex_);
        beeps_.push_back(headless::Beep{frequency, duration});
    }

    bool showMessageBox(const std::string& caption, const std::string& text) override
    {
        messageBoxes_.push_back(caption + ": " + text);
        return false;   // nobody can see it: the caller writes it out
    }

    void push(HostEvent e)
    {
        // New input from the test starts the count again, so only quits with no input pushed
        // between them add up to the limit.
        quitsUnanswered_ = 0;
        events_.push_back(std::move(e));
    }
    void advance(uint64_t ms) { clock_ += ms; }

    const DesktopWindow* desktopWindow(HWND hwnd) const
    {
        auto it = windows_.find(hwnd);
        return it == windows_.end() ? nullptr : &it->second;
    }

    std::vector<headless::Beep> beepsCopy()
    {
        // Returns a copy made under the lock, because a reference would let the caller read the
        // vector while another thread appends to it.
        std::lock_guard<std::mutex> lock(beepMutex_);
        return beeps_;
    }
    void clearLogs()
    {
        {
            // The lock covers beeps_ alone. The clipboard text, focus and window records are state
            // rather than logs and stay as they are.
            std::lock_guard<std::mutex> lock(beepMutex_);
            beeps_.clear();
        }
        clipboardLog_.clear();
        pointerLog_.clear();
        messageBoxes_.clear();
    }

    std::vector<std::string> clipboardLog_;
    std::vector<HPOINTER> pointerLog_;
    std::vector<std::string> messageBoxes_;
    std::string clipboard_;
    HWND keyboardFocus_ = 0;
    bool textInput_ = false;
    RECTL textRect_{0, 0, 0, 0};

private:
    SIZEL screen_;
    int colorBits_;
    // The count is raised before it is compared, so 100 quits are queued and the 101st starving
    // wait ends the program.
    static constexpr int kMaxQuitsUnanswered = 100;

    uint64_t clock_ = 0;
    std::deque<HostEvent> events_;
    int quitsUnanswered_ = 0;
    std::map<HWND, DesktopWindow> windows_;
    std::mutex beepMutex_;
    std::vector<headless::Beep> beeps_;
};

HeadlessHost* headlessHost()
{
    // Null when there is no current host or it is of another type; the functions below rely on
    // this to tell whether they have a host to work on.
    return dynamic_cast<HeadlessHost*>(currentHost());
}

void pushEvent(HostEvent e)
{
    // Without a headless host the event is dropped silently.
    if (HeadlessHost* h = headlessHost())
        h->push(std::move(e));
}

HostEvent pointerEvent(HostEventKind kind, LONG x, LONG y, ULONG modifiers)
{
    HostEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.modifiers = modifiers;
    return e;
}

HostEvent windowEvent(HostEventKind kind, HWND hwnd)
{
    HostEvent e;
    e.kind = kind;
    e.window = hwnd;
    return e;
}

} // namespace

std::unique_ptr<Host> createHeadlessHost()
{
    return std::make_unique<HeadlessHost>();
}

namespace headless {

bool active()
{
    return headlessHost() != nullptr;
}

void setScreenSize(LONG cx, LONG cy)
{
    // Each side falls back on its own: 800 by 0 gives 800 by 768.
    g_screenCx = cx > 0 ? cx : 1024;
    g_screenCy = cy > 0 ? cy : 768;
}

void setColorBitCount(int bits)
{
    g_colorBits = bits > 0 ? bits : 24;
}

uint64_t now()
{
    HeadlessHost* h = headlessHost();
    // 0 is also the clock's starting value, so ask active() to tell whether there is a host.
    return h ? h->now() : 0;
}

void advance(uint64_t ms)
{
    if (HeadlessHost* h = headlessHost())
        h->advance(ms);
}

void setStarvationHandler(StarvationHandler handler, void* data)
{
    g_starvation = handler;
    g_starvationData = data;
}

void mouseMove(LONG x, LONG y, ULONG modifiers)
{
    pushEvent(pointerEvent(HostEventKind::MouseMove, x, y, modifiers));
}

void mouseButton(int button, bool down, LONG x, LONG y, ULONG modifiers)
{
    HostEvent e = pointerEvent(HostEventKind::MouseButton, x, y, modifiers);
    e.button = button;
    e.down = down;
    pushEvent(std::move(e));
}

void click(int button, LONG x, LONG y, ULONG modifiers)
{
    // Press and release are both queued before the program handles either, so the release comes
    // even if the press changes the windows.
    mouseButton(button, true, x, y, modifiers);
    mouseButton(button, false, x, y, modifiers);
}

void wheel(LONG x, LONG y, int notchesY, int notchesX)
{
    HostEvent e = pointerEvent(HostEventKind::Wheel, x, y, 0);
    e.wheelY = notchesY;
    e.wheelX = notchesX;
    pushEvent(std::move(e));
}

void key(ULONG vk, ULONG chr, ULONG modifiers, bool down, ULONG scan)
{
    HostEvent e;
    e.kind = HostEventKind::Key;
    e.vk = vk;
    e.chr = chr;
    e.modifiers = modifiers;
    e.down = down;
    e.scan = scan;
    pushEvent(std::move(e));
}

void keyPress(ULONG vk, ULONG chr, ULONG modifiers)
{
    key(vk, chr, modifiers, true);
    key(vk, chr, modifiers, false);
}

void typeText(const std::string& utf8)
{
    // The whole string travels as one event, with no key events around it.
    HostEvent e;
    e.kind = HostEventKind::Text;
    e.text = utf8;
    pushEvent(std::move(e));
}

void compose(const std::string& utf8)
{
    HostEvent e;
    e.kind = HostEventKind::Compose;
    e.text = utf8;
    pushEvent(std::move(e));
}

void dropFiles(LONG x, LONG y, const std::vector<std::string>& utf8Paths)
{
    // Shares its event kind with dropText; the two differ only in whether files or text is filled.
    HostEvent e = pointerEvent(HostEventKind::Drop, x, y, 0);
    e.files = utf8Paths;
    pushEvent(std::move(e));
}

void dropText(LONG x, LONG y, const std::string& utf8)
{
    HostEvent e = pointerEvent(HostEventKind::Drop, x, y, 0);
    e.text = utf8;
    pushEvent(std::move(e));
}

void requestClose(HWND topLevel)
{
    // Only asks: the window's record stays until the program has its host destroy it.
    pushEvent(windowEvent(HostEventKind::Close, topLevel));
}

void requestActivate(HWND topLevel)
{
    pushEvent(windowEvent(HostEventKind::Activate, topLevel));
}

void userPlace(HWND topLevel, LONG x, LONG y, LONG cx, LONG cy)
{
    // The host keeps no positions itself (placeWindow does nothing), so the event is all that
    // carries the new place.
    HostEvent e = windowEvent(HostEventKind::Placed, topLevel);
    e.x = x;
    e.y = y;
    e.cx = cx;
    e.cy = cy;
    pushEvent(std::move(e));
}

void inject(const HostEvent& e)
{
    pushEvent(e);
}

void requestQuit()
{
    HostEvent e;
    e.kind = HostEventKind::Quit;
    pushEvent(std::move(e));
}

POINTL toDesktop(HWND hwnd, LONG x, LONG y)
{
    POINTL p{x, y};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
    return p;
}

namespace {

// Needs a target with a surface. Both coordinates are bottom-up until the final flip: with originY
// 10, y 5 and a surface 100 high, sy is 15 and the storage row 84. A point outside the surface
// gives 0xFFFFFFFF, which no 0x00RRGGBB pixel equals. The clip is not consulted, so a covered
// point gives whatever was drawn over it.
uint32_t surfacePixel(const WindowTarget& t, LONG x, LONG y)
{
    LONG sx = t.originX + x;
    LONG sy = t.originY + y;
    if (sx < 0 || sy < 0 || sx >= t.surface->width || sy >= t.surface->height)
        return 0xFFFFFFFFu;
    return t.surface->row(surfaceRow(t.surface->height, sy))[sx];
}

} // namespace

bool windowPixels(HWND hwnd, Surface* out)
{
    Window* w = findWindow(hwnd);
    WindowTarget t;
    // A hidden top-level window can have a valid target with a null surface, hence the separate
    // test.
    if (!w || !out || !windowTarget(hwnd, &t) || !t.surface)
        return false;
    out->resize(w->cx, w->cy, 0);
    for (LONG y = 0; y < w->cy; ++y) {
        // The copy is stored top-down as well, so window row 0 lands in its last row. Points
        // beyond the surface are copied as 0xFFFFFFFF.
        uint32_t* row = out->row(surfaceRow(out->height, y));
        for (LONG x = 0; x < w->cx; ++x)
            row[x] = surfacePixel(t, x, y);
    }
    return true;
}

uint32_t pixelAt(HWND hwnd, LONG x, LONG y)
{
    WindowTarget t;
    if (!windowTarget(hwnd, &t) || !t.surface)
        return 0xFFFFFFFFu;
    return surfacePixel(t, x, y);
}

bool screenPixels(Surface* out)
{
    // Unlike the two readers above, this one insists on the headless host.
    if (!out || !active())
        return false;
    composeScreen(out);
    return true;
}

std::vector<Beep> beeps()
{
    HeadlessHost* h = headlessHost();
    return h ? h->beepsCopy() : std::vector<Beep>{};
}

const std::vector<std::string>& clipboardLog()
{
    // Something lasting to refer to when there is no host. With a host the caller gets the live
    // log, which grows with later calls and is emptied by clearLogs.
    static const std::vector<std::string> none;
    HeadlessHost* h = headlessHost();
    return h ? h->clipboardLog_ : none;
}

const std::vector<HPOINTER>& pointerLog()
{
    static const std::vector<HPOINTER> none;
    HeadlessHost* h = headlessHost();
    return h ? h->pointerLog_ : none;
}

const std::vector<std::string>& messageBoxes()
{
    static const std::vector<std::string> none;
    HeadlessHost* h = headlessHost();
    return h ? h->messageBoxes_ : none;
}

void clearLogs()
{
    if (HeadlessHost* h = headlessHost())
        h->clearLogs();
}

std::string clipboard()
{
    HeadlessHost* h = headlessHost();
    return h ? h->clipboard_ : std::string();
}

void setClipboard(const std::string& utf8)
{
    if (HeadlessHost* h = headlessHost())
        h->clipboard_ = utf8;
}

bool isShownOnDesktop(HWND topLevel)
{
    HeadlessHost* h = headlessHost();
    // A missing host and an unknown window both end as null, and so read as not shown.
    const DesktopWindow* d = h ? h->desktopWindow(topLevel) : nullptr;
    return d && d->shown;
}

std::string titleOf(HWND topLevel)
{
    HeadlessHost* h = headlessHost();
    const DesktopWindow* d = h ? h->desktopWindow(topLevel) : nullptr;
    return d ? d->title : std::string();
}

HWND desktopOwnerOf(HWND topLevel)
{
    HeadlessHost* h = headlessHost();
    const DesktopWindow* d = h ? h->desktopWindow(topLevel) : nullptr;
    return d ? d->owner : 0;
}

HWND desktopKeyboardFocus()
{
    HeadlessHost* h = headlessHost();
    return h ? h->keyboardFocus_ : 0;
}

int presentCount(HWND topLevel)
{
    HeadlessHost* h = headlessHost();
    const DesktopWindow* d = h ? h->desktopWindow(topLevel) : nullptr;
    return d ? d->presents : 0;
}

bool textInputOn()
{
    HeadlessHost* h = headlessHost();
    return h && h->textInput_;
}

RECTL textInputRect()
{
    HeadlessHost* h = headlessHost();
    return h ? h->textRect_ : RECTL{0, 0, 0, 0};
}

} // namespace headless

} // namespace os2
