// The attribute dialog of a FORM: its URL, method and target, and the
// list of its hidden fields, which the author adds to, changes, removes
// from and reorders in the dialog.
#include "cmd/qm/actions/AttributeDialog.h"

#include "cmd/qm/Actions.h"
#include "cmd/qm/DialogRows.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/actions/DialogCycle.h"
#include "tez/base/ElemCDATA.h"
#include "tez/base/Spool.h"
#include "tez/base/Elem.h"
#include "tez/disp/Action.h"

#include <strings.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kOptions = 1;
constexpr int kSelectedOption = 4;
constexpr int kReplaceOptions = 1;
constexpr int kAppendOption = 5;
constexpr int kReplaceSelected = 7;

const char* const kFormNames[] = {"ACTION", "METHOD", "TARGET", nullptr};

bool isHidden(const ElemBase* node)
{
    return node->kind == TezELM_INPUT && static_cast<const ElemINPUT*>(node)->type.CompareNoCase("HIDDEN") == 0;
}

struct HiddenField {
    Str name;
    Str value;
    bool selected = false;
};

// The list shows a name as its label, which the list reads with its blanks
// collapsed; the name as written rides along in the entry's NAME.
Str optionOf(const HiddenField& field)
{
    Str escaped;
    Actions::escapeHtml(escaped, field.name);
    // The entry keeps an attribute it does not know as written but with
    // runs of blanks made one: the name's blanks go as references.
    Str value;
    appendEscaped(value, field.name);
    Str name(" NAME=\"");
    for (const char* p = value.Text(); *p; ++p) {
        if (*p == ' ')
            name += "&#32;";
        else
            name += *p;
    }
    name += '"';
    return Str(field.selected ? "<OPTION SELECTED" : "<OPTION") + name + quotedAttribute("VALUE", field.value) +
           Str(">") + escaped + Str("\n");
}

// The entry's field name: its NAME, else its label.
Str nameOf(const ElemBase* node)
{
    const ElemOPTION* option = static_cast<const ElemOPTION*>(node);
    std::string tag = "OPTION " + std::string(option->others.Text(), size_t(option->others.Length()));
    if (const char* name = ElemBase::GetAttribute(&tag[0], "NAME"))
        return Str(name);
    Str label;
    for (const ElemBase* child = node->firstChild; child; child = child->next) {
        if (child->kind == TezELM_CDATA)
            label += static_cast<const ElemCDATA*>(child)->text;
    }
    return label;
}

// The list's entries as the dialog holds them now.
std::vector<HiddenField> listedFields(MyDisp* dialog)
{
    std::vector<HiddenField> fields;
    for (ElemBase* node = dialog->getContentNodes(kOptions, "INPUT"); node; node = node->next) {
        if (node->kind != TezELM_OPTION)
            continue;
        const ElemOPTION* option = static_cast<ElemOPTION*>(node);
        HiddenField field;
        field.name = nameOf(node);
        field.value = option->value;
        field.selected = option->selected.Length() > 0;
        fields.push_back(field);
    }
    return fields;
}

void clearEntry(MyDisp* dialog)
{
    setField(dialog, "NAME", "");
    setField(dialog, "VALUE", "");
}

void fillForm(Actions& actions, MyDisp* dialog, ElemBase* element)
{
    const ElemFORM* form = static_cast<ElemFORM*>(element);
    setField(dialog, "ACTION", form->action);
    setField(dialog, "TARGET", form->target);
    selectOption(dialog, form->method.CompareNoCase("POST") == 0 ? "POST" : "GET");
    // A hidden field without a name cannot be shown in the list: OK writes
    // it back as it was.
    Str options;
    for (const ElemBase* child = element->firstChild; child; child = child->next) {
        if (isHidden(child) && static_cast<const ElemINPUT*>(child)->name.Length() > 0)
            options += optionOf({static_cast<const ElemINPUT*>(child)->name, static_cast<const ElemINPUT*>(child)->value});
    }
    dialog->setContent(kReplaceOptions, "INPUT", options);
    clearEntry(dialog);
    Str urls;
    actions.urlListOptions(urls);
    dialog->setContent(kReplaceOptions, "ACTION", urls);
}

Str buildForm(Actions& actions, ElemBase* element, Action* ok, const char* const* governed)
{
    Str markup("<FORM");
    for (const char* name : {"ACTION", "METHOD", "TARGET"}) {
        const char* value = Actions::formItem(ok, name);
        // An empty combo box posts nothing: that is an empty value.
        Str written;
        if (keepsWrittenAttribute(element, Str(name) + Str("=") + Str(value ? value : ""), ok->display,
                                           written)) {
            markup += written;
            continue;
        }
        // GET is what a form without a METHOD does: the choice shown for it
        // adds no attribute.
        if (std::strcmp(name, "METHOD") == 0 && value && strcasecmp(value, "GET") == 0 &&
            static_cast<const ElemFORM*>(element)->method.Length() == 0)
            continue;
        markup += quotedAttribute(name, value);
    }
    markup += Actions::keptAttributes(element, nullptr, governed);
    markup += ">";
    MyDisp* dialog = actions.currentFrame() ? actions.currentFrame()->dialog(282) : nullptr;
    for (const HiddenField& field : dialog ? listedFields(dialog) : std::vector<HiddenField>()) {
        markup += "<INPUT TYPE=hidden";
        markup += quotedAttribute("NAME", field.name);
        markup += quotedAttribute("VALUE", field.value);
        markup += ">";
    }
    for (ElemBase* child = element->firstChild; child; child = child->next) {
        if (isHidden(child) && static_cast<const ElemINPUT*>(child)->name.Length() == 0) {
            Spool spool;
            child->WriteStart(&spool);
            markup += spool.Text();
        }
    }
    markup += "</FORM>";
    const char* action = Actions::formItem(ok, "ACTION");
    actions.addUrl(action ? action : "", 0);
    return markup;
}

void moveSelected(MyDisp* dialog, int step)
{
    std::vector<HiddenField> fields = listedFields(dialog);
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!fields[i].selected)
            continue;
        const size_t to = i + step;
        if (to >= fields.size())
            return;
        std::swap(fields[i], fields[to]);
        Str options;
        for (const HiddenField& field : fields)
            options += optionOf(field);
        dialog->setContent(kReplaceOptions, "INPUT", options);
        return;
    }
}

int formEvent(Actions&, MyDisp* dialog, ElemBase*, Action* event)
{
    const Str& id = event->id;
    if (id.CompareNoCase("ADD") == 0 || id.CompareNoCase("REPLACE") == 0 || id.CompareNoCase("NAME") == 0 ||
        id.CompareNoCase("VALUE") == 0) {
        HiddenField field;
        dialog->getAttribute(field.name, "NAME", "value");
        dialog->getAttribute(field.value, "VALUE", "value");
        if (field.name.Length() == 0)
            return 1;
        std::unique_ptr<char[]> selected(dialog->getContent(kSelectedOption, "INPUT"));
        const bool replace = selected && selected[0] && id.CompareNoCase("ADD") != 0;
        dialog->setContent(replace ? kReplaceSelected : kAppendOption, "INPUT", optionOf(field));
        clearEntry(dialog);
    } else if (id.CompareNoCase("REMOVE") == 0) {
        dialog->setContent(kReplaceSelected, "INPUT", "");
        clearEntry(dialog);
    } else if (id.CompareNoCase("UP") == 0 || id.CompareNoCase("DOWN") == 0) {
        moveSelected(dialog, id.CompareNoCase("UP") == 0 ? -1 : 1);
    } else if (id.CompareNoCase("INPUT") == 0) {
        // The chosen entry's name as written, not its label.
        const ElemBase* chosen = dialog->getContentNodes(kSelectedOption, "INPUT");
        if (event->argc == 1) {
            setField(dialog, "NAME", chosen ? nameOf(chosen) : event->arg(0));
            setField(dialog, "VALUE", "");
        } else if (event->argc == 2) {
            setField(dialog, "VALUE", event->arg(0));
            setField(dialog, "NAME", chosen ? nameOf(chosen) : event->arg(1));
        }
    } else if (id.CompareNoCase("TARGET") == 0) {
        setField(dialog, "TARGET", event->arg(0));
    } else {
        return 0;
    }
    return 1;
}

const AttributeDialogSpec kForm = {282, "attribut/form.htm", kFormNames, fillForm, buildForm, formEvent};

} // namespace

const char* Actions::formAttributes(Action* event, ElemBase* element)
{
    return runAttributeDialog(*this, kForm, event, element);
}
