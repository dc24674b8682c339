// Applet: the box of an APPLET or EMBED element: a placeholder picture of
// the requested size.
//
// Still to come: the layout at the WIDTH and HEIGHT given (with HSPACE,
// VSPACE and the border), the placeholder picture and name, floating left
// or right, the PARAM children kept for export, and resizing by a drag;
// until then the box is not laid out and resizeTo refuses.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_APPLET_H
#define QLM_TEZ_DISP_BOXES_APPLET_H

#include "tez/disp/Element.h"

class Applet : public Element {
public:
    // Built by the factory only; builds its children.
    Applet(Element* parent, ElemBase* node);
    ~Applet() override;

    // The size from a resize drag (inner width and height, each at least 1):
    // the requested width and height. -1: refused.
    int resizeTo(int width, int height);
};

#endif
