// Find and Replace: two modeless dialogs beside the editor window. Each
// button press is one search or replacement by the canvas, which keeps the
// last match; a failed search only beeps.
#include "cmd/qm/Actions.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "tez/disp/Action.h"

#include <cstring>
#include <memory>

namespace {

constexpr int kFindDialog = 274;
constexpr int kReplaceDialog = 275;
constexpr int kBeep = 10;
constexpr int kSelection = 4;

// The search form's items, recognised by their beginning (with regard to
// case); a check box item that is present means the box is checked.
struct SearchForm {
    const char* text = "";
    const char* from = "";
    const char* to = "";
    int backward = 0;
    int matchCase = 0;

    explicit SearchForm(const Action* event)
    {
        for (int i = 0; event && i < event->argc; ++i) {
            const char* item = event->arg(i);
            if (std::strncmp(item, "STRING=", 7) == 0)
                text = item + 7;
            else if (std::strncmp(item, "FROM=", 5) == 0)
                from = item + 5;
            else if (std::strncmp(item, "TO=", 3) == 0)
                to = item + 3;
            else if (std::strncmp(item, "BACK", 4) == 0)
                backward = 1;
            else if (std::strncmp(item, "CASE", 4) == 0)
                matchCase = 1;
        }
    }
};

void beep(Frame* frame) { frame->command(kBeep, "CANVAS"); }

// The next match of the text, or a beep for an empty text or none.
void findNext(Frame* frame, const char* text, int backward, int matchCase)
{
    if (!*text || frame->findText("CANVAS", text, backward, matchCase) < 0)
        beep(frame);
}

} // namespace

// The editor window that opened the dialog of the event becomes current.
Frame* Actions::dialogParentFrame()
{
    MyDisp* editor = current ? MyDisp::find(current->parentDisplay()) : nullptr;
    if (!editor && current)
        editor = current->owner;
    if (editor && editor->asFrame())
        current = editor;
    return currentFrame();
}

int Actions::openModeless(Action* event, int number, int hint, const char* text)
{
    if (hoverHint(event, hint, text))
        return 0;
    Frame* frame = currentFrame();
    MyDisp* dialog = frame ? frame->dialog(number) : nullptr;
    if (dialog && dialog->visible)
        return 0;
    openDialog(number);
    return 0;
}

int Actions::Find(Action* a) { return openModeless(a, kFindDialog, 10, "Find the string"); }
int Actions::Replace(Action* a) { return openModeless(a, kReplaceDialog, 11, "Replace the string"); }

int Actions::Finddo(Action* a)
{
    if (Frame* frame = dialogParentFrame()) {
        const SearchForm form(a);
        findNext(frame, form.text, form.backward, form.matchCase);
    }
    return 0;
}

int Actions::Replfind(Action* a)
{
    if (Frame* frame = dialogParentFrame()) {
        const SearchForm form(a);
        findNext(frame, form.from, form.backward, form.matchCase);
    }
    return 0;
}

int Actions::Replall(Action* a)
{
    Frame* frame = dialogParentFrame();
    if (!frame)
        return 0;
    const SearchForm form(a);
    if (!*form.from || frame->replaceText("CANVAS", form.from, form.to, form.matchCase) < 0)
        beep(frame);
    return 0;
}

int Actions::Repldo(Action* a)
{
    Frame* frame = dialogParentFrame();
    if (!frame)
        return 0;
    const SearchForm form(a);
    std::unique_ptr<char[]> selected(frame->getContent(kSelection, "CANVAS"));
    if (!selected || !selected[0]) {
        beep(frame);
        return 0;
    }
    // An empty search text replaces the match found last.
    if (frame->replaceText("CANVAS", "", form.to, 0) < 0)
        beep(frame);
    findNext(frame, form.from, form.backward, form.matchCase);
    return 0;
}

int Actions::Findclose(Action*)
{
    if (current)
        current->hide();
    return 0;
}

int Actions::Replclose(Action* a) { return Findclose(a); }

int Actions::Findhelp(Action*)
{
    dialogParentFrame();
    showHelp("dialog/d_find.htm", 1, 0);
    return 0;
}

int Actions::Replhelp(Action*)
{
    dialogParentFrame();
    showHelp("dialog/d_replce.htm", 1, 0);
    return 0;
}
