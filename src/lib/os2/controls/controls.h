// Internal to the platform layer: what the standard controls share.
//
// Every standard control is a window class with a real window procedure,
// driven by messages alone, so a program's subclass can swallow or change
// any of them. A control class is built from these pieces:
//
// - Registration: its procedure goes into the table of registerControlClasses
//   (controls/registry.cpp), which WinInitialize runs.
// - State: what a window of the class keeps lives in a ClassState subclass
//   made at WM_CREATE (Window::classState). controlState<T>(hwnd) finds it
//   and answers null for any other window: subclasses pass routed messages
//   (WM_COMMAND, WM_CONTROL with the owner's window) to the previous
//   procedure, which must then answer 0 and do nothing. Never keep the
//   pointer across a sent message or a notification: the receiver may
//   destroy the window. Keep the HWND and ask again.
// - Styles: the low 16 bits of the window style are the class's own, read at
//   WM_CREATE into the state when later changes must not matter (a menu keeps
//   working after a program clears them).
// - Colours: controlColor reads a presentation parameter (the window's own
//   or inherited from its parents) and falls back to a system colour;
//   fieldColors gives the colours of the controls that take text or a
//   choice. WM_PRESPARAMCHANGED repaints (the core invalidates the window
//   already).
// - Font: controlFont gives the PP_FONTNAMESIZE font, else the layer's
//   default font, with the height the window layer computes its sizes from.
// - Painting: a Painter between WinBeginPaint and WinEndPaint fills, draws
//   lines, 3-D edges and text (labels with a "~" mnemonic underline the next
//   character). Controls never draw outside WM_PAINT: a change invalidates.
// - Notifications go to the owner (notifyOwner), sent, never posted, except
//   where the platform posts (the click of a push button, menu commands).
// - Auto-repeat of held arrows and page areas uses a window timer with the
//   ids below kControlTimerFirst, first SV_FIRSTSCROLLRATE, then SV_SCROLLRATE.
// - A scroll bar (WC_SCROLLBAR) inside another control is a child window
//   whose owner is that control: the control gets WM_VSCROLL/WM_HSCROLL and
//   sets the bar with SBM_SETSCROLLBAR and SBM_SETTHUMBSIZE.
// - Keys a control does not use go to its owner through WinDefWindowProc.
//
// User-interface thread only, as every window is.
#ifndef QLM_OS2_CONTROLS_CONTROLS_H
#define QLM_OS2_CONTROLS_CONTROLS_H

#include "os2/core/core.h"
#include "os2/text/textfont.h"

#include "os2ctl.h"
#include "os2gpi.h"

#include <string>
#include <vector>

namespace os2 {

// The procedures of the control classes.
MRESULT frameWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT scrollBarWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT menuWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT buttonWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT appStatWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT entryFieldWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT mleWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT listBoxWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT comboBoxWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT spinButtonWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT sliderWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT staticWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// A list box that is a combo box's drop-down list (a style bit of our own):
// it never takes the focus, holds the mouse capture while it shows, chooses
// with a release of button 1 on an item (LN_ENTER) and tells its owner of a
// press outside it with QLM_LN_DISMISS.
#define QLM_LS_COMBOLIST 0x8000
#define QLM_LN_DISMISS 0x7F01

// The class of a frame's input-method status strip (FID_DBE_APPSTAT).
#define QLM_WC_APPSTAT "#QlmAppStat"

// The height an action bar (a WC_MENU with MS_ACTIONBAR) takes in its frame:
// its font's height + 4.
LONG actionBarHeight(HWND menu);
// The height of a frame's status strip: its font's height + 2.
LONG appStatHeight(HWND strip);
// The thickness of the decoration a frame with these FCF_* flags has on
// each side (xLeft, yBottom, xRight, yTop): its borders and title bar.
RECTL frameInsets(ULONG fcf);

// The state of a control window of class state T, or null when hwnd is not
// such a window.
template <class T>
T* controlState(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    return w ? dynamic_cast<T*>(w->classState.get()) : nullptr;
}

// Installs the state of a window being created (WM_CREATE); returns it.
template <class T>
T* installControlState(HWND hwnd, std::unique_ptr<T> state)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return nullptr;
    T* raw = state.get();
    w->classState = std::move(state);
    return raw;
}

// 0x00RRGGBB of a colour presentation parameter of the window (its own or
// inherited), else of the system colour.
uint32_t controlColor(HWND hwnd, ULONG ppId, LONG sysColor);
uint32_t sysColorRGB(LONG sysColor);

// The colours of a field the user types into or picks from: entry fields,
// multi-line edits, list boxes, combo boxes and spin buttons. A field that
// takes input (enabled and not read-only) is the entry-field colour with
// the window text whatever its parents' presentation parameters say: those
// colour the dialog around it, and a field in the dialog's colour looks
// disabled. A read-only or disabled field sits on its dialog: its parents'
// colours, else the dialog background. Parameters set on the field itself
// win in every state.
struct FieldColors {
    uint32_t text = 0;
    uint32_t back = 0xFFFFFF;
    uint32_t hiliteText = 0xFFFFFF;
    uint32_t hiliteBack = 0x000080;
};
FieldColors fieldColors(HWND hwnd, bool takesInput);

struct ControlFont {
    TextFont* font = nullptr;   // kept for the process; null when no font is installed
    int height = 0;             // the font's pixel height, as the window layer counts it
};

// The window's font: its PP_FONTNAMESIZE (own or inherited) at the pixel
// height of its point size, else the default font at the pixel height of
// its line (its maximum baseline extent), which is the font the window
// layer gives a window by default.
ControlFont controlFont(HWND hwnd);

// A label with the platform's markers: "~" before the mnemonic character
// and "\t" before text shown right-aligned (a menu item's key). Double-byte
// characters are stepped over whole, so a trail byte that equals "~" is
// never taken for the marker.
struct Label {
    std::string text;         // without the marker
    int mnemonicAt = -1;      // byte offset in text of the mnemonic character, or -1
    std::string right;        // after the tab, or empty
    char mnemonic() const;    // the mnemonic character in lower case, or 0
};
Label parseLabel(const std::string& marked);

// The advance of a string in a font (0 without a font).
LONG textWidth(TextFont* font, const std::string& s);
// The lines of a text: broken at its line feeds and, where a line is wider
// than width pixels, at blanks.
std::vector<std::string> wrapText(TextFont* font, const std::string& text, LONG width);

// Painting a control window: WinBeginPaint in the constructor, WinEndPaint
// in the destructor. Coordinates are the window's, bottom-up; rectangles
// exclude their right and top edges.
class Painter {
public:
    explicit Painter(HWND hwnd);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    bool ok() const { return hps_ != 0; }
    HPS hps() const { return hps_; }
    const RECTL& update() const { return update_; }

    void fill(const RECTL& r, uint32_t rgb);
    // A one-pixel outline just inside r.
    void outline(const RECTL& r, uint32_t rgb);
    // A 3-D edge of `width` pixels just inside r: light at the top and left
    // and dark at the bottom and right when raised, the other way round
    // when sunken.
    void edge(const RECTL& r, bool raised, int width = 1);
    // Text with its baseline starting at (x, baseline).
    void text(TextFont* font, LONG x, LONG baseline, const std::string& s, uint32_t rgb);
    // A label's text with its mnemonic underlined.
    void label(TextFont* font, LONG x, LONG baseline, const Label& l, uint32_t rgb);
    // A solid triangle pointing right (a submenu's mark), its tip at
    // (x, y), `size` pixels wide.
    void rightTriangle(LONG x, LONG y, LONG size, uint32_t rgb);
    // A check mark in the square of side `size` whose lower left is (x, y).
    void checkMark(LONG x, LONG y, LONG size, uint32_t rgb);
    // The focus indication: a dotted outline just inside r.
    void focusRect(const RECTL& r, uint32_t rgb);

private:
    HWND hwnd_;
    HPS hps_ = 0;
    RECTL update_{0, 0, 0, 0};
};

// Sends a notification to the window's owner (0 when it has none).
MRESULT notifyOwner(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// WM_CONTROL (id, code) to the control's owner, with mp2 the control's
// window unless given.
void notifyControl(HWND hwnd, ULONG code);
void notifyControl(HWND hwnd, ULONG code, MPARAM mp2);

// Window timers of the controls (auto-repeat), kept apart from the
// program's own ids.
constexpr ULONG kControlTimerFirst = 0x7F00;
constexpr ULONG kRepeatTimer = kControlTimerFirst;

} // namespace os2

#endif
