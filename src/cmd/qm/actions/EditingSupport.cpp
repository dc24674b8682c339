// What the editing actions share: the hover rule of tool buttons with a
// hint, the wrap rule that turns the selection (or an empty place) into an
// element, and the canvas requests they all make.
#include "cmd/qm/Actions.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/actions/InsertionTable.h"
#include "cmd/qm/ProgramCatalog.h"
#include "tez/base/ElemBase.h"
#include "tez/disp/Action.h"
#include "tez/disp/Appl.h"
#include "tez/disp/NodeData.h"

#include <cstring>
#include <memory>

namespace {

// The canvas's export of its current element.
constexpr int kCurrentElement = 3;
constexpr int kSelection = 4;
constexpr int kInsertAtCaret = 7;

} // namespace

int Actions::hoverHint(Action* event, int number, const char* text, int refusalNumber, const char* refusalText)
{
    if (!event || (event->kind != kActionEnter && event->kind != kActionLeave))
        return 0;
    const Frame* frame = currentFrame();
    if (!frame || !frame->userOptions.iconHelpMessage)
        return 1;
    if (event->kind == kActionLeave) {
        message("");
        return 1;
    }
    const bool disabled = refusalText && event->arg(0)[0] == 'd';
    message("%s", disabled ? catalogText(refusalNumber, refusalText) : catalogText(number, text));
    return 1;
}

int Actions::selectedMarkup(Str& out)
{
    out = "";
    Frame* frame = currentFrame();
    if (!frame || !frame->selectionPresent)
        return 0;
    std::unique_ptr<char[]> text(frame->getContent(kSelection, "CANVAS"));
    if (!text)
        return 0;
    out = text.get();
    return 1;
}

int Actions::insertWrapped(const char* start, const char* end)
{
    Str markup(start);
    Str selected;
    selectedMarkup(selected);
    markup += selected;
    markup += end;
    return canvasAccepted(kInsertAtCaret, markup);
}

int Actions::canvasContent(int op, const char* markup)
{
    Frame* frame = currentFrame();
    return frame ? frame->setContent(op, "CANVAS", markup) : -1;
}

int Actions::canvasAccepted(int op, const char* markup)
{
    Frame* frame = currentFrame();
    Appl* appl = Appl::instance();
    if (!frame)
        return 0;
    const int queued = appl ? appl->count : 0;
    if (frame->setContent(op, "CANVAS", markup) != 0)
        return 0;
    for (int i = queued; appl && i < appl->count; ++i) {
        if (appl->queue[i]->display == frame && appl->queue[i]->kind == kActionRefused)
            return 0;
    }
    return 1;
}

int Actions::insertTemplate(Action* event, const char* action)
{
    const InsertionTemplate* t = insertionTemplate(action);
    if (!t)
        return 0;
    if (t->hint && hoverHint(event, t->hint, t->hintText, t->refusal, t->refusalText))
        return 0;
    return t->end ? insertWrapped(t->start, t->end) : canvasAccepted(kInsertAtCaret, t->start);
}

int Actions::currentElementIsNew(const char* fragment)
{
    Frame* frame = currentFrame();
    if (!frame || !fragment || fragment[0] != '<')
        return 0;
    const ElemBase* current = frame->getContentNodes(kCurrentElement, "CANVAS");
    if (!current)
        return 0;
    const char* name = fragment + 1;
    const size_t length = std::strcspn(name, " >");
    const char* tag = ElemBase::TagName(current->kind);
    return std::strlen(tag) == length && std::strncmp(tag, name, length) == 0;
}

// The export belongs to the canvas until its next one; handlers that ask
// the canvas again in between keep a copy.
ElemBase* Actions::currentElementCopy()
{
    Frame* frame = currentFrame();
    if (!frame)
        return nullptr;
    return copyNode(frame->getContentNodes(kCurrentElement, "CANVAS"));
}
