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
#include "w2/wControl.h"

#include <optional>
#include <string>

class wPushButton : public wControl {
public:
    explicit wPushButton(wWidget* parent);
    ~wPushButton() override;

    int create() override;
    void show() override;
    void hide() override;
    void enable(int mode) override;
    void setTraversal(int on) override;
    MRESULT handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;
    void computeSize() override;

    void setClickCallback(wClickCallback function, void* data);
    void setDefault(int on);
    // The first "_" marks the mnemonic; null counts as empty.
    void setLabel(const char* text);
    // A key text such as "Ctrl+S" or "F3" that selects the item.
    void setAccelerator(const char* keyText);

    // The label as the window system gets it ("~" before the mnemonic).
    const char* label() const { return label_ ? label_->c_str() : nullptr; }
    int isDefault() const { return default_; }
    int isMenuItem() const { return menuItem_; }

private:
    void paintDrawn() override;

    wClickCallback click_ = nullptr;
    void* clickData_ = nullptr;
    std::optional<std::string> label_;
    int default_ = 0;
    int menuItem_ = 0;
    HWND savedDefault_ = 0;
    HWND menu_ = 0;   // the menu holding the item, for a menu item
};

#endif
