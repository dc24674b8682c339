// The dialog cycle of the create actions and the texts their dialogs share.
#include "cmd/qm/actions/DialogCycle.h"

#include "cmd/qm/Actions.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "tez/base/ElemBase.h"
#include "tez/base/Elem.h"
#include "tez/disp/Action.h"

#include <memory>

namespace {

constexpr int kNamedAnchors = 5;

} // namespace

void runCreateDialog(Actions& actions, const CreateDialogSpec& spec, Action* event)
{
    Frame* frame = actions.currentFrame();
    if (!frame || !event)
        return;
    MyDisp* dialog = frame->dialog(spec.number);
    if (!dialog || !dialog->visible) {
        if (!actions.openDialog(spec.number, nullptr) || !(dialog = frame->dialog(spec.number)))
            return;
        spec.fill(actions, dialog);
        dialog->pendingAction = spec.action;
        return;
    }
    const Str id = event->id;
    if (id.CompareNoCase(spec.closeId) == 0) {
        actions.closeDialog(spec.number);
        return;
    }
    if (id.CompareNoCase("HELP") == 0 && spec.helpPage) {
        actions.showHelp(spec.helpPage, 1, 0);
    } else {
        const int done = spec.event(actions, dialog, event);
        if (done < 0)
            actions.forwardEvent(event);
        // The dialog may have gone with its editor window during a nested wait.
        if (!MyDisp::find(dialog))
            return;
        if (done > 0) {
            actions.closeDialog(spec.number);
            return;
        }
    }
    dialog->pendingAction = spec.action;
}

Str canvasMarkup(Frame* frame, int mode)
{
    std::unique_ptr<char[]> text(frame ? frame->getContent(mode, "CANVAS") : nullptr);
    return text ? Str(text.get()) : Str("");
}

Str anchorOptions(Frame* frame)
{
    Str options;
    for (ElemBase* node = frame ? frame->getContentNodes(kNamedAnchors, "CANVAS") : nullptr; node;
         node = node->next) {
        if (node->kind != TezELM_A || static_cast<ElemA*>(node)->name.Length() == 0)
            continue;
        Str escaped;
        Actions::escapeHtml(escaped, static_cast<ElemA*>(node)->name);
        options += "<OPTION>";
        options += escaped;
        options += "\n";
    }
    return options;
}

Str quotedAttribute(const char* name, const char* value)
{
    if (!value || !*value)
        return "";
    Str attribute;
    Actions::formItemToAttribute(attribute, Str(name) + Str("=") + Str(value));
    return Str(" ") + attribute;
}
