// Editing the table's grid: a cell's spans changed, a row deleted, a
// column deleted. The operations work on the grid the last layout left
// (each cell's column, row and spans), insert empty cells and rows, merge
// cells that a grown cell covers and mark boxes deleted; the next layout
// numbers the grid again and pads what is still short.
#include "tez/disp/boxes/Table.h"

#include "tez/base/Elem.h"
#include "tez/disp/Cell.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

bool isCell(const Element* e) { return !e->deleted && (e->kind == TezELM_TD || e->kind == TezELM_TH); }

bool isRow(const Element* e) { return !e->deleted && e->kind == TezELM_TR; }

// Lowers a marker that may be unset (-1).
void lower(int& marker, int value)
{
    if (marker < 0 || value < marker)
        marker = value;
}

// One row further down: every reach shortens; true while some remains.
bool countDown(std::vector<int>& counter)
{
    bool any = false;
    for (int& v : counter) {
        v = v > 0 ? v - 1 : 0;
        any = any || v > 0;
    }
    return any;
}

std::vector<Cell*> liveRows(Element* table)
{
    std::vector<Cell*> rows;
    for (Element* e = table->firstChild; e; e = e->next) {
        if (isRow(e))
            rows.push_back(static_cast<Cell*>(e));
    }
    return rows;
}

} // namespace

int Table::liveRowCount() const
{
    int n = 0;
    for (const Element* e = firstChild; e; e = e->next)
        n += isRow(e) ? 1 : 0;
    return n;
}

// A new empty cell in the row before `before` (at the end for null), with
// its place in the grid, so that the next layout does not take it for a
// cell the author added.
Cell* Table::newCell(Element* rowBox, Element* before, int column, int row)
{
    ElemBase* td = new ElemTD();
    if (!td)
        return nullptr;
    Element* after = before ? before->prev : rowBox->lastChild();
    rowBox->insertNodes(kInsertReplaceChildren, td, after, before);
    Element* made = before ? before->prev : rowBox->lastChild();
    if (!made || made == after || !isCell(made))
        return nullptr;
    Cell* c = static_cast<Cell*>(made);
    c->setColumn(column);
    c->setRow(row);
    return c;
}

void Table::newCells(Element* rowBox, Element* before, int from, int to, int row)
{
    for (int k = from; k <= to; ++k)
        newCell(rowBox, before, k, row);
}

// The content of one cell joins another's; the emptied cell goes.
void Table::merge(Cell* from, Cell* into)
{
    if (!from || !into || from == into)
        return;
    if (ElemBase* content = from->exportNodes(kExportChildren, 1))
        into->insertNodes(kInsertLast, content, nullptr, nullptr);
    from->markDeleted();
}

int Table::setCellSpan(int c, int r, int a, int b)
{
    a = std::max(a, 1);
    b = std::max(b, 1);
    const int lastCol = c + a - 1;
    const int lastRow = r + b - 1;
    int oldLastCol = c;
    int oldLastRow = r;
    int e = -1;   // the first column from which new columns are needed
    int n = -1;   // the first row from which new rows are needed
    Cell* target = nullptr;
    const std::vector<Cell*> rows = liveRows(this);
    const int R = static_cast<int>(rows.size());
    // The cells the new extent holds whole, merged once the walk has found
    // from which column and row on the grid grows: cells from there on
    // move with the grown columns and rows instead.
    struct Inside {
        int row;
        Cell* cell;
    };
    std::vector<Inside> inside;
    for (int i = 0; i < R && (i <= lastRow || i <= oldLastRow); ++i) {
        Cell* rowBox = rows[size_t(i)];
        Element* following = nullptr;
        for (Element* el = rowBox->firstChild; el; el = following) {
            following = el->next;
            if (!isCell(el))
                continue;
            Cell* x = static_cast<Cell*>(el);
            const int k = x->column;
            const int kl = k + x->colSpan - 1;
            const int il = i + x->rowSpan - 1;
            if (i < r) {
                if (k < c)
                    continue;
                if (k > lastCol)
                    break;
                if (il >= r)
                    lower(e, k);
            } else if (i == r) {
                if (k < c)
                    continue;
                if (k > lastCol)
                    break;
                if (k == c) {
                    target = x;
                    oldLastCol = kl;
                    oldLastRow = il;
                    x->setColSpan(a);
                    x->setRowSpan(b);
                    if (oldLastCol > lastCol)
                        newCells(rowBox, x->next, lastCol + 1, oldLastCol, i);
                } else if (kl > lastCol || il > lastRow) {
                    // A cell reaching out of the new extent, below it too,
                    // moves with the grown columns.
                    lower(e, k);
                } else if (target) {
                    inside.push_back(Inside{i, x});
                }
            } else if (i <= lastRow) {
                if (kl < c)
                    continue;
                if (k > lastCol) {
                    if (i <= oldLastRow)
                        newCells(rowBox, x, lastCol + 1, oldLastCol, i);
                    break;
                }
                if (k < c || kl > lastCol || il > lastRow) {
                    if (oldLastRow < lastRow)
                        lower(n, i);
                    else if (oldLastCol < lastCol)
                        lower(e, k);
                } else if (target) {
                    inside.push_back(Inside{i, x});
                }
            } else {
                if (k >= c) {
                    newCells(rowBox, x, c, oldLastCol, i);
                    break;
                }
            }
        }
    }
    // A cell the target would hold only in part keeps the grown columns
    // from its own column on, as the cells beyond them do.
    for (bool lowered = true; lowered && e >= 0;) {
        lowered = false;
        for (const Inside& in : inside) {
            const int k = in.cell->column;
            if ((n < 0 || in.row < n) && k < e && e <= k + in.cell->colSpan - 1) {
                e = k;
                lowered = true;
            }
        }
    }
    // What reaches into row n is known before the merges take cells away.
    std::vector<int> reach;
    if (n >= 0 && n < R)
        reach = reachIntoRow(rows, n, target, c, oldLastCol, oldLastRow - r + 1);
    for (const Inside& in : inside) {
        if ((e < 0 || in.cell->column + in.cell->colSpan - 1 < e) && (n < 0 || in.row < n))
            merge(in.cell, target);
    }

    if (e >= 0) {
        for (int i = 0; i < R; ++i) {
            if (i >= r && i <= lastRow)
                continue;
            for (Element* el = rows[size_t(i)]->firstChild; el; el = el->next) {
                if (isCell(el) && static_cast<Cell*>(el)->column >= e) {
                    newCells(rows[size_t(i)], el, e, lastCol, i);
                    break;
                }
            }
        }
    }

    if (n >= 0 && n < R)
        pushRowsDown(rows, std::move(reach), n, lastRow, e, lastCol);
    Cell::dropMeasures(this);
    return 0;
}

// How many more rows, per column, the cells of the rows above row n cover
// at row n; the target counts with its old extent (columns c to lastCol,
// rows rows from its own).
std::vector<int> Table::reachIntoRow(const std::vector<Cell*>& rows, int n, const Cell* target, int c, int lastCol,
                                     int rowsOfTarget)
{
    std::vector<int> counter;
    for (int i = 0; i < n; ++i) {
        for (Element* el = rows[size_t(i)]->firstChild; el; el = el->next) {
            if (!isCell(el))
                continue;
            const Cell* x = static_cast<const Cell*>(el);
            const int from = x == target ? c : x->column;
            const int to = x == target ? lastCol : x->column + x->colSpan - 1;
            if (to >= static_cast<int>(counter.size()))
                counter.resize(size_t(to) + 1, 0);
            for (int k = from; k <= to; ++k)
                counter[size_t(k)] = x == target ? rowsOfTarget : x->rowSpan;
        }
        countDown(counter);
    }
    return counter;
}

// New rows for the grown cell from row n to lastRow, before row n. The
// rows from n on move below them, and the cells above that reached into
// those rows now reach into the new ones instead: where a cell's reach no
// longer gets to a row it got to, the row gets a new cell. (A reach of v
// rows at row n covers old row n + j when j < v before and j < v - m after,
// m being the number of new rows.) The moved rows up to lastRow also take
// the new columns from e, as the rows outside the extent did.
void Table::pushRowsDown(const std::vector<Cell*>& rows, std::vector<int> reach, int n, int lastRow, int e,
                         int lastCol)
{
    const int R = static_cast<int>(rows.size());
    const int m = lastRow - n + 1;
    for (int k = 0; k < m; ++k) {
        if (ElemBase* tr = new ElemTR())
            insertNodes(kInsertReplaceChildren, tr, rows[size_t(n)]->prev, rows[size_t(n)]);
        // The new rows have their place in the grid too: the next layout
        // must not take them for a row the author inserted inside the
        // spans above (which would lengthen those spans, the target's too).
        if (Element* made = rows[size_t(n)]->prev; made && isRow(made))
            static_cast<Cell*>(made)->setRow(n + k);
    }
    const auto lost = [&reach, m](int k) {
        return k < static_cast<int>(reach.size()) && reach[size_t(k)] > 0 && reach[size_t(k)] <= m;
    };
    bool reaching = true;
    for (int i = n; i < R && (i <= lastRow || reaching); ++i) {
        Cell* rowBox = rows[size_t(i)];
        const bool newColumns = e >= 0 && i <= lastRow;
        int end = 0;
        for (Element* el = rowBox->firstChild; el; el = el->next) {
            if (!isCell(el))
                continue;
            Cell* x = static_cast<Cell*>(el);
            const int k = x->column;
            for (int col = end; col < k; ++col) {
                if (newColumns && col == e)
                    newCells(rowBox, x, e, lastCol, i);
                if (lost(col))
                    newCell(rowBox, x, col, i);
            }
            if (newColumns && e == k)
                newCells(rowBox, x, e, lastCol, i);
            end = std::max(end, k + x->colSpan);
        }
        reaching = countDown(reach);
    }
}

int Table::deleteRow(int d)
{
    if (liveRowCount() <= 1) {
        markDeleted();
        Cell::dropMeasures(parent);
        return 0;
    }
    const std::vector<Cell*> rows = liveRows(this);
    const int R = static_cast<int>(rows.size());
    if (d < 0 || d >= R)
        return 0;
    for (int i = 0; i <= d; ++i) {
        for (Element* el = rows[size_t(i)]->firstChild; el; el = el->next) {
            if (!isCell(el))
                continue;
            Cell* x = static_cast<Cell*>(el);
            if (i < d) {
                if (d < i + x->rowSpan)
                    x->setRowSpan(x->rowSpan - 1);
                continue;
            }
            if (x->rowSpan <= 1 || d + 1 >= R)
                continue;
            // The cell moves down a row and keeps its column.
            x->setRowSpan(x->rowSpan - 1);
            ElemBase* copy = x->exportNodes(kExportWhole, 1);
            if (!copy)
                continue;
            Cell* below = rows[size_t(d) + 1];
            Element* after = nullptr;
            for (Element* b = below->firstChild; b; b = b->next) {
                if (!isCell(b))
                    continue;
                if (static_cast<Cell*>(b)->column > x->column)
                    break;
                after = b;
            }
            Element* before = after ? after->next : below->firstChild;
            below->insertNodes(kInsertReplaceChildren, copy, after, before);
            Element* made = before ? before->prev : below->lastChild();
            if (made && made != after && isCell(made)) {
                static_cast<Cell*>(made)->setColumn(x->column);
                static_cast<Cell*>(made)->setRow(d + 1);
            }
        }
    }
    rows[size_t(d)]->markDeleted();
    Cell::dropMeasures(this);
    return 0;
}

int Table::deleteColumn(int x, int y)
{
    if (columnCount <= 1)
        return deleteRow(y);
    for (Element* r = firstChild; r; r = r->next) {
        if (!isRow(r))
            continue;
        for (Element* el = r->firstChild; el; el = el->next) {
            if (!isCell(el))
                continue;
            Cell* c = static_cast<Cell*>(el);
            if (c->column > x)
                break;
            if (c->column == x) {
                if (c->colSpan == 1)
                    c->markDeleted();
                else
                    c->setColSpan(c->colSpan - 1);
                break;
            }
            if (x < c->column + c->colSpan)
                c->setColSpan(c->colSpan - 1);
        }
    }
    Cell::dropMeasures(this);
    return 0;
}
