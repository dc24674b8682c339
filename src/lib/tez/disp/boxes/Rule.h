// Rule: the box of an HR element: a horizontal rule.
//
// Still to come: the rule's width, size, alignment and shade, and drawing
// it; until then it is an empty block.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_RULE_H
#define QLM_TEZ_DISP_BOXES_RULE_H

#include "tez/disp/Block.h"

class Rule : public Block {
public:
    // Built by the factory only; builds its children.
    Rule(Element* parent, ElemBase* node);
    ~Rule() override;
};

#endif
