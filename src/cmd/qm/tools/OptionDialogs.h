// What the dialogs of the Option menu share: reading the answer of a form,
// filling controls, and the cycle of one options dialog in the current
// editor window.
//
// The cycle: one handler takes the menu action and, while its dialog is
// showing, every event of the dialog (the dispatcher routes them by the
// dialog's pending action name, which it clears, with the dialog's editor
// window made current). When the window's dialog is not showing, the
// handler opens it, fills it and binds it; otherwise the event's ID decides
// (any case): CANCEL hides, OK applies and hides (unless the apply refuses
// the answer), RESET fills from the system values, HELP shows the help
// page, the dialog's own IDs do their work, and any other ID goes to Actions::forwardEvent. An event that
// leaves the dialog open binds it again. The menu action while the dialog
// shows is such an other ID and changes nothing.
//
// The list editors, which have buttons of their own, use the pieces:
// shownOptionDialog, openOptionDialog and bindOptionDialog.
//
// User-interface thread only.
#ifndef QLM_CMD_QM_TOOLS_OPTIONDIALOGS_H
#define QLM_CMD_QM_TOOLS_OPTIONDIALOGS_H

#include "tez/base/Str.h"

class Action;
class Actions;
class Frame;
class MyDisp;
struct UserOptions;

// ---- the answer: the event's arguments, one "NAME=value" per form field

// Whether an argument begins with the name and "=" (any case).
bool answerHas(Action* event, const char* name);
// The value of the last argument that begins with the name and "=" (any
// case): a later one replaces an earlier one. "" when the field is missing.
Str answerText(Action* event, const char* name);
// The field as a check box: 1 when its value is not empty, else 0 (also
// when it is missing).
int answerChecked(Action* event, const char* name);
// The field as a number, as the configuration reads numbers (atoi's
// reading held within an int); 0 when missing.
int answerNumber(Action* event, const char* name);

// ---- filling, through Display::setAttribute (check boxes and text fields
// with setChecked and setField of AttributeDialog.h)

// One radio button of a group: the IDs of the buttons (a null-ended list)
// and their values, in the same order. The button of the value gets
// "checked" "true" and the others "". A value that no button has checks
// the fallback (an ID of the list), or, with a null fallback, leaves the
// group as it is. Returns the ID checked, or null.
const char* fillRadioGroup(MyDisp* dialog, const char* const* ids, const int* values, int value,
                           const char* fallback);

// The value chosen in the chooser dialog opened over the dialog (a nested
// wait) into the dialog's text field, unless the choice is cancelled or
// the dialog has gone in the meantime.
void chooseIntoField(Actions& actions, MyDisp* dialog, int chooser, const char* field);

// ---- the cycle

struct OptionDialogSpec {
    int number;             // the dialog's number (Actions::openDialog)
    const char* action;     // the handler's action name, left on the dialog
    const char* helpPage;   // under the help path
    // Sets the controls from the values: on opening the current window's
    // settings, with appletViewer and imageEditor the program-wide ones
    // (Options' effective values); on RESET the system values.
    void (*fill)(Actions& actions, MyDisp* dialog, const UserOptions& values);
    // OK: applies the answer to the editor window (the current window) and
    // returns true, the dialog then hidden; false refuses the answer with
    // nothing applied, the dialog staying open.
    bool (*apply)(Actions& actions, Frame* frame, Action* answer);
    // The dialog's own IDs (null: none): 1 when the event was one of them
    // (the dialog stays open), 0 when it goes to Actions::forwardEvent.
    // The event is not to be read after a nested wait.
    int (*event)(Actions& actions, MyDisp* dialog, Action* event);
};

// One step of the cycle for the event, in the current editor window;
// nothing without one. Always 0, the handlers' result.
int runOptionDialog(Actions& actions, const OptionDialogSpec& spec, Action* event);

// The current editor window's dialog of that number when it is showing,
// else null.
MyDisp* shownOptionDialog(Actions& actions, int number);
// Opens the dialog in the current editor window (owned by it) and binds it
// to the action: the window, or null when it cannot be shown. The caller
// fills it.
MyDisp* openOptionDialog(Actions& actions, int number, const char* action);
// Binds the dialog to the action again after an event that leaves it open:
// nothing when the window has gone in the meantime (with its editor
// window, during a nested wait).
void bindOptionDialog(MyDisp* dialog, const char* action);

// The values an options dialog shows on opening: the window's copy, with
// the program-wide appletViewer and imageEditor from Options' effective
// values.
UserOptions shownOptions(const Actions& actions, const Frame& frame);

#endif
