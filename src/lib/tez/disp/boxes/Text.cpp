#include "tez/disp/boxes/Text.h"

Text::Text(Element* parent, ElemBase* node) : Element(parent, node)
{
    buildChildren();
}

Text::~Text() = default;

int Text::resizeTo(int, int) { return -1; }
