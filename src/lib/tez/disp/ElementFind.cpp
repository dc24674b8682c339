// The searches of the box tree. findById, findByKind, findByWidget and
// findByElement walk the tree the same way and differ only in the test;
// findByPoint has a walk of its own.
#include "tez/disp/Element.h"

#include "tez/base/ElemBase.h"
#include "tez/disp/FloatContext.h"

#include <cstring>

struct Element::Match {
    enum What { Id, Kind, Widget, Serial } what;
    const char* id = nullptr;
    int kind = TezELM_END;
    wWidget* widget = nullptr;
    int serial = 0;
    // Set for a look-up of the window's own elements: the pages of editing
    // canvases are passed over.
    bool pagesAside = false;

    // findById and findByElement test the start box (and the top of each
    // descent) themselves and may return deleted boxes when walking; the
    // other two pass over deleted boxes.
    bool testsStart() const { return what == Id || what == Serial; }
};

bool Element::matches(const Match& m)
{
    switch (m.what) {
    case Match::Id:
        return id.Length() > 0 && std::strcmp(id, m.id) == 0;
    case Match::Kind:
        return m.kind == TezELM_END || kind == m.kind;
    case Match::Widget:
        return window == m.widget;
    case Match::Serial:
        return node && node->boxLink == m.serial;
    }
    return false;
}

// The page of an editing canvas is the user's: no element of the window
// that holds the canvas stands in it.
static bool aside(const Element* e, bool pagesAside)
{
    return pagesAside && e->kind == TezELM_IML && e->editable;
}

Element* Element::walkDescendants(const Match& m)
{
    if (deleted)
        return nullptr;
    if (m.testsStart() && matches(m))
        return this;
    for (Element* c = firstChild; c; c = c->next) {
        if (!m.testsStart()) {
            if (c->deleted)
                continue;
            if (c->matches(m))
                return c;
        }
        // A box may answer for ids that are not its own (the hidden fields
        // of a form, the options of a list), so an id search descends
        // through each box's own findById; one past the pages looks at an
        // editing canvas's own id alone, and keeps to its own walk below
        // every other box but those.
        Element* found = nullptr;
        if (aside(c, m.pagesAside))
            found = c->matches(m) ? c : nullptr;
        else if (m.what == Match::Id && (!m.pagesAside || c->kind == TezELM_FORM || c->kind == TezELM_SELECT))
            found = c->findById(kSearchDescendants, m.id);
        else
            found = c->walkDescendants(m);
        if (found)
            return found;
    }
    return nullptr;
}

// The box after `from` in document order (forward), or before it: the
// first (last) child unless the box is deleted, else the next (previous)
// sibling of the box or of the nearest ancestor that has one, never
// climbing out of a search boundary. Backwards, leaves come in reverse
// order while a container comes before its own children.
static Element* stepInOrder(Element* from, bool forward, bool pagesAside)
{
    if (from->firstChild && !from->deleted && !aside(from, pagesAside))
        return forward ? from->firstChild : from->firstChild->lastSibling();
    for (Element* e = from; e; e = e->parent) {
        if (e != from && e->searchBoundary)
            return nullptr;
        if (Element* sibling = forward ? e->next : e->prev)
            return sibling;
    }
    return nullptr;
}

Element* Element::walk(int direction, const Match& m)
{
    if (direction == kSearchDescendants) {
        if (m.testsStart())
            return walkDescendants(m);
        return deleted ? nullptr : walkDescendants(m);
    }
    if (direction < kSearchPrevious || direction > kSearchDescendants)
        return nullptr;
    if (m.testsStart() && !deleted && matches(m))
        return this;
    if (direction == kSearchAncestors) {
        for (Element* a = parent; a; a = a->parent) {
            if (a->matches(m))
                return a;
        }
        return nullptr;
    }
    Element* e = this;
    while ((e = stepInOrder(e, direction == kSearchNext, m.pagesAside))) {
        if (e->deleted && !m.testsStart())
            continue;
        if (e->matches(m))
            return e;
    }
    return nullptr;
}

Element* Element::findById(int direction, const char* wanted)
{
    if (!wanted || !*wanted)
        return nullptr;
    return walk(direction, Match{Match::Id, wanted});
}

Element* Element::findInterfaceById(int direction, const char* wanted)
{
    if (!wanted || !*wanted)
        return nullptr;
    Match m{Match::Id, wanted};
    m.pagesAside = true;
    return walk(direction, m);
}

Element* Element::findByKind(int direction, int wanted) { return walk(direction, Match{Match::Kind, nullptr, wanted}); }

Element* Element::findByWidget(int direction, wWidget* widget)
{
    return walk(direction, Match{Match::Widget, nullptr, TezELM_END, widget});
}

Element* Element::findByElement(int direction, int serial)
{
    return walk(direction, Match{Match::Serial, nullptr, TezELM_END, nullptr, serial});
}

static bool inside(const Fragment& f, wPoint p)
{
    return p.x >= f.x && p.x < f.x + f.w && p.y >= f.y - f.ascent && p.y < f.y - f.ascent + f.h;
}

static Element* searchFloats(FloatEntry* entry, wPoint p)
{
    for (; entry; entry = entry->next) {
        if (!entry->box || entry->box->deleted)
            continue;
        if (p.x >= entry->x && p.x < entry->x + entry->width && p.y >= entry->y && p.y < entry->y + entry->height) {
            if (Element* found = entry->box->findByPoint(kSearchDescendants, p))
                return found;
        }
    }
    return nullptr;
}

Element* Element::findByPoint(int direction, wPoint p)
{
    bool in = false;
    for (int i = 0; i < fragmentsCount && !in; ++i)
        in = inside(fragments[i], p);
    if (direction == kSearchAncestors) {
        if (in && !deleted)
            return this;
        return parent ? parent->findByPoint(kSearchAncestors, p) : nullptr;
    }
    if (direction != kSearchDescendants || deleted)
        return nullptr;
    if (parent && floatContext && floatContext != parent->floatContext) {
        if (Element* found = searchFloats(floatContext->leftHead(), p))
            return found;
        if (Element* found = searchFloats(floatContext->rightHead(), p))
            return found;
    }
    if (in || kind == TezELM_TR) {
        for (Element* c = firstChild; c; c = c->next) {
            if (Element* found = c->findByPoint(kSearchDescendants, p))
                return found;
        }
    }
    return in ? this : nullptr;
}
