// Spacer: the box of a SPACER element: an empty inline rectangle of the size
// its element gives (TYPE "horizontal" SIZE wide, "vertical" SIZE high,
// anything else WIDTH by HEIGHT), aligned to the text line by ALIGN (top,
// middle, or the bottom of the text); it draws nothing.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_SPACER_H
#define QLM_TEZ_DISP_BOXES_SPACER_H

#include "tez/disp/Element.h"

class Spacer : public Element {
public:
    // Alignment codes.
    enum { AlignTop = 0, AlignBottom = 2, AlignLeft = 4, AlignMiddle = 5, AlignRight = 6 };

    // Built by the factory only.
    Spacer(Element* parent, ElemBase* node);
    ~Spacer() override;

    // Op 0 with a SPACER node takes its size and alignment; every other
    // insertion is refused (-1).
    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    // Modes 0 and 2: the element as it was given.
    ElemBase* exportNodes(int mode, int copy) override;
    int layout(const LineSegment* segments, int count) override;
    int realize() override { return 0; }
    int draw(const wRect*) override { return 0; }
    // -1 for an empty name.
    int setAttribute(const char* name, const char* value) override;
    int getAttribute(Str& out, const char* name) override;

    // ---- fields, in the order of the design

    unsigned char alignment = AlignBottom;
    // Sizes below 0 count as 0, above 16 bits as 65535.
    unsigned short width = 0;
    unsigned short height = 0;
};

#endif
