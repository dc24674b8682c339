// The attribute dialog routine of each element kind. A kind without one
// (B, EM, BODY, the text run) opens nothing. LI is not here: the list that
// holds the item chooses its dialog.
#include "cmd/qm/Actions.h"

#include "tez/base/ElemKind.h"

namespace {

struct KindRoutine {
    int kind;
    Actions::AttributeRoutine routine;
};

const KindRoutine kRoutines[] = {
    {TezELM_P, &Actions::paragraphAttributes},  {TezELM_H1, &Actions::headingAttributes},
    {TezELM_H2, &Actions::headingAttributes},   {TezELM_H3, &Actions::headingAttributes},
    {TezELM_H4, &Actions::headingAttributes},   {TezELM_H5, &Actions::headingAttributes},
    {TezELM_H6, &Actions::headingAttributes},   {TezELM_HR, &Actions::ruleAttributes},
    {TezELM_FONT, &Actions::fontAttributes},    {TezELM_UL, &Actions::ulAttributes},
    {TezELM_OL, &Actions::olAttributes},        {TezELM_BR, &Actions::lineBreakAttributes},
    {TezELM_A, &Actions::linkAttributes},       {TezELM_ISINDEX, &Actions::isindexAttributes},
    {TezELM_IMG, &Actions::imageAttributes},    {TezELM_COMMENT, &Actions::commentAttributes},
    {TezELM_SCRIPT, &Actions::scriptAttributes}, {TezELM_EMBED, &Actions::embedAttributes},
    {TezELM_TABLE, &Actions::tableAttributes},  {TezELM_TR, &Actions::rowAttributes},
    {TezELM_TD, &Actions::cellAttributes},      {TezELM_TH, &Actions::cellAttributes},
    {TezELM_FORM, &Actions::formAttributes},    {TezELM_INPUT, &Actions::inputAttributes},
    {TezELM_TEXTAREA, &Actions::textareaAttributes}, {TezELM_SELECT, &Actions::selectAttributes},
    {TezELM_APPLET, &Actions::appletAttributes},
};

} // namespace

Actions::AttributeRoutine Actions::attributeRoutine(int kind)
{
    for (const KindRoutine& r : kRoutines) {
        if (r.kind == kind)
            return r.routine;
    }
    return nullptr;
}
