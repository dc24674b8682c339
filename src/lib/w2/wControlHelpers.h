// What the wrappers of the standard controls share (wPushButton,
// wCheckButton, wEntryField, wMle, wListBox, wComboBox, wMenu, wSpinButton,
// wSlider, wFileDialog, wColorDialog): labels with mnemonic markers, menu
// items and their attributes, accelerator keys, pointers, window texts,
// character cells of a font, and the painting of drawn controls.
//
// User-interface thread only.
#ifndef QLM_W2_WCONTROLHELPERS_H
#define QLM_W2_WCONTROLHELPERS_H

#include <os2win.h>

#include "w2/wColor.h"
#include "w2/wGeometry.h"

#include <optional>
#include <string>
#include <vector>

class wCanvas;
class wFont;
class wImage;
class wResources;
class wWidget;

namespace wcontrols {

// A label as the window system marks mnemonics: the first "_" becomes "~".
// Double-byte characters are stepped over whole, so a trail byte is never
// taken for the underscore. A null text counts as empty.
std::string mnemonicLabel(const char* text);
// The label without its "~" marker, as a drawn picture shows it (the live
// control underlines the character instead of showing the marker).
std::string withoutMarker(const std::string& label);

// The width of "n" in the font, 1 without a font or when that reads 0; and
// the font's pixel height.
int charWidth(const wFont& font);
int charHeight(const wFont& font);
// Whole cells of a text control: how many (at least one) fit into length
// pixels beside frame pixels of border, in *cells; the length they take
// with the frame is returned.
int fitCells(int length, int cell, int frame, int* cells);

// A widget's pointer over its window: id 4 is the application's own
// pointer, others system pointers. False for id 1 (SPTR_ARROW), which
// leaves the pointer to the window's own handling.
bool showPointer(int pointerId);

// Menu items, in the menu of that window; submenus are searched.
int insertMenuItem(HWND menu, int id, USHORT style, USHORT attribute, HWND submenu, const char* text);
void setMenuItemText(HWND menu, int id, const char* text);
void deleteMenuItem(HWND menu, int id);
// Brings one attribute of an item in line with on: queried first, set
// only when it disagrees.
void syncMenuAttribute(HWND menu, int id, USHORT attribute, bool on);

// A key text ("Ctrl+S", "Shift+F3", "F1", "Enter", "x") as an accelerator
// entry (fs and key; cmd left 0). False for a text that names no key: an
// unknown modifier, F0 or F13, a name not in the table.
bool parseAccelerator(const char* keyText, ACCEL* accel);
// Appends the entry to the frame's accelerator table (a new one when the
// frame has none) and gives the frame the enlarged table.
bool addAccelerator(HWND frame, const ACCEL& accel);
// setAccelerator of push and check buttons: a label gets a tab and the key
// text (the menu shows the key at the right), and the key selects the
// widget's item: WM_COMMAND with its id through the frame's table.
void setAccelerator(wWidget* widget, std::optional<std::string>* label, const char* keyText);
// The menu window a widget's item lives in, asked of its parent, or 0. A
// parent with a window of its own (a live control's parent) has none: the
// question is not asked there, since a top-level window would make a menu
// bar for it.
HWND parentMenu(wWidget* widget);

// While a control that takes Enter itself has the focus, the window's
// default push button is suspended (Enter would press it): on gaining the
// focus the default button is saved in *saved and the window's cleared; on
// losing it the saved one is given back.
void suspendDefaultButton(wWidget* widget, HWND* saved, bool gained);

// The modeless dialogs (file and colour) hold the application-modal lock
// while shown: announcing it with the dialog's window, the walk over the
// top-level widgets disables every other window.
void announceModalLock(HWND dialog);
// Hides a shown dialog: the lock is released, a pending re-show through the
// application object is cancelled, and its place is kept in *place.
void hideDialog(wWidget* widget, HWND dialog, POINTL* place);
// While another application-modal window is open (lock not 0) the dialog
// is hidden, keeping its place; once it closes (0) the dialog is shown again
// and the application object shows the widget at the next loop run, which
// takes the lock back.
void followModalLock(wWidget* widget, HWND dialog, HWND lock, POINTL* place);
// The application object no longer shows the widget at the next run.
void forgetReshow(wWidget* widget);

// The text of a window, a new array the caller frees with delete[].
char* windowText(HWND hwnd);
// A copy in a new array the caller frees with delete[].
char* copyText(const std::string& text);

// A null-terminated array of texts as owned copies.
std::vector<std::string> copyItems(const char* const* texts);

// The painting of a drawn control on the canvas it lies on (its parent).
// While it lasts the canvas's background image is taken away, so clearing
// fills with the plain background colour; the destructor puts it back.
// With colours, the canvas draws in the widget's colours (exchanged when
// the widget is drawn selected). A field (a control that takes text or a
// choice) is drawn as its live window shows: a background nobody gave it
// is the system's entry-field colour while it is enabled, not the dialog
// grey every widget starts with. The widget's rectangle is cleared.
class DrawnPainting {
public:
    DrawnPainting(wWidget* widget, bool useColors, bool field = false);
    ~DrawnPainting();
    DrawnPainting(const DrawnPainting&) = delete;
    DrawnPainting& operator=(const DrawnPainting&) = delete;

    // Null when the parent is not a canvas: then nothing is painted.
    wCanvas* canvas() const { return canvas_; }
    const wRect& rect() const { return rect_; }

private:
    wCanvas* canvas_ = nullptr;
    wImage* background_ = nullptr;
    wRect rect_;
};

// A system colour (SYSCLR_*) as a colour of the manager.
wColor systemColor(wResources* resources, LONG sysColor);

// The canvas a drawn widget lies on, or null.
wCanvas* parentCanvas(wWidget* widget);
// Clears a drawn widget's rectangle on its canvas (hiding it).
void eraseDrawn(wWidget* widget);

} // namespace wcontrols

#endif
