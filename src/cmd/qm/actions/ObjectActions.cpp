// IMAGE and EMBED insert a picture or an embedded object chosen in a file
// dialog; SCRIPT, COMMENT, LINEBREAK and DATE insert what their own
// dialog gives.
#include "cmd/qm/Actions.h"
#include "cmd/qm/actions/AttributeDialog.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "cmd/qm/Options.h"
#include "cmd/qm/Paths.h"
#include "cmd/qm/actions/DialogCycle.h"
#include "tez/disp/Action.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kReplaceChildren = 1;
constexpr int kInsertAtCaret = 7;
constexpr int kImageFileDialog = 260;
constexpr int kEmbedFileDialog = 268;
const char kCanceled[] = "%%CANCELED%%";

// The area's content and its "value" are both emptied, so text from an earlier use of the dialog
// does not show again.
void emptyTextArea(MyDisp* dialog)
{
    dialog->setContent(kReplaceChildren, "CSCANVAS", "");
    dialog->setAttribute("CSCANVAS", "value", "");
}


void fillScript(Actions&, MyDisp* dialog)
{
    dialog->setAttribute("LANGUAGE", "value", "");
    emptyTextArea(dialog);
}

// Gives -1 for an event other than OK, 0 when the text is refused and nothing is inserted, and 1
// once the markup has gone to the canvas. The comment's handler keeps the same three results.
int scriptEvent(Actions& actions, MyDisp* dialog, Action* event)
{
    if (event->id.CompareNoCase("OK") != 0)
        return -1;
    const Str text = fieldValue(dialog, "CSCANVAS");
    if (!scriptTextFits(actions, text))
        return 0;
    Str markup("<SCRIPT");
    markup += quotedAttribute("language", fieldValue(dialog, "LANGUAGE"));
    markup += ">";
    // The text goes in as typed, without escaping, so scriptTextFits has to accept it before any
    // markup is built.
    markup += text;
    markup += "</SCRIPT>";
    actions.canvasContent(kInsertAtCaret, markup);
    return 1;
}

void fillComment(Actions&, MyDisp* dialog) { emptyTextArea(dialog); }

int commentEvent(Actions& actions, MyDisp* dialog, Action* event)
{
    if (event->id.CompareNoCase("OK") != 0)
        return -1;
    const Str text = fieldValue(dialog, "CSCANVAS");
    if (!commentTextFits(actions, text))
        return 0;
    // The text stands unescaped between the delimiters; commentTextFits must therefore come first.
    actions.canvasContent(kInsertAtCaret, Str("<!--") + text + Str("-->"));
    return 1;
}

void fillLineBreak(Actions&, MyDisp* dialog)
{
    dialog->setAttribute("BRNONE", "checked", "true");
    // The other three buttons are cleared explicitly, so a choice from an earlier opening does not
    // stay beside BRNONE.
    for (const char* id : {"BRLEFT", "BRRIGHT", "BRALL"})
        dialog->setAttribute(id, "checked", "");
}

int lineBreakEvent(Actions& actions, MyDisp*, Action* event)
{
    if (event->id.CompareNoCase("OK") != 0)
        return -1;
    const char* type = Actions::formItem(event, "BRTYPE");
    static const char* const kBreaks[] = {"<BR>", "<BR clear=\"left\">", "<BR clear=\"right\">",
                                          "<BR clear=\"all\">"};
    // A missing or non-numeric BRTYPE counts as 0 and gives a plain BR, while 3 gives clear="all".
    // A number outside 0 to 3, such as 4, inserts an empty string, and the result is still 1.
    const int n = type ? std::atoi(type) : 0;
    actions.canvasContent(kInsertAtCaret, n >= 0 && n <= 3 ? kBreaks[n] : "");
    return 1;
}

// There are two ways to insert a date: OK, whose first argument carries the "LIST=" prefix, and a
// secondary action on the list itself, whose argument is used whole. Any other action on the list
// gives 0 and inserts nothing.
int dateEvent(Actions& actions, MyDisp*, Action* event)
{
    if (event->id.CompareNoCase("OK") == 0) {
        const Str& first = event->arg(0);
        // Five is the length of "LIST=", so "LIST=5 May" inserts "5 May"; without the prefix the
        // inserted text is empty.
        actions.canvasContent(kInsertAtCaret, startsWithNoCase(first, "LIST=") ? first.Text() + 5 : "");
        return 1;
    }
    if (event->id.CompareNoCase("LIST") == 0) {
        if (event->kind != kActionSecondary)
            return 0;
        actions.canvasContent(kInsertAtCaret, event->arg(0));
        return 1;
    }
    return -1;
}

// The list is built at every opening, so that it shows the moment of
// opening; it ends at the first empty pattern.
void fillDate(Actions& actions, MyDisp* dialog)
{
    Str entries;
    // Null options leave the list empty, and at most eight patterns are read. Entry 0 is the one
    // marked SELECTED.
    for (int i = 0; actions.options && i < 8 && actions.options->datePattern[i].Length() > 0; ++i) {
        entries += i == 0 ? "<OPTION SELECTED>" : "<OPTION>";
        Str text;
        // A pattern may hold "<" or "&", so the formatted date is escaped before it becomes part
        // of the list's markup.
        Actions::escapeHtml(text, Options::formatDate(actions.options->datePattern[i]));
        entries += text;
        entries += "\n";
    }
    dialog->setContent(kReplaceChildren, "LIST", entries);
}

// Numbers 296 and 295 and their pages also serve the attribute dialogs of existing scripts and
// comments, so a field id changed in either page affects both uses.
const CreateDialogSpec kScript = {296, "SCRIPT", "attribut/script.htm", "CANCEL", fillScript, scriptEvent};
const CreateDialogSpec kComment = {295, "COMMENT", "attribut/comment.htm", "CANCEL", fillComment, commentEvent};
const CreateDialogSpec kLineBreak = {302, "LINEBREAK", "attribut/br.htm", "CANCEL", fillLineBreak, lineBreakEvent};
const CreateDialogSpec kDate = {327, "DATE", nullptr, "CANCEL", fillDate, dateEvent};

} // namespace

int Actions::Image(Action* event)
{
    if (hoverHint(event, 27, "Put an image"))
        return 0;
    if (!openDialog(kImageFileDialog, nullptr))
        return 0;
    const Str chosen = waitDialogValue();
    closeDialog(kImageFileDialog);
    // The frame is looked up after the wait, because the window may have gone while the user was
    // choosing.
    if (chosen.Compare(kCanceled) == 0 || !currentFrame())
        return 0;
    // An empty choice is not a cancel: it inserts a bare IMG, whereas a cancel arrives as
    // kCanceled and inserts nothing.
    if (chosen.Length() == 0) {
        canvasContent(kInsertAtCaret, "<IMG>");
        return 0;
    }
    Str path;
    fullPath(path, chosen);
    Str reference;
    importImage(reference, path, 0, nullptr);
    // An import that leaves the reference empty leaves the document unchanged.
    if (reference.Length() > 0)
        canvasContent(kInsertAtCaret, Str("<IMG") + quotedAttribute("SRC", reference) + Str(">"));
    return 0;
}

// Unlike Image, this has no import step and no case for an empty choice: the reference goes into
// SRC as chooseFile gives it, even when it is empty.
int Actions::Embed(Action*)
{
    const Str reference = chooseFile(kEmbedFileDialog, nullptr);
    if (reference.Compare(kCanceled) == 0 || !currentFrame())
        return 0;
    canvasContent(kInsertAtCaret, Str("<EMBED") + quotedAttribute("SRC", reference) + Str(">"));
    return 0;
}

int Actions::Script(Action* event)
{
    runCreateDialog(*this, kScript, event);
    return 0;
}

int Actions::Comment(Action* event)
{
    runCreateDialog(*this, kComment, event);
    return 0;
}

int Actions::Linebreak(Action* event)
{
    runCreateDialog(*this, kLineBreak, event);
    return 0;
}

// As with Script, Comment and Linebreak, the result is 0 whether or not anything was inserted.
int Actions::Date(Action* event)
{
    runCreateDialog(*this, kDate, event);
    return 0;
}
