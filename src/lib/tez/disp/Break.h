// Break: the box of a BR element. In the flow of its block it joins the
// current line and ends it (display type 3).
//
// It gives the line it ends that line's height, or the font's height on a
// line of its own, at least 10 pixels; for CLEAR it makes the line tall
// enough to reach below the floats beside it. In an editable canvas it can
// show a small line-break mark standing on the baseline ("visible"), drawn
// by draw and erased by realize when it moved, was hidden or the box went.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BREAK_H
#define QLM_TEZ_DISP_BREAK_H

#include "tez/disp/Element.h"

class wImage;

class Break : public Element {
public:
    // Codes of clear: bit value 1 clears left floats, 2 right floats.
    enum { ClearNone = 0, ClearLeft = 1, ClearRight = 2, ClearAll = 3 };

    Break(Element* parent, ElemBase* node);
    ~Break() override;

    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    ElemBase* exportNodes(int mode, int copy) override;
    int layout(const LineSegment* segments, int count) override;
    int realize() override;
    int draw(const wRect* clip) override;
    // "visible": the mark is shown when the value is "true".
    int setProperty(const char* name, const char* value) override;

    // Where the mark was last drawn, with the image's size; the editing
    // canvas draws a selected break with it.
    wRect markRect() const { return wRect{markX, markY, markWidth, markHeight}; }

    // ---- fields, in the order of the design

    int clear = ClearNone;
    int visible = 0;
    int lastSelected = 0;
    wImage* mark = nullptr;     // the display's, never released here
    int markX = 0;              // (0, 0): no mark on the screen
    int markY = 0;
    int markWidth = 0;
    int markHeight = 0;
};

#endif
