/*
 * Runs an options dialog as a series of separate calls, with nothing kept between them but the
 * dialog and its pendingAction. runOptionDialog looks up the window's dialog on every call: when
 * none is showing it opens and fills one without reading the event's ID, otherwise that ID picks
 * the step. The answer readers all go through Actions::formItem, and an apply function such as the
 * network dialog's uses them to read the form.
 */
#include "cmd/qm/tools/OptionDialogs.h"

#include "cmd/qm/Actions.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/actions/AttributeDialog.h"
#include "tez/disp/Action.h"

#include <cstring>

bool answerHas(Action* event, const char* name) { return Actions::formItem(event, name) != nullptr; }

Str answerText(Action* event, const char* name) { return Str(Actions::formItem(event, name)); }

int answerChecked(Action* event, const char* name)
{
    // Any text counts as checked, so "NAME=0" gives 1.
    const char* value = Actions::formItem(event, name);
    return value && *value ? 1 : 0;
}

int answerNumber(Action* event, const char* name) { return Options::decimalValue(Actions::formItem(event, name)); }

const char* fillRadioGroup(MyDisp* dialog, const char* const* ids, const int* values, int value,
                           const char* fallback)
{
    const char* chosen = fallback;
    // The first match wins when two buttons share a value.
    for (int i = 0; ids[i]; ++i) {
        if (values[i] == value) {
            chosen = ids[i];
            break;
        }
    }
    if (!chosen)
        return nullptr;
    // IDs are compared as text, so the fallback may be another pointer with the same spelling; one
    // outside the list would uncheck the whole group.
    for (int i = 0; ids[i]; ++i)
        dialog->setAttribute(ids[i], "checked", std::strcmp(ids[i], chosen) == 0 ? "true" : "");
    return chosen;
}

void chooseIntoField(Actions& actions, MyDisp* dialog, int chooser, const char* field)
{
    if (!actions.openDialog(chooser, dialog))
        return;
    const Str chosen = actions.waitDialogValue();
    actions.closeDialog(chooser);
    // Other handlers can run during the wait and destroy the dialog, so its pointer is looked up
    // before it is used.
    if (chosen.Compare("%%CANCELED%%") != 0 && MyDisp::find(dialog))
        setField(dialog, field, chosen);
}

UserOptions shownOptions(const Actions& actions, const Frame& frame)
{
    UserOptions values = frame.userOptions;
    if (actions.options) {
        values.appletViewer = actions.options->effectiveValues.appletViewer;
        values.imageEditor = actions.options->effectiveValues.imageEditor;
    }
    return values;
}

MyDisp* shownOptionDialog(Actions& actions, int number)
{
    Frame* frame = actions.currentFrame();
    MyDisp* dialog = frame ? frame->dialog(number) : nullptr;
    return dialog && dialog->visible ? dialog : nullptr;
}

MyDisp* openOptionDialog(Actions& actions, int number, const char* action)
{
    Frame* frame = actions.currentFrame();
    if (!frame || !actions.openDialog(number, nullptr))
        return nullptr;
    MyDisp* dialog = frame->dialog(number);
    if (dialog)
        dialog->pendingAction = action;
    return dialog;
}

void bindOptionDialog(MyDisp* dialog, const char* action)
{
    if (MyDisp* still = MyDisp::find(dialog))
        still->pendingAction = action;
}

int runOptionDialog(Actions& actions, const OptionDialogSpec& spec, Action* event)
{
    Frame* frame = actions.currentFrame();
    if (!frame || !event)
        return 0;
    MyDisp* dialog = shownOptionDialog(actions, spec.number);
    if (!dialog) {
        if ((dialog = openOptionDialog(actions, spec.number, spec.action)))
            spec.fill(actions, dialog, shownOptions(actions, *frame));
        return 0;
    }
    // This refers into the event, so the comparisons come before spec.event, after whose nested
    // wait the event must not be read.
    const Str& id = event->id;
    if (id.CompareNoCase("CANCEL") == 0) {
        actions.closeDialog(spec.number);
        return 0;
    }
    if (id.CompareNoCase("OK") == 0) {
        // A refused answer falls through to the rebinding below, so the dialog's next event still
        // reaches this handler.
        if (spec.apply(actions, frame, event)) {
            actions.closeDialog(spec.number);
            return 0;
        }
    } else if (id.CompareNoCase("RESET") == 0) {
        if (actions.options)
            spec.fill(actions, dialog, actions.options->systemValues);
    } else if (id.CompareNoCase("HELP") == 0) {
        actions.showHelp(spec.helpPage, 1, 0);
    } else if (!spec.event || !spec.event(actions, dialog, event)) {
        actions.forwardEvent(event);
    }
    bindOptionDialog(dialog, spec.action);
    return 0;
}
