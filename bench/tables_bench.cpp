// Tables in a display window, headless with the pinned fonts and the
// render style, at 800 pixels.
//
//   bench_tables    Load/<rows>: a table of <rows> rows of ten short cells
//                   loaded (parse, boxes, layout, realize, draw) and shown.
//                   Relayout/<rows>: laid out again at 800 pixels with no
//                   measure kept, realized and drawn.
//                   Keystroke/<rows>: one more character in the text of a
//                   cell in the middle of the table (found by its ID), laid
//                   out, realized and repainted; the column widths stay, so
//                   the cell alone measures again and the rest keeps its
//                   place.
//                   TypeInCell/<rows>: the same change given to the
//                   cell's box found once, as the editor holds the box it
//                   types into: all of Keystroke but the search by ID,
//                   which the display's index of IDs answers.
//                   Nested/<depth>: tables nested <depth> deep, each a row
//                   of two cells of which the second holds the next, laid
//                   out with no measure kept.
//                   Padding/<rows>: a table whose first row has ten cells
//                   and every other row one, laid out: the rows are padded.
//                   Recolour/<rows>: a new BGCOLOR of the table, pushed to
//                   every cell, laid out and drawn.
//                   ColumnAttributes/<rows>: cell mode: a cell's ALIGN given
//                   to its whole column.
//                   ColumnAttributesShown/<rows>: the same through the
//                   display: laid out, realized and repainted; the column
//                   widths stay, so the column's cells alone lay out again.
//                   Neighbour/<rows>: the caret's neighbour above the last
//                   row's cell at an x no cell holds (every row is looked at).
#include "display_bench.h"

#include "tez/base/ElemBase.h"
#include "tez/base/Parser.h"
#include "tez/disp/Cell.h"
#include "tez/disp/boxes/Table.h"

#include <string>

namespace {

using namespace displaybench;

std::string table(int rows, bool ragged = false)
{
    std::string page = "<HTML><BODY><TABLE ID=t BORDER=1 CELLPADDING=2>\n";
    for (int r = 0; r < rows; ++r) {
        page += "<TR>";
        const int cells = ragged && r > 0 ? 1 : 10;
        for (int c = 0; c < cells; ++c) {
            page += "<TD";
            if (r == rows / 2 && c == 5)
                page += " ID=middle";
            page += ">" + std::to_string(r) + "." + std::to_string(c) + "</TD>";
        }
        page += "</TR>\n";
    }
    return page + "</TABLE></BODY></HTML>\n";
}

// Each level a row of two cells, the second holding the next level: 20
// levels fit the window's width, as tables nested in a page's layout do.
std::string nested(int depth)
{
    std::string page = "<HTML><BODY>";
    for (int i = 0; i < depth; ++i)
        page += "<TABLE><TR><TD>" + std::to_string(i) + "</TD><TD>";
    page += "in";
    for (int i = 0; i < depth; ++i)
        page += "</TD></TR></TABLE>";
    return page + "</BODY></HTML>\n";
}

void relayoutAfresh(Display& d)
{
    Cell::dropAllMeasures();
    layOut(d, 800);
}

void Load(benchmark::State& state)
{
    const std::string text = table(static_cast<int>(state.range(0)));
    Display d;
    for (auto _ : state) {
        load(d, text);
        showAt800(d);
        state.PauseTiming();
        d.setContent(0, "", nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(Load)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void Relayout(benchmark::State& state)
{
    Display d;
    load(d, table(static_cast<int>(state.range(0))));
    showAt800(d);
    for (auto _ : state)
        relayoutAfresh(d);
}
BENCHMARK(Relayout)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void Keystroke(benchmark::State& state)
{
    Display d;
    load(d, table(static_cast<int>(state.range(0))));
    showAt800(d);
    std::string text = "a";
    for (auto _ : state) {
        // The editor's canvas will type into the run itself; the cell's
        // content replaced through the display is the same change to lay
        // out and repaint. The text stays narrower than the column's widest
        // cell, so the column widths stay.
        text = text.size() < 4 ? text + "a" : "a";
        d.setContent(kInsertReplaceChildren, "middle", text.c_str());
    }
}
BENCHMARK(Keystroke)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void TypeInCell(benchmark::State& state)
{
    Display d;
    load(d, table(static_cast<int>(state.range(0))));
    showAt800(d);
    Element* middle = d.root()->findById(kSearchDescendants, "middle");
    std::string text = "a";
    for (auto _ : state) {
        text = text.size() < 4 ? text + "a" : "a";
        ElemBase* nodes = d.parser()->ParseFragment(text.c_str());
        for (ElemBase* n = nodes; n; n = n->next)
            n->parent = nullptr;
        middle->insertNodes(kInsertReplaceChildren, nodes, nullptr, nullptr);
        d.root()->layout(nullptr, 0);
        d.root()->realize();
        d.root()->draw(nullptr);
    }
}
BENCHMARK(TypeInCell)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void Nested(benchmark::State& state)
{
    Display d;
    load(d, nested(static_cast<int>(state.range(0))));
    showAt800(d);
    for (auto _ : state)
        relayoutAfresh(d);
}
BENCHMARK(Nested)->Arg(1)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

void Padding(benchmark::State& state)
{
    const std::string text = table(static_cast<int>(state.range(0)), true);
    Display d;
    for (auto _ : state) {
        load(d, text);
        state.PauseTiming();
        d.setContent(0, "", nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(Padding)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void Recolour(benchmark::State& state)
{
    Display d;
    load(d, table(static_cast<int>(state.range(0))));
    showAt800(d);
    bool red = false;
    for (auto _ : state) {
        red = !red;
        d.setContent(kInsertReplaceBox, "t", red ? "<TABLE ID=t BORDER=1 CELLPADDING=2 BGCOLOR=red>"
                                                 : "<TABLE ID=t BORDER=1 CELLPADDING=2 BGCOLOR=blue>");
    }
}
BENCHMARK(Recolour)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void ColumnAttributes(benchmark::State& state)
{
    Display d;
    load(d, table(static_cast<int>(state.range(0))));
    showAt800(d);
    Element* middle = d.root()->findById(kSearchDescendants, "middle");
    bool right = false;
    for (auto _ : state) {
        right = !right;
        ElemBase* node = d.parser()->ParseFragment(right ? "<TD ID=middle ALIGN=right>" : "<TD ID=middle>");
        node->parent = nullptr;
        middle->insertNodes(Cell::kInsertColumnAttributes, node, nullptr, nullptr);
    }
}
BENCHMARK(ColumnAttributes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void ColumnAttributesShown(benchmark::State& state)
{
    Display d;
    load(d, table(static_cast<int>(state.range(0))));
    showAt800(d);
    bool right = false;
    for (auto _ : state) {
        right = !right;
        d.setContent(Cell::kInsertColumnAttributes, "middle",
                     right ? "<TD ID=middle ALIGN=right>" : "<TD ID=middle>");
    }
}
BENCHMARK(ColumnAttributesShown)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void Neighbour(benchmark::State& state)
{
    Display d;
    load(d, table(static_cast<int>(state.range(0))));
    showAt800(d);
    Element* t = d.root()->findById(kSearchDescendants, "t");
    Cell* last = static_cast<Cell*>(t->lastChild()->firstChild);
    for (auto _ : state)
        benchmark::DoNotOptimize(last->verticalNeighbour(kSearchAncestors, -100));
}
BENCHMARK(Neighbour)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return runBenchmarks("bench_tables", argc, argv); }
