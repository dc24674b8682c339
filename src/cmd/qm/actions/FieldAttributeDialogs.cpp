// The attribute dialogs of the form fields: the INPUT dialogs (text field,
// check box, radio button, push button), the text area's and the
// selection list's with its option list.
#include "cmd/qm/actions/AttributeDialog.h"

#include "cmd/qm/Actions.h"
#include "cmd/qm/MyDisp.h"
#include "tez/base/Elem.h"
#include "tez/base/ElemCDATA.h"
#include "tez/disp/Action.h"

#include <cstring>
#include <vector>

namespace {

void selectAlignment(MyDisp* dialog, const Str& align)
{
    const char* option = "DEFAULT";
    for (const char* name : {"TOP", "BOTTOM", "MIDDLE"}) {
        if (align.CompareNoCase(name) == 0)
            option = name;
    }
    selectOption(dialog, option);
}

void fillTextField(Actions&, MyDisp* dialog, ElemBase* element)
{
    const ElemINPUT* input = static_cast<ElemINPUT*>(element);
    setField(dialog, "NAME", input->name);
    setField(dialog, "VALUE", input->value);
    setField(dialog, "SIZE", input->size);
    setField(dialog, "MAXLENGTH", input->maxlength);
    selectOption(dialog, input->type.CompareNoCase("PASSWORD") == 0 ? "PASSWORD" : "TEXT");
    selectAlignment(dialog, input->align);
}

void fillPushButton(Actions&, MyDisp* dialog, ElemBase* element)
{
    const ElemINPUT* input = static_cast<ElemINPUT*>(element);
    setField(dialog, "VALUE", input->value);
    selectOption(dialog, input->type.CompareNoCase("RESET") == 0 ? "RESET" : "SUBMIT");
    selectAlignment(dialog, input->align);
}

void fillCheckBox(Actions&, MyDisp* dialog, ElemBase* element)
{
    const ElemINPUT* input = static_cast<ElemINPUT*>(element);
    setField(dialog, "NAME", input->name);
    setChecked(dialog, "CHECKED", input->checked.Length() > 0);
    selectAlignment(dialog, input->align);
}

void fillRadioButton(Actions& actions, MyDisp* dialog, ElemBase* element)
{
    fillCheckBox(actions, dialog, element);
    setField(dialog, "VALUE", static_cast<ElemINPUT*>(element)->value);
}

const char* const kTextNames[] = {"NAME", "TYPE", "VALUE", "SIZE", "MAXLENGTH", "ALIGN", nullptr};
const char* const kKeptTypeNames[] = {"NAME", "VALUE", "SIZE", "MAXLENGTH", "ALIGN", nullptr};
const char* const kPushNames[] = {"VALUE", "TYPE", "ALIGN", nullptr};
const char* const kCheckNames[] = {"NAME", "CHECKED", "ALIGN", nullptr};
const char* const kRadioNames[] = {"NAME", "VALUE", "CHECKED", "ALIGN", nullptr};

const AttributeDialogSpec kCheckBox = {283, "attribut/checkbox.htm", kCheckNames, fillCheckBox, nullptr, nullptr};
const AttributeDialogSpec kRadioButton = {284, "attribut/radio.htm", kRadioNames, fillRadioButton, nullptr, nullptr};
const AttributeDialogSpec kPushButton = {285, "attribut/push.htm", kPushNames, fillPushButton, nullptr, nullptr};
const AttributeDialogSpec kTextField = {286, "attribut/text.htm", kTextNames, fillTextField, nullptr, nullptr};
// A hidden field, an image button, a file field or a plain button shown in
// the text field dialog: its TYPE is not the dialog's to change.
const AttributeDialogSpec kOtherField = {286, "attribut/text.htm", kKeptTypeNames, fillTextField, nullptr, nullptr};

const AttributeDialogSpec& inputDialog(const Str& type)
{
    if (type.CompareNoCase("CHECKBOX") == 0)
        return kCheckBox;
    if (type.CompareNoCase("RADIO") == 0)
        return kRadioButton;
    if (type.CompareNoCase("SUBMIT") == 0 || type.CompareNoCase("RESET") == 0)
        return kPushButton;
    if (type.Length() == 0 || type.CompareNoCase("TEXT") == 0 || type.CompareNoCase("PASSWORD") == 0)
        return kTextField;
    return kOtherField;
}

bool startsWithNoCase(const Str& text, const char* prefix)
{
    const int length = static_cast<int>(std::strlen(prefix));
    return text.Length() >= length && Str(text.Text(), length).CompareNoCase(prefix) == 0;
}

constexpr int kReplaceChildren = 1;

// The text of the element's first child: a text area's initial text, an
// option's label.
Str firstText(const ElemBase* element)
{
    const ElemBase* child = element->firstChild;
    return child && child->kind == TezELM_CDATA ? static_cast<const ElemCDATA*>(child)->text : Str("");
}

void fillTextArea(Actions&, MyDisp* dialog, ElemBase* element)
{
    const ElemTEXTAREA* area = static_cast<ElemTEXTAREA*>(element);
    setField(dialog, "NAME", area->name);
    setField(dialog, "ROWS", area->rows);
    setField(dialog, "COLS", area->cols);
    dialog->setContent(kReplaceChildren, "VALUE", element->firstChild ? firstText(element).Text() : nullptr);
}

// The text area's box takes its text from the markup, so the whole element
// is written: the items as attributes, VALUE as the text.
Str buildTextArea(Actions&, ElemBase* element, Action* ok, const char* const* governed)
{
    Str markup("<TEXTAREA");
    Str text;
    for (int i = 0; i < ok->argc; ++i) {
        const Str& item = ok->arg(i);
        if (startsWithNoCase(item, "VALUE=")) {
            text = Str(item.Text() + 6);
            continue;
        }
        // An empty field takes the attribute away, as in every dialog.
        const char* equals = std::strchr(item.Text(), '=');
        if (equals && !equals[1])
            continue;
        Str attribute;
        Actions::formItemToAttribute(attribute, item.Text());
        if (attribute.Length() > 0)
            markup += Str(" ") + attribute;
    }
    markup += Actions::keptAttributes(element, ok, governed);
    markup += ">";
    if (text.Length() > 0) {
        Str escaped;
        Actions::escapeHtml(escaped, text.Text());
        markup += escaped;
    }
    return markup + Str("</TEXTAREA>");
}

const char* const kTextAreaNames[] = {"NAME", "ROWS", "COLS", "VALUE", nullptr};
const AttributeDialogSpec kTextArea = {287, "attribut/textarea.htm", kTextAreaNames, fillTextArea, buildTextArea, nullptr};

} // namespace

const char* Actions::textareaAttributes(Action* event, ElemBase* element)
{
    return runAttributeDialog(*this, kTextArea, event, element);
}

const char* Actions::inputAttributes(Action* event, ElemBase* element)
{
    if (!element)
        return nullptr;
    const AttributeDialogSpec& spec = inputDialog(static_cast<ElemINPUT*>(element)->type);
    if (&spec != &kOtherField || !event || event->id.CompareNoCase("OK") != 0)
        return runAttributeDialog(*this, spec, event, element);
    // The dialog's TYPE item would turn the field into a text field.
    std::vector<Str> items;
    for (int i = 0; i < event->argc; ++i) {
        if (!startsWithNoCase(event->arg(i), "TYPE="))
            items.push_back(event->arg(i));
    }
    Action ok(event->display, event->id.Text(), event->kind, event->value.Text(), items.data(),
              static_cast<int>(items.size()), event->origin);
    return runAttributeDialog(*this, spec, &ok, element);
}
