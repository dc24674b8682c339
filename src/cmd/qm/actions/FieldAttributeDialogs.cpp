// The attribute dialogs of the form fields: the INPUT dialogs (text field,
// check box, radio button, push button), the text area's and the
// selection list's with its option list.
#include "cmd/qm/actions/AttributeDialog.h"

#include "cmd/qm/Actions.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/actions/DialogCycle.h"
#include "tez/base/Elem.h"
#include "tez/base/ElemCDATA.h"
#include "tez/disp/Action.h"

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The option starts as DEFAULT and changes when ALIGN matches one of the three names in any letter
// case. A missing or different value, such as "left", therefore shows as DEFAULT.
void selectAlignment(MyDisp* dialog, const Str& align)
{
    const char* option = "DEFAULT";
    for (const char* name : {"TOP", "BOTTOM", "MIDDLE"}) {
        if (align.CompareNoCase(name) == 0)
            option = name;
    }
    selectOption(dialog, option);
}

// TYPE counts as TEXT unless it is PASSWORD, so a field of another type shown in this dialog, say
// HIDDEN, also appears as TEXT. inputAttributes makes up for that when OK comes back.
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

// inputDialog sends SUBMIT and RESET here, so anything that is not RESET can be shown as SUBMIT.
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
    // The attribute is kept as text, and a non-empty text means the box is checked.
    setChecked(dialog, "CHECKED", input->checked.Length() > 0);
    selectAlignment(dialog, input->align);
}

// A radio button has the check box's fields plus VALUE, so the shared part is filled by
// fillCheckBox. VALUE is missing from the check box's own name list because its dialog is not
// filled with one.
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

// Chooses the dialog by TYPE, ignoring letter case. An empty TYPE counts as a text field, and
// whatever is not named here, such as "hidden" or "file", gets kOtherField. The result refers to
// one of the constants above, which lets inputAttributes tell the cases apart by address.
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
    // The length test comes first so that the copy of the leading characters stays inside the
    // text. For the prefix "VALUE=" (6 characters), "value=abc" matches and "VAL" is turned down
    // by its length.
    return text.Length() >= length && Str(text.Text(), length).CompareNoCase(prefix) == 0;
}

constexpr int kReplaceChildren = 1;

// The text of the element's first child: a text area's initial text, an
// option's label.
Str firstText(const ElemBase* element)
{
    const ElemBase* child = element->firstChild;
    // The kind is tested before the cast. An element without children, or one whose first child is
    // not text, gives an empty string.
    return child && child->kind == TezELM_CDATA ? static_cast<const ElemCDATA*>(child)->text : Str("");
}

void fillTextArea(Actions&, MyDisp* dialog, ElemBase* element)
{
    const ElemTEXTAREA* area = static_cast<ElemTEXTAREA*>(element);
    setField(dialog, "NAME", area->name);
    setField(dialog, "ROWS", area->rows);
    setField(dialog, "COLS", area->cols);
    // The field is given markup: the text is escaped, so that "a &lt;b&gt;"
    // shows as the page shows it and OK writes it back unchanged.
    Str shown;
    Actions::escapeHtml(shown, firstText(element));
    // A text area without a child passes null rather than an empty string as the new content.
    dialog->setContent(kReplaceChildren, "VALUE", element->firstChild ? shown.Text() : nullptr);
}

// The form item as an attribute; an empty field takes the attribute away,
// as in every dialog. What the user left as it was stays as written.
void appendItem(Str& markup, const Str& item, const ElemBase* element, Action* ok)
{
    Str written;
    // This test has to come before the one for an empty value: an attribute the user did not touch
    // is copied in its written form, whatever that form is.
    if (keepsWrittenAttribute(element, item, ok->display, written)) {
        markup += written;
        return;
    }
    // "SIZE=" has nothing after the equals sign and is dropped, while "SIZE=20" goes on to be
    // formatted. An item with no equals sign at all, such as a bare "MULTIPLE", also goes on.
    const char* equals = std::strchr(item.Text(), '=');
    if (equals && !equals[1])
        return;
    Str attribute;
    Actions::formItemToAttribute(attribute, item.Text());
    if (attribute.Length() > 0)
        markup += Str(" ") + attribute;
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
            // The 6 skips "VALUE=". The rest is held back because it belongs between the tags,
            // after all attributes have been written.
            text = Str(item.Text() + 6);
            continue;
        }
        appendItem(markup, item, element, ok);
    }
    // The element's other attributes must be added before the ">" that closes the start tag. The
    // governed names tell keptAttributes which ones belong to the dialog.
    markup += Actions::keptAttributes(element, ok, governed);
    markup += ">";
    if (text.Length() > 0) {
        Str escaped;
        // The form gives plain text, so it is escaped on its way into markup: a typed "a<b" must
        // not start a tag inside the element.
        Actions::escapeHtml(escaped, text.Text());
        markup += escaped;
    }
    return markup + Str("</TEXTAREA>");
}

const char* const kTextAreaNames[] = {"NAME", "ROWS", "COLS", "VALUE", nullptr};
const AttributeDialogSpec kTextArea = {287, "attribut/textarea.htm", kTextAreaNames, fillTextArea, buildTextArea, nullptr};

constexpr int kAppendChild = 5;
constexpr int kSelectedOptions = 4;
constexpr int kReplaceSelected = 7;

// One entry of a selection list, held apart from the element nodes so that lists can be compared,
// reordered and written again. Equality includes the selected flag, so a comparison of labels and
// values alone has to level the flags first, as buildSelect does.
struct ListedOption {
    Str label;
    Str value;
    bool selected = false;
    bool operator==(const ListedOption& o) const
    {
        return label.Compare(o.label) == 0 && value.Compare(o.value) == 0 && selected == o.selected;
    }
};

// Walks the siblings from the given node and skips those that are not options, so an index counts
// options and not nodes. A null first node gives an empty list. The strings are copied into the
// result, which can then be used after the canvas or dialog is asked for something else.
std::vector<ListedOption> optionsOf(ElemBase* first)
{
    std::vector<ListedOption> options;
    for (ElemBase* node = first; node; node = node->next) {
        if (node->kind != TezELM_OPTION)
            continue;
        const ElemOPTION* option = static_cast<ElemOPTION*>(node);
        options.push_back({firstText(node), option->value, option->selected.Length() > 0});
    }
    return options;
}

// The selected state is a parameter of its own and option.selected is not read here. buildSelect
// can thus decide the state anew, and selectEvent can write a new entry as unselected.
Str optionMarkup(const ListedOption& option, bool selected)
{
    Str label;
    Actions::escapeHtml(label, option.label.Text());
    // No line feed after the label: it would become part of it.
    return Str("<OPTION") + quotedAttribute("VALUE", option.value.Text()) + Str(selected ? " selected>" : ">") + label;
}

Str listMarkup(const std::vector<ListedOption>& options)
{
    Str markup;
    for (const ListedOption& option : options)
        markup += optionMarkup(option, option.selected);
    return markup;
}

// The option the label fields show at first: the last one selected.
ListedOption shownOption(const std::vector<ListedOption>& options)
{
    // With nothing selected, the result keeps an empty label and value, and the entry fields start
    // out empty. With A and C selected out of A, B, C, the result is C.
    ListedOption shown;
    for (const ListedOption& option : options) {
        if (option.selected)
            shown = option;
    }
    return shown;
}

void clearEntry(MyDisp* dialog)
{
    setField(dialog, "SELITEM", "");
    setField(dialog, "SELVALUE", "");
}

const char* const kSelectNames[] = {"NAME", "SIZE", "MULTIPLE", "ALIGN", "OPTION", "SELITEM", "SELVALUE", nullptr};

// A list with MULTIPLE or SIZE gets the list box dialog, 288, and any other gets the option menu,
// 289. The answer depends on the element as it stands, not on what was entered, so buildSelect
// finds the same dialog that selectAttributes chose.
int selectDialog(const ElemBase* element)
{
    const ElemSELECT* select = static_cast<const ElemSELECT*>(element);
    return select->multiple.Length() > 0 || select->size.Length() > 0 ? 288 : 289;
}

void fillSelect(Actions&, MyDisp* dialog, ElemBase* element)
{
    const ElemSELECT* select = static_cast<ElemSELECT*>(element);
    setField(dialog, "SIZE", select->size);
    setChecked(dialog, "MULTIPLE", select->multiple.Length() > 0);
    setField(dialog, "NAME", select->name);
    // buildSelect later compares the dialog's state with these same options and the same shown
    // entry. A change to what is filled in here has to be made there too, or an untouched dialog
    // will look edited.
    const std::vector<ListedOption> options = optionsOf(element->firstChild);
    dialog->setContent(kReplaceChildren, "OPTION", listMarkup(options).Text());
    const ListedOption shown = shownOption(options);
    setField(dialog, "SELITEM", shown.label);
    setField(dialog, "SELVALUE", shown.value);
}

Str buildSelect(Actions& actions, ElemBase* element, Action* ok, const char* const* governed)
{
    Str markup("<SELECT");
    Str label;
    Str value;
    // SELITEM and SELVALUE are the entry fields, not attributes of the list, so they are set aside
    // for the selection below. Items outside the named ones are passed over; the options are read
    // from the dialog itself.
    for (int i = 0; i < ok->argc; ++i) {
        const Str& item = ok->arg(i);
        if (startsWithNoCase(item, "SELITEM=")) {
            label = Str(item.Text() + 8);
        } else if (startsWithNoCase(item, "SELVALUE=")) {
            value = Str(item.Text() + 9);
        } else if (startsWithNoCase(item, "NAME=") || startsWithNoCase(item, "ALIGN=") ||
                   startsWithNoCase(item, "SIZE=") || startsWithNoCase(item, "MULTIPLE")) {
            appendItem(markup, item, element, ok);
        }
    }
    markup += Actions::keptAttributes(element, ok, governed);
    markup += ">";
    const std::vector<ListedOption> before = optionsOf(element->firstChild);
    MyDisp* dialog = actions.currentFrame() ? actions.currentFrame()->dialog(selectDialog(element)) : nullptr;
    // The option list is taken from the dialog because ADD, REMOVE, UP and DOWN change it there.
    // Without a dialog to ask, the element's own options are written again.
    const std::vector<ListedOption> listed =
        dialog ? optionsOf(dialog->getContentNodes(kReplaceChildren, "OPTION")) : before;
    // Options and label fields as the dialog showed them: the author did not
    // touch the selection, and each option keeps its own SELECTED (several
    // under different labels in a MULTIPLE list).
    const ListedOption shown = shownOption(before);
    std::vector<ListedOption> unselected = before;
    for (ListedOption& option : unselected)
        option.selected = false;
    // The flags are cleared in both copies because the dialog's highlight may have moved, and that
    // alone must not count as an edit of the list. Order, labels and values still count.
    std::vector<ListedOption> plain = listed;
    for (ListedOption& option : plain)
        option.selected = false;
    const bool untouched = plain == unselected && label.Compare(shown.label) == 0 && value.Compare(shown.value) == 0;
    for (size_t i = 0; i < listed.size(); ++i) {
        // When untouched is true both lists have the same length, so before[i] is valid for each
        // i. Otherwise the label field decides: with A selected before and B picked now, label is
        // "B", the shown label was "A", and B alone becomes selected if its label is unique. An
        // empty label selects nothing.
        const bool selected = untouched ? before[i].selected
                                        : label.Length() > 0 && listed[i].label.Compare(label) == 0;
        markup += optionMarkup(listed[i], selected);
    }
    return markup + Str("</SELECT>");
}

void moveSelected(MyDisp* dialog, int step)
{
    std::vector<ListedOption> options = optionsOf(dialog->getContentNodes(kReplaceChildren, "OPTION"));
    for (size_t i = 0; i < options.size(); ++i) {
        if (!options[i].selected)
            continue;
        // A step of -1 at index 0 wraps round to the largest size_t, so the single test below
        // covers both ends of the list. From A, B, C with B selected, UP gives i = 1 and to = 0,
        // hence B, A, C.
        const size_t to = i + step;
        if (to >= options.size())
            return;
        std::swap(options[i], options[to]);
        // The whole list is written again with its flags, so the moved option stays selected and
        // can be moved further. The return ends the walk after the first selected option.
        dialog->setContent(kReplaceChildren, "OPTION", listMarkup(options).Text());
        return;
    }
}

// Returns 1 for the events dealt with here, even if nothing changed, and 0 for those left to the
// caller.
int selectEvent(Actions&, MyDisp* dialog, ElemBase*, Action* event)
{
    const Str& id = event->id;
    if (id.CompareNoCase("ADD") == 0 || id.CompareNoCase("REPLACE") == 0 || id.CompareNoCase("SELITEM") == 0 ||
        id.CompareNoCase("SELVALUE") == 0) {
        ListedOption option;
        dialog->getAttribute(option.label, "SELITEM", "value");
        dialog->getAttribute(option.value, "SELVALUE", "value");
        // An option needs a label. Without one the event counts as handled, but the list and the
        // entry fields stay as they are.
        if (option.label.Length() == 0)
            return 1;
        std::unique_ptr<char[]> selected(dialog->getContent(kSelectedOptions, "OPTION"));
        // Events of the two entry fields behave like REPLACE. They overwrite the selected option
        // if there is one and append otherwise, while ADD appends in either case.
        const bool replace = selected && selected[0] && id.CompareNoCase("ADD") != 0;
        dialog->setContent(replace ? kReplaceSelected : kAppendChild, "OPTION", optionMarkup(option, false).Text());
        clearEntry(dialog);
    } else if (id.CompareNoCase("REMOVE") == 0) {
        // Putting empty markup in place of the selection removes it.
        dialog->setContent(kReplaceSelected, "OPTION", "");
        clearEntry(dialog);
    } else if (id.CompareNoCase("UP") == 0 || id.CompareNoCase("DOWN") == 0) {
        moveSelected(dialog, id.CompareNoCase("UP") == 0 ? -1 : 1);
    } else if (id.CompareNoCase("OPTION") == 0) {
        // A single argument is the label of an option without a value, so the value field is
        // cleared to remove the previous option's. With two arguments the value comes first and
        // the label second.
        if (event->argc == 1) {
            setField(dialog, "SELITEM", event->arg(0));
            setField(dialog, "SELVALUE", "");
        } else if (event->argc == 2) {
            setField(dialog, "SELVALUE", event->arg(0));
            setField(dialog, "SELITEM", event->arg(1));
        }
    } else {
        return 0;
    }
    return 1;
}

// Both dialogs share the names and handlers and differ in number and page. Code that needs the
// open dialog must therefore ask selectDialog for its number.
const AttributeDialogSpec kListBox = {288, "attribut/listbox.htm", kSelectNames, fillSelect, buildSelect, selectEvent};
const AttributeDialogSpec kOptionMenu = {289, "attribut/optmenu.htm", kSelectNames, fillSelect, buildSelect, selectEvent};


} // namespace

const char* Actions::textareaAttributes(Action* event, ElemBase* element)
{
    return runAttributeDialog(*this, kTextArea, event, element);
}

const char* Actions::inputAttributes(Action* event, ElemBase* element)
{
    // The type is read from the element before any dialog runs, so a null element has to be turned
    // away here.
    if (!element)
        return nullptr;
    const Str& type = static_cast<ElemINPUT*>(element)->type;
    const AttributeDialogSpec& spec = inputDialog(type);
    const bool untyped = type.Length() == 0 && &spec == &kTextField;
    // The items need filtering just for an OK on a field of another type or on one without a TYPE.
    // All other events go through unchanged.
    if ((&spec != &kOtherField && !untyped) || !event || event->id.CompareNoCase("OK") != 0)
        return runAttributeDialog(*this, spec, event, element);
    // The dialog's TYPE item would turn the field into a text field; a
    // field without a TYPE is one already, and stays without.
    std::vector<Str> items;
    for (int i = 0; i < event->argc; ++i) {
        // For a field without a TYPE, "TYPE=text" is dropped but "TYPE=PASSWORD" stays, so the
        // user can still turn it into a password field. For the other types, each TYPE item is
        // dropped.
        const bool keptType = untyped ? event->arg(i).CompareNoCase("TYPE=text") == 0 : true;
        if (!startsWithNoCase(event->arg(i), "TYPE=") || !keptType)
            items.push_back(event->arg(i));
    }
    // The replacement event points at the items vector, which has to live until runAttributeDialog
    // returns.
    Action ok(event->display, event->id.Text(), event->kind, event->value.Text(), items.data(),
              static_cast<int>(items.size()), event->origin);
    return runAttributeDialog(*this, spec, &ok, element);
}

const char* Actions::selectAttributes(Action* event, ElemBase* element)
{
    if (!element)
        return nullptr;
    // The null test above is needed because selectDialog reads the element's attributes to choose
    // between the two dialogs.
    return runAttributeDialog(*this, selectDialog(element) == 288 ? kListBox : kOptionMenu, event, element);
}
