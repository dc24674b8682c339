// Internal to the platform layer: what the SDL host needs from an X display
// that SDL itself does not offer. Nothing here links against the X
// libraries: the calls are looked up in the copy SDL has loaded, and where
// the display is not X they do nothing.
#ifndef QLM_OS2_HOST_SDLX11_H
#define QLM_OS2_HOST_SDLX11_H

struct SDL_Window;

namespace os2 {
namespace sdlx11 {

// From now on a lost X connection ends the program at once, with
// "display connection lost" on standard error and exit status 1: after the
// connection is gone no X call may be made, so nothing is cleaned up (an
// auto-save file stays for the next start).
void endWhenDisplayLost();

// From now on an X error about a window that is already gone is reported on
// standard error and the program goes on; every other error is handled as
// before. Called before SDL starts its video, which keeps it in its chain.
void outliveGoneWindows();

// Brings the window to the top of the desktop without moving the keyboard
// focus. FALSE where that cannot be done (not an X display).
bool raiseKeepingFocus(SDL_Window* window);

// The desktop keeps the window above owner (the transient-for hint).
// FALSE where that cannot be said (not an X display).
bool keepAbove(SDL_Window* window, SDL_Window* owner);

} // namespace sdlx11
} // namespace os2

#endif
