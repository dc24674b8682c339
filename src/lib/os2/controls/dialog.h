// Internal to the platform layer: dialogs made from templates.
//
// A template gives the dialog's frame and controls in pixels, bottom-up
// within the dialog's inside (the frame's decoration comes around it), with
// their texts in UTF-8: one for a single-byte code page and one for
// Japanese. The program's own templates are resources (app/resources.h);
// the file dialog and the message box build theirs as they go. Texts are
// converted to the process code page when the dialog is made.
//
// User-interface thread only.
#ifndef QLM_OS2_CONTROLS_DIALOG_H
#define QLM_OS2_CONTROLS_DIALOG_H

#include "os2/controls/controls.h"

#include "os2dlg.h"

#include <string>
#include <vector>

namespace os2 {

struct DialogItem {
    const char* cls = nullptr;   // WC_*
    ULONG id = 0;
    std::string text;            // UTF-8
    std::string textJa;          // UTF-8 for a double-byte code page; empty: text
    ULONG style = 0;             // WS_VISIBLE, WS_TABSTOP, WS_GROUP and the class's
    LONG x = 0, y = 0, cx = 0, cy = 0;
    USHORT data = 0;             // an entry field's text limit; a slider's increments
    LONG foreground = -1;        // 0xRRGGBB for PP_FOREGROUNDCOLOR, or -1
};

struct DialogTemplate {
    ULONG id = 0;
    std::string title;
    std::string titleJa;
    ULONG frameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
    LONG cx = 0, cy = 0;         // the inside
    bool visible = false;        // shown as soon as it is made
    ULONG cancelId = DID_CANCEL; // the command Esc and the close request give
    PVOID user = nullptr;        // the frame's QWL_USER word, set before WM_INITDLG
    std::vector<DialogItem> items;
};

// The text of a template for the process code page.
std::string templateText(const std::string& utf8, const std::string& utf8Ja);

// Makes the dialog: the frame (owned by owner, centred over it or over the
// screen), proc as its window procedure (WinDefDlgProc when null), the
// controls in template order (which is the Tab order), then WM_INITDLG with
// the first tab stop and createParams. Shown when the template says so.
// Returns the frame or 0.
HWND createDialog(HWND parent, HWND owner, PFNWP proc, const DialogTemplate& t, PVOID createParams);

} // namespace os2

#endif
