// wLabelButton: what push buttons and check buttons share. Both carry a
// label (with its mnemonic marker, and accelerator keys shown beside it),
// and both live in one of three places chosen by where they are made: a
// live control when the parent has a window, a text item of the parent's
// menu when it has none but a menu (a wMenu), or a drawn picture.
//
// As a menu item the widget keeps the item in step with its label and its
// enabled state; it is neither shown nor hidden, and it removes the item
// when it goes. User-interface thread only.
#ifndef QLM_W2_WLABELBUTTON_H
#define QLM_W2_WLABELBUTTON_H

#include "w2/wControl.h"

#include <optional>
#include <string>

class wCanvas;

class wLabelButton : public wControl {
public:
    ~wLabelButton() override;

    void show() override;
    void hide() override;
    // A menu item brings its item's disabled attribute in line; a live or
    // drawn button is the base's.
    void enable(int mode) override;

    // The first "_" marks the mnemonic; null counts as empty.
    void setLabel(const char* text);
    // A key text such as "Ctrl+S" or "F3" that selects the item.
    void setAccelerator(const char* keyText);

    // The label as the window system gets it ("~" before the mnemonic).
    const char* label() const { return label_ ? label_->c_str() : nullptr; }
    int isMenuItem() const { return menuItem_; }

protected:
    explicit wLabelButton(wWidget* parent);

    // The creation both share: a drawn button only computes its size; in a
    // parent with a window the WC_BUTTON window of that style (WS_VISIBLE
    // added when visible) is made at the computed size and subclassed;
    // otherwise the widget becomes a text item with that attribute at the
    // end of the parent's menu. 0 without a parent, without a window or menu
    // to live in, or when that refuses it.
    int createButton(ULONG style, USHORT itemAttribute);
    // Brings one attribute of the widget's menu item in line with on.
    void syncItemAttribute(USHORT attribute, bool on);
    // Draws the label (without its marker) in the widget's font with the
    // baseline starting at the point; nothing without a label.
    void drawLabel(wCanvas* canvas, wPoint baseline);

    std::optional<std::string> label_;
    int menuItem_ = 0;

private:
    HWND menu_ = 0;   // the menu holding the item, for a menu item
};

#endif
