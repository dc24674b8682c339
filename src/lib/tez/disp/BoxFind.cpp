// Finding and replacing text across the canvas's runs.
#include "tez/disp/Box.h"

#include "tez/base/Elem.h"
#include "tez/disp/Cdata.h"

#include <algorithm>

// The search starts in the caret's run, or without a caret in the run runAfter gives first for the
// direction, and stops at the last one without wrapping round. A match becomes the selection and
// gives 0; no match, empty text or a plain canvas gives -1.
int Box::findText(const Str& text, int backward, int matchCase)
{
    if (mode == PlainMode || text.Length() == 0)
        return -1;
    const bool forward = !backward;
    Cdata* start = caretRun ? caretRun : runAfter(this, forward);
    if (!start)
        return -1;
    hideMarks();
    int found = -1;
    for (Cdata* r = start; r; r = runAfter(r, forward)) {
        if (r->deleted)
            continue;
        const int at = r->find(text, forward ? 1 : 0, matchCase);
        if (at < 0)
            continue;
        const int end = std::min(r->textLength(), at + text.Length());
        moveCaret(6, 0);
        caretRun = r;
        // The selection opens at the match's near end and the caret goes to its far end: a match
        // at 5 to 8 runs from 5 to 8 forward, from 8 to 5 backward.
        r->setCaretOffset(forward ? at : end);
        startSelection(forward ? 1 : 0);
        r->setCaretOffset(forward ? end : at);
        redrawBox(r);
        level = 0;
        computeCurrentElement(1);
        postElementPath();
        postSelectionState();
        found = 0;
        break;
    }
    showMarks();
    return found;
}

// With text, every match in the canvas's undeleted runs is replaced; with empty text, the
// replacement goes in at the current selection, which must exist.
int Box::replaceText(const Str& text, const Str& replacement, int matchCase)
{
    if (mode != EditorMode)
        return -1;
    if (text.Length() > 0) {
        hideMarks();
        clearSelection();
        // Taken before the snapshot, so that a pass that replaces nothing can withdraw it and
        // leave no empty undo step.
        const RingMark mark = ringMark();
        const bool taken = takeUndoSnapshot() == 0;
        bool replaced = false;
        for (Cdata* r = runAfter(this, true); r; r = runAfter(r, true)) {
            if (!r->deleted && r->replaceAll(text, replacement, matchCase) == 0)
                replaced = true;
        }
        if (replaced) {
            needsLayout = std::max(needsLayout, 1);
            setModified(1);
        } else if (taken) {
            withdrawSnapshot(mark);
        }
    } else {
        if (!anchorRun)
            return -1;
        const bool toStart = selectionDirection == 0;
        ElemCDATA* t = new ElemCDATA();
        t->text = Cdata::literalText(replacement.Text(), replacement.Length());
        const int length = t->text.Length();
        insertNodes(kInsertAtCaret, t, nullptr, nullptr);
        // For a selection with direction 0 the caret steps back over the new text: offset 9 with 4
        // letters gives 5.
        if (toStart && caretRun) {
            hideMarks();
            caretRun->setCaretOffset(std::max(0, caretRun->caretOffset() - length));
        }
    }
    if (needsLayout) {
        layout(nullptr, 0);
        realize();
        draw(nullptr);
        return 0;
    }
    showMarks();
    return -1;
}
