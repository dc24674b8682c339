/*
 * Turns an LI, DD or DT element into either a laid-out item with a marker or one menu widget of
 * the window, and the constructor settles which. A marker is worked out in layout from the item
 * before it, placed in realize once the content's baseline is known, and painted in draw, so the
 * three have to run in that order and items have to be laid out from first to last. A menu item
 * takes none of those steps: it is classified, given a widget, then finished with styles and
 * nested entries, and a choice by the user goes out as an action. The owning list holds what
 * siblings share, namely the indent, the first number, the default marker and the leader of the
 * current radio run.
 */
#include "tez/disp/boxes/Item.h"

#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/disp/Action.h"
#include "tez/disp/Appl.h"
#include "tez/disp/BoxPaint.h"
#include "tez/disp/Cdata.h"
#include "tez/disp/FloatContext.h"
#include "tez/disp/NodeList.h"
#include "tez/disp/Top.h"
#include "tez/disp/boxes/List.h"
#include "tez/disp/NodeData.h"
#include "w2/wCanvas.h"
#include "w2/wCheckButton.h"
#include "w2/wFont.h"
#include "w2/wMenu.h"
#include "w2/wPushButton.h"

#include <algorithm>
#include <climits>
#include <new>

namespace {

// The widest label an ordered list's marker column makes room for.
const char kSampleLabel[] = "W. ";

bool isItemKind(int kind) { return kind == TezELM_LI || kind == TezELM_DD || kind == TezELM_DT; }

// Exact equality of all four fields; a marker that moved by a single pixel counts as different and
// is painted again.
bool sameRect(const wRect& a, const wRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The kind is tested first, since only a text node may be cast to ElemCDATA.
bool isEmptyText(const ElemBase* n)
{
    return n->kind == TezELM_CDATA && static_cast<const ElemCDATA*>(n)->text.Length() == 0;
}

bool named(const Str& value, const char* word) { return value.CompareNoCase(word) == 0; }

// The Roman tables are indexed by a decimal digit, and digit 0 gives an empty string. The
// thousands stop at 3, which is why labelText brings a number down to 3999 at most before it looks
// here.
const char* const kThousands[] = {"", "m", "mm", "mmm"};
const char* const kHundreds[] = {"", "c", "cc", "ccc", "cd", "d", "dc", "dcc", "dccc", "cm"};
const char* const kTens[] = {"", "x", "xx", "xxx", "xl", "l", "lx", "lxx", "lxxx", "xc"};
const char* const kUnits[] = {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"};

} // namespace

// The menu steps come before insertNodes and finishMenu after it: the widget is chosen from the
// node's children, which finishMenu later takes away. An item outside a menu list goes on to
// margins and children instead.
Item::Item(Element* parent, ElemBase* n)
    : Block(parent, n), markerType(kMarkerNone), effectiveMarker(kMarkerNone)
{
    List* list = owningList();
    const bool inMenu = list && list->menuList && kind == TezELM_LI;
    if (inMenu) {
        displayType = kDisplayNone;
        classifyMenu();
        makeMenuWidget(list);
    }
    insertNodes(kInsertReplaceBox, n, nullptr, nullptr);
    if (inMenu) {
        finishMenu();
        return;
    }
    loadMargins();
    // With a left margin of 40 and a right margin of 0, the list is asked for an indent of at
    // least 40 and the DD keeps a left margin of 0, so the definition is not indented twice.
    if (kind == TezELM_DD && list && list->kind == TezELM_DL && leftMargin >= rightMargin) {
        // The definitions' indent becomes the list's, by which its terms
        // are outdented.
        list->raiseIndent(leftMargin - rightMargin);
        leftMargin = rightMargin;
    }
    buildChildren();
}

Item::~Item()
{
    // The list must not keep pointing at a dying leader, because the next radio entry made would
    // join the group through that item's window.
    if (List* list = owningList()) {
        if (list->radioLeader == this)
            list->setRadioLeader(nullptr);
    }
    if (isMenuItem()) {
        // The entries below go first: the widget would delete theirs too.
        deleteChildren();
        // Cleared because the base destructors still run after this and must not find a pointer to
        // a deleted widget.
        delete window;
        window = nullptr;
    }
}

// The cast relies on the kind alone: a parent whose kind is a list kind has to be a List. Null
// means the item has no parent or stands in something else, and callers test for it.
List* Item::owningList() const
{
    return parent && isListKind(parent->kind) ? static_cast<List*>(parent) : nullptr;
}

// ---- the menu of a window

// What the LI's children and TYPE make of it.
void Item::classifyMenu()
{
    // Only the first two children decide. A text directly followed by a UL is a labelled menu,
    // while a text followed by anything else is an entry, even if a UL comes later.
    const ElemBase* first = node ? node->firstChild : nullptr;
    const ElemBase* second = first ? first->next : nullptr;
    const Str& type = static_cast<const ElemLI*>(node)->type;
    if (first && first->kind == TezELM_CDATA) {
        label = static_cast<const ElemCDATA*>(first)->text;
        if (second && second->kind == TezELM_UL) {
            menuState = named(type, "helpbutton")   ? HelpMenu
                        : named(type, "popupmenu")  ? PopupMenu
                        : named(type, "hiddenmenu") ? HiddenMenu
                                                    : Submenu;
        } else if (named(type, "togglebutton")) {
            toggleKind = CheckEntry;
        } else if (named(type, "radiobutton")) {
            toggleKind = RadioEntry;
        } else {
            // A plain entry has neither a menu state nor a toggle kind, so this flag is what makes
            // isMenuItem true for it.
            pushEntry = 1;
            if (named(type, "closebutton")) {
                // A close entry stays a plain push entry; in addition its id is handed to the BODY
                // box above it. If there is no such ancestor, nothing is registered.
                if (Element* root = findByKind(kSearchAncestors, TezELM_BODY))
                    static_cast<Top*>(root)->setCloseButton(id);
            }
        }
    } else if (first && first->kind == TezELM_UL) {
        // Without a text of its own the menu gets a fixed label. Here a TYPE other than
        // "hiddenmenu" means a popup menu, whereas a labelled menu with an unknown TYPE becomes a
        // submenu.
        const bool hidden = named(type, "hiddenmenu");
        menuState = hidden ? HiddenMenu : PopupMenu;
        label = hidden ? "hidden" : "popup";
    } else {
        // Nothing (a separator) or something that is no label: a submenu
        // without one.
        menuState = Submenu;
    }
}

// On entry window is still the widget the new one is created under; on return it is the item's
// own. If the allocation fails it becomes null, which finishMenu and setProperty check for.
void Item::makeMenuWidget(List* list)
{
    wWidget* current = window;
    if (menuState != NotMenu) {
        wMenu* menu = new (std::nothrow) wMenu(current);
        if (menu) {
            if (label.Length() > 0)
                menu->setLabel(label);
            if (menuState == HelpMenu)
                menu->setHelpMenu(1);
            else if (menuState == PopupMenu)
                menu->setPopup(wMenu::PopupMenu, id.Length() > 0 ? id.Text() : nullptr);
            else if (menuState == HiddenMenu)
                menu->setPopup(wMenu::NoMenu, "hidden");
        }
        // A menu or separator ends a run of radio entries, as a check entry or a plain entry does
        // further down.
        list->setRadioLeader(nullptr);
        window = menu;
        return;
    }
    if (toggleKind != NoToggle) {
        wCheckButton* entry = new (std::nothrow) wCheckButton(current);
        if (entry) {
            entry->setLabel(label);
            entry->setClickCallback(toggleChosen, this);
            if (toggleKind == RadioEntry) {
                // A run of radio entries is one group; anything else
                // between them starts a new one.
                Item* leader = list->radioLeader;
                // For radio entries A and B, a separator, then C: A finds no leader and becomes
                // it, B joins A, the separator clears the leader, and C starts a second group. The
                // cast holds because only a radio entry is ever made leader here.
                entry->joinRadioGroup(leader ? static_cast<wCheckButton*>(leader->window) : nullptr);
                if (!leader)
                    list->setRadioLeader(this);
            } else {
                list->setRadioLeader(nullptr);
            }
        }
        window = entry;
        return;
    }
    wPushButton* entry = new (std::nothrow) wPushButton(current);
    if (entry) {
        entry->setLabel(label);
        entry->setClickCallback(entryChosen, this);
    }
    list->setRadioLeader(nullptr);
    window = entry;
}

// The item's styles, the widget made, and the children: an entry keeps
// only its label, a menu builds its nested list.
void Item::finishMenu()
{
    // Styles are judged by presence, so any value that is not empty disables or checks the item,
    // whatever the text says.
    if (window) {
        Str value;
        getStyle(value, "disabled");
        if (value.Length() > 0)
            window->enable(0);
        // Only entries take a "key"; a menu's is not looked up. The cast has to follow toggleKind,
        // as makeMenuWidget chose the widget's class by it.
        if (toggleKind != NoToggle || pushEntry) {
            getStyle(value, "key");
            if (value.Length() > 0) {
                if (toggleKind != NoToggle)
                    static_cast<wCheckButton*>(window)->setAccelerator(value);
                else
                    static_cast<wPushButton*>(window)->setAccelerator(value);
            }
        }
        if (toggleKind != NoToggle) {
            getStyle(value, "checked");
            if (value.Length() > 0)
                static_cast<wCheckButton*>(window)->setChecked(1);
        }
        // Created after its label, key and state are set, and before the nested list is built,
        // whose entries attach to this widget.
        window->create();
    }
    if (!node)
        return;
    // The children are detached from the node, so from here on this method has to free them or
    // pass them on. An entry has no use for them beyond its label, and without a widget nested
    // entries would have nothing to attach to.
    ElemBase* children = takeChildren(node);
    if (!window || menuState == NotMenu) {
        Gardener::DeleteTree(children);
        return;
    }
    // The leading text already became the label in classifyMenu; left in the chain it would be
    // built as a box inside the menu.
    if (children && children->kind == TezELM_CDATA) {
        ElemBase* rest = popNode(children);
        delete children;
        children = rest;
    }
    // The nested UL becomes a menu list because its constructor finds this item's menuState set,
    // so classification must be done by now.
    insertNodes(kInsertReplaceChildren, children, nullptr, nullptr);
}

// A checked entry sends its id as one argument. An entry being unchecked sends none, just like a
// plain entry, so the argument count is what tells the two states apart.
void Item::postChoice(bool checked)
{
    Appl* appl = Appl::instance();
    if (!appl)
        return;
    const Str argument(id);
    const Action action(display, id, kActionActivate, "", checked ? &argument : nullptr, checked ? 1 : 0,
                        kOriginWidget);
    appl->postAction(&action);
}

// The data pointer is the item that makeMenuWidget registered with the widget; the same holds for
// toggleChosen.
void Item::entryChosen(int, void* data) { static_cast<Item*>(data)->postChoice(false); }

void Item::toggleChosen(int checked, void* data) { static_cast<Item*>(data)->postChoice(checked != 0); }

// A null or empty value turns the property off. "disabled" ends here even for an item outside a
// menu, while "checked" changes the widget and is then passed on to Block as well.
int Item::setProperty(const char* name, const char* value)
{
    if (!name || !*name)
        return -1;
    const bool given = value && *value;
    if (Str::CompareNoCase(name, "disabled") == 0) {
        if (isMenuItem() && window)
            window->enable(given ? 0 : 1);
        return 0;
    }
    if (Str::CompareNoCase(name, "checked") == 0 && toggleKind != NoToggle && window)
        static_cast<wCheckButton*>(window)->setChecked(given ? 1 : 0);
    return Block::setProperty(name, value);
}

// ---- building

int Item::insertNodes(int op, ElemBase* nodes, Element* after, Element* before)
{
    // A node of another kind, such as a DT given to a DD, is not handled here and goes on to
    // Block.
    if (op == kInsertReplaceBox) {
        if (!nodes)
            return remove();
        if (nodes->kind == kind)
            return rebuild(nodes);
    }
    return Block::insertNodes(op, nodes, after, before);
}

// Takes over the attributes of the first node given and frees the rest of the chain. Both
// deletions are guarded by the comparison with node, since a node that already belongs to the box
// is read in place and has to survive.
int Item::rebuild(ElemBase* given)
{
    if (given != node)
        Gardener::DeleteTree(popNode(given));
    setId(given->id);
    klass = given->klass;
    if (kind == TezELM_LI) {
        const ElemLI* li = static_cast<const ElemLI*>(given);
        // The same TYPE text means different things in a UL and an OL, so the parent's kind goes
        // along. Without a parent no marker matches and the result is kMarkerNone.
        markerType = static_cast<unsigned char>(markerOfType(parent ? int(parent->kind) : int(TezELM_END), li->type));
        // A negative VALUE becomes 0, which layOutMarker takes as no VALUE.
        value = std::max(0, attributeNumber(li->value));
    }
    if (given != node) {
        adoptFields(node, given);
        Gardener::DeleteTree(given);
    }
    return 0;
}

// The nearest item before this one that is still there (of the same kind
// when only that will do).
Item* Item::previousItem(bool sameKind) const
{
    // Deleted boxes can still be linked among their siblings, so they are passed over; otherwise
    // numbering would continue from an item that is gone.
    for (Element* p = prev; p; p = p->prev) {
        if (!p->deleted && (sameKind ? p->kind == kind : isItemKind(p->kind)))
            return static_cast<Item*>(p);
    }
    return nullptr;
}

// Tries the item before it first and the place in front of the list second. In both cases the
// content is inserted elsewhere before the box is marked deleted. Outside a list the removal is
// left to Block.
int Item::remove()
{
    List* list = owningList();
    if (!list)
        return Block::insertNodes(kInsertReplaceBox, nullptr, nullptr, nullptr);
    ElemBase* content = exportNodes(kExportChildren, 1);
    // A single empty text run counts as no content, so removing a blank item adds no stray line
    // break to its neighbour.
    const bool nothing = !content || (!content->next && isEmptyText(content));
    if (Item* before = previousItem(false)) {
        if (!nothing)
            content = joinNodes(new ElemBR, content);
        before->insertNodes(kInsertLast, content, nullptr, nullptr);
        markDeleted();
        return 0;
    }
    // With nowhere to put the content, the exported nodes are freed and the item stays as it was.
    Element* around = list->parent;
    if (!around) {
        Gardener::DeleteTree(content);
        return -1;
    }
    if (!nothing && around->kind != TezELM_IML)
        content = joinNodes(new ElemBR, content);
    // list->prev and list are direct neighbours, so the content lands between them, just before
    // the list.
    around->insertNodes(kInsertReplaceChildren, content, list->prev, list);
    // Any other live child keeps the list, not only an item; boxes already deleted do not count.
    bool alone = true;
    for (Element* c = list->firstChild; c && alone; c = c->next)
        alone = c == this || c->deleted;
    if (alone)
        list->markDeleted();
    else
        markDeleted();
    return 0;
}

ElemBase* Item::exportNodes(int mode, int copy)
{
    if (mode != kExportOwn)
        return Block::exportNodes(mode, copy);
    ElemBase* out = exportedNode(node, copy, id, klass);
    if (!out)
        return nullptr;
    const List* list = owningList();
    if (kind == TezELM_LI && list) {
        ElemLI* li = static_cast<ElemLI*>(out);
        // Written from markerType, not effectiveMarker: a marker taken over from the item before
        // it or from the list must not turn into an explicit TYPE on saving. VALUE likewise
        // appears only if one was set, and only in an OL.
        li->type = typeOfMarker(list->kind, markerType);
        li->value = list->kind == TezELM_OL && value > 0 ? Str(value) : Str();
    }
    return out;
}

// ---- layout, realize, draw

Str Item::labelText(int n, int marker)
{
    Str text;
    if (n < 1)
        n = 1;
    if (marker == kMarkerLowerAlpha || marker == kMarkerUpperAlpha) {
        // Letters repeat after 26 instead of doubling: 26 gives 'z', 27 gives 'a' again and 28
        // gives 'b'.
        const int letter = n % 26 == 0 ? 25 : n % 26 - 1;
        text += static_cast<char>((marker == kMarkerLowerAlpha ? 'a' : 'A') + letter);
    } else if (marker == kMarkerLowerRoman || marker == kMarkerUpperRoman) {
        // Roman numbers start over after 3999, so 4000 is written as "i". For 1994 the digits 1,
        // 9, 9 and 4 pick "m", "cm", "xc" and "iv", giving "mcmxciv. ".
        int m = n % 3999;
        if (m == 0)
            m = 3999;
        text += kThousands[m / 1000];
        text += kHundreds[m / 100 % 10];
        text += kTens[m / 10 % 10];
        text += kUnits[m % 10];
        if (marker == kMarkerUpperRoman)
            text.ToUpper();
    } else {
        text = Str(n);
    }
    text += ". ";
    return text;
}

// The effective marker, the number and the marker's size from the item
// before this one, or from the list for the first.
void Item::layOutMarker()
{
    // Reads the effective marker and number of the previous item, which must therefore have been
    // laid out already in this pass.
    List* list = owningList();
    const int oldMarker = effectiveMarker;
    const int oldNumber = number;
    const wFont* f = nullptr;
    getFont(&f);
    int width = 0;
    int height = 0;
    const Item* before = kind == TezELM_LI && list ? previousItem(true) : nullptr;
    if (kind == TezELM_LI && list && list->kind == TezELM_UL) {
        // The item's own TYPE wins, then the previous item's marker, then the list's default. The
        // comparison depends on kMarkerNone being greater than kMarkerSquare.
        effectiveMarker = static_cast<unsigned char>(
            markerType <= kMarkerSquare ? markerType : before ? before->effectiveMarker : list->defaultMarker());
        number = 0;
        labelWidth = 0;
        // The marker takes a square as high as the font, or 8 without a font; draw uses only its
        // middle third.
        width = height = f ? f->height() : 8;
    } else if (kind == TezELM_LI && list && list->kind == TezELM_OL) {
        // In a list starting at 3 whose second item has VALUE 7, the items are numbered 3, 7, 8.
        // Marker codes outside the ordered range fall through to the previous item or the list.
        effectiveMarker = static_cast<unsigned char>(
            markerType >= kMarkerDecimal && markerType <= kMarkerUpperRoman ? markerType
            : before                                                      ? before->effectiveMarker
                                                                          : list->defaultMarker());
        // The largest int ends the numbering rather than wrapping round.
        number = value >= 1 ? value : before ? (before->number < INT_MAX ? before->number + 1 : INT_MAX) : list->start;
        if (f) {
            // The text is rebuilt only when marker or number changed, but it is measured each time
            // because the font may differ from the last layout.
            if (effectiveMarker != oldMarker || number != oldNumber || label.Length() == 0)
                label = labelText(number, effectiveMarker);
            labelWidth = f->textWidth(label, label.Length());
            width = std::max(labelWidth, f->textWidth(kSampleLabel, sizeof kSampleLabel - 1));
            height = f->height();
        } else {
            label = "";
            labelWidth = 0;
        }
    } else {
        // DT, DD and items of other lists get an empty marker rectangle, which makes draw skip the
        // marker.
        effectiveMarker = kMarkerNone;
        number = 0;
        labelWidth = 0;
    }
    // The flag is only raised here and stays up until draw has painted, so a change survives
    // several layouts in a row.
    if (effectiveMarker != oldMarker || number != oldNumber)
        forcedRedraw = 1;
    markerRect.width = width;
    markerRect.height = height;
}

int Item::layout(const LineSegment* segments, int count)
{
    if (isMenuItem())
        return 0;
    // Comes first because the marker's width decides the left margin used below.
    layOutMarker();
    if (kind == TezELM_DT && segments) {
        const List* list = owningList();
        const int d = list ? list->indent() : 0;
        LineSegment area = segments[0];
        // With an indent of 40, an area at x 40 and 300 wide becomes x 0 and 340 wide. A width of
        // 0 or less is left alone.
        area.x -= d;
        if (area.w > 0)
            area.w = std::max(1, area.w + d);
        int savedOrigin = 0;
        int savedWidth = 0;
        // The float context has to shift by the same amount as the area, or the term would be
        // fitted against the old left edge. It is put back afterwards for the boxes that follow.
        if (floatContext) {
            savedOrigin = floatContext->leftOrigin;
            savedWidth = floatContext->availableWidth;
            floatContext->leftOrigin -= d;
            if (floatContext->availableWidth > 0)
                floatContext->availableWidth += d;
        }
        Block::layout(&area, 1);
        if (floatContext) {
            floatContext->leftOrigin = savedOrigin;
            floatContext->availableWidth = savedWidth;
        }
    } else {
        // With a left margin of 10, a right margin of 0 and a marker 22 wide, the item is laid out
        // with 22 and then gets its 10 back. Keeping 22 would stop the indent from shrinking when
        // a later marker is narrower.
        const short saved = leftMargin;
        if (leftMargin - rightMargin < markerRect.width)
            leftMargin = static_cast<short>(rightMargin + markerRect.width);
        Block::layout(segments, count);
        leftMargin = saved;
    }
    // An item with little or no content still has to be high enough for its marker.
    if (fragmentsCount > 0) {
        const int least = topMargin + bottomMargin + 2 * frameWidth + markerRect.height;
        fragments[0].h = std::max(fragments[0].h, least);
    }
    return 0;
}

int Item::realize()
{
    // A menu rebuilt with new entries drops the old ones.
    if (isMenuItem())
        return Element::realize();
    if (fragmentsCount < 1)
        return Element::realize();
    Block::realize();
    const List* list = owningList();
    if (kind == TezELM_LI && list && (list->kind == TezELM_UL || list->kind == TezELM_OL)) {
        const Fragment& f = fragments[0];
        const wFont* font = nullptr;
        getFont(&font);
        const int ascent = font ? font->ascent() : 0;
        Element* first = firstChild;
        // The marker lines up with the first child that is present and has a fragment; deleted or
        // unplaced children say nothing about the first line.
        while (first && (first->deleted || first->fragmentCount() < 1))
            first = first->next;
        const int baseline = first ? first->fragment(0).y : INT_MIN;
        markerRect.x = f.x + frameWidth;
        // For a UL, y is the marker's top. With the box top at 100, no frame, an ascent of 12 and
        // the child's baseline at 118, it moves from 100 to 106.
        if (list->kind == TezELM_UL) {
            markerRect.y = f.y - f.ascent + frameWidth;
            if (first && baseline - ascent > markerRect.y)
                markerRect.y = baseline - ascent;
        } else {
            // For an OL, y is the baseline. The same numbers give 112 at first and then 118, the
            // child's own baseline. The marker only ever moves down from its starting place.
            markerRect.y = f.y - f.ascent + frameWidth + ascent;
            if (first && baseline > markerRect.y)
                markerRect.y = baseline;
        }
    }
    const bool drawn = drawnMarkerRect.width > 0 && drawnMarkerRect.height > 0;
    // An old marker is wiped when the item goes, must be repainted or has moved. Emptying the
    // remembered rectangle prevents a second wipe and makes draw see a difference for a marker
    // that has a size.
    if (drawn && (deleted || forcedRedraw || !sameRect(markerRect, drawnMarkerRect))) {
        clearInParentColors(this, wRect{lastRect.x + frameWidth, lastRect.y + frameWidth, drawnMarkerRect.width,
                                        lastRect.height - 2 * frameWidth});
        drawnMarkerRect = wRect{};
    }
    return 0;
}

int Item::draw(const wRect* clip)
{
    if (isMenuItem() || fragmentsCount < 1)
        return 0;
    const Fragment& f = fragments[0];
    // Rectangles that only touch do not overlap: an item ending at y 70 is skipped for a clip that
    // begins at 70.
    if (clip) {
        const int top = f.y - f.ascent;
        if (f.x >= clip->x + clip->width || clip->x >= f.x + f.w || top >= clip->y + clip->height ||
            clip->y >= top + f.h)
            return 0;
    }
    // The short way applies only without a clip; with one, the marker is painted again even if
    // nothing about it changed.
    const bool unchanged = !forcedRedraw && sameRect(markerRect, drawnMarkerRect) && selected == drawnSelected;
    if (!clip && unchanged)
        return Block::draw(clip);
    const List* list = owningList();
    wCanvas* target = list && kind == TezELM_LI && markerRect.width > 0 && markerRect.height > 0
                          ? canvasInColors(this)
                          : nullptr;
    if (target) {
        if (list->kind == TezELM_UL) {
            target->clearRect(markerRect);
            // Integer thirds put the shape in the middle of the square: a marker 15 wide at x 30
            // draws a shape 5 wide at x 35.
            const wRect third = {markerRect.x + markerRect.width / 3, markerRect.y + markerRect.height / 3,
                                 markerRect.width / 3, markerRect.height / 3};
            if (effectiveMarker == kMarkerDisc)
                target->drawEllipse(third, 1, 0, 1, 0);
            else if (effectiveMarker == kMarkerCircle)
                target->drawEllipse(third, 1, 0, 0, 0);
            else
                target->drawFrame(third, 1, 0, 0, 0);
        } else if (list->kind == TezELM_OL && label.Length() > 0) {
            const wFont* font = nullptr;
            getFont(&font);
            if (font)
                target->setFont(font);
            // Aligns the numbers on the right: a label 18 wide in a column of 30 starts 12 further
            // in.
            const int x = markerRect.x + std::max(0, markerRect.width - labelWidth);
            target->drawText(wPoint{x, markerRect.y}, label, label.Length(), 0);
        }
    }
    // Recorded even if no marker was painted, so that the next call without a clip can take the
    // short way.
    drawnMarkerRect = markerRect;
    drawnSelected = selected;
    forcedRedraw = 0;
    return Block::draw(clip);
}
