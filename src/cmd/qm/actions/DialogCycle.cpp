// The dialog cycle of the create actions and the texts their dialogs share.
#include "cmd/qm/actions/DialogCycle.h"

#include "cmd/qm/Actions.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/ProgramCatalog.h"
#include "tez/base/ElemBase.h"
#include "tez/base/ElemCOMMENT.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Parser.h"
#include "tez/disp/Action.h"

#include <strings.h>

#include <cstring>
#include <memory>

namespace {

// Runs a create dialog as a sequence of separate calls: the first call of runCreateDialog shows
// and fills the dialog, and each later one handles a single event by way of the spec's own
// functions. Between calls the dialog's pendingAction is what brings the next event back, so it is
// set again after an event that leaves the dialog open. The other functions supply canvas markup,
// anchor options and attributes as text, and check comment and script text before it is written.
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
    // Without a help page HELP goes to the spec's own event function like other IDs.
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
    // getContent hands over an array the caller must free, and null stands for no markup.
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
        // Unescaped, a name holding "<" would be read as markup of the dialog.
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

bool commentTextFits(Actions& actions, const Str& text)
{
    // The reader decides where a comment ends ("-->", also "-- >"): the
    // comment must come back as one, holding all of the markup.
    const Str markup = Str("<!--") + text + Str("-->");
    Parser parser;
    std::unique_ptr<ElemBase, void (*)(ElemBase*)> read(parser.ParseFragment(markup), Gardener::DeleteTree);
    const ElemBase* node = read.get();
    // For the text "a --> b" the reader gives the comment "<!--a -->" and then a further node, so
    // the test of next refuses it. Comparing with the whole markup also catches text that was read
    // back changed.
    if (node && !node->next && node->kind == TezELM_COMMENT &&
        static_cast<const ElemCOMMENT*>(node)->text.Compare(markup) == 0)
        return true;
    actions.errorMessage("%s", catalogText(237, "A comment cannot contain \"--\" followed by \">\""));
    return false;
}

bool scriptTextFits(Actions& actions, const Str& text)
{
    // A script's body ends at the first "</SCRIPT>" in any case.
    if (!strcasestr(text.Text(), "</SCRIPT>"))
        return true;
    actions.errorMessage("%s", catalogText(238, "A script cannot contain \"</SCRIPT>\""));
    return false;
}
