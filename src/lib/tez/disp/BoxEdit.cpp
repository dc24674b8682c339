// Editing the canvas's document: loading and normalising a document, the
// head and body attributes, inserting at the caret, replacing or deleting
// the current element, preparing fragments, the clean-up after edits and
// the refusals.
//
// Node trees handed in may be nested as deeply as a page likes, so every
// walk over them here is a loop, never a recursion per level.
#include "tez/disp/Box.h"

#include "tez/base/Ascii.h"
#include "tez/base/ContentModel.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/Cdata.h"
#include "tez/disp/Cell.h"
#include "tez/disp/Display.h"
#include "tez/disp/NodeData.h"
#include "tez/disp/NodeList.h"
#include "tez/disp/boxes/Anchor.h"
#include "w2/wResources.h"
#include "w2/wScroll.h"

#include <unordered_map>
#include <vector>

namespace {

bool isText(const ElemBase* n) { return n && n->kind == TezELM_CDATA; }
bool isRun(const Element* b) { return b && b->kind == TezELM_CDATA; }
bool isEmptyRun(const Element* b) { return isRun(b) && static_cast<const Cdata*>(b)->textLength() == 0; }
bool isControl(int kind) { return kind == TezELM_INPUT || kind == TezELM_SELECT || kind == TezELM_TEXTAREA; }
bool isCell(int kind) { return kind == TezELM_TD || kind == TezELM_TH; }
bool isListKind(int kind) { return kind == TezELM_UL || kind == TezELM_OL || kind == TezELM_DL; }

// Takes a node out of its sibling list (the list's head may move).
void unlinkNode(ElemBase* n, ElemBase** list)
{
    if (n->prev)
        n->prev->next = n->next;
    else if (n->parent && n->parent->firstChild == n)
        n->parent->firstChild = n->next;
    else if (list && *list == n)
        *list = n->next;
    if (n->next)
        n->next->prev = n->prev;
    n->next = n->prev = n->parent = nullptr;
}

// Puts the list in n's place among its siblings (n leaves, unlinked);
// parent is n's parent (null at the top, where *head may change).
void replaceNode(ElemBase* n, ElemBase* list, ElemBase* parent, ElemBase** head)
{
    ElemBase* before = n->prev;
    ElemBase* after = n->next;
    n->next = n->prev = n->parent = nullptr;
    ElemBase* last = list ? lastNode(list) : nullptr;
    for (ElemBase* c = list; c; c = c->next)
        c->parent = parent;
    ElemBase* first = list ? list : after;
    if (before)
        before->next = first;
    else if (parent)
        parent->firstChild = first;
    else if (head)
        *head = first;
    if (first)
        first->prev = before;
    if (last) {
        last->next = after;
        if (after)
            after->prev = last;
    }
}

// A node appended as the last child.
void appendChild(ElemBase* parent, ElemBase* child)
{
    child->next = child->prev = nullptr;
    appendChildren(parent, child);
}

ElemBase* newText(const char* text)
{
    ElemCDATA* t = new ElemCDATA();
    t->text = text;
    return t;
}

bool alignIs(const Str& align, const char* word) { return align.CompareNoCase(word) == 0; }

// The wrapper a top-level node of the content needs: P, TABLE, DL, UL, or
// TezELM_END for none.
int wrapperFor(const ElemBase* n, bool open)
{
    if (Gardener::CanContain(TezELM_P, n->kind)) {
        switch (n->kind) {
        case TezELM_CDATA:
            return static_cast<const ElemCDATA*>(n)->text.Length() == 0 && !open ? TezELM_END : TezELM_P;
        case TezELM_IMG: {
            const Str& align = static_cast<const ElemIMG*>(n)->align;
            return alignIs(align, "left") || alignIs(align, "right") ? TezELM_END : TezELM_P;
        }
        case TezELM_BR:
            return static_cast<const ElemBR*>(n)->clear.Length() > 0 ? TezELM_END : TezELM_P;
        case TezELM_COMMENT: case TezELM_MAP: case TezELM_SCRIPT: case TezELM_UNKNOWN:
            return TezELM_END;
        default:
            return TezELM_P;
        }
    }
    switch (n->kind) {
    case TezELM_CAPTION: case TezELM_TD: case TezELM_TH: case TezELM_TR: return TezELM_TABLE;
    case TezELM_DD: case TezELM_DT: return TezELM_DL;
    case TezELM_LI: return TezELM_UL;
    default: return TezELM_END;
    }
}

// Content standing where a block needs one of its own gets it: text and
// inline elements a P, table parts a TABLE, terms a DL, items a UL.
ElemBase* wrapContent(ElemBase* list)
{
    // What the canvas cannot hold gives way to its children first (a
    // fragment's HTML or BODY), so that those are wrapped too.
    for (ElemBase* n = list; n;) {
        if (n->kind != TezELM_CDATA && n->kind != TezELM_PLAINTEXT && !Gardener::CanContain(TezELM_IML, n->kind)) {
            ElemBase* children = takeChildren(n);
            ElemBase* after = children ? children : n->next;
            replaceNode(n, children, nullptr, &list);
            delete n;
            n = after;
            continue;
        }
        n = n->next;
    }
    ElemBase* wrapper = nullptr;
    ElemBase* wrapped = nullptr;   // the wrapper's last child, kept: thousands
                                   // of stray items are wrapped in one pass
    int wrapperKind = TezELM_END;
    for (ElemBase* n = list; n;) {
        ElemBase* following = n->next;
        const int need = wrapperFor(n, wrapper != nullptr);
        if (need == TezELM_END) {
            wrapper = nullptr;
        } else if (wrapper && need == wrapperKind) {
            unlinkNode(n, &list);
            n->parent = wrapper;
            n->prev = wrapped;
            wrapped->next = n;
            wrapped = n;
        } else {
            ElemBase* made = makeElement(need);
            replaceNode(n, made, nullptr, &list);
            appendChild(made, n);
            wrapper = made;
            wrapped = n;
            wrapperKind = need;
        }
        n = following;
    }
    return list;
}

// A DIV aligned left or right, or a CENTER, around nothing but a TABLE
// without ALIGN gives way to the table, aligned as it was.
const char* foldedAlign(const ElemBase* n)
{
    const ElemBase* only = n->firstChild;
    if (!only || only->next || only->kind != TezELM_TABLE || static_cast<const ElemTABLE*>(only)->align.Length() > 0)
        return nullptr;
    if (n->kind == TezELM_CENTER)
        return "center";
    if (n->kind != TezELM_DIV)
        return nullptr;
    const Str& align = static_cast<const ElemDIV*>(n)->align;
    return alignIs(align, "left") ? "bleedleft" : alignIs(align, "right") ? "bleedright" : nullptr;
}

ElemBase* foldTableAlignment(ElemBase* list)
{
    std::vector<ElemBase*> path;
    for (ElemBase* n = list; n;) {
        if (const char* align = foldedAlign(n)) {
            ElemBase* table = takeChildren(n);
            replaceNode(n, table, path.empty() ? nullptr : path.back(), &list);
            delete n;
            static_cast<ElemTABLE*>(table)->align = align;
            n = table;
        }
        if (n->firstChild) {
            path.push_back(n);
            n = n->firstChild;
            continue;
        }
        while (n && !n->next) {
            n = path.empty() ? nullptr : path.back();
            if (!path.empty())
                path.pop_back();
        }
        if (n)
            n = n->next;
    }
    return list;
}

// A FRAMESET's content to keep in the body: its NOFRAMES' children, what
// its nested framesets hold to keep, and every other child but FRAME
// elements, which stay in the framesets with the framesets themselves.
ElemBase* takeFramesetContent(ElemBase* frameset)
{
    ElemBase* out = nullptr;
    ElemBase* container = frameset;
    ElemBase* c = frameset->firstChild;
    for (;;) {
        if (!c) {
            if (container == frameset)
                break;
            c = container->next;
            container = container->parent;
            continue;
        }
        ElemBase* following = c->next;
        if (c->kind == TezELM_FRAMESET) {
            container = c;
            c = c->firstChild;
            continue;
        }
        if (c->kind != TezELM_FRAME) {
            unlinkNode(c, nullptr);
            if (c->kind == TezELM_NOFRAMES) {
                out = joinNodes(out, takeChildren(c));
                delete c;
            } else {
                out = joinNodes(out, c);
            }
        }
        c = following;
    }
    return out;
}

// The body's FRAMESET children go to the kept list, their content to keep
// taking their place; a NOFRAMES directly in the body gives way to its
// children.
void takeFramesets(ElemBase* body, ElemBase** kept)
{
    for (ElemBase* c = body->firstChild; c;) {
        ElemBase* following = c->next;
        if (c->kind == TezELM_FRAMESET) {
            ElemBase* content = takeFramesetContent(c);
            replaceNode(c, content, body, nullptr);
            *kept = joinNodes(*kept, c);
        } else if (c->kind == TezELM_NOFRAMES) {
            replaceNode(c, takeChildren(c), body, nullptr);
            delete c;
        }
        c = following;
    }
}

// A FRAMESET standing beside the HEAD, as the canvas exports a frameset
// document: the BODY in its last NOFRAMES is the document's body. Null
// when it holds none.
ElemBase* bodyOfExportedFrameset(ElemBase* frameset)
{
    ElemBase* noframes = nullptr;
    for (ElemBase* c = frameset->firstChild; c; c = c->next) {
        if (c->kind == TezELM_NOFRAMES)
            noframes = c;
    }
    if (!noframes)
        return nullptr;
    ElemBase* body = noframes->firstChild;
    while (body && body->kind != TezELM_BODY)
        body = body->next;
    if (!body)
        return nullptr;
    unlinkNode(body, nullptr);
    if (!noframes->firstChild) {
        unlinkNode(noframes, nullptr);
        delete noframes;
    }
    return body;
}

// The nearest ancestor of the kind below the canvas.
Element* enclosing(Element* box, int kind, const Element* canvas)
{
    for (Element* a = box ? box->parent : nullptr; a && a != canvas; a = a->parent) {
        if (a->kind == kind)
            return a;
    }
    return nullptr;
}

} // namespace

// ---- the operations

int Box::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    if (needsLayout == 0)
        needsLayout = 1;
    if (op == kInsertReplaceBox && (mode == PlainMode || (nodes && nodes == node))) {
        if (mode == PlainMode && nodes && nodes->kind != TezELM_CANVAS)
            return Element::insertNodes(op, nodes, after, before);
        if (nodes) {
            setId(nodes->id);
            klass = nodes->klass;
            if (nodes != node)
                Gardener::DeleteTree(nodes);
        }
        return 0;
    }
    if (mode == PlainMode)
        return Element::insertNodes(op, nodes, after, before);
    switch (op) {
    case kInsertReplaceBox:
        return takeHeadAndBody(nodes);
    case kInsertReplaceChildren:
        return after || before ? insertBetween(nodes, after, before) : loadDocument(nodes);
    case kInsertReplaceCurrent:
        return replaceCurrent(nodes);
    case kInsertAtCaret:
    case kInsertBeforeCaret:
        return insertAtCaret(op, nodes);
    default:
        return Element::insertNodes(op, nodes, after, before);
    }
}

void Box::takeHead(ElemBase* headNode)
{
    Gardener::DeleteTree(head);
    head = headNode;
    documentUrl = "";
    bool titled = false;
    bool based = false;
    for (ElemBase* c = head->firstChild; c; c = c->next) {
        if (c->kind == TezELM_BASE && !based) {
            documentUrl = static_cast<ElemBASE*>(c)->href;
            based = true;
        }
        titled = titled || c->kind == TezELM_TITLE;
    }
    if (!titled) {
        ElemBase* title = makeElement(TezELM_TITLE);
        title->parent = head;
        title->next = head->firstChild;
        if (head->firstChild)
            head->firstChild->prev = title;
        head->firstChild = title;
    }
}

int Box::takeHeadAndBody(ElemBase* nodes)
{
    takeUndoSnapshot();
    const Str oldUrl = documentUrl;
    ElemBase* list = nodes;
    ElemBase* body = nullptr;
    for (ElemBase* n = nodes; n;) {
        if (n->kind == TezELM_HTML) {
            n = n->firstChild;
        } else if (n->kind == TezELM_COMMENT) {
            n = n->next;
        } else if (n->kind == TezELM_HEAD) {
            ElemBase* following = n->next;
            unlinkNode(n, &list);
            takeHead(n);
            n = following;
        } else {
            if (n->kind == TezELM_BODY)
                body = n;
            break;
        }
    }
    if (body)
        applyBodyAttributes(body);
    Gardener::DeleteTree(list);
    if (documentUrl.Compare(oldUrl) != 0) {
        if (mode == EditorMode)
            hideMarks();
        reloadImages();
        layout(nullptr, 0);
        realize();
        draw(nullptr);
    }
    setModified(1);
    return 0;
}

int Box::loadDocument(ElemBase* nodes)
{
    const bool ringReset = ring != nullptr;
    resetRing();
    if (mode == EditorMode) {
        hideMarks();
        moveCaret(6, 0);
    }
    if (!quiet && view_)
        view_->scrollTo(wPoint{0, 0});
    detachImageMapIfGone(this);
    caretRun = anchorRun = nullptr;
    currentElement = lastPostedElement = nullptr;
    caretShown = frameShown = 0;
    deleteChildren();
    newUndoStep = 1;
    needsLayout = 2;
    Gardener::DeleteTree(head);
    Gardener::DeleteTree(framesets);
    head = framesets = nullptr;
    documentUrl = leadingComments = otherBodyAttributes = bodyClass = bodyId = "";

    ElemBase* list = nodes;
    ElemBase* body = nullptr;
    bool bodyApart = false;   // a body taken out of a kept frameset
    ElemBase* content = nullptr;
    for (ElemBase* n = nodes; n;) {
        if (n->kind == TezELM_HTML) {
            n = n->firstChild;
        } else if (n->kind == TezELM_COMMENT) {
            if (leadingComments.Length() > 0)
                leadingComments += "\n";
            leadingComments += static_cast<ElemCOMMENT*>(n)->text;
            n = n->next;
        } else if (n->kind == TezELM_HEAD) {
            ElemBase* following = n->next;
            unlinkNode(n, &list);
            takeHead(n);
            n = following;
        } else if (n->kind == TezELM_FRAMESET) {
            // What the canvas exports for a frameset document (and every
            // undo snapshot of one): the framesets beside the HEAD, the
            // BODY in the last one's NOFRAMES.
            ElemBase* following = n->next;
            unlinkNode(n, &list);
            body = bodyOfExportedFrameset(n);
            framesets = joinNodes(framesets, n);
            if (body) {
                bodyApart = true;
                break;
            }
            n = following;
        } else if (n->kind == TezELM_BODY) {
            body = n;
            break;
        } else {
            content = n;
            if (n->prev)
                n->prev->next = nullptr;
            else if (n->parent)
                n->parent->firstChild = nullptr;
            else
                list = nullptr;
            n->prev = nullptr;
            break;
        }
    }
    if (body) {
        otherBodyAttributes = static_cast<ElemBODY*>(body)->others;
        bodyClass = body->klass;
        bodyId = body->id;
        takeFramesets(body, &framesets);
        content = takeChildren(body);
    }
    if (!head) {
        ElemBase* made = makeElement(TezELM_HEAD);
        takeHead(made);
    }
    applyBodyAttributes(body);
    if (bodyApart)
        Gardener::DeleteTree(body);
    Gardener::DeleteTree(list);
    for (ElemBase* c = content; c; c = c->next)
        c->parent = nullptr;
    content = foldTableAlignment(content);

    const int result = insertBetween(content, nullptr, nullptr);
    if (mode == EditorMode) {
        caretRun = nullptr;
        currentElement = nullptr;
        // A page read in is no typed edit: its clean-up drops what the
        // export leaves out.
        localEdit = 0;
        if (ring)
            cleanUp();
        // The path is posted once, where the first step right puts the
        // caret, even when it names what was posted before.
        holdPosts_ = true;
        setCaretDocumentOffset(0);
        holdPosts_ = false;
        lastPostedElement = nullptr;
        lastPostedLevel = -1;
        if (caretRun)
            moveCaret(1, 0);
    }
    if (ringReset && nodes)
        postEditRefused(RefusedSyntax);
    return result;
}

// The children a part covers give way to the part's nodes, which are
// built as a load builds them; the rest of the document stays. The load
// that this stands for drops the caret, the selection and the current
// element, and starts a new undo step. True when the new children may be
// laid out alone (Block::PartialRange), as a typed edit's child is.
bool Box::restorePart(UndoEntry& taken, const PartSpan& span)
{
    hideMarks();
    moveCaret(6, 0);
    caretRun = anchorRun = nullptr;
    currentElement = lastPostedElement = nullptr;
    caretShown = frameShown = 0;
    Element* const after = span.after;
    Element* const before = span.before;
    childIndex();
    const int from = taken.partBefore;
    const int to = span.count - taken.partAfter;
    const int misplaced = misplacedIn(from - 1, to + 1);
    const bool alone = replacingChildren(after, before, needsLayout == 0 && !colorsChanged && !pendingClip);
    // Gone at once, boxes marked deleted before among them, as a load
    // deletes the children: a box only marked would still stand beside
    // what is built, and the runs that flank blocks would be made again.
    for (Element* c = after ? after->next : firstChild; c && c != before;) {
        Element* following = c->next;
        unlinkChild(c);
        deleteChild(c);
        c = following;
    }
    partialChild = nullptr;
    ElemBase* nodes = taken.snapshot;
    taken.snapshot = nullptr;
    for (ElemBase* c = nodes; c; c = c->next)
        c->parent = nullptr;
    // No nodes: the children around stand together, as in a load (an
    // insertion of nothing would put a run between them).
    if (nodes)
        insertBetween(foldTableAlignment(nodes), after, before);
    replaceInChildIndex(from, to, misplaced, after, before);
    newUndoStep = 1;
    if (alone && firstChild) {
        if (!partial_->range.from)
            partial_->range.from = firstChild;
        needsLayout = 1;
        return true;
    }
    partial_->range = PartialRange{};
    needsLayout = 2;
    return false;
}

int Box::insertBetween(ElemBase* nodes, Element* after, Element* before)
{
    return Element::insertNodes(kInsertReplaceChildren, wrapContent(nodes), after, before);
}

int Box::postRefusal(int result)
{
    if (resources)
        resources->beep(-1, -1);
    postEditRefused(result == -1 ? RefusedSpace : RefusedInvalid);
    return result;
}

// ---- replacing or deleting the current element

int Box::replaceCurrent(ElemBase* nodes)
{
    if (mode != EditorMode) {
        Gardener::DeleteTree(nodes);
        return -1;
    }
    if (!currentElement || currentElement == this) {
        const bool body = nodes && nodes->kind == TezELM_BODY;
        if (body)
            applyBodyAttributes(nodes);
        Gardener::DeleteTree(nodes);
        return body ? 0 : -1;
    }
    takeUndoSnapshot();
    hideMarks();
    Element* target = currentElement;
    const int savedLevel = level;
    const int savedCellMode = cellMode;
    const int op = savedCellMode == 1 && isCell(target->kind) && nodes ? 9 : kInsertReplaceBox;
    bool structural = false;
    if (!nodes) {
        const bool singleColumn =
            isCell(target->kind) && target->node && attributeNumber(static_cast<ElemTD*>(target->node)->colspan) <= 1;
        structural = target->kind == TezELM_TABLE || target->kind == TezELM_TR || target->kind == TezELM_CAPTION ||
                     singleColumn;
    }
    int offset = 0;
    int emptyRuns = 0;
    // A caret at the start of a run (right after a picture, where the
    // picture is current) comes back there, not to the end of the text
    // before, which has the same offset: else the next action misses it.
    const bool atRunStart = !structural && caretRun && caretRun->caretOffset() == 0;
    if (structural) {
        // The caret leaves what goes: to the text after it, or when the
        // element ends its parent's content, to the text before it.
        clearSelection();
        Cdata* to = nullptr;
        bool atEnd = false;
        if (!(target->prev && !target->next)) {
            for (Cdata* r = runAfter(target, true); r && !to; r = runAfter(r, true)) {
                if (!r->isDescendantOf(target) && r->parent != this)
                    to = r;
            }
        }
        if (!to) {
            for (Cdata* r = runAfter(target, false); r && !to; r = runAfter(r, false)) {
                if (!r->isDescendantOf(target))
                    to = r;
            }
            atEnd = to != nullptr;
        }
        if (caretRun && caretRun != to)
            caretRun->moveCaret(6);
        caretRun = to;
        if (to)
            to->setCaretOffset(atEnd ? to->textLength() : 0);
    } else {
        offset = caretDocumentOffset();
        emptyRuns = emptyRunCount;
        moveCaret(6, 0);
    }
    // New attributes may measure otherwise in the cells around.
    Cell::dropMeasures(target);
    // The new element's box comes where the old one stood: it is current
    // afterwards, so that the next action finds it, not its parent.
    Element* before = target->prev;
    Element* holder = target->parent;
    Element* after = target->next;
    target->insertNodes(op, nodes, nullptr, nullptr);
    Element* made = before ? before->next : holder ? holder->firstChild : nullptr;
    while (made && made->deleted && made != after)
        made = made->next;
    if (made == after)
        made = nullptr;
    bool placed = true;
    holdPosts_ = true;
    if (structural) {
        placed = caretRun != nullptr;
        offset = placed ? caretDocumentOffset() : 0;
        emptyRuns = placed ? emptyRunCount : 0;
        moveCaret(6, 0);
        if (!placed) {
            // Nowhere to go before: the first text after the element.
            if (Cdata* r = runAfter(target, true)) {
                caretRun = r;
                r->setCaretOffset(0);
            }
        }
    }
    if (placed) {
        setCaretDocumentOffset(offset);
        for (int i = 0; i < emptyRuns && caretRun && caretRun->textLength() == 0; ++i) {
            Cdata* next = runAfter(caretRun, true);
            if (!next)
                break;
            caretRun->moveCaret(6);
            caretRun = next;
            next->setCaretOffset(0);
        }
    }
    if (placed && atRunStart && caretRun && caretRun->textLength() > 0 &&
        caretRun->caretOffset() == caretRun->textLength()) {
        if (Cdata* next = runAfter(caretRun, true)) {
            caretRun->moveCaret(6);
            caretRun = next;
            next->setCaretOffset(0);
        }
    }
    holdPosts_ = false;
    cleanUp();
    if (savedLevel > 0)
        level = savedLevel;
    cellMode = savedCellMode;
    if (nodes && !target->deleted)
        currentElement = target;
    else if (nodes && made && !made->deleted)
        currentElement = made;
    else
        computeCurrentElement(nodes ? 0 : 1);
    detachImageMapIfGone(target);
    lastPostedElement = nullptr;
    postElementPath();
    postSelectionState();
    setModified(1);
    return 0;
}

// ---- inserting at the caret

// The selection's boxes go; the runs at its ends keep what lay outside it.
void Box::deleteSelection()
{
    if (!anchorRun || anchorRun == caretRun)
        return;
    Cdata* anchor = anchorRun;
    const bool forward = selectionDirection != 0;
    anchor->insertNodes(kInsertReplaceChildren, nullptr, nullptr, nullptr);
    anchor->setSelected(0);
    for (Element* b = nextOfKind(anchor, TezELM_END, forward); b && b != caretRun;) {
        Element* following = nullptr;
        if (b->selected) {
            if (isRun(b)) {
                static_cast<Cdata*>(b)->insertNodes(kInsertReplaceChildren, nullptr, nullptr, nullptr);
                b->setSelected(0);
            } else {
                b->setSelected(0);
                if (!isCell(b->kind) || (b->parent && b->parent->selected))
                    b->markDeleted();
            }
        } else if (isListKind(b->kind) && b->firstChild && !b->firstChild->next && b->firstChild->selected) {
            b->markDeleted();
        }
        following = nextOfKind(b, TezELM_END, forward);
        b = following;
    }
    caretRun->insertNodes(kInsertReplaceChildren, nullptr, nullptr, nullptr);
    caretRun->setSelected(0);
    Element* common = caretRun->findAncestor(anchor);
    if (caretRun->parent != common && !anchor->deleted) {
        const bool toStart = selectionDirection == 0;
        if (toStart || anchor->parent == common) {
            caretRun->moveCaret(6);
            caretRun = anchor;
            anchor->setCaretOffset(toStart ? 0 : anchor->textLength());
        }
    }
    anchorRun = nullptr;
}

// Where a placeholder text goes into a node: after its last child or as its
// only child. Whether the node takes text.
static bool placeInto(ElemBase* n, ElemBase* placeholder)
{
    const int kind = n->kind;
    if (kind == TezELM_TEXTAREA || kind == TezELM_SELECT || kind == TezELM_APPLET || kind == TezELM_SCRIPT ||
        !Gardener::CanContain(kind, TezELM_CDATA))
        return false;
    appendChild(n, placeholder);
    return true;
}

int Box::insertAtCaret(int op, ElemBase* nodes)
{
    if (mode != EditorMode || !caretRun) {
        Gardener::DeleteTree(nodes);
        return -1;
    }
    takeUndoSnapshot();
    hideMarks();
    if (anchorRun && anchorRun != caretRun)
        deleteSelection();

    Element* rowOrCell = nullptr;
    bool placeholderAdded = false;
    bool placeholderSibling = false;
    int advance = 0;
    if (nodes && !nodes->firstChild && !isText(nodes)) {
        const int k = nodes->kind;
        if (k == TezELM_TR || k == TezELM_CAPTION || isCell(k)) {
            const bool wantsRow = !isCell(k);
            for (Element* a = caretRun->parent; a && a != this; a = a->parent) {
                if (wantsRow ? a->kind == TezELM_TR : isCell(a->kind)) {
                    rowOrCell = a;
                    break;
                }
            }
            if (rowOrCell && op == kInsertAtCaret) {
                if (Cdata* last = lastRunIn(rowOrCell)) {
                    caretRun->moveCaret(6);
                    caretRun = last;
                    last->setCaretOffset(last->textLength());
                }
            } else if (rowOrCell) {
                if (Cdata* first = static_cast<Cdata*>(rowOrCell->findByKind(kSearchDescendants, TezELM_CDATA))) {
                    caretRun->moveCaret(6);
                    caretRun = first;
                    first->setCaretOffset(0);
                }
            }
        } else if (k == TezELM_LI || k == TezELM_DT || k == TezELM_DD) {
            const int list = k == TezELM_LI ? TezELM_LI : TezELM_DL;
            for (Element* a = caretRun->parent; a && a != this && a->kind != list; a = a->parent) {
                if (a->kind == TezELM_TABLE) {
                    if (isRun(a->next)) {
                        caretRun->moveCaret(6);
                        caretRun = static_cast<Cdata*>(a->next);
                        caretRun->setCaretOffset(0);
                    }
                    break;
                }
            }
        }
    }
    const bool rowBefore = rowOrCell && op == kInsertBeforeCaret;
    // A lone text goes into the caret's run: the run stays, and no run
    // beside it is made that the clean-up would have to merge.
    const bool loneText = nodes && isText(nodes) && !nodes->next;
    if (nodes && !rowBefore && !rowOrCell) {
        if (!(isText(nodes) && !nodes->next))
            nodes = filterInsertion(nodes);
        advance = caretRun->insertedLength(nodes);
        // A placeholder gives an element that would hold no text a run for
        // the caret, taken out again once the caret is in it.
        ElemBase* target = lastNode(nodes);
        const bool singleFont = nodes->kind == TezELM_FONT && !nodes->next && nodes->firstChild;
        while (target && !singleFont && target->firstChild) {
            const int k = target->kind;
            if (k == TezELM_TEXTAREA || k == TezELM_SELECT || k == TezELM_APPLET || k == TezELM_SCRIPT ||
                ((k == TezELM_DT || k == TezELM_DD) && !target->firstChild))
                break;
            target = lastNode(target->firstChild);
        }
        if (target && !isText(target)) {
            ElemBase* placeholder = newText("_");
            // A new item at the very start of an item's text: the
            // placeholder stays in front, where the caret is.
            Element* item = enclosing(caretRun, TezELM_LI, this);
            bool beforeItem = item && nodes->kind == TezELM_LI && !nodes->next && !nodes->firstChild &&
                              caretRun->caretOffset() == 0;
            for (Cdata* r = runAfter(caretRun, false); beforeItem && r && r->isDescendantOf(item);
                 r = runAfter(r, false))
                beforeItem = r->textLength() == 0;
            if (beforeItem) {
                placeholder->next = nodes;
                nodes->prev = placeholder;
                nodes = placeholder;
                placeholderSibling = true;
            } else if (!placeInto(target, placeholder) &&
                       !(target->firstChild && placeInto(target->firstChild, placeholder))) {
                placeholder->parent = target->parent;
                placeholder->next = target->next;
                placeholder->prev = target;
                if (target->next)
                    target->next->prev = placeholder;
                target->next = placeholder;
                placeholderSibling = true;
            }
            placeholderAdded = true;
            advance += 1;
        }
    }

    // The caret moves more than once below; what it leads to is posted
    // once, at the end.
    holdPosts_ = true;
    Cdata* before = caretRun;
    const bool raise = nodes && caretRun->parent == this;
    int result = 0;
    if (rowBefore) {
        if (nodes->kind == TezELM_TR || nodes->kind == TezELM_CAPTION)
            appendChild(nodes, makeElement(TezELM_TD));
        result = rowOrCell->parent->insertNodes(kInsertReplaceChildren, nodes, rowOrCell->prev, rowOrCell);
    } else if (raise) {
        result = insertNodes(kInsertReplaceChildren, nodes, caretRun, caretRun->next);
        cleanupLevel += 1;
    } else {
        // Also measured from the canvas's start, for a caret run that the
        // insertion takes apart.
        const int start = loneText ? 0 : caretDocumentOffset() - std::max(0, caretRun->caretOffset());
        result = caretRun->insertNodes(kInsertReplaceChildren, nodes, nullptr, nullptr);
        nodes = nullptr;
        if (result < 0) {
            placeholderAdded = false;
            advance = 0;
        }
        const int target = std::max(0, caretRun->caretOffset()) + advance;
        if (caretRun->deleted) {
            caretRun->moveCaret(6);
            caretRun = nullptr;
            currentElement = nullptr;
            setCaretDocumentOffset(start + target);
        } else {
            setCaretDocumentOffset(target);
        }
    }
    anchorRun = nullptr;
    if (result < 0)
        postRefusal(result);
    if (rowBefore)
        moveCaret(0, 0);
    else if (rowOrCell)
        moveCaret(1, 0);
    else if (raise && result >= 0)
        setCaretDocumentOffset(std::max(0, before->caretOffset()) + advance);
    if (before != caretRun && before->caretOffset() >= 0)
        before->moveCaret(6);

    if (placeholderAdded && result >= 0 && caretRun) {
        caretRun->deleteChar(1);
        // The element the placeholder's run was wrapped in goes again, and
        // the caret to the run before it, where its parent holds text: in
        // the canvas as in a form or a cell (left behind, the empty element
        // would be saved and dropped by the next load).
        Element* p = caretRun->parent;
        if (placeholderSibling && caretRun->textLength() == 0 && !caretRun->prev && !caretRun->next && p &&
            p != this && p->parent && p->parent->canContain(TezELM_CDATA)) {
            moveCaret(0, 0);
            p->markDeleted();
        }
    }
    holdPosts_ = false;
    // Typing removes no wrappers at the first level: for a lone text there
    // is nothing to clean up then, and the walk over the whole document
    // is saved on every keystroke.
    if (!(loneText && !raise && cleanupLevel - localEdit < 1 && result >= 0))
        cleanUp();
    if (raise)
        cleanupLevel -= 1;
    detachImageMapIfGone(nullptr);
    computeCurrentElement(1);
    postElementPath();
    postSelectionState();
    setModified(1);
    return result < 0 ? result : 0;
}

// ---- preparing a fragment

namespace {

// What encloses a node of a fragment being walked.
struct Level {
    ElemBase* node;
    int blocks;         // elements a B cannot hold
    ElemBase* anchor;   // the outermost A
    int forms;
};

bool isToggle(int kind)
{
    return kind == TezELM_B || kind == TezELM_I || kind == TezELM_TT || kind == TezELM_U || kind == TezELM_S ||
           kind == TezELM_STRIKE;
}

// The walk of a fragment in document order, with the levels of the nodes
// above the current one.
struct FragmentWalk {
    std::vector<Level> path;

    Level context() const { return path.empty() ? Level{nullptr, 0, nullptr, 0} : path.back(); }
    ElemBase* parentNode() const { return path.empty() ? nullptr : path.back().node; }

    // The node after n: into its children unless skipping them, else the
    // next sibling of n or of the nearest level that has one.
    ElemBase* step(ElemBase* n, bool enter)
    {
        if (enter && n->firstChild) {
            const Level up = context();
            path.push_back(Level{n, up.blocks + (Gardener::CanContain(TezELM_B, n->kind) ? 0 : 1),
                                 up.anchor ? up.anchor : (n->kind == TezELM_A ? n : nullptr),
                                 up.forms + (n->kind == TezELM_FORM ? 1 : 0)});
            return n->firstChild;
        }
        while (!n->next) {
            if (path.empty())
                return nullptr;
            n = path.back().node;
            path.pop_back();
        }
        return n->next;
    }
};

} // namespace

ElemBase* Box::filterInsertion(ElemBase* nodes)
{
    if (!nodes)
        return nodes;
    // The styles the caret already stands in are not doubled, unless the
    // fragment is that one style alone.
    bool noted[TezELM_END] = {};
    for (int k : {TezELM_B, TezELM_I, TezELM_TT, TezELM_U, TezELM_S, TezELM_STRIKE}) {
        const bool single = !nodes->next && nodes->kind == k;
        noted[k] = !single && caretRun && enclosing(caretRun, k, this) != nullptr;
    }
    ElemBase* list = nodes;
    FragmentWalk walk;
    for (ElemBase* n = list; n;) {
        if (isToggle(n->kind) && noted[n->kind] && walk.context().blocks == 0) {
            ElemBase* up = walk.parentNode();
            ElemBase* children = takeChildren(n);
            ElemBase* after = children ? children : walk.step(n, false);
            replaceNode(n, children, up, &list);
            delete n;
            n = after;
            continue;
        }
        n = walk.step(n, true);
    }

    // Form controls do not stand in links: a control and what follows it
    // move out after the link.
    walk.path.clear();
    for (ElemBase* n = list; n;) {
        ElemBase* a = walk.context().anchor;
        if (isControl(n->kind) && a) {
            size_t at = 0;
            while (at < walk.path.size() && walk.path[at].node != a)
                ++at;
            ElemBase* from = walk.parentNode();
            ElemBase* last = lastNode(n);
            if (n->prev)
                n->prev->next = nullptr;
            else if (from)
                from->firstChild = nullptr;
            n->prev = nullptr;
            ElemBase* outer = at > 0 ? walk.path[at - 1].node : nullptr;
            for (ElemBase* c = n; c; c = c->next)
                c->parent = outer;
            last->next = a->next;
            if (a->next)
                a->next->prev = last;
            a->next = n;
            n->prev = a;
            walk.path.resize(at);
        }
        n = walk.step(n, true);
    }

    bool looseControl = false;
    walk.path.clear();
    for (ElemBase* n = list; n && !looseControl; n = walk.step(n, true))
        looseControl = isControl(n->kind) && walk.context().forms == 0;
    if (looseControl && !(caretRun && enclosing(caretRun, TezELM_FORM, this))) {
        ElemBase* form = makeElement(TezELM_FORM);
        appendChildren(form, list);
        list = form;
    }
    return list;
}

// ---- the clean-up after edits

// What one clean-up learnt of the children of each parent it looked at:
// a child that holds content (not marked deleted, and no empty run without
// the caret). Marking boxes deleted, which is all the clean-up does to the
// tree, only ever takes such children away, so the search for another one
// goes on from the one that was lost: a paragraph of thousands of empty
// elements is cleaned up in one walk, not in one walk per element.
struct Box::ContentSeen {
    std::unordered_map<const Element*, Element*> of;
    // Read back, a blank alone in a parent whose other children were not
    // all empty when it was looked at: once they are, it goes too.
    std::unordered_map<const Element*, Cdata*> blankIn;
};

Element* Box::emptyWrapper(Cdata* run) { return emptyWrapper(run, nullptr, caretRun, false); }

Element* Box::emptyWrapper(Cdata* run, ContentSeen* seen, const Cdata* held, bool asRead)
{
    // Read back, a run of blanks alone in a block outside PRE is no text.
    const auto blankOutsidePre = [this](const Cdata* r) {
        const Element* parent = r->parent;
        if (!parent || keepsBlankBeside(parent->kind) || enclosing(const_cast<Cdata*>(r), TezELM_PRE, this))
            return false;
        for (int i = 0; i < r->textLength(); ++i)
            if (!isAsciiSpace(r->text[i]))
                return false;
        return true;
    };
    const auto othersEmpty = [](const Cdata* r) {
        for (const Element* s = r->parent->firstChild; s; s = s->next)
            if (s != r && !s->deleted && !isEmptyRun(s))
                return false;
        return true;
    };
    if (!run || run == held)
        return nullptr;
    if (run->textLength() != 0) {
        if (!asRead || !blankOutsidePre(run))
            return nullptr;
        if (!othersEmpty(run)) {
            if (seen)
                seen->blankIn[run->parent] = run;
            return nullptr;
        }
    }
    const auto holdsContent = [held](const Element* s) { return !s->deleted && !(isEmptyRun(s) && s != held); };
    // Besides the box itself, only empty runs without the caret and boxes
    // that go.
    const auto onlyEmptyBeside = [&](Element* box) {
        // Most often a neighbour tells.
        if ((box->prev && holdsContent(box->prev)) || (box->next && holdsContent(box->next)))
            return false;
        Element* first = box->parent->firstChild;
        Element* known = nullptr;
        if (seen) {
            known = seen->of[box->parent];
            if (known && known != box && holdsContent(known))
                return false;
        }
        // From the last child known to hold content to the end, then from
        // the start up to it.
        const auto contentBetween = [&](Element* from, Element* to) {
            for (Element* s = from; s != to; s = s->next) {
                if (s != box && holdsContent(s)) {
                    if (seen)
                        seen->of[box->parent] = s;
                    return true;
                }
            }
            return false;
        };
        Element* from = known ? known : first;
        return !contentBetween(from, nullptr) && !contentBetween(first, from);
    };
    const auto stops = [this](Element* e) {
        if (!e || e == this || isCell(e->kind))
            return true;
        if (e->kind == TezELM_A) {
            const Anchor* a = static_cast<const Anchor*>(e);
            return a->name.Length() > 0 || e->klass.Length() > 0;
        }
        return false;
    };
    if (!run->parent || stops(run->parent) || !onlyEmptyBeside(run))
        return nullptr;
    Element* candidate = run->parent;
    while (candidate->parent && !stops(candidate->parent) && onlyEmptyBeside(candidate))
        candidate = candidate->parent;
    return candidate;
}

int Box::cleanUp()
{
    const bool wrappers = cleanupLevel - localEdit >= 1;
    // What the clean-up changes outside the child a typed edit changed
    // needs the whole canvas laid out again, and a part of an undo
    // snapshot that does not cover it made whole.
    const auto changing = [this](Element* box) {
        if (typedEdit_ && childHolding(box) != typedChild_)
            typedEdit_ = false;
        settleUndoParts(box);
    };
    ContentSeen seen;
    Cdata* run = runAfter(this, true);
    while (run) {
        if (wrappers) {
            if (Element* wrapper = emptyWrapper(run, &seen, caretRun, false)) {
                changing(wrapper);
                detachImageMapIfGone(wrapper);
                wrapper->markDeleted();
                localEdit = 0;
                Element* before = wrapper->prev;
                run = before && isRun(before) && !before->deleted ? static_cast<Cdata*>(before)
                                                                    : runAfter(wrapper, true);
                continue;
            }
        }
        // Adjacent runs become one; the run with the caret is the one kept.
        for (Element* f = run->next;;) {
            while (f && f->deleted)
                f = f->next;
            if (!isRun(f))
                break;
            Cdata* following = static_cast<Cdata*>(f);
            if (following == anchorRun || run == anchorRun)
                break;
            changing(run);
            changing(following);
            if (following == caretRun) {
                following->insertText(run->text, run->textLength(), 1);
                run->markDeleted();
                run = following;
            } else {
                run->insertText(following->text, following->textLength(), 0);
                following->markDeleted();
            }
            f = following->next;
        }
        run = runAfter(run, true);
    }
    return 0;
}

std::vector<Element*> Box::wrappersALoadDrops()
{
    std::vector<Element*> found;
    if (cleanupLevel < 1)
        return found;
    // Each one found counts as gone for the search that goes on, as in the
    // clean-up; the flags are the caller's to put back.
    ContentSeen seen;
    for (Cdata* run = runAfter(this, true); run;) {
        Element* wrapper = emptyWrapper(run, &seen, nullptr, true);
        if (!wrapper) {
            run = runAfter(run, true);
            continue;
        }
        for (;;) {
            wrapper->deleted = 1;
            found.push_back(wrapper);
            // A blank alone looked at before it, beside it, may read as
            // empty now that it goes, and take their parent along.
            const auto waiting = seen.blankIn.find(wrapper->parent);
            if (waiting == seen.blankIn.end())
                break;
            Cdata* blank = waiting->second;
            seen.blankIn.erase(waiting);
            Element* outer = blank->deleted ? nullptr : emptyWrapper(blank, &seen, nullptr, true);
            if (!outer)
                break;
            wrapper = outer;
        }
        Element* before = wrapper->prev;
        if (before && isRun(before) && !before->deleted) {
            run = static_cast<Cdata*>(before);
            continue;
        }
        run = runAfter(wrapper, true);
        while (run && run->isDescendantOf(wrapper))
            run = runAfter(run, true);
    }
    for (Element* e : found)
        e->deleted = 0;
    return found;
}

void Box::detachImageMapIfGone(Element* removed)
{
    if (!imageMap)
        return;
    const auto reaches = [removed](Element* b) {
        return b && (b->deleted || (removed && (b == removed || b->isDescendantOf(removed))));
    };
    if (reaches(mapImage) || reaches(mapAnchor))
        setImageMapMode(nullptr);
}
