#include "tez/disp/boxes/Comment.h"

Comment::Comment(Element* parent, ElemBase* node) : Element(parent, node)
{
    buildChildren();
}

Comment::~Comment() = default;
