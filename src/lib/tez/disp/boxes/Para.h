// Para: the box of a paragraph-like element: P, DIV, CENTER, H1 to H6,
// ADDRESS, BLOCKQUOTE, NOFRAMES, PRE and PLAINTEXT.
//
// A block with the font and margins of its style, and a horizontal
// alignment from ALIGN (P, H1 to H6 and DIV), from being a CENTER, from
// the style "justify", or else from the enclosing block at each layout; it
// writes ALIGN back when it was given. Rebuilt without a node, as the
// editing canvas asks, it joins an earlier paragraph of its kind in the
// canvas, or, for a PRE, dissolves into text and line breaks.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_PARA_H
#define QLM_TEZ_DISP_BOXES_PARA_H

#include "tez/disp/Block.h"

class Para : public Block {
public:
    // Built by the factory only; builds its children.
    Para(Element* parent, ElemBase* node);
    ~Para() override;

    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    // Mode 0: the element with the ALIGN the box was given.
    ElemBase* exportNodes(int mode, int copy) override;
    // Takes the enclosing block's alignment unless one was given, then lays
    // out as a block.
    int layout(const LineSegment* segments, int count) override;

    // Whether the kind takes an ALIGN attribute (P, H1 to H6, DIV).
    static bool takesAlign(int kind);

private:
    int given() const { return int(alignmentFlags & 3u); }
    void setGiven(int mark) { alignmentFlags = (alignmentFlags & ~3u) | unsigned(mark); }
    int join();
    int dissolve();
};

#endif
