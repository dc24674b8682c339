// IdIndex: a display's boxes by ID, so that a look-up by ID does not walk
// the whole tree, which a page of a hundred thousand boxes makes as slow as
// laying a change out.
//
// It answers exactly as the walks do (Element::findInterfaceById, then
// Element::findById, from the root downwards): the first box in document
// order that the walk would meet and test, the forms and selection lists on
// the way told of the look-up as their own findById tells them. It holds
// every box of the tree with an ID in document order, deleted ones and
// those in the pages of canvases included, and decides at each look-up
// which of them the walk would reach: deleted marks, kinds, the editable
// flag and the fields of forms and lists are read then, so they may change
// freely. What it cannot see (a box with IDs below it linked, unlinked or
// destroyed, an ID changed) moves Element::idGeneration, after which the
// index is built again. A change is followed by a walk first, and the index
// is built at the second look-up of the same tree: a tree that changes
// between every two look-ups costs no more than it did.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_IDINDEX_H
#define QLM_TEZ_DISP_IDINDEX_H

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class Element;

class IdIndex {
public:
    // The window's own element with the id, else the first in the pages of
    // its editing canvases; `inPage` (may be null) tells which. Null for no
    // root or an empty id.
    Element* find(Element* root, const char* id, bool* inPage);

private:
    struct Entry {
        Element* box;
        size_t order;   // in document order
    };
    // How the walk meets a box: `called` when it runs the box's test (a
    // form or list then forgets its chosen field), `tested` when that test
    // may match, `fields` when it is the box's own findById, which answers
    // for a form's hidden fields and a list's options too.
    struct Reach {
        bool called = false;
        bool tested = false;
        bool fields = false;
    };

    bool current(Element* root) const;
    void build(Element* root);
    void add(Element* box, size_t& order);
    Element* lookUp(Element* root, const char* id, bool interface);
    static Reach reach(const Element* root, const Element* box, bool interface);

    Element* root_ = nullptr;
    unsigned long generation_ = 0;
    bool built_ = false;
    // The tree the last walk answered for: the next look-up of it builds.
    Element* walkedRoot_ = nullptr;
    unsigned long walkedGeneration_ = 0;
    std::unordered_map<std::string, std::vector<Entry>> boxes_;
    std::vector<Entry> answering_;   // forms and selection lists, in document order
};

#endif
