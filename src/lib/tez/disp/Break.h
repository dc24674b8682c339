// Break: the box of a BR element. In the flow of its block it joins the
// current line and ends it (display type 3).
//
// Still to come: the line metrics it gives the line it ends (the line's
// height, or the font's on an empty line, at least 10 pixels), clearing of
// floats for CLEAR, the line-break mark of an editable canvas and its
// "visible" property; until then it is laid out with no fragment.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BREAK_H
#define QLM_TEZ_DISP_BREAK_H

#include "tez/disp/Element.h"

class Break : public Element {
public:
    Break(Element* parent, ElemBase* node);
    ~Break() override;
};

#endif
