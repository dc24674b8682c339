#include "tez/disp/boxes/Rule.h"

Rule::Rule(Element* parent, ElemBase* node) : Block(parent, node)
{
    buildChildren();
}

Rule::~Rule() = default;
