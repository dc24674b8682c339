// The table layout: the grid repaired so that every row has the same
// number of columns, every cell measured (widest, and narrowest when the
// widest widths do not fit), the width shared out among the columns by the
// rules of percentages, spanning cells and the table's WIDTH, and rows,
// cells and captions placed.
//
// Widths and heights below include one cell spacing each. Sums and the
// products of the sharing rules are 64-bit: wide NOWRAP cells overflow 32
// bits. A column is covered in a row while a cell of an earlier row spans
// it; the covering is kept as the last row each column is covered in, so
// that no row walks all the columns.
#include "tez/disp/boxes/Table.h"

#include "tez/base/Elem.h"
#include "tez/disp/Cell.h"
#include "tez/disp/FloatContext.h"
#include "tez/disp/NodeList.h"
#include "w2/wCanvas.h"

#include <algorithm>
#include <climits>
#include <new>
#include <unordered_set>
#include <vector>

namespace {

typedef long long i64;

bool isCell(const Element* e) { return !e->deleted && (e->kind == TezELM_TD || e->kind == TezELM_TH); }

// Coordinates and sizes stay within what fragments can hold.
int clampInt(i64 v)
{
    const i64 bound = INT_MAX / 4;
    return static_cast<int>(v > bound ? bound : v < -bound ? -bound : v);
}

} // namespace

struct Table::Run {
    std::vector<Cell*> rows;
    int R = 0;            // rows
    int R0 = 0;           // rows at the last layout
    int N = -1;           // the first row not numbered before, -1 none
    int C = 0;            // columns
    long long cells = 0;  // live cells
    Cell* single = nullptr;   // the one new cell of the table, if one alone
    int singleRow = -1;
    std::vector<i64> occupied;
    // Per column: the widest and narrowest widths, the percents, the last
    // row covered from above. Per row: heights. Each with one spacing.
    std::vector<i64> maxw;
    std::vector<i64> minw;
    std::vector<i64> pct;
    std::vector<int> coveredTo;
    std::vector<i64> rowh;
    // Cells placed per row in this run (the walks stop at the same cell).
    std::vector<int> placed;
    std::vector<Cell*> columnSpans;
    std::vector<Cell*> rowSpans;
    bool percents = false;   // pct is kept (fewer than 100 columns)
    bool percentCells = false;   // a cell has a percent WIDTH
    bool overflow = false;
    // What the cells gave before the sharing rules: per column the widest
    // and narrowest widths, per row the heights. Kept with the layout: a
    // changed cell that changes none of them changes nothing else.
    std::vector<i64> rawMaxw;
    std::vector<i64> rawMinw;
    std::vector<i64> rawRowh;
    unsigned epoch = 0;
    // Geometry.
    int x = 0;
    int y = 0;
    int avail = -1;
    i64 W = -1;
    i64 contentWidth = 0;     // W'
    int S = 0;
    int F = 0;
    i64 sum = 0;              // the columns' widths
    int x0 = 0;
    int fragmentWidth = 0;
    int y1 = 0;
    int rowsTop = 0;          // the y the final pass lays the cells out at
    int height = 0;
    int cellFrameStyle = 0;
    short cellFrameWidth = 0;
};

// ---- the grid

void Table::numberRows(Run& run)
{
    run.R0 = rowCount;
    firstRowBeforeCaption = -1;
    for (Element* e = firstChild; e; e = e->next) {
        if (!e->deleted && e->kind == TezELM_CAPTION && !run.rows.empty() && firstRowBeforeCaption < 0)
            firstRowBeforeCaption = static_cast<int>(run.rows.size()) - 1;
        if (e->deleted || e->kind != TezELM_TR)
            continue;
        Cell* r = static_cast<Cell*>(e);
        const int index = static_cast<int>(run.rows.size());
        if (r->row < 0 && run.N < 0)
            run.N = index;
        r->setRow(index);
        run.rows.push_back(r);
    }
    run.R = static_cast<int>(run.rows.size());
}

// The occupied count of every row: its cells' column spans and those of
// the cells above reaching into it, added up over a difference array.
void Table::countOccupied(Run& run)
{
    std::vector<i64> diff(size_t(run.R) + 1, 0);
    run.cells = 0;
    for (int i = 0; i < run.R; ++i) {
        for (Element* e = run.rows[size_t(i)]->firstChild; e; e = e->next) {
            if (!isCell(e))
                continue;
            const Cell* c = static_cast<const Cell*>(e);
            ++run.cells;
            diff[size_t(i)] += c->colSpan;
            diff[size_t(std::min(run.R, i + c->rowSpan))] -= c->colSpan;
        }
    }
    run.occupied.assign(size_t(run.R), 0);
    i64 level = 0;
    i64 widest = 0;
    for (int i = 0; i < run.R; ++i) {
        level += diff[size_t(i)];
        run.occupied[size_t(i)] = level;
        widest = std::max(widest, level);
    }
    run.C = static_cast<int>(std::min<i64>(widest, kMaxColumns));
}

void Table::countGrid(Run& run)
{
    bool several = false;
    longestRowSpan = 1;
    for (int i = 0; i < run.R; ++i) {
        for (Element* e = run.rows[size_t(i)]->firstChild; e; e = e->next) {
            if (!isCell(e))
                continue;
            Cell* c = static_cast<Cell*>(e);
            if (c->column < 0) {
                if (!run.single && !several) {
                    run.single = c;
                    run.singleRow = i;
                } else {
                    run.single = nullptr;
                    several = true;
                }
            }
            int rs = c->rowSpan;
            // A row was inserted inside the cell's span.
            if (rs > 1 && run.N >= 0 && i < run.N && run.N < i + rs)
                c->setRowSpan(++rs);
            if (i + rs > run.R)
                c->setRowSpan(run.R - i);
            longestRowSpan = std::max(longestRowSpan, c->rowSpan);
        }
    }
    countOccupied(run);
}

// A cell added to a row of a table that has several rows (and no new row)
// adds a column: every other row gets a position at the cell's column.
void Table::insertColumn(Run& run)
{
    int k = 0;
    for (Element* e = run.single->prev; e; e = e->prev) {
        if (isCell(e)) {
            const Cell* p = static_cast<const Cell*>(e);
            k = p->column + p->colSpan;
            break;
        }
    }
    int skipTo = -1;
    for (int i = 0; i < run.R; ++i) {
        if (i == run.singleRow || i <= skipTo)
            continue;
        Cell* rowBox = run.rows[size_t(i)];
        Element* before = nullptr;
        bool widened = false;
        for (Element* e = rowBox->firstChild; e; e = e->next) {
            if (!isCell(e))
                continue;
            Cell* c = static_cast<Cell*>(e);
            if (c->column >= k) {
                before = c;
                break;
            }
            if (k < c->column + c->colSpan) {
                c->setColSpan(c->colSpan + 1);
                skipTo = i + c->rowSpan - 1;
                widened = true;
                break;
            }
        }
        if (widened)
            continue;
        if (ElemBase* td = new ElemTD())
            rowBox->insertNodes(kInsertReplaceChildren, td, before ? before->prev : rowBox->lastChild(), before);
    }
    // Rows that were short before stay short by as much: the padding that
    // follows fills them.
    countOccupied(run);
}

void Table::padRows(Run& run)
{
    run.C = std::max(run.C, 1);
    for (int i = 0; i < run.R && run.cells < kMaxRepairCells; ++i) {
        const i64 missing = std::min<i64>(run.C - run.occupied[size_t(i)], kMaxRepairCells - run.cells);
        if (missing <= 0)
            continue;
        NodeChain cells;
        for (i64 n = 0; n < missing; ++n)
            cells.append(new ElemTD());
        run.cells += missing;
        run.rows[size_t(i)]->insertNodes(kInsertLast, cells.head, nullptr, nullptr);
    }
}

// ---- widths

void Table::findTargetWidth(Run& run, const LineSegment* segments)
{
    run.S = cellSpacing;
    run.F = frameWidth;
    if (!segments) {
        run.x = fragmentsCount > 0 ? fragments[0].x : positionX;
        run.y = fragmentsCount > 0 ? fragments[0].y : positionY;
        run.W = -1;
        run.avail = -1;
    } else {
        run.x = segments[0].x;
        run.y = segments[0].y;
        run.avail = segments[0].w;
        FloatContext* ctx = floatContext;
        if (ctx && run.avail > 0) {
            if (const FloatEntry* l = ctx->currentLeft; l && l->x + l->width > run.x) {
                run.avail = std::max(0, run.avail - (l->x + l->width - run.x));
                run.x = l->x + l->width;
            }
            if (const FloatEntry* r = ctx->currentRight; r && run.x + run.avail > r->x)
                run.avail = std::max(0, run.avail - (run.x + run.avail - r->x));
        }
        if (width > 0 && !widthIsPercent)
            run.W = width;
        else if (width > 0 && run.avail >= 0)
            run.W = i64(width) * run.avail / 100;
        else if (width <= 0 && run.avail >= 0)
            run.W = run.avail;
        else
            run.W = -1;
        run.W = clampInt(run.W);
    }
    positionX = run.x;
    positionY = run.y;
    run.contentWidth = 0;
    if (run.W > 0)
        run.contentWidth = std::max<i64>(0, run.W - 2 * run.F - run.S - leftMargin - rightMargin);
}

// The cells' frames answer the table's: sunken cells in a raised table,
// raised ones in a sunken table.
void Table::findCellFrame(Run& run)
{
    run.cellFrameStyle = border < 1 ? 0 : frameKind == wCanvas::FrameIn ? wCanvas::FrameRaised : wCanvas::FrameIn;
    run.cellFrameWidth = defaultFrameWidth;
    if (border >= 1 && defaultFrameWidth < 1)
        run.cellFrameWidth = static_cast<short>(std::min(border, int(kMaxSize)));
}

// One pass over the grid measuring every cell (widest, or narrowest).
void Table::measurePass(Run& run, bool narrowest)
{
    const int C = run.C;
    std::vector<i64>& widths = narrowest ? run.minw : run.maxw;
    widths.assign(size_t(C), 0);
    run.coveredTo.assign(size_t(C), -1);
    run.columnSpans.clear();
    if (!narrowest) {
        run.rowh.assign(size_t(run.R), 0);
        run.rowSpans.clear();
        run.placed.assign(size_t(run.R), 0);
    }
    const LineSegment rect = {run.x, run.y, narrowest ? 1 : -1, -1, 0};
    for (int r = 0; r < run.R; ++r) {
        int c = 0;
        for (Element* e = run.rows[size_t(r)]->firstChild; e; e = e->next) {
            if (!isCell(e))
                continue;
            while (c < C && run.coveredTo[size_t(c)] >= r)
                ++c;
            if (c >= C)
                break;
            Cell* cell = static_cast<Cell*>(e);
            if (!narrowest) {
                cell->setFrame(static_cast<unsigned char>(run.cellFrameStyle), run.cellFrameWidth);
                cell->setColumn(c);
                cell->setRow(r);
                ++run.placed[size_t(r)];
            }
            cell->layout(&rect, 1);
            const wSize size = cell->fragmentSize(0);
            const int rs = cell->rowSpan;
            if (narrowest) {
                cell->gridPlace.narrowest = size.width;
            } else {
                cell->gridPlace.widest = size.width;
                cell->gridPlace.measuredHeight = size.height;
                run.percentCells = run.percentCells || cell->percentWidth() > 0;
            }
            if (cell->colSpan == 1) {
                widths[size_t(c)] = std::max<i64>(widths[size_t(c)], i64(size.width) + run.S);
                if (!narrowest && run.percents)
                    run.pct[size_t(c)] = std::max<i64>(run.pct[size_t(c)], cell->percentWidth());
            } else {
                run.columnSpans.push_back(cell);
            }
            if (rs > 1) {
                const int end = static_cast<int>(std::min<i64>(i64(c) + cell->colSpan, C));
                for (int k = c; k < end; ++k)
                    run.coveredTo[size_t(k)] = r + rs - 1;
            }
            if (!narrowest) {
                if (rs == 1)
                    run.rowh[size_t(r)] = std::max<i64>(run.rowh[size_t(r)], i64(size.height) + run.S);
                else
                    run.rowSpans.push_back(cell);
            }
            c = static_cast<int>(std::min<i64>(i64(c) + cell->colSpan, C));
        }
    }
    (narrowest ? run.rawMinw : run.rawMaxw) = widths;
    if (!narrowest)
        run.rawRowh = run.rowh;
}

// Shares a missing amount over a run of entries: by their sizes, evenly
// when they have none; what the integer shares leave goes to the first.
static void share(i64* entries, int n, i64 missing)
{
    if (n < 1 || missing <= 0)
        return;
    i64 total = 0;
    for (int i = 0; i < n; ++i)
        total += entries[i];
    i64 given = 0;
    for (int i = 0; i < n; ++i) {
        const i64 part = total < 1 ? missing / n : missing * entries[i] / total;
        entries[i] += part;
        given += part;
    }
    entries[0] += missing - given;
}

void Table::shareColumnSpans(Run& run, bool narrowest)
{
    std::vector<i64>& widths = narrowest ? run.minw : run.maxw;
    for (auto it = run.columnSpans.rbegin(); it != run.columnSpans.rend(); ++it) {
        Cell* cell = *it;
        const int c = cell->column;
        if (c >= run.C)
            continue;
        const int n = static_cast<int>(std::min<i64>(i64(c) + cell->colSpan, run.C) - c);
        const i64 need = i64(cell->fragmentSize(0).width) + run.S;
        i64 sumW = 0;
        i64 sumP = 0;
        i64 sumF = 0;
        for (int k = c; k < c + n; ++k) {
            sumW += widths[size_t(k)];
            if (!narrowest && run.percents) {
                if (run.pct[size_t(k)] > 0)
                    sumP += run.pct[size_t(k)];
                else
                    sumF += widths[size_t(k)];
            }
        }
        const int cellPct = cell->percentWidth();
        if (!narrowest && run.percents && sumP < cellPct && sumF > 0) {
            for (int k = c; k < c + n; ++k) {
                if (run.pct[size_t(k)] == 0)
                    run.pct[size_t(k)] = (cellPct - sumP) * widths[size_t(k)] / sumF;
            }
        }
        if (sumW < need)
            share(&widths[size_t(c)], n, need - sumW);
    }
}

void Table::shareRowSpans(Run& run)
{
    for (auto it = run.rowSpans.rbegin(); it != run.rowSpans.rend(); ++it) {
        Cell* cell = *it;
        const int r = cell->row;
        if (r >= run.R)
            continue;
        const int n = std::min(run.R, r + cell->rowSpan) - r;
        const i64 need = i64(cell->fragmentSize(0).height) + run.S;
        i64 sumH = 0;
        for (int k = r; k < r + n; ++k)
            sumH += run.rowh[size_t(k)];
        if (sumH < need)
            share(&run.rowh[size_t(r)], n, need - sumH);
    }
}

// Percent columns: each column claims at least one percent, percents past
// 100 in all are cut from the right, and the columns become wide enough
// for the widest of them at its percent.
void Table::percentColumns(Run& run)
{
    if (!run.percents)
        return;
    i64 total = run.C;
    i64 freeWidth = 0;
    i64 ratio = 0;
    for (int c = 0; c < run.C; ++c) {
        i64& p = run.pct[size_t(c)];
        if (p < 1) {
            freeWidth += run.maxw[size_t(c)];
            continue;
        }
        total += p - 1;
        if (total > 100) {
            p -= total - 100;
            total = 100;
        }
        if (p == 1) {
            p = 0;
            freeWidth += run.maxw[size_t(c)];
            continue;
        }
        ratio = std::max(ratio, run.maxw[size_t(c)] * 100 / p);
    }
    if (ratio < 1) {
        std::fill(run.pct.begin(), run.pct.end(), 0);
        return;
    }
    const i64 rest = 100 - total;
    if (rest > 0)
        ratio = std::max(ratio, freeWidth * 100 / rest);
    for (int c = 0; c < run.C; ++c) {
        if (run.pct[size_t(c)] == 0)
            run.pct[size_t(c)] = freeWidth > 0 ? rest * run.maxw[size_t(c)] / freeWidth : 0;
    }
    if (ratio < run.contentWidth) {
        for (int c = 0; c < run.C; ++c)
            run.maxw[size_t(c)] = std::max(run.maxw[size_t(c)], ratio * run.pct[size_t(c)] / 100);
    }
}

// The widest widths do not fit: the columns lie between their narrowest
// and widest widths, or at their narrowest when even those do not fit.
void Table::fitOverflow(Run& run)
{
    measurePass(run, true);
    shareColumnSpans(run, true);
    const i64 target = run.contentWidth;
    i64 sumMax = 0;
    i64 sumMin = 0;
    bool anyPercent = false;
    for (int c = 0; c < run.C; ++c) {
        sumMax += run.maxw[size_t(c)];
        sumMin += run.minw[size_t(c)];
        anyPercent = anyPercent || (run.percents && run.pct[size_t(c)] > 0);
    }
    if (sumMin < target) {
        const i64 room = target - sumMin;
        if (anyPercent) {
            std::vector<i64> deficit(size_t(run.C), 0);
            i64 deficits = 0;
            for (int c = 0; c < run.C; ++c) {
                deficit[size_t(c)] = std::max<i64>(0, target * run.pct[size_t(c)] / 100 - run.minw[size_t(c)]);
                deficits += deficit[size_t(c)];
            }
            for (int c = 0; c < run.C; ++c) {
                run.maxw[size_t(c)] = run.minw[size_t(c)];
                if (deficits >= 1)
                    run.maxw[size_t(c)] += deficit[size_t(c)] * room / deficits;
            }
        } else {
            const i64 spread = sumMax - sumMin;
            for (int c = 0; c < run.C; ++c) {
                const i64 extra = run.maxw[size_t(c)] - run.minw[size_t(c)];
                run.maxw[size_t(c)] = run.minw[size_t(c)] + (spread > 0 ? extra * room / spread : 0);
            }
        }
        i64 now = 0;
        for (int c = 0; c < run.C; ++c)
            now += run.maxw[size_t(c)];
        if (run.C > 0 && now < target)
            run.maxw[size_t(run.C) - 1] += target - now;
    } else {
        run.maxw = run.minw;
    }
    std::fill(run.rowh.begin(), run.rowh.end(), 0);
}

void Table::stretchColumns(Run& run)
{
    run.sum = 0;
    for (int c = 0; c < run.C; ++c)
        run.sum += run.maxw[size_t(c)];
    if (width <= 0 || run.sum >= run.contentWidth || run.C < 1)
        return;
    const i64 missing = run.contentWidth - run.sum;
    i64 given = 0;
    for (int c = 0; c < run.C; ++c) {
        const i64 part = run.sum < 1 ? missing / run.C : missing * run.maxw[size_t(c)] / run.sum;
        run.maxw[size_t(c)] += part;
        given += part;
    }
    run.maxw[size_t(run.C) - 1] += missing - given;
    run.sum = run.contentWidth;
}

// ---- placing

void Table::placeHorizontally(Run& run)
{
    frameBoxWidth = clampInt(run.S + run.sum + 2 * i64(run.F));
    const i64 outer = i64(leftMargin) + rightMargin + frameBoxWidth;
    i64 x0 = i64(run.x) + leftMargin + run.F + run.S;
    frameBoxX = leftMargin;
    const bool floats = displayType == kDisplayLeftFloat || displayType == kDisplayRightFloat;
    if (floats || outer >= run.avail) {
        run.fragmentWidth = clampInt(outer);
    } else {
        if (!(alignmentFlags & kAlignGivenAttribute))
            alignment = static_cast<unsigned char>(parentAlignment());
        i64 shift = 0;
        if (alignment == kAlignCenter)
            shift = (run.avail - outer) / 2;
        else if (alignment == kAlignRight)
            shift = run.avail - outer;
        x0 += shift;
        frameBoxX = clampInt(frameBoxX + shift);
        run.fragmentWidth = run.avail;
    }
    run.x0 = clampInt(x0);
}

// Lays the captions of one side out from y; returns their height.
int Table::layOutCaptions(Run& run, bool bottom, int y)
{
    int height = 0;
    for (Element* e = firstChild; e; e = e->next) {
        if (e->deleted || e->kind != TezELM_CAPTION)
            continue;
        Cell* caption = static_cast<Cell*>(e);
        if ((caption->vAlign == Cell::VAlignBottom) != bottom)
            continue;
        const LineSegment rect = {run.x0, y + height, clampInt(std::max<i64>(0, run.sum - run.S)), -1, 0};
        caption->layout(&rect, 1);
        height += caption->fragmentSize(0).height;
    }
    return height;
}

void Table::finalPass(Run& run)
{
    run.y1 = clampInt(i64(run.y) + topMargin + topCaptionHeight + run.F + run.S);
    run.rowsTop = run.y1;
    run.coveredTo.assign(size_t(run.C), -1);
    if (run.overflow)
        run.rowSpans.clear();
    for (int r = 0; r < run.R; ++r) {
        i64 x = run.x0;
        int c = 0;
        int left = run.placed[size_t(r)];
        for (Element* e = run.rows[size_t(r)]->firstChild; e && left > 0; e = e->next) {
            if (!isCell(e))
                continue;
            --left;
            while (c < run.C && run.coveredTo[size_t(c)] >= r)
                x += run.maxw[size_t(c++)];
            Cell* cell = static_cast<Cell*>(e);
            if (cell->rowSpan > run.R - r)
                cell->setRowSpan(run.R - r);
            const int end = static_cast<int>(std::min<i64>(i64(c) + cell->colSpan, run.C));
            i64 w = 0;
            for (int k = c; k < end; ++k)
                w += run.maxw[size_t(k)];
            w -= run.S;
            const LineSegment rect = {clampInt(x), run.y1, clampInt(w), 0, 0};
            cell->layout(&rect, 1);
            cell->gridPlace.x = rect.x;
            cell->gridPlace.w = rect.w;
            cell->gridPlace.finalHeight = cell->fragmentSize(0).height;
            if (cell->rowSpan > 1) {
                for (int k = c; k < end; ++k)
                    run.coveredTo[size_t(k)] = r + cell->rowSpan - 1;
            }
            if (run.overflow) {
                const i64 h = i64(cell->fragmentSize(0).height) + run.S;
                if (cell->rowSpan == 1)
                    run.rowh[size_t(r)] = std::max(run.rowh[size_t(r)], h);
                else
                    run.rowSpans.push_back(cell);
            }
            x += w + run.S;
            c = end;
        }
    }
    if (run.overflow) {
        run.rawRowh = run.rowh;
        shareRowSpans(run);
    }
}

void Table::placeVertically(Run& run)
{
    i64 y = run.y1;
    for (int r = 0; r < run.R; ++r) {
        Cell* rowBox = run.rows[size_t(r)];
        int left = run.placed[size_t(r)];
        for (Element* e = rowBox->firstChild; e; e = e->next) {
            if (!isCell(e))
                continue;
            Cell* cell = static_cast<Cell*>(e);
            if (left-- <= 0) {
                // Left out of the grid: nothing of it is shown.
                cell->setOnlyFragment(Fragment{run.x0, clampInt(y), 0, 0, 0});
                cell->gridPlace = Cell::GridPlace();
                continue;
            }
            const int end = std::min(run.R, r + cell->rowSpan);
            i64 h = 0;
            for (int k = r; k < end; ++k)
                h += run.rowh[size_t(k)];
            h -= run.S;
            if (cell->fragmentSize(0).height < h)
                cell->setFragmentSize(wSize{-1, clampInt(h)}, 0);
            cell->setFragmentPos(wPoint{cell->fragment(0).x, clampInt(y)}, 0);
        }
        rowBox->layout(nullptr, 0);
        rowBox->setOnlyFragment(Fragment{run.x0, clampInt(y), clampInt(std::max<i64>(0, run.sum - run.S)),
                                         clampInt(std::max<i64>(0, run.rowh[size_t(r)] - run.S)), 0});
        y += run.rowh[size_t(r)];
    }
    run.y1 = clampInt(y);
}

int Table::layout(const LineSegment* segments, int)
{
    // What changes while this layout runs is for the next one.
    std::vector<Cell*> changed;
    changed.swap(changedCells_);
    const bool more = changedMore_;
    changedMore_ = false;
    if (!more && layOutChangedCells(segments, changed))
        return 0;
    forgetChangedCells();

    Run run;
    run.epoch = Cell::measuresEpoch();
    numberRows(run);
    countGrid(run);
    if (run.single && run.R > 1 && run.R == run.R0)
        insertColumn(run);
    padRows(run);
    findTargetWidth(run, segments);
    findCellFrame(run);
    run.percents = run.C < 100;
    if (run.percents)
        run.pct.assign(size_t(run.C), 0);
    measurePass(run, false);
    shareColumnSpans(run, false);
    shareRowSpans(run);
    percentColumns(run);
    i64 sumMax = 0;
    for (int c = 0; c < run.C; ++c)
        sumMax += run.maxw[size_t(c)];
    run.overflow = run.W >= 0 && run.contentWidth < sumMax;
    if (run.overflow)
        fitOverflow(run);
    stretchColumns(run);
    placeHorizontally(run);

    topCaptionHeight = layOutCaptions(run, false, clampInt(i64(run.y) + topMargin));
    finalPass(run);
    placeVertically(run);
    bottomCaptionHeight = layOutCaptions(run, true, clampInt(i64(run.y1) + run.F));

    i64 rowsHeight = 0;
    for (int r = 0; r < run.R; ++r)
        rowsHeight += run.rowh[size_t(r)];
    const i64 height = i64(topMargin) + bottomMargin + 2 * i64(run.F) + run.S + topCaptionHeight + rowsHeight +
                       bottomCaptionHeight;
    run.height = clampInt(height);
    setOnlyFragment(Fragment{run.x, run.y, run.fragmentWidth, run.height, 0});
    columnCount = run.C;
    rowCount = run.R;
    if (displayType == kDisplayLeftFloat || displayType == kDisplayRightFloat)
        registerFloat();
    lastRun_ = std::make_shared<Run>(std::move(run));
    return 0;
}

// ---- changed cells

namespace {

// Drops the repeated entries of the list, keeping the first of each.
void keepFirstOfEach(std::vector<Cell*>& cells)
{
    if (cells.size() < 2)
        return;
    std::unordered_set<Cell*> seen;
    seen.reserve(cells.size());
    cells.erase(std::remove_if(cells.begin(), cells.end(), [&seen](Cell* c) { return !seen.insert(c).second; }),
                cells.end());
}

} // namespace

void Table::noteChange(Cell* cell)
{
    // Past as many changes as there are cells, a full layout does as well.
    if (changedMore_ || !cell || !lastRun_ || i64(changedCells_.size()) >= lastRun_->cells) {
        changedMore_ = true;
        changedCells_.clear();
        forgetChangedCells();
        return;
    }
    if (changedCells_.empty() || changedCells_.back() != cell)
        changedCells_.push_back(cell);
}

void Table::forgetChangedCells()
{
    relaidCells_.clear();
    relaidOnly_ = false;
    drawOnly_ = false;
    allPending_ = true;
}

// The layout when only cells changed since the last one, the table stands
// where it stood and is offered the same room: each cell is measured again
// and, when no column's widest or narrowest width and no row's height
// changes with it, laid out at its place alone. False when a full layout
// must run (some cells may have been measured by then, which the full
// layout takes from their kept measures).
bool Table::layOutChangedCells(const LineSegment* segments, std::vector<Cell*>& changed)
{
    if (!lastRun_ || lastRun_->epoch != Cell::measuresEpoch() || fragmentsCount < 1)
        return false;
    const Run& last = *lastRun_;
    // Moved by the flow since (realize moved the parts along): the parts
    // stand elsewhere than the last layout put them.
    if (positionX != last.x || positionY != last.y)
        return false;
    Run now;
    findTargetWidth(now, segments);
    if (now.x != last.x || now.y != last.y || now.avail != last.avail || now.W != last.W ||
        now.contentWidth != last.contentWidth || now.S != last.S || now.F != last.F)
        return false;
    findCellFrame(now);
    if (now.cellFrameStyle != last.cellFrameStyle || now.cellFrameWidth != last.cellFrameWidth)
        return false;
    // The parent's alignment may have changed the table's place.
    now.sum = last.sum;
    placeHorizontally(now);
    if (now.x0 != last.x0 || now.fragmentWidth != last.fragmentWidth)
        return false;

    // Each cell alone leaves every column and row its size when it equals
    // its old size or both stay within the size another cell gives, so
    // the cells together leave them too.
    keepFirstOfEach(changed);
    for (Cell* cell : changed) {
        if (!layOutChangedCell(last, cell))
            return false;
    }
    relaidCells_.insert(relaidCells_.end(), changed.begin(), changed.end());
    keepFirstOfEach(relaidCells_);
    relaidOnly_ = !allPending_;
    setOnlyFragment(Fragment{last.x, last.y, last.fragmentWidth, last.height, 0});
    if (displayType == kDisplayLeftFloat || displayType == kDisplayRightFloat)
        registerFloat();
    return true;
}

// One changed cell measured again and laid out at its place; false when
// its sizes change its column's or row's (or it has no place of its own).
bool Table::layOutChangedCell(const Run& last, Cell* cell)
{
    const int r = cell->row;
    const int c = cell->column;
    if (cell->deleted || !cell->parent || cell->parent->deleted || cell->parent->parent != this || r < 0 ||
        r >= last.R || c < 0 || c >= last.C || last.rows[size_t(r)] != cell->parent)
        return false;
    if (cell->colSpan != 1 || cell->rowSpan != 1 || cell->percentWidth() > 0 || last.percentCells)
        return false;
    // Floats of a cell that shares the table's context stand in the
    // flow around the table, which the full layout lays out anew.
    if (floatContext && cell->floatContext == floatContext)
        return false;
    const Cell::GridPlace before = cell->gridPlace;
    if (before.widest < 0)
        return false;
    const i64 S = last.S;
    // A size leaves its column's or row's as it was when it equals the
    // old one, or when both lie within it and the old one did not reach
    // it (another cell gives the column or the row its size).
    const auto keeps = [S](int was, int is, i64 limit) {
        return was == is || (i64(was) + S < limit && i64(is) + S <= limit);
    };
    const LineSegment widest = {last.x, last.y, -1, -1, 0};
    cell->layout(&widest, 1);
    const wSize measured = cell->fragmentSize(0);
    if (!keeps(before.widest, measured.width, last.rawMaxw[size_t(c)]))
        return false;
    if (!last.overflow && !keeps(before.measuredHeight, measured.height, last.rawRowh[size_t(r)]))
        return false;
    int narrowestNow = before.narrowest;
    if (last.overflow) {
        const LineSegment narrowest = {last.x, last.y, 1, -1, 0};
        cell->layout(&narrowest, 1);
        narrowestNow = cell->fragmentSize(0).width;
        if (!keeps(before.narrowest, narrowestNow, last.rawMinw[size_t(c)]))
            return false;
    }
    const LineSegment place = {before.x, last.rowsTop, before.w, 0, 0};
    cell->layout(&place, 1);
    const int finalHeight = cell->fragmentSize(0).height;
    if (last.overflow && !keeps(before.finalHeight, finalHeight, last.rawRowh[size_t(r)]))
        return false;
    cell->gridPlace.widest = measured.width;
    cell->gridPlace.measuredHeight = measured.height;
    cell->gridPlace.narrowest = narrowestNow;
    cell->gridPlace.finalHeight = finalHeight;
    // Its place in the row, as placeVertically gives it.
    const int h = clampInt(last.rowh[size_t(r)] - S);
    if (finalHeight < h)
        cell->setFragmentSize(wSize{-1, h}, 0);
    cell->setFragmentPos(wPoint{cell->fragment(0).x, last.rows[size_t(r)]->fragment(0).y}, 0);
    return true;
}
