// List: the box of a UL, OL, DL, DIR or MENU element: a list, or a menu
// bar or menu built from it.
//
// Still to come: numbering and bullets for its items, the indent, compact
// lists, and menus and menu bars made from lists of TYPE "menubar"; until
// then it is a plain block.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_LIST_H
#define QLM_TEZ_DISP_BOXES_LIST_H

#include "tez/disp/Block.h"

class List : public Block {
public:
    // Built by the factory only; builds its children.
    List(Element* parent, ElemBase* node);
    ~List() override;
};

#endif
