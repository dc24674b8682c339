// The source view: the editor window's markup in a text area of a window of
// its own, saved as the document, reloaded from the editor, hidden, or
// explained in the help viewer.
#include "cmd/qm/Actions.h"

#include "cmd/qm/DialogRows.h"
#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"

#include <memory>

namespace {

constexpr int kSourceView = 310;

// The editor window and its source view for the window whose event is
// handled: the source view itself (its owner is the editor window), or an
// editor window (its own source view).
void sourceViewOf(MyDisp* current, Frame** frame, MyDisp** view)
{
    *frame = nullptr;
    *view = nullptr;
    if (!current)
        return;
    if (Frame* f = current->asFrame()) {
        *frame = f;
        *view = f->dialog(kSourceView);
    } else if (current->owner) {
        *frame = current->owner->asFrame();
        *view = current;
    }
}

} // namespace

int Actions::Viewsrcsave(Action*)
{
    Frame* frame;
    MyDisp* view;
    sourceViewOf(current, &frame, &view);
    if (!frame || !view)
        return 0;
    current = frame;
    Str text;
    view->getAttribute(text, "VIEWCANVAS", "value");
    // The save writes the text as it stands, through the code set, line
    // ends and backup of any save; the document is then read back from the
    // file, so the editor shows what was saved. A save that did not happen
    // (cancelled, or it failed and said so) leaves the canvas with its
    // unsaved edits: reading the file would throw them away.
    frame->sourceText = text;
    frame->useSourceText = 1;
    const int saved = saveDocument(nullptr, 0);
    frame->useSourceText = 0;
    frame->sourceText = "";
    if (saved != 1)
        return 0;
    const Str path = frame->fullPath;
    openDocument(path, 0);
    return 0;
}

int Actions::Viewsrcreload(Action*)
{
    Frame* frame;
    MyDisp* view;
    sourceViewOf(current, &frame, &view);
    if (!frame || !view)
        return 0;
    current = frame;
    frame->command(Display::CommandWaitPointer, "");
    std::unique_ptr<char[]> markup(frame->getContent(1, "CANVAS"));
    // The text area reads what it is given as its content, references
    // decoded: escaped, the markup arrives as written, "&amp;" and "&lt;"
    // included, so that saving it changes nothing.
    Str escaped;
    appendEscaped(escaped, markup ? markup.get() : "");
    view->setContent(1, "VIEWCANVAS", escaped);
    view->setAttribute("VIEWURL", "value", frame->fullPath);
    frame->command(Display::CommandArrowPointer, "");
    return 0;
}

int Actions::Viewsrcclose(Action*)
{
    Frame* frame;
    MyDisp* view;
    sourceViewOf(current, &frame, &view);
    if (view)
        view->hide();
    return 0;
}

int Actions::Viewsrchelp(Action*)
{
    Frame* frame;
    MyDisp* view;
    sourceViewOf(current, &frame, &view);
    if (!frame)
        return 0;
    current = frame;
    showHelp("dialog/d_vsrc.htm", 1, 0);
    return 0;
}
