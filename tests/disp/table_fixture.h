// The table tests: tables built from markup in a display window, with
// boxes of known sizes put into their cells, laid out at a given width.
//
//     Display* d = page("<TABLE ID=t><TR><TD ID=a></TD></TABLE>");
//     put(cell(d, "a"), 40, 10);        // an inline box 40 x 10 in the cell
//     lay(d, 400);                      // the window's document at 400 pixels
//     EXPECT_EQ(rect(cell(d, "a")), "2,2 40x10");
//
// The page's text is in the pinned bitmap font (9 pixels a character, 16
// high); there is no other style, so the table's spacing is 2, its frame
// is drawn in no style and the cells have no margins.
#ifndef QLM_TESTS_DISP_TABLE_FIXTURE_H
#define QLM_TESTS_DISP_TABLE_FIXTURE_H

#include "flow_fixture.h"
#include "text_fixture.h"

#include "tez/base/Parser.h"
#include "tez/disp/Cell.h"
#include "tez/disp/boxes/Table.h"

#include <string>

namespace disptest {

class TableTest : public TextTest {
public:
    // A window with the document laid out at the width.
    Display* page(const char* markup, int width = 400)
    {
        Display* d = display(nullptr);
        d->addStyleText("", kBitmapStyle);
        lastResult = d->setContent(0, "", markup);
        lay(d, width);
        return d;
    }
    static void lay(Display* d, int width)
    {
        const LineSegment area = {0, 0, width, -1, 0};
        d->root()->layout(&area, 1);
        d->root()->realize();
    }
    // A fragment's nodes, as the editor hands them to a box.
    static ElemBase* parse(Display* d, const char* markup)
    {
        ElemBase* nodes = d->parser()->ParseFragment(markup);
        for (ElemBase* n = nodes; n; n = n->next)
            n->parent = nullptr;
        return nodes;
    }
    static Cell* cell(Display* d, const char* id) { return static_cast<Cell*>(box(d, id)); }
    static Table* table(Display* d, const char* id) { return static_cast<Table*>(box(d, id)); }
    // An inline box of the size at the end of the box's children (its
    // cells measure again).
    static FixtureBox* put(Element* into, int w, int h, int type = kDisplayInline)
    {
        FixtureBox* b = new FixtureBox(into, type, w, h, type == kDisplayInline ? h : 0, 0x3060C0);
        into->linkChildAfter(into->lastChild(), b);
        Cell::dropMeasures(into);
        return b;
    }
    // A box's first fragment as "x,y wxh", its top for y.
    static std::string rect(Element* e)
    {
        const Fragment& f = e->fragment(0);
        return std::to_string(f.x) + "," + std::to_string(f.y - f.ascent) + " " + std::to_string(f.w) + "x" +
               std::to_string(f.h);
    }
    static std::string rect(const wRect& r)
    {
        return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
               std::to_string(r.height);
    }
    // The live cells of a row, as the kinds' letters ("dd" two TDs, "h" a TH).
    static std::string cellsOf(Element* row)
    {
        std::string out;
        for (Element* e = row ? row->firstChild : nullptr; e; e = e->next) {
            if (!e->deleted)
                out += e->kind == TezELM_TH ? 'h' : e->kind == TezELM_TD ? 'd' : '?';
        }
        return out;
    }
    // The n-th live row of a table.
    static Element* rowOf(Element* t, int n)
    {
        for (Element* e = t ? t->firstChild : nullptr; e; e = e->next) {
            if (!e->deleted && e->kind == TezELM_TR && n-- == 0)
                return e;
        }
        return nullptr;
    }
};

} // namespace disptest

#endif
