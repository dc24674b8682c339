// Test support for the window core: a headless window system per test, a
// spy window class that records every message it gets, and a tracer that
// writes the record as text ("WM_SIZE a" ...) for comparing sequences.
#ifndef QLM_TESTS_SUPPORT_WINDOW_SPY_H
#define QLM_TESTS_SUPPORT_WINDOW_SPY_H

#include <gtest/gtest.h>

#include <os2win.h>

#include "os2/host/headless.h"

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace spy {

struct Entry {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};

// Answers a message for one window; returning false passes it on to the
// default procedure.
using Handler = std::function<bool(HWND, ULONG, MPARAM, MPARAM, MRESULT*)>;

struct State {
    std::vector<Entry> trace;
    std::map<HWND, std::string> names;
    std::map<HWND, Handler> handlers;
};

inline State& state()
{
    static State s;
    return s;
}

inline MRESULT EXPENTRY spyProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    State& s = state();
    s.trace.push_back(Entry{hwnd, msg, mp1, mp2});
    auto h = s.handlers.find(hwnd);
    if (h != s.handlers.end()) {
        Handler handler = h->second;   // the handler may replace itself
        MRESULT r = 0;
        if (handler(hwnd, msg, mp1, mp2, &r))
            return r;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

inline const char* messageName(ULONG msg)
{
    static const std::map<ULONG, const char*> names = {
        {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_ENABLE, "WM_ENABLE"},
        {WM_SHOW, "WM_SHOW"}, {WM_SIZE, "WM_SIZE"}, {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_COMMAND, "WM_COMMAND"}, {WM_SYSCOMMAND, "WM_SYSCOMMAND"}, {WM_HELP, "WM_HELP"},
        {WM_PAINT, "WM_PAINT"}, {WM_TIMER, "WM_TIMER"}, {WM_CLOSE, "WM_CLOSE"}, {WM_QUIT, "WM_QUIT"},
        {WM_SETFOCUS, "WM_SETFOCUS"}, {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_FOCUSCHANGE, "WM_FOCUSCHANGE"},
        {WM_HITTEST, "WM_HITTEST"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"}, {WM_BUTTON1DOWN, "WM_BUTTON1DOWN"},
        {WM_BUTTON1UP, "WM_BUTTON1UP"}, {WM_BUTTON1DBLCLK, "WM_BUTTON1DBLCLK"},
        {WM_BUTTON2DOWN, "WM_BUTTON2DOWN"}, {WM_BUTTON2UP, "WM_BUTTON2UP"},
        {WM_BUTTON2DBLCLK, "WM_BUTTON2DBLCLK"}, {WM_BUTTON3DOWN, "WM_BUTTON3DOWN"},
        {WM_BUTTON3UP, "WM_BUTTON3UP"}, {WM_BEGINDRAG, "WM_BEGINDRAG"}, {WM_CHAR, "WM_CHAR"},
        {WM_QUERYCONVERTPOS, "WM_QUERYCONVERTPOS"}, {WM_PRESPARAMCHANGED, "WM_PRESPARAMCHANGED"},
        {WM_SETWINDOWPARAMS, "WM_SETWINDOWPARAMS"}, {WM_QUERYWINDOWPARAMS, "WM_QUERYWINDOWPARAMS"},
        {WM_VSCROLL, "WM_VSCROLL"}, {WM_HSCROLL, "WM_HSCROLL"}, {WM_ERASEBACKGROUND, "WM_ERASEBACKGROUND"},
    };
    auto it = names.find(msg);
    if (it != names.end())
        return it->second;
    if (msg >= WM_USER)
        return "WM_USER+";
    return "WM_?";
}

// "WM_X a, WM_Y b": the recorded messages (only those listed, when a list
// is given) with the names of their windows.
inline std::string traceText(std::initializer_list<ULONG> only = {})
{
    std::set<ULONG> keep(only);
    std::string out;
    for (const Entry& e : state().trace) {
        if (!keep.empty() && !keep.count(e.msg))
            continue;
        if (!out.empty())
            out += ", ";
        out += messageName(e.msg);
        if (e.msg >= WM_USER)
            out += std::to_string(e.msg - WM_USER);
        auto n = state().names.find(e.hwnd);
        out += " ";
        out += n != state().names.end() ? n->second : std::to_string(e.hwnd);
    }
    return out;
}

inline void clearTrace()
{
    state().trace.clear();
}

// The recorded messages of one kind, in order.
inline std::vector<Entry> messagesOf(ULONG msg)
{
    std::vector<Entry> out;
    for (const Entry& e : state().trace) {
        if (e.msg == msg)
            out.push_back(e);
    }
    return out;
}

// A headless window system for one test, with the spy class registered.
class Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("QLM_HEADLESS", "1", 1);
        state() = State{};
        hab = WinInitialize(0);
        ASSERT_NE(hab, 0u);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_TRUE(WinRegisterClass(hab, "Spy", spyProc, 0, 8));
    }

    void TearDown() override
    {
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        state() = State{};
        os2::headless::setStarvationHandler(nullptr, nullptr);
    }

    HWND create(HWND parent, const char* name, LONG x, LONG y, LONG cx, LONG cy,
                ULONG style = WS_VISIBLE, HWND owner = 0, ULONG id = 0)
    {
        HWND h = WinCreateWindow(parent, "Spy", name, style, x, y, cx, cy, owner, HWND_TOP, id, nullptr,
                                 nullptr);
        if (h)
            state().names[h] = name;
        return h;
    }

    void on(HWND hwnd, Handler handler) { state().handlers[hwnd] = std::move(handler); }

    // Takes every waiting message, dispatching each, without waiting.
    int pump()
    {
        QMSG q;
        int n = 0;
        while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
            WinDispatchMsg(hab, &q);
            ++n;
        }
        return n;
    }

    HAB hab = 0;
    HMQ hmq = 0;
};

} // namespace spy

#endif
