// Wrap: the base of the inline containers (Anchor, Emp and Font): a box
// of display type 2 whose children flow through the line room its parent
// hands it, one fragment per line it occupies, with insets around its
// content.
//
// Still to come: the inline flow itself: laying the children out over the
// segments, breaking lines, the insets on each side, floats kept clear
// and placed at line breaks, and moving child fragments with the own
// lines in realize and setFragmentPos; until then a container lays its
// children out with its own segments, as the base does, and has no
// fragments of its own.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_WRAP_H
#define QLM_TEZ_DISP_BOXES_WRAP_H

#include "tez/disp/Element.h"

class FloatContext;

// Gives the floats of the context that are not placed yet their places at
// the line top y: left ones side by side from the left edge (after the
// current left entry), right ones from the right edge leftwards; the
// current entries become the last placed. Inline containers and text runs
// call it whenever a new line starts. 0, also for a null context.
int placeFloats(FloatContext* context, int y);

class Wrap : public Element {
public:
    ~Wrap() override;
    // The four inset values a text run adds to its baselines when this box
    // is its parent, and the enclosing inset the layout computes.
    short horizontalMargin = 0;
    short verticalMargin = 0;
    short focusWidth = 0;
    short frameWidth = 0;
    short enclosingInset = 0;
    // Bit 0 positions pending (layout to realize), bit 1 a whole redraw
    // pending (colours changed).
    unsigned char flags = 0;
    enum { PositionsPending = 1, RedrawPending = 2 };

    // The sum a text run adds to its baselines when this box is its parent.
    int insetSum() const { return horizontalMargin + verticalMargin + focusWidth + frameWidth; }

protected:
    // Only the derived containers are built.
    Wrap(Element* parent, ElemBase* node);
};

#endif
