// The attribute dialogs of a table, a row and a cell. Each builds its own
// start tag: the table's border comes from two controls, the row's and
// the cell's NOWRAP from a "Word Wrap" box, and the cell's "As Header" box
// chooses between TD and TH.
#include "cmd/qm/actions/AttributeDialog.h"

#include "cmd/qm/Actions.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/actions/DialogCycle.h"
#include "tez/base/Elem.h"
#include "tez/disp/Action.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char kCanceled[] = "%%CANCELED%%";

const char* const kTableNames[] = {"BORDER", "WIDTH",   "ALIGN", "CELLSPACING", "CELLPADDING",
                                   "BGCOLOR", "ALEFT", "ARIGHT", nullptr};
const char* const kRowNames[] = {"ALIGN", "VALIGN", "NOWRAP", "BGCOLOR", nullptr};
const char* const kCellNames[] = {"NOWRAP", "ROWSPAN", "COLSPAN", "ALIGN", "VALIGN", "WIDTH", "BGCOLOR", nullptr};
const char* const kTableAlignments[] = {"LEFT", "RIGHT", "BLEEDLEFT", "CENTER", "BLEEDRIGHT", nullptr};

// The option of the value among the choices (any case), else the default.
void selectAmong(MyDisp* dialog, const Str& value, const char* const* choices, const char* fallback)
{
    for (const char* const* choice = choices; *choice; ++choice) {
        if (value.CompareNoCase(*choice) == 0) {
            selectOption(dialog, *choice);
            return;
        }
    }
    selectOption(dialog, fallback);
}

void showBorderWidth(MyDisp* dialog, bool on, const char* width)
{
    setChecked(dialog, "BORDER", on);
    dialog->setProperty("BDRWIDTH", "disabled", on ? "" : "true");
    setField(dialog, "BDRWIDTH", on ? width : "");
    dialog->setProperty("BDRWIDTH", "traversal", on ? "on" : "off");
}

// An item's attribute text; nothing for "(Default)" or an empty field;
// what the user left as it was as the page wrote it.
Str itemAttribute(const ElemBase* element, Action* ok, const char* item)
{
    Str written;
    if (keepsWrittenAttribute(element, item, ok->display, written))
        return written;
    const char* equals = std::strchr(item, '=');
    if (equals && (!equals[1] || std::strcmp(equals + 1, "@default@") == 0))
        return "";
    Str attribute;
    Actions::formItemToAttribute(attribute, item);
    return attribute.Length() > 0 ? Str(" ") + attribute : Str("");
}

int colorChoice(Actions& actions, MyDisp* dialog, Action* event, const Str& stored)
{
    if (event->id.CompareNoCase("CHOICE") != 0)
        return 0;
    const Str chosen = actions.chooseColor(dialog, stored);
    if (chosen.Compare(kCanceled) != 0 && MyDisp::find(dialog))
        setField(dialog, "BGCOLOR", chosen);
    return 1;
}

void fillTable(Actions&, MyDisp* dialog, ElemBase* element)
{
    const ElemTABLE* table = static_cast<ElemTABLE*>(element);
    const bool border = table->border.Length() > 0;
    showBorderWidth(dialog, border, border ? std::to_string(std::atoi(table->border)).c_str() : "");
    setField(dialog, "CELLSPACING", table->cellspacing);
    setField(dialog, "CELLPADDING", table->cellpadding);
    setField(dialog, "WIDTH", table->width);
    Actions::showTextFlow(dialog, table->align, kTableAlignments);
    setField(dialog, "BGCOLOR", table->bgcolor);
}

// Border and width are quoted, so that a width such as "50 %" stays one
// attribute; a shown border without a width is a bare BORDER.
Str buildTable(Actions&, ElemBase* element, Action* ok, const char* const* governed)
{
    Str markup("<TABLE");
    const char* border = Actions::formItem(ok, "BORDER");
    Str written;
    if (!border && keepsWrittenAttribute(element, "BORDER=", ok->display, written))
        markup += written;   // BORDER="" shows as no border and stays so
    if (border) {
        const char* width = Actions::formItem(ok, "BDRWIDTH");
        markup += width && *width ? quotedAttribute("border", width) : Str(" border");
    }
    for (const char* name : {"WIDTH", "ALIGN", "CELLSPACING", "CELLPADDING", "BGCOLOR"}) {
        const char* value = Actions::formItem(ok, name);
        if (value)
            markup += itemAttribute(element, ok, (Str(name) + Str("=") + Str(value)).Text());
    }
    markup += Actions::keptAttributes(element, nullptr, governed);
    markup += "></TABLE>";
    return markup;
}

int tableEvent(Actions& actions, MyDisp* dialog, ElemBase* element, Action* event)
{
    if (colorChoice(actions, dialog, event, static_cast<ElemTABLE*>(element)->bgcolor))
        return 1;
    if (Actions::textFlowEvent(dialog, event))
        return 1;
    if (event->id.CompareNoCase("BORDER") != 0)
        return 0;
    showBorderWidth(dialog, event->arg(0)[0] != '\0', "1");
    return 1;
}

// TD and TH hold their attributes in the same fields.
template <typename Cell>
void fillCellOf(MyDisp* dialog, const Cell* cell)
{
    static const char* const kAlign[] = {"LEFT", "CENTER", "RIGHT", nullptr};
    static const char* const kVAlign[] = {"TOP", "BOTTOM", "MIDDLE", nullptr};
    selectAmong(dialog, cell->align, kAlign, "HDEFAULT");
    setChecked(dialog, "WRAP", cell->nowrap.Length() == 0);
    setField(dialog, "WIDTH", cell->width);
    setField(dialog, "COLSPAN", cell->colspan);
    setField(dialog, "ROWSPAN", cell->rowspan);
    selectAmong(dialog, cell->valign, kVAlign, "VDEFAULT");
    setField(dialog, "BGCOLOR", cell->bgcolor);
}

void fillCell(Actions&, MyDisp* dialog, ElemBase* element)
{
    setChecked(dialog, "TH", element->kind == TezELM_TH);
    if (element->kind == TezELM_TH)
        fillCellOf(dialog, static_cast<ElemTH*>(element));
    else
        fillCellOf(dialog, static_cast<ElemTD*>(element));
}

const Str& cellColor(ElemBase* element)
{
    return element->kind == TezELM_TH ? static_cast<ElemTH*>(element)->bgcolor
                                      : static_cast<ElemTD*>(element)->bgcolor;
}

// The row's and the cell's start tag: every item an attribute but the
// boxes, NOWRAP unless "Word Wrap" is checked.
Str wrappedTag(ElemBase* element, Action* ok, const char* const* governed, bool cell)
{
    const char* tag = cell ? "TD" : "TR";
    Str attributes;
    // The row's dialog has no "Word Wrap" box: its NOWRAP stays as it was.
    bool nowrap = cell || static_cast<const ElemTR*>(element)->nowrap.Length() > 0;
    for (int i = 0; ok && i < ok->argc; ++i) {
        const char* item = ok->arg(i).Text();
        if (cell && startsWithNoCase(item, "TH"))
            tag = "TH";
        else if (startsWithNoCase(item, "WRAP="))
            nowrap = false;
        else
            attributes += itemAttribute(element, ok, item);
    }
    if (nowrap)
        attributes += " nowrap";
    attributes += Actions::keptAttributes(element, nullptr, governed);
    return Str("<") + Str(tag) + attributes + Str("></") + Str(tag) + Str(">");
}

Str buildCell(Actions&, ElemBase* element, Action* ok, const char* const* governed)
{
    return wrappedTag(element, ok, governed, true);
}

int cellEvent(Actions& actions, MyDisp* dialog, ElemBase* element, Action* event)
{
    return colorChoice(actions, dialog, event, cellColor(element));
}

void fillRow(Actions&, MyDisp* dialog, ElemBase* element)
{
    static const char* const kAlign[] = {"RIGHT", "CENTER", "LEFT", nullptr};
    static const char* const kVAlign[] = {"TOP", "BOTTOM", "MIDDLE", nullptr};
    const ElemTR* row = static_cast<ElemTR*>(element);
    selectAmong(dialog, row->align, kAlign, "HDEFAULT");
    setChecked(dialog, "WRAP", row->nowrap.Length() == 0);
    selectAmong(dialog, row->valign, kVAlign, "VDEFAULT");
    setField(dialog, "BGCOLOR", row->bgcolor);
}

Str buildRow(Actions&, ElemBase* element, Action* ok, const char* const* governed)
{
    return wrappedTag(element, ok, governed, false);
}

int rowEvent(Actions& actions, MyDisp* dialog, ElemBase* element, Action* event)
{
    return colorChoice(actions, dialog, event, static_cast<ElemTR*>(element)->bgcolor);
}

const AttributeDialogSpec kTable = {279, "attribut/table.htm", kTableNames, fillTable, buildTable, tableEvent};
const AttributeDialogSpec kCell = {280, "attribut/cell.htm", kCellNames, fillCell, buildCell, cellEvent};
const AttributeDialogSpec kRow = {281, "attribut/row.htm", kRowNames, fillRow, buildRow, rowEvent};

} // namespace

const char* Actions::tableAttributes(Action* event, ElemBase* element)
{
    return runAttributeDialog(*this, kTable, event, element);
}

const char* Actions::cellAttributes(Action* event, ElemBase* element)
{
    return runAttributeDialog(*this, kCell, event, element);
}

const char* Actions::rowAttributes(Action* event, ElemBase* element)
{
    return runAttributeDialog(*this, kRow, event, element);
}
