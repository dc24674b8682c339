// Window words and window text.
//
// Words from index 0 up are the class's: one pointer-sized word for each 4
// bytes the class asked for, so a class that reserved "4 bytes" for a
// pointer can keep one. A word is addressed by its byte index, a multiple
// of 4; a USHORT at index 4k+2 is the upper half of the word's low 32 bits.
// Negative indexes are the window's own fields (QWL_STYLE, QWS_ID, ...).
#include "os2/core/core.h"

namespace os2 {

namespace {

uintptr_t* wordAt(Window* w, LONG index)
{
    if (index < 0)
        return nullptr;
    size_t slot = static_cast<size_t>(index) / 4;
    return slot < w->words.size() ? &w->words[slot] : nullptr;
}

} // namespace

} // namespace os2

using namespace os2;

ULONG WinQueryWindowULong(HWND hwnd, LONG index)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case QWL_STYLE:
        return w->style;
    case QWS_ID:
        return w->id;
    case QWL_HMQ:
        return core() ? static_cast<ULONG>(core()->hmq) : 0;
    default:
        break;
    }
    uintptr_t* word = wordAt(w, index);
    return word && index % 4 == 0 ? static_cast<ULONG>(*word) : 0;
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul)
{
    Window* w = findWindow(hwnd);
    if (!w || !w->parent)
        return FALSE;
    if (index == QWL_STYLE) {
        // The bits change and nothing else happens, as with the platform.
        if ((w->style ^ ul) & (WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS))
            bumpGeneration();
        w->style = ul;
        return TRUE;
    }
    if (index == QWS_ID) {
        w->id = ul;
        return TRUE;
    }
    uintptr_t* word = wordAt(w, index);
    if (!word || index % 4 != 0)
        return FALSE;
    *word = (*word & ~uintptr_t{0xFFFFFFFFu}) | ul;
    return TRUE;
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    if (index == QWS_ID)
        return static_cast<USHORT>(w->id);
    uintptr_t* word = wordAt(w, index);
    if (!word || index % 2 != 0)
        return 0;
    return static_cast<USHORT>(*word >> (index % 4 * 8));
}

BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us)
{
    Window* w = findWindow(hwnd);
    if (!w || !w->parent)
        return FALSE;
    if (index == QWS_ID) {
        w->id = us;
        return TRUE;
    }
    uintptr_t* word = wordAt(w, index);
    if (!word || index % 2 != 0)
        return FALSE;
    int shift = index % 4 * 8;
    *word = (*word & ~(uintptr_t{0xFFFF} << shift)) | (uintptr_t{us} << shift);
    return TRUE;
}

PVOID WinQueryWindowPtr(HWND hwnd, LONG index)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return nullptr;
    if (index == QWP_PFNWP)
        return reinterpret_cast<PVOID>(w->proc);
    uintptr_t* word = wordAt(w, index);
    return word && index % 4 == 0 ? reinterpret_cast<PVOID>(*word) : nullptr;
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p)
{
    Window* w = findWindow(hwnd);
    if (!w || !w->parent)
        return FALSE;
    if (index == QWP_PFNWP) {
        if (!p)
            return FALSE;
        w->proc = reinterpret_cast<PFNWP>(p);
        return TRUE;
    }
    uintptr_t* word = wordAt(w, index);
    if (!word || index % 4 != 0)
        return FALSE;
    *word = reinterpret_cast<uintptr_t>(p);
    return TRUE;
}

// Text goes through the window's procedure, so a control may keep it itself.
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText)
{
    if (!findWindow(hwnd))
        return FALSE;
    std::string text = pszText ? pszText : "";
    WNDPARAMS wp{};
    wp.fsStatus = WPM_TEXT;
    wp.cchText = static_cast<ULONG>(text.size());
    wp.pszText = text.data();
    return sendMessage(hwnd, WM_SETWINDOWPARAMS, MPFROMP(&wp), 0) ? TRUE : FALSE;
}

LONG WinQueryWindowTextLength(HWND hwnd)
{
    if (!findWindow(hwnd))
        return 0;
    WNDPARAMS wp{};
    wp.fsStatus = WPM_CCHTEXT;
    if (!sendMessage(hwnd, WM_QUERYWINDOWPARAMS, MPFROMP(&wp), 0))
        return 0;
    return static_cast<LONG>(wp.cchText);
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer)
{
    if (!pchBuffer || cchBufferMax <= 0)
        return 0;
    pchBuffer[0] = '\0';
    if (!findWindow(hwnd))
        return 0;
    WNDPARAMS wp{};
    wp.fsStatus = WPM_TEXT;
    wp.cchText = static_cast<ULONG>(cchBufferMax);
    wp.pszText = pchBuffer;
    if (!sendMessage(hwnd, WM_QUERYWINDOWPARAMS, MPFROMP(&wp), 0))
        return 0;
    return static_cast<LONG>(wp.cchText);
}
