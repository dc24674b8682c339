// The canvas's document exported as element nodes (the head, the kept
// framesets and the body with the content), and the undo snapshots made of
// it.
#include "tez/disp/Box.h"

#include "tez/base/Elem.h"
#include "tez/disp/Action.h"
#include "tez/base/Gardener.h"
#include "tez/disp/NodeData.h"
#include "tez/disp/NodeList.h"

#include <vector>

namespace {

// A copy of a list of nodes with all their descendants; walked with a
// loop, as stored heads and framesets may be nested deeply.
ElemBase* copyTree(const ElemBase* list)
{
    ElemBase* out = nullptr;
    ElemBase* outLast = nullptr;
    std::vector<ElemBase*> copies;   // the copies of the ancestors of n
    const ElemBase* n = list;
    std::vector<const ElemBase*> path;
    while (n) {
        ElemBase* made = copyNode(n);
        if (made) {
            if (copies.empty()) {
                if (outLast) {
                    outLast->next = made;
                    made->prev = outLast;
                } else {
                    out = made;
                }
                outLast = made;
            } else {
                appendChildren(copies.back(), made);
            }
        }
        if (n->firstChild && made) {
            path.push_back(n);
            copies.push_back(made);
            n = n->firstChild;
            continue;
        }
        while (n && !n->next) {
            if (path.empty()) {
                n = nullptr;
                break;
            }
            n = path.back();
            path.pop_back();
            copies.pop_back();
        }
        if (n)
            n = n->next;
    }
    return out;
}


} // namespace

ElemBase* Box::exportNodes(int exportMode, int copy)
{
    if (mode == PlainMode) {
        if (exportMode == kExportOwn && copy)
            return copyNode(node);
        return Element::exportNodes(exportMode, copy);
    }
    switch (exportMode) {
    case kExportOwn:
        return exportDocument(0, copy);
    case kExportChildren:
        return exportDocument(1, copy);
    case kExportWhole:
        return exportDocument(2, copy);
    default:
        // The current element, the selection, the anchors and the maps
        // come with the commands that need them.
        if (exportMode >= 9)
            return Element::exportNodes(exportMode, copy);
        return nullptr;
    }
}

// 0: the head and an empty body; 1: the whole document in an HTML element;
// 2: the same nodes as a list. The head and the framesets are copies either
// way: linked into a list that the caller frees, the canvas's own would be
// freed twice (and a frameset would keep the body put into it).
ElemBase* Box::exportDocument(int what, int copy)
{
    ElemBase* list = nullptr;
    if (leadingComments.Length() > 0) {
        ElemCOMMENT* comment = static_cast<ElemCOMMENT*>(makeElement(TezELM_COMMENT));
        comment->text = leadingComments;
        list = comment;
    }
    if (head)
        list = joinNodes(list, copyTree(head));
    ElemBODY* b = static_cast<ElemBODY*>(makeElement(TezELM_BODY));
    b->background = backgroundUrl;
    b->bgcolor = bgcolor;
    b->text = textColor;
    b->link = link;
    b->vlink = vlink;
    b->alink = alink;
    if (what == 0)
        return joinNodes(list, b);
    b->others = otherBodyAttributes;
    appendChildren(b, Element::exportNodes(kExportChildren, copy));
    if (framesets) {
        // The body goes into a NOFRAMES at the end of the last frameset.
        ElemBase* kept = copyTree(framesets);
        ElemBase* last = lastNode(kept);
        ElemBase* noframes = makeElement(TezELM_NOFRAMES);
        appendChildren(noframes, b);
        appendChildren(last, noframes);
        list = joinNodes(list, kept);
    } else {
        list = joinNodes(list, b);
    }
    if (what == 2)
        return list;
    ElemBase* html = makeElement(TezELM_HTML);
    appendChildren(html, list);
    return html;
}

// ---- the undo ring

void Box::resetRing()
{
    if (!ring)
        return;
    for (int i = 0; i < ringSize(); ++i) {
        Gardener::DeleteTree(ring[i].snapshot);
        ring[i] = UndoEntry();
    }
    writePosition = oldest = newest = 0;
    savedMark = -1;
    modified = 0;
}

int Box::takeUndoSnapshot()
{
    if (!snapshotsEnabled || !ring)
        return -1;
    const int n = ringSize();
    UndoEntry& entry = ring[writePosition];
    Gardener::DeleteTree(entry.snapshot);
    entry.snapshot = exportNodes(kExportWhole, 1);
    entry.caretOffset = 0;
    entry.emptyRuns = 0;
    if (caretRun) {
        Element* saved = currentElement;
        currentElement = this;
        entry.caretOffset = caretDocumentOffset();
        entry.emptyRuns = emptyRunCount;
        currentElement = saved;
    }
    if (savedMark == writePosition)
        savedMark = n;
    else if (savedMark == -1)
        savedMark = writePosition;
    newUndoStep = 1;
    writePosition = (writePosition + 1) % n;
    if (writePosition == oldest)
        oldest = (oldest + 1) % n;
    newest = writePosition;
    if (!quiet)
        post(kActionSnapshot);
    return 0;
}
