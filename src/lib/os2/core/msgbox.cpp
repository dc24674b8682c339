// The message box. The program shows one only when the window system could
// not be started, so it must work without an anchor block and without a
// display: where the host cannot show a box, the caption and the text go to
// the standard error stream.
#include "os2/core/core.h"

#include "os2/text/cpconvert.h"

#include <cstdio>

namespace {

// The answer of a box nobody could see: its first button.
ULONG firstButton(ULONG style)
{
    switch (style & 0x000F) {
    case MB_RETRYCANCEL: return MBID_RETRY;
    case MB_ABORTRETRYIGNORE: return MBID_ABORT;
    case MB_YESNO:
    case MB_YESNOCANCEL: return MBID_YES;
    case MB_CANCEL: return MBID_CANCEL;
    case MB_ENTER:
    case MB_ENTERCANCEL: return MBID_ENTER;
    default: return MBID_OK;
    }
}

} // namespace

using namespace os2;

ULONG WinMessageBox(HWND, HWND, PCSZ pszText, PCSZ pszCaption, ULONG, ULONG flStyle)
{
    const char* text = pszText ? pszText : "";
    const char* caption = pszCaption ? pszCaption : "Error";
    if (Host* host = currentHost()) {
        std::string t, c;
        codePageToUtf8(text, std::char_traits<char>::length(text), &t);
        codePageToUtf8(caption, std::char_traits<char>::length(caption), &c);
        if (host->showMessageBox(c, t))
            return firstButton(flStyle);
    }
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return firstButton(flStyle);
}
