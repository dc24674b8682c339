// Spin buttons: live WC_SPINBUTTON windows over an array of texts, or drawn
// pictures of the current text and the arrows.
#include "w2/wSpinButton.h"

#include <os2ctl.h>

#include "w2/wCanvas.h"
#include "w2/wControlHelpers.h"

#include <algorithm>

wSpinButton::wSpinButton(wWidget* parent)
    : wControl(parent)
{
}

wSpinButton::~wSpinButton() = default;

void wSpinButton::setChangeCallback(wChangeCallback function, void* data)
{
    change_ = function;
    changeData_ = data;
}

void wSpinButton::setItemFlag(int, int)
{
}

void wSpinButton::giveItems()
{
    // The pointers in array_ point into the strings of items_, so they are rebuilt here after each
    // change of the list; old ones would dangle. Callers make sure window_ exists.
    array_.clear();
    for (const std::string& item : items_)
        array_.push_back(item.c_str());
    // The closing null is not part of the number sent: three texts make four entries in array_,
    // yet count() gives 3.
    array_.push_back(nullptr);
    WinSendMsg(window_, SPBM_SETARRAY, MPFROMP(array_.data()), MPFROMLONG(count()));
    WinSendMsg(window_, SPBM_SETCURRENTVALUE, MPFROMLONG(index_), 0);
}

void wSpinButton::setItems(const char* const* texts)
{
    items_ = wcontrols::copyItems(texts);
    computeSize();
    // A shorter list pulls the index back to its last text: index 5 with three new texts becomes
    // min(5, 2) = 2. An empty list gives 0.
    index_ = items_.empty() ? 0 : std::min(index_, count() - 1);
    if (!window_)
        return;
    giveItems();
    fitWindow();
}

int wSpinButton::getIndex()
{
    if (!window_)
        return index_;
    // A buffer length of 0 makes the control write its index as a LONG. value starts at 0, which
    // is the answer if the message stores nothing.
    LONG value = 0;
    WinSendMsg(window_, SPBM_QUERYVALUE, MPFROMP(&value), MPFROM2SHORT(0, SPBQ_ALWAYSUPDATE));
    return static_cast<int>(value);
}

void wSpinButton::setIndex(int index)
{
    // An index out of range leaves the current one as it is. With an empty list count() is 0, so
    // even index 0 is refused.
    if (index < 0 || index >= count())
        return;
    index_ = index;
    if (window_)
        WinSendMsg(window_, SPBM_SETCURRENTVALUE, MPFROMLONG(index), 0);
}

void wSpinButton::computeSize()
{
    int widest = 0;
    for (const std::string& item : items_)
        widest = std::max(widest, font_.textWidth(item.c_str(), static_cast<int>(item.size())));
    // The 6 leaves three pixels on either side of the text, matching the offset in paintDrawn: a
    // widest text of 40 and a bar of 20 give 66.
    width_ = widest + scrollBarWidth() + 6;
    height_ = std::max(font_.height() + 6, 27);
}

int wSpinButton::create()
{
    computeSize();
    if (drawnMode_ != NativeWindow)
        return 1;
    ULONG style = SPBS_MASTER | SPBS_READONLY | WS_TABSTOP;
    if (visible_)
        style |= WS_VISIBLE;
    if (!createWindow(WC_SPINBUTTON, "", style, x_, y_, width_, height_, nullptr))
        return 0;
    if (!items_.empty())
        giveItems();
    return 1;
}

MRESULT wSpinButton::handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg != WM_CONTROL)
        return passOn(hwnd, msg, mp1, mp2);
    const int code = SHORT2FROMMP(mp1);
    // The low half of mp1 is the control's id, the high half the notification code. The new index
    // is asked from the control, because a click on an arrow does not change index_.
    if ((code == SPBN_UPARROW || code == SPBN_DOWNARROW) && SHORT1FROMMP(mp1) == id_ && change_ && window_)
        change_(getIndex(), changeData_);
    return 0;
}

void wSpinButton::paintDrawn()
{
    wcontrols::DrawnPainting painting(this, true);
    wCanvas* canvas = painting.canvas();
    if (!canvas)
        return;
    const wRect& r = painting.rect();
    const int bar = scrollBarWidth();
    canvas->drawBorder(wRect{r.x, r.y, r.width - bar, r.height}, 2, wCanvas::FrameEtched);
    // With an empty list index_ is 0 and count() is 0, so just the empty field is painted.
    if (index_ < count()) {
        const std::string& item = items_[static_cast<size_t>(index_)];
        // The text's bottom line three pixels above the field's.
        const int baseline = r.y + r.height - 3 - (font_.height() - font_.ascent());
        canvas->setFont(&font_);
        canvas->drawText(wPoint{r.x + 3, baseline}, item.c_str(), static_cast<int>(item.size()), 0);
    }
    // Two arrow boxes at the right: a triangle over a small square pointing
    // up, and one pointing down under it.
    const int boxHeight = 14;
    const int boxX = r.x + r.width - bar;
    const int middle = boxX + bar / 2;
    const wRect up{boxX, r.y, bar, boxHeight};
    const wRect down{boxX, r.y + r.height - boxHeight, bar, boxHeight};
    canvas->drawBorder(up, 1, wCanvas::FrameOut);
    canvas->drawBorder(down, 1, wCanvas::FrameOut);
    // Both arrows fill rows 3 to 9 of their box: here four rows of triangle, then three of square;
    // below, three of square, then four of triangle.
    canvas->drawTriangle(wRect{middle - 3, up.y + 3, 7, 4}, 0);
    canvas->drawRect(wRect{middle - 1, up.y + 7, 3, 3}, 1);
    canvas->drawRect(wRect{middle - 1, down.y + 3, 3, 3}, 1);
    canvas->drawTriangle(wRect{middle - 3, down.y + 6, 7, 4}, 1);
}
