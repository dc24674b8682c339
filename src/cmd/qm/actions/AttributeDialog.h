// What the attribute dialog routines share: the two phases every one of
// them runs (fill and show, then the dialog's events) and the setting of
// its controls from the element.
#ifndef QLM_CMD_QM_ACTIONS_ATTRIBUTEDIALOG_H
#define QLM_CMD_QM_ACTIONS_ATTRIBUTEDIALOG_H

#include "tez/base/Str.h"

class Action;
class Actions;
class Display;
class ElemBase;
class MyDisp;

// One attribute dialog.
struct AttributeDialogSpec {
    int number;                   // its dialog number
    const char* helpPage;         // under the help path
    // The NAMEs its controls give, null-ended: the attributes the dialog
    // governs, which an OK without their item removes. Every other
    // attribute of the element stays as it was.
    const char* const* governed;
    // Sets the controls from the element (the dialog is shown).
    void (*fill)(Actions& actions, MyDisp* dialog, ElemBase* element);
    // The markup that replaces the element on OK; null: the start tag
    // rewritten from the form items.
    Str (*build)(Actions& actions, ElemBase* element, Action* ok, const char* const* governed);
    // The dialog's own IDs; null for none. 1 when the event was one of
    // them. The event is not to be read after a nested wait.
    int (*own)(Actions& actions, MyDisp* dialog, ElemBase* element, Action* event);
};

// A builder's answer that writes nothing and keeps the dialog open: the
// fields cannot be written as they stand (the builder said why).
extern const char kRefusedMarkup[];

// True unless the markup would put the element back as it is: its start
// tag written the same and, for the kinds whose box takes its content from
// the markup (a form: its hidden fields), that content too. An OK without a
// change leaves the page and its modified state alone.
bool changesElement(const ElemBase* element, const char* markup);

// True when the form item leaves the element's attribute of its NAME as it
// is (the same value, in any case for a list of the dialog; empty or
// "(Default)" for an attribute written empty or holding a value the list
// does not offer; a checked box for a bare attribute); written is then the
// attribute text as the page wrote it, repeats included.
bool keepsWrittenAttribute(const ElemBase* element, const Str& item, Display* dialog, Str& written);

// The element with its content as the writer gives it, its siblings left
// out.
Str writtenAlone(const ElemBase* element);

// One step of the dialog: the fill phase while it is not shown, else the
// event's handling. The pending action name it leaves ("ATTRIBUTE" while
// the dialog stays open, null once closed or when none could open).
const char* runAttributeDialog(Actions& actions, const AttributeDialogSpec& spec, Action* event, ElemBase* element);

// The controls, by element ID.
void setField(MyDisp* dialog, const char* id, const char* value);
void setChecked(MyDisp* dialog, const char* id, bool on);
// The "value" of the dialog's field, empty when it has none.
Str fieldValue(MyDisp* dialog, const char* id);
void selectOption(MyDisp* dialog, const char* optionId);
// "CHOICE": the file choice over the dialog, its reference put into the
// field unless cancelled. 1 when the event was "CHOICE".
int fileChoiceEvent(Actions& actions, MyDisp* dialog, Action* event, int fileDialog, const char* field);

#endif
