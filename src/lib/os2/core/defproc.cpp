// The default window procedure: what a window does with a message its own
// procedure leaves alone.
#include "os2/core/core.h"

#include <algorithm>
#include <cstring>

namespace os2 {

namespace {

MRESULT setWindowParams(Window* w, const WNDPARAMS* wp)
{
    if (!wp)
        return FALSE;
    if (wp->fsStatus & WPM_TEXT) {
        w->text.assign(wp->pszText ? wp->pszText : "", wp->pszText ? wp->cchText : 0);
        // Text stops at its first NUL, as a C string would.
        w->text.resize(std::strlen(w->text.c_str()));
    }
    return TRUE;
}

MRESULT queryWindowParams(const Window* w, WNDPARAMS* wp)
{
    if (!wp)
        return FALSE;
    if (wp->fsStatus & WPM_CCHTEXT)
        wp->cchText = static_cast<ULONG>(w->text.size());
    if ((wp->fsStatus & WPM_TEXT) && wp->pszText && wp->cchText > 0) {
        size_t n = std::min<size_t>(w->text.size(), wp->cchText - 1);
        std::memcpy(wp->pszText, w->text.data(), n);
        wp->pszText[n] = '\0';
        wp->cchText = static_cast<ULONG>(n);
    }
    if (wp->fsStatus & WPM_CBPRESPARAMS)
        wp->cbPresParams = 0;
    if (wp->fsStatus & WPM_CBCTLDATA)
        wp->cbCtlData = 0;
    return TRUE;
}

// Keys a window does not use go to its owner. Owners that own each other
// in a ring would pass a key round for ever: the walk stops after a while.
MRESULT passKeyToOwner(const Window* w, MPARAM mp1, MPARAM mp2)
{
    constexpr int kLongestOwnerChain = 64;
    static int depth = 0;   // user-interface thread only
    if (!w->owner || w->owner == w->handle || depth >= kLongestOwnerChain)
        return FALSE;
    ++depth;
    MRESULT r = sendMessage(w->owner, WM_CHAR, mp1, mp2);
    --depth;
    return r;
}

} // namespace

} // namespace os2

using namespace os2;

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    switch (msg) {
    case WM_CLOSE:
        WinPostMsg(0, WM_QUIT, 0, 0);
        return 0;
    case WM_PAINT:
        validateWindow(w, nullptr, false);
        return 0;
    case WM_CHAR:
        return passKeyToOwner(w, mp1, mp2);
    case WM_MOUSEMOVE:
        WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
        return TRUE;
    case WM_FOCUSCHANGE:
        sendMessage(hwnd, WM_SETFOCUS, mp1, MPFROMSHORT(SHORT1FROMMP(mp2)));
        return 0;
    case WM_HITTEST:
        return isEnabledDeep(w) ? HT_NORMAL : HT_ERROR;
    case WM_QUERYCONVERTPOS:
        return QCP_NOCONVERT;
    case WM_SETWINDOWPARAMS:
        return setWindowParams(w, static_cast<const WNDPARAMS*>(PVOIDFROMMP(mp1)));
    case WM_QUERYWINDOWPARAMS:
        return queryWindowParams(w, static_cast<WNDPARAMS*>(PVOIDFROMMP(mp1)));
    case WM_CONTROLPOINTER:
        return mp2;
    default:
        return 0;
    }
}
