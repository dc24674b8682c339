// The four file insertions: the BODY of an HTML file, or a text file as
// paragraphs, with line breaks, or preformatted, put in at the caret. They
// share the insert-file dialog; the action name left on it says which one
// its answer is for.
#include "cmd/qm/Actions.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"
#include "tez/disp/Action.h"

#include <cstring>

namespace {

constexpr int kInsertFileDialog = 259;

} // namespace

int Actions::insertFile(Action* event, const char* action, int (Actions::*service)(const char*))
{
    Frame* frame = currentFrame();
    if (!frame || !event)
        return 0;
    MyDisp* dialog = frame->dialog(kInsertFileDialog);
    if (!dialog || !dialog->visible) {
        if (openDialog(kInsertFileDialog))
            frame->dialog(kInsertFileDialog)->pendingAction = action;
        return 0;
    }
    if (event->id.CompareNoCase("CANCEL") == 0) {
        closeDialog(kInsertFileDialog);
        return 0;
    }
    if (event->id.CompareNoCase("OK") == 0) {
        const char* equals = event->argc > 0 ? std::strchr(event->arg(0), '=') : nullptr;
        if (!equals) {
            closeDialog(kInsertFileDialog);
            return 0;
        }
        Str path;
        if (namesAFile(equals + 1))
            fullPath(path, equals + 1);
        if (path.Length() > 0 && (this->*service)(path)) {
            closeDialog(kInsertFileDialog);
            return 1;
        }
    } else {
        forwardEvent(event);
    }
    // Open for another choice.
    if (MyDisp* still = frame->dialog(kInsertFileDialog))
        still->pendingAction = action;
    return 0;
}

int Actions::Mlinsert(Action* a) { return insertFile(a, "MLINSERT", &Actions::insertMarkupFile); }
int Actions::Parainsert(Action* a) { return insertFile(a, "PARAINSERT", &Actions::insertTextAsParagraphs); }
int Actions::Brinsert(Action* a) { return insertFile(a, "BRINSERT", &Actions::insertTextWithBreaks); }
int Actions::Preinsert(Action* a) { return insertFile(a, "PREINSERT", &Actions::insertTextAsPre); }
