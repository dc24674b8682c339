// Accelerator tables. A key press retrieved from the queue is matched
// against the tables of the frames around its window, the nearest first,
// then against the queue's table; a match replaces it with the command
// message, addressed to the frame whose table matched.
#include "os2/core/core.h"

#include <algorithm>
#include <cstring>

namespace os2 {

namespace {

ULONG lowerAscii(ULONG c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

bool matches(const ACCEL& a, ULONG flags, ULONG chr, ULONG vk)
{
    ULONG have = (flags & KC_SHIFT ? AF_SHIFT : 0) | (flags & KC_CTRL ? AF_CONTROL : 0) |
                 (flags & KC_ALT ? AF_ALT : 0);
    ULONG want = a.fs & (AF_SHIFT | AF_CONTROL | AF_ALT);
    if (a.fs & AF_VIRTUALKEY)
        return (flags & KC_VIRTUALKEY) && vk == a.key && have == want;
    if (a.fs & AF_CHAR) {
        // A character carries its shift state in itself ('!' is a shifted
        // '1'), so Shift is compared only when the entry names it.
        if (!(a.fs & AF_SHIFT))
            have &= ~AF_SHIFT;
        return chr != 0 && lowerAscii(chr) == lowerAscii(a.key) && have == want;
    }
    return false;
}

bool translateWith(HACCEL haccel, HWND target, QMSG* q)
{
    Core* c = core();
    auto it = c->accelTables.find(haccel);
    if (it == c->accelTables.end())
        return false;
    ULONG flags = USHORT1FROMMP(q->mp1);
    ULONG chr = USHORT1FROMMP(q->mp2);
    ULONG vk = USHORT2FROMMP(q->mp2);
    for (const ACCEL& a : it->second.entries) {
        if (!matches(a, flags, chr, vk))
            continue;
        q->hwnd = target;
        q->msg = a.fs & AF_SYSCOMMAND ? WM_SYSCOMMAND : a.fs & AF_HELP ? WM_HELP : WM_COMMAND;
        q->mp1 = MPFROMSHORT(a.cmd);
        q->mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
        return true;
    }
    return false;
}

bool isKeyPress(const QMSG* q)
{
    return q->msg == WM_CHAR && !(USHORT1FROMMP(q->mp1) & KC_KEYUP);
}

// The window system's own key, tried when no table matched: F10 enters the
// menu bar of the top-level frame the key's window lies in.
bool translateSystemKey(QMSG* q)
{
    ULONG flags = USHORT1FROMMP(q->mp1);
    if (!(flags & KC_VIRTUALKEY) || USHORT2FROMMP(q->mp2) != VK_F10 || (flags & (KC_SHIFT | KC_CTRL | KC_ALT)))
        return false;
    Window* top = topLevelOf(findWindow(q->hwnd));
    if (!isFrame(top) || !WinWindowFromID(top->handle, FID_MENU))
        return false;
    q->hwnd = top->handle;
    q->msg = WM_SYSCOMMAND;
    q->mp1 = MPFROMSHORT(SC_APPMENU);
    q->mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
    return true;
}

} // namespace

bool translateAccelerator(QMSG* q)
{
    Core* c = core();
    if (!c || !isKeyPress(q))
        return false;
    for (Window* w = findWindow(q->hwnd); w && w->parent; w = w->parent) {
        if (w->accel && translateWith(w->accel, w->handle, q))
            return true;
    }
    Window* active = findWindow(c->active);
    if (c->queueAccel && active && translateWith(c->queueAccel, active->handle, q))
        return true;
    return translateSystemKey(q);
}

} // namespace os2

using namespace os2;

HACCEL WinCreateAccelTable(HAB hab, PACCELTABLE pAccelTable)
{
    Core* c = core();
    if (!c || hab != c->hab || !pAccelTable)
        return 0;
    AccelTable t;
    t.codepage = pAccelTable->codepage;
    t.entries.assign(pAccelTable->aaccel, pAccelTable->aaccel + pAccelTable->cAccel);
    HACCEL h = ++c->nextAccel;
    c->accelTables[h] = std::move(t);
    return h;
}

BOOL WinDestroyAccelTable(HACCEL haccel)
{
    Core* c = core();
    if (!c || !c->accelTables.erase(haccel))
        return FALSE;
    for (auto& entry : c->windows) {
        if (entry.second->accel == haccel)
            entry.second->accel = 0;
    }
    if (c->queueAccel == haccel)
        c->queueAccel = 0;
    return TRUE;
}

ULONG WinCopyAccelTable(HACCEL haccel, PACCELTABLE pAccelTable, ULONG cbCopyMax)
{
    Core* c = core();
    if (!c)
        return 0;
    auto it = c->accelTables.find(haccel);
    if (it == c->accelTables.end())
        return 0;
    const AccelTable& t = it->second;
    const ULONG head = offsetof(ACCELTABLE, aaccel);
    const ULONG size = head + static_cast<ULONG>(t.entries.size() * sizeof(ACCEL));
    if (!pAccelTable)
        return size;
    if (cbCopyMax < head)
        return 0;
    // Only whole entries are copied; cAccel says how many.
    ULONG fit = std::min<ULONG>(static_cast<ULONG>(t.entries.size()), (cbCopyMax - head) / sizeof(ACCEL));
    pAccelTable->cAccel = static_cast<USHORT>(fit);
    pAccelTable->codepage = t.codepage;
    if (fit)
        std::memcpy(pAccelTable->aaccel, t.entries.data(), fit * sizeof(ACCEL));
    return head + fit * static_cast<ULONG>(sizeof(ACCEL));
}

BOOL WinSetAccelTable(HAB hab, HACCEL haccel, HWND hwndFrame)
{
    Core* c = core();
    if (!c || hab != c->hab || (haccel && !c->accelTables.count(haccel)))
        return FALSE;
    if (hwndFrame == 0) {
        c->queueAccel = haccel;
        return TRUE;
    }
    Window* w = findWindow(hwndFrame);
    if (!w || !w->parent)
        return FALSE;
    w->accel = haccel;
    return TRUE;
}

HACCEL WinQueryAccelTable(HAB hab, HWND hwndFrame)
{
    Core* c = core();
    if (!c || hab != c->hab)
        return 0;
    if (hwndFrame == 0)
        return c->queueAccel;
    Window* w = findWindow(hwndFrame);
    return w ? w->accel : 0;
}

BOOL WinTranslateAccel(HAB hab, HWND hwnd, HACCEL haccel, PQMSG pqmsg)
{
    Core* c = core();
    if (!c || hab != c->hab || !pqmsg || !isKeyPress(pqmsg) || !findWindow(hwnd))
        return FALSE;
    return translateWith(haccel, hwnd, pqmsg) ? TRUE : FALSE;
}
