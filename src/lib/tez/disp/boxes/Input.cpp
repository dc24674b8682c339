/*
 * Turns an INPUT element into one native control of the window layer: a check or radio button, a
 * push button, a slider or an entry field. The constructor picks the kind from TYPE, makes the
 * control, then passes the element to insertNodes, which copies the attributes into the box's
 * fields and has controlFollows push them into the control. Export runs the other way, from the
 * fields back into the element. The fields size and maximum serve two purposes: the ends of the
 * range for a slider, otherwise SIZE and MAXLENGTH. User actions come back through the static
 * callbacks at the end, which submit or reset the form or post an action.
 */
#include "tez/disp/boxes/Input.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/Action.h"
#include "tez/disp/NodeData.h"
#include "tez/disp/NodeList.h"
#include "tez/disp/Top.h"
#include "tez/disp/boxes/Form.h"
#include "w2/wCanvas.h"
#include "w2/wCheckButton.h"
#include "w2/wEntryField.h"
#include "w2/wFont.h"
#include "w2/wPushButton.h"
#include "w2/wSlider.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The window layer takes at most this many columns and, for the length
// limit, a 16-bit count; a field is made at most as wide as a picture or an
// applet may be.
constexpr int kMaxColumns = 256;
constexpr int kMaxLength = 32767;
constexpr int kMaxWidth = 32767;

bool named(const Str& text, const char* word) { return text.CompareNoCase(word) == 0; }

// A range's SIZE: "min,max" (blanks after the comma skipped), exchanged
// when the maximum is the smaller; one number is the maximum above 0.
void rangeOf(const char* text, int* low, int* high)
{
    // With "10,5" the two numbers are read as 10 and 5 and exchanged, giving 5 to 10. With "50"
    // there is no comma, so the range is 0 to 50, and a single negative number gives 0 to 0.
    const char* comma = text ? std::strchr(text, ',') : nullptr;
    if (comma) {
        *low = attributeNumber(text);
        *high = attributeNumber(comma + 1);
        if (*high < *low)
            std::swap(*low, *high);
        return;
    }
    *low = 0;
    *high = std::max(0, attributeNumber(text));
}

} // namespace

// "cancel" and "close" both come out as Button, so a caller that must tell them from a plain
// button has to look at the text again, as the constructor does for closeRole and moveType does
// for a changed TYPE. "text" is not in the table: it reaches TextField by the same fall-through as
// a null or unknown word.
int Input::typeOf(const char* text)
{
    struct Name {
        const char* text;
        int type;
    };
    static const Name kTypes[] = {
        {"checkbox", CheckBox}, {"radio", Radio},   {"submit", Submit}, {"reset", Reset},
        {"button", Button},     {"hidden", Hidden}, {"password", Password}, {"cancel", Button},
        {"close", Button},      {"range", Range},
    };
    for (const Name& n : kTypes) {
        if (text && Str::CompareNoCase(text, n.text) == 0)
            return n.type;
    }
    return TextField;
}

Input::Input(Element* parent, ElemBase* n) : ControlBox(parent, n)
{
    const ElemINPUT* input = n && n->kind == TezELM_INPUT ? static_cast<const ElemINPUT*>(n) : nullptr;
    if (input) {
        type = static_cast<unsigned char>(typeOf(input->type));
        if (named(input->type, "cancel"))
            closeRole = 1;
        else if (named(input->type, "close"))
            closeRole = 2;
    }
    // A hidden field gets no control, and the constructor ends here before insertNodes has run.
    // The box's own name and value fields are therefore not filled from the element, which is why
    // exportNodes hands a hidden element back without writing into it.
    if (type == Hidden) {
        window = nullptr;
        displayType = kDisplayNone;
        // Inside a form the field is the form's; outside one the box stays
        // and writes its element back.
        if (form) {
            form->addHidden(input->name, input->value, input);
            deleted = 1;
        }
        return;
    }
    // The control has to exist before insertNodes runs, because that call ends in controlFollows,
    // which does nothing without a control. The label, the range and the check would otherwise not
    // reach it.
    makeControl(n);
    insertNodes(kInsertReplaceBox, n, nullptr, nullptr);
    loadControlStyle();
    if ((type == CheckBox || type == Radio) && control && !foreground && !background && parent) {
        // A check button's label stands on the page: it takes the colours
        // around it unless the style gives it its own.
        const wColor* fg = nullptr;
        const wColor* bg = nullptr;
        parent->getColors(&fg, &bg);
        control->setColors(fg, bg);
    }
    // This comes after makeControl because readStyles can set editable, and makeControl decides by
    // that flag whether a check box takes over the words beside it and how a closing button is
    // wired up.
    if (!editable)
        readStyles();
    // The width is worked out from the two ends of the range, so insertNodes must have read SIZE
    // first.
    if (type == Range && control)
        control->resize(wSize{wSlider::naturalWidth(size, maximum), 0});
    createControl();
    // Gives the box a first fragment of the control's present size. resizeTo compares against it,
    // so a first layout that leaves the width as it is does not count as a change.
    if (displayType == kDisplayFill && control)
        setOnlyFragment(Fragment{0, 0, control->size().width, control->size().height, 0});
}

Input::~Input() = default;

// ---- construction

void Input::makeControl(ElemBase* n)
{
    wWidget* container = window;
    switch (type) {
    case CheckBox:
    case Radio: {
        wCheckButton* button = makeOwn<wCheckButton>(container);
        if (!button)
            break;
        Str label;
        ElemBase* next = Element::followingNode();
        if (!editable && next && next->kind == TezELM_CDATA) {
            // In a dialog the words beside a check box are its label, not
            // text of their own.
            ElemCDATA* words = static_cast<ElemCDATA*>(next);
            // The words are read before the node is emptied. The node stays in the list with no
            // text, so its neighbours are untouched and the words do not appear a second time
            // beside the button.
            label = collapsedText(words->text);
            words->text = "";
        }
        button->setLabel(label);
        if (type == Radio) {
            const ElemINPUT* input = static_cast<const ElemINPUT*>(n);
            // The name is stored right after joining so that insertNodes, called next by the
            // constructor, finds it equal to the element's. Otherwise it would take this for a
            // rename and leave and rejoin the group.
            joinGroup(input->name);
            setName(input->name);
        }
        registerWithForm();
        break;
    }
    case Submit:
    case Reset:
    case Button: {
        wPushButton* button = makeOwn<wPushButton>(container);
        if (!button)
            break;
        if (type == Submit || closeRole == 2)
            button->setDefault(1);
        // A plain, submit or reset button gets the callback in an editable canvas too. A cancel or
        // close button gets it outside the editor only, where its id is also given to the top box
        // as the close button; in the editor it has neither.
        if (closeRole == 0 || !editable)
            button->setClickCallback(buttonPressed, this);
        if (closeRole != 0 && !editable) {
            if (Top* top = dynamic_cast<Top*>(findByKind(kSearchAncestors, TezELM_BODY)))
                top->setCloseButton(id);
        }
        break;
    }
    case Range:
        makeOwn<wSlider>(container);
        registerWithForm();
        break;
    default: {
        wEntryField* field = makeOwn<wEntryField>(container);
        if (field && type == Password)
            field->setPasswordChar('?');
        registerWithForm();
        break;
    }
    }
}

// Outside an editable canvas the style says what the control reports.
void Input::readStyles()
{
    if (!control)
        return;
    // An empty result attaches no callback, so the control's changes are not posted. Push buttons
    // leave at the isText test below, their callback having been set in makeControl.
    const Str active = readTraversalAndActive();
    if (type == CheckBox || type == Radio) {
        if (active.Length() > 0)
            static_cast<wCheckButton*>(control)->setClickCallback(checkClicked, this);
        return;
    }
    if (type == Range) {
        if (active.Length() > 0)
            static_cast<wSlider*>(control)->setChangeCallback(rangeChanged, this);
        return;
    }
    if (!isText())
        return;
    wEntryField* field = static_cast<wEntryField*>(control);
    if (active.Length() > 0)
        field->setEnterCallback(textEntered, this);
    const int margin = getStyleInt("framemargin");
    // A margin of 0 counts as given; a negative one is passed over.
    if (margin >= 0) {
        // From now on the box manages a painted field, as in the editor.
        editable = 1;
        field->setFrameMargin(margin);
    }
    Str value;
    // Whatever text the style holds, it switches the field to filling: layout then stretches it to
    // the width of the line segment.
    getStyle(value, "resize");
    if (value.Length() > 0)
        displayType = kDisplayFill;
    getStyle(value, "notify");
    if (value.Length() > 0)
        field->setFocusCallback(focusChanged, this);
}

void Input::joinGroup(const Str& groupName)
{
    wCheckButton* button = static_cast<wCheckButton*>(control);
    if (!button)
        return;
    // The form may answer with this very box, or with another kind of control that shares the
    // name; neither is a radio group to join, so both end in the null call. Without a form there
    // is no lookup, and the button gets null as well.
    ControlBox* other = form ? form->findControl(groupName) : nullptr;
    Input* first = other != this ? dynamic_cast<Input*>(other) : nullptr;
    if (first && first->type == Radio && first->control)
        button->joinRadioGroup(static_cast<wCheckButton*>(first->control));
    else
        button->joinRadioGroup(nullptr);
}

// ---- synchronisation

int Input::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    // An INPUT has no content, so operations on children are refused. The nodes were handed over
    // with the call and are freed here.
    if (op == kInsertReplaceChildren || op == kInsertFirst || op == kInsertLast) {
        Gardener::DeleteTree(nodes);
        return -1;
    }
    if (op != kInsertReplaceBox || !nodes || nodes->kind != TezELM_INPUT)
        return Element::insertNodes(op, nodes, after, before);
    // Siblings that came along with the element are split off first and inserted after the box at
    // the very end, once the box itself is up to date.
    ElemBase* rest = nodes->next ? popNode(nodes) : nullptr;
    const ElemINPUT* input = static_cast<const ElemINPUT*>(nodes);
    changed = 1;
    // Worked out before id and klass are overwritten below; afterwards the comparison would find
    // no difference and a new class would not restyle the control.
    const bool restyle = control && nodes != node && (id.Compare(input->id) != 0 || klass.Compare(input->klass) != 0);
    setId(input->id);
    klass = input->klass;
    // A radio button that changes its name moves to another group. It is unchecked on the way, so
    // it does not bring its check into a group that may already have one; controlFollows then sets
    // the check that CHECKED asks for.
    if (type == Radio && input->name.Compare(name) != 0 && control) {
        wCheckButton* button = static_cast<wCheckButton*>(control);
        button->leaveRadioGroup();
        button->setChecked(0);
        joinGroup(input->name);
    }
    setName(input->name);
    initialValue = input->value;
    if (nodes != node)
        moveType(input->type);
    readNumbers(input);
    // DISABLED and CHECKED count by having any text at all, so CHECKED="0" still checks the
    // button.
    enabled = input->disabled.Length() == 0 ? 1 : 0;
    checked = input->checked.Length() > 0 ? 1 : 0;
    // input points into nodes, so this must follow the last use of it. When nodes is the element
    // the box already holds, nothing is adopted or freed.
    if (nodes != node) {
        adoptFields(node, nodes);
        discardNode(nodes);
    }
    if (restyle)
        loadControlStyle();
    controlFollows();
    if (rest)
        Element::insertNodes(kInsertAfter, rest, nullptr, nullptr);
    return 0;
}

// A new TYPE keeps the control: push buttons change among themselves, and a
// text field becomes a password field and back. Other changes are refused.
void Input::moveType(const Str& typeText)
{
    const int wanted = typeOf(typeText);
    // Cancel and close buttons are left out on both sides: closeRole is not changed here, so such
    // a box keeps its type, and a plain push button does not become one, because typeOf maps those
    // words to Button and the name test then turns them down.
    const bool pushButton = type == Submit || type == Reset || (type == Button && closeRole == 0);
    if (pushButton && (wanted == Submit || wanted == Reset || wanted == Button) && wanted != type &&
        (wanted != Button || named(typeText, "button"))) {
        // The callback needs no change, since buttonPressed looks at type when the button is
        // pressed.
        type = static_cast<unsigned char>(wanted);
        if (wPushButton* button = static_cast<wPushButton*>(control))
            button->setDefault(type == Submit ? 1 : 0);
        return;
    }
    // typeOf also answers TextField for unknown words, so the text is tested itself: "email"
    // leaves a password field masked.
    const bool toText = typeText.Length() == 0 || named(typeText, "text");
    if (type == TextField && wanted == Password) {
        type = Password;
        if (wEntryField* field = static_cast<wEntryField*>(control))
            field->setPasswordChar('?');
    } else if (type == Password && toText) {
        type = TextField;
        if (wEntryField* field = static_cast<wEntryField*>(control))
            field->setPasswordChar(0);
    }
}

// For a slider, SIZE="5,10" puts 5 into size and 10 into maximum, and MAXLENGTH is not read. A
// text field with a missing or zero SIZE gets 20 columns; exportNumbers repeats that default and
// has to stay in step with it.
void Input::readNumbers(const ElemBase* n)
{
    const ElemINPUT* input = static_cast<const ElemINPUT*>(n);
    if (type == Range) {
        rangeOf(input->size, &size, &maximum);
        return;
    }
    size = attributeNumber(input->size);
    if (isText() && size < 1)
        size = 20;
    maximum = attributeNumber(input->maxlength);
}

void Input::controlFollows()
{
    if (!control)
        return;
    control->enable(enabled);
    switch (type) {
    case Range: {
        wSlider* slider = static_cast<wSlider*>(control);
        // The range first: a value outside the old range would be cut.
        if (size != 0 || maximum != 0)
            slider->setRange(size, maximum);
        if (initialValue.Length() > 0)
            slider->setValue(attributeNumber(initialValue));
        break;
    }
    case Submit:
    case Reset:
    case Button: {
        const char* label = initialValue.Length() > 0 ? initialValue.Text()
                            : type == Submit          ? "Submit"
                            : type == Reset           ? "Reset"
                                                      : "";
        static_cast<wPushButton*>(control)->setLabel(label);
        break;
    }
    case CheckBox:
    case Radio:
        static_cast<wCheckButton*>(control)->setChecked(checked);
        break;
    default: {
        wEntryField* field = static_cast<wEntryField*>(control);
        field->setText(initialValue);
        // The limit applies to the control, not to the field: with SIZE="500" the control gets 256
        // columns while size keeps 500 for export.
        field->setColumns(std::min(size, kMaxColumns));
        if (maximum > 0)
            field->setMaxLength(std::min(maximum, kMaxLength));
        break;
    }
    }
}

// ---- export

ElemBase* Input::exportNodes(int mode, int copy)
{
    if (mode != kExportOwn && mode != kExportWhole)
        return Element::exportNodes(mode, copy);
    // In a form the constructor passed the hidden field to the form, so the box exports nothing
    // itself.
    if (!node || (type == Hidden && form))
        return nullptr;
    ElemINPUT* out = static_cast<ElemINPUT*>(exportedNode(node, copy));
    if (!out)
        return nullptr;
    if (type == Hidden)
        return out;
    // Indexed by type, so the order must match the values of the type constants, with the text
    // field last as an empty TYPE. Hidden has returned above and needs no entry.
    static const char* const kTypeNames[] = {"checkbox", "radio", "range", "submit", "reset",
                                             "button",   "password", ""};
    // A TYPE the box does not know (image, file, email) is written as it
    // stood; it was shown as a text field.
    const bool unknown = type == TextField && typeOf(out->type) == TextField && out->type.Length() > 0 &&
                         !named(out->type, "text");
    if (!unknown)
        out->type = kTypeNames[type];
    // Checking another member of the group can clear this button without the box being told, so
    // the control is asked. A check box is exported from the checked field as it stands.
    if (type == Radio && control)
        checked = static_cast<wCheckButton*>(control)->isChecked();
    out->name = name;
    out->value = initialValue;
    exportNumbers(out);
    out->disabled = keptFlag(out->disabled, !enabled);
    out->checked = keptFlag(out->checked, checked != 0);
    return out;
}

void Input::exportNumbers(ElemBase* n) const
{
    ElemINPUT* out = static_cast<ElemINPUT*>(n);
    if (type == Range) {
        // Kept only when it reads the same without the exchange: a maximum
        // written first is written in its order.
        int low = 0, high = 0;
        rangeOf(out->size, &low, &high);
        const char* comma = std::strchr(out->size, ',');
        // With "10,5" the box holds 5 and 10, but the text starts with 10, so it is out of order
        // and is rewritten as "5,10". A plain "50" has no comma, reads as 0 to 50 and is kept when
        // the box still holds those numbers.
        const bool inOrder = !comma || attributeNumber(out->size) == low;
        const bool same = out->size.Length() > 0 && inOrder && low == size && high == maximum;
        if (size == 0 && maximum == 0)
            out->size = "";
        else if (!same)
            out->size = Str(size) + Str(",") + Str(maximum);
        out->maxlength = "";
        return;
    }
    // The number the old text stands for, with the same default of 20 as in readNumbers. A text
    // field without SIZE thus compares 20 with 20 and shows no change.
    const int readSize = isText() && attributeNumber(out->size) < 1 ? 20 : attributeNumber(out->size);
    out->size = keptNumber(out->size, size, readSize);
    out->maxlength = keptNumber(out->maxlength, maximum, attributeNumber(out->maxlength));
}

// ---- layout

int Input::layout(const LineSegment* segments, int)
{
    if (!control)
        return -1;
    const wFont* f = nullptr;
    getFont(&f);
    const int x = segments ? segments[0].x : 0;
    const int y = segments ? segments[0].y : 0;
    int width = control->size().width;
    if (displayType == kDisplayFill && segments && segments[0].w > 0) {
        // The result is ignored, since -1 may just mean that the width is unchanged; the fragment
        // takes the segment's width either way.
        resizeTo(segments[0].w, control->size().height);
        width = segments[0].w;
    }
    const int height = control->size().height;
    // Centres the line of text in the control so that its baseline meets that of the text around
    // it. With a font of ascent 12 and height 16 in a control 24 high, the ascent is 12 + 4 = 16.
    // Without a font the middle of the control is used.
    const int ascent = f ? f->ascent() + (height - f->height()) / 2 : height / 2;
    setOnlyFragment(Fragment{x, y, width, height, ascent});
    return 0;
}

int Input::resizeTo(int width, int)
{
    if (!isText() || !control)
        return -1;
    wEntryField* field = static_cast<wEntryField*>(control);
    field->resize(wSize{std::min(width, kMaxWidth), 0});
    // Compared after resizing, with the width the control really took. An equal width returns -1
    // and leaves size and changed alone, so a repeated layout does not mark the box as changed.
    if (fragmentsCount > 0 && field->size().width == fragments[0].w)
        return -1;
    // The new width is taken back as columns, which is what export writes as SIZE.
    size = field->columns();
    changed = 1;
    return 0;
}

// ---- drawing

void Input::beforeDraw()
{
    if (!editable || type != Radio || !control)
        return;
    // Another member of the group may have taken the check.
    const int now = static_cast<wCheckButton*>(control)->isChecked();
    if (now != checked) {
        checked = now;
        changed = 1;
    }
}

void Input::prepareDrawn()
{
    // Check and radio buttons stand directly on the page, so they are drawn in the parent's
    // colours; the other controls use the base's preparation.
    if (type == CheckBox || type == Radio) {
        setParentColors(this, parent ? parent->canvas() : nullptr, selected != 0);
        return;
    }
    ControlBox::prepareDrawn();
}

// ---- values

int Input::value(Str& out)
{
    // Cleared first, so an unchecked button, a push button and a box without a control all give an
    // empty value with result 0.
    out = "";
    if (!control)
        return 0;
    switch (type) {
    case CheckBox:
        if (static_cast<wCheckButton*>(control)->isChecked())
            out = initialValue.Length() > 0 ? initialValue : Str("on");
        break;
    case Radio:
        if (static_cast<wCheckButton*>(control)->isChecked())
            out = initialValue;
        break;
    case Range:
        out = Str(static_cast<wSlider*>(control)->value());
        break;
    case TextField:
    case Password: {
        // The text is the caller's to free, with delete[], once out has taken it.
        char* text = static_cast<wEntryField*>(control)->getText();
        out = text;
        delete[] text;
        break;
    }
    default:
        break;
    }
    return 0;
}

// Goes back to the checked and initialValue fields, not to the element. A value set since through
// setAttribute, or taken over by presentValue, is therefore what a reset restores. Push buttons
// have nothing to restore.
int Input::reset()
{
    if (!control)
        return 0;
    switch (type) {
    case CheckBox:
    case Radio:
        static_cast<wCheckButton*>(control)->setChecked(checked);
        break;
    case Range:
        static_cast<wSlider*>(control)->setValue(attributeNumber(initialValue));
        break;
    case TextField:
    case Password:
        static_cast<wEntryField*>(control)->setText(initialValue);
        break;
    default:
        break;
    }
    return 0;
}

// ---- attributes and properties

int Input::setAttribute(const char* attribute, const char* v)
{
    if (!attribute || !*attribute)
        return -1;
    if (Str::CompareNoCase(attribute, "disabled") == 0)
        return controlProperty(attribute, v);
    if (Str::CompareNoCase(attribute, "value") == 0) {
        // The new value also becomes the one that reset returns to and export writes.
        initialValue = v;
        if (type == Range && control)
            static_cast<wSlider*>(control)->setValue(attributeNumber(initialValue));
        else if (isText() && control)
            static_cast<wEntryField*>(control)->setText(initialValue);
        return 0;
    }
    if (Str::CompareNoCase(attribute, "checked") == 0) {
        // Null or an empty text clears the check; any other text sets it, "0" included.
        checked = v && *v ? 1 : 0;
        if ((type == CheckBox || type == Radio) && control)
            static_cast<wCheckButton*>(control)->setChecked(checked);
        return 0;
    }
    return Element::setAttribute(attribute, v);
}

bool Input::presentValue(Str& out)
{
    if (!isText() || !control)
        return false;
    value(out);
    // What the user typed becomes the initial value, so a following export writes it as VALUE.
    initialValue = out;
    return true;
}

int Input::loadFont() { return loadFontAs(isText() ? "textfield" : nullptr); }

int Input::loadColors() { return loadColorsAs(isText() ? "textfield" : nullptr); }

// ---- callbacks

void Input::buttonPressed(int, void* data)
{
    Input* box = static_cast<Input*>(data);
    // The form is looked up at the time of the press; outside a form the press does nothing here.
    Form* form = dynamic_cast<Form*>(box->findByKind(kSearchAncestors, TezELM_FORM));
    if (!form)
        return;
    if (box->type == Reset) {
        form->reset();
        return;
    }
    // Every button other than a reset button submits, a plain one included. The form is told which
    // button it was by its id, or by its name when it has none.
    form->submit(box->id.Length() > 0 ? box->id : box->name);
}

void Input::checkClicked(int isChecked, void* data)
{
    Input* box = static_cast<Input*>(data);
    const Str sent = box->initialValue.Length() > 0 ? box->initialValue : Str("on");
    // Checking posts the value with 1; unchecking posts no value and 0, so the receiver can tell
    // the two apart.
    box->post(box->id, kActionActivate, isChecked ? &sent : nullptr, isChecked ? 1 : 0);
}

void Input::rangeChanged(int v, void* data)
{
    Input* box = static_cast<Input*>(data);
    const Str sent(v);
    box->post(box->id, kActionActivate, &sent, 1);
}

void Input::textEntered(const char* text, void* data, wEntryField*)
{
    Input* box = static_cast<Input*>(data);
    const Str sent(text);
    box->post(box->id, kActionActivate, &sent, 1);
}

void Input::focusChanged(int gained, void* data)
{
    Input* box = static_cast<Input*>(data);
    // Entering and leaving carry no value, and they are posted only for a text field whose
    // "notify" style made readStyles attach this callback.
    box->post(box->id, gained ? kActionEnter : kActionLeave, nullptr, 0);
}
