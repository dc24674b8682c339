/*
 * Keeps the box of a UL, OL, DL, DIR or MENU element and gives its items what they share: marker,
 * start number, indent and whether they are menu entries. The menu question is settled in the
 * constructor before any child is built, because items ask for it as they are made. Layout sets
 * the nesting depth before the items are laid out, since their default marker depends on it, and
 * afterwards pulls up the definitions of a compact DL. Editing either changes the list in place or
 * moves its contents to a neighbouring list or the parent.
 */
#include "tez/disp/boxes/List.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/Cdata.h"
#include "tez/disp/NodeList.h"
#include "tez/disp/boxes/Item.h"
#include "tez/disp/NodeData.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Both tables must keep the order of the marker codes, because markerOfType and typeOfMarker
// convert by adding or subtracting the index.
const char* const kUnorderedTypes[] = {"disc", "circle", "square"};
const char* const kOrderedTypes[] = {"1", "a", "A", "i", "I"};

bool isEmptyRun(const Element* box)
{
    return box && !box->deleted && box->kind == TezELM_CDATA && static_cast<const Cdata*>(box)->textLength() == 0;
}

bool isJoinable(const Element* box)
{
    return box && !box->deleted && (box->kind == TezELM_UL || box->kind == TezELM_OL);
}

const Str& typeOf(const ElemBase* n)
{
    // Static because a reference to it is returned and has to outlive the call.
    static const Str none;
    switch (n->kind) {
    case TezELM_UL: return static_cast<const ElemUL*>(n)->type;
    case TezELM_OL: return static_cast<const ElemOL*>(n)->type;
    default: return none;
    }
}

// Whether a canvas of any kind encloses the box: a page's lists never make
// menus of the window it is shown in.
bool insideCanvas(Element* box)
{
    for (Element* a = box->parent; a; a = a->parent) {
        if (a->kind == TezELM_IML || a->kind == TezELM_CANVAS)
            return true;
    }
    return false;
}

} // namespace

bool isListKind(int kind)
{
    return kind == TezELM_UL || kind == TezELM_OL || kind == TezELM_DL || kind == TezELM_DIR || kind == TezELM_MENU;
}

// Unordered names match without case, ordered ones with case, as "a" and "A" are different
// notations. "I" at index 4 gives kMarkerDecimal + 4. An unknown TYPE, or one of the other list
// kind, gives kMarkerNone.
int markerOfType(int listKind, const char* type)
{
    if (!type || !*type)
        return kMarkerNone;
    if (listKind == TezELM_UL) {
        for (int i = 0; i < 3; ++i) {
            if (Str::CompareNoCase(type, kUnorderedTypes[i]) == 0)
                return kMarkerDisc + i;
        }
    } else if (listKind == TezELM_OL) {
        for (int i = 0; i < 5; ++i) {
            if (std::strcmp(type, kOrderedTypes[i]) == 0)
                return kMarkerDecimal + i;
        }
    }
    return kMarkerNone;
}

// The reverse of markerOfType. A code that does not belong to the list kind gives an empty text,
// so the exported element carries no TYPE.
const char* typeOfMarker(int listKind, int marker)
{
    if (listKind == TezELM_UL && marker >= kMarkerDisc && marker <= kMarkerSquare)
        return kUnorderedTypes[marker - kMarkerDisc];
    if (listKind == TezELM_OL && marker >= kMarkerDecimal && marker <= kMarkerUpperRoman)
        return kOrderedTypes[marker - kMarkerDecimal];
    return "";
}

List::List(Element* parent, ElemBase* n) : Block(parent, n)
{
    if (kind == TezELM_UL && n && !insideCanvas(this)) {
        const bool bar = typeOf(n).CompareNoCase("menubar") == 0;
        // A UL below a plain or toggle entry does not count, since those leave menuState at 0.
        const bool inMenuItem = parent && parent->kind == TezELM_LI && static_cast<Item*>(parent)->menuState != 0;
        menuList = bar || inMenuItem;
    }
    if (menuList)
        displayType = kDisplayNone;
    insertNodes(kInsertReplaceBox, n, nullptr, nullptr);
    if (!menuList)
        loadMargins();
    // Must follow the menuList decision and the margins: the items read the one and a DD may raise
    // the other while it is built.
    buildChildren();
}

// The items go while the list is still one: they look at it as they die.
List::~List() { deleteChildren(); }

// ---- building

int List::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    if (op == kInsertReplaceBox)
        return nodes ? rebuild(nodes) : remove();
    if (op == kInsertReplaceChildren && !nodes && !menuList && editable) {
        // An emptied list keeps an item to type into.
        nodes = kind == TezELM_DL ? joinNodes(new ElemDT, new ElemDD)
                                  : new ElemLI;
    }
    return Block::insertNodes(op, nodes, after, before);
}

int List::rebuild(ElemBase* given)
{
    // Only the first node rebuilds the list; what came with it goes.
    if (given != node)
        Gardener::DeleteTree(popNode(given));
    if (given->kind != kind) {
        // UL, OL, DIR and MENU may change into one another because they share LI items. A DL has
        // DT and DD items, so a change to or from it is refused, the node freed and the list left
        // alone.
        if (!isListKind(given->kind) || given->kind == TezELM_DL || kind == TezELM_DL) {
            Gardener::DeleteTree(given);
            return -1;
        }
        // The list takes the new kind in place and keeps its items: the
        // new element stands for the old one.
        Gardener::DeleteTree(takeChildren(given));
        delete node;
        node = given;
        node->boxLink = node->serial;
        kind = given->kind;
    }
    // After a change of kind, given and node are the same, so the attributes are read in place and
    // the block at the end, which would free the node, is skipped.
    setId(given->id);
    klass = given->klass;
    switch (kind) {
    case TezELM_UL:
        markerType = static_cast<unsigned char>(markerOfType(kind, static_cast<ElemUL*>(given)->type));
        break;
    case TezELM_OL: {
        const ElemOL* ol = static_cast<ElemOL*>(given);
        markerType = static_cast<unsigned char>(markerOfType(kind, ol->type));
        // A START that is absent, zero or negative counts as 1.
        start = std::max(1, attributeNumber(ol->start));
        break;
    }
    case TezELM_DL:
        compact = static_cast<ElemDL*>(given)->compact.Length() > 0;
        break;
    default:
        break;
    }
    if (given != node) {
        adoptFields(node, given);
        Gardener::DeleteTree(given);
    }
    return 0;
}

// Removing the list: its items join a list beside it that only an empty
// text run separates from it, or the list dissolves into their contents.
int List::remove()
{
    const bool joinable = kind == TezELM_UL || kind == TezELM_OL;
    // The list before is tried first and takes the items at its end; the one after takes them at
    // its front, so the reading order is kept. A UL may join an OL and the other way round.
    if (joinable && isEmptyRun(prev) && isJoinable(prev->prev)) {
        prev->prev->insertNodes(kInsertLast, exportNodes(kExportChildren, 1), nullptr, nullptr);
        markDeleted();
        return 0;
    }
    if (joinable && isEmptyRun(next) && isJoinable(next->next)) {
        next->next->insertNodes(kInsertFirst, exportNodes(kExportChildren, 1), nullptr, nullptr);
        markDeleted();
        return 0;
    }
    const int parentKind = parent ? int(parent->kind) : int(TezELM_END);
    // A list nested directly in an item is not dissolved into it here; Block handles its removal.
    if ((joinable && parentKind == TezELM_LI) ||
        (kind == TezELM_DL && (parentKind == TezELM_DT || parentKind == TezELM_DD)))
        return Block::insertNodes(kInsertReplaceBox, nullptr, nullptr, nullptr);
    ElemBase* content = nullptr;
    bool first = true;
    // Items give only their content, other children are exported whole. A break goes before each
    // item except at the very start, so items A, B and C become A, break, B, break, C.
    for (Element* c = firstChild; c; c = c->next) {
        if (c->deleted)
            continue;
        const bool item = c->kind == TezELM_LI || c->kind == TezELM_DD || c->kind == TezELM_DT;
        if (!first && item)
            content = joinNodes(content, new ElemBR);
        content = joinNodes(content, c->exportNodes(item ? kExportChildren : kExportWhole, 1));
        first = false;
    }
    // Without a parent the collected nodes have no taker and are freed, and the list stays.
    if (!parent) {
        Gardener::DeleteTree(content);
        return -1;
    }
    parent->insertNodes(kInsertReplaceChildren, content, prev, this);
    markDeleted();
    return 0;
}

ElemBase* List::exportNodes(int mode, int copy)
{
    if (mode != kExportOwn)
        return Block::exportNodes(mode, copy);
    ElemBase* out = exportedNode(node, copy, id, klass);
    if (!out)
        return nullptr;
    if (kind == TezELM_UL) {
        static_cast<ElemUL*>(out)->type = typeOfMarker(kind, markerType);
    } else if (kind == TezELM_OL) {
        ElemOL* ol = static_cast<ElemOL*>(out);
        ol->type = typeOfMarker(kind, markerType);
        // A start of 1 is the default and is left out on saving.
        ol->start = start > 1 ? Str(start) : Str();
    }
    return out;
}

// ---- layout

int List::layout(const LineSegment* segments, int count)
{
    if (menuList)
        return 0;
    if (kind == TezELM_UL) {
        // Only UL ancestors count, so a UL inside an OL inside a UL has depth 2. The outer list
        // has set its own depth before its children are laid out.
        Element* up = findByKind(kSearchAncestors, TezELM_UL);
        nestingDepth = up ? static_cast<List*>(up)->nestingDepth + 1 : 1;
    }
    Block::layout(segments, count);
    if (kind == TezELM_DL && compact)
        moveCompactDefinitions();
    return 0;
}

// A definition whose term fits into the indent moves up onto the term's
// line; everything after it moves up by what that saved.
void List::moveCompactDefinitions()
{
    int shift = 0;
    Element* term = nullptr;
    const auto moveUp = [](Element* box, int by) {
        if (by != 0)
            box->setFragmentPos(wPoint{-1, box->fragment(0).y - by}, 0);
    };
    for (Element* c = firstChild; c; c = c->next) {
        if (c->deleted || c->displayType == kDisplayNone)
            continue;
        if (c->kind == TezELM_DT) {
            moveUp(c, shift);
            term = c;
            continue;
        }
        if (c->kind == TezELM_DD) {
            // Suppose the indent is 40 and a term 30 wide and 15 high stands at y 12, with its
            // definition, also 15 high, at y 27. The definition moves to 12 and shift becomes 15,
            // so a next term at 42 moves to 27.
            const Fragment& t = term ? term->fragment(0) : Fragment{};
            if (term && t.w <= indent()) {
                // Only the smaller height is saved, because what follows must still clear the
                // taller of the two.
                const int saved = std::min(t.h, c->fragment(0).h);
                c->setFragmentPos(wPoint{-1, t.y}, 0);
                shift += saved;
            } else {
                moveUp(c, shift);
            }
        }
        // Forgetting the term means only the definition directly after it can share its line; a
        // second one is just moved up by the shift.
        term = nullptr;
    }
    if (shift > 0 && fragmentsCount > 0)
        fragments[0].h = std::max(0, fragments[0].h - shift);
}

// A menu list has no place to move to, but entries replaced in it still go
// with their widgets.
int List::realize() { return menuList ? Element::realize() : Block::realize(); }

int List::draw(const wRect* clip) { return menuList ? 0 : Block::draw(clip); }

// The indent only grows: at 30 a request for 40 gives 40, and a later one for 25 leaves it at 40.
// Several definitions can therefore report in any order.
void List::raiseIndent(int n) { leftMargin = static_cast<short>(rightMargin + std::max(indent(), n)); }

int List::defaultMarker() const
{
    if (kind == TezELM_UL) {
        if (markerType <= kMarkerSquare)
            return markerType;
        // Without a TYPE the depth chooses: disc at the first level, circle at the second, square
        // from the third on.
        return nestingDepth <= 1 ? kMarkerDisc : nestingDepth == 2 ? kMarkerCircle : kMarkerSquare;
    }
    // Codes outside the letter and Roman range, kMarkerNone among them, come out as decimal.
    if (kind == TezELM_OL)
        return markerType >= kMarkerLowerAlpha && markerType <= kMarkerUpperRoman ? int(markerType) : int(kMarkerDecimal);
    return kMarkerNone;
}
