#include "tez/disp/boxes/Applet.h"

Applet::Applet(Element* parent, ElemBase* node) : Element(parent, node)
{
    buildChildren();
}

Applet::~Applet() = default;

int Applet::resizeTo(int, int) { return -1; }
