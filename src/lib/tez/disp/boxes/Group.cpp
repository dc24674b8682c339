#include "tez/disp/boxes/Group.h"

#include "tez/disp/Cell.h"

Group::Group(Element* parent, ElemBase* node) : Block(parent, node)
{
    // A group fills the cell it stands in.
    if (parent && parent->kind == TezELM_TD)
        static_cast<Cell*>(parent)->setVAlign(Cell::VAlignStretch);
    buildChildren();
}

Group::~Group() = default;
