// Emp: the box of every element kind without a box of its own (B, I, EM,
// STRONG, CODE, TT, SUB, OPTION ...): an inline container with the font
// and colours of its style.
//
// Still to come: the emphasis itself: its font and colours from the style
// of its tag, redrawing when they change, and its properties; until then
// it is a plain inline container.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_EMP_H
#define QLM_TEZ_DISP_BOXES_EMP_H

#include "tez/disp/boxes/Wrap.h"

class Emp : public Wrap {
public:
    // Built by the factory only; builds its children.
    Emp(Element* parent, ElemBase* node);
    ~Emp() override;
};

#endif
