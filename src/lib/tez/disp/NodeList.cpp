/*
 * Relinks nodes in place through next, prev, parent and firstChild, and frees only the node that
 * replaceByChildren dissolves. Each function takes the first node of a list, since prev is not
 * followed back to find a head.
 */
#include "tez/disp/NodeList.h"

#include "tez/base/ElemBase.h"

ElemBase* lastNode(ElemBase* list)
{
    while (list && list->next)
        list = list->next;
    return list;
}

ElemBase* joinNodes(ElemBase* a, ElemBase* b)
{
    if (!a)
        return b;
    if (b) {
        ElemBase* tail = lastNode(a);
        tail->next = b;
        b->prev = tail;
    }
    return a;
}

ElemBase* popNode(ElemBase* list)
{
    ElemBase* rest = list->next;
    list->next = nullptr;
    if (rest)
        rest->prev = nullptr;
    return rest;
}

ElemBase* takeChildren(ElemBase* node)
{
    ElemBase* children = node->firstChild;
    node->firstChild = nullptr;
    for (ElemBase* c = children; c; c = c->next)
        c->parent = nullptr;
    return children;
}

ElemBase* replaceByChildren(ElemBase* node, ElemBase* rest)
{
    // Taken off before the delete, so that no child keeps a parent link to the freed node.
    ElemBase* children = takeChildren(node);
    delete node;
    return joinNodes(children, rest);
}

void appendChildren(ElemBase* parent, ElemBase* list)
{
    for (ElemBase* c = list; c; c = c->next)
        c->parent = parent;
    parent->firstChild = joinNodes(parent->firstChild, list);
}

void NodeChain::append(ElemBase* list)
{
    if (!list)
        return;
    list->prev = tail;
    if (tail)
        tail->next = list;
    else
        head = list;
    // Only the appended list is walked, not what the chain already held.
    tail = lastNode(list);
}
