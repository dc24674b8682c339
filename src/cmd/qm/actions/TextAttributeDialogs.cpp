// The attribute dialogs of paragraphs, headings, rules and FONT elements:
// few attributes each, written back as a new start tag.
#include "cmd/qm/actions/AttributeDialog.h"

#include "cmd/qm/Actions.h"
#include "cmd/qm/MyDisp.h"
#include "tez/base/Elem.h"
#include "tez/disp/Action.h"

namespace {

// The option of an alignment value, tried in the order given, else the
// "(Default)" option.
void selectAlignment(MyDisp* dialog, const Str& align, const char* const* order)
{
    // Stays when the value is empty or unlisted, such as "justify". On a match the list's own
    // spelling is selected, so "center" selects "CENTER".
    const char* chosen = "DEFAULT";
    for (const char* const* option = order; *option; ++option) {
        if (align.CompareNoCase(*option) == 0) {
            chosen = *option;
            break;
        }
    }
    selectOption(dialog, chosen);
}

// The null ends the search loop, so each list needs it. The order does not alter the result, since
// a value can equal only one of the entries.
const char* const kBlockOrder[] = {"RIGHT", "CENTER", "LEFT", nullptr};
const char* const kRuleOrder[] = {"RIGHT", "LEFT", "CENTER", nullptr};

const char* const kAlignNames[] = {"ALIGN", nullptr};
const char* const kRuleNames[] = {"SIZE", "WIDTH", "ALIGN", "NOSHADE", nullptr};
const char* const kFontNames[] = {"SIZE", "COLOR", nullptr};

// P and H1 to H6 keep ALIGN in the same field of their classes.
template <typename Block>
void fillBlock(Actions&, MyDisp* dialog, ElemBase* element)
{
    // The cast is unchecked: Block has to be the element's real class, or the field is read from
    // the wrong place.
    selectAlignment(dialog, static_cast<Block*>(element)->align, kBlockOrder);
}

void fillHeading(Actions& actions, MyDisp* dialog, ElemBase* element)
{
    switch (element->kind) {
    case TezELM_H1: return fillBlock<ElemH1>(actions, dialog, element);
    case TezELM_H2: return fillBlock<ElemH2>(actions, dialog, element);
    case TezELM_H3: return fillBlock<ElemH3>(actions, dialog, element);
    case TezELM_H4: return fillBlock<ElemH4>(actions, dialog, element);
    case TezELM_H5: return fillBlock<ElemH5>(actions, dialog, element);
    // Any kind other than H1 to H5 is read as H6, so the caller must pass a heading and nothing
    // else.
    default: return fillBlock<ElemH6>(actions, dialog, element);
    }
}

void fillRule(Actions&, MyDisp* dialog, ElemBase* element)
{
    const ElemHR* hr = static_cast<ElemHR*>(element);
    setField(dialog, "SIZE", hr->size);
    setField(dialog, "WIDTH", hr->width);
    selectAlignment(dialog, hr->align, kRuleOrder);
    // NOSHADE is a yes-or-no box here: any non-empty text checks it, whatever the text says.
    setChecked(dialog, "NOSHADE", hr->noshade.Length() > 0);
}

void fillFont(Actions&, MyDisp* dialog, ElemBase* element)
{
    const ElemFONT* font = static_cast<ElemFONT*>(element);
    setField(dialog, "SIZE", font->size);
    setField(dialog, "COLOR", font->color);
}

// " Select... ": the colour dialog starts at the element's stored colour,
// not at what the field shows now.
int fontEvent(Actions& actions, MyDisp* dialog, ElemBase* element, Action* event)
{
    // 0 leaves the event unhandled. A "CHOICE" gives 1 even when the colour dialog was cancelled.
    if (event->id.CompareNoCase("CHOICE") != 0)
        return 0;
    const Str stored = static_cast<ElemFONT*>(element)->color;
    const Str chosen = actions.chooseColor(dialog, stored);
    // The attribute dialog may have been closed while the colour was being chosen, so it is looked
    // up again before its field is touched. A cancel keeps the field as it was.
    if (chosen.Compare("%%CANCELED%%") != 0 && MyDisp::find(dialog))
        setField(dialog, "COLOR", chosen);
    return 1;
}

// After the number and page come the attribute names, then the fill, build and event functions.
// None of these four has a build function, unlike the table dialogs, and only the font's has an
// event function.
const AttributeDialogSpec kParagraph = {290, "attribut/p.htm", kAlignNames, fillBlock<ElemP>, nullptr, nullptr};
const AttributeDialogSpec kHeading = {291, "attribut/hx.htm", kAlignNames, fillHeading, nullptr, nullptr};
const AttributeDialogSpec kRule = {292, "attribut/hr.htm", kRuleNames, fillRule, nullptr, nullptr};
const AttributeDialogSpec kFont = {293, "attribut/font.htm", kFontNames, fillFont, nullptr, fontEvent};

} // namespace

// The element must be a P, since the fill function casts it without looking at its kind.
const char* Actions::paragraphAttributes(Action* event, ElemBase* element)
{
    return runAttributeDialog(*this, kParagraph, event, element);
}

const char* Actions::headingAttributes(Action* event, ElemBase* element)
{
    return runAttributeDialog(*this, kHeading, event, element);
}

// Expects an HR, for the same reason.
const char* Actions::ruleAttributes(Action* event, ElemBase* element)
{
    return runAttributeDialog(*this, kRule, event, element);
}

// Expects a FONT: both the fill function and fontEvent cast to ElemFONT, so the element also has
// to stay alive while the dialog can still send events.
const char* Actions::fontAttributes(Action* event, ElemBase* element)
{
    return runAttributeDialog(*this, kFont, event, element);
}
