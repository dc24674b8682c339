// The demo's dialog with one of each standard control of the window layer:
// an entry field, a check box, a group of three radio buttons, a list box,
// a combo box, a spin button, a slider, a multi-line edit and the OK and
// Cancel push buttons, in a window owned by the demo's.
//
// What the user does with them goes to the demo's log, a line each ("check
// on", "radio Large", "list cyan", "slider 40", "entry hello", "dialog
// OK"). OK and Cancel hide the dialog, as Esc and the title bar do.
//
// User-interface thread only.
#ifndef QLM_TESTS_OS2_DEMO_CONTROLSDIALOG_H
#define QLM_TESTS_OS2_DEMO_CONTROLSDIALOG_H

#include "w2/wCheckButton.h"
#include "w2/wComboBox.h"
#include "w2/wEntryField.h"
#include "w2/wListBox.h"
#include "w2/wMle.h"
#include "w2/wPushButton.h"
#include "w2/wSlider.h"
#include "w2/wSpinButton.h"
#include "w2/wTop.h"

#include <functional>
#include <string>

class ControlsDialog {
public:
    using Note = std::function<void(const std::string& line)>;

    // The dialog is a child of the owner, which deletes it with its window.
    ControlsDialog(wWidget* owner, Note note);
    ControlsDialog(const ControlsDialog&) = delete;
    ControlsDialog& operator=(const ControlsDialog&) = delete;

    // 1 when the window and every control were made.
    int create();
    void show();
    void hide();

    wTop* window() const { return window_; }
    wEntryField* entry() const { return entry_; }
    wCheckButton* check() const { return check_; }
    wCheckButton* radio(int i) const { return radios_[i]; }
    wListBox* list() const { return list_; }
    wComboBox* combo() const { return combo_; }
    wSpinButton* spin() const { return spin_; }
    wSlider* slider() const { return slider_; }
    wMle* mle() const { return mle_; }
    wPushButton* ok() const { return ok_; }
    wPushButton* cancel() const { return cancel_; }

    static constexpr int kWidth = 480;
    static constexpr int kHeight = 330;

private:
    template <class W>
    W* place(int x, int y);
    void layoutButtons();

    static void checked(int state, void* data);
    static void radioClicked(int state, void* data);
    static void entered(const char* text, void* data, wEntryField* field);
    static void listChosen(int index, void* data);
    static void comboChosen(int index, void* data);
    static void spun(int index, void* data);
    static void slid(int value, void* data);
    static void okPressed(int, void* data);
    static void cancelPressed(int, void* data);
    static void closing(int, void* data);

    Note note_;
    wTop* window_ = nullptr;   // the owner's child
    wEntryField* entry_ = nullptr;
    wCheckButton* check_ = nullptr;
    wCheckButton* radios_[3] = {nullptr, nullptr, nullptr};
    wListBox* list_ = nullptr;
    wComboBox* combo_ = nullptr;
    wSpinButton* spin_ = nullptr;
    wSlider* slider_ = nullptr;
    wMle* mle_ = nullptr;
    wPushButton* ok_ = nullptr;
    wPushButton* cancel_ = nullptr;
};

#endif
