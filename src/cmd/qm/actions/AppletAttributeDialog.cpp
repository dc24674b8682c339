// The attribute dialog of an applet: its code, code base and size and one
// field per parameter, built for each applet anew, as its rows are the
// applet's own. OK writes the whole applet again; what the dialog does
// not show (the other attributes, the text shown without applets) stays.
#include "cmd/qm/Actions.h"

#include "cmd/qm/DialogRows.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/actions/AttributeDialog.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Parser.h"
#include "tez/disp/Action.h"

#include <memory>

namespace {

constexpr int kCurrentWithContent = 3;
constexpr int kReplaceCurrent = 6;
const char kAttributeAction[] = "ATTRIBUTE";
const char* const kAppletNames[] = {"CODE", "CODEBASE", "WIDTH", "HEIGHT", nullptr};

using Tree = std::unique_ptr<ElemBase, void (*)(ElemBase*)>;

// The canvas's current element parsed from its markup, content and all;
// the applet is found in it with Actions::findApplet.
Tree currentMarkup(Frame* frame)
{
    std::unique_ptr<char[]> text(frame->getContent(kCurrentWithContent, "CANVAS"));
    Parser parser;
    return Tree(text ? parser.ParseFragment(text.get()) : nullptr, Gardener::DeleteTree);
}

// The applet's content other than its PARAMs, as the writer gives it: the
// PARAMs come from the dialog.
Str contentBesideParams(ElemBase* applet)
{
    ElemBase** link = &applet->firstChild;
    while (*link) {
        ElemBase* node = *link;
        if (node->kind != TezELM_PARAM) {
            link = &node->next;
            continue;
        }
        *link = node->next;
        if (node->next)
            node->next->prev = node->prev;
        node->next = node->prev = node->parent = nullptr;
        Gardener::DeleteTree(node);
    }
    if (!applet->firstChild)
        return Str();
    std::unique_ptr<char[]> text(Gardener().Write(applet->firstChild));
    return Str(text.get());
}

} // namespace

const char* Actions::appletAttributes(Action* event, ElemBase*)
{
    Frame* frame = currentFrame();
    if (!frame)
        return nullptr;
    MyDisp*& slot = frame->paramDialog;
    if (!slot || !slot->visible) {
        // A window left hidden holds another applet's rows.
        closeParamDialog(slot);
        Tree tree = currentMarkup(frame);
        ElemBase* applet = findApplet(tree.get());
        if (!applet || !openParamDialog(applet->firstChild, &slot, frame) || !slot)
            return nullptr;
        fillParamDialog(slot, applet);
        slot->pendingAction = kAttributeAction;
        return slot->pendingAction;
    }
    MyDisp* dialog = slot;
    const Str id = event ? event->id : Str("");
    if (id.CompareNoCase("CANCEL") == 0) {
        closeParamDialog(slot);
        return nullptr;
    }
    if (id.CompareNoCase("OK") == 0) {
        Tree tree = currentMarkup(frame);
        ElemBase* applet = findApplet(tree.get());
        // Only the dialog's own attributes are taken from its fields: a
        // PARAM named like an attribute leaves that attribute alone.
        const Str kept = applet ? keptAttributes(applet, nullptr, kAppletNames) : Str();
        // The rows name their PARAMs by the applet as the dialog was opened.
        Tree opened = currentMarkup(frame);
        ElemBase* before = findApplet(opened.get());
        const Str content = applet ? contentBesideParams(applet) : Str();
        const Str markup = appletFromItems(event, before ? before->firstChild : nullptr, kept, content);
        if (changesElement(before, markup))
            canvasContent(kReplaceCurrent, markup);
        closeParamDialog(slot);
        return nullptr;
    }
    if (id.CompareNoCase("HELP") == 0) {
        showHelp("attribut/applet.htm", 1, 0);
    } else if (!forwardEvent(event)) {
        closeParamDialog(slot);
        return nullptr;
    }
    // The dialog may have gone with its editor window meanwhile.
    if (!MyDisp::find(dialog) || slot != dialog)
        return nullptr;
    dialog->pendingAction = kAttributeAction;
    return dialog->pendingAction;
}
