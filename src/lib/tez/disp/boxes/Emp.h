// Emp: the box of every element kind without a box of its own (B, I, EM,
// STRONG, CODE, TT, SUB, OPTION ...): an inline container with the font,
// colours and margins of its style, looked up by its id, class and tag
// (so "b.fonttype: bold" of the render style makes a B box bold).
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_EMP_H
#define QLM_TEZ_DISP_BOXES_EMP_H

#include "tez/disp/boxes/Wrap.h"

class Emp : public Wrap {
public:
    // Built by the factory only; builds its children.
    Emp(Element* parent, ElemBase* node);
    ~Emp() override;

    // Op 0 with a node of the box's kind rebuilds the style from it (only
    // when its id or class changed), op 1 replaces the children; the other
    // insertions are refused (-1).
    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    // Mode 0: the element with the box's id and class.
    ElemBase* exportNodes(int mode, int copy) override;
    // A new foreground or background colour redraws the box at once.
    int setProperty(const char* name, const char* value) override;
};

#endif
