// Internal to the platform layer: the SDL host, which shows the program's
// top-level windows as real desktop windows.
//
// Each shown top-level window is an SDL window, made at its first show;
// frames get the desktop's decoration, other top-level windows (menus, the
// splash, the fly-over help) are borderless popups kept on top. Pictures
// are copied to the windows' SDL surfaces; SDL's events become host events
// through SdlTranslator (sdlevents.h). The clipboard, the cursor, the input
// method's place and the beep go through SDL too.
//
// User-interface thread only, except beep(), which any thread may call.
#ifndef QLM_OS2_HOST_SDLHOST_H
#define QLM_OS2_HOST_SDLHOST_H

#include "os2/host/host.h"

#include <cstdint>
#include <memory>

namespace os2 {

// The SDL host, or null (with the reason on standard error) when SDL cannot
// open a display.
std::unique_ptr<Host> createSdlHost();

namespace sdl {

// TRUE when the running window system uses the SDL host.
bool active();
// The SDL window id of a top-level window, 0 when it has none: for checks
// that push SDL events to it.
uint32_t windowId(HWND topLevel);
// What the desktop window of a top-level window shows now. FALSE when it
// has none.
bool shownPixels(HWND topLevel, Surface* out);

} // namespace sdl

} // namespace os2

#endif
