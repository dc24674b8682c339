// The cycle of a create action with a dialog of its own: the first
// activation opens and fills the dialog and names the action as the one
// that waits for its events; those events come back to the same handler
// until one of them closes the dialog.
#ifndef QLM_CMD_QM_ACTIONS_DIALOGCYCLE_H
#define QLM_CMD_QM_ACTIONS_DIALOGCYCLE_H

#include "tez/base/Str.h"

class Action;
class Actions;
class Frame;
class MyDisp;

struct CreateDialogSpec {
    int number;              // its dialog number
    const char* action;      // the handler's action name
    const char* helpPage;    // under the help path; null: none
    const char* closeId;     // the button that closes it without work
    // Sets the fields of the dialog just shown.
    void (*fill)(Actions& actions, MyDisp* dialog);
    // The dialog's own IDs: 1 when the work is done and the dialog is to
    // close, 0 when it stays open, -1 for an ID that is not its own. The
    // event is not to be read after a nested wait.
    int (*event)(Actions& actions, MyDisp* dialog, Action* event);
};

// One step of the cycle for the event.
void runCreateDialog(Actions& actions, const CreateDialogSpec& spec, Action* event);

// The canvas's markup in the mode ("" when it gives none).
Str canvasMarkup(Frame* frame, int mode);
// "<OPTION>", the escaped name and a line feed for each named anchor of
// the canvas's document, in document order.
Str anchorOptions(Frame* frame);
// A comment or a script is written around the text of its dialog: text
// that would end it early would turn the rest into markup of the page. True
// when the text reads back whole; otherwise false after the message why.
bool commentTextFits(Actions& actions, const Str& text);
bool scriptTextFits(Actions& actions, const Str& text);
// The item as an attribute (" NAME=" and the value quoted and escaped),
// "" for an empty value.
Str quotedAttribute(const char* name, const char* value);

#endif
