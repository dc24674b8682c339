// Input: the box of an INPUT element. Its TYPE chooses one control: an
// entry field (text, password and any TYPE it does not know), a check box,
// a radio button (grouped by NAME within the form), a push button (submit,
// reset, button, and the dialogs' own cancel and close) or a slider (the
// dialogs' range). A hidden field inside a form is handed to the form and
// the box takes no further part; outside a form it stays an undisplayed
// box that writes its element back.
//
// The box registers its value-carrying controls with the enclosing form,
// keeps the element's attributes in step with the control, posts what the
// user does when the style asks for it ("active", "notify"), and writes
// the element back for saving. Live in windows and viewers, a drawn
// picture inside the editable canvas (ControlBox).
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_INPUT_H
#define QLM_TEZ_DISP_BOXES_INPUT_H

#include "tez/disp/boxes/ControlBox.h"

class wEntryField;

class Input : public ControlBox {
public:
    // Built by the factory only.
    Input(Element* parent, ElemBase* node);
    ~Input() override;

    // Type codes by TYPE, compared without case.
    enum {
        CheckBox = 0,
        Radio = 1,
        Range = 2,
        Submit = 3,
        Reset = 4,
        Button = 5,      // also "cancel" and "close"
        Password = 6,
        TextField = 7,   // absent, empty and unknown types too
        Hidden = 8,
    };
    // The type code of a TYPE text.
    static int typeOf(const char* type);

    // Op 0 with an INPUT node takes its attributes; a TYPE moves the box
    // only within its family (push buttons among themselves, text and
    // password). An INPUT has no children: ops 1, 4 and 5 give -1.
    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    // Modes 0 and 2: the element with the box's attributes.
    ElemBase* exportNodes(int mode, int copy) override;
    int layout(const LineSegment* segments, int count) override;
    // "disabled", "value", "checked".
    int setAttribute(const char* name, const char* value) override;
    // A plain text or password field looks its style up under the class
    // "textfield" while it has no CLASS.
    int loadColors() override;
    int loadFont() override;

    int value(Str& out) override;
    int reset() override;
    bool omittedWhenEmpty() const override { return type == CheckBox || type == Radio; }

    // The size from a resize drag: a text or password field snaps to whole
    // characters and keeps the column count as its SIZE. -1: another type,
    // or nothing changed.
    int resizeTo(int width, int height);

    // The control's callbacks (data: the box).
    static void buttonPressed(int zero, void* data);
    static void checkClicked(int checked, void* data);
    static void rangeChanged(int value, void* data);
    static void textEntered(const char* text, void* data, wEntryField* field);
    static void focusChanged(int gained, void* data);

    // ---- fields, in the order of the design

    unsigned char type = TextField;   // only text and password fields take a width handle
    unsigned char closeRole = 0;      // 1 "cancel", 2 "close": the window's close button
    Str initialValue;                 // VALUE: the initial value
    int size = 0;                     // SIZE; a range's minimum
    int maximum = 0;                  // MAXLENGTH; a range's maximum
    int checked = 0;                  // CHECKED: the initial state

protected:
    // A text field's present text.
    bool presentValue(Str& out) override;
    void prepareDrawn() override;
    void beforeDraw() override;

private:
    bool isText() const { return type == TextField || type == Password; }
    void makeControl(ElemBase* node);
    void readStyles();
    void joinGroup(const Str& groupName);
    void moveType(const Str& typeText);
    void readNumbers(const ElemBase* node);
    void controlFollows();
    void exportNumbers(ElemBase* out) const;
};

#endif
