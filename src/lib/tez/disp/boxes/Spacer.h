// Spacer: the box of a SPACER element: an empty area of the size its
// element gives.
//
// Still to come: the size and alignment from TYPE, SIZE, WIDTH, HEIGHT
// and ALIGN; until then the box is not laid out.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_SPACER_H
#define QLM_TEZ_DISP_BOXES_SPACER_H

#include "tez/disp/Element.h"

class Spacer : public Element {
public:
    // Built by the factory only; builds its children.
    Spacer(Element* parent, ElemBase* node);
    ~Spacer() override;
};

#endif
