// Block: the base of every box that holds a flow of children (the root box
// of a window, the editing canvas, table cells and rows, paragraphs, lists,
// list items, forms, tables, rules, groups).
//
// It adds margins, a frame, a horizontal alignment and the flow layout:
// children placed into lines by their display types, around left and right
// floats, aligned or justified, with line breaks, preformatted blocks that
// never wrap and a fill child that takes the height left over. A block has
// exactly one fragment, with ascent 0, so its y is its top.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BLOCK_H
#define QLM_TEZ_DISP_BLOCK_H

#include "tez/disp/Element.h"

#include <memory>

struct FloatEntry;

// Alignment codes of a block.
enum BlockAlignment : unsigned char {
    kAlignLeft = 4,
    kAlignCenter = 5,
    kAlignRight = 6,
    kAlignJustify = 7,
    kAlignUnset = 8,   // a row or caption whose cells inherit
};

// What a box's element gave for its alignment, kept in the low bits of the
// alignment-flags word by the boxes that need to tell (paragraphs and the
// canvas write it back, cells keep their own bits there).
enum BlockAlignmentGiven : unsigned {
    kAlignGivenNone = 0,
    kAlignGivenAttribute = 1,   // ALIGN, or a CENTER element
    kAlignGivenJustify = 2,     // the style "justify"
};

class Block : public Element {
public:
    // Display type 0 (block), alignment left, the frame width of the
    // enclosing document canvas.
    Block(Element* parent, ElemBase* node);
    ~Block() override;

    // Reads only the first record, as a rectangle {x, y, width, height}; a
    // width or height of -1 is unlimited. Always 0.
    int layout(const LineSegment* segments, int count) override;
    int realize() override;
    int draw(const wRect* clip) override;

    // The two operations a block adds after registerFloat.
    // The frame type to draw: the enclosing canvas's frame setting, a
    // form's own frame when the setting leaves frames to the boxes.
    virtual int frameStyle();
    // Clears the four bands of that width inside the rectangle (frame style
    // 0); a table's frameless cells call it too.
    virtual int clearFrameBand(const wRect& rect, int width);

    // Margins from the style settings.
    void loadMargins();
    // The alignment code of the nearest ancestor of display type 0; left
    // when there is none.
    int parentAlignment();
    // Operations on the box's float context; -1 without one. markFloats
    // with null marks every entry.
    int markFloats(const wRect* rect);
    int clearFloats();
    // Draws the floats marked for drawing, each whole, and those that cross
    // the exposed rectangle (when one is given) within it alone.
    int drawDirtyFloats(const wRect* exposed = nullptr);
    // May a line break before (direction -1), after (+1) or at (0) the
    // child? Never next to an empty text run, a BR or a block.
    static int canBreak(Element* child, int direction);
    // Whether a clip (null: none) leaves anything of the box to draw.
    static bool inClip(const wRect& box, const wRect* clip);
    // Whether drawing the box now would show nothing: it lies wholly
    // outside the canvas, or the canvas is a hidden window that paints
    // itself whole through its hook when it is shown (false without a
    // canvas).
    bool unseen(const wRect& box) const;
    static bool equalRects(const wRect& a, const wRect& b);

    // ---- fields, in the order of the design

    unsigned char alignment = kAlignLeft;
    unsigned alignmentFlags = 0;       // the derived boxes' own record of given alignments
    short topMargin = 0;
    short bottomMargin = 0;
    short leftMargin = 0;
    short rightMargin = 0;
    short frameWidth = 0;
    short lastFrameWidth = 0;
    unsigned char frameKind = 0;       // frame type code, 0 none .. 8 dash
    unsigned char lastFrameKind = 0;
    unsigned char lastSelected = 0;    // the selected flag the frame was last drawn with
    int positionX = 0;                 // the top-left corner the parent last gave the block
    int positionY = 0;
    wRect lastRect;                    // the block as its frame was last drawn
    // While set, layout lays out only this child again and re-positions the
    // others (the canvas sets it around the relayout after a key edit, with
    // its float context held: see FloatContext::hold).
    Element* partialChild = nullptr;
    // What a layout with a partial child lays out again when the canvas
    // asked for it alone (layOutAloneFits, replacingChildren): the children
    // from `from` (the nearest one before the changed ones that no float
    // reaches into, or the changed one itself) up to `to` (the first block
    // from `resume` on, the first child after the changed ones, that no
    // float reaches into, before the change or after it; null: to the end);
    // those from `to` on, with their floats, only move down by `shift`.
    // `goneRight` and `goneBottom`: how far right and down the children
    // that new ones replaced reached, with their floats (0: none went).
    // `whole`: the pass found it laid out last at another width and laid
    // everything out; `again`: the width of the content is no longer
    // known, a full layout has to follow. `floats`: a float stood or stands
    // among the children laid out again.
    struct PartialRange {
        bool alone = false;
        Element* from = nullptr;
        Element* resume = nullptr;
        Element* to = nullptr;
        int goneRight = 0;
        int goneBottom = 0;
        int shift = 0;
        bool whole = false;
        bool again = false;
        bool floats = false;
    };
    // Whether the partial child may be laid out alone as above, and from
    // which child; false leaves the layout to the walk over every child.
    bool layOutAloneFits(Element* child);
    // The children between `after` and `before` (null: from the first, to
    // the end) are about to give way to new ones: their floats leave the
    // float context now, and the result tells whether the new ones may be
    // laid out alone as above once they stand there (`laidOut`: the last
    // layout is that of the children as they stand now). `from` is then
    // null when the pass starts at whatever is the first child then.
    bool replacingChildren(Element* after, Element* before, bool laidOut);
    // The child of this block that is the box or holds it; null when the
    // box is null or not under this block.
    Element* childHolding(Element* box) const;

protected:
    // Draws a frame of the block's width in the style around the rectangle
    // (in the block's colours, exchanged while it is selected; style 0
    // clears the band) and remembers what it drew.
    void paintFrame(const wRect& rect, int style);
    // Moves the content (every child that is not a float or not laid out,
    // and the floats of a context the block owns) as the block moved.
    void moveContent(int dx, int dy);
    // The state of one layout run.
    struct Flow;
    void appendToLine(Flow& flow, Element* child, int index);
    void closeLine(Flow& flow);
    void placeFloats(Flow& flow);
    // The content box the last layout ended with, which a layout of some
    // children alone starts from.
    struct LastFlow {
        bool usable = false;
        int contentX = 0;
        int contentY = 0;
        int wrapWidth = -1;
        int widest = 0;
        int height = 0;
    };
    // Only a block whose children are laid out alone (the canvas, which
    // makes it) keeps these: every other block would carry them unused.
    struct PartialState {
        PartialRange range;
        LastFlow last;
    };
    std::unique_ptr<PartialState> partial_;

private:
    // The floats are as a finished pass left them: every one placed, with
    // a height, for a box still in the page.
    bool floatsSettled() const;
    // The pass may start at the block `from` (or before it, where floats
    // reach into it) and stop from `resume` on (partialRange).
    bool startAloneAt(Element* from, Element* resume);
    void layOutAlone(Flow& flow);
    void flowChild(Flow& flow, Element* child);
    void firstPass(Flow& flow);
    void secondPass(Flow& flow);
    void placeAgain(Flow& flow, Element* from, Element* to);
    void placeInline(Flow& flow, Element* child, bool move);
    void endLine(Flow& flow);
    void appendAndEndLine(Flow& flow, Element* child);
    void placeFlow(Flow& flow, Element* child);
    void layOutChild(Flow& flow, Element* child, bool flowChild);
    void takeBackFloats(Element* child, bool laidOut);
    bool overflows(Flow& flow, Element* child);
    bool overflowed(Flow& flow);
    void refreshRightEdge(Flow& flow);
    FloatEntry* limitingEntry(Flow& flow, int side, int top, int lineHeight);
    void drawFrame(const wRect& box, const wRect* clip);
    void eraseStaleFrame();
    void moveOwnFloats(int dx, int dy);
    bool ownsFloatContext() const;
};

#endif
