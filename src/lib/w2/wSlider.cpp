// Sliders: live WC_SLIDER windows whose arm stands at the value's pixel.
#include "w2/wSlider.h"

#include <os2ctl.h>

#include "w2/wCanvas.h"
#include "w2/wControlHelpers.h"

#include <algorithm>

// A slider keeps an integer value inside a range and shows it as an arm position in pixels, either
// in a live WC_SLIDER window or in its own painting. Values set by the program go through moveArm
// to the window, and arm notifications come back through valueAt to the change callback. Both
// conversions depend on pixelRange_, which create reads from the new control and which stays 0
// without one. Before the window exists, the setters only store, and create then moves the arm to
// the stored value.
wSlider::wSlider(wWidget* parent)
    : wControl(parent)
{
}

wSlider::~wSlider() = default;

void wSlider::setChangeCallback(wChangeCallback function, void* data)
{
    change_ = function;
    changeData_ = data;
}

// The ends may come in either order: setRange(100, 0) with value 150 gives the range 0 to 100 and
// value 100.
void wSlider::setRange(int a, int b)
{
    const int low = std::min(a, b), high = std::max(a, b);
    const bool changed = low != minimum_ || high != maximum_;
    minimum_ = low;
    maximum_ = high;
    const int kept = std::clamp(value_, minimum_, maximum_);
    // The arm's pixel depends on the range too, not only on the value.
    if ((changed || kept != value_) && window_) {
        // Stored before the call because moveArm reads value_.
        value_ = kept;
        moveArm();
    }
    value_ = kept;
}

void wSlider::setValue(int v)
{
    value_ = std::clamp(v, minimum_, maximum_);
    if (window_)
        moveArm();
}

void wSlider::moveArm()
{
    const long long span = static_cast<long long>(maximum_) - minimum_;
    // An empty range or an unknown pixel range puts the arm at 0, which also avoids dividing by
    // zero.
    const long long pixel = span > 0 && pixelRange_ > 0 ? (value_ - minimum_) * static_cast<long long>(pixelRange_) / span : 0;
    WinSendMsg(window_, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE),
               MPFROMLONG(static_cast<LONG>(pixel)));
}

int wSlider::valueAt(long long pixel) const
{
    if (pixelRange_ <= 0)
        return minimum_;
    const long long span = static_cast<long long>(maximum_) - minimum_;
    // Multiplies before dividing to keep precision: pixel 50 of 200 over 0 to 100 gives 25.
    // Fractions are dropped.
    const long long v = minimum_ + pixel * span / pixelRange_;
    return static_cast<int>(std::clamp<long long>(v, minimum_, maximum_));
}

int wSlider::naturalWidth(int minimum, int maximum)
{
    const LONG screen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const long long span = std::max(0LL, static_cast<long long>(maximum) - minimum);
    return static_cast<int>(std::min<long long>(span + 20, screen > 0 ? screen : 32767));
}

void wSlider::computeSize()
{
    // Only a missing size is filled in, so one set beforehand stays.
    if (width_ <= 0)
        width_ = naturalWidth(minimum_, maximum_);
    if (height_ <= 0)
        height_ = 26;
}

int wSlider::create()
{
    computeSize();
    if (drawnMode_ != NativeWindow)
        return 1;
    // One increment per value; the control counts them in 16 bits.
    const long long steps = std::min<long long>(static_cast<long long>(maximum_) - minimum_ + 1, 0xFFFF);
    SLDCDATA data{12, static_cast<USHORT>(steps), 0, static_cast<USHORT>(steps), 0};
    if (!createWindow(WC_SLIDER, nullptr, visible_ ? WS_VISIBLE : 0, x_, y_, width_, height_, &data))
        return 0;
    MRESULT info = WinSendMsg(window_, SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE), 0);
    // The high half counts arm positions, so the last pixel index is one less. It must be known
    // before moveArm runs.
    pixelRange_ = std::max(0, SHORT2FROMMR(info) - 1);
    if (value_ != minimum_)
        moveArm();
    return 1;
}

MRESULT wSlider::handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg != WM_CONTROL)
        return passOn(hwnd, msg, mp1, mp2);
    if (SHORT2FROMMP(mp1) == SLN_CHANGE) {
        // The value is stored before the callback, so value() already returns the new one there.
        value_ = valueAt(LONGFROMMP(mp2));
        if (SHORT1FROMMP(mp1) == id_ && change_)
            change_(value_, changeData_);
    }
    return 0;
}

void wSlider::paintDrawn()
{
    wcontrols::DrawnPainting painting(this, true);
    wCanvas* canvas = painting.canvas();
    if (!canvas)
        return;
    const wRect& r = painting.rect();
    // As the live control lays itself out: the shaft kShaftEnd pixels in
    // from either end, and the arm, kArmWidth wide, at the value's pixel
    // of the positions the width leaves it.
    const wRect shaft{r.x + kShaftEnd, r.y + r.height / 2 - kShaftBreadth / 2, r.width - 2 * kShaftEnd,
                      kShaftBreadth};
    if (drawnMode_ == Drawn && resources_) {
        const wColor groove = wcontrols::systemColor(resources_, SYSCLR_SCROLLBAR);
        canvas->setColors(nullptr, &groove);
        canvas->clearRect(shaft);
        canvas->drawBorder(shaft, 1, wCanvas::FrameIn);
        canvas->setColors(nullptr, &background_);
    } else {
        canvas->drawBorder(shaft, 1, wCanvas::FrameIn);
    }
    const long long span = static_cast<long long>(maximum_) - minimum_;
    // The arm's left edge travels this far: width 120 leaves 100, so value 50 of 0 to 100 starts
    // the arm at r.x + 54.
    const int range = std::max(0, r.width - 2 * kShaftEnd - kArmWidth);
    const long long pixel = span > 0 ? (value_ - static_cast<long long>(minimum_)) * range / span : 0;
    const wRect arm{r.x + kShaftEnd + static_cast<int>(pixel), r.y + 2, kArmWidth, std::max(0, r.height - 4)};
    canvas->drawBorder(arm, 2, wCanvas::FrameOut);
}
