#include "tez/disp/IdIndex.h"

#include "tez/disp/Element.h"
#include "tez/disp/boxes/Form.h"
#include "tez/disp/boxes/Select.h"

#include <cstdint>

namespace {

// The page of an editing canvas, which a look-up of the window's own
// elements passes over.
bool isAside(const Element* e) { return e->kind == TezELM_IML && e->editable; }

// While an interface look-up passes the pages aside, these kinds alone are
// asked through their own findById.
bool askedByKind(const Element* e) { return e->kind == TezELM_FORM || e->kind == TezELM_SELECT; }

bool isAnswering(const Element* e) { return dynamic_cast<const Form*>(e) || dynamic_cast<const Select*>(e); }

} // namespace

Element* IdIndex::find(Element* root, const char* id, bool* inPage)
{
    if (!root || !id || !*id)
        return nullptr;
    Element* own = find(window_, root, id);
    if (inPage)
        *inPage = !own;
    return own ? own : find(pages_, root, id);
}

Element* IdIndex::find(Scope& scope, Element* root, const char* id)
{
    if (!current(scope, root)) {
        const unsigned long generation = Element::idGeneration();
        if (scope.walkedRoot != root || scope.walkedGeneration != generation) {
            scope.walkedRoot = root;
            scope.walkedGeneration = generation;
            return scope.interface ? root->findInterfaceById(kSearchDescendants, id)
                                   : root->findById(kSearchDescendants, id);
        }
        build(scope, root);
    }
    return lookUp(scope, root, id);
}

// A page left out must still be one that the walk passes over.
bool IdIndex::current(const Scope& scope, Element* root)
{
    if (!scope.built || root != scope.root || scope.generation != Element::idGeneration())
        return false;
    for (const Element* canvas : scope.pagesLeftOut) {
        if (!reach(root, canvas, true).pageAside)
            return false;
    }
    return true;
}

void IdIndex::build(Scope& scope, Element* root)
{
    scope.boxes.clear();
    scope.answering.clear();
    scope.pagesLeftOut.clear();
    scope.root = root;
    size_t order = 0;
    add(scope, root, order, scope.interface);
    scope.generation = Element::idGeneration();
    scope.built = true;
}

// The boxes of the scope in document order; the marks of what holds IDs
// are made exact on the way, so that a mark left by an ID since removed
// stops costing a rebuild at each move of its box. pagesAside: as in the
// walk, the pages of canvases are passed over below this box.
void IdIndex::add(Scope& scope, Element* box, size_t& order, bool pagesAside)
{
    const size_t mine = order++;
    const char* id = box->id;
    if (*id)
        scope.boxes[id].push_back(Entry{box, mine});
    if (isAnswering(box))
        scope.answering.push_back(Entry{box, mine});
    const bool top = box == scope.root;
    if (!top && pagesAside && isAside(box)) {
        scope.pagesLeftOut.push_back(box);
        return;
    }
    const bool asksItself = top ? !scope.interface : !pagesAside || askedByKind(box);
    bool holds = box->answersIds();
    for (Element* c = box->firstChild; c; c = c->next) {
        add(scope, c, order, pagesAside && !asksItself);
        holds = holds || c->holdsIds;
    }
    box->holdsIds = holds ? 1 : 0;
}

Element* IdIndex::lookUp(const Scope& scope, Element* root, const char* id)
{
    const bool interface = scope.interface;
    Element* hit = nullptr;
    bool hitAsksItself = false;
    size_t limit = SIZE_MAX;
    const auto found = scope.boxes.find(id);
    if (found != scope.boxes.end()) {
        for (const Entry& e : found->second) {
            const Reach r = reach(root, e.box, interface);
            if (r.tested) {
                hit = e.box;
                hitAsksItself = r.called;
                limit = e.order;
                break;
            }
        }
    }
    // The forms and lists the walk passes before it: each forgets its
    // chosen field or option, and the first with a hidden field of that
    // name or an option of that ID is the answer.
    for (const Entry& a : scope.answering) {
        if (a.order >= limit)
            break;
        const Reach r = reach(root, a.box, interface);
        if (!r.called)
            continue;
        bool answers = false;
        if (Form* f = dynamic_cast<Form*>(a.box)) {
            f->hiddenIndex = -1;
            answers = r.fields && f->hiddenNamed(id) >= 0;
        } else if (Select* s = dynamic_cast<Select*>(a.box)) {
            s->currentOption = -1;
            answers = r.fields && s->optionWithId(id) >= 0;
        }
        if (answers) {
            hit = a.box;
            hitAsksItself = true;
            break;
        }
    }
    // Its own look-up chooses the field or option, as in the walk.
    if (hit && hitAsksItself && isAnswering(hit))
        return hit->findById(kSearchDescendants, id);
    return hit;
}

// Follows the walk from the root down to the box: a deleted box ends it, as
// do a list (its options are not boxes) and, for an interface look-up, the
// page of a canvas.
IdIndex::Reach IdIndex::reach(const Element* root, const Element* box, bool interface)
{
    static std::vector<const Element*> path;
    path.clear();
    // A dialog's root has its owner's root for a parent: the climb ends at
    // the root.
    for (const Element* e = box; e; e = e->parent) {
        path.push_back(e);
        if (e == root)
            break;
    }
    Reach r;
    if (path.back() != root)
        return r;
    bool pagesAside = interface;
    for (size_t i = path.size(); i-- > 0;) {
        const Element* e = path[i];
        const bool top = e == root;
        if (!top && pagesAside && isAside(e)) {
            // The canvas's own ID alone counts, deleted or not.
            r.tested = r.pageAside = i == 0;
            return r;
        }
        // The box's own findById, or the plain walk (the root of an
        // interface look-up, and the boxes outside forms while it passes
        // the pages aside).
        const bool asksItself = top ? !interface : !pagesAside || askedByKind(e);
        if (i == 0) {
            r.called = asksItself;
            r.tested = !e->deleted;
            r.fields = asksItself && !e->deleted;
            return r;
        }
        if (e->deleted)
            return r;
        if (asksItself && dynamic_cast<const Select*>(e))
            return r;
        if (asksItself)
            pagesAside = false;
    }
    return r;
}
