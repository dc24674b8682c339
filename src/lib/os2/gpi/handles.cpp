#include "os2/gpi/handles.h"

namespace os2 {

LHANDLE newHandle()
{
    // Well away from small numbers, which callers use as special handles
    // (HWND_DESKTOP and friends) and which a zeroed field would match.
    static LHANDLE next = 0x10000;
    return next++;
}

} // namespace os2
