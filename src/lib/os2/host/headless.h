// The headless host: a virtual desktop in memory, for tests and for running
// without a display (QLM_HEADLESS set when the window system starts).
//
// Its screen is 1024 x 768 unless set, and its clock is virtual: it moves
// only when a test advances it, or when the loop waits for a timer (the wait
// passes at once, the clock jumping to the deadline). Input given here
// travels the same way as a display's input: it becomes the platform's
// messages when the loop retrieves it. The picture of every window can be
// read back and written as PNG; beeps, clipboard texts, pointer changes and
// message boxes are recorded.
//
// Every call works on the running window system's host and does nothing
// (or answers empty) when that is not the headless host. User-interface
// thread only.
#ifndef QLM_OS2_HOST_HEADLESS_H
#define QLM_OS2_HOST_HEADLESS_H

#include "os2def.h"
#include "os2/gpi/surface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace os2 {
struct HostEvent;
namespace headless {

// TRUE when the running window system uses the headless host.
bool active();

// Settings for the next WinInitialize.
void setScreenSize(LONG cx, LONG cy);
void setColorBitCount(int bits);

// The virtual clock, in milliseconds.
uint64_t now();
void advance(uint64_t ms);

// When the loop has to wait for input and no timer runs, nothing can ever
// arrive on a virtual desktop. The handler is called then and may give
// input; if it gives none (or there is no handler) the host asks the
// program to quit, so a test never hangs.
using StarvationHandler = void (*)(void* data);
void setStarvationHandler(StarvationHandler handler, void* data);

// Input. Points are desktop coordinates (origin bottom-left). Buttons are
// 1 (left), 2 (right), 3 (middle). Modifiers are KC_SHIFT, KC_CTRL, KC_ALT.
void mouseMove(LONG x, LONG y, ULONG modifiers = 0);
void mouseButton(int button, bool down, LONG x, LONG y, ULONG modifiers = 0);
void click(int button, LONG x, LONG y, ULONG modifiers = 0);
// The wheel: positive notches away from the user (up), or to the right.
void wheel(LONG x, LONG y, int notchesY, int notchesX = 0);
// A key with its virtual key (VK_* or 0) and its character in the code page
// (or 0), as a keyboard gives them.
void key(ULONG vk, ULONG chr, ULONG modifiers, bool down, ULONG scan = 0);
void keyPress(ULONG vk, ULONG chr, ULONG modifiers = 0);   // down, then up
// Text an input method commits, and text it is composing, both UTF-8.
void typeText(const std::string& utf8);
void compose(const std::string& utf8);
void dropFiles(LONG x, LONG y, const std::vector<std::string>& utf8Paths);
void dropText(LONG x, LONG y, const std::string& utf8);
// The desktop's own requests about a top-level window, and to quit.
void requestClose(HWND topLevel);
void requestActivate(HWND topLevel);
void userPlace(HWND topLevel, LONG x, LONG y, LONG cx, LONG cy);
void requestQuit();

// Any host event, as another host would give it (tests of the SDL host's
// translation feed its events through the window core this way).
void inject(const HostEvent& e);

// Window points to desktop points, for giving input at a place in a window.
POINTL toDesktop(HWND hwnd, LONG x, LONG y);

// Pixels. A window's picture is its area of its top-level window's surface
// (its children included); the screen is every shown top-level window at
// its place over the desktop colour. FALSE when there is none.
bool windowPixels(HWND hwnd, Surface* out);
bool screenPixels(Surface* out);
// The pixel at window point (x, y), 0x00RRGGBB; 0xFFFFFFFF outside.
uint32_t pixelAt(HWND hwnd, LONG x, LONG y);

// PNG files of surfaces (8-bit RGB).
bool writePng(const Surface& surface, const std::string& path);
bool readPng(const std::string& path, Surface* out);

// What the program did to the desktop.
struct Beep {
    ULONG frequency;
    ULONG duration;
};
std::vector<Beep> beeps();
const std::vector<std::string>& clipboardLog();   // each text set, UTF-8
const std::vector<HPOINTER>& pointerLog();        // each pointer shown (0: hidden)
const std::vector<std::string>& messageBoxes();   // "caption: text", UTF-8
void clearLogs();
// The clipboard as another program would see it; setting it is another
// program copying text.
std::string clipboard();
void setClipboard(const std::string& utf8);

// The desktop side of a top-level window.
bool isShownOnDesktop(HWND topLevel);
std::string titleOf(HWND topLevel);
int presentCount(HWND topLevel);
// The top-level window the desktop keeps this one above (0: none), and the
// one that has the desktop's keyboard focus (0: none, keys go nowhere).
HWND desktopOwnerOf(HWND topLevel);
HWND desktopKeyboardFocus();
// Whether text input is on, and where the candidate window would go.
bool textInputOn();
RECTL textInputRect();

} // namespace headless
} // namespace os2

#endif
