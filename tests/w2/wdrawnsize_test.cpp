// A drawn picture of each control lays out exactly like its live form: the
// same configuration gives the same size in a window and in an editable
// canvas, and the live control's window covers that size (an entry field's
// window lies inside its frame margin).
#include "controls_fixture.h"

#include "w2/wCheckButton.h"
#include "w2/wComboBox.h"
#include "w2/wEntryField.h"
#include "w2/wListBox.h"
#include "w2/wMle.h"
#include "w2/wPushButton.h"
#include "w2/wSlider.h"
#include "w2/wSpinButton.h"

#include <functional>

namespace {

using namespace w2test;

// Checks that a widget's size comes from its configuration and not from having a window. Each
// table entry holds a factory that builds and configures one widget for a given parent; the test
// runs it once on the live host and once on a drawn canvas, creates both and compares their sizes.
// The live window is then measured against the same size, less the entry's inset. The item list
// ends in a null pointer because setItems() gets no count.
const char* const kItems[] = {"first", "a longer second item", "third", nullptr};

// The factory runs twice per case, so it must return a new widget each time and finish the
// configuration before create() is called. The caller deletes what it returns.
struct Case {
    const char* name;
    std::function<wWidget*(wWidget* parent)> make;
    int inset;   // the live window's inset from the widget's rectangle
};

const Case kCases[] = {
    {"push button", [](wWidget* p) { auto* w = new wPushButton(p); w->setLabel("_Submit"); return w; }, 0},
    {"check box", [](wWidget* p) { auto* w = new wCheckButton(p); w->setLabel("Checked"); return w; }, 0},
    {"radio button",
     [](wWidget* p) {
         auto* w = new wCheckButton(p);
         w->joinRadioGroup(nullptr);
         w->setLabel("Radio");
         return w;
     },
     0},
    {"entry field", [](wWidget* p) { auto* w = new wEntryField(p); w->setColumns(17); w->setText("text"); return w; }, 3},
    {"password field",
     [](wWidget* p) {
         auto* w = new wEntryField(p);
         w->setPasswordChar('?');
         w->setColumns(8);
         return w;
     },
     3},
    {"multi-line edit",
     [](wWidget* p) {
         auto* w = new wMle(p);
         w->setColumns(30);
         w->setRows(4);
         w->setText("one\ntwo");
         return w;
     },
     0},
    {"list box", [](wWidget* p) { auto* w = new wListBox(p); w->setItems(kItems); return w; }, 0},
    {"list box with rows and columns",
     [](wWidget* p) {
         auto* w = new wListBox(p);
         // Two rows for three items, and nine columns for an item of twenty characters, so the
         // size asked for differs from the size of the contents.
         w->setRows(2);
         w->setColumns(9);
         w->setItems(kItems);
         return w;
     },
     0},
    {"combo box", [](wWidget* p) { auto* w = new wComboBox(p); w->setColumns(12); w->setItems(kItems); return w; }, 0},
    {"spin button", [](wWidget* p) { auto* w = new wSpinButton(p); w->setItems(kItems); return w; }, 0},
    {"slider", [](wWidget* p) { auto* w = new wSlider(p); w->setRange(0, 255); return w; }, 0},
};

class DrawnSizes : public ControlTest {};

TEST_F(DrawnSizes, EachControlHasOneSizeLiveAndDrawn)
{
    // Declared outside the loop so that it outlives the drawn widgets, which are deleted at the
    // end of each round.
    DrawnCanvas canvas(res.get(), 400, 300);
    for (const Case& c : kCases) {
        wWidget* live = c.make(host);
        wWidget* drawn = c.make(&canvas);
        live->move(wPoint{10, 10});
        drawn->move(wPoint{10, 10});
        ASSERT_EQ(live->create(), 1) << c.name;
        ASSERT_EQ(drawn->create(), 1) << c.name;
        // A drawn widget has no window, so its size cannot have been read back from one.
        EXPECT_EQ(drawn->hwnd(), 0u) << c.name;
        ASSERT_NE(live->hwnd(), 0u) << c.name;
        EXPECT_EQ(drawn->size().width, live->size().width) << c.name;
        EXPECT_EQ(drawn->size().height, live->size().height) << c.name;
        const SWP swp = placeOf(live->hwnd());
        // The inset applies on both sides: an entry field with inset 3 has a window 6 smaller each
        // way, starting at x = 13.
        EXPECT_EQ(swp.cx, live->size().width - 2 * c.inset) << c.name;
        EXPECT_EQ(swp.cy, live->size().height - 2 * c.inset) << c.name;
        EXPECT_EQ(swp.x, 10 + c.inset) << c.name;
        // Both go before the next case, which puts its own pair at the same place.
        delete live;
        delete drawn;
    }
}

} // namespace
