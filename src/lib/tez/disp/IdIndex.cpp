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
    if (!current(root)) {
        const unsigned long generation = Element::idGeneration();
        if (walkedRoot_ != root || walkedGeneration_ != generation) {
            walkedRoot_ = root;
            walkedGeneration_ = generation;
            Element* own = root->findInterfaceById(kSearchDescendants, id);
            if (inPage)
                *inPage = !own;
            return own ? own : root->findById(kSearchDescendants, id);
        }
        build(root);
    }
    Element* own = lookUp(root, id, true);
    if (inPage)
        *inPage = !own;
    return own ? own : lookUp(root, id, false);
}

bool IdIndex::current(Element* root) const
{
    return built_ && root == root_ && generation_ == Element::idGeneration();
}

void IdIndex::build(Element* root)
{
    boxes_.clear();
    answering_.clear();
    size_t order = 0;
    add(root, order);
    root_ = root;
    generation_ = Element::idGeneration();
    built_ = true;
}

// Every box, in document order; the marks of what holds IDs are made exact
// on the way, so that a mark left by an ID since removed stops costing a
// rebuild at each move of its box.
void IdIndex::add(Element* box, size_t& order)
{
    const size_t mine = order++;
    const char* id = box->id;
    if (*id)
        boxes_[id].push_back(Entry{box, mine});
    if (isAnswering(box))
        answering_.push_back(Entry{box, mine});
    bool holds = box->answersIds();
    for (Element* c = box->firstChild; c; c = c->next) {
        add(c, order);
        holds = holds || c->holdsIds;
    }
    box->holdsIds = holds ? 1 : 0;
}

Element* IdIndex::lookUp(Element* root, const char* id, bool interface)
{
    Element* hit = nullptr;
    bool hitAsksItself = false;
    size_t limit = SIZE_MAX;
    const auto found = boxes_.find(id);
    if (found != boxes_.end()) {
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
    for (const Entry& a : answering_) {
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
            r.tested = i == 0;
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
