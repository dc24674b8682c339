// The ATTRIBUTE action and the framework of the attribute dialogs: the
// routine chosen by the element kind, the two phases of a dialog, the new
// start tag built from the OK event's form items, the nested wait for a
// sub-dialog's answer and the choices and preview several dialogs share.
#include "cmd/qm/actions/AttributeDialog.h"

#include "cmd/qm/Actions.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/actions/NodeChain.h"
#include "tez/base/Elem.h"
#include "tez/base/ElemBase.h"
#include "tez/base/Gardener.h"
#include "tez/base/Parser.h"
#include "tez/base/Spool.h"
#include "tez/base/TagAttributes.h"
#include "tez/disp/Action.h"
#include "tez/disp/Display.h"
#include "tez/disp/Element.h"
#include "tez/disp/NodeData.h"
#include "tez/disp/Top.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kCurrentElement = 3;
constexpr int kCurrentChain = 8;
constexpr int kReplaceCurrent = 6;
constexpr int kColorDialog = 258;
const char kAttributeAction[] = "ATTRIBUTE";
// The answer of a sub-dialog that was canceled or could not be opened. It differs from the empty
// string, which is an OK with nothing entered, so callers have to test for it before they use the
// answer.
const char kCanceled[] = "%%CANCELED%%";

// An item's NAME: what stands before its "=" (all of it without one).
bool itemNames(const Str& item, const TagAttribute& attribute)
{
    const char* equals = std::strchr(item.Text(), '=');
    const std::string name(item.Text(), equals ? size_t(equals - item.Text()) : size_t(item.Length()));
    return TagAttributes::HasName(attribute, name.c_str());
}

// The list ends with a null pointer; a null list governs nothing.
bool governs(const char* const* governed, const TagAttribute& attribute)
{
    for (const char* const* name = governed; name && *name; ++name) {
        if (TagAttributes::HasName(attribute, *name))
            return true;
    }
    return false;
}

// The children of the kind (all for -1), each written alone.
std::string childrenWritten(const ElemBase* element, int kind)
{
    // The pieces are joined without a separator, which is enough for changesElement: it only
    // compares two such texts.
    std::string text;
    for (const ElemBase* child = element->firstChild; child; child = child->next) {
        if (kind < 0 || child->kind == kind)
            text += writtenAlone(child).Text();
    }
    return text;
}

} // namespace

// What a spec's build returns to turn the OK down: runAttributeDialog then leaves the canvas
// untouched and the dialog open.
const char kRefusedMarkup[] = "%%REFUSED%%";

Str writtenAlone(const ElemBase* element)
{
    // The writer goes on to the siblings that follow, so the node is cut off from them while it is
    // written and linked again afterwards. The tree is therefore modified for a moment despite the
    // const parameter.
    ElemBase* node = const_cast<ElemBase*>(element);
    ElemBase* after = node->next;
    node->next = nullptr;
    std::unique_ptr<char[]> text(Gardener().Write(node));
    node->next = after;
    return text ? Str(text.get()) : Str();
}

// Tells whether putting the markup in the element's place would alter anything, so that an OK
// without changes leaves the canvas alone. Whatever cannot be compared counts as a change: a null
// argument, markup that gives no node or several, or a node of another kind.
bool changesElement(const ElemBase* element, const char* markup)
{
    if (!element || !markup)
        return true;
    Parser parser;
    std::unique_ptr<ElemBase, void (*)(ElemBase*)> made(parser.ParseFragment(markup), Gardener::DeleteTree);
    ElemBase* node = made.get();
    if (!node || node->next || node->kind != element->kind)
        return true;
    Spool was;
    Spool now;
    // Both start tags come from the same writer, so they are compared in its form and not in the
    // spelling of the markup passed in.
    const_cast<ElemBase*>(element)->WriteStart(&was);
    node->WriteStart(&now);
    if (std::strcmp(was.Text(), now.Text()) != 0)
        return true;
    switch (element->kind) {
    case TezELM_SELECT: case TezELM_TEXTAREA: case TezELM_SCRIPT: case TezELM_APPLET: case TezELM_HEAD:
        // These take their content from the markup.
        return childrenWritten(element, -1) != childrenWritten(node, -1);
    case TezELM_FORM:
        // A form's markup brings its hidden fields; the rest stays.
        return childrenWritten(element, TezELM_INPUT) != childrenWritten(node, TezELM_INPUT);
    default:
        // The canvas keeps the element's content.
        return false;
    }
}

void setField(MyDisp* dialog, const char* id, const char* value) { dialog->setAttribute(id, "value", value); }

void setChecked(MyDisp* dialog, const char* id, bool on) { dialog->setAttribute(id, "checked", on ? "true" : ""); }

Str fieldValue(MyDisp* dialog, const char* id)
{
    Str value;
    dialog->getAttribute(value, id, "value");
    return value;
}

void selectOption(MyDisp* dialog, const char* optionId) { dialog->setAttribute(optionId, "selected", "selected"); }

// Returns 1 for a CHOICE event even when the user cancels the file dialog, as the event is dealt
// with; 0 leaves the event to the caller.
int fileChoiceEvent(Actions& actions, MyDisp* dialog, Action* event, int fileDialog, const char* field)
{
    if (event->id.CompareNoCase("CHOICE") != 0)
        return 0;
    const Str chosen = actions.chooseFile(fileDialog, dialog);
    // chooseFile waits in a nested event loop in which the dialog may disappear, so it is looked
    // up again before its field is set. An empty choice is not a cancel and empties the field.
    if (chosen.Compare(kCanceled) != 0 && MyDisp::find(dialog))
        setField(dialog, field, chosen);
    return 1;
}

// Called once per event. Without a visible dialog it opens and fills one; with one it handles the
// event. A non-null result tells Attribute that a dialog is still pending.
const char* runAttributeDialog(Actions& actions, const AttributeDialogSpec& spec, Action* event, ElemBase* element)
{
    Frame* frame = actions.currentFrame();
    if (!frame || !element)
        return nullptr;
    MyDisp* dialog = frame->dialog(spec.number);
    if (!dialog || !dialog->visible) {
        // The pointer is fetched again after opening, as the earlier one was null or belonged to a
        // hidden dialog.
        if (!actions.openDialog(spec.number, nullptr) || !(dialog = frame->dialog(spec.number)))
            return nullptr;
        spec.fill(actions, dialog, element);
        dialog->pendingAction = kAttributeAction;
        return dialog->pendingAction;
    }
    const Str id = event ? event->id : Str("");
    if (id.CompareNoCase("CANCEL") == 0) {
        actions.closeDialog(spec.number);
        return dialog->pendingAction;
    }
    if (id.CompareNoCase("OK") == 0) {
        // A spec with a build routine supplies the whole markup; the others have their start tag
        // rebuilt from the form items.
        if (spec.build) {
            const Str markup = spec.build(actions, element, event, spec.governed);
            if (markup.Compare(kRefusedMarkup) == 0) {
                dialog->pendingAction = kAttributeAction;
                return dialog->pendingAction;
            }
            if (changesElement(element, markup))
                actions.canvasContent(kReplaceCurrent, markup);
        } else {
            actions.rewriteStartTag(element, event, spec.governed);
        }
        actions.closeDialog(spec.number);
        return nullptr;
    }
    // HELP is answered here for each dialog; other events go to the spec's own handler first, and
    // are forwarded only if there is none or it returns 0.
    if (id.CompareNoCase("HELP") == 0)
        actions.showHelp(spec.helpPage, 1, 0);
    else if (!spec.own || !spec.own(actions, dialog, element, event))
        actions.forwardEvent(event);
    // The dialog may have gone with its editor window during a nested wait.
    if (!MyDisp::find(dialog))
        return nullptr;
    dialog->pendingAction = kAttributeAction;
    return dialog->pendingAction;
}

int Actions::Attribute(Action* event)
{
    if (hoverHint(event, 14, "Change the attributes", 91, "This object's attributes cannot be changed"))
        return 0;
    Frame* frame = currentFrame();
    ElemBase* element = frame ? frame->getContentNodes(kCurrentElement, "CANVAS") : nullptr;
    if (!element)
        return 0;
    AttributeRoutine routine = attributeRoutine(element->kind);
    // A list item's dialog is its list's: the item is kept in a copy, as
    // asking for the chain of its ancestors ends the first export.
    std::unique_ptr<ElemBase, void (*)(ElemBase*)> item(nullptr, Gardener::DeleteTree);
    if (element->kind == TezELM_LI) {
        item.reset(copyNode(element));
        static const unsigned char kLists[] = {TezELM_UL, TezELM_OL, TezELM_END};
        // The search starts at the innermost end of the chain, so for an item of a UL that itself
        // lies in an OL the UL is found and ulItemAttributes runs.
        const ElemBase* list =
            nearestOfKind(chainBottom(frame->getContentNodes(kCurrentChain, "CANVAS")), kLists);
        // Without an enclosing list or a copy there is no routine, and the action ends with no
        // dialog pending.
        routine = !list || !item ? nullptr
                  : list->kind == TezELM_UL ? &Actions::ulItemAttributes
                                            : &Actions::olItemAttributes;
        // The first export is gone by now, so the routine has to work on the copy, which lives
        // until this call returns.
        element = item.get();
    }
    const char* pending = routine ? (this->*routine)(event, element) : nullptr;
    attributeDialog = pending ? 1 : 0;
    return 0;
}

// Runs a nested event loop until the sub-dialog is answered. Other events are forwarded meanwhile,
// so they may close windows: callers must check their dialog pointers again afterwards. A null
// event ends the wait like a cancel.
Str Actions::waitDialogValue()
{
    for (;;) {
        Action* event = waitDialogEvent();
        if (!event)
            return kCanceled;
        if (event->id.CompareNoCase("CANCEL") == 0)
            return kCanceled;
        if (event->id.CompareNoCase("OK") == 0) {
            // Only the first form item is read, from its first "=" on: "FILE=a=b" answers "a=b".
            const char* equals = std::strchr(event->arg(0).Text(), '=');
            return equals ? Str(equals + 1) : Str("");
        }
        forwardEvent(event);
    }
}

// Returns null when no item has the name, and the last one's value when several do. The result
// points into the item's text and is valid no longer than that text.
const char* Actions::formItem(Action* event, const char* name)
{
    const char* value = nullptr;
    const size_t length = std::strlen(name);
    for (int i = 0; event && i < event->argc; ++i) {
        const char* item = event->arg(i).Text();
        // The "=" must follow directly, so that "ALIGN" does not match an item "ALIGNX=1".
        if (startsWithNoCase(item, name) && item[length] == '=')
            value = item + length + 1;
    }
    return value;
}

namespace {

// The element's start tag as written, without "<" and ">".
std::string tagText(const ElemBase* element)
{
    Spool spool;
    const_cast<ElemBase*>(element)->WriteStart(&spool);
    std::string tag(spool.Text());
    // "<HR SIZE=2>" becomes "HR SIZE=2": the tag's name stays in front of the attributes.
    if (!tag.empty() && tag.front() == '<')
        tag.erase(0, 1);
    if (!tag.empty() && tag.back() == '>')
        tag.pop_back();
    return tag;
}

// The ID of the dialog's list of choices that posts under the NAME
// ("align" posts ALIGN, or TYPE in the list dialogs); empty when it has
// none. A combo box the user types into holds the user's text: no list.
Str listId(Display* dialog, const char* NAME)
{
    // The first SELECT of that name decides. One without an ID gives an empty result too, and so
    // counts as no list.
    Element* root = dialog ? dialog->root() : nullptr;
    for (Element* e = root ? root->findByKind(kSearchDescendants, TezELM_SELECT) : nullptr; e;
         e = e->findByKind(kSearchNext, TezELM_SELECT)) {
        const ElemSELECT* select = static_cast<const ElemSELECT*>(e->node);
        if (select && select->name.CompareNoCase(NAME) == 0)
            return select->type.CompareNoCase("editcombo") == 0 ? Str() : select->id;
    }
    return Str();
}

// True when the dialog's list of that NAME offers the value (any case).
bool listOffers(Display* dialog, const char* NAME, const Str& value)
{
    const Str id = listId(dialog, NAME);
    for (ElemBase* n = id.Length() ? dialog->getContentNodes(1, id) : nullptr; n; n = n->next) {
        if (n->kind == TezELM_OPTION && static_cast<ElemOPTION*>(n)->value.CompareNoCase(value) == 0)
            return true;
    }
    return false;
}

bool isList(Display* dialog, const char* NAME) { return listId(dialog, NAME).Length() > 0; }

} // namespace

// Tells whether the form item leaves the attribute as the page has it. On true, the caller copies
// written, which holds each attribute of that name in its original spelling with a blank before
// it; on false, written is to be ignored.
bool keepsWrittenAttribute(const ElemBase* element, const Str& item, Display* dialog, Str& written)
{
    written = "";
    const char* equals = std::strchr(item.Text(), '=');
    const std::string name(item.Text(), equals ? size_t(equals - item.Text()) : size_t(item.Length()));
    // An item without "=" is taken as the value "on".
    const Str value(equals ? equals + 1 : "on");
    const std::string tag = tagText(element);
    TagAttributes walk(tag.c_str());
    TagAttribute attribute;
    Str was;
    bool found = false;
    while (walk.Next(&attribute)) {
        if (!TagAttributes::HasName(attribute, name.c_str()))
            continue;
        // With duplicates the first value is the one compared, yet all are copied: "align=left
        // ALIGN=right" compares "left" and keeps both. An attribute without a value is marked with
        // kCompact.
        if (!found)
            was = attribute.value ? ElemBase::DecodeAttributeValue(attribute.value, attribute.valueLength)
                                  : Str(ElemBase::kCompact);
        found = true;
        written += " ";
        written += Str(attribute.name, static_cast<int>(attribute.takenEnd - attribute.name));
    }
    if (!found)
        return false;
    // "(Default)" is also what a list shows for a value it does not offer, so that is no choice of
    // the user's. An ALIGN of "absmiddle" missing from the list is kept; an offered "left" changed
    // to the default gives false, and the attribute goes.
    if (value.Compare("@default@") == 0)
        return was.Length() == 0 || !listOffers(dialog, name.c_str(), was);
    // An attribute written empty, such as ALT="", stays; a field the user has cleared does not
    // match and loses its attribute.
    if (value.Length() == 0)
        return was.Length() == 0;
    if (was.Compare(ElemBase::kCompact) == 0)
        return true;
    // A list's values stand in one case; a text field's are the user's.
    return isList(dialog, name.c_str()) ? was.CompareNoCase(value) == 0 : was.Compare(value) == 0;
}

// Collects the attributes the dialog does not decide on: those neither governed nor named by a
// form item. A governed attribute without an item is thus dropped from the tag, which is how one
// is removed when the form posts nothing for it. Each piece begins with a blank and can be
// appended directly. A null event leaves out the governed names alone.
Str Actions::keptAttributes(ElemBase* element, Action* event, const char* const* governed)
{
    const std::string tag = tagText(element);
    Str kept;
    TagAttributes walk(tag.c_str());
    TagAttribute attribute;
    while (walk.Next(&attribute)) {
        if (governs(governed, attribute))
            continue;
        bool named = false;
        for (int i = 0; event && i < event->argc && !named; ++i)
            named = itemNames(event->arg(i), attribute);
        if (named)
            continue;
        kept += " ";
        kept += Str(attribute.name, static_cast<int>(attribute.takenEnd - attribute.name));
    }
    return kept;
}

// Builds the tag from the form items in their order, then the kept attributes. Returns -1 without
// an element, 0 when nothing would change, and otherwise the result of canvasContent.
int Actions::rewriteStartTag(ElemBase* element, Action* event, const char* const* governed)
{
    if (!element)
        return -1;
    const char* tag = ElemBase::TagName(element->kind);
    Str markup = Str("<") + Str(tag);
    for (int i = 0; event && i < event->argc; ++i) {
        const Str& item = event->arg(i);
        // This comes before the comparison with the old tag, so an unchanged link is passed to
        // addUrl as well.
        if (startsWithNoCase(item, "HREF="))
            addUrl(item.Text() + 5, 0);
        // The text-flow boxes only steer the preview.
        if (startsWithNoCase(item, "ALEFT") || startsWithNoCase(item, "ARIGHT"))
            continue;
        // What the user left as it was stays as the page wrote it.
        Str written;
        if (keepsWrittenAttribute(element, item, event->display, written)) {
            markup += written;
            continue;
        }
        // "(Default)" and an empty field take the attribute away: written
        // with an empty value it would stay in the tag as that.
        const char* equals = std::strchr(item.Text(), '=');
        // A bare name without "=" is not an empty field and goes on to be converted.
        if (std::strstr(item.Text(), "=@default@") || (equals && !equals[1]))
            continue;
        Str attribute;
        formItemToAttribute(attribute, item);
        if (attribute.Length() > 0) {
            markup += " ";
            markup += attribute;
        }
    }
    markup += keptAttributes(element, event, governed);
    markup += ">";
    // The markup carries no content: where an end tag is written, it follows the start tag at
    // once.
    if (!Gardener::CanContain(element->kind, TezELM_END)) {
        markup += "</";
        markup += tag;
        markup += ">";
    }
    return changesElement(element, markup) ? canvasContent(kReplaceCurrent, markup) : 0;
}

Str Actions::chooseFile(int fileDialog, MyDisp* over)
{
    if (!openDialog(fileDialog, over))
        return kCanceled;
    const Str chosen = waitDialogValue();
    closeDialog(fileDialog);
    // Both answers go back as they are: as a path, the cancel marker would no longer be
    // recognized, and an empty answer would no longer be empty.
    if (chosen.Compare(kCanceled) == 0 || chosen.Length() == 0)
        return chosen;
    Str path;
    fullPath(path, chosen);
    Str reference;
    makeReference(reference, path, nullptr);
    return reference;
}

Str Actions::chooseColor(MyDisp* over, const char* start)
{
    Frame* frame = currentFrame();
    if (!frame || !openDialog(kColorDialog, over))
        return kCanceled;
    // The start color has to be set before the wait begins; a null start clears the selection.
    if (MyDisp* colors = frame->dialog(kColorDialog))
        colors->setProperty("COLORSEL", "color", start ? start : "");
    const Str chosen = waitDialogValue();
    closeDialog(kColorDialog);
    return chosen;
}

// ---- the text-flow preview

namespace {

// For each box 1 ticks it, 0 clears it and -1 leaves it as it is.
void showFlow(MyDisp* dialog, const char* picture, int left, int right)
{
    if (left >= 0)
        setChecked(dialog, "ALEFT", left != 0);
    if (right >= 0)
        setChecked(dialog, "ARIGHT", right != 0);
    // The new picture carries the same ID, as the next call finds it by that ID.
    const Str markup = Str("<IMG ID=\"TEXTFLOW\" SRC=\"") + Str(picture) + Str("\">");
    dialog->setContent(0, "TEXTFLOW", markup);
}

// The picture and boxes of an alignment value: LEFT and RIGHT flow the
// text round the object, every other value none.
void showFlowOf(MyDisp* dialog, const Str& align)
{
    if (align.CompareNoCase("LEFT") == 0)
        showFlow(dialog, "flleft.gif", 1, 0);
    else if (align.CompareNoCase("RIGHT") == 0)
        showFlow(dialog, "flright.gif", 0, 1);
    else
        showFlow(dialog, "flnone.gif", 0, 0);
}

} // namespace

void Actions::showTextFlow(MyDisp* dialog, const char* align, const char* const* knownValues)
{
    if (!dialog)
        return;
    const Str value(align);
    // A known value doubles as the ID of its option, so the list must spell it as the dialog does.
    // "left" matches "LEFT" in any case and selects that option; a value not listed falls back to
    // DEFAULT.
    const char* option = "DEFAULT";
    for (const char* const* known = knownValues; known && *known; ++known) {
        if (value.CompareNoCase(*known) == 0)
            option = *known;
    }
    selectOption(dialog, option);
    // The preview follows the selected option: a value shown as the default gets the picture
    // without flow, whatever the page says.
    showFlowOf(dialog, std::strcmp(option, "DEFAULT") == 0 ? Str("") : value);
}

// Keeps the list, the two boxes and the picture in step, whichever of them the user changes.
// Returns 1 for an event it handled and 0 for any other.
int Actions::textFlowEvent(MyDisp* dialog, Action* event)
{
    if (!dialog || !event)
        return 0;
    const bool on = event->arg(0).CompareNoCase("on") == 0;
    if (event->id.CompareNoCase("ALIGN") == 0) {
        showFlowOf(dialog, event->arg(0));
    } else if (event->id.CompareNoCase("ALEFT") == 0) {
        // The clicked box already shows its new state, hence -1. Ticking ALEFT clears ARIGHT, as
        // text flows on one side only; unticking it leaves ARIGHT alone and puts the list back to
        // DEFAULT.
        showFlow(dialog, on ? "flleft.gif" : "flnone.gif", -1, on ? 0 : -1);
        selectOption(dialog, on ? "LEFT" : "DEFAULT");
    } else if (event->id.CompareNoCase("ARIGHT") == 0) {
        showFlow(dialog, on ? "flright.gif" : "flnone.gif", on ? 0 : -1, -1);
        selectOption(dialog, on ? "RIGHT" : "DEFAULT");
    } else {
        return 0;
    }
    return 1;
}
