#include "tez/disp/Cdata.h"

#include "tez/base/ElemCDATA.h"

Cdata::Cdata(Element* parent, ElemBase* n) : Element(parent, n)
{
    displayType = kDisplayInlineFlow;
    if (node && node->kind == TezELM_CDATA)
        text = static_cast<const ElemCDATA*>(node)->text;
}

Cdata::~Cdata() = default;
