// Form: the box of a FORM or ISINDEX element: a block that knows the
// controls inside it and sends them.
//
// Still to come: the registry of its controls, the hidden fields, the
// actions its push buttons post with the form items as arguments (origin
// 1 for METHOD POST), resetting, the "value" attribute and its frame;
// until then it is a plain block.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_FORM_H
#define QLM_TEZ_DISP_BOXES_FORM_H

#include "tez/disp/Block.h"

class Form : public Block {
public:
    // Built by the factory only; builds its children.
    Form(Element* parent, ElemBase* node);
    ~Form() override;
};

#endif
