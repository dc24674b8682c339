// The application object: initialisation, arguments, the message loop with
// idle procedures, timers and the window timer, quitting, the splash.
#include "support/window_spy.h"

#include "w2/wAppl.h"
#include "w2/wWidget.h"

#include <os2gpi.h>

#include "os2/gpi/bitmap.h"

#include <memory>
#include <string>
#include <vector>

namespace {

namespace hl = os2::headless;

// Drives one wAppl through whole runs of its message loop on the headless window system, where
// time is a virtual clock and messages can be queued in advance. The fixture starts the
// application and registers a window class whose procedure records what it receives in the shared
// spy state, which is why that state is cleared before and after each test. Callbacks write to a
// Log through record(), which ends the run after a set number of calls; other tests queue the quit
// before run(), so that the loop returns.
class Appl : public ::testing::Test {
protected:
    // The order matters: the environment variable selects the host that init() starts, and the
    // anchor block needed to register the class is fetched only after init() has succeeded.
    void SetUp() override
    {
        setenv("QLM_HEADLESS", "1", 1);
        spy::state() = spy::State{};
        appl = std::make_unique<wAppl>();
        ASSERT_EQ(appl->init(), 0);
        hab = wAppl::anchorBlock();
        ASSERT_TRUE(WinRegisterClass(hab, "Spy", spy::spyProc, 0, 8));
    }
    // The application goes first, so that anything its end still sends to the spy windows is wiped
    // with the rest of the state.
    void TearDown() override
    {
        appl.reset();
        spy::state() = spy::State{};
        hl::setStarvationHandler(nullptr, nullptr);
    }
    // The name is entered only once the handle is known, so messages sent during creation are
    // recorded before it. The tests here trace WM_TIMER and WM_CLOSE, which come later.
    HWND spyWindow(const char* name)
    {
        HWND h = WinCreateWindow(HWND_DESKTOP, "Spy", name, 0, 0, 0, 10, 10, 0, HWND_TOP, 0, nullptr, nullptr);
        spy::state().names[h] = name;
        return h;
    }
    std::unique_ptr<wAppl> appl;
    HAB hab = 0;
};

// What the callbacks of a test did, in order.
struct Log {
    // Must be set whenever quitAfter is, since record() calls through it.
    wAppl* appl = nullptr;
    std::vector<std::string> calls;
    // Number of recorded calls after which the run ends; 0 leaves the run alone.
    int quitAfter = 0;
    int removeSelfAfter = 0;
    int lastId = 0;
};

// The call is stored before the count is compared, so with quitAfter at 3 the third call itself
// asks for the end.
void record(Log* log, const char* what, int id)
{
    log->calls.push_back(what);
    log->lastId = id;
    if (log->quitAfter && static_cast<int>(log->calls.size()) >= log->quitAfter)
        log->appl->quit();
}

// The expected five calls are three of the newer procedure, which then removes itself, and two of
// the older one, which takes over and reaches quitAfter.
TEST_F(Appl, OnlyTheNewestIdleProcedureRunsUntilItIsRemoved)
{
    struct Idles {
        Log log;
        int first = 0, second = 0, secondRuns = 0;
    } s;
    s.log.appl = appl.get();
    s.log.quitAfter = 5;
    s.first = appl->addIdle([](int id, void* d) { record(&static_cast<Idles*>(d)->log, "first", id); }, &s);
    s.second = appl->addIdle(
        [](int id, void* d) {
            Idles* s = static_cast<Idles*>(d);
            record(&s->log, "second", id);
            // Removal happens inside the procedure's own callback, so the loop has to survive its
            // list changing during the call.
            if (++s->secondRuns == 3)
                s->log.appl->removeIdle(id);
        },
        &s);
    EXPECT_EQ(s.second, s.first + 1);
    appl->run();
    EXPECT_EQ(s.log.calls, (std::vector<std::string>{"second", "second", "second", "first", "first"}));
    EXPECT_EQ(s.log.lastId, s.first);
    appl->removeIdle(12345);   // unknown: nothing happens
}

// Each idle call moves the clock by 10 and the timer is due every 100, so ten idle calls lead to
// each tick: three ticks make 300 on the clock and 30 idle calls. The idle procedure isn't logged,
// so quitAfter counts ticks only.
TEST_F(Appl, DueTimersPreemptIdleProceduresAndCallTheirCallbacks)
{
    struct Both {
        Log log;
        int idles = 0;
    } s;
    s.log.appl = appl.get();
    s.log.quitAfter = 3;
    int timer = appl->addTimer(100, [](int id, void* d) { record(&static_cast<Both*>(d)->log, "timer", id); }, &s);
    ASSERT_NE(timer, 0);
    // The idle procedure moves the virtual clock, as time passing would.
    appl->addIdle(
        [](int, void* d) {
            ++static_cast<Both*>(d)->idles;
            hl::advance(10);
        },
        &s);
    uint64_t start = hl::now();
    appl->run();
    EXPECT_EQ(s.log.calls.size(), 3u);
    EXPECT_EQ(s.log.lastId, timer);
    EXPECT_EQ(hl::now() - start, 300u);
    EXPECT_EQ(s.idles, 30);

    // A hand-made message without a window, carrying the timer's id in mp1. The result is 0 while
    // that id has an entry and -1 once it is removed, which leaves the message to ordinary
    // dispatching.
    QMSG q{0, WM_TIMER, MPFROMLONG(timer), 0, 0, {0, 0}, 0};
    EXPECT_EQ(appl->dispatchTimer(&q), 0);
    appl->removeTimer(timer);
    EXPECT_EQ(appl->dispatchTimer(&q), -1);
    EXPECT_FALSE(WinStopTimer(hab, 0, timer));   // the timer was stopped
}

// The window's timer fires at 50 and 100 before the callback at 120 ends the run, hence two traced
// messages. The timer without a window reaches no spy and must not reach the callback either.
TEST_F(Appl, TimerMessagesOfNoEntryAreDispatchedAsUsual)
{
    HWND target = spyWindow("target");
    // A timer of nobody's and a window's own timer run beside a callback's.
    ULONG stray = WinStartTimer(hab, 0, 0, 50);
    WinStartTimer(hab, target, 9, 50);
    Log log;
    log.appl = appl.get();
    log.quitAfter = 1;
    appl->addTimer(120, [](int id, void* d) { record(static_cast<Log*>(d), "timer", id); }, &log);
    appl->run();
    EXPECT_EQ(log.calls.size(), 1u);
    EXPECT_NE(log.lastId, static_cast<int>(stray));
    EXPECT_EQ(spy::traceText({WM_TIMER}), "WM_TIMER target, WM_TIMER target");
}

TEST_F(Appl, TheWindowTimerGoesToItsTargetAndANewOneReplacesIt)
{
    HWND a = spyWindow("a");
    HWND b = spyWindow("b");
    // A missing window or a zero interval is refused with 0, the same value that the later checks
    // treat as failure.
    EXPECT_EQ(appl->startWindowTimer(0, 100), 0);
    EXPECT_EQ(appl->startWindowTimer(a, 0), 0);
    int first = appl->startWindowTimer(a, 100);
    ASSERT_NE(first, 0);
    int second = appl->startWindowTimer(b, 100);
    ASSERT_NE(second, 0);
    EXPECT_FALSE(WinStopTimer(hab, 0, first));   // the first was stopped
    Log log;
    log.appl = appl.get();
    log.quitAfter = 1;
    // Ends the run at 350, after the ticks at 100, 200 and 300. Any message for the first window
    // would show that its timer had outlived the replacement.
    appl->addTimer(350, [](int id, void* d) { record(static_cast<Log*>(d), "end", id); }, &log);
    appl->run();
    EXPECT_EQ(spy::traceText({WM_TIMER}), "WM_TIMER b, WM_TIMER b, WM_TIMER b");
    auto timers = spy::messagesOf(WM_TIMER);
    EXPECT_EQ(USHORT1FROMMP(timers[0].mp1), static_cast<ULONG>(second));
    EXPECT_EQ(appl->stopWindowTimer(), 1);
    EXPECT_EQ(appl->stopWindowTimer(), 0);
}

TEST_F(Appl, ArgumentsAreCopiesAndOutOfRangeIndexesDoNothing)
{
    const char* argv[] = {"/opt/qm/bin/qm", "-r", "/srv", "page.html"};
    appl->setArgs(argv, 4);
    ASSERT_EQ(appl->argCount(), 4);
    EXPECT_NE(appl->getArg(0), argv[0]);
    EXPECT_STREQ(appl->getArg(3), "page.html");
    EXPECT_EQ(appl->getArg(-1), nullptr);
    EXPECT_EQ(appl->getArg(4), nullptr);
    appl->removeArg(4);
    appl->removeArg(-1);
    EXPECT_EQ(appl->argCount(), 4);
    // Removal closes the gap: "/srv" moves from index 2 to 1 and "page.html" from 3 to 2.
    appl->removeArg(1);
    ASSERT_EQ(appl->argCount(), 3);
    EXPECT_STREQ(appl->getArg(1), "/srv");
    EXPECT_STREQ(appl->getArg(2), "page.html");
    // A null array empties the list whatever count comes with it.
    appl->setArgs(nullptr, 3);
    EXPECT_EQ(appl->argCount(), 0);
    appl->setArgs(argv, 0);
    EXPECT_EQ(appl->argCount(), 0);

    EXPECT_EQ(appl->name(), nullptr);
    appl->setName("qm");
    // A null name leaves the earlier one in place.
    appl->setName(nullptr);
    EXPECT_STREQ(appl->name(), "qm");
}

// A top-level widget with a spy window of its own.
class WindowWidget : public wWidget {
public:
    // The null parent makes the widget top-level. The name is kept as a pointer, so the caller's
    // string must outlive the widget.
    explicit WindowWidget(const char* name) : wWidget(nullptr), name_(name) {}
    int create() override
    {
        window_ = WinCreateWindow(HWND_DESKTOP, "Spy", name_, 0, 0, 0, 10, 10, 0, HWND_TOP, id(), nullptr, nullptr);
        spy::state().names[window_] = name_;
        return window_ != 0;
    }
    int shows = 0;
    void show() override
    {
        ++shows;
        wWidget::show();
    }

private:
    const char* name_;
};

// The widget without a window stays in the list and has to be passed over. All three are locals,
// so they are gone before TearDown ends the application.
TEST_F(Appl, QuitClosesEveryTopLevelWidgetsWindowInListOrder)
{
    WindowWidget first("first");
    WindowWidget noWindow("noWindow");
    WindowWidget last("last");
    first.create();
    last.create();
    hl::requestQuit();
    appl->run();
    // The list is newest first.
    EXPECT_EQ(spy::traceText({WM_CLOSE}), "WM_CLOSE last, WM_CLOSE first");
    EXPECT_FALSE(appl->isRunning());
}

// The spy window belongs to no widget, so it gets no WM_CLOSE: quitting goes through the widgets,
// not through the desktop's windows.
TEST_F(Appl, QuitWithoutTopLevelWidgetsJustEndsTheRun)
{
    HWND w = spyWindow("w");
    WinPostMsg(0, WM_QUIT, 0, 0);
    appl->run();
    EXPECT_EQ(spy::traceText({WM_CLOSE}), "");
    (void)w;
}

// The quit is already queued, yet the widget is shown first. The pointer is cleared afterwards, so
// the second run leaves the count at 1.
TEST_F(Appl, AWidgetToShowIsShownOnceAtTheStartOfTheNextRun)
{
    WindowWidget dialog("dialog");
    dialog.create();
    appl->setWidgetToShow(&dialog);
    hl::requestQuit();
    appl->run();
    EXPECT_EQ(dialog.shows, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(appl->widgetToShow(), nullptr);
    hl::requestQuit();
    appl->run();
    EXPECT_EQ(dialog.shows, 1);
}

// Had the early quit been remembered, the run would have ended before the ticks at 10 and 20.
TEST_F(Appl, QuitOutsideARunDoesNotStopTheNextOne)
{
    appl->quit();
    Log log;
    log.appl = appl.get();
    log.quitAfter = 2;
    appl->addTimer(10, [](int id, void* d) { record(static_cast<Log*>(d), "t", id); }, &log);
    appl->run();
    EXPECT_EQ(log.calls.size(), 2u);
}

TEST_F(Appl, InitialisingTwiceStartsTheWindowSystemOnce)
{
    HWND working = wAppl::workingWindow();
    HPS desktop = wAppl::desktopPS();
    ASSERT_NE(working, 0u);
    ASSERT_NE(desktop, 0u);
    EXPECT_FALSE(WinIsWindowVisible(working));
    EXPECT_NE(appl->applicationPointer(), 0u);
    EXPECT_EQ(appl->init(), 0);
    EXPECT_EQ(wAppl::workingWindow(), working);
    EXPECT_EQ(wAppl::desktopPS(), desktop);
    EXPECT_EQ(wAppl::instance(), appl.get());
}

TEST_F(Appl, FailingWindowSystemSaysSoInAMessageBox)
{
    appl.reset();   // ends the window system
    // Without the headless host and without a display the real host cannot
    // start; a developer's shell may have a display, so hide it for the call.
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY"};
    // Copies are needed because unsetenv may invalidate what getenv returned; the flags beside
    // them tell an unset variable from an empty one.
    std::string saved[2];
    bool had[2] = {};
    for (int i = 0; i < 2; ++i) {
        const char* value = getenv(names[i]);
        had[i] = value != nullptr;
        if (value)
            saved[i] = value;
        unsetenv(names[i]);
    }
    unsetenv("QLM_HEADLESS");
    wAppl failing;
    testing::internal::CaptureStderr();
    // A non-fatal check, so the environment is restored for the following tests even when it
    // fails.
    EXPECT_EQ(failing.init(), -1);
    std::string err = testing::internal::GetCapturedStderr();
    setenv("QLM_HEADLESS", "1", 1);
    for (int i = 0; i < 2; ++i) {
        if (had[i])
            setenv(names[i], saved[i].c_str(), 1);
    }
    EXPECT_NE(err.find("wAppl: Cannot Get HAB\n"), std::string::npos) << err;
}

TEST_F(Appl, TheSplashIsCentredAtTheBitmapsSizeAndShowsIt)
{
    ASSERT_EQ(appl->showSplash(), 1);
    HWND splash = WinQueryWindow(HWND_DESKTOP, QW_TOP);
    ASSERT_NE(splash, 0u);
    char cls[16] = {};
    WinQueryClassName(splash, sizeof cls, cls);
    EXPECT_STREQ(cls, "wAppl");
    SWP swp;
    WinQueryWindowPos(splash, &swp);
    HPS ps = WinGetPS(splash);
    HBITMAP bmp = GpiLoadBitmap(ps, 0, QLM_BMP_SPLASH, 0, 0);
    BITMAPINFOHEADER info{};
    // The query reads this size to know how much of the structure it may fill, so it is set
    // beforehand.
    info.cbFix = sizeof info;
    ASSERT_TRUE(GpiQueryBitmapParameters(bmp, &info));
    EXPECT_EQ(swp.cx, info.cx);
    EXPECT_EQ(swp.cy, info.cy);
    // The headless screen is 1024 by 768; a bitmap of 400 by 300, for example, would be placed at
    // 312, 234.
    EXPECT_EQ(swp.x, (1024 - info.cx) / 2);
    EXPECT_EQ(swp.y, (768 - info.cy) / 2);
    EXPECT_TRUE(WinIsWindowVisible(splash));

    // The window shows the bitmap, pixel for pixel.
    os2::Surface shown;
    ASSERT_TRUE(hl::windowPixels(splash, &shown));
    os2::Bitmap* picture = os2::bitmapOf(bmp);
    ASSERT_NE(picture, nullptr);
    // The picture belongs to the loaded bitmap, so the bitmap is deleted only after this
    // comparison.
    EXPECT_EQ(shown.pixels, picture->pixels.pixels);
    GpiDeleteBitmap(bmp);
    WinReleasePS(ps);

    EXPECT_EQ(appl->showSplash(), 1);   // again: the same window
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), splash);
    appl->hideSplash();
    EXPECT_FALSE(WinIsWindow(hab, splash));
    // With no splash left, hiding again must do nothing.
    appl->hideSplash();
}

// A result of 0 means that no watcher was added, and removing one that never existed has to be
// harmless.
TEST_F(Appl, InputWatchersAreNotOffered)
{
    EXPECT_EQ(appl->addInput(3, nullptr, nullptr), 0);
    appl->removeInput(3);
}

} // namespace
