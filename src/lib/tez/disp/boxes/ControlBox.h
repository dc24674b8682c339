// ControlBox: what the boxes of the form controls (Input, Select, Text)
// share: the enclosing form they register with, the one control widget a
// box owns, the form's name of the control, and the realize and draw
// passes, which are alike for every control. In a window or a viewer the
// control is a live one: realize moves it, draw shows it. Inside an
// editable canvas (or for a field a style paints, Input) it is a drawn
// picture on its container's canvas: realize clears where it stood, draw
// paints it again, selected or not. Either happens only when the box's
// place, its state or its selection changed.
//
// The control is made on the widget the box is built in (the parent's
// window) and then becomes the box's own window; it lives exactly as long
// as the box, and goes before the window that holds it (a container
// deletes its child boxes before its own widget).
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_CONTROLBOX_H
#define QLM_TEZ_DISP_BOXES_CONTROLBOX_H

#include "tez/disp/Element.h"
#include "tez/disp/boxes/AttributeText.h"

#include <new>

class Form;
class wCanvas;

// The parent box's colours on a canvas, exchanged when swapped is set (a
// selected box shows inverted).
void setParentColors(Element* box, wCanvas* canvas, bool swapped);

class ControlBox : public Element {
public:
    // Inline (display type 1); the enclosing form is looked up once.
    ControlBox(Element* parent, ElemBase* node);
    // Leaves the form's registry and deletes the control.
    ~ControlBox() override;

    int realize() override;
    int draw(const wRect* clip) override;
    // "value": the control's present value where the control has one to
    // answer (presentValue); other names are the base's.
    int getAttribute(Str& out, const char* name) override;
    // "traversal" and "disabled"; other names are the base's.
    int setProperty(const char* name, const char* value) override;

    // The value the form sends for the control.
    virtual int value(Str& out);
    // Back to the element's initial state; 0.
    virtual int reset();
    // A control whose value is empty is left out of a submission (a check
    // box that is not checked, a list with nothing chosen).
    virtual bool omittedWhenEmpty() const { return false; }

    // ---- fields

    wWidget* control = nullptr;   // owned; also the box's window once made
    Form* form = nullptr;         // the enclosing FORM box, or null
    Str name;                     // NAME
    wRect lastRect;               // where the control was last drawn
    int formSlot = -1;            // the entry in the form's registry, -1 when not registered
    int enabled = 1;              // DISABLED absent
    int lastSelected = 0;         // the selection state it was last drawn with
    int changed = 0;              // set by a synchronisation, cleared by drawing

protected:
    // The control becomes the box's own (and its window).
    void takeControl(wWidget* made);
    // A new control of the class in the container, the box's own; null
    // when memory is short.
    template <class W>
    W* makeOwn(wWidget* container)
    {
        W* made = new (std::nothrow) W(container);
        takeControl(made);
        return made;
    }
    // Registers with the form, if there is one.
    void registerWithForm();
    // A new NAME, kept in step with the form's index of names.
    void setName(const Str& text);
    // The control's rectangle from the single fragment.
    wRect controlRect() const;
    // Where realize puts the control: the fragment's top-left corner.
    virtual wPoint controlPosition() const;
    // The drawn picture's state before it is painted: drawn plain or drawn
    // selected (the check buttons paint in their canvas's colours).
    virtual void prepareDrawn();
    // The present value the "value" attribute reads, which the box keeps
    // as its element's from then on; false where "value" reads nothing.
    virtual bool presentValue(Str& out);
    // Called by draw before anything else (a radio button looks whether
    // another member of its group took the check).
    virtual void beforeDraw() {}
    // Queues an action of the box's display with origin 0 and an empty
    // value.
    void post(const char* actionId, int kind, const Str* args, int count);
    // The "traversal" and "disabled" properties of every control; -1 for
    // another name.
    int controlProperty(const char* propertyName, const char* value);
    // Outside the editor: the style "traversal" set to "off" takes the
    // control out of the keyboard traversal; the style "active" is
    // returned.
    Str readTraversalAndActive();
    // The box's font and colours from the style (loadFont and loadColors,
    // which a class may look up under a class of its own); the control
    // takes the font and the colours the style gives.
    void loadControlStyle();
    // Makes the control's window, which then shows the font and colours
    // the style gave.
    void createControl();
    // The look-ups with the class taken as standIn while the box has none
    // of its own.
    int loadFontAs(const char* standIn) { return lookUpAs(standIn, true); }
    int loadColorsAs(const char* standIn) { return lookUpAs(standIn, false); }

private:
    // The base's font (or colour) look-up, which a class's own loadFont
    // calls: never the virtual one again.
    int lookUpAs(const char* standIn, bool fontWanted);
};

#endif
