// Cdata: the box of a run of character data, the only box that shows text.
//
// What works now: the run keeps the text of its node, so textLength
// answers (the block layout and the repair rules look for empty runs), and
// it is a box of display type 2. Still to come: normalisation of the text,
// line breaking over the segments its container offers, drawing with
// decoration, links and selection, and the caret and editing inside the
// run; until then a run is laid out with no fragments and draws nothing.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_CDATA_H
#define QLM_TEZ_DISP_CDATA_H

#include "tez/disp/Element.h"

class Cdata : public Element {
public:
    Cdata(Element* parent, ElemBase* node);
    ~Cdata() override;

    // The byte length of the text.
    int textLength() const { return text.Length(); }

    Str text;
};

#endif
