// What the control wrappers share: labels, menu items, accelerators,
// pointers, texts and the painting of drawn controls.
#include "w2/wControlHelpers.h"

#include <os2ctl.h>
#include <os2nls.h>

#include "w2/wAppl.h"
#include "w2/wCanvas.h"
#include "w2/wFont.h"
#include "w2/wFontEntry.h"
#include "w2/wResources.h"
#include "w2/wWidget.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace wcontrols {

namespace {

// The length of the character at p (at least one byte, so a broken
// double-byte character never stops the walk).
size_t charLength(const char* p, size_t left)
{
    int n = qlmCharLength(p, left);
    return n < 1 ? 1 : static_cast<size_t>(n);
}

struct NamedKey {
    const char* name;
    USHORT vk;
};

// Names are compared exactly, case included. "Enter" stands for VK_NEWLINE, the key of the main
// keyboard; the keypad's key is VK_ENTER.
const NamedKey kNamedKeys[] = {
    {"Enter", VK_NEWLINE}, {"Insert", VK_INSERT}, {"Delete", VK_DELETE}, {"Home", VK_HOME},
    {"End", VK_END},       {"PageUp", VK_PAGEUP}, {"PageDown", VK_PAGEDOWN}, {"Left", VK_LEFT},
    {"Right", VK_RIGHT},   {"Up", VK_UP},         {"Down", VK_DOWN},
};

struct Modifier {
    const char* name;
    USHORT flag;
};

const Modifier kModifiers[] = {{"Shift", AF_SHIFT}, {"Ctrl", AF_CONTROL}, {"Alt", AF_ALT}};

// "F1" to "F12": the function key's number, else 0.
int functionKeyNumber(const char* key)
{
    if (key[0] != 'F' || !key[1])
        return 0;
    int n = 0;
    for (const char* p = key + 1; *p; ++p) {
        // Testing n before it grows keeps it small however many digits follow: "F1234" is given up
        // at the 4, when n is already 123. "F13" gets through the loop and fails the range test at
        // the end.
        if (!std::isdigit(static_cast<unsigned char>(*p)) || n > 12)
            return 0;
        n = n * 10 + (*p - '0');
    }
    return n >= 1 && n <= 12 ? n : 0;
}

} // namespace

std::string mnemonicLabel(const char* text)
{
    std::string label = text ? text : "";
    const size_t length = label.size();
    // Replacing one byte by another leaves the length valid for the whole walk. The break keeps
    // later underscores as they are: "Save _as_is" becomes "Save ~as_is".
    for (size_t i = 0; i < length; i += charLength(label.data() + i, length - i)) {
        if (label[i] == '_') {
            label[i] = '~';
            break;
        }
    }
    return label;
}

std::string withoutMarker(const std::string& label)
{
    const size_t length = label.size();
    for (size_t i = 0; i < length; i += charLength(label.data() + i, length - i)) {
        // Returning at the first marker means a second "~" stays in the text; a label without one
        // comes back unchanged.
        if (label[i] == '~')
            return label.substr(0, i) + label.substr(i + 1);
    }
    return label;
}

int charWidth(const wFont& font)
{
    const wFontEntry* entry = font.entry();
    // A font without an entry counts as width 0 and so ends up as 1, which keeps the result usable
    // as a divisor.
    const int n = entry ? entry->nWidth() : 0;
    return n > 0 ? n : 1;
}

int charHeight(const wFont& font)
{
    return font.height();
}

int fitCells(int length, int cell, int frame, int* cells)
{
    // With length 100, cell 8 and frame 6, 94 / 8 gives 11 cells and 94 pixels are returned. The
    // minimum of one cell can make the result larger than the length asked for: length 4 still
    // gives one cell and 14 pixels.
    cell = std::max(1, cell);
    *cells = std::max(1, (length - frame) / cell);
    return cell * *cells + frame;
}

bool showPointer(int pointerId)
{
    if (pointerId == SPTR_ARROW)
        return false;
    // The true result makes passOn end the mouse message, so the control's own procedure does not
    // set its pointer over this one.
    WinSetPointer(HWND_DESKTOP, wAppl::pointerFor(pointerId));
    return true;
}

int insertMenuItem(HWND menu, int id, USHORT style, USHORT attribute, HWND submenu, const char* text)
{
    // MIT_END appends the item after those already in the menu. The result is the new item's
    // position, or a negative error value.
    MENUITEM item{MIT_END, style, attribute, static_cast<USHORT>(id), submenu, 0};
    return SHORT1FROMMR(WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&item), MPFROMP(text)));
}

void setMenuItemText(HWND menu, int id, const char* text)
{
    if (menu)
        WinSendMsg(menu, MM_SETITEMTEXT, MPFROMSHORT(id), MPFROMP(text));
}

void deleteMenuItem(HWND menu, int id)
{
    if (menu)
        WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(id, TRUE), 0);
}

void syncMenuAttribute(HWND menu, int id, USHORT attribute, bool on)
{
    if (!menu)
        return;
    // The reply is masked with the attribute, so other bits cannot make the item look set.
    const bool set = (static_cast<USHORT>(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE),
                                               MPFROMSHORT(attribute)))) & attribute) != 0;
    // This runs only when the two disagree, so the opposite of the queried state is the wanted
    // one: a set attribute is cleared with 0, a clear one set with its own bit.
    if (set != on)
        WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE), MPFROM2SHORT(attribute, set ? 0 : attribute));
}

// Writes to accel only when it succeeds, and never to cmd, which the caller fills in. "Ctrl+S"
// gives AF_CONTROL with AF_CHAR and the key 's'; "Shift+F3" gives AF_SHIFT with AF_VIRTUALKEY and
// VK_F1 + 2.
bool parseAccelerator(const char* keyText, ACCEL* accel)
{
    if (!keyText || !*keyText || !accel)
        return false;
    USHORT flags = 0;
    const char* key = keyText;
    // The text is split at its first plus, so one modifier is the limit: "Ctrl+Shift+F3" leaves
    // "Shift+F3" as the key, which matches no name and fails.
    if (const char* plus = std::strchr(keyText, '+')) {
        for (const Modifier& m : kModifiers) {
            if (std::strncmp(keyText, m.name, std::strlen(m.name)) == 0) {
                flags = m.flag;
                break;
            }
        }
        if (!flags)
            return false;
        key = plus + 1;
    }
    if (!*key)
        return false;
    // A single character is taken as a character key before any name is tried, so "F" alone is the
    // letter and not a function key.
    if (!key[1]) {
        accel->fs = static_cast<USHORT>(flags | AF_CHAR);
        accel->key = static_cast<USHORT>(std::tolower(static_cast<unsigned char>(key[0])));
        return true;
    }
    USHORT vk = 0;
    if (int f = functionKeyNumber(key)) {
        // This relies on the codes VK_F1 to VK_F12 being consecutive.
        vk = static_cast<USHORT>(VK_F1 + f - 1);
    } else {
        for (const NamedKey& k : kNamedKeys) {
            if (std::strcmp(key, k.name) == 0)
                vk = k.vk;
        }
    }
    if (!vk)
        return false;
    accel->fs = static_cast<USHORT>(flags | AF_VIRTUALKEY);
    accel->key = vk;
    return true;
}

// An accelerator table cannot be extended in place, so the old one is copied into a buffer, the
// entry is added there and a new table is made from it. True means that the table was both made
// and given to the frame.
bool addAccelerator(HWND frame, const ACCEL& accel)
{
    HAB hab = wAppl::anchorBlock();
    if (!frame || !hab)
        return false;
    HACCEL old = WinQueryAccelTable(hab, frame);
    const ULONG head = static_cast<ULONG>(offsetof(ACCELTABLE, aaccel));
    // Called without a buffer, WinCopyAccelTable returns the bytes the table needs. Taking off the
    // header and dividing by the entry size gives the number of entries; without an old table the
    // size is just the header and the count 0.
    const ULONG oldSize = old ? WinCopyAccelTable(old, nullptr, 0) : head;
    const ULONG count = oldSize > head ? (oldSize - head) / sizeof(ACCEL) : 0;
    // Room for the old entries and one more, in ACCEL-aligned storage.
    std::vector<ACCEL> storage(count + 2 + (head + sizeof(ACCEL) - 1) / sizeof(ACCEL));
    PACCELTABLE table = reinterpret_cast<PACCELTABLE>(storage.data());
    // These zeros stand when the frame has no table, so the new entry lands at index 0. Otherwise
    // the copy below overwrites them with the old count and code page.
    table->cAccel = 0;
    table->codepage = 0;
    if (old)
        WinCopyAccelTable(old, table, head + static_cast<ULONG>(count * sizeof(ACCEL)));
    // The count now comes from the copied table, so the entry goes right behind the last old one;
    // the count must be raised after this line, not before.
    table->aaccel[table->cAccel] = accel;
    ++table->cAccel;
    // The frame's old table stays: whoever made it may still hold it.
    HACCEL made = WinCreateAccelTable(hab, table);
    return made && WinSetAccelTable(hab, made, frame);
}

HWND parentMenu(wWidget* widget)
{
    wWidget* parent = widget ? widget->parentWidget() : nullptr;
    if (!parent || parent->hwnd())
        return 0;
    return parent->menuHwnd();
}

void setAccelerator(wWidget* widget, std::optional<std::string>* label, const char* keyText)
{
    if (!keyText || !*keyText || !widget->fitsWindow())
        return;
    // Without a label there is no text to extend, but the key is still entered in the frame's
    // table below.
    if (label->has_value()) {
        **label += '\t';
        **label += keyText;
        setMenuItemText(parentMenu(widget), widget->id(), (*label)->c_str());
    }
    ACCEL accel{};
    if (!parseAccelerator(keyText, &accel))
        return;
    // parseAccelerator leaves cmd alone, so the id has to be filled in before the entry is copied
    // into the table.
    accel.cmd = static_cast<USHORT>(widget->id());
    addAccelerator(widget->frameHwnd(), accel);
}

void suspendDefaultButton(wWidget* widget, HWND* saved, bool gained)
{
    wWidget* parent = widget->parentWidget();
    if (!parent)
        return;
    if (gained) {
        // A second gain without a loss between must not query again: the window's default button
        // is 0 by now and would replace the saved one. When there was no default button, *saved
        // stays 0 and the loss changes nothing.
        if (*saved)
            return;
        *saved = parent->defaultButton();
        if (*saved)
            parent->setDefaultButton(0);
    } else if (*saved) {
        parent->setDefaultButton(*saved);
        *saved = 0;
    }
}

void announceModalLock(HWND dialog)
{
    if (wWidget* head = wWidget::firstTopLevel())
        head->setModalLock(dialog);
}

void forgetReshow(wWidget* widget)
{
    wAppl* appl = wAppl::instance();
    // Only this widget's own pending request is dropped; one made for another widget stays.
    if (appl && appl->widgetToShow() == widget)
        appl->setWidgetToShow(nullptr);
}

namespace {

void keepPlace(HWND dialog, POINTL* place)
{
    SWP swp{};
    // If the query fails, the place keeps its earlier value.
    if (WinQueryWindowPos(dialog, &swp)) {
        place->x = swp.x;
        place->y = swp.y;
    }
}

} // namespace

void hideDialog(wWidget* widget, HWND dialog, POINTL* place)
{
    announceModalLock(0);
    // Without this, a request left by followModalLock would bring the dialog back at the next loop
    // run.
    forgetReshow(widget);
    keepPlace(dialog, place);
    WinSetWindowPos(dialog, 0, 0, 0, 0, 0, SWP_HIDE | SWP_DEACTIVATE);
}

void followModalLock(wWidget* widget, HWND dialog, HWND lock, POINTL* place)
{
    if (lock) {
        keepPlace(dialog, place);
        WinShowWindow(dialog, FALSE);
        return;
    }
    WinShowWindow(dialog, TRUE);
    if (wAppl* appl = wAppl::instance())
        appl->setWidgetToShow(widget);
}

char* windowText(HWND hwnd)
{
    // An empty window text, or a failed query, gives an empty string and not null. The extra byte
    // in the array and in the query's length is for the terminating zero.
    const LONG length = WinQueryWindowTextLength(hwnd);
    char* text = new char[static_cast<size_t>(length > 0 ? length : 0) + 1];
    text[0] = '\0';
    if (length > 0)
        WinQueryWindowText(hwnd, length + 1, text);
    return text;
}

char* copyText(const std::string& text)
{
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

std::vector<std::string> copyItems(const char* const* texts)
{
    std::vector<std::string> items;
    // A null array counts as an empty one.
    for (; texts && *texts; ++texts)
        items.emplace_back(*texts);
    return items;
}

wColor systemColor(wResources* resources, LONG sysColor)
{
    // The colour comes packed as 0x00RRGGBB: 0x00FF8000 splits into red 255, green 128 and blue 0.
    const ULONG rgb = static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, sysColor, 0));
    wColor color;
    color.fromRgb(resources, static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
    return color;
}

wCanvas* parentCanvas(wWidget* widget)
{
    return widget ? dynamic_cast<wCanvas*>(widget->parentWidget()) : nullptr;
}

void eraseDrawn(wWidget* widget)
{
    // Unlike DrawnPainting, this leaves the canvas's background image in place while clearing.
    if (wCanvas* canvas = parentCanvas(widget)) {
        const wPoint at = widget->position();
        const wSize size = widget->size();
        canvas->clearRect(wRect{at.x, at.y, size.width, size.height});
    }
}

DrawnPainting::DrawnPainting(wWidget* widget, bool useColors, bool field)
    : canvas_(parentCanvas(widget))
{
    if (!canvas_)
        return;
    const wPoint at = widget->position();
    const wSize size = widget->size();
    rect_ = wRect{at.x, at.y, size.width, size.height};
    background_ = canvas_->backgroundImage();
    // The image must be gone before clearRect runs at the end, and the colours must be set by then
    // too, since the clearing fills with them.
    canvas_->setBackgroundImage(nullptr);
    if (useColors) {
        wColor back = widget->background();
        wResources* resources = widget->resources();
        // The live field is given presentation colours only when a style
        // gave the control colours of its own; otherwise the window system
        // paints it in its entry-field colour.
        if (field && resources && widget->isEnabled() && back.equal(resources->defaultBackground()))
            back = systemColor(resources, SYSCLR_ENTRYFIELD);
        // For a selected widget the two colours change places, so the adjusted background becomes
        // the text colour.
        if (widget->drawnMode() == wWidget::DrawnSelected)
            canvas_->setColors(&back, &widget->foreground());
        else
            canvas_->setColors(&widget->foreground(), &back);
    }
    canvas_->clearRect(rect_);
}

DrawnPainting::~DrawnPainting()
{
    // Only the image is put back; the canvas keeps the colours set for this widget. The painting
    // object must therefore outlive the drawing done through it.
    if (canvas_)
        canvas_->setBackgroundImage(background_);
}

} // namespace wcontrols
