// Item: the box of an LI, DD or DT element: a list item, and in a menu
// list a menu item.
//
// Still to come: the item's bullet or number, its indent, menu items with
// their keys, checks, disabling and the actions they post, and the
// window's close button; until then it is a plain block.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_ITEM_H
#define QLM_TEZ_DISP_BOXES_ITEM_H

#include "tez/disp/Block.h"

class Item : public Block {
public:
    // Built by the factory only; builds its children.
    Item(Element* parent, ElemBase* node);
    ~Item() override;
};

#endif
