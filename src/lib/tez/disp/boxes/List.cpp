#include "tez/disp/boxes/List.h"

List::List(Element* parent, ElemBase* node) : Block(parent, node)
{
    buildChildren();
}

List::~List() = default;
