// Internal to the platform layer: the host, where pixels and input come from.
//
// The window core talks to the desktop only through this interface: it asks
// the host to create, show, place and present the top-level windows (each
// with its own Surface, owned by the core), reads input events from it,
// waits on it, and hands it the cursor, the clipboard, the text-input
// rectangle and beeps. A host never calls window procedures itself; its
// events are turned into messages by the core when a loop retrieves them.
//
// Two hosts sit behind it: the headless host (tests, QLM_HEADLESS set) and
// the SDL host. Nothing outside src/lib/os2/host includes SDL.
//
// Coordinates are the desktop's: origin at the lower-left corner of the
// screen, y up. User-interface thread only.
#ifndef QLM_OS2_HOST_HOST_H
#define QLM_OS2_HOST_HOST_H

#include "os2def.h"
#include "os2/gpi/surface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace os2 {

// How a top-level window looks on the desktop.
struct HostWindowStyle {
    bool decorated = false;   // title bar and borders drawn by the desktop
    bool resizable = false;
    bool minMax = false;
    bool taskList = false;    // listed in the desktop's task bar
    bool popup = false;       // borderless and kept on top (menus, splash, balloon)
    bool noActivate = false;  // never takes the activation (fly-over help)
    bool icon = false;        // shows the program's icon (resource 8192)
};

enum class HostEventKind {
    MouseMove,
    MouseButton,  // button 1 (left), 2 (right) or 3 (middle), down or up
    Wheel,        // wheelY > 0 away from the user, wheelX > 0 to the right
    Key,          // a key press or release with its virtual key and character
    Text,         // committed text, UTF-8
    Compose,      // text being composed by an input method, UTF-8
    Drop,         // files or a text dropped from another program
    Close,        // the desktop asks to close a top-level window
    Quit,         // the desktop asks the program to end
    Placed,       // the user moved or sized a top-level window
    Activate,     // the user activated a top-level window
};

struct HostEvent {
    HostEventKind kind = HostEventKind::MouseMove;
    HWND window = 0;          // the top-level window it happened in; 0: find by point
    LONG x = 0, y = 0;        // desktop point (mouse, wheel, drop)
    LONG cx = 0, cy = 0;      // new size (Placed)
    int button = 0;
    bool down = false;        // MouseButton, Key
    int wheelX = 0, wheelY = 0;
    ULONG vk = 0;             // Key: VK_* or 0
    ULONG chr = 0;            // Key: the character in the code page, or 0
    ULONG scan = 0;           // Key: the hardware scan code, or 0
    ULONG modifiers = 0;      // KC_SHIFT, KC_CTRL, KC_ALT
    int repeat = 1;           // Key: the repeat count of a held key
    uint64_t time = 0;        // when it happened on the loop's clock; 0: when it is read
    std::string text;         // Text, Compose, Drop (a dropped text)
    std::vector<std::string> files;  // Drop: full paths, UTF-8
};

// The cursor to show: a system pointer (SPTR_*), an image, or nothing.
struct HostCursor {
    LONG systemId = 0;              // 0 with no image: hide the cursor
    const uint32_t* argb = nullptr; // width x height, rows top-down, 0xAARRGGBB
    int width = 0, height = 0;
    int hotX = 0, hotY = 0;         // from the top-left corner
};

class Host {
public:
    virtual ~Host() = default;

    virtual const char* name() const = 0;
    virtual SIZEL screenSize() const = 0;
    virtual int colorBitCount() const = 0;
    // Monotonic milliseconds; the loop's timers run on this clock.
    virtual uint64_t now() = 0;

    // Top-level windows. createWindow is called once, when the window is
    // first shown; the surface stays owned by the core and lives until
    // destroyWindow.
    virtual bool createWindow(HWND hwnd, const HostWindowStyle& style, const Surface* surface) = 0;
    virtual void destroyWindow(HWND hwnd) = 0;
    virtual void showWindow(HWND hwnd, bool shown) = 0;
    virtual void placeWindow(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy) = 0;
    // Brings the window to the top. With activate the desktop's keyboard
    // focus goes to it too; without, the focus stays where it is (a dialog
    // kept above its owner while the owner is activated).
    virtual void raiseWindow(HWND hwnd, bool activate) = 0;
    // The desktop keeps the window above owner (another top-level window).
    virtual void setOwner(HWND hwnd, HWND owner) = 0;
    virtual void setTitle(HWND hwnd, const std::string& utf8) = 0;
    // The window's surface holds a new picture.
    virtual void present(HWND hwnd, const Surface& surface) = 0;

    // Events: pollEvent takes the next waiting event; waitEvents returns
    // when one may be waiting or after timeoutMs (negative: no limit).
    virtual bool pollEvent(HostEvent* event) = 0;
    virtual void waitEvents(int64_t timeoutMs) = 0;

    virtual void setCursor(HPOINTER hptr, const HostCursor& cursor) = 0;
    virtual bool setClipboardText(const std::string& utf8) = 0;
    virtual bool clipboardText(std::string* utf8) = 0;
    // The input method's candidate window goes near rect (desktop).
    virtual void setTextInput(bool on, const RECTL* rect) = 0;
    virtual void beep(ULONG frequency, ULONG duration) = 0;
    // FALSE when the host cannot show a message box.
    virtual bool showMessageBox(const std::string& captionUtf8, const std::string& textUtf8) = 0;
};

// The host for a new anchor block: the headless host when QLM_HEADLESS is
// set, else a display host; null (with the reason on standard error) when
// none can be had.
std::unique_ptr<Host> createHost();

// The host of the running window system, or null before WinInitialize and
// after WinTerminate.
Host* currentHost();

} // namespace os2

#endif
