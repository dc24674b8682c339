// Building boxes from element nodes, with the repairs the editor relies on,
// exporting nodes back from boxes, and the box factory.
#include "tez/disp/Element.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/Box.h"
#include "tez/disp/Break.h"
#include "tez/disp/Cdata.h"
#include "tez/disp/Cell.h"
#include "tez/disp/Display.h"
#include "tez/disp/NodeList.h"
#include "tez/disp/boxes/Anchor.h"
#include "tez/disp/boxes/Applet.h"
#include "tez/disp/boxes/Comment.h"
#include "tez/disp/boxes/Emp.h"
#include "tez/disp/boxes/Font.h"
#include "tez/disp/boxes/Form.h"
#include "tez/disp/boxes/Group.h"
#include "tez/disp/boxes/Img.h"
#include "tez/disp/boxes/Input.h"
#include "tez/disp/boxes/Item.h"
#include "tez/disp/boxes/List.h"
#include "tez/disp/boxes/Para.h"
#include "tez/disp/boxes/Rule.h"
#include "tez/disp/boxes/Select.h"
#include "tez/disp/boxes/Spacer.h"
#include "tez/disp/boxes/Table.h"
#include "tez/disp/boxes/Text.h"

#include <new>
#include <vector>

namespace {

ElemBase* emptyText() { return new ElemCDATA(); }

bool isText(const ElemBase* n) { return n->kind == TezELM_CDATA; }
bool isEmptyText(const ElemBase* n) { return isText(n) && static_cast<const ElemCDATA*>(n)->text.Length() == 0; }

// Elements that need no text run beside them for the caret.
bool standsAlone(int kind) { return kind == TezELM_MAP || kind == TezELM_FRAMESET || kind == TezELM_FRAME; }

bool isToggling(int kind)
{
    return kind == TezELM_B || kind == TezELM_I || kind == TezELM_S || kind == TezELM_STRIKE || kind == TezELM_TT ||
           kind == TezELM_U;
}

bool isAnchorLike(int kind)
{
    return kind == TezELM_A || kind == TezELM_INPUT || kind == TezELM_SELECT || kind == TezELM_TEXTAREA;
}

bool isEmptyRun(const Element* box)
{
    return box->kind == TezELM_CDATA && static_cast<const Cdata*>(box)->textLength() <= 0;
}

// Items and table parts stay when a split empties them.
bool keepsWhenEmpty(int kind)
{
    return kind == TezELM_DD || kind == TezELM_DT || kind == TezELM_LI || kind == TezELM_TD || kind == TezELM_TH ||
           kind == TezELM_TR;
}

// A box that drops the nodes it cannot hold, taking their children in
// their place, instead of moving them out after itself: the body, a
// canvas, and a box being built while its parent builds its children.
bool dropsStrangers(const Element* box)
{
    return box->kind == TezELM_BODY || box->kind == TezELM_IML || (box->parent && box->parent->creatingChildren);
}

// What a box being built moves out to its parent, handed to the parent's
// building loop instead of a call back into the parent: nodes that keep
// moving out level by level (a style nested in itself a hundred thousand
// times) must not recurse once per level. The parent takes its entries as
// soon as the child it is building returns. User-interface thread only.
struct Deferred {
    Element* to;
    ElemBase* nodes;
};
std::vector<Deferred>& deferredSurplus()
{
    static std::vector<Deferred> pending;
    return pending;
}

} // namespace

// ---- insertNodes

int Element::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    switch (op) {
    case kInsertReplaceBox: {
        if (!parent) {
            Gardener::DeleteTree(nodes);
            return -1;
        }
        ElemBase* content = exportNodes(kExportChildren, 1);
        Element* p = prev;
        Element* n = next;
        if (!nodes) {
            parent->insertNodes(kInsertReplaceChildren, content, p, n);
            return 0;
        }
        // The new element takes over the box's content in place of any it
        // brought along. Text and the empty elements (BR, HR, IMG, ...)
        // hold no content: they replace the box and what the box held.
        Gardener::DeleteTree(nodes->firstChild);
        nodes->firstChild = nullptr;
        if (Gardener::CanContain(nodes->kind, TezELM_END))
            Gardener::DeleteTree(content);
        else
            appendChildren(nodes, content);
        parent->insertNodes(kInsertReplaceChildren, nodes, p, n);
        return 0;
    }
    case kInsertReplaceChildren:
        return replaceChildren(nodes, after, before);
    case kInsertBefore:
    case kInsertAfter:
        if (!nodes)
            return 0;
        if (!parent) {
            Gardener::DeleteTree(nodes);
            return -1;
        }
        return op == kInsertBefore ? parent->insertNodes(kInsertReplaceChildren, nodes, prev, this)
                                   : parent->insertNodes(kInsertReplaceChildren, nodes, this, next);
    case kInsertFirst:
        return insertNodes(kInsertReplaceChildren, nodes, nullptr, firstChild);
    case kInsertLast:
        if (!nodes)
            return 0;
        return insertNodes(kInsertReplaceChildren, nodes, lastChild(), nullptr);
    default:
        // Refused: the nodes were handed over, so they go.
        Gardener::DeleteTree(nodes);
        return -1;
    }
}

// In an editable container every element is flanked by text runs that can
// hold the caret.
ElemBase* Element::withCaretRuns(ElemBase* nodes, Element* p, Element* before)
{
    if (!editable || kind == TezELM_SCRIPT || !canContain(TezELM_CDATA))
        return nodes;
    if (!nodes)
        return emptyText();
    const bool afterText = p && !p->deleted && (p->kind == TezELM_CDATA || standsAlone(p->kind));
    if (!isText(nodes) && !afterText)
        nodes = joinNodes(emptyText(), nodes);
    // Two nodes that both move out of this box go together: a run between
    // them would part them (a term and a definition handed up to their
    // list would become two lists).
    const bool drops = dropsStrangers(this);
    const auto movesOut = [&](const ElemBase* n) { return !drops && !canContain(n->kind); };
    for (ElemBase* n = nodes; n->next; n = n->next) {
        if (isText(n) || isText(n->next) || standsAlone(n->kind) || (movesOut(n) && movesOut(n->next)))
            continue;
        ElemBase* run = emptyText();
        run->next = n->next;
        run->prev = n;
        n->next->prev = run;
        n->next = run;
        n = run;
    }
    ElemBase* last = lastNode(nodes);
    const bool textFollows = before && !before->deleted && before->kind == TezELM_CDATA;
    if (!isText(last) && !standsAlone(last->kind) && !textFollows)
        joinNodes(nodes, emptyText());
    return nodes;
}

// The nearest ancestor below the canvas or body that has the kind.
static bool ancestorOfKind(Element* box, int kind)
{
    for (Element* a = box->parent; a; a = a->parent) {
        if (a->kind == TezELM_IML || a->kind == TezELM_BODY)
            return false;
        if (a->kind == kind)
            return true;
    }
    return false;
}

int Element::replaceChildren(ElemBase* nodes, Element* after, Element* before)
{
    if ((after && after->parent != this) || (before && before->parent != this)) {
        Gardener::DeleteTree(nodes);
        return -1;
    }
    // The cells around a changed box measure again.
    Cell::dropMeasures(this);
    for (Element* c = after ? after->next : firstChild; c && c != before; c = c->next)
        c->markDeleted();
    Element* p = before ? before->prev : lastChild();
    nodes = withCaretRuns(nodes, p, before);
    if (!nodes)
        return 0;

    // Build boxes until a node does not belong here: that node and what
    // follows it (the surplus) move out after this box.
    ElemBase* surplus = nullptr;
    ElemBase* rest = nodes;
    const bool atBound = depth() + 1 >= kMaxDepth;
    while (rest && !surplus) {
        ElemBase* n = rest;
        rest = popNode(rest);
        if (!canContain(n->kind)) {
            if (dropsStrangers(this))
                rest = replaceByChildren(n, rest);
            else
                surplus = n;
            continue;
        }
        if (isAnchorLike(n->kind) && (kind == TezELM_A || findByKind(kSearchAncestors, TezELM_A))) {
            // Anchors do not nest and hold no form controls.
            surplus = n;
            continue;
        }
        if (isToggling(n->kind) && n->kind == kind) {
            // The same style inside switches it off for the node's content.
            ElemBase* content = takeChildren(n);
            delete n;
            surplus = content ? content : emptyText();
            continue;
        }
        if (isToggling(n->kind) && ancestorOfKind(this, n->kind)) {
            if (ElemBase* own = exportNodes(kExportOwn, 1)) {
                appendChildren(own, takeChildren(n));
                appendChildren(n, own);
                surplus = n;
                continue;
            }
        }
        if (n->firstChild && atBound) {
            // Too deep for the box tree: the element is built here with its
            // content after it; only the nesting is lost.
            if (display)
                display->noteTooDeep(n);
            rest = joinNodes(takeChildren(n), rest);
        }
        ElemBase* const outer = following;
        following = rest;
        Element* box = createChild(n);
        following = outer;
        if (!box) {
            rest = replaceByChildren(n, rest);
            continue;
        }
        linkChildAfter(p, box);
        p = box;
        std::vector<Deferred>& pending = deferredSurplus();
        while (!pending.empty() && pending.back().to == this) {
            ElemBase* moved = withCaretRuns(pending.back().nodes, box, nullptr);
            pending.pop_back();
            rest = joinNodes(moved, rest);
        }
    }
    if (!surplus)
        return 0;
    ElemBase* resume = splitOffResume(surplus, rest);
    return moveOut(surplus, resume, p, before);
}

// The surplus with the nodes that were still to come, less the resume run:
// the last unbroken run of them that this box can hold, which stays inside
// (in a copy of this box). Returns that run (null when there is none).
ElemBase* Element::splitOffResume(ElemBase* surplus, ElemBase* rest)
{
    ElemBase* resume = nullptr;
    for (ElemBase* n = rest; n; n = n->next) {
        if (!canContain(n->kind))
            resume = nullptr;
        else if (!resume)
            resume = n;
    }
    if (resume && resume->prev) {
        resume->prev->next = nullptr;
        resume->prev = nullptr;
    }
    if (resume == rest)
        rest = nullptr;
    joinNodes(surplus, rest);
    return resume;
}

int Element::moveOut(ElemBase* surplus, ElemBase* resume, Element* lastLinked, Element* before)
{
    if (resume) {
        bool onlyEmpty = true;
        for (ElemBase* n = resume; n && onlyEmpty; n = n->next)
            onlyEmpty = isEmptyText(n);
        const bool remainder = !resume->next && !resume->firstChild && resume->boxLink == kEmptyRemainderMark;
        if (onlyEmpty || remainder) {
            Gardener::DeleteTree(resume);
            resume = nullptr;
        }
    }
    Element* b = before;
    while (b && !b->deleted && isEmptyRun(b)) {
        b->markDeleted();
        b = b->next;
    }
    while (b && b->deleted)
        b = b->next;
    if (b || resume) {
        ElemBase* last = lastNode(surplus);
        if (last->kind != kind || kind == TezELM_A) {
            if (ElemBase* own = exportNodes(kExportOwn, 1)) {
                joinNodes(surplus, own);
                last = lastNode(own);
            }
        }
        appendChildren(last, resume);
        for (; b; b = b->next) {
            if (b->deleted)
                continue;
            if (ElemBase* copy = b->exportNodes(kExportWhole, 1)) {
                b->markDeleted();
                appendChildren(last, copy);
            }
        }
    }
    if (!keepsWhenEmpty(kind)) {
        bool live = false;
        for (Element* c = lastLinked; c && !live; c = c->prev)
            live = !c->deleted && !isEmptyRun(c);
        if (!live)
            markDeleted();
    }
    if (!parent) {
        Gardener::DeleteTree(surplus);
        return -1;
    }
    // A canvas wraps what it takes, so it gets the nodes through its own
    // insertNodes.
    if (parent->creatingChildren && parent->kind != TezELM_IML) {
        deferredSurplus().push_back(Deferred{parent, surplus});
        return 0;
    }
    return parent->insertNodes(kInsertReplaceChildren, surplus, this, next);
}

// ---- exportNodes

ElemBase* Element::exportNodes(int mode, int copy)
{
    switch (mode) {
    case kExportOwn: {
        if (!node)
            return nullptr;
        detachElementNode(node);
        if (!copy)
            return node;
        char* text = toMarkup(node);
        ElemBase* made = text ? parseMarkup(text) : nullptr;
        delete[] text;
        return made;
    }
    case kExportChildren: {
        // Joined at the list's end as it grows: a table of many rows is
        // exported in one pass.
        NodeChain list;
        for (Element* c = firstChild; c; c = c->next) {
            if (!c->deleted)
                list.append(c->exportNodes(kExportWhole, copy));
        }
        return list.head;
    }
    case kExportWhole: {
        ElemBase* own = exportNodes(kExportOwn, copy);
        ElemBase* children = exportNodes(kExportChildren, copy);
        if (!own)
            return children;
        appendChildren(own, children);
        return own;
    }
    default:
        return nullptr;
    }
}

// ---- the factory

namespace {

bool isDocumentCanvas(const ElemBase* node)
{
    const Str& type = static_cast<const ElemCANVAS*>(node)->type;
    const int n = type.Length();
    return n > 0 && (type[n - 1] == 'r' || type[n - 1] == 'R');
}

template <class T>
Element* make(Element* parent, ElemBase* node)
{
    return new (std::nothrow) T(parent, node);
}

} // namespace

Element* Element::createChild(ElemBase* n)
{
    if (!n)
        return nullptr;
    Element* (*maker)(Element*, ElemBase*) = nullptr;
    switch (n->kind) {
    case TezELM_A: maker = make<Anchor>; break;
    case TezELM_ADDRESS: case TezELM_BLOCKQUOTE: case TezELM_CENTER: case TezELM_DIV:
    case TezELM_H1: case TezELM_H2: case TezELM_H3: case TezELM_H4: case TezELM_H5: case TezELM_H6:
    case TezELM_NOFRAMES: case TezELM_P: case TezELM_PLAINTEXT: case TezELM_PRE:
        maker = make<Para>; break;
    case TezELM_APPLET: case TezELM_EMBED: maker = make<Applet>; break;
    case TezELM_AREA: case TezELM_FRAME: case TezELM_FRAMESET: case TezELM_MAP:
    case TezELM_SCRIPT: case TezELM_COMMENT: case TezELM_UNKNOWN:
        maker = make<Comment>; break;
    case TezELM_BODY: case TezELM_HEAD: case TezELM_HTML: return nullptr;
    case TezELM_BR: maker = make<Break>; break;
    case TezELM_CANVAS: maker = isDocumentCanvas(n) ? make<Box> : make<Group>; break;
    case TezELM_CAPTION: case TezELM_TD: case TezELM_TH: case TezELM_TR: maker = make<Cell>; break;
    case TezELM_DD: case TezELM_DT: case TezELM_LI: maker = make<Item>; break;
    case TezELM_DIR: case TezELM_DL: case TezELM_MENU: case TezELM_OL: case TezELM_UL: maker = make<List>; break;
    case TezELM_FONT: maker = make<Font>; break;
    case TezELM_FORM: case TezELM_ISINDEX: maker = make<Form>; break;
    case TezELM_HR: maker = make<Rule>; break;
    case TezELM_IMG: maker = make<Img>; break;
    case TezELM_INPUT: maker = make<Input>; break;
    case TezELM_SELECT: maker = make<Select>; break;
    case TezELM_SPACER: maker = make<Spacer>; break;
    case TezELM_TABLE: maker = make<Table>; break;
    case TezELM_TEXTAREA: maker = make<Text>; break;
    case TezELM_CDATA: maker = make<Cdata>; break;
    default: maker = make<Emp>; break;
    }
    creatingChildren = 1;
    Element* box = maker(this, n);
    creatingChildren = 0;
    return box;
}
