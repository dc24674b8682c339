// Lists and tables: a selection of lines made into list items or terms
// and definitions, a further item of the list at the caret, a table with
// one cell, and rows and cells beside the current one.
#include "cmd/qm/Actions.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/actions/NodeChain.h"
#include "tez/base/ElemBase.h"
#include "tez/disp/Action.h"

#include <cstring>
#include <vector>

namespace {

constexpr int kCaretChain = 6;
constexpr int kReplaceCurrent = 6;
constexpr int kInsertAtCaret = 7;
constexpr int kInsertBeforeCaret = 8;
constexpr int kClearSelection = 7;

const char kOutsideList[] = "This object cannot be placed outside a list";
const char kOutsideTable[] = "This object cannot be placed outside a table";

// The lines of a selection as the writer writes line breaks: a leading
// paragraph start tag is passed over, the rest is cut at every "<BR>" and
// line feed.
std::vector<Str> selectionLines(const Str& markup)
{
    const char* text = markup.Text();
    if (text[0] == '<' && (text[1] == 'P' || text[1] == 'p') && (text[2] == '>' || text[2] == ' ')) {
        if (const char* close = std::strchr(text, '>'))
            text = close + 1;
    }
    static const char kSeparator[] = "<BR>\n";
    std::vector<Str> lines;
    for (const char* at; (at = std::strstr(text, kSeparator)) != nullptr; text = at + sizeof kSeparator - 1)
        lines.push_back(Str(text, static_cast<int>(at - text)));
    lines.push_back(Str(text));
    return lines;
}

} // namespace

namespace {

// BULLET and ENUM: a current list only changes its type.
void makeList(Actions& actions, const char* tag)
{
    Frame* frame = actions.currentFrame();
    if (!frame)
        return;
    const Str start = Str("<") + Str(tag) + Str(">");
    const Str end = Str("</") + Str(tag) + Str(">");
    if (frame->currentKind == TezELM_UL || frame->currentKind == TezELM_OL) {
        actions.canvasContent(kReplaceCurrent, start + end);
        return;
    }
    Str markup = start + Str("\n");
    Str selected;
    if (actions.selectedMarkup(selected)) {
        for (const Str& line : selectionLines(selected)) {
            markup += "<LI>";
            markup += line;
            markup += "\n";
        }
    } else {
        markup += "<LI>\n";
    }
    markup += end;
    actions.canvasContent(kInsertAtCaret, markup);
}

} // namespace

int Actions::Bullet(Action* a)
{
    if (!hoverHint(a, 28, "Create an unordered list"))
        makeList(*this, "UL");
    return 0;
}

int Actions::Enum(Action* a)
{
    if (!hoverHint(a, 29, "Create a numbered list"))
        makeList(*this, "OL");
    return 0;
}

int Actions::Deflist(Action* a)
{
    if (hoverHint(a, 30, "Create a definition list"))
        return 0;
    Str markup("<DL>\n");
    Str selected;
    if (selectedMarkup(selected)) {
        const std::vector<Str> lines = selectionLines(selected);
        for (size_t i = 0; i < lines.size(); i += 2) {
            markup += "<DT>";
            markup += lines[i];
            markup += "\n<DD>";
            if (i + 1 < lines.size())
                markup += lines[i + 1];
            markup += "\n";
        }
    } else {
        markup += "<DT>\n<DD>\n";
    }
    markup += "</DL>\n";
    canvasContent(kInsertAtCaret, markup);
    return 0;
}

int Actions::Item(Action* a)
{
    if (hoverHint(a, 31, "Add a list item", 87, kOutsideList))
        return 0;
    Frame* frame = currentFrame();
    if (!frame)
        return 0;
    if (frame->selectionPresent)
        frame->command(kClearSelection, "CANVAS");
    static const unsigned char kItems[] = {TezELM_LI, TezELM_DT, TezELM_DD, TezELM_END};
    const ElemBase* item = nearestOfKind(chainBottom(frame->getContentNodes(kCaretChain, "CANVAS")), kItems);
    if (!item)
        return 0;
    const char* markup = item->kind == TezELM_LI   ? "<LI></LI>"
                         : item->kind == TezELM_DT ? "<DD></DD><DT></DT>"
                                                   : "<DT></DT><DD></DD>";
    canvasContent(kInsertAtCaret, markup);
    return 0;
}

int Actions::Table(Action* a) { return insertTemplate(a, "TABLE"); }

namespace {

// Rows and cells go beside the current one; the canvas refuses them
// outside a table.
void insertBeside(Actions& actions, int op, const char* markup)
{
    Frame* frame = actions.currentFrame();
    if (!frame)
        return;
    if (frame->selectionPresent)
        frame->command(kClearSelection, "CANVAS");
    actions.canvasContent(op, markup);
}

} // namespace

int Actions::Cell(Action* a)
{
    if (!hoverHint(a, 33, "Append a column into a table", 88, kOutsideTable))
        insertBeside(*this, kInsertAtCaret, "<TD></TD>");
    return 0;
}

int Actions::Row(Action* a)
{
    if (!hoverHint(a, 34, "Append a row into a table", 88, kOutsideTable))
        insertBeside(*this, kInsertAtCaret, "<TR></TR>");
    return 0;
}

int Actions::Inscell(Action*)
{
    insertBeside(*this, kInsertBeforeCaret, "<TD></TD>");
    return 0;
}

int Actions::Insrow(Action*)
{
    insertBeside(*this, kInsertBeforeCaret, "<TR></TR>");
    return 0;
}
