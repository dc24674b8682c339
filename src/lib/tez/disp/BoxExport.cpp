// The canvas's document exported as element nodes (the head, the kept
// framesets and the body with the content), and the undo snapshots made of
// it.
#include "tez/disp/Box.h"

#include "tez/base/Elem.h"
#include "tez/disp/Action.h"
#include "tez/disp/Cdata.h"
#include "tez/disp/boxes/Anchor.h"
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
        return exportDocument(0, copy, true);
    case kExportChildren:
        return exportDocument(1, copy, true);
    case kExportWhole:
        return exportDocument(2, copy, true);
    default:
        if (exportMode >= 9)
            return Element::exportNodes(exportMode, copy);
        return exportPart(exportMode, copy);
    }
}

// 0: the head and an empty body; 1: the whole document in an HTML element;
// 2: the same nodes as a list. The head and the framesets are copies either
// way: linked into a list that the caller frees, the canvas's own would be
// freed twice (and a frameset would keep the body put into it).
ElemBase* Box::exportDocument(int what, int copy, bool asLoaded)
{
    ElemBase* list = nullptr;
    if (leadingComments.Length() > 0) {
        ElemCOMMENT* comment = static_cast<ElemCOMMENT*>(makeElement(TezELM_COMMENT));
        comment->text = leadingComments;
        list = comment;
    }
    if (head)
        list = joinNodes(list, copyTree(head));
    ElemBODY* b = static_cast<ElemBODY*>(exportBodyNode());
    if (what == 0)
        return joinNodes(list, b);
    b->others = otherBodyAttributes;
    {
        // Left out as deleted boxes are while the body is exported.
        struct LeftOut {
            std::vector<Element*> boxes;
            ~LeftOut()
            {
                for (Element* e : boxes)
                    e->deleted = 0;
            }
        } leftOut;
        if (asLoaded && mode == EditorMode && ring && copy) {
            leftOut.boxes = wrappersALoadDrops();
            for (Element* e : leftOut.boxes)
                e->deleted = 1;
        }
        appendChildren(b, Element::exportNodes(kExportChildren, copy));
    }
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
    for (int i = 0; i < ringEntries_; ++i) {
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
    const int n = ringEntries_;
    UndoEntry& entry = ring[writePosition];
    Gardener::DeleteTree(entry.snapshot);
    entry.snapshot = exportDocument(2, 1, false);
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

// ---- the parts of the document

namespace {

bool isCellKind(int kind) { return kind == TezELM_TD || kind == TezELM_TH; }

// The nodes put in a copy of each ancestor of the box up to the canvas.
ElemBase* wrapInAncestors(ElemBase* nodes, Element* box, const Element* canvas)
{
    for (Element* a = box->parent; a && a != canvas; a = a->parent) {
        ElemBase* wrapper = a->exportNodes(kExportOwn, 1);
        if (!wrapper)
            continue;
        appendChildren(wrapper, nodes);
        nodes = wrapper;
    }
    return nodes;
}

} // namespace

ElemBase* Box::exportBodyNode()
{
    ElemBODY* b = static_cast<ElemBODY*>(makeElement(TezELM_BODY));
    b->background = backgroundUrl;
    b->bgcolor = bgcolor;
    b->text = textColor;
    b->link = link;
    b->vlink = vlink;
    b->alink = alink;
    return b;
}

ElemBase* Box::exportPart(int exportMode, int copy)
{
    switch (exportMode) {
    case 3:
        if (!currentElement || currentElement == this)
            return exportBodyNode();
        return currentElement->exportNodes(kExportOwn, copy);
    case 4:
        return exportSelection();
    case 5: {
        ElemBase* list = nullptr;
        for (Element* a = nextOfKind(this, TezELM_A); a; a = nextOfKind(a, TezELM_A)) {
            const Str& own = static_cast<const Anchor*>(a)->name;
            if (own.Length() == 0)
                continue;
            ElemA* made = static_cast<ElemA*>(makeElement(TezELM_A));
            made->name = own;
            list = joinNodes(list, made);
        }
        return list;
    }
    case 6:
        if (!caretRun)
            return nullptr;
        return wrapInAncestors(caretRun->exportNodes(kExportOwn, 1), caretRun, this);
    case 7: {
        ElemBase* list = nullptr;
        for (Element* m = nextOfKind(this, TezELM_MAP); m; m = nextOfKind(m, TezELM_MAP))
            list = joinNodes(list, m->exportNodes(kExportWhole, 1));
        return list;
    }
    case 8: {
        Element* e = currentElement;
        if (!e)
            return nullptr;
        if (e == this)
            return exportBodyNode();
        ElemBase* own = e->exportNodes(kExportOwn, 1);
        if (own && (e->kind == TezELM_APPLET || e->kind == TezELM_SCRIPT || e->kind == TezELM_SELECT ||
                    e->kind == TezELM_TEXTAREA))
            Gardener::DeleteTree(takeChildren(own));
        return wrapInAncestors(own, e, this);
    }
    default:
        return nullptr;
    }
}

// The selection from its first run to its last: the selected part of each
// end run, every wholly selected box between, and copies of the inline
// elements it only partly covers around their selected part.
ElemBase* Box::exportSelection()
{
    if (!anchorRun || !caretRun)
        return nullptr;
    Cdata* first = selectionDirection == 0 ? caretRun : anchorRun;
    Cdata* last = first == caretRun ? anchorRun : caretRun;
    const auto selectedText = [](Cdata* run) -> ElemBase* {
        ElemBase* t = run->exportNodes(Cdata::ExportSelection, 1);
        if (t && static_cast<ElemCDATA*>(t)->text.Length() == 0) {
            delete t;
            return nullptr;
        }
        return t;
    };
    ElemBase* list = selectedText(first);
    if (first == last)
        return list;

    // Inline elements the first run stands in: leaving one wraps what was
    // collected so far in a copy of it.
    std::vector<Element*> around;
    for (Element* a = first->parent; a && a != this; a = a->parent) {
        if (a->displayType == kDisplayInlineFlow)
            around.push_back(a);
    }
    size_t aroundAt = 0;
    // Inline elements entered on the way, with the copies that collect
    // what follows inside them.
    std::vector<std::pair<Element*, ElemBase*>> open;
    const auto add = [&](ElemBase* nodes) {
        if (!nodes)
            return;
        if (open.empty())
            list = joinNodes(list, nodes);
        else
            appendChildren(open.back().second, nodes);
    };
    const auto reach = [&](Element* b) {
        while (!open.empty() && !b->isDescendantOf(open.back().first))
            open.pop_back();
        while (open.empty() && aroundAt < around.size() && !b->isDescendantOf(around[aroundAt])) {
            ElemBase* wrapper = around[aroundAt++]->exportNodes(kExportOwn, 1);
            if (wrapper) {
                appendChildren(wrapper, list);
                list = wrapper;
            }
        }
    };
    const auto afterSubtree = [this](Element* b) -> Element* {
        while (b && b != this && !b->next)
            b = b->parent;
        return b && b != this ? b->next : nullptr;
    };
    Element* b = nextOfKind(first, TezELM_END);
    while (b && b != last) {
        if (b->deleted) {
            b = afterSubtree(b);
            continue;
        }
        if (last->isDescendantOf(b) || !b->selected) {
            reach(b);
            if (b->displayType == kDisplayInlineFlow && b->kind != TezELM_CDATA) {
                ElemBase* copyOfIt = b->exportNodes(kExportOwn, 1);
                if (copyOfIt) {
                    add(copyOfIt);
                    open.emplace_back(b, copyOfIt);
                }
            }
            b = nextOfKind(b, TezELM_END);
            continue;
        }
        reach(b);
        add(b->exportNodes(isCellKind(b->kind) ? kExportChildren : kExportWhole, 1));
        b = afterSubtree(b);
    }
    reach(last);
    add(selectedText(last));
    return list;
}
