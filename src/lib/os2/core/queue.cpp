// The message queue: sending, posting, and retrieving with the platform's
// priorities.
//
// Sent messages run at once, in the caller's stack, so sends nest freely.
// A retrieval takes, in this order: a posted message, an input message (made
// from the host's events when they are reached, so hit testing sees the
// windows as they are then), a WM_PAINT for a window that needs painting,
// and a WM_TIMER for a due timer. WM_PAINT and WM_TIMER are never stored:
// they are made while a window is invalid or a timer is due, which keeps
// one of each per window and per timer. Loops may nest.
#include "os2/core/core.h"

#include <algorithm>

namespace os2 {

namespace {

constexpr uint64_t kPresentEveryMs = 30;

bool inRange(ULONG msg, ULONG first, ULONG last)
{
    if (first == 0 && last == 0)
        return true;
    if (first <= last)
        return msg >= first && msg <= last;
    // A reversed range names the messages outside it.
    return msg <= last || msg >= first;
}

bool forWindow(HWND target, HWND filter)
{
    if (filter == 0)
        return true;
    Window* t = findWindow(target);
    Window* f = findWindow(filter);
    return t && f && isDescendantOf(t, f);
}

bool takeFrom(std::deque<QMSG>& q, HWND filter, ULONG first, ULONG last, bool remove, QMSG* out)
{
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!inRange(it->msg, first, last) || !forWindow(it->hwnd, filter))
            continue;
        *out = *it;
        if (remove)
            q.erase(it);
        return true;
    }
    return false;
}

bool takeInput(Core& c, HWND filter, ULONG first, ULONG last, bool remove, QMSG* out)
{
    collectHostEvents();
    for (;;) {
        if (takeFrom(c.input, filter, first, last, remove, out))
            return true;
        if (!translateNextHostEvent())
            return false;
    }
}

// One retrieval; FALSE when nothing waits that the filter lets through.
bool nextMessage(HWND filter, ULONG first, ULONG last, bool remove, QMSG* out)
{
    Core* c = core();
    if (!c)
        return false;
    if (takeFrom(c->posted, filter, first, last, remove, out))
        return true;
    if (takeInput(*c, filter, first, last, remove, out)) {
        if (remove)
            translateAccelerator(out);
        return true;
    }
    if (inRange(WM_PAINT, first, last) && nextPaintMessage(filter, out))
        return true;
    return nextTimerMessage(filter, first, last, remove, out);
}

} // namespace

void stampMessage(QMSG& q)
{
    Core* c = core();
    q.time = c ? static_cast<ULONG>(c->host->now()) : 0;
    q.ptl = c ? c->inputState.pointer : POINTL{0, 0};
    q.reserved = 0;
}

MRESULT sendMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    PFNWP proc = w->proc;
    if (!proc)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    return proc(hwnd, msg, mp1, mp2);
}

void postMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Core* c = core();
    if (!c)
        return;
    QMSG q{hwnd, msg, mp1, mp2, 0, {0, 0}, 0};
    stampMessage(q);
    c->posted.push_back(q);
}

void purgeMessages(HWND hwnd)
{
    Core* c = core();
    if (!c)
        return;
    auto gone = [hwnd](const QMSG& q) { return q.hwnd == hwnd; };
    c->posted.erase(std::remove_if(c->posted.begin(), c->posted.end(), gone), c->posted.end());
    c->input.erase(std::remove_if(c->input.begin(), c->input.end(), gone), c->input.end());
}

} // namespace os2

using namespace os2;

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return sendMessage(hwnd, msg, mp1, mp2);
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Core* c = core();
    if (!c || (hwnd != 0 && !findWindow(hwnd)))
        return FALSE;
    postMessage(hwnd, msg, mp1, mp2);
    return TRUE;
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Core* c = core();
    if (!c || hmq == 0 || hmq != c->hmq)
        return FALSE;
    postMessage(0, msg, mp1, mp2);
    return TRUE;
}

BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast)
{
    Core* c = core();
    if (!c || hab != c->hab || !pqmsg)
        return FALSE;
    for (;;) {
        if (nextMessage(hwndFilter, msgFilterFirst, msgFilterLast, true, pqmsg)) {
            if (c->presentPending && c->host->now() - c->lastPresent >= kPresentEveryMs)
                presentWindows(false);
            return pqmsg->msg == WM_QUIT ? FALSE : TRUE;
        }
        presentWindows(false);
        c->host->waitEvents(msUntilNextTimer(hwndFilter, msgFilterFirst, msgFilterLast));
    }
}

BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast, ULONG fl)
{
    Core* c = core();
    if (!c || hab != c->hab || !pqmsg)
        return FALSE;
    if (nextMessage(hwndFilter, msgFilterFirst, msgFilterLast, (fl & PM_REMOVE) != 0, pqmsg))
        return TRUE;
    presentWindows(false);
    return FALSE;
}

MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg)
{
    Core* c = core();
    if (!c || hab != c->hab || !pqmsg)
        return 0;
    Window* w = findWindow(pqmsg->hwnd);
    if (!w)
        return 0;
    HWND hwnd = pqmsg->hwnd;
    uint64_t updateBefore = w->updateSerial;
    MRESULT r = sendMessage(hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
    c->presentPending = true;
    if (pqmsg->msg == WM_CHAR && (USHORT1FROMMP(pqmsg->mp1) & KC_KEYUP)) {
        // The caret has moved by now: the input method follows it.
        updateConversionPos();
    }
    if (pqmsg->msg == WM_PAINT) {
        // A procedure that ignored its WM_PAINT would be sent it for ever.
        w = findWindow(hwnd);
        if (w && w->updateSerial == updateBefore)
            validateWindow(w, nullptr, false);
    }
    return r;
}
