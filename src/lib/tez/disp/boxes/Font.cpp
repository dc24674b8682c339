#include "tez/disp/boxes/Font.h"

Font::Font(Element* parent, ElemBase* node) : Wrap(parent, node)
{
    buildChildren();
}

Font::~Font() = default;
