#include "tez/disp/boxes/Wrap.h"

Wrap::Wrap(Element* parent, ElemBase* node) : Element(parent, node)
{
    displayType = kDisplayInlineFlow;
}

Wrap::~Wrap() = default;
