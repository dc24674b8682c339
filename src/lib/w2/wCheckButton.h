// wCheckButton: a check box or, joined to a radio group, a radio button.
// Like the push button it is a live control, a menu item (its check mark is
// the menu's own) or a drawn picture, chosen by where it is placed.
//
// The control uses the plain styles, so only the program changes the check
// state: a click reaches the widget (WM_CONTROL BN_CLICKED, or WM_COMMAND
// from a menu or an accelerator), which checks a radio button or toggles a
// check box and then calls the click function with the new state.
//
// A radio group is a chain of widgets, in the order they joined; at most
// one member is checked. User-interface thread only; the check-box pictures
// are fetched by the first constructor and kept for the process.
#ifndef QLM_W2_WCHECKBUTTON_H
#define QLM_W2_WCHECKBUTTON_H

#include "w2/wCallbacks.h"
#include "w2/wLabelButton.h"

class wColor;

class wCheckButton : public wLabelButton {
public:
    explicit wCheckButton(wWidget* parent);
    ~wCheckButton() override;

    int create() override;
    void traverse(int direction) override;
    void setTraversal(int on) override;
    MRESULT handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;
    void computeSize() override;

    void setClickCallback(wCheckCallback function, void* data);
    int isChecked() const { return checked_; }
    // Checking a radio button unchecks the rest of its group, without
    // calling their functions.
    void setChecked(int state);
    // Becomes a radio button at the end of first's group, or of a group of
    // its own with null.
    void joinRadioGroup(wCheckButton* first);
    void leaveRadioGroup();
    void setSelectColor(const wColor* color);

    int isRadio() const { return radio_; }
    wCheckButton* previousRadio() const { return previousRadio_; }
    wCheckButton* nextRadio() const { return nextRadio_; }

    // The side of a cell of the check-box pictures.
    static int cellSize();

private:
    void showState();
    void unlink();
    bool focusable() const;
    wWidget* previousSibling() const;
    void paintDrawn() override;

    wCheckCallback click_ = nullptr;
    void* clickData_ = nullptr;
    int checked_ = 0;
    int radio_ = 0;
    wCheckButton* previousRadio_ = nullptr;
    wCheckButton* nextRadio_ = nullptr;
};

#endif
