#include "tez/disp/boxes/Spacer.h"

Spacer::Spacer(Element* parent, ElemBase* node) : Element(parent, node)
{
    buildChildren();
}

Spacer::~Spacer() = default;
