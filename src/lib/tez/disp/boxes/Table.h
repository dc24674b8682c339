// Table: the box of a TABLE element: it owns the grid of its cells.
//
// Still to come: the grid (placing the cells with their spans), the
// column widths and row heights, the frame and spacing, captions,
// floating tables, the background colour pushed to the cells, and editing
// the grid (re-spanning, deleting rows and columns); until then the rows
// lay out as plain blocks and the grid operations change nothing.
//
// User-interface thread only.
#ifndef QLM_TEZ_DISP_BOXES_TABLE_H
#define QLM_TEZ_DISP_BOXES_TABLE_H

#include "tez/disp/Block.h"

class Table : public Block {
public:
    // Built by the factory only; builds its children.
    Table(Element* parent, ElemBase* node);
    ~Table() override;

    // Removes the column (in a one-column table the given row instead). 0.
    int deleteColumn(int column, int row);
    // Removes the row; a one-row table deletes itself. 0.
    int deleteRow(int row);
    // The table's rectangle with its left and right margins (also the
    // rectangle of a selected table).
    wRect outerRect();
    // Re-grids the table after a cell's span changed. 0.
    int setCellSpan(int column, int row, int colSpan, int rowSpan);

    // CELLPADDING: the number, -1 when absent, or below 1 and not written
    // with a leading "0".
    static short paddingOf(const char* text);

    short cellPadding = -1;   // read by the cells, which then use it for all four margins
    Str bgcolor;              // BGCOLOR as written
};

#endif
