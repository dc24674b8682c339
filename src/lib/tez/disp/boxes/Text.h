// Text: the box of a TEXTAREA element: a multi-line edit of its text.
//
// Still to come: the control with the text, COLS and ROWS, the attributes
// "value" and "disabled", the "traversal" property, the text exported,
// and resizing by a drag; until then the box is not laid out.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_TEXT_H
#define QLM_TEZ_DISP_BOXES_TEXT_H

#include "tez/disp/Element.h"

class Text : public Element {
public:
    // Built by the factory only; builds its children.
    Text(Element* parent, ElemBase* node);
    ~Text() override;

    // The size from a resize drag: COLS and ROWS. -1: nothing changed.
    int resizeTo(int width, int height);
};

#endif
