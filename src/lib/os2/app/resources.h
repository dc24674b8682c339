// Internal to the platform layer: the program's own resources, compiled in
// and found by id, as the platform found them in the executable.
#ifndef QLM_OS2_APP_RESOURCES_H
#define QLM_OS2_APP_RESOURCES_H

#include "os2def.h"

#include <cstdint>
#include <string>

namespace os2 {

// The icon of the program's frames (id 8192) and its mouse pointer (8194).
#define QLM_RES_APP_ICON 8192
#define QLM_RES_APP_POINTER 8194

struct PointerResource {
    int width;
    int height;
    int hotX;                // from the left
    int hotY;                // from the top
    const uint32_t* argb;    // width x height, rows top-down, 0xAARRGGBB
};

// The pointer resource with that id, or null.
const PointerResource* findPointerResource(ULONG id);

struct DialogTemplate;

// The colour dialog (8448): a preview, a red, a green and a blue slider of
// 256 positions each with the value beside it, and OK and Cancel; Esc and
// the close request give Cancel (8514).
#define QLM_RES_COLOR_DIALOG 8448

// The dialog template with that id, or null.
const DialogTemplate* findDialogTemplate(ULONG id);

// String resources: the file dialog's labels ("File Name:" 8704 and
// "Path:" 8705, which the program asks for; the others the dialog's own)
// and the buttons of the message box.
enum StringId : ULONG {
    kStrFileName = 8704,
    kStrPath = 8705,
    kStrDrive = 8706,
    kStrDirectory,
    kStrFiles,
    kStrFileType,
    kStrAllFiles,
    kStrOpen,
    kStrSaveAs,
    kStrOk = 8720,
    kStrCancel,
    kStrHelp,
    kStrYes,
    kStrNo,
    kStrRetry,
    kStrAbort,
    kStrIgnore,
    kStrEnter,
};

// The string with that id in the process code page (empty when there is
// none): its Japanese text in a double-byte code page, else its English one.
bool findStringResource(ULONG id, std::string* out);
// The same, empty when missing.
std::string resourceString(ULONG id);

// The icon with that id (hot spot unused), or null.
const PointerResource* findIconResource(ULONG id);

// The picture of the file pointer (SPTR_FILE, the pointer of a drag),
// which desktops have no cursor for.
const PointerResource* filePointerImage();

} // namespace os2

#endif
