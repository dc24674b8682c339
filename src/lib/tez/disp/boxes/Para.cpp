#include "tez/disp/boxes/Para.h"

Para::Para(Element* parent, ElemBase* node) : Block(parent, node)
{
    buildChildren();
}

Para::~Para() = default;
