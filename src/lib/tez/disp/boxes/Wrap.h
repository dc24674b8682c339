// Wrap: the base of the inline containers (Anchor, Emp and Font): a box
// of display type 2 whose children flow through the line room its parent
// hands it, one fragment per line it occupies, with insets around its
// content.
//
// The parent passes the room as line segments: the current line (partly
// filled), the lines after it, and a template for every further line. The
// container lays its children out through copies of them, breaks lines
// where a child does not fit, keeps text clear of floats and gives pending
// floats their place whenever a new line starts. The side inset H (margin,
// focus width, frame width) comes once before the first line's content and
// once after the last line's; the top inset V above and below every line.
//
// The children's fragments are final only after realize: the parent fixes
// the line positions with setFragmentPos, which moves the children of that
// line along, and realize gives every child fragment the y of its line.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_WRAP_H
#define QLM_TEZ_DISP_BOXES_WRAP_H

#include "tez/disp/Element.h"

#include <memory>
#include <unordered_map>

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

    // -1 without segments (the box then has no fragments).
    int layout(const LineSegment* segments, int count) override;
    int realize() override;
    int draw(const wRect* clip) override;
    // -1 for an index past the fragments.
    int setFragmentPos(wPoint point, int index) override;

    // The side inset H and the top inset V.
    int sideInset() const { return horizontalMargin + focusWidth + frameWidth; }
    int topInset() const { return verticalMargin + focusWidth + frameWidth; }
    // What a text run directly inside adds to its baselines: the top inset
    // and the insets of the containers around this one.
    int insetSum() const { return topInset() + enclosingInset; }

    // ---- fields, in the order of the design

    short horizontalMargin = 0;
    short verticalMargin = 0;
    short focusWidth = 0;
    short frameWidth = 0;
    short enclosingInset = 0;   // computed by layout
    // Bit 0 positions pending (layout to realize), bit 1 a whole redraw
    // pending (colours changed).
    unsigned char flags = 0;
    enum { PositionsPending = 1, RedrawPending = 2, LineStartsKept = 4 };

protected:
    // Only the derived containers are built.
    Wrap(Element* parent, ElemBase* node);

private:
    struct Flow;
    struct LineStart {
        Element* child = nullptr;   // null: no child fragment on the line
        int index = 0;
    };
    void place(Flow& flow, int w, int h, int ascent, int x0, bool advance);
    void breakLine(Flow& flow, bool withFloats);
    Fragment& appendOwnFragment();
    template <class Visit>
    void walkLines(Element* child, int index, int line, Visit visit);
    // Where each own line's child fragments begin, one per own fragment,
    // found once after a layout, so that moving one line does not walk the
    // lines before it; forgotten after each layout and realize. Most
    // containers are never moved line by line, so the starts are kept
    // apart, for the few that are (LineStartsKept), and a container
    // carries no field for them.
    const LineStart* findLineStarts();
    void forgetLineStarts();
    // Those of the containers that keep them (user-interface thread only,
    // as the boxes are).
    static std::unordered_map<const Wrap*, std::unique_ptr<LineStart[]>>& keptLineStarts();
};

#endif
