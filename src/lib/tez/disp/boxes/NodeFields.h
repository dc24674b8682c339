// Element nodes of the list, item, group and anchor boxes as those boxes
// rebuild and export them: copies, and the fields of a node a box is
// rebuilt from taken into the box's own node.
#ifndef QLM_TEZ_DISP_BOXES_NODEFIELDS_H
#define QLM_TEZ_DISP_BOXES_NODEFIELDS_H

class ElemBase;

// A copy of the node with every field (links cleared, a new serial, no box
// link); null for a kind these boxes do not have.
ElemBase* copyOwnNode(const ElemBase* node);
// Gives the own node every attribute of the given node of the same kind,
// keeping its links, serial and box link, so that what the box exports
// holds what the rebuild brought. Nothing for different or other kinds.
void takeNodeFields(ElemBase* own, const ElemBase* given);

#endif
