// The text styles: the selection, or an empty element at the caret,
// wrapped in the style's tags.
#include "cmd/qm/Actions.h"

#include "cmd/qm/Frame.h"
#include "tez/disp/Action.h"

void Actions::wrapSelection(const char* start, const char* end)
{
    Frame* frame = currentFrame();
    if (!frame)
        return;
    Str markup(start);
    if (frame->selectionPresent) {
        if (char* selected = frame->getContent(4, "CANVAS")) {
            markup += selected;
            delete[] selected;
        }
    }
    markup += end;
    frame->setContent(7, "CANVAS", markup);
}

int Actions::Bold(Action* action)
{
    if (!hoverHint(action, 16, "Make the selection bold"))
        wrapSelection("<B>", "</B>");
    return 0;
}

int Actions::Italic(Action* action)
{
    if (!hoverHint(action, 17, "Make the selection italic"))
        wrapSelection("<I>", "</I>");
    return 0;
}
