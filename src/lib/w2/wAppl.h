// wAppl: the window layer's application object. It owns the connection to
// the window system (anchor block, message queue, an invisible working
// window with a device context and the desktop presentation space on it),
// runs the message loop, and offers the layers above timers with callbacks,
// idle procedures and one window timer whose messages go to a chosen
// window. It keeps the program's arguments and name, shows the start-up
// splash picture and holds the application's mouse pointer.
//
// One instance per process, built by the program entry before anything
// else of the window layer. Everything here runs on the user-interface
// thread; the process-wide state of the layer (below) is that thread's.
#ifndef QLM_W2_WAPPL_H
#define QLM_W2_WAPPL_H

#include <os2win.h>

#include <list>
#include <string>
#include <vector>

class wWidget;

// Timer and idle callbacks get the timer or idle id and their data.
typedef void (*wApplCallback)(int id, void* data);

class wAppl {
public:
    wAppl();
    ~wAppl();
    wAppl(const wAppl&) = delete;
    wAppl& operator=(const wAppl&) = delete;

    // 0 on success; -1 after a message box says what failed. The window
    // system is initialised only by the first successful call.
    int init();

    void setName(const char* name);
    const char* name() const { return hasName_ ? name_.c_str() : nullptr; }
    void setArgs(const char* const* argv, int argc);
    const char* getArg(int i) const;
    int argCount() const { return static_cast<int>(args_.size()); }
    void removeArg(int i);

    // One run of the message loop: until quit() or the quit message.
    void run();
    void quit() { running_ = 0; }
    bool isRunning() const { return running_ == 1; }

    int addTimer(int intervalMs, wApplCallback callback, void* data);
    void removeTimer(int id);
    int dispatchTimer(const QMSG* msg);
    int addIdle(wApplCallback callback, void* data);
    void removeIdle(int id);
    int startWindowTimer(HWND hwnd, int intervalMs);
    int stopWindowTimer();
    // There are no input watchers; the engine calls these and accepts it.
    int addInput(int id, wApplCallback callback, void* data);
    void removeInput(int id);

    int showSplash();
    void hideSplash();

    // A widget whose show operation runs once at the start of the next run
    // (a dialog that had to hide itself); null cancels.
    void setWidgetToShow(wWidget* widget) { widgetToShow_ = widget; }
    wWidget* widgetToShow() const { return widgetToShow_; }

    HPOINTER applicationPointer() const { return pointer_; }
    // The pointer a widget's pointer id names: kApplicationPointerId the
    // application's own pointer, any other that system pointer.
    static HPOINTER pointerFor(int id);
    static constexpr int kApplicationPointerId = 4;

    // The process-wide state of the window layer.
    static wAppl* instance();
    static HAB anchorBlock();
    static HMQ messageQueue();
    static HWND workingWindow();
    // The id and the target of the running window timer, 0 when none runs.
    static ULONG windowTimerId();
    static HWND windowTimerTarget();
    static HDC workingDC();
    // The presentation space on the working window; fonts are measured on it.
    static HPS desktopPS();

private:
    struct TimerEntry {
        ULONG id;
        int interval;
        wApplCallback callback;
        void* data;
    };
    struct IdleEntry {
        wApplCallback callback;
        void* data;
        int id;
    };

    void sendCloseToTopLevelWidgets();
    void dispatchWindowless(QMSG* msg);

    std::vector<std::string> args_;
    std::string name_;
    bool hasName_ = false;
    int running_ = 0;
    wWidget* widgetToShow_ = nullptr;
    std::list<TimerEntry> timers_;   // newest first
    std::list<IdleEntry> idles_;     // newest first
    HBITMAP splashBitmap_ = 0;
    HWND splashWindow_ = 0;
    HPOINTER pointer_ = 0;
};

#endif
