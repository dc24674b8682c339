// The clipboard: text only, kept by the desktop host in UTF-8 and seen by
// the program in its code page. The bytes pass unchanged apart from the
// encoding (line ends included).
//
// Between WinOpenClipbrd and WinCloseClipbrd the program's changes are
// collected here and reach the host when it closes the clipboard, so that
// emptying and setting it makes one change on the desktop.
//
// User-interface thread only; the state below is reset when the window
// system ends (endClipboard).
#include "os2/app/services.h"
#include "os2/core/core.h"
#include "os2/text/cpconvert.h"

#include "os2dos.h"

#include <cstring>
#include <string>

namespace os2 {

namespace {

struct Clipboard {
    bool open = false;
    bool changed = false;         // emptied or set since it was opened
    void* data = nullptr;         // the block given with WinSetClipbrdData, owned here until closing
    std::string read;             // what WinQueryClipbrdData answered, in the code page
};

Clipboard g_clip;

void freeData()
{
    if (g_clip.data)
        DosFreeMem(g_clip.data);
    g_clip.data = nullptr;
}

bool usable(HAB hab)
{
    Core* c = core();
    return c && hab == c->hab;
}

} // namespace

void endClipboard()
{
    freeData();
    g_clip = Clipboard{};
}

} // namespace os2

using namespace os2;

BOOL WinOpenClipbrd(HAB hab)
{
    if (!usable(hab))
        return FALSE;
    g_clip.open = true;
    g_clip.changed = false;
    return TRUE;
}

BOOL WinEmptyClipbrd(HAB hab)
{
    if (!usable(hab) || !g_clip.open)
        return FALSE;
    freeData();
    g_clip.changed = true;
    return TRUE;
}

BOOL WinSetClipbrdData(HAB hab, uintptr_t ulData, ULONG fmt, ULONG rgfFmtInfo)
{
    if (!usable(hab) || !g_clip.open || fmt != CF_TEXT || !(rgfFmtInfo & CFI_POINTER) || ulData == 0)
        return FALSE;
    void* block = reinterpret_cast<void*>(ulData);
    if (block != g_clip.data)
        freeData();
    g_clip.data = block;
    g_clip.changed = true;
    return TRUE;
}

uintptr_t WinQueryClipbrdData(HAB hab, ULONG fmt)
{
    if (!usable(hab) || !g_clip.open || fmt != CF_TEXT)
        return 0;
    if (g_clip.changed)
        return reinterpret_cast<uintptr_t>(g_clip.data);
    std::string utf8;
    if (!core()->host->clipboardText(&utf8) || utf8.empty())
        return 0;
    // A character the code page lacks becomes '?': the rest of the text
    // is still worth pasting.
    utf8ToCodePage(utf8.data(), utf8.size(), &g_clip.read, '?');
    return g_clip.read.empty() ? 0 : reinterpret_cast<uintptr_t>(g_clip.read.c_str());
}

BOOL WinCloseClipbrd(HAB hab)
{
    if (!usable(hab) || !g_clip.open)
        return FALSE;
    g_clip.open = false;
    g_clip.read.clear();
    if (!g_clip.changed)
        return TRUE;
    g_clip.changed = false;
    const char* text = static_cast<const char*>(g_clip.data);
    std::string utf8;
    if (text)
        codePageToUtf8(text, std::strlen(text), &utf8);
    core()->host->setClipboardText(utf8);
    // From now on the desktop holds the text.
    freeData();
    return TRUE;
}
