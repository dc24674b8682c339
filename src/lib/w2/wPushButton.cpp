// Push buttons: live WC_BUTTON windows, menu items, or drawn pictures.
#include "w2/wPushButton.h"

#include <os2ctl.h>

#include "w2/wCanvas.h"
#include "w2/wControlHelpers.h"
#include "w2/wFontEntry.h"

#include <algorithm>

wPushButton::wPushButton(wWidget* parent)
    : wLabelButton(parent)
{
    // Push buttons are reached by the arrow keys as a group.
    if (traversalMode_ != TraverseNone)
        traversalMode_ = TraverseGroup;
}

wPushButton::~wPushButton() = default;

void wPushButton::setClickCallback(wClickCallback function, void* data)
{
    click_ = function;
    clickData_ = data;
}

void wPushButton::setDefault(int on)
{
    default_ = on ? 1 : 0;
    if (!parent_ || !window_)
        return;
    if (default_)
        parent_->setDefaultButton(window_);
    else if (parent_->defaultButton() == window_)
        parent_->setDefaultButton(0);
}

void wPushButton::setTraversal(int on)
{
    if (drawnMode_ == NativeWindow)
        traversalMode_ = on ? TraverseGroup : TraverseNone;
}

void wPushButton::computeSize()
{
    if (!label_) {
        width_ = 12;
    } else {
        const int length = static_cast<int>(label_->size());
        const int pixels = font_.textWidth(label_->c_str(), length);
        width_ = std::max(pixels, length * wcontrols::charWidth(font_)) + 12;
    }
    height_ = font_.height() + 12;
}

int wPushButton::create()
{
    if (!createButton(default_ ? BS_PUSHBUTTON | BS_DEFAULT : BS_PUSHBUTTON, enabled_ ? 0 : MIA_DISABLED))
        return 0;
    if (window_ && default_)
        parent_->setDefaultButton(window_);
    return 1;
}

MRESULT wPushButton::handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_SETFOCUS:
        if (!default_ && parent_ && window_) {
            if (SHORT1FROMMP(mp2)) {
                if (!lentDefault_) {
                    savedDefault_ = parent_->defaultButton();
                    lentDefault_ = 1;
                }
                parent_->setDefaultButton(window_);
            } else if (lentDefault_) {
                // The window gets back what it had, none included: a window
                // without a default button must not keep this one, or Enter
                // elsewhere would press the button the user has left.
                parent_->setDefaultButton(savedDefault_);
                if (savedDefault_)
                    WinSendMsg(savedDefault_, BM_SETDEFAULT, MPFROMSHORT(TRUE), 0);
                savedDefault_ = 0;
                lentDefault_ = 0;
            }
        }
        break;
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == id_ && click_)
            click_(0, clickData_);
        // A button that is not a tab stop never keeps the keyboard focus.
        if (traversalMode_ == TraverseNone && parent_ && parent_->hwnd())
            WinSetFocus(HWND_DESKTOP, parent_->hwnd());
        return 0;
    default:
        break;
    }
    return passOn(hwnd, msg, mp1, mp2);
}

void wPushButton::paintDrawn()
{
    wcontrols::DrawnPainting painting(this, true);
    wCanvas* canvas = painting.canvas();
    if (!canvas)
        return;
    const wRect& r = painting.rect();
    canvas->drawBorder(wRect{r.x + 1, r.y + 1, r.width - 2, r.height - 2}, 2, wCanvas::FrameOut);
    drawLabel(canvas, wPoint{r.x + 6, r.y + 6 + font_.ascent()});
}
