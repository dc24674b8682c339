// Para: the box of a paragraph-like element: P, DIV, CENTER, H1 to H6,
// ADDRESS, BLOCKQUOTE, NOFRAMES, PRE and PLAINTEXT.
//
// Still to come: the alignment from ALIGN or CENTER (justified when the
// "justify" style is set), its font and margins from its style, and the
// ALIGN it writes back; until then it is a plain block.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_PARA_H
#define QLM_TEZ_DISP_BOXES_PARA_H

#include "tez/disp/Block.h"

class Para : public Block {
public:
    // Built by the factory only; builds its children.
    Para(Element* parent, ElemBase* node);
    ~Para() override;
};

#endif
