// Cell: the box of the table parts TD, TH, TR and CAPTION. The table box
// owns the grid and drives its cells through the setters below; a row (TR)
// is a Cell too but only holds settings for its cells.
//
// What works now: the fields the table and the group box read and set, with
// the setters' rules, and the content built as a block's. Still to come:
// reading and writing the cell attributes, TD and TH turned into each
// other, deleting rows and columns through the table, the background
// colour chain, the layout with the table's padding and widths, vertical
// alignment, drawing and the caret's neighbour; until then a cell lays out
// and draws as a plain block.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_CELL_H
#define QLM_TEZ_DISP_CELL_H

#include "tez/disp/Block.h"

class Cell : public Block {
public:
    // Vertical alignment codes.
    enum { VAlignTop = 0, VAlignMiddle = 1, VAlignBottom = 2, VAlignStretch = 3, VAlignUnset = 8 };

    Cell(Element* parent, ElemBase* node);
    ~Cell() override;

    // Setters of the table and the group box; each returns 0.
    int setVAlign(int code);
    int setFrame(unsigned char style, short width);
    int setRow(int row);           // a negative value is stored as 0
    int setColumn(int column);     // a negative value is stored as 0
    int setRowSpan(int span);      // a value below 1 is stored as 1
    int setColSpan(int span);      // a value below 1 is stored as 1
    // The colour chain table -> row -> cell: 1 when the colour the cell
    // shows changed, 0 when not, -1 for a caption. Until the chain is built
    // nothing changes (0).
    int inheritBgcolor();

    // ---- fields, in the order of the design

    int width = 0;                 // WIDTH: pixels, or percent when widthIsPercent
    int widthIsPercent = 0;
    int wrap = 1;                  // 0 for NOWRAP
    int colSpan = 1;
    int rowSpan = 1;
    unsigned char vAlign = VAlignMiddle;
    Str bgcolorAttribute;          // the element's BGCOLOR
    Str effectiveBgcolor;          // the colour the cell shows
    int naturalHeight = 0;
    int column = -1;               // -1: not placed in the grid yet
    int row = -1;
    short cellPadding = -1;
    int restyled = 0;
    int backgroundDirty = 0;
    int laidOut = 0;
};

#endif
