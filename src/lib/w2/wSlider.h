// wSlider: a horizontal slider (WC_SLIDER) over an integer range, home at
// the left. The arm's place is in pixels: value = minimum + pixel x
// (maximum - minimum) / pixel range, the pixel range being what the control
// reports at creation. A drawn slider paints the shaft and the arm at the
// value, where the live control would show it.
//
// Before creation the setters only store. User-interface thread only.
#ifndef QLM_W2_WSLIDER_H
#define QLM_W2_WSLIDER_H

#include "w2/wCallbacks.h"
#include "w2/wControl.h"

class wSlider : public wControl {
public:
    explicit wSlider(wWidget* parent);
    ~wSlider() override;

    int create() override;
    MRESULT handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;
    void computeSize() override;

    // function(value, data) when the arm was moved and let go.
    void setChangeCallback(wChangeCallback function, void* data);
    // The smaller is the minimum; the value is kept inside.
    void setRange(int a, int b);
    void setValue(int v);

    // One pixel per value and 20 for the ends, but never wider than the
    // screen: a slider over a range of millions is still one to use.
    static int naturalWidth(int minimum, int maximum);

    int value() const { return value_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int pixelRange() const { return pixelRange_; }

    // The live control's geometry, which a drawn slider paints alike.
    static constexpr int kShaftEnd = 4;
    static constexpr int kArmWidth = 12;
    static constexpr int kShaftBreadth = 6;

private:
    void paintDrawn() override;
    void moveArm();
    int valueAt(long long pixel) const;

    wChangeCallback change_ = nullptr;
    void* changeData_ = nullptr;
    int value_ = 0;
    int minimum_ = 0;
    int maximum_ = 100;
    int pixelRange_ = 0;
};

#endif
