// Mouse pointers: the system pointers, pointers loaded from the program's
// resources, the pointer shown now, and the pointer's position and buttons.
#include "os2/core/core.h"

#include "os2/app/resources.h"

namespace os2 {

namespace {

// A system pointer's handle is this base plus its SPTR_ number, so number 1 becomes 0x5001. Loaded
// pointers and copies count up from 0x6000, and the gap between the two lets a handle's value
// alone tell which kind it is.
constexpr HPOINTER kSystemPointerBase = 0x5000;
constexpr HPOINTER kFirstLoadedPointer = 0x6000;

// The system pointers the desktop host has a cursor for.
const LONG kSystemPointers[] = {
    SPTR_ARROW, SPTR_TEXT, SPTR_WAIT, SPTR_SIZE, SPTR_MOVE, SPTR_SIZENWSE, SPTR_SIZENESW,
    SPTR_SIZEWE, SPTR_SIZENS, SPTR_APPICON, SPTR_ICONINFORMATION, SPTR_ICONQUESTION,
    SPTR_ICONERROR, SPTR_ICONWARNING, SPTR_ILLEGAL, SPTR_FILE, SPTR_FOLDER, SPTR_MULTFILE,
    SPTR_PROGRAM,
};

// Needs createSystemPointers to have set nextPointer. The counter only moves forward here, so
// destroying a pointer does not free its handle for the next one.
HPOINTER addPointer(Core& c, PointerRecord record)
{
    HPOINTER h = c.nextPointer++;
    c.pointers[h] = std::move(record);
    return h;
}

bool isSystemHandle(HPOINTER h)
{
    return h > kSystemPointerBase && h < kFirstLoadedPointer;
}

} // namespace

void createSystemPointers()
{
    Core* c = core();
    if (!c)
        return;
    for (LONG id : kSystemPointers) {
        PointerRecord r;
        r.systemId = id;
        c->pointers[kSystemPointerBase + id] = r;
    }
    c->nextPointer = kFirstLoadedPointer;
}

} // namespace os2

using namespace os2;

HPOINTER WinQuerySysPointer(HWND, LONG iptr, BOOL fCopy)
{
    Core* c = core();
    if (!c)
        return 0;
    auto it = c->pointers.find(kSystemPointerBase + iptr);
    // A copy keeps the systemId but gets a handle from 0x6000 up, which is why WinDestroyPointer
    // accepts it and refuses the shared original.
    if (iptr <= 0 || it == c->pointers.end())
        return 0;
    // A copy is the caller's to destroy.
    return fCopy ? addPointer(*c, it->second) : it->first;
}

HPOINTER WinLoadPointer(HWND, HMODULE hmod, ULONG idres)
{
    Core* c = core();
    const PointerResource* res = findPointerResource(idres);
    if (!c || hmod != 0 || !res)
        return 0;
    PointerRecord r;
    // The record takes its own copy of the pixels, width times height of them; a 32 by 32 pointer
    // copies 1024 elements.
    r.argb.assign(res->argb, res->argb + res->width * res->height);
    r.width = res->width;
    r.height = res->height;
    r.hotX = res->hotX;
    r.hotY = res->hotY;
    return addPointer(*c, std::move(r));
}

BOOL WinDestroyPointer(HPOINTER hptr)
{
    Core* c = core();
    // The range test comes before the erase, so a system pointer stays in the map. An unknown
    // handle erases nothing and also fails.
    if (!c || isSystemHandle(hptr) || !c->pointers.erase(hptr))
        return FALSE;
    // currentPointer still holds the erased handle here, so WinSetPointer sees a change and does
    // call the host.
    if (c->currentPointer == hptr) {
        // The pointer on the screen is gone: show the arrow instead.
        WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
    }
    return TRUE;
}

BOOL WinSetPointer(HWND, HPOINTER hptrNew)
{
    Core* c = core();
    if (!c)
        return FALSE;
    HostCursor cursor;
    // A zero handle skips the lookup and passes the host a default HostCursor.
    if (hptrNew) {
        auto it = c->pointers.find(hptrNew);
        if (it == c->pointers.end())
            return FALSE;
        const PointerRecord& r = it->second;
        cursor.systemId = r.systemId;
        // Borrowed from the record, not copied, so the record must stay in the map during
        // setCursor.
        cursor.argb = r.argb.empty() ? nullptr : r.argb.data();
        cursor.width = r.width;
        cursor.height = r.height;
        cursor.hotX = r.hotX;
        cursor.hotY = r.hotY;
    }
    // Tested after the lookup, so setting the current pointer again succeeds without calling the
    // host.
    if (hptrNew == c->currentPointer)
        return TRUE;
    c->currentPointer = hptrNew;
    c->host->setCursor(hptrNew, cursor);
    return TRUE;
}

HPOINTER WinQueryPointer(HWND)
{
    Core* c = core();
    return c ? c->currentPointer : 0;
}

BOOL WinQueryPointerPos(HWND, PPOINTL pptl)
{
    Core* c = core();
    if (!c || !pptl)
        return FALSE;
    *pptl = c->inputState.pointer;
    return TRUE;
}

// Keys other than the three buttons and Shift, Ctrl and Alt are reported as up.
LONG WinGetKeyState(HWND, LONG vkey)
{
    Core* c = core();
    if (!c)
        return 0;
    const InputState& st = c->inputState;
    bool down = false;
    switch (vkey) {
    case VK_BUTTON1: down = st.buttonDown[1]; break;
    case VK_BUTTON2: down = st.buttonDown[2]; break;
    case VK_BUTTON3: down = st.buttonDown[3]; break;
    case VK_SHIFT: down = (st.modifiers & KC_SHIFT) != 0; break;
    case VK_CTRL: down = (st.modifiers & KC_CTRL) != 0; break;
    case VK_ALT: down = (st.modifiers & KC_ALT) != 0; break;
    default: break;
    }
    // As a LONG this is positive 32768, so callers must test the bit, not the sign.
    return down ? 0x8000 : 0;
}
