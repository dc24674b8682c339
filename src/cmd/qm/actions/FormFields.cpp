// Forms and form controls: FORM wraps the selection; each control takes
// the selection's place and, when the user wants it, opens its attribute
// dialog at once.
#include "cmd/qm/Actions.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/actions/InsertionTable.h"
#include "tez/disp/Action.h"

namespace {

bool isHover(const Action* a) { return a && (a->kind == kActionEnter || a->kind == kActionLeave); }

// The dialog is for the new control: after a refusal the caret still
// stands by some other element, whose dialog nobody asked for.
int insertControl(Actions& actions, Action* a, const char* action)
{
    if (!actions.insertTemplate(a, action) || isHover(a))
        return 0;
    Frame* frame = actions.currentFrame();
    const InsertionTemplate* t = insertionTemplate(action);
    if (frame && frame->userOptions.popupAttributeDialog && actions.currentElementIsNew(t->start))
        actions.Attribute(a);
    return 0;
}

} // namespace

int Actions::Form(Action* a) { return insertTemplate(a, "FORM"); }
int Actions::Text(Action* a) { return insertControl(*this, a, "TEXT"); }
int Actions::Password(Action* a) { return insertControl(*this, a, "PASSWORD"); }
int Actions::Checkbox(Action* a) { return insertControl(*this, a, "CHECKBOX"); }
int Actions::Radio(Action* a) { return insertControl(*this, a, "RADIO"); }
int Actions::Submit(Action* a) { return insertControl(*this, a, "SUBMIT"); }
int Actions::Reset(Action* a) { return insertControl(*this, a, "RESET"); }
int Actions::Optionmenu(Action* a) { return insertControl(*this, a, "OPTIONMENU"); }
int Actions::Listbox(Action* a) { return insertControl(*this, a, "LISTBOX"); }
int Actions::Textarea(Action* a) { return insertControl(*this, a, "TEXTAREA"); }
