// Group: the box of a CANVAS element that is not a document canvas (its
// TYPE does not end in "r"): a group of the controls of a window, a
// palette or a tab.
//
// Still to come: the group's own layout, margins and frame, and its
// children arranged by its type; until then it is a plain block that
// stretches a table cell it stands in.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_GROUP_H
#define QLM_TEZ_DISP_BOXES_GROUP_H

#include "tez/disp/Block.h"

class Group : public Block {
public:
    // Built by the factory only; builds its children.
    Group(Element* parent, ElemBase* node);
    ~Group() override;
};

#endif
