// Undo and redo, the clipboard, deleting, and the focus level: each asks
// the canvas and brings the tool buttons up to date.
#include "cmd/qm/Actions.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/Paths.h"
#include "tez/disp/Action.h"

#include <strings.h>

#include <cstring>

namespace {

enum {
    kUndo = 0,
    kRedo = 1,
    kEnlarge = 2,
    kShrink = 3,
    kCopy = 15,
    kCut = 16,
    kPaste = 17,
};
constexpr int kReplaceBox = 0;
constexpr int kReplaceCurrent = 6;
constexpr int kInsertAtCaret = 7;

} // namespace

namespace {

// One direction of the ring: the button of that direction goes off only
// when the canvas has no further step, the other one always comes on.
void stepRing(Actions& actions, int command, const char* used, const char* other)
{
    Frame* frame = actions.currentFrame();
    if (!frame)
        return;
    if (frame->command(command, "CANVAS") < 0)
        frame->setProperty(used, "disabled", "true");
    frame->setProperty(other, "disabled", "");
    actions.updateTitle();
}

} // namespace

int Actions::Undo(Action* a)
{
    if (!hoverHint(a, 4, "Undo the last action", 92, "Undo information cannot be found"))
        stepRing(*this, kUndo, "UNDO", "REDO");
    return 0;
}

int Actions::Redo(Action* a)
{
    if (!hoverHint(a, 5, "Redo the last action", 93, "Redo information cannot be found"))
        stepRing(*this, kRedo, "REDO", "UNDO");
    return 0;
}

namespace {

// COPY and CUT show their hint only while there is something to take.
int clipboardCommand(Actions& actions, Action* a, int command, int hint, const char* text)
{
    Frame* frame = actions.currentFrame();
    if (!frame)
        return 0;
    const bool selected = frame->selectionPresent != 0;
    if (actions.hoverHint(a, selected ? hint : 89, selected ? text : "Select text before doing this action"))
        return 0;
    frame->command(command, "CANVAS");
    return 0;
}

// The text begins with the start tag of that name: "<HEADER" and
// "<BODYTEXT" are tags of their own.
bool startsWithTag(const Str& text, const char* name)
{
    const size_t length = std::strlen(name);
    if (static_cast<size_t>(text.Length()) < length + 1 || text.Text()[0] != '<' ||
        strncasecmp(text.Text() + 1, name, length) != 0)
        return false;
    const char after = text.Text()[length + 1];
    return after == 0 || after == '>' || after == '/' || after == ' ' || (after >= '\t' && after <= '\r');
}

} // namespace

int Actions::Copy(Action* a) { return clipboardCommand(*this, a, kCopy, 6, "Copy the selection"); }
int Actions::Cut(Action* a) { return clipboardCommand(*this, a, kCut, 7, "Cut the selection"); }

// A BODY start tag on the clipboard gives the page its colours, a HEAD its
// header; anything else is pasted at the caret.
int Actions::Paste(Action* a)
{
    if (hoverHint(a, 8, "Paste the contents of the cut buffer at the insertion point"))
        return 0;
    Frame* frame = currentFrame();
    if (!frame)
        return 0;
    Str text;
    frame->getClipboardText(text, "CANVAS");
    if (startsWithTag(text, "BODY")) {
        frame->setContent(kReplaceBox, "CANVAS", text);
    } else if (startsWithTag(text, "HEAD")) {
        frame->setContent(kReplaceBox, "CANVAS", text);
        updateTitle();
    } else {
        frame->command(kPaste, "CANVAS");
    }
    return 0;
}

int Actions::Delete(Action* a)
{
    if (hoverHint(a, 9, "Delete the selection"))
        return 0;
    Frame* frame = currentFrame();
    if (frame)
        frame->setContent(frame->selectionPresent ? kInsertAtCaret : kReplaceCurrent, "CANVAS", nullptr);
    return 0;
}

namespace {

// The next element path tells whether SHRINK has a level to go back to.
void stepFocus(Actions& actions, int command, int step)
{
    Frame* frame = actions.currentFrame();
    if (!frame)
        return;
    frame->command(command, "CANVAS");
    frame->focusDepth += step;
    frame->focusChanged = 1;
}

} // namespace

int Actions::Enlarge(Action* a)
{
    if (!hoverHint(a, 12, "Enlarge the focus"))
        stepFocus(*this, kEnlarge, 1);
    return 0;
}

int Actions::Shrink(Action* a)
{
    if (!hoverHint(a, 13, "Shrink the focus"))
        stepFocus(*this, kShrink, -1);
    return 0;
}
