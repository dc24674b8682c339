#include "tez/disp/boxes/Emp.h"

Emp::Emp(Element* parent, ElemBase* node) : Wrap(parent, node)
{
    buildChildren();
}

Emp::~Emp() = default;
