#include "tez/disp/boxes/Select.h"

Select::Select(Element* parent, ElemBase* node) : Element(parent, node)
{
    buildChildren();
}

Select::~Select() = default;

int Select::resizeTo(int, int) { return -1; }
