// The attribute dialogs of line breaks, lists and list items. Each builds
// its whole replacement tag on OK; the attributes its controls do not
// govern stay as they were.
#include "cmd/qm/actions/AttributeDialog.h"

#include "cmd/qm/Actions.h"
#include "cmd/qm/MyDisp.h"
#include "tez/base/Elem.h"
#include "tez/disp/Action.h"
#include "tez/disp/NodeData.h"

#include <cstring>

namespace {

// Each list ends with a null and names the attributes that its dialog's controls govern. The build
// functions pass it to keptAttributes, so an attribute they write themselves must be listed here
// or its old value could be kept beside the new one.
const char* const kClearNames[] = {"CLEAR", nullptr};
const char* const kTypeNames[] = {"TYPE", nullptr};
const char* const kStartNames[] = {"TYPE", "START", nullptr};
const char* const kValueNames[] = {"TYPE", "VALUE", nullptr};

// ---- line breaks

void fillLineBreak(Actions&, MyDisp* dialog, ElemBase* element)
{
    // The comparison ignores case. A missing or unknown value falls through to BRNONE.
    const Str& clear = static_cast<ElemBR*>(element)->clear;
    const char* chosen = clear.CompareNoCase("left") == 0    ? "BRLEFT"
                         : clear.CompareNoCase("right") == 0 ? "BRRIGHT"
                         : clear.CompareNoCase("all") == 0   ? "BRALL"
                                                             : "BRNONE";
    // Sets all four buttons and not just the chosen one, so none keeps an earlier state: with
    // clear="RIGHT", BRRIGHT is checked and the other three are unchecked.
    for (const char* id : {"BRNONE", "BRLEFT", "BRRIGHT", "BRALL"})
        setChecked(dialog, id, std::strcmp(id, chosen) == 0);
}

// A type outside the four counts as a plain break: OK never deletes the
// element.
Str buildLineBreak(Actions&, ElemBase* element, Action* ok, const char* const* governed)
{
    // Indexed by the number in BRTYPE. Each part brings its own leading space, and entry 0 is
    // empty, so a plain break gets no clear attribute. Number 2 gives <BR clear="right">, and 7 is
    // out of range and is treated as 0.
    static const char* const kClears[] = {"", " clear=\"left\"", " clear=\"right\"", " clear=\"all\""};
    const char* type = Actions::formItem(ok, "BRTYPE");
    const int n = type ? attributeNumber(type) : 0;
    return Str("<BR") + Str(kClears[n >= 0 && n <= 3 ? n : 0]) + Actions::keptAttributes(element, ok, governed) +
           Str(">");
}

// ---- unordered lists and their items

void selectBulletType(MyDisp* dialog, const Str& type)
{
    // Bullet types are compared without regard to case. Anything but the three known words,
    // including no type at all, shows as DEFAULT.
    const char* chosen = type.CompareNoCase("circle") == 0   ? "CIRCLE"
                         : type.CompareNoCase("square") == 0 ? "SQUARE"
                         : type.CompareNoCase("disc") == 0   ? "DISC"
                                                             : "DEFAULT";
    selectOption(dialog, chosen);
}

// Separate from fillUlItem only because of the cast: the type is a field of ElemUL here and of
// ElemLI there, so each must be given an element of its own class.
void fillUl(Actions&, MyDisp* dialog, ElemBase* element) { selectBulletType(dialog, static_cast<ElemUL*>(element)->type); }
void fillUlItem(Actions&, MyDisp* dialog, ElemBase* element) { selectBulletType(dialog, static_cast<ElemLI*>(element)->type); }

// Every item but "(Default)" becomes an attribute.
Str unorderedTag(const char* tag, ElemBase* element, Action* ok, const char* const* governed)
{
    Str markup = Str("<") + Str(tag);
    for (int i = 0; i < ok->argc; ++i) {
        Str written;
        // This test comes first. When an attribute is to stay as it was written, that text is used
        // and the form item is skipped, so the attribute is not added a second time.
        if (keepsWrittenAttribute(element, ok->arg(i), ok->display, written)) {
            markup += written;
            continue;
        }
        // DEFAULT is the option's own word and not an HTML list type, so it is expressed by
        // leaving the attribute out.
        if (ok->arg(i).CompareNoCase("TYPE=DEFAULT") == 0)
            continue;
        Str attribute;
        Actions::formItemToAttribute(attribute, ok->arg(i));
        if (attribute.Length() > 0)
            markup += Str(" ") + attribute;
    }
    // The tag pair is empty because the replacement keeps the old element's content. The list's
    // items need not be written again.
    return markup + Actions::keptAttributes(element, ok, governed) + Str("></") + Str(tag) + Str(">");
}

Str buildUl(Actions&, ElemBase* element, Action* ok, const char* const* governed)
{
    return unorderedTag("UL", element, ok, governed);
}

Str buildUlItem(Actions&, ElemBase* element, Action* ok, const char* const* governed)
{
    return unorderedTag("LI", element, ok, governed);
}

// ---- ordered lists and their items

// By the first character alone, with case: "iv" is lower-case Roman.
void selectNumberType(MyDisp* dialog, const Str& type)
{
    // Case must count here, unlike for bullets: in HTML "a" and "A" are different numberings, as
    // are "i" and "I". Any other first character leaves DEFAULT selected.
    const char* chosen = "DEFAULT";
    switch (type[0]) {
    case '1': chosen = "ARABIC"; break;
    case 'a': chosen = "LOALPHA"; break;
    case 'A': chosen = "UPALPHA"; break;
    case 'i': chosen = "LOROMAN"; break;
    case 'I': chosen = "UPROMAN"; break;
    default: break;
    }
    selectOption(dialog, chosen);
}

void fillOl(Actions&, MyDisp* dialog, ElemBase* element)
{
    const ElemOL* ol = static_cast<ElemOL*>(element);
    selectNumberType(dialog, ol->type);
    setField(dialog, "START", ol->start);
}

// Uses the same numbering choices as the list itself, but the number shown is the item's own VALUE
// in place of the list's START.
void fillOlItem(Actions&, MyDisp* dialog, ElemBase* element)
{
    const ElemLI* li = static_cast<ElemLI*>(element);
    selectNumberType(dialog, li->type);
    setField(dialog, "VALUE", li->value);
}

// The reverse of selectNumberType: the option names must be the same in both, or a type shown on
// opening would be lost on OK. UPROMAN gives type="I", while DEFAULT, an unknown name or null
// gives an empty part and so no attribute.
Str numberTypePart(const char* name)
{
    static const struct {
        const char* name;
        const char* part;
    } kTypes[] = {{"ARABIC", " type=\"1\""},
                  {"LOALPHA", " type=\"a\""},
                  {"UPALPHA", " type=\"A\""},
                  {"LOROMAN", " type=\"i\""},
                  {"UPROMAN", " type=\"I\""}};
    for (const auto& t : kTypes) {
        // The null test guards the Str built from the name, since the form may have no TYPE item.
        if (name && Str(name).CompareNoCase(t.name) == 0)
            return t.part;
    }
    return "";
}

// The number field (START of the list, VALUE of the item) is written as
// typed, quoted so that whatever was typed stays one attribute.
Str orderedTag(const char* tag, const char* field, const char* attribute, ElemBase* element, Action* ok,
               const char* const* governed)
{
    Str markup = Str("<") + Str(tag) + numberTypePart(Actions::formItem(ok, "TYPE"));
    const char* number = Actions::formItem(ok, field);
    // An empty or missing number writes no attribute, so clearing the field removes the old one.
    // With START holding 5, "start=5" is what gets turned into the attribute.
    if (number && *number) {
        Str written;
        Actions::formItemToAttribute(written, Str(attribute) + Str("=") + Str(number));
        markup += Str(" ") + written;
    }
    return markup + Actions::keptAttributes(element, ok, governed) + Str("></") + Str(tag) + Str(">");
}

// The upper-case word is the dialog's field and the lower-case one the attribute written. Both
// must mean the same thing as the name listed in kStartNames.
Str buildOl(Actions&, ElemBase* element, Action* ok, const char* const* governed)
{
    return orderedTag("OL", "START", "start", element, ok, governed);
}

Str buildOlItem(Actions&, ElemBase* element, Action* ok, const char* const* governed)
{
    return orderedTag("LI", "VALUE", "value", element, ok, governed);
}

// The null at the end of each of these five entries means that the dialog has no event function of
// its own. The fill and build functions in one entry must expect the same element class.
const AttributeDialogSpec kLineBreak = {302, "attribut/br.htm", kClearNames, fillLineBreak, buildLineBreak, nullptr};
const AttributeDialogSpec kUl = {298, "attribut/ul.htm", kTypeNames, fillUl, buildUl, nullptr};
const AttributeDialogSpec kOl = {299, "attribut/ol.htm", kStartNames, fillOl, buildOl, nullptr};
// Serves the same element class as kOlItem but governs TYPE alone, so a VALUE on the item is left
// to keptAttributes.
const AttributeDialogSpec kUlItem = {300, "attribut/uli.htm", kTypeNames, fillUlItem, buildUlItem, nullptr};
const AttributeDialogSpec kOlItem = {301, "attribut/oli.htm", kValueNames, fillOlItem, buildOlItem, nullptr};

} // namespace

const char* Actions::lineBreakAttributes(Action* event, ElemBase* element)
{
    return runAttributeDialog(*this, kLineBreak, event, element);
}

const char* Actions::ulAttributes(Action* event, ElemBase* element)
{
    return runAttributeDialog(*this, kUl, event, element);
}

const char* Actions::olAttributes(Action* event, ElemBase* element)
{
    return runAttributeDialog(*this, kOl, event, element);
}

// Whether an LI gets this dialog or that of olItemAttributes is up to the caller; the list around
// the item is not looked at here.
const char* Actions::ulItemAttributes(Action* event, ElemBase* element)
{
    return runAttributeDialog(*this, kUlItem, event, element);
}

const char* Actions::olItemAttributes(Action* event, ElemBase* element)
{
    return runAttributeDialog(*this, kOlItem, event, element);
}
