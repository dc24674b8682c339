// Input: the box of an INPUT element: one control chosen by its TYPE
// (entry field, check box, radio button, push button, slider), or nothing
// for a hidden field.
//
// Still to come: the control itself, live in windows and drawn in the
// editable canvas, its registration with the form, the attributes
// "value", "checked" and "disabled", the properties, the actions it
// posts, the window's close button, and resizing a text field by a drag;
// until then the box knows its type and is not laid out.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_INPUT_H
#define QLM_TEZ_DISP_BOXES_INPUT_H

#include "tez/disp/Element.h"

class Input : public Element {
public:
    // Built by the factory only; builds its children.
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

    // The size from a resize drag: text and password fields keep the
    // column count. -1: refused.
    int resizeTo(int width, int height);

    unsigned char type = TextField;   // only text and password fields take a width handle
};

#endif
