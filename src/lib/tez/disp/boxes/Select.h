// Select: the box of a SELECT element: a list box or a combo box of its
// options.
//
// Still to come: the control with its options, selections, the attributes
// "selected", "value" and "disabled", the actions it posts, the options
// exported, and resizing a list by a drag; until then the box is not laid
// out.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_SELECT_H
#define QLM_TEZ_DISP_BOXES_SELECT_H

#include "tez/disp/Element.h"

class Select : public Element {
public:
    // Built by the factory only; builds its children.
    Select(Element* parent, ElemBase* node);
    ~Select() override;

    // The size from a resize drag: a list keeps its visible row count. -1:
    // refused (no list, or nothing changed).
    int resizeTo(int width, int height);

    int listFlag = 0;   // 1 when shown as a list (a list widget exists): only then a height handle
};

#endif
