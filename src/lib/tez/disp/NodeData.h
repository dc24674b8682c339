// What the boxes read from and write back to their element nodes: numbers
// in attributes, copies of nodes, and nodes handed over for a rebuild.
#ifndef QLM_TEZ_DISP_NODEDATA_H
#define QLM_TEZ_DISP_NODEDATA_H

#include "tez/base/Str.h"

class ElemBase;

// A number as attributes write them: optional blanks, an optional sign,
// the leading decimal digits ("12px" is 12, "x" is 0). A value beyond the
// range of an int saturates at its bound instead of overflowing.
int attributeNumber(const char* text);

// An attribute value without its leading and trailing blanks; a value of
// blanks only stays as it is.
Str trimmedValue(const char* text);

// A new node of the node's own class with every field of it (base fields,
// attribute texts, the unrecognised attributes, a text node's text), its
// links cleared; like every copy it takes a new serial and no box link.
// Null for a null node or short memory.
ElemBase* copyNode(const ElemBase* node);

// What a box exports of its own node: a copy (copy set), or the node
// itself unlinked from its tree; null without a node.
ElemBase* exportedNode(ElemBase* node, int copy);
// The same, with the ID and CLASS the box holds written into it.
ElemBase* exportedNode(ElemBase* node, int copy, const Str& id, const Str& klass);

// Gives a box's own node every field of the node it is rebuilt from (of the
// same kind), keeping its own links, serial and box link: what is exported
// is made from the own node, so it must hold what the rebuild brought.
void adoptFields(ElemBase* own, const ElemBase* given);

// Frees a node that a rebuild was given, with its subtree but not its
// siblings (their list is closed around it first).
void discardNode(ElemBase* node);

#endif
