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

#include <algorithm>
#include <cassert>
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
// freed twice (and a frameset would keep the body put into it). With a
// part of a snapshot, the body is that state's (exportChildren).
ElemBase* Box::exportDocument(int what, int copy, bool asLoaded, UndoEntry* part)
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
    b->klass = bodyClass;
    b->id = bodyId;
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
        appendChildren(b, exportChildren(copy, part));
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

// The canvas's children as export mode 1 gives them; with a part of a
// snapshot, its nodes (taken out of it) stand in for the children it
// covers, which gives the whole state the part belongs to.
ElemBase* Box::exportChildren(int copy, UndoEntry* part)
{
    if (!part || part->partBefore < 0)
        return Element::exportNodes(kExportChildren, copy);
    NodeChain list;
    const int count = partSpan(-1, 0).count;
    int i = 0;
    for (Element* c = firstChild; c; c = c->next) {
        if (c->deleted)
            continue;
        if (i == part->partBefore) {
            list.append(part->snapshot);
            part->snapshot = nullptr;
        }
        if (i < part->partBefore || i >= count - part->partAfter)
            list.append(c->exportNodes(kExportWhole, copy));
        ++i;
    }
    list.append(part->snapshot);
    part->snapshot = nullptr;
    return list.head;
}

// ---- the undo ring
//
// A typed edit changes one child of the canvas, so the snapshot before it
// need hold only that child: a part, placed by how many children stand
// before and after it, the rest being the state next to it in the ring
// (the state after the edit for an undo, before it for a redo). An undo of
// a part replaces those children alone. The counts hold as long as the
// children outside the part stay as they were while the part's neighbour
// state is the live document (settleUndoParts makes a part whole before
// anything changes them), and as long as a load of that state gives back
// one child for each (partSpan, asked whenever a state that a part leans
// on is stored).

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

namespace {

// Blocks that a load keeps as one child of the canvas each: they stand in
// no paragraph and need no wrapper of their own.
bool keepsItsPlace(int kind)
{
    switch (kind) {
    case TezELM_P: case TezELM_UL: case TezELM_OL: case TezELM_DIR: case TezELM_MENU: case TezELM_PRE:
    case TezELM_DL: case TezELM_DIV: case TezELM_CENTER: case TezELM_BLOCKQUOTE: case TezELM_FORM:
    case TezELM_HR: case TezELM_TABLE: case TezELM_ADDRESS: case TezELM_H1: case TezELM_H2: case TezELM_H3:
    case TezELM_H4: case TezELM_H5: case TezELM_H6:
        return true;
    default:
        return false;
    }
}

} // namespace

// How many live children are, whether a load of the exported document
// gives back one child of the canvas for each of them, in the same order
// (empty runs between and around blocks that keep their place, the shape a
// load itself makes: wrapping a text or an inline element in a new
// paragraph, or runs added between two blocks, would move the children a
// part is placed by), and which children stand around a part placed by the
// counts.
Box::PartSpan Box::partSpan(int partBefore, int partAfter) const
{
    const ChildIndex& index = childIndex();
    const int count = int(index.live.size());
    PartSpan span;
    span.count = count;
    span.keepPlaces = index.misplaced == 0 && count > 0 && index.live.back()->kind == TezELM_CDATA;
    if (partBefore >= 1 && partBefore <= count)
        span.after = index.live[partBefore - 1];
    const int end = count - partAfter;
    if (partBefore < 0 || end < partBefore)
        return span;
    span.before = end < count ? index.live[end] : nullptr;
    return span;
}

// The live children from `from` up to `to` that break the shape a load
// makes.
int Box::misplacedIn(int from, int to) const
{
    const std::vector<Element*>& live = childIndex_.live;
    int misplaced = 0;
    for (int i = std::max(0, from); i < std::min(to, int(live.size())); ++i) {
        const Element* c = live[i];
        if (c->kind == TezELM_CDATA)
            misplaced += static_cast<const Cdata*>(c)->textLength() > 0 ? 1 : 0;
        else if (i == 0 || live[i - 1]->kind != TezELM_CDATA || !c->node || !keepsItsPlace(c->kind))
            ++misplaced;
    }
    return misplaced;
}

const Box::ChildIndex& Box::childIndex() const
{
    ChildIndex& index = childIndex_;
    const unsigned long generation = Element::childGeneration();
#ifdef NDEBUG
    if (index.valid && index.generation == generation)
        return index;
#endif
    std::vector<Element*> live;
    for (Element* c = firstChild; c; c = c->next) {
        if (!c->deleted)
            live.push_back(c);
    }
#ifndef NDEBUG
    // What is kept must be what a walk finds.
    const int keptMisplaced = index.misplaced;
    const bool kept = index.valid && index.generation == generation;
    assert(!kept || index.live == live);
#endif
    index.live = std::move(live);
    index.misplaced = misplacedIn(0, int(index.live.size()));
#ifndef NDEBUG
    assert(!kept || keptMisplaced == index.misplaced);
#endif
    index.valid = true;
    index.generation = generation;
    return index;
}

// The live children from `from` up to `to` gave way to those between
// `after` and `before`: the index follows without a walk over the rest.
// `misplaced` is what misplacedIn(from - 1, to + 1) told before they went:
// the children on either side are counted again, as what they answer may
// lean on their new neighbours.
void Box::replaceInChildIndex(int from, int to, int misplaced, Element* after, Element* before)
{
    ChildIndex& index = childIndex_;
    index.misplaced -= misplaced;
    std::vector<Element*> added;
    for (Element* c = after ? after->next : firstChild; c && c != before; c = c->next) {
        if (!c->deleted)
            added.push_back(c);
    }
    std::vector<Element*>& live = index.live;
    live.erase(live.begin() + from, live.begin() + to);
    live.insert(live.begin() + from, added.begin(), added.end());
    index.misplaced += misplacedIn(from - 1, from + int(added.size()) + 1);
    index.generation = Element::childGeneration();
}

// Whether the part covers the child of the canvas that holds the box; a
// box in a child marked deleted changes nothing that is exported.
bool Box::partCovers(const UndoEntry& part, Element* box) const
{
    const Element* top = box ? childHolding(box) : nullptr;
    if (!top)
        return false;
    if (top->deleted || top == part.partChild)
        return true;
    int at = -1;
    int count = 0;
    for (const Element* c = firstChild; c; c = c->next) {
        if (c->deleted)
            continue;
        if (c == top)
            at = count;
        ++count;
    }
    return at >= part.partBefore && at < count - part.partAfter;
}

// The next snapshot may hold the child alone.
void Box::partAround(Element* child)
{
    partBefore_ = -1;
    partChild_ = nullptr;
    if (!child || child->parent != this || child->deleted)
        return;
    int before = 0;
    int after = 0;
    bool past = false;
    for (const Element* c = firstChild; c; c = c->next) {
        if (c == child)
            past = true;
        else if (!c->deleted)
            ++(past ? after : before);
    }
    partBefore_ = before;
    partAfter_ = after;
    partChild_ = child;
}

// The parts that an undo or a redo reaches from here lean on the live
// document: before it changes a box that such a part does not cover (or
// anything, for a null box), the part becomes the whole state it stands
// for.
void Box::settleUndoParts(Element* changing)
{
    if (!ring)
        return;
    const int n = ringEntries_;
    const int undoTarget = (writePosition + n - 1) % n;
    const int redoTarget = (writePosition + 1) % n;
    const bool reachable[2] = {n < 3 || writePosition != oldest, n < 3 || writePosition != newest};
    const int around[2] = {undoTarget, redoTarget};
    for (int i = 0; i < 2; ++i) {
        UndoEntry& e = ring[around[i]];
        if (!reachable[i] || e.partBefore < 0 || (changing && partCovers(e, changing)))
            continue;
        e.snapshot = exportDocument(2, 1, false, &e);
        e.partBefore = -1;
        e.partAfter = 0;
        e.partChild = nullptr;
    }
}

int Box::takeUndoSnapshot() { return takeSnapshot(nullptr, nullptr); }

int Box::takeSnapshot(const PartSpan* known, const UndoEntry* placedAs)
{
    const int partBefore = partBefore_;
    const int partAfter = partAfter_;
    const Element* partChild = partChild_;
    partBefore_ = -1;
    partChild_ = nullptr;
    if (!snapshotsEnabled || !ring)
        return -1;
    const int n = ringEntries_;
    // The state stored now is the one the parts beside it lean on, and a
    // part stored now is placed in it: their places must survive a load.
    const bool leaning = ring[(writePosition + n - 1) % n].partBefore >= 0 ||
                         (writePosition != newest && ring[(writePosition + 1) % n].partBefore >= 0);
    const bool part = partBefore >= 0;
    PartSpan span;
    if (part || leaning)
        span = known ? *known : partSpan(partBefore, part ? partAfter : 0);
    if ((part || leaning) && !span.keepPlaces) {
        settleUndoParts(nullptr);
        return storeSnapshot(-1, 0, nullptr, nullptr);
    }
    const int result = storeSnapshot(partBefore, partAfter, &span, placedAs);
    if (part)
        ring[(writePosition + n - 1) % n].partChild = partChild;
    return result;
}

// The snapshot of the document, or of the children of its part (partBefore
// 0 or more, the children the span names), at the write position.
int Box::storeSnapshot(int partBefore, int partAfter, const PartSpan* span, const UndoEntry* placedAs)
{
    const int n = ringEntries_;
    UndoEntry& entry = ring[writePosition];
    Gardener::DeleteTree(entry.snapshot);
    entry = UndoEntry();
    bool caretMeasured = false;
    if (partBefore >= 0) {
        entry.partBefore = partBefore;
        entry.partAfter = partAfter;
        NodeChain list;
        const Element* caretChild = childHolding(caretRun);
        bool caretInPart = false;
        for (Element* c = span->after ? span->after->next : firstChild; c != span->before; c = c->next) {
            caretInPart = caretInPart || (c == caretChild && !c->deleted);
            if (!c->deleted)
                list.append(c->exportNodes(kExportWhole, 1));
        }
        entry.snapshot = list.head;
        // The text before the part is that of every state it is placed in.
        Cdata* first = runPast(span->after);
        int bytes = placedAs ? placedAs->textBefore : 0;
        int empty = placedAs ? placedAs->emptyBefore : 0;
        if (!placedAs)
            measureRuns(runAfter(this, true), first, bytes, empty);
        entry.textBefore = bytes;
        entry.emptyBefore = empty;
        if (caretInPart) {
            // As caretDocumentOffset counts, from where the part begins.
            measureRuns(first, caretRun, bytes, empty);
            const int offset = std::max(0, caretRun->caretOffset());
            entry.caretOffset = bytes + offset;
            entry.emptyRuns = emptyRunCount = offset == 0 ? empty + 1 : 0;
            caretMeasured = true;
        }
    } else {
        entry.snapshot = exportDocument(2, 1, false);
    }
    if (caretRun && !caretMeasured) {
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
