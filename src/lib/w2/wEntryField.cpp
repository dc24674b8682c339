// Entry fields: live WC_ENTRYFIELD windows inside a frame margin, or drawn
// pictures of their text.
#include "w2/wEntryField.h"

#include <os2ctl.h>

#include "w2/wCanvas.h"
#include "w2/wControlHelpers.h"

#include <algorithm>

// Shows one line of text either in a live entry window or as a picture on the parent canvas.
// Setters store their values; create turns these into window styles and limits, and once a window
// exists several setters update it directly. The stored position and size describe the outer box
// with its margin, and placeWindow and create inset the real window from it. Messages pass through
// handleMessage, which reports focus changes and Enter to the callbacks and sends the rest to the
// control's own procedure.
wEntryField::wEntryField(wWidget* parent)
    : wControl(parent)
{
}

wEntryField::~wEntryField() = default;

void wEntryField::setEnterCallback(wEnterCallback function, void* data)
{
    enter_ = function;
    enterData_ = data;
}

void wEntryField::setFocusCallback(wFocusChangeCallback function, void* data)
{
    focus_ = function;
    focusData_ = data;
}

void wEntryField::setPasswordChar(char echo)
{
    echo_ = echo;
}

void wEntryField::setMaxLength(int n)
{
    if (n == maxLength_)
        return;
    maxLength_ = n;
    // Only a positive limit is sent to the control, here as in create.
    if (window_ && n > 0)
        WinSendMsg(window_, EM_SETTEXTLIMIT, MPFROMSHORT(n), 0);
}

void wEntryField::placeWindow(ULONG flags)
{
    // Insets the window by the margin on each side: with x_ 10, width_ 166 and margin_ 3 it starts
    // at 13 and is 160 wide. The flags choose whether position, size or both take effect.
    WinSetWindowPos(window_, 0, x_ + margin_, flipY(y_ + margin_, height_ - 2 * margin_), width_ - 2 * margin_,
                    height_ - 2 * margin_, flags);
}

void wEntryField::setColumns(int n)
{
    if (n <= 0)
        n = 20;
    if (n == columns_)
        return;
    columns_ = n;
    computeSize();
    if (window_)
        placeWindow(SWP_SIZE);
}

void wEntryField::setFrameMargin(int m)
{
    // A live window keeps the margin it was created with, so the call is refused once it exists; a
    // negative margin is refused at any time.
    if ((drawnMode_ == NativeWindow && window_) || m < 0)
        return;
    // margin_ is one more than the frame asked for: 0 gives 1 and 1 gives 2, both drawn. Larger
    // values all give 3.
    if (m <= 1) {
        margin_ = m + 1;
        drawnMode_ = Drawn;
    } else {
        margin_ = 3;
    }
    if (drawnMode_ != NativeWindow)
        computeSize();
}

void wEntryField::setText(const char* text)
{
    std::string stored = text ? text : "";
    // The field has a single line, so line feeds are taken out and the text around them is joined:
    // "ab\ncd" becomes "abcd".
    stored.erase(std::remove(stored.begin(), stored.end(), '\n'), stored.end());
    text_ = stored;
    if (window_) {
        WinSetWindowText(window_, text_->c_str());
        const int end = static_cast<int>(text_->size());
        // Equal start and end select nothing and put the cursor behind the last character.
        WinSendMsg(window_, EM_SETSEL, MPFROM2SHORT(end, end), 0);
    } else if (margin_ < 3) {
        // For a drawn field show repaints the picture, and also makes a hidden one visible.
        show();
    }
}

char* wEntryField::getText()
{
    return currentText(&text_);
}

void wEntryField::setColors(const wColor* foreground, const wColor* background)
{
    wWidget::setColors(foreground, background);
    if (margin_ <= 2)
        show();
}

void wEntryField::move(wPoint point)
{
    if (point.x == x_ && point.y == y_)
        return;
    x_ = point.x;
    y_ = point.y;
    if (window_)
        placeWindow(SWP_MOVE);
}

void wEntryField::reposition()
{
    // The stored position is unchanged, but its flipped y depends on the parent's height, so the
    // window has to be placed again when that changes.
    if (window_)
        placeWindow(SWP_MOVE);
}

void wEntryField::resize(wSize size)
{
    bool changed = false;
    if (size.width > 0) {
        // The width snaps to whole characters and columns_ follows it, so a later computeSize
        // arrives at the same width. A width or height of 0 or less leaves that dimension alone.
        const int width = wcontrols::fitCells(size.width, wcontrols::charWidth(font_), 2 * margin_, &columns_);
        changed = width != width_;
        width_ = width;
    }
    if (size.height > 0 && size.height != height_) {
        height_ = size.height;
        changed = true;
    }
    if (changed && window_)
        placeWindow(SWP_MOVE | SWP_SIZE);
}

void wEntryField::computeSize()
{
    // With characters 8 wide, 20 columns and a margin of 3 this gives 166.
    width_ = wcontrols::charWidth(font_) * columns_ + 2 * margin_;
    height_ = wcontrols::charHeight(font_) + 2 * margin_;
}

int wEntryField::create()
{
    computeSize();
    // A drawn field needs no window, so this counts as success.
    if (drawnMode_ != NativeWindow)
        return 1;
    ULONG style = ES_AUTOSCROLL;
    if (visible_)
        style |= WS_VISIBLE;
    // A disabled field is made read-only; the window itself is not disabled, and handleMessage
    // keeps clicks away from it.
    if (!enabled_)
        style |= ES_READONLY;
    if (traversalMode_ != TraverseNone)
        style |= WS_TABSTOP;
    if (margin_ > 0)
        style |= ES_MARGIN;
    // Any echo character turns masking on; the character itself is not passed to the control.
    if (echo_)
        style |= ES_UNREADABLE;
    // 256 is the control's text limit at creation; a positive maxLength_ replaces it just below.
    ENTRYFDATA data{sizeof(ENTRYFDATA), 256, 0, 0};
    if (!createWindow(WC_ENTRYFIELD, text_ ? text_->c_str() : "", style, x_ + margin_, y_ + margin_,
                      width_ - 2 * margin_, height_ - 2 * margin_, &data))
        return 0;
    if (maxLength_ > 0)
        WinSendMsg(window_, EM_SETTEXTLIMIT, MPFROMSHORT(maxLength_), 0);
    return 1;
}

MRESULT wEntryField::handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const bool clickable = enabled_ && traversalMode_ != TraverseNone;
    switch (msg) {
    case WM_FOCUSCHANGE: {
        const bool gained = SHORT1FROMMP(mp2) != 0;
        // Only a field with an enter callback uses Enter itself, so only then is the default
        // button suspended. The message still goes on, since the control has its own work to do on
        // a focus change.
        if (enter_)
            wcontrols::suspendDefaultButton(this, &savedDefault_, gained);
        if (focus_)
            focus_(gained ? 1 : 0, focusData_);
        break;
    }
    case WM_MOUSEMOVE:
        // Over a field that cannot be clicked into the pointer stays.
        if (pointerId_ == SPTR_ARROW && !clickable)
            return 1;
        break;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
    case WM_BUTTON1DBLCLK:
        if (clickable)
            break;
        // Such a field cannot be clicked into: the click only activates
        // its window.
        if (msg == WM_BUTTON1DOWN)
            WinSetActiveWindow(HWND_DESKTOP, frameHwnd());
        return 1;
    case WM_CHAR: {
        const USHORT flags = static_cast<USHORT>(SHORT1FROMMP(mp1));
        const USHORT vk = static_cast<USHORT>(SHORT2FROMMP(mp2));
        // Both Enter keys count, and only when pressed: the release sends a WM_CHAR too and would
        // call the function twice.
        if (enter_ && (flags & KC_VIRTUALKEY) && !(flags & KC_KEYUP) && (vk == VK_NEWLINE || vk == VK_ENTER)) {
            // getText also brings text_ up to date with the window. The array is freed right after
            // the call, so a callback that wants to keep the text must copy it.
            char* text = getText();
            enter_(text, enterData_, this);
            delete[] text;
            return 1;
        }
        break;
    }
    default:
        break;
    }
    return passOn(hwnd, msg, mp1, mp2);
}

void wEntryField::paintDrawn()
{
    // Only a field with the usual margin pictures a live entry field; the
    // thin and frameless ones are lines the window's own style colours.
    wcontrols::DrawnPainting painting(this, true, margin_ > 2);
    wCanvas* canvas = painting.canvas();
    if (!canvas)
        return;
    const wRect& r = painting.rect();
    // The border takes all but one pixel of the margin: margin_ 3 draws it 2 wide, 2 draws it 1
    // wide, and 1 has none.
    if (margin_ > 1)
        canvas->drawBorder(r, margin_ - 1, wCanvas::FrameEtched);
    if (!text_)
        return;
    std::string shown;
    if (echo_) {
        // The live field masks every character with its own mark, whatever
        // echo character was asked for: the picture shows the same.
        shown.assign(std::min(text_->size(), static_cast<size_t>(columns_)), kLiveMask);
    } else {
        const int length = static_cast<int>(text_->size());
        // The text is cut to the characters that fit between the margins, so it cannot run over
        // the border.
        shown = text_->substr(0, static_cast<size_t>(font_.charsInWidth(text_->c_str(), length, r.width - 2 * margin_)));
    }
    canvas->setFont(&font_);
    // The text is placed by its baseline, so the font's ascent is added to the top margin.
    canvas->drawText(wPoint{r.x + margin_, r.y + margin_ + font_.ascent()}, shown.c_str(),
                     static_cast<int>(shown.size()), 0);
}
