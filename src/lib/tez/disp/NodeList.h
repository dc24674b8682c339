// Small operations on sibling lists of element nodes (linked by next and
// prev), as the boxes take nodes apart and put them together while they
// build themselves. A list is named by its first node; null is the empty
// list. Nodes passed in belong to the list they end up in.
#ifndef QLM_TEZ_DISP_NODELIST_H
#define QLM_TEZ_DISP_NODELIST_H

class ElemBase;

// The last node of a list.
ElemBase* lastNode(ElemBase* list);
// The list a followed by the list b; returns the head.
ElemBase* joinNodes(ElemBase* a, ElemBase* b);
// Takes the first node off a list; returns the rest.
ElemBase* popNode(ElemBase* list);
// Frees a node alone and puts its children in its place, in front of
// rest; returns the new head.
ElemBase* replaceByChildren(ElemBase* node, ElemBase* rest);
// Hangs a list under a node, after the children it has.
void appendChildren(ElemBase* parent, ElemBase* list);
// Takes a node's children off it (their parent links cleared).
ElemBase* takeChildren(ElemBase* node);

// A list built at its end, which it keeps, so that appending costs the
// same however long the list has grown.
struct NodeChain {
    ElemBase* head = nullptr;
    ElemBase* tail = nullptr;
    // Appends a list (null appends nothing).
    void append(ElemBase* list);
};

#endif
