#include "tez/disp/boxes/Item.h"

Item::Item(Element* parent, ElemBase* node) : Block(parent, node)
{
    buildChildren();
}

Item::~Item() = default;
