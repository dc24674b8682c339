#include "tez/disp/boxes/Form.h"

Form::Form(Element* parent, ElemBase* node) : Block(parent, node)
{
    buildChildren();
}

Form::~Form() = default;
