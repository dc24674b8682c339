// The block styles: paragraphs, headings, quotations, preformatted text
// and addresses wrapped around the selection, the rule, and the PARAGRAPH
// combo box.
#include "cmd/qm/Actions.h"

#include "cmd/qm/actions/InsertionTable.h"
#include "tez/base/ElemKind.h"
#include "tez/disp/Action.h"

namespace {

// The blocks whose tags PARAGRAPH replaces on the current element. A FORM
// is none of them: "F" always inserts a new form.
const unsigned char kTextBlocks[] = {TezELM_ADDRESS, TezELM_BLOCKQUOTE, TezELM_H1, TezELM_H2, TezELM_H3,
                                     TezELM_H4, TezELM_H5, TezELM_H6, TezELM_P, TezELM_PRE, TezELM_END};
const unsigned char kNone[] = {TezELM_END};

} // namespace

int Actions::Normal(Action* a) { return insertTemplate(a, "NORMAL"); }
int Actions::H1(Action* a) { return insertTemplate(a, "H1"); }
int Actions::H2(Action* a) { return insertTemplate(a, "H2"); }
int Actions::H3(Action* a) { return insertTemplate(a, "H3"); }
int Actions::H4(Action* a) { return insertTemplate(a, "H4"); }
int Actions::H5(Action* a) { return insertTemplate(a, "H5"); }
int Actions::H6(Action* a) { return insertTemplate(a, "H6"); }
int Actions::Quote(Action* a) { return insertTemplate(a, "QUOTE"); }
int Actions::Pre(Action* a) { return insertTemplate(a, "PRE"); }
int Actions::Address(Action* a) { return insertTemplate(a, "ADDRESS"); }
int Actions::Hrule(Action* a) { return insertTemplate(a, "HRULE"); }

int Actions::Paragraph(Action* a)
{
    const bool form = a && a->arg(0)[0] == 'F';
    insertChoice(a, paragraphAction, form ? kNone : kTextBlocks);
    return 0;
}
