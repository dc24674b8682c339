// Font: the box of a FONT element: an inline container with the size and
// colour its element gives.
//
// Still to come: the size (absolute and relative, from the base size) and
// the colour applied to its font and colours, reloading fonts, and its
// properties; until then it is a plain inline container.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_FONT_H
#define QLM_TEZ_DISP_BOXES_FONT_H

#include "tez/disp/boxes/Wrap.h"

class Font : public Wrap {
public:
    // Built by the factory only; builds its children.
    Font(Element* parent, ElemBase* node);
    ~Font() override;
};

#endif
