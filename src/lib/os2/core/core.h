// Internal to the platform layer: the window core's state.
//
// One Core exists between WinInitialize and WinTerminate. It owns every
// window record, the class registry, the queue, the timers, the focus,
// activation and capture, the pointers and the accelerator tables, and the
// host. All of it belongs to the user-interface thread (onUiThread, the
// main thread): core() answers null on any other thread, so every public
// call fails there and changes nothing.
//
// Other parts of the layer reach windows through findWindow() and the
// Window record; a control class keeps its own state in Window::classState.
// Never keep a Window* across a call into a window procedure: the procedure
// may destroy the window. Keep the HWND and look it up again.
#ifndef QLM_OS2_CORE_CORE_H
#define QLM_OS2_CORE_CORE_H

#include "os2win.h"
#include "os2/core/childplaces.h"
#include "os2/core/region.h"
#include "os2/gpi/surface.h"
#include "os2/host/host.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace os2 {

struct WindowClass {
    std::string name;
    PFNWP proc = nullptr;
    ULONG style = 0;
    ULONG cbWindowData = 0;   // bytes of window words, in 4-byte steps
};

// What a control class keeps per window beyond the generic record.
struct ClassState {
    virtual ~ClassState() = default;
};

struct PresParam {
    ULONG id = 0;
    std::vector<BYTE> value;
};

struct Window {
    HWND handle = 0;
    const WindowClass* wclass = nullptr;   // owned by the registry, never freed while running
    PFNWP proc = nullptr;                  // current procedure (after subclassing)
    Window* parent = nullptr;              // null only for the desktop
    HWND owner = 0;                        // set through setOwner
    int referrers = 0;                     // windows whose owner or lastFocus names this one
    std::vector<Window*> children;         // z-order, bottom first: the last is on top
    mutable size_t zHint = 0;              // where it stood among its siblings when last looked for
    ULONG id = 0;
    ULONG style = 0;
    LONG x = 0, y = 0, cx = 0, cy = 0;     // in the parent, bottom-up
    LONG outerMargin = 0;                  // pixels around the window it paints in too (an entry
                                           // field's frame), over its parent's picture
    std::string text;
    std::vector<uintptr_t> words;          // one pointer-sized word per 4 bytes asked
    std::vector<PresParam> presParams;
    Region update;                         // window coordinates
    uint64_t updateSerial = 0;             // changes whenever the update region changes
    // visibleRegion's answer, kept while the tree's generation is
    // visibleGeneration; visibleAsked is the generation it was last asked in.
    mutable Region visible;
    mutable uint64_t visibleGeneration = 0;
    mutable uint64_t visibleAsked = 0;
    // Where the children lie, made when clipping first asks; childPlaced
    // and childLeaving keep it in step from then on.
    mutable std::unique_ptr<ChildPlaces> childPlaces;
    bool destroying = false;

    // Top-level windows only.
    std::unique_ptr<Surface> surface;      // made at the first show
    bool hostCreated = false;
    HostWindowStyle hostStyle;
    HWND lastFocus = 0;                    // frames: focus to give back on activation; set through setLastFocus
    HACCEL accel = 0;                      // frames: accelerator table

    std::unique_ptr<ClassState> classState;
};

struct Timer {
    HWND hwnd = 0;
    ULONG id = 0;
    ULONG interval = 0;
    uint64_t due = 0;
    uint64_t order = 0;   // start order: equal deadlines fire oldest first
};

struct ClickRecord {
    uint64_t time = 0;
    LONG x = 0, y = 0;    // desktop
    HWND hwnd = 0;
    bool valid = false;
};

struct InputState {
    bool buttonDown[4] = {false, false, false, false};
    ULONG modifiers = 0;          // KC_SHIFT, KC_CTRL, KC_ALT of the last input
    POINTL pointer{0, 0};         // desktop
    ClickRecord lastClick[4];
    HWND dragWindow = 0;          // window that got the button-2 press
    POINTL dragStart{0, 0};
    bool dragStarted = false;
};

struct PointerRecord {
    LONG systemId = 0;            // SPTR_* for system pointers, else 0
    std::vector<uint32_t> argb;
    int width = 0, height = 0, hotX = 0, hotY = 0;
};

struct AccelTable {
    USHORT codepage = 0;
    std::vector<ACCEL> entries;
};

using DropHandler = void (*)(const HostEvent& drop);

// A presentation space WinBeginPaint handed out: made by it (WinEndPaint
// ends it) or the caller's (WinEndPaint only lifts its paint clip).
struct PaintSpace {
    HPS hps = 0;
    bool made = false;
};

struct Core {
    HAB hab = 0;
    HMQ hmq = 0;
    std::unique_ptr<Host> host;

    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    HWND nextHandle = 0;
    Window* desktop = nullptr;
    std::map<std::string, std::unique_ptr<WindowClass>> classes;

    std::deque<QMSG> posted;
    std::deque<HostEvent> hostEvents;  // taken from the host, not yet turned into messages
    std::deque<QMSG> input;            // messages made from host events, not yet retrieved
    std::vector<Timer> timers;
    ULONG nextTimerId = 1;
    uint64_t timerOrder = 0;

    HWND focus = 0;
    HWND active = 0;              // active top-level frame
    HWND capture = 0;
    InputState inputState;

    std::unordered_map<HPOINTER, PointerRecord> pointers;
    HPOINTER nextPointer = 0;
    HPOINTER currentPointer = 0;

    std::unordered_map<HACCEL, AccelTable> accelTables;
    HACCEL nextAccel = 0;
    HACCEL queueAccel = 0;

    uint64_t generation = 1;      // see windowTreeGeneration()
    uint64_t clippingMeetings = 0;   // see windowsMetByClipping()
    bool presentPending = false;
    uint64_t lastPresent = 0;
    DropHandler dropHandler = nullptr;
    std::map<LONG, LONG> sysValues;   // values set for this anchor block
    std::vector<PaintSpace> paints;
};

// The core on the user-interface thread; null before WinInitialize, after
// WinTerminate and on every other thread.
Core* core();

// The record of hwnd (HWND_DESKTOP gives the desktop); null for 0, a special
// handle or a destroyed window.
Window* findWindow(HWND hwnd);
// The owner and the remembered focus of a window, with the count of the
// windows that name each window kept, so that a window nobody names goes
// without a look at every other window.
void setOwner(Window* w, HWND owner);
void setLastFocus(Window* frame, HWND focus);

// The window's top-level ancestor (a child of the desktop), or the window
// itself; null for the desktop.
Window* topLevelOf(Window* w);
bool isTopLevel(const Window* w);
// The window and all its ancestors are visible / enabled.
bool isShowing(const Window* w);
bool isEnabledDeep(const Window* w);
// Window (0,0) on the desktop, and in its top-level window's surface.
POINTL desktopOrigin(const Window* w);
POINTL surfaceOrigin(const Window* w);
// Where the window stands among its parent's children (0 is the bottom);
// their count when it is not among them. At once while the siblings stay as
// they were: a window of thousands of children asks for each of them.
size_t zIndexOf(const Window* w);
// True when w is a or lies below a.
bool isDescendantOf(const Window* w, const Window* a);
bool isFrame(const Window* w);
// The window's own rectangle in its coordinates.
SurfaceRect windowRect(const Window* w);
// Where the window paints: its rectangle grown by its outer margin.
SurfaceRect paintRect(const Window* w);

// The shown windows under a desktop point, the one on top first: within a
// window its children (topmost first, each with its own children before it)
// come before the window itself. Only the given top-level window is looked
// at when top is not 0.
void windowsAtPoint(POINTL desktop, HWND top, std::vector<HWND>* out);

// Marks the tree changed for the drawing layer's caches.
void bumpGeneration();

// Messages between parts of the core.
MRESULT sendMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void postMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void stampMessage(QMSG& q);
// Drops every posted or input message for hwnd (a destroyed window).
void purgeMessages(HWND hwnd);

// Timers (timers.cpp).
bool nextTimerMessage(HWND filter, ULONG first, ULONG last, bool remove, QMSG* out);
// Milliseconds until a timer the filter lets through is due: 0 when one is
// due now, -1 when none runs.
int64_t msUntilNextTimer(HWND filter, ULONG first, ULONG last);
void stopWindowTimers(HWND hwnd);

// Painting (paint.cpp).
bool nextPaintMessage(HWND filter, QMSG* out);
void invalidateWindow(Window* w, const SurfaceRect& rect, bool includeChildren);
void invalidateAreaOf(Window* w);   // where w lies, in its parent (w moved or hid)
void validateWindow(Window* w, const SurfaceRect* rect, bool includeChildren);
void presentWindows(bool force);
// Fills the rectangles (window coordinates) of a window's visible area.
void fillWindowArea(Window* w, const std::vector<SurfaceRect>& rects, uint32_t rgb);
// The window's visible region, in its own coordinates; only its part within
// a rectangle of the window when one is given.
Region visibleRegion(const Window* w, const SurfaceRect* within = nullptr);
// A child of w was made or given to w, moved or sized / is about to be freed
// or given away: what clipping knows of where w's children lie follows.
void childPlaced(const Window* child);
void childLeaving(const Window* child);
// How many sibling and child windows the visible regions made so far have
// looked at: what a drawing call costs in a window of many children.
uint64_t windowsMetByClipping();

// Input (input.cpp): takes the host's waiting events; turns the next one
// into input messages (FALSE when none is left).
void collectHostEvents();
bool translateNextHostEvent();
// Focus, activation and capture bookkeeping when a window goes.
void releaseFocusAndCapture(Window* dying);
// Hands the input method's candidate window the focus window's caret place.
void updateConversionPos();
// Installed by direct manipulation to receive files and text dropped from
// other programs; without it such drops are ignored.
void setExternalDropHandler(DropHandler handler);

// Turns a key press into the command of a matching accelerator of the
// frames around its window, or of the queue (accel.cpp).
bool translateAccelerator(QMSG* q);

// The class registry (classes.cpp).
const WindowClass* findClass(const char* name);
bool registerClass(const char* name, PFNWP proc, ULONG style, ULONG cbWindowData);
void registerStandardClasses();

// Replaces a system value for this anchor block (sysvalues.cpp); a test or
// a host sets the frame-decoration values this way.
void setSysValue(LONG id, LONG value);

// System pointers and the application pointer (pointers.cpp).
void createSystemPointers();

// The standard control classes, the frame among them (controls/registry.cpp).
void registerControlClasses();

} // namespace os2

#endif
