/*
 * Builds a modeless window of standard controls and turns each user action into one line of text
 * for the Note function given by the owner. create() makes the window first, then sets up the
 * controls as its children, makes their native windows in one pass and places the push buttons
 * last, because their sizes are known only then. The control callbacks are static and get the
 * ControlsDialog as their data pointer, so the object has to outlive any callback. OK, Cancel and
 * closing all hide the window, which keeps the controls' state for the next show().
 */
#include "ControlsDialog.h"

#include <algorithm>

namespace {

// The lists handed to a control end in a null pointer. The callbacks index the same arrays to name
// a choice, so the order here is also the order in the log. kRadios has no terminator, as loops
// over the three radio buttons read it.
const char* const kColours[] = {"red", "green", "blue", "cyan", "magenta", "yellow", "black", "white", nullptr};
const char* const kSizes[] = {"8 points", "10 points", "12 points", "14 points", "18 points", nullptr};
const char* const kFaces[] = {"Helv", "Tms Rmn", "Courier", "System Proportional", nullptr};
const char* const kRadios[] = {"Small", "Medium", "Large"};

// Left edges of the two columns of controls; y grows downwards from the top of the dialog.
constexpr int kLeft = 12;
constexpr int kRight = 250;

} // namespace

// The window is made as a child of the owner and is not deleted here, so this class holds only a
// plain pointer to it.
ControlsDialog::ControlsDialog(wWidget* owner, Note note)
    : note_(std::move(note)), window_(wTop::wTopOwned(owner))
{
}

// Makes a widget as a child of the dialog window, but not its native window: create() does that
// later for all children, after their labels, items and values are set.
template <class W>
W* ControlsDialog::place(int x, int y)
{
    W* w = new W(window_);
    w->move(wPoint{x, y});
    w->show();
    return w;
}

int ControlsDialog::create()
{
    window_->setTitle("Standard controls");
    window_->setModal(wTop::Modeless);
    window_->setCloseCallback(closing, this);
    window_->resize(wSize{kWidth, kHeight});
    if (!window_->create())
        return 0;

    entry_ = place<wEntryField>(kLeft, 12);
    entry_->setColumns(24);
    entry_->setText("Type, then Enter");
    entry_->setEnterCallback(entered, this);

    check_ = place<wCheckButton>(kLeft, 48);
    check_->setLabel("_Wrap long lines");
    check_->setClickCallback(checked, this);
    for (int i = 0; i < 3; ++i) {
        radios_[i] = place<wCheckButton>(kLeft, 76 + 24 * i);
        radios_[i]->setLabel(kRadios[i]);
        // The first button gets null and starts the group; the other two join it through
        // radios_[0], which is why it must be made first.
        radios_[i]->joinRadioGroup(i ? radios_[0] : nullptr);
        radios_[i]->setClickCallback(radioClicked, this);
    }
    radios_[1]->setChecked(1);

    spin_ = place<wSpinButton>(kLeft, 156);
    spin_->setItems(kSizes);
    spin_->setIndex(1);
    spin_->setChangeCallback(spun, this);

    slider_ = place<wSlider>(kLeft, 196);
    slider_->setRange(0, 200);
    slider_->setValue(50);
    slider_->setChangeCallback(slid, this);

    list_ = place<wListBox>(kRight, 12);
    list_->setItems(kColours);
    list_->setRows(5);
    list_->setColumns(16);
    // The selection is a list of indexes ended by -1, here "green" alone.
    const int second[] = {1, -1};
    list_->setSelection(second);
    list_->setSelectCallback(listChosen, this);

    combo_ = place<wComboBox>(kRight, 120);
    combo_->setColumns(16);
    combo_->setDropRows(4);
    combo_->setItems(kFaces);
    combo_->setSelectCallback(comboChosen, this);

    mle_ = place<wMle>(kRight, 156);
    mle_->setColumns(20);
    mle_->setRows(3);
    mle_->setText("A multi-line edit:\nits lines, its scroll bars.");

    // The position is provisional until layoutButtons() moves both push buttons.
    ok_ = place<wPushButton>(0, 0);
    ok_->setLabel("OK");
    ok_->setDefault(1);
    ok_->setClickCallback(okPressed, this);
    cancel_ = place<wPushButton>(0, 0);
    cancel_->setLabel("Cancel");
    cancel_->setClickCallback(cancelPressed, this);

    // One control that fails clears the result, yet the loop still makes the remaining ones.
    int made = 1;
    for (wWidget* w = window_->firstChild(); w; w = w->nextSibling())
        made &= w->create();
    layoutButtons();
    return made;
}

// OK and Cancel side by side at the bottom, as wide as the wider of them;
// a push button takes its size from its label at creation, so this comes
// after.
void ControlsDialog::layoutButtons()
{
    // With label widths of 30 and 50, width is 74: OK goes to x 480 - 148 - 24 = 308 and Cancel to
    // 480 - 74 - 12 = 394. That leaves 12 between them and 12 at the right edge.
    const int width = std::max(ok_->size().width, cancel_->size().width) + 24;
    // Taken before the resizes below, which pass a height of 0.
    const int y = kHeight - ok_->size().height - 12;
    ok_->resize(wSize{width, 0});
    cancel_->resize(wSize{width, 0});
    ok_->move(wPoint{kWidth - 2 * width - 24, y});
    cancel_->move(wPoint{kWidth - width - 12, y});
}

void ControlsDialog::show()
{
    window_->show();
}

void ControlsDialog::hide()
{
    window_->hide();
}

void ControlsDialog::checked(int state, void* data)
{
    static_cast<ControlsDialog*>(data)->note_(state ? "check on" : "check off");
}

// Ignores the state it is given and asks the buttons themselves, so the line names the button that
// is checked now.
void ControlsDialog::radioClicked(int, void* data)
{
    auto* self = static_cast<ControlsDialog*>(data);
    for (int i = 0; i < 3; ++i)
        if (self->radios_[i]->isChecked())
            self->note_(std::string("radio ") + kRadios[i]);
}

// A null text is logged as an empty one, since a std::string cannot be built from null.
void ControlsDialog::entered(const char* text, void* data, wEntryField*)
{
    static_cast<ControlsDialog*>(data)->note_(std::string("entry ") + (text ? text : ""));
}

void ControlsDialog::listChosen(int index, void* data)
{
    // A negative index means that nothing is selected and must not reach the array.
    static_cast<ControlsDialog*>(data)->note_(std::string("list ") + (index >= 0 ? kColours[index] : "none"));
}

void ControlsDialog::comboChosen(int index, void* data)
{
    static_cast<ControlsDialog*>(data)->note_(std::string("combo ") + (index >= 0 ? kFaces[index] : "none"));
}

void ControlsDialog::spun(int index, void* data)
{
    static_cast<ControlsDialog*>(data)->note_(std::string("spin ") + kSizes[index]);
}

void ControlsDialog::slid(int value, void* data)
{
    static_cast<ControlsDialog*>(data)->note_("slider " + std::to_string(value));
}

void ControlsDialog::okPressed(int, void* data)
{
    auto* self = static_cast<ControlsDialog*>(data);
    self->note_("dialog OK");
    self->hide();
}

void ControlsDialog::cancelPressed(int, void* data)
{
    auto* self = static_cast<ControlsDialog*>(data);
    self->note_("dialog Cancel");
    self->hide();
}

void ControlsDialog::closing(int, void* data)
{
    auto* self = static_cast<ControlsDialog*>(data);
    self->note_("dialog closed");
    self->hide();
}
