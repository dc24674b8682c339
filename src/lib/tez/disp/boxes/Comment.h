// Comment: the box of a COMMENT, SCRIPT or UNKNOWN element, and of MAP,
// AREA, FRAME and FRAMESET: kept for export, shown in an editable canvas
// as a small mark.
//
// Still to come: the mark (the display's comment, script or unknown-tag
// picture) with its "visible" property and the "comment.visible",
// "script.visible" and "unknown.visible" styles, display type 1 while the
// mark is shown, and its drawing and erasing; until then the box is not
// laid out.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_COMMENT_H
#define QLM_TEZ_DISP_BOXES_COMMENT_H

#include "tez/disp/Element.h"

class Comment : public Element {
public:
    // Built by the factory only; builds its children.
    Comment(Element* parent, ElemBase* node);
    ~Comment() override;
};

#endif
