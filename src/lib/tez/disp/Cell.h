// Cell: the box of the table parts TD, TH, TR and CAPTION.
//
// The table box (Table) owns the grid: it gives each cell its column, row,
// spans, frame and final rectangle, and asks the cells for their widths.
// A cell is a block that lays its own content out with the flow layout
// after taking the settings it inherits from its row and table. A row (TR)
// is a Cell too, but only holds settings for its cells and has no layout of
// its own. A cell also reads and writes the cell attributes of its element
// node, turns TD and TH into each other, hands the deletion of rows and
// columns to the table, keeps the background colour chain table -> row ->
// cell, aligns its content vertically once the table has set its height,
// and finds the cell above or below for the caret.
//
// Kept measures: a table measures each cell up to three times per layout
// (widest, narrowest, at its final width), and a cell that holds a table
// measures that table's cells each time. Each cell therefore keeps what its
// last measures gave until its content, its attributes, the settings it
// inherits or the styles change, and answers a repeated measure from them
// without laying its content out again. Whatever changes the content of a
// cell calls Cell::dropMeasures on the box it changed (the node-list
// operations of every box do, as do a run whose text changes, a box marked
// deleted and a picture that arrives with a size of its own); a change
// that may alter every measure (a refresh) calls Cell::dropAllMeasures.
//
// Ownership: a cell that keeps its own float context owns it. User-interface
// thread only (the kept measures' epoch included).
#ifndef QLM_TEZ_DISP_CELL_H
#define QLM_TEZ_DISP_CELL_H

#include "tez/disp/Block.h"

#include <climits>

class Table;

class Cell : public Block {
public:
    // Vertical alignment codes.
    enum { VAlignTop = 0, VAlignMiddle = 1, VAlignBottom = 2, VAlignStretch = 3, VAlignUnset = 8 };
    // Bits of alignmentFlags: the attributes the element gave.
    enum { GivenAlign = 1, GivenVAlign = 2, GivenNowrap = 4 };
    // The canvas's replacement in cell mode: a TD's or TH's new attributes
    // also go to every cell of its columns.
    static constexpr int kInsertColumnAttributes = 9;
    // The spans read from COLSPAN and ROWSPAN are bounded: the grid repair
    // makes cells for the positions a span leaves empty in other rows.
    static constexpr int kMaxColSpan = 1000;
    static constexpr int kMaxRowSpan = 65534;
    // A pixel WIDTH is bounded as the other sizes of the box tree are.
    static constexpr int kMaxWidth = 32767;

    Cell(Element* parent, ElemBase* node);
    ~Cell() override;

    // Op 0 reads the attributes (without a node: deletes the part through
    // the table), op 9 too and copies them to the cell's columns; op 1 with
    // a childless TR node seeds it with a cell. -1 for a part that is not
    // where a table expects it; everything else goes to the base.
    int insertNodes(int op, ElemBase* nodes, Element* after, Element* before) override;
    // Mode 0 regenerates the cell attributes from the box; other modes are
    // the base's.
    ElemBase* exportNodes(int mode, int copy) override;
    // A row only makes sure it has a fragment; a cell lays its content out
    // in its inherited settings (see CellLayout.cpp).
    int layout(const LineSegment* segments, int count) override;
    int realize() override;
    int draw(const wRect* clip) override;
    int reloadFonts() override;
    // The frame the table gave the cell, else the block's.
    int frameStyle() override;

    // Setters of the table and the group box; each returns 0.
    int setVAlign(int code);
    int setFrame(unsigned char style, short width);
    int setRow(int row);           // a negative value is stored as 0
    int setColumn(int column);     // a negative value is stored as 0
    int setRowSpan(int span);      // a value below 1 is stored as 1
    int setColSpan(int span);      // a value below 1 is stored as 1

    // The colour chain table -> row -> cell: 1 when the colour the cell
    // shows changed, 0 when not, -1 for a caption.
    int inheritBgcolor();
    // The box the caret goes to from this part moving up (direction 2) or
    // down (3) at the caret's x; null when there is none.
    Element* verticalNeighbour(int direction, int x);
    // The WIDTH in percent (at most 100), 0 for none or a pixel width.
    int percentWidth() const { return widthIsPercent ? width : 0; }
    // The table this part belongs to (the row's parent for a cell), or null.
    Table* table() const;

    // While one lives (the outermost of several), the table parts built
    // share their style look-ups (see Cell.cpp): the tables and rows hold
    // one while they build their parts.
    class SharedStyles {
    public:
        SharedStyles();
        ~SharedStyles();
        SharedStyles(const SharedStyles&) = delete;
        SharedStyles& operator=(const SharedStyles&) = delete;
        struct Found;
        struct Memo;
        static Memo* current;

    private:
        Memo* own_ = nullptr;
    };

    // Drops the kept measures of every cell that holds the box (and of the
    // box itself when it is a cell).
    static void dropMeasures(Element* box);
    // Makes every kept measure of the process stale.
    static void dropAllMeasures();
    // Changes with every dropAllMeasures: a layout kept from before it is
    // stale.
    static unsigned measuresEpoch() { return epoch; }
    // The ROWSPAN of a TD or TH node as a cell takes it (1 for other nodes).
    static int rowSpanOf(const ElemBase* node);

    // ---- fields, those of the design, the flags a byte each and the small
    // fields together, so that a cell wastes no padding (a page has
    // thousands of cells)

    int width = 0;                 // WIDTH: pixels, or percent when widthIsPercent
    int colSpan = 1;
    int rowSpan = 1;
    int naturalHeight = 0;
    int column = -1;               // -1: not placed in the grid yet
    int row = -1;
    Str bgcolorAttribute;          // the element's BGCOLOR
    Str effectiveBgcolor;          // the colour the cell shows
    short cellPadding = -1;
    unsigned char vAlign = VAlignMiddle;
    unsigned char widthIsPercent = 0;
    unsigned char wrap = 1;        // 0 for NOWRAP
    unsigned char restyled = 0;
    unsigned char backgroundDirty = 0;
    unsigned char laidOut = 0;

    // What the table's last layout found of the cell, so that it can lay
    // out one changed cell alone: its widest and narrowest widths, its
    // heights when measured and at its final width, its final x and width.
    // widest < 0: the cell had no place in the grid.
    struct GridPlace {
        int widest = -1;
        int narrowest = -1;
        int measuredHeight = 0;
        int finalHeight = 0;
        int x = 0;
        int w = 0;
    };
    GridPlace gridPlace;

private:
    // One measure: the request (the rectangle's width and height the flow
    // was given) and the size it gave; kNotKept as the request width: no
    // measure kept.
    struct Measure {
        static constexpr int kNotKept = INT_MIN;
        int requestWidth = kNotKept;
        int requestHeight = 0;
        int w = 0;
        int h = 0;
        bool valid() const { return requestWidth != kNotKept; }
    };
    // The settings a layout of the content depends on besides the content.
    struct Settings {
        unsigned epoch = 0;
        short margins[4] = {0, 0, 0, 0};
        short frame = 0;
        unsigned char alignment = 0;
        unsigned char wrap = 0;
        bool operator==(const Settings& o) const;
    };
    struct Kept {
        Measure widest;      // the last request with a width below 0
        Measure narrowest;   // the last request with a width of 1
        Measure content;     // the request the content is laid out for now
        Settings settings;
        // The vertical alignment the last realize applied to content laid
        // out for `content`: a repeated layout from the kept measures
        // leaves the content where it is, so realize applies only the
        // difference.
        int offset = 0;
        int stretch = 0;
    };

    void loadStyles();
    int readAttributes(int op, ElemBase* node);
    int readCellAttributes(int op, const ElemBase* node);
    void readRowAttributes(const ElemBase* node);
    void readCaptionAttributes(const ElemBase* node);
    int deletePart();
    int copyToColumns();
    void seedRow(ElemBase* rowNode);
    void markAnchors();
    void inheritSettings();
    int layOutContent(const LineSegment* rect);
    int measuredLayout(LineSegment rect, int count);
    void alignVertically();
    Element* neighbourOfCell(int direction, int x);

    FloatContext* ownFloats = nullptr;   // owned; also the float context while set
    Kept kept;
    static unsigned epoch;
};

#endif
