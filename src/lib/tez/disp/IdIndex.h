// IdIndex: a display's boxes by ID, so that a look-up by ID does not walk
// the whole tree, which a page of a hundred thousand boxes makes as slow as
// laying a change out.
//
// It answers exactly as the walks do (Element::findInterfaceById, then
// Element::findById, from the root downwards): the first box in document
// order that the walk would meet and test, the forms and selection lists on
// the way told of the look-up as their own findById tells them. For each of
// the two walks it holds every box with an ID that the walk could meet, in
// document order, deleted ones included (the window's own walk leaves the
// pages of editing canvases out), and decides at each look-up which of them
// the walk would reach: deleted marks, kinds, the editable flag and the
// fields of forms and lists are read then, so they may change freely. What
// it cannot see (a box with IDs below it linked, unlinked or destroyed, an
// ID changed) moves Element::idGeneration, after which the index is built
// again. A change is followed by a walk first, and the index is built at
// the second look-up of the same tree: a tree that changes between every
// two look-ups costs no more than it did.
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
    // How the walk meets a box: `called` when it runs the box's own
    // findById (a form or list then forgets its chosen field), `tested` when
    // the box's ID may match, `fields` when a form's hidden fields and a
    // list's options may match too; `pageAside` when the box is a canvas
    // whose page the walk passes over.
    struct Reach {
        bool called = false;
        bool tested = false;
        bool fields = false;
        bool pageAside = false;
    };
    // The boxes one of the two walks may meet: the window's own (the pages
    // of editing canvases left out, so that a change in a page costs the
    // window's look-ups no more than before), or the whole tree.
    struct Scope {
        explicit Scope(bool own) : interface(own) {}
        const bool interface;
        Element* root = nullptr;
        unsigned long generation = 0;
        bool built = false;
        // The tree the last walk answered for: the next look-up of it builds.
        Element* walkedRoot = nullptr;
        unsigned long walkedGeneration = 0;
        std::unordered_map<std::string, std::vector<Entry>> boxes;
        std::vector<Entry> answering;   // forms and selection lists, in document order
        std::vector<Element*> pagesLeftOut;   // the canvases whose pages are left out
    };

    static Element* find(Scope& scope, Element* root, const char* id);
    static bool current(const Scope& scope, Element* root);
    static void build(Scope& scope, Element* root);
    static void add(Scope& scope, Element* box, size_t& order, bool pagesAside);
    static Element* lookUp(const Scope& scope, Element* root, const char* id);
    static Reach reach(const Element* root, const Element* box, bool interface);

    Scope window_{true};
    Scope pages_{false};
};

#endif
