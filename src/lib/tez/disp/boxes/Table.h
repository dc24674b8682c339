// Table: the box of a TABLE element. Its children are the boxes of its rows
// and captions (Cell boxes), and the rows' children are the cells.
//
// The table turns the TABLE attributes into layout values, repairs node
// lists inserted into it so that they are rows, writes its attributes back
// (a centred or bleeding table inside a CENTER or DIV), draws its outer
// frame around the rows, and moves its rows and cells when the flow moves
// it. Its layout (TableLayout.cpp) repairs the grid so that every row has
// the same number of columns, measures the cells, shares the width out
// among the columns and places rows, cells and captions; the grid editing
// operations (TableGrid.cpp) keep the grid whole when a cell's spans
// change or a row or column is deleted.
//
// Numbers in attributes are read as their leading digits, saturating, and
// the sizes are bounded (spacing, padding and frame width to 0..32767, a
// pixel width too), so that a page cannot make the table ask for more than
// the box tree can show; the bounded values are written back.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_TABLE_H
#define QLM_TEZ_DISP_BOXES_TABLE_H

#include "tez/disp/Block.h"

#include <memory>
#include <vector>

class Cell;
class ElemTABLE;

class Table : public Block {
public:
    // The most cells the grid repair lets a table reach; rows still short
    // then lay out with the cells they have.
    static constexpr int kMaxRepairCells = 100000;
    // The most columns a layout gives a table; cells starting beyond are
    // left out of the grid.
    static constexpr int kMaxColumns = 100000;
    // The bound of spacing, padding, frame width and a pixel WIDTH.
    static constexpr int kMaxSize = 32767;

    // Built by the factory only; builds its children.
    Table(Element* parent, ElemBase* node);
    ~Table() override;

    // Op 0 reads the TABLE attributes (without a node the table deletes
    // itself; a node of another kind takes the table's place holding a
    // copy of it); op 1 makes the inserted nodes rows first.
    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    ElemBase* exportNodes(int mode, int copy) override;
    // segments: the rectangle the flow offers ({x, y, width}; a width below
    // 0 offers none), or null to lay out again where the table stands.
    int layout(const LineSegment* segments, int count) override;
    int realize() override;
    int draw(const wRect* clip) override;
    // Its own frame style when it has a BORDER, else the block's.
    int frameStyle() override;

    // The rectangle of the margins and the frame box: the selection
    // highlight and the current-element frame.
    wRect selectionRect();
    wRect outerRect() { return selectionRect(); }
    // Pushes a changed BGCOLOR to every cell: 1 when it changed, else 0.
    int applyBgcolor();

    // The grid editing operations; each returns 0.
    // Re-grids after the spans of the cell at (column, row) changed.
    int setCellSpan(int column, int row, int colSpan, int rowSpan);
    // Removes the row; the only row takes the table with it.
    int deleteRow(int row);
    // Removes the column (in a one-column table the given row instead).
    int deleteColumn(int column, int row);
    // Told of every change inside the table (Cell::dropMeasures): the cell
    // whose content or attributes changed, or null for a change of the
    // table, a row, a caption or the grid. While the changes since the last
    // layout are in cells (one typed into, or a column given attributes)
    // and leave the columns and rows their sizes, the next layout lays out
    // those cells alone, and the realize and the drawing that follow it
    // look at those cells alone.
    void noteChange(Cell* cell);

    // ---- fields, in the order of the design

    int border = 0;                 // BORDER: 0 absent, 1 bare, else the number
    int width = 0;                  // WIDTH, 0 when absent or not positive
    int widthIsPercent = 0;
    short defaultFrameWidth = 0;    // inherited from the canvas when built
    short cellSpacing = 0;          // effective, always even
    short defaultSpacing = 2;       // the style "space" rounded up to even
    short cellSpacingAttr = -1;     // CELLSPACING as written, -1 absent or invalid
    short cellPadding = -1;         // read by the cells: their four margins
    Str bgcolor;                    // BGCOLOR as written
    Str appliedBgcolor;             // the BGCOLOR last pushed to the cells
    int columnCount = 0;            // the grid the last layout found
    int rowCount = 0;
    // Also of the last layout: the longest row span, and the first row a
    // caption follows among the table's parts (-1 none). A search upwards
    // from a row need only look at as many rows as the longest span, and
    // meets a caption among the rows only above that row.
    int longestRowSpan = 1;
    int firstRowBeforeCaption = -1;
    int frameBoxWidth = 0;          // the outer frame's width and x in the fragment
    int frameBoxX = 0;
    int topCaptionHeight = 0;
    int bottomCaptionHeight = 0;
    // frameBoxWidth, frameBoxX and the caption heights as the frame was
    // last drawn.
    int lastFrameBoxWidth = 0;
    int lastFrameBoxX = 0;
    int lastTopCaptionHeight = 0;
    int lastBottomCaptionHeight = 0;

private:
    struct Run;
    struct Spans;

    void readAttributes(const ElemTABLE* node);
    int widthOf(const Str& text);
    static int paddingOf(const Str& text);
    void keepNumberTexts(const ElemTABLE* given);
    ElemBase* asRows(ElemBase* nodes);
    int replaceWith(ElemBase* nodes);
    wRect frameRect(const wRect& box, int boxX, int boxWidth, int topCaption, int bottomCaption) const;
    void eraseStaleFrame();
    void moveParts(int dx, int dy);

    // The steps of the layout (TableLayout.cpp).
    void numberRows(Run& run);
    void countGrid(Run& run);
    void countOccupied(Run& run);
    void insertColumn(Run& run);
    void padRows(Run& run);
    void findTargetWidth(Run& run, const LineSegment* segments);
    void findCellFrame(Run& run);
    void measurePass(Run& run, bool narrowest);
    void shareColumnSpans(Run& run, bool narrowest);
    void shareRowSpans(Run& run);
    void percentColumns(Run& run);
    void fitOverflow(Run& run);
    void stretchColumns(Run& run);
    void placeHorizontally(Run& run);
    int layOutCaptions(Run& run, bool bottom, int y);
    void finalPass(Run& run);
    void placeVertically(Run& run);

    bool layOutChangedCells(const LineSegment* segments, std::vector<Cell*>& changed);
    bool layOutChangedCell(const Run& last, Cell* cell);
    // Every part must be realized and drawn again (a full layout or a
    // change of the grid); the cells laid out alone are forgotten.
    void forgetChangedCells();

    // The last full layout, kept for layOutChangedCells; shared, as the
    // type is the layout's own.
    std::shared_ptr<Run> lastRun_;
    // The cells changed since the last layout, each once in a row (a cell
    // may come back later); changedMore_: more than cells changed, or more
    // changes than the table has cells, so a full layout.
    std::vector<Cell*> changedCells_;
    bool changedMore_ = true;
    // The cells laid out alone since the last drawing; while relaidOnly_,
    // realize looks at them alone, while drawOnly_ the drawing. Neither
    // while allPending_: what a full layout placed has not been drawn yet.
    std::vector<Cell*> relaidCells_;
    bool relaidOnly_ = false;
    bool drawOnly_ = false;
    bool allPending_ = true;

    // Helpers of the grid editing (TableGrid.cpp).
    Cell* newCell(Element* rowBox, Element* before, int column, int row);
    void newCells(Element* rowBox, Element* before, int from, int to, int row);
    void merge(Cell* from, Cell* into);
    static std::vector<int> reachIntoRow(const std::vector<Cell*>& rows, int n, const Cell* target, int c,
                                         int lastCol, int rowsOfTarget);
    void pushRowsDown(const std::vector<Cell*>& rows, std::vector<int> reach, int n, int lastRow, int e, int lastCol);
    int liveRowCount() const;
};

#endif
