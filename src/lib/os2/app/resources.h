// Internal to the platform layer: the program's own resources, compiled in
// and found by id, as the platform found them in the executable.
#ifndef QLM_OS2_APP_RESOURCES_H
#define QLM_OS2_APP_RESOURCES_H

#include "os2def.h"

#include <cstdint>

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

// The icon with that id (hot spot unused), or null.
const PointerResource* findIconResource(ULONG id);

// The picture of the file pointer (SPTR_FILE, the pointer of a drag),
// which desktops have no cursor for.
const PointerResource* filePointerImage();

} // namespace os2

#endif
