// Select: the box of a SELECT element. It keeps the element's OPTION
// children as its own list of options and shows them in one control: a
// drop-down combo box (TYPE "combo"), an editable one ("editcombo"), a
// list box (SIZE or MULTIPLE given) or a spin button. It registers with
// the enclosing form, gives it its value, posts choices when the style
// asks for it ("active"), and writes the element and its options back.
//
// An option is addressed by its own id: findById with it answers the box
// and makes the option the current one, on which the next "selected"
// attribute or rebuild (op 0) acts.
//
// The options' selected marks keep the element's initial selection (for
// reset and export in the editor); the control holds the user's present
// one.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_SELECT_H
#define QLM_TEZ_DISP_BOXES_SELECT_H

#include "tez/disp/boxes/ControlBox.h"

#include <memory>
#include <vector>

class ElemOPTION;

class Select : public ControlBox {
public:
    // Built by the factory only; takes the OPTION children as its options.
    Select(Element* parent, ElemBase* node);
    ~Select() override;

    // Op 0: the element's attributes and options, the current option's
    // text and attributes, or (no node) the current option's removal or
    // the box's. Ops 1, 4, 5: the options replaced, put first, appended.
    // Op 7: a list box's selected options replaced or removed.
    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    // Modes 0 and 2: the element with its options; 1: the options; 4: a
    // list box's selected options.
    ElemBase* exportNodes(int mode, int copy) override;
    int layout(const LineSegment* segments, int count) override;
    // Descendants: the box for its own id and for the id of an option.
    Element* findById(int direction, const char* id) override;
    // "disabled", "selected", "value".
    int setAttribute(const char* name, const char* value) override;
    // A list box looks its style up under the class "listbox" while it has
    // no CLASS.
    int loadColors() override;
    int loadFont() override;

    int value(Str& out) override;
    int reset() override;
    bool omittedWhenEmpty() const override { return true; }

    // The size from a resize drag: a list box snaps to whole rows and keeps
    // their count as its SIZE. -1: another control, or nothing changed.
    int resizeTo(int width, int height);
    // Gives the control the options' texts and their selection; op 5
    // scrolls a list box to its last option.
    int syncOptions(int op);

    // The control's callbacks (data: the box).
    static void optionEntered(int index, void* data);
    static void optionSelected(int index, void* data);

    // One option: its text and the attributes of its element.
    struct Option {
        Str text;
        std::unique_ptr<ElemOPTION> element;   // ID, VALUE, CLASS and the rest; no children
        int selected = 0;                      // SELECTED: the initial selection
        int disabled = 0;
    };
    int optionCount() const { return static_cast<int>(options.size()); }
    const Option& option(int i) const { return options[size_t(i)]; }
    // The first option of that ID, or -1.
    int optionWithId(const char* id) const;
    // VALUE when not empty, else the text.
    Str reportedValue(int index) const;

    // ---- fields, in the order of the design

    unsigned char linePosition = 1;   // 2: a list box stands on the text line
    int columns = 0;
    int rows = 0;
    int multiple = 0;
    int currentOption = -1;
    int listFlag = 0;                 // 1 when shown as a list: only then a height handle
    int comboKind = 0;                // 1 "combo", 2 "editcombo"

protected:
    // An editable combo box's typed text.
    bool presentValue(Str& out) override;

private:
    std::vector<Option> options;

    void makeControl(const ElemBase* node);
    void readStyles();
    void readSize(const Str& text, int* cols, int* lines) const;
    void takeSelect(ElemBase* node);
    int takeCurrentOption(ElemBase* node);
    int replaceSelected(ElemBase* nodes);
    std::vector<Option> optionsFrom(ElemBase* nodes, bool keepEmpty);
    ElemBase* exportOption(int index, bool selectedNow);
    ElemBase* exportOptions(bool onlySelected);
    std::vector<int> shownSelection();
    void postOption(int kind, int index);
};

#endif
