// The chains of element copies the canvas exports around the caret (each
// ancestor holding only the next level): walked by loops, since a page may
// nest elements as deep as it likes.
#ifndef QLM_CMD_QM_ACTIONS_NODECHAIN_H
#define QLM_CMD_QM_ACTIONS_NODECHAIN_H

class ElemBase;

// The innermost node: from the outermost down the first-child links.
ElemBase* chainBottom(ElemBase* top);
// From the node up through the parents (the node itself first), the first
// whose kind is one of kinds (a TezELM_END-ended list), or null; *steps
// (when given) counts the parents climbed.
ElemBase* nearestOfKind(ElemBase* from, const unsigned char* kinds, int* steps = nullptr);

#endif
