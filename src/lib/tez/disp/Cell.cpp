#include "tez/disp/Cell.h"

Cell::Cell(Element* parent, ElemBase* n) : Block(parent, n)
{
    buildChildren();
}

Cell::~Cell() { deleteChildren(); }

int Cell::setVAlign(int code)
{
    vAlign = static_cast<unsigned char>(code);
    return 0;
}

int Cell::setFrame(unsigned char style, short frame)
{
    frameKind = style;
    frameWidth = frame;
    return 0;
}

int Cell::setRow(int r)
{
    row = r < 0 ? 0 : r;
    return 0;
}

int Cell::setColumn(int c)
{
    column = c < 0 ? 0 : c;
    return 0;
}

int Cell::setRowSpan(int span)
{
    rowSpan = span < 1 ? 1 : span;
    return 0;
}

int Cell::setColSpan(int span)
{
    colSpan = span < 1 ? 1 : span;
    return 0;
}

int Cell::inheritBgcolor() { return kind == TezELM_CAPTION ? -1 : 0; }
