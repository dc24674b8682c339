#include "tez/disp/Break.h"

Break::Break(Element* parent, ElemBase* n) : Element(parent, n)
{
    displayType = kDisplayLineBreak;
}

Break::~Break() = default;
