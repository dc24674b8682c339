// The attribute dialogs of comments, scripts and embedded objects: the
// comment's and the script's text in a text area, the embedded object's
// source, alignment with the text-flow preview, size and spacing.
#include "cmd/qm/actions/AttributeDialog.h"

#include "cmd/qm/Actions.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/actions/DialogCycle.h"
#include "tez/base/ElemCDATA.h"
#include "tez/base/ElemCOMMENT.h"
#include "tez/base/Elem.h"
#include "tez/disp/Action.h"

namespace {

constexpr int kReplaceChildren = 1;
constexpr int kEmbedFileDialog = 268;

const char* const kNoNames[] = {nullptr};
const char* const kScriptNames[] = {"LANGUAGE", nullptr};
const char* const kEmbedNames[] = {"SRC", "ALIGN", "ALEFT", "ARIGHT", "WIDTH", "HEIGHT", "HSPACE", "VSPACE", nullptr};
const char* const kAlignments[] = {"LEFT", "RIGHT", "TOP", "MIDDLE", "BOTTOM", nullptr};

void showText(MyDisp* dialog, const Str& text)
{
    dialog->setContent(kReplaceChildren, "CSCANVAS", "");
    dialog->setAttribute("CSCANVAS", "value", text);
}

// The text area and the other fields are outside the dialog's form: OK
// reads them from the dialog, which is still open while the markup is
// built.
Str dialogValue(Actions& actions, int number, const char* id)
{
    Str value;
    MyDisp* dialog = actions.currentFrame() ? actions.currentFrame()->dialog(number) : nullptr;
    if (dialog)
        dialog->getAttribute(value, id, "value");
    return value;
}

// The comment's text is the whole comment, "<!--" and "-->" included.
void fillComment(Actions&, MyDisp* dialog, ElemBase* element)
{
    const Str& text = static_cast<ElemCOMMENT*>(element)->text;
    showText(dialog, text.Length() > 7 ? Str(text.Text() + 4, text.Length() - 7) : Str(""));
}

Str buildComment(Actions& actions, ElemBase*, Action*, const char* const*)
{
    const Str text = dialogValue(actions, 295, "CSCANVAS");
    if (!commentTextFits(actions, text))
        return kRefusedMarkup;
    return Str("<!--") + text + Str("-->");
}

void fillScript(Actions&, MyDisp* dialog, ElemBase* element)
{
    setField(dialog, "LANGUAGE", static_cast<ElemSCRIPT*>(element)->language);
    const ElemBase* body = element->firstChild;
    Str text;
    if (body && body->kind == TezELM_COMMENT)
        text = static_cast<const ElemCOMMENT*>(body)->text;
    else if (body && body->kind == TezELM_CDATA)
        text = static_cast<const ElemCDATA*>(body)->text;
    showText(dialog, text);
}

// The script's SRC and other attributes stay: the script keeps loading.
Str buildScript(Actions& actions, ElemBase* element, Action*, const char* const* governed)
{
    const Str text = dialogValue(actions, 296, "CSCANVAS");
    if (!scriptTextFits(actions, text))
        return kRefusedMarkup;
    Str markup("<SCRIPT");
    markup += quotedAttribute("language", dialogValue(actions, 296, "LANGUAGE"));
    markup += Actions::keptAttributes(element, nullptr, governed);
    markup += ">";
    markup += text;
    markup += "</SCRIPT>";
    return markup;
}

void fillEmbed(Actions&, MyDisp* dialog, ElemBase* element)
{
    const ElemEMBED* embed = static_cast<ElemEMBED*>(element);
    setField(dialog, "SRC", embed->src);
    Actions::showTextFlow(dialog, embed->align, kAlignments);
    setField(dialog, "WIDTH", embed->width);
    setField(dialog, "HEIGHT", embed->height);
    setField(dialog, "HSPACE", embed->hspace);
    setField(dialog, "VSPACE", embed->vspace);
}

int embedEvent(Actions& actions, MyDisp* dialog, ElemBase*, Action* event)
{
    return Actions::textFlowEvent(dialog, event) || fileChoiceEvent(actions, dialog, event, kEmbedFileDialog, "SRC");
}

const AttributeDialogSpec kComment = {295, "attribut/comment.htm", kNoNames, fillComment, buildComment, nullptr};
const AttributeDialogSpec kScript = {296, "attribut/script.htm", kScriptNames, fillScript, buildScript, nullptr};
const AttributeDialogSpec kEmbed = {297, "attribut/embed.htm", kEmbedNames, fillEmbed, nullptr, embedEvent};

} // namespace

const char* Actions::commentAttributes(Action* event, ElemBase* element)
{
    return runAttributeDialog(*this, kComment, event, element);
}

const char* Actions::scriptAttributes(Action* event, ElemBase* element)
{
    return runAttributeDialog(*this, kScript, event, element);
}

const char* Actions::embedAttributes(Action* event, ElemBase* element)
{
    return runAttributeDialog(*this, kEmbed, event, element);
}
