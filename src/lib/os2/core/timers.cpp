// Timers on the loop's monotonic clock (the host's; the headless host's
// clock is virtual and moved by tests). A due timer yields one WM_TIMER
// when a retrieval reaches it; however many intervals passed, the expiries
// coalesce into that one message, and the timer keeps its phase.
#include "os2/core/core.h"

#include <algorithm>

namespace os2 {

namespace {

constexpr ULONG kLastSystemTimerId = 0x7FFF;

bool timerPassesFilter(const Timer& t, HWND filter)
{
    if (filter == 0)
        return true;
    Window* w = findWindow(t.hwnd);
    Window* f = findWindow(filter);
    return w && f && isDescendantOf(w, f);
}

bool timerMessagesWanted(ULONG first, ULONG last)
{
    if (first == 0 && last == 0)
        return true;
    if (first <= last)
        return WM_TIMER >= first && WM_TIMER <= last;
    return WM_TIMER <= last || WM_TIMER >= first;
}

void reschedule(Timer& t, uint64_t now)
{
    if (t.interval == 0) {
        t.due = now;
        return;
    }
    if (t.due > now)
        return;
    uint64_t periods = (now - t.due) / t.interval + 1;
    t.due += periods * t.interval;
}

// The id for a timer without a window: below 0x8000, unique among the
// running timers, and not soon reused, so a stale WM_TIMER rarely meets a
// new timer of the same id.
ULONG chooseSystemId(Core& c)
{
    for (ULONG tries = 0; tries < kLastSystemTimerId; ++tries) {
        ULONG id = c.nextTimerId;
        c.nextTimerId = id >= kLastSystemTimerId ? 1 : id + 1;
        bool used = std::any_of(c.timers.begin(), c.timers.end(),
                                [id](const Timer& t) { return t.hwnd == 0 && t.id == id; });
        if (!used)
            return id;
    }
    return 0;
}

} // namespace

bool nextTimerMessage(HWND filter, ULONG first, ULONG last, bool remove, QMSG* out)
{
    Core* c = core();
    if (!c || !timerMessagesWanted(first, last))
        return false;
    uint64_t now = c->host->now();
    Timer* best = nullptr;
    for (Timer& t : c->timers) {
        if (t.due > now || !timerPassesFilter(t, filter))
            continue;
        if (!best || t.due < best->due || (t.due == best->due && t.order < best->order))
            best = &t;
    }
    if (!best)
        return false;
    *out = QMSG{best->hwnd, WM_TIMER, MPFROMLONG(best->id), 0, 0, {0, 0}, 0};
    stampMessage(*out);
    if (remove)
        reschedule(*best, now);
    return true;
}

int64_t msUntilNextTimer(HWND filter, ULONG first, ULONG last)
{
    Core* c = core();
    if (!c || !timerMessagesWanted(first, last))
        return -1;
    uint64_t now = c->host->now();
    int64_t best = -1;
    for (const Timer& t : c->timers) {
        if (!timerPassesFilter(t, filter))
            continue;
        int64_t wait = t.due > now ? static_cast<int64_t>(t.due - now) : 0;
        if (best < 0 || wait < best)
            best = wait;
    }
    return best;
}

void stopWindowTimers(HWND hwnd)
{
    Core* c = core();
    if (!c || hwnd == 0)
        return;
    c->timers.erase(std::remove_if(c->timers.begin(), c->timers.end(),
                                   [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                    c->timers.end());
}

} // namespace os2

using namespace os2;

ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout)
{
    Core* c = core();
    if (!c || hab != c->hab)
        return 0;
    if (hwnd != 0) {
        Window* w = findWindow(hwnd);
        if (!w || !w->parent || idTimer == 0 || idTimer > kLastSystemTimerId)
            return 0;
    }
    uint64_t now = c->host->now();
    if (hwnd != 0) {
        // Starting a window's timer again restarts it with the new interval.
        for (Timer& t : c->timers) {
            if (t.hwnd == hwnd && t.id == idTimer) {
                t.interval = dtTimeout;
                t.due = now + dtTimeout;
                return idTimer;
            }
        }
    }
    ULONG id = hwnd != 0 ? idTimer : chooseSystemId(*c);
    if (id == 0)
        return 0;
    Timer t;
    t.hwnd = hwnd;
    t.id = id;
    t.interval = dtTimeout;
    t.due = now + dtTimeout;
    t.order = ++c->timerOrder;
    c->timers.push_back(t);
    return id;
}

BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer)
{
    Core* c = core();
    if (!c || hab != c->hab)
        return FALSE;
    auto it = std::find_if(c->timers.begin(), c->timers.end(),
                           [hwnd, idTimer](const Timer& t) { return t.hwnd == hwnd && t.id == idTimer; });
    if (it == c->timers.end())
        return FALSE;
    c->timers.erase(it);
    return TRUE;
}

ULONG WinGetCurrentTime(HAB hab)
{
    Core* c = core();
    if (!c || hab != c->hab)
        return 0;
    return static_cast<ULONG>(c->host->now());
}
