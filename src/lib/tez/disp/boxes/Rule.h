// Rule: the box of an HR element: a block without children that takes one
// fragment across the room it is given, clear of floats, and draws a
// horizontal line or bar of its thickness, width (pixels or percent) and
// alignment, engraved unless NOSHADE is given. It draws incrementally:
// nothing happens when neither its place nor its state changed.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_RULE_H
#define QLM_TEZ_DISP_BOXES_RULE_H

#include "tez/disp/Block.h"

class Rule : public Block {
public:
    // Rules are at most this many pixels thick or wide, however large the
    // numbers of the element: what the flow adds up stays in range.
    static constexpr int kMaxExtent = 65535;

    // Built by the factory only; it has no children.
    Rule(Element* parent, ElemBase* node);
    ~Rule() override;

    // Op 0 with an HR node rebuilds; children are refused (ops 1, 4, 5: -1).
    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    // Modes 0 and 2: the element with ALIGN, WIDTH, SIZE and NOSHADE as the
    // box holds them.
    ElemBase* exportNodes(int mode, int copy) override;
    int layout(const LineSegment* segments, int count) override;
    int realize() override;
    int draw(const wRect* clip) override;

    // The thickness of the line: 2 for SIZE 0 and for SIZE 1 while shaded,
    // else SIZE.
    int thickness() const;

    // ---- fields, in the order of the design

    int width = 0;     // WIDTH, 0 when absent or negative
    int size = 0;      // SIZE, 0 when absent or negative
    int percent = 0;   // WIDTH ended with "%"
    int shaded = 1;    // NOSHADE absent
    int changed = 1;   // set by a rebuild or an alignment change, cleared by drawing
    wRect drawnRect;   // where the rule was last drawn
    int drawnSelected = 0;
};

#endif
