// wPushButton: a push button. Where it lives follows from its parent:
// - a live control when the parent has a window (a WC_BUTTON window,
//   subclassed; its click arrives as WM_COMMAND routed by the top-level
//   window);
// - a menu item when the parent has none but a menu (a wMenu): a text item
//   kept in step with the label and the enabled state;
// - a drawn picture when the widget is drawn (inside an editable canvas):
//   no window, painted on the canvas it lies on, sized as the live form.
//
// While a button that is not the default one has the focus it is the
// window's default button, so Enter presses the button the user is on.
// User-interface thread only.
#ifndef QLM_W2_WPUSHBUTTON_H
#define QLM_W2_WPUSHBUTTON_H

#include "w2/wCallbacks.h"
#include "w2/wLabelButton.h"

class wPushButton : public wLabelButton {
public:
    explicit wPushButton(wWidget* parent);
    ~wPushButton() override;

    int create() override;
    void setTraversal(int on) override;
    MRESULT handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;
    void computeSize() override;

    void setClickCallback(wClickCallback function, void* data);
    void setDefault(int on);

    int isDefault() const { return default_; }

private:
    void paintDrawn() override;

    wClickCallback click_ = nullptr;
    void* clickData_ = nullptr;
    int default_ = 0;
    HWND savedDefault_ = 0;
    int lentDefault_ = 0;   // 1 while the focus made it the window's default button
};

#endif
