/*
 * Implements the common base of the boxes in the display tree: linking and deleting children,
 * inheriting colours and fonts, and storing the rectangles a box occupies. Layout, realize and
 * draw each pass down the tree, and realize is also where boxes marked as deleted are unlinked and
 * freed. Two global counters record changes to IDs and to child lists, so each routine that alters
 * the tree must advance them. Fragments live in a store that keeps a single one in place and moves
 * to a heap array for more.
 */
#include "tez/disp/Element.h"

#include "tez/base/ElemBase.h"
#include "tez/base/Gardener.h"
#include "tez/base/NewArray.h"
#include "tez/base/Parser.h"
#include "tez/disp/Cell.h"
#include "tez/disp/Display.h"
#include "tez/disp/FloatContext.h"
#include "tez/disp/NodeList.h"
#include "w2/wCanvas.h"
#include "w2/wColor.h"
#include "w2/wFont.h"
#include "w2/wScroll.h"
#include "w2/wWidget.h"

#include <algorithm>
#include <cstring>
#include <new>

long Element::live = 0;
ElemBase* Element::following = nullptr;
// Advances when an ID is set, or when a box with the holdsIds mark is linked, unlinked or
// destroyed. Whoever remembers the number can tell that an earlier search by ID may be out of
// date.
unsigned long Element::idChanges = 0;
unsigned long Element::childChanges = 0;

long Element::liveCount() { return live; }

// The new box inherits the parent's context and takes over ownNode, but it is not yet in the
// parent's child list; linkChildAfter does that.
Element::Element(Element* parentBox, ElemBase* ownNode)
    : node(ownNode), parent(parentBox), deleted(0), editable(0), selected(0), creatingChildren(0), searchBoundary(0)
{
    ++live;
    if (node) {
        kind = node->kind;
        // Every box class takes its element's ID and CLASS, by which the
        // display interface and the style look-up know it.
        takeIdentity(node);
        node->boxLink = node->serial;
    }
    if (answersIds())
        holdsIds = 1;
    if (parent) {
        display = parent->display;
        resources = parent->resources;
        window = parent->window;
        editable = parent->editable;
        floatContext = parent->floatContext;
    }
}

// Frees what the box owns but does not touch its siblings or parent, so a linked box must go
// through unlinkChild first.
Element::~Element()
{
    // Children still linked go with their parent: a replaced document must
    // not leave the boxes below its first level (and their windows) behind.
    deleteChildren();
    if (holdsIds)
        ++idChanges;
    delete node;
    delete foreground;
    delete background;
    delete font;
    --live;
}

// ---- the three passes

int Element::layout(const LineSegment* segments, int count)
{
    for (Element* c = firstChild; c; c = c->next)
        c->layout(segments, count);
    return 0;
}

int Element::realize()
{
    Element* c = firstChild;
    while (c) {
        c->realize();
        // The next sibling is read after the child's realize, which may change the list, and
        // before the child is freed.
        Element* following = c->next;
        if (c->deleted) {
            unlinkChild(c);
            deleteChild(c);
        }
        c = following;
    }
    return 0;
}

int Element::draw(const wRect* clip)
{
    for (Element* c = firstChild; c; c = c->next)
        c->draw(clip);
    return 0;
}

// ---- attributes and properties

int Element::setAttribute(const char* name, const char* value)
{
    if (!name || !*name)
        return -1;
    // The element writes back what the box now holds.
    if (Str::CompareNoCase(name, "id") == 0) {
        setId(value);
        // The node gets the box's stored text rather than value, so a null value ends as the same
        // empty ID in both.
        if (node)
            node->id = id;
        return 0;
    }
    if (Str::CompareNoCase(name, "class") == 0) {
        klass = value;
        if (node)
            node->klass = klass;
        return 0;
    }
    return -1;
}

int Element::getAttribute(Str& out, const char*)
{
    out = "";
    return 0;
}

int Element::setProperty(const char* name, const char* value)
{
    if (!name || !*name)
        return -1;
    const bool isForeground = Str::CompareNoCase(name, "fgcolor") == 0;
    if (!isForeground && Str::CompareNoCase(name, "bgcolor") != 0)
        return -1;
    if (!resources)
        return -1;
    // A reference to the field itself, so one path serves both colours. The old colour goes even
    // if the new name cannot be resolved, and an empty value returns the box to the inherited
    // colour.
    wColor*& own = isForeground ? foreground : background;
    delete own;
    own = nullptr;
    if (value && *value) {
        wColor* made = new (std::nothrow) wColor;
        if (made && made->fromName(resources, Display::colorValue(display, value)))
            own = made;
        else
            delete made;
    }
    // The effective colour is looked up again, because after a removal it may come from an
    // ancestor.
    const wColor* color = nullptr;
    if (isForeground)
        getColors(&color, nullptr);
    else
        getColors(nullptr, &color);
    if (color && window)
        window->setColors(isForeground ? color : nullptr, isForeground ? nullptr : color);
    return 0;
}

// ---- the tree

Element* Element::firstSibling()
{
    Element* e = this;
    while (e->prev)
        e = e->prev;
    return e;
}

Element* Element::lastSibling()
{
    Element* e = this;
    while (e->next)
        e = e->next;
    return e;
}

int Element::isDescendantOf(const Element* box)
{
    if (!box)
        return 0;
    for (const Element* a = parent; a; a = a->parent) {
        if (a == box)
            return 1;
    }
    return 0;
}

// Finds the nearest box strictly above both. If this box is itself an ancestor of the other, the
// result still lies above this box.
Element* Element::findAncestor(const Element* box)
{
    if (!box)
        return nullptr;
    for (Element* a = parent; a; a = a->parent) {
        for (const Element* b = box->parent; b; b = b->parent) {
            if (a == b)
                return a;
        }
    }
    return nullptr;
}

// Only marks the subtree; the memory goes in the parent's next realize, so pointers held during an
// operation stay valid. The flag is set before the children are visited, so each child sees a
// deleted parent and the cell measures are dropped once, at the top.
int Element::markDeleted()
{
    // The top of what goes: the cells around it lose a part of their content.
    if (parent && !parent->deleted)
        Cell::dropMeasures(parent);
    displayType = kDisplayNone;
    deleted = 1;
    FloatContext::noteDeletion();
    ++childChanges;
    for (Element* c = firstChild; c; c = c->next)
        c->markDeleted();
    return 0;
}

int Element::setSelected(int flag)
{
    selected = flag != 0;
    return 0;
}

int Element::canContain(int childKind)
{
    // A canvas holds a whole document, PLAINTEXT included.
    if (kind == TezELM_IML && childKind == TezELM_PLAINTEXT)
        return 1;
    if (!display || !display->writer())
        return 0;
    return Gardener::CanContain(kind, childKind);
}

int Element::reloadFonts()
{
    if (font)
        loadFont();
    for (Element* c = firstChild; c; c = c->next)
        c->reloadFonts();
    return 0;
}

int Element::deleteChild(Element* box)
{
    delete box;
    return 0;
}

// The box keeps its pointer and still deletes the node in its destructor; the caller only gets a
// node with its links cut.
ElemBase* Element::detachNode()
{
    if (!node)
        return nullptr;
    detachElementNode(node);
    return node;
}

int Element::deleteChildren()
{
    if (holdsIds && firstChild)
        ++idChanges;
    if (firstChild)
        ++childChanges;
    Element* c = firstChild;
    // The list is emptied before any child is deleted, so code run by a dying child finds no
    // half-freed siblings through the parent.
    firstChild = nullptr;
    while (c) {
        Element* following = c->next;
        c->prev = c->next = nullptr;
        deleteChild(c);
        c = following;
    }
    return 0;
}

// Each colour is resolved separately: a box with its own background but no foreground fills in the
// first and asks the parent for the second alone. On -1 at the root, a colour already found has
// still been written.
int Element::getColors(const wColor** fg, const wColor** bg)
{
    if (fg && foreground)
        *fg = foreground;
    if (bg && background)
        *bg = background;
    const wColor** missingFg = fg && !foreground ? fg : nullptr;
    const wColor** missingBg = bg && !background ? bg : nullptr;
    if (!missingFg && !missingBg)
        return 0;
    if (!parent)
        return -1;
    return parent->getColors(missingFg, missingBg);
}

int Element::getFont(const wFont** out)
{
    if (!out)
        return -1;
    if (font) {
        *out = font;
        return 0;
    }
    if (!parent)
        return -1;
    return parent->getFont(out);
}

ElemBase* Element::parseMarkup(const char* text)
{
    if (!display || !display->parser())
        return nullptr;
    ElemBase* nodes = display->parser()->ParseFragment(text);
    for (ElemBase* n = nodes; n; n = n->next)
        n->parent = nullptr;
    return nodes;
}

int Element::freeNodes(ElemBase* nodes)
{
    // On -1 nothing was freed and the nodes remain the caller's.
    if (!display || !display->writer())
        return -1;
    Gardener::DeleteTree(nodes);
    return 0;
}

char* Element::toMarkup(ElemBase* nodes)
{
    if (!display || !display->writer())
        return nullptr;
    return display->writer()->Write(nodes);
}

int Element::detachElementNode(ElemBase* n)
{
    if (!n)
        return -1;
    n->next = n->prev = n->parent = n->firstChild = nullptr;
    return 0;
}

int Element::registerFloat()
{
    if (!floatContext || fragmentsCount != 1)
        return -1;
    if (displayType != kDisplayLeftFloat && displayType != kDisplayRightFloat)
        return -1;
    return floatContext->append(displayType, this, fragments[0].w, fragments[0].h) ? 0 : -1;
}

// ---- the forwarders

wColor* Element::forwardGetStyleColor(const char* name) { return getStyleColor(name); }

int Element::forwardGetColors(const wColor** fg, const wColor** bg) { return getColors(fg, bg); }

int Element::forwardGetFont(const wFont** out) { return getFont(out); }

// ---- fragments

const Fragment& Element::fragment(int index)
{
    // Shared by all calls with a bad index and reset each time, so such a caller reads zeros.
    static Fragment zero;
    if (index >= 0 && index < fragmentsCount)
        return fragments[index];
    zero = Fragment{};
    return zero;
}

int Element::setFragmentPos(wPoint point, int index)
{
    if (index < 0 || index >= fragmentsCount)
        return -1;
    // A negative coordinate means leave it: (-1, 20) moves only y. setFragmentSize treats width
    // and height alike.
    if (point.x >= 0)
        fragments[index].x = point.x;
    if (point.y >= 0)
        fragments[index].y = point.y;
    return 0;
}

int Element::setFragmentSize(wSize size, int index)
{
    if (index < 0 || index >= fragmentsCount)
        return -1;
    if (size.width >= 0)
        fragments[index].w = size.width;
    if (size.height >= 0)
        fragments[index].h = size.height;
    return 0;
}

wSize Element::fragmentSize(int index)
{
    if (index < 0 || index >= fragmentsCount)
        return wSize{};
    return wSize{fragments[index].w, fragments[index].h};
}

int Element::fragmentAscent(int index)
{
    return index >= 0 && index < fragmentsCount ? fragments[index].ascent : 0;
}

int Element::fragmentCount() { return fragmentsCount; }

void Element::resizeFragments(int n)
{
    // An unchanged count reuses the storage and only clears it. Old values are not kept in either
    // case.
    if (n == fragmentsCount) {
        for (int i = 0; i < n; ++i)
            fragments[i] = Fragment{};
        return;
    }
    fragmentsCount = fragments.resize(n) ? n : 0;
}

// ---- the fragment store

Fragment* FragmentStore::array() const
{
    // With capacity_ above 1 the bytes of slot_ hold a pointer to the array, otherwise a Fragment.
    // Copying the bytes avoids reading the slot through a wrong type.
    Fragment* entries;
    std::memcpy(&entries, slot_, sizeof entries);
    return entries;
}

void FragmentStore::adopt(Fragment* entries, int capacity)
{
    // The old array dies here, so callers must copy from it before they adopt. A null array falls
    // back to the single fragment in place.
    release();
    if (entries && capacity > 1) {
        std::memcpy(slot_, &entries, sizeof entries);
        capacity_ = capacity;
    } else {
        new (slot_) Fragment();
        capacity_ = 0;
    }
}

void FragmentStore::release()
{
    if (capacity_ > 1)
        delete[] array();
    capacity_ = 0;
}

int FragmentStore::grow(int count)
{
    const int room = capacity();
    // Guarantees room for one more entry after count: with room 4, a count of 3 changes nothing
    // and a count of 4 gives 8.
    if (count < room)
        return room;
    const int grown = room * 2;
    Fragment* bigger = newArrayOrDie<Fragment>(size_t(grown));
    std::copy(data(), data() + count, bigger);
    adopt(bigger, grown);
    return grown;
}

void FragmentStore::fit(int count)
{
    if (capacity_ <= 1 || count >= capacity_ || count < 1)
        return;
    if (count == 1) {
        // Taken by value, because adopt frees the array and then reuses the slot for the fragment
        // in place.
        const Fragment first = array()[0];
        adopt(nullptr, 0);
        *inPlace() = first;
        return;
    }
    Fragment* fitted = newArrayOrDie<Fragment>(size_t(count));
    std::copy(array(), array() + count, fitted);
    adopt(fitted, count);
}

bool FragmentStore::resize(int n)
{
    if (n <= 1) {
        adopt(nullptr, 0);
        return true;
    }
    Fragment* entries = new (std::nothrow) Fragment[size_t(n)];
    adopt(entries, n);
    return entries != nullptr;
}

void Element::setOnlyFragment(const Fragment& f)
{
    // If the box has several fragments the count stays, and only the first is overwritten.
    if (fragmentsCount < 1)
        resizeFragments(1);
    if (fragmentsCount >= 1)
        fragments[0] = f;
}

// ---- helpers

void Element::takeIdentity(const ElemBase* from)
{
    if (!from)
        return;
    setId(from->id);
    klass = from->klass;
}

const char* Element::tagName() const
{
    // A canvas in a mode carries the kind of the display interface's
    // canvases and keeps its element's name.
    if (kind == TezELM_IML && (!node || node->kind != TezELM_IML))
        return ElemBase::TagName(TezELM_CANVAS);
    return ElemBase::TagName(kind);
}

void Element::buildChildren()
{
    if (!node)
        return;
    insertNodes(kInsertReplaceChildren, takeChildren(node), nullptr, nullptr);
}

void Element::setId(const char* text)
{
    if (!text)
        text = "";
    // An unchanged ID must not advance idChanges. The length test catches a stored zero byte, at
    // which strcmp would stop.
    if (std::strcmp(id, text) == 0 && id.Length() == static_cast<int>(std::strlen(text)))
        return;
    id.assign(text);
    noteIds();
}

void Element::noteIds()
{
    // Counted even when the box is already marked, since its ID may differ now. The marks are not
    // taken back by unlinkChild, so a mark means only that IDs may be below.
    ++idChanges;
    // Every ancestor of a marked box is marked: the climb ends at the first
    // marked one.
    for (Element* e = this; e && !e->holdsIds; e = e->parent)
        e->holdsIds = 1;
}

void Element::linkChildAfter(Element* p, Element* box)
{
    if (box->holdsIds)
        noteIds();
    ++childChanges;
    box->parent = this;
    box->prev = p;
    // Read before p->next or firstChild is overwritten below, or the rest of the list would be
    // lost. A null p puts the box first.
    box->next = p ? p->next : firstChild;
    if (box->next)
        box->next->prev = box;
    if (p)
        p->next = box;
    else
        firstChild = box;
}

// Frees nothing and leaves box->parent as it was; the caller either deletes the box or links it
// elsewhere.
void Element::unlinkChild(Element* box)
{
    if (box->holdsIds)
        ++idChanges;
    ++childChanges;
    if (box->prev)
        box->prev->next = box->next;
    else if (firstChild == box)
        firstChild = box->next;
    if (box->next)
        box->next->prev = box->prev;
    box->prev = box->next = nullptr;
}

Element* Element::lastChild() const { return firstChild ? firstChild->lastSibling() : nullptr; }

int Element::depth() const
{
    int n = 0;
    for (const Element* a = parent; a; a = a->parent)
        ++n;
    return n;
}

wCanvas* Element::canvas() const { return dynamic_cast<wCanvas*>(window); }

wRect Element::shownArea(wCanvas* c)
{
    const wSize size = c->size();
    if (wScroll* view = dynamic_cast<wScroll*>(c)) {
        const wPoint offset = view->position();
        // The scroll position is negated to get the visible corner: a position of (0, -120) in a
        // 300 by 200 window gives an area starting at y 120.
        return wRect{-offset.x, -offset.y, size.width, size.height};
    }
    return wRect{0, 0, size.width, size.height};
}
