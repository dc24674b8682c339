// Tables in the editing canvas: a click between rows puts the canvas in
// cell mode, where the current cell's frame spans its column and a
// replaced cell gives its attributes to the whole column; a selection
// across a table highlights the table.
#include "canvas_fixture.h"

#include "Invariants.h"
#include "support/test_output.h"
#include "tez/base/FileText.h"
#include "tez/disp/boxes/Table.h"

namespace {

using namespace disptest;

const char* const kTablePage = "<P>before<TABLE BORDER=2 CELLSPACING=8><TR><TD>a1</TD><TD>b1</TD></TR>"
                               "<TR><TD>a2</TD><TD>b2</TD></TR><TR><TD>a3</TD><TD>b3</TD></TR></TABLE><P>after";

class CanvasTables : public CanvasTest {
protected:
    Element* cellOf(const char* text)
    {
        Cdata* r = runWith(text);
        return r ? r->findByKind(kSearchAncestors, TezELM_TD) : nullptr;
    }
    static wRect rectOf(Element* e)
    {
        const Fragment& f = e->fragment(0);
        return wRect{f.x, f.y - f.ascent, f.w, f.h};
    }
    // A click in the spacing between the first two rows, over the first
    // column: the table is what lies there.
    int clickBetweenRows()
    {
        const wRect a1 = rectOf(cellOf("a1"));
        const wRect a2 = rectOf(cellOf("a2"));
        EXPECT_GT(a2.y, a1.y + a1.height) << "the rows have spacing between them";
        return clickAt(wPoint{a1.x + 2, (a1.y + a1.height + a2.y) / 2}, 0);
    }
    // A click as the mouse makes it: the marks hidden while the caret moves.
    int clickAt(wPoint point, int extend)
    {
        canvas()->showCaret(0);
        canvas()->showCurrentFrame(0);
        const int result = canvas()->caretAtPoint(point, extend);
        render();
        canvas()->showCurrentFrame(1);
        canvas()->showCaret(1);
        pump();
        return result;
    }
    // The pixels that differ between two pictures inside the rectangle.
    static int differing(const os2::Surface& a, const os2::Surface& b, const wRect& r)
    {
        int n = 0;
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, std::min(a.height, b.height)); ++y) {
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, std::min(a.width, b.width)); ++x)
                n += pixel(a, x, y) != pixel(b, x, y);
        }
        return n;
    }
    // Pixels of the colour inside the rectangle.
    static int count(const os2::Surface& s, const wRect& r, uint32_t rgb)
    {
        int n = 0;
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, s.height); ++y) {
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, s.width); ++x)
                n += pixel(s, x, y) == rgb;
        }
        return n;
    }
};

TEST_F(CanvasTables, CellModeFramesTheColumnAndASelectedTableIsHighlighted)
{
    // The editor's render style, for a picture a person can judge.
    std::string style;
    ASSERT_TRUE(readFileText((std::string(QLM_MARKUP_DIR) + "/render.sl").c_str(), &style));
    Box* c = canvasWith(nullptr, "editor", "canvas.width: 360\ncanvas.height: 200\n");
    shown->addStyleText("CANVAS", style.c_str());
    setContent(1, kTablePage);
    render();
    ASSERT_EQ(clickBetweenRows(), 0);
    EXPECT_EQ(c->cellMode, 1);
    ASSERT_NE(c->currentElement, nullptr);
    EXPECT_EQ(c->currentElement->kind, TezELM_TD);
    const Element* current = c->currentElement;
    EXPECT_TRUE(current == cellOf("a1") || current == cellOf("a2"));
    const os2::Surface cellMode = viewPicture();
    // The focus colour (blue) frames the first column from the top row to
    // the bottom row, and nothing of the second column.
    const wRect a3 = rectOf(cellOf("a3"));
    const wRect b3 = rectOf(cellOf("b3"));
    const wRect a1 = rectOf(cellOf("a1"));
    EXPECT_GT(count(cellMode, wRect{a3.x - 4, a3.y + a3.height - 2, a3.width + 8, 8}, 0x0000FFu), 0) << "below a3";
    EXPECT_GT(count(cellMode, wRect{a1.x - 4, a1.y - 6, a1.width + 8, 8}, 0x0000FFu), 0) << "above a1";
    EXPECT_EQ(count(cellMode, wRect{b3.x + 3, b3.y, b3.width - 6, b3.height}, 0x0000FFu), 0);

    // A click in the spacing above the first row makes the table current,
    // framed around its outer rectangle.
    const wRect outer = static_cast<Table*>(c->findByKind(kSearchDescendants, TezELM_TABLE))->outerRect();
    ASSERT_EQ(clickAt(wPoint{a1.x + 2, a1.y - 3}, 0), 0);
    EXPECT_EQ(tagOf(c->currentElement), "TABLE");
    EXPECT_NE(c->cellMode, 1);
    const os2::Surface framed = viewPicture();
    const int margin = c->focusMargin;
    EXPECT_GT(count(framed, wRect{outer.x, outer.y - margin, outer.width, 1}, 0x0000FFu), outer.width / 2);
    EXPECT_GT(count(framed, wRect{outer.x, outer.y + outer.height + margin - 1, outer.width, 1}, 0x0000FFu),
              outer.width / 2);

    // A selection from the paragraph before into the one after takes the
    // table whole: it is drawn highlighted, and the cells' text inverse.
    c->showCurrentFrame(0);
    c->showCaret(0);
    caretInto("before", 6);
    render();
    c->showCaret(1);
    pump();
    const os2::Surface plain = viewPicture();
    Element* table = c->findByKind(kSearchDescendants, TezELM_TABLE);
    const Fragment after = runWith("after")->fragment(0);
    ASSERT_EQ(clickAt(wPoint{after.x + 2, after.y - 2}, 1), 0);
    EXPECT_EQ(table->selected, 1);
    EXPECT_EQ(caretText(), "|after");
    const os2::Surface selected = viewPicture();
    // The picture: cell mode above, the selected table below.
    os2::Surface both;
    both.resize(selected.width, cellMode.height + selected.height);
    for (int y = 0; y < cellMode.height; ++y)
        std::copy(cellMode.row(y), cellMode.row(y) + cellMode.width, both.row(y));
    for (int y = 0; y < selected.height; ++y)
        std::copy(selected.row(y), selected.row(y) + selected.width, both.row(cellMode.height + y));
    EXPECT_TRUE(hl::writePng(both, qlmtest::testOutputPath("tables-editor.png")));
    // The table's frame band is drawn in exchanged colours.
    const wRect t = static_cast<Table*>(table)->outerRect();
    EXPECT_GT(differing(plain, selected, wRect{t.x, t.y, t.width, 2}), t.width / 2);
}

// In cell mode a replaced cell's attributes go to its whole column; out of
// it, to the cell alone.
TEST_F(CanvasTables, ACellReplacedInCellModeChangesItsColumn)
{
    canvasWith(kTablePage);
    render();
    ASSERT_EQ(clickBetweenRows(), 0);
    ASSERT_EQ(canvas()->cellMode, 1);
    EXPECT_EQ(setContent(6, "<TD ALIGN=right>"), 0);
    EXPECT_EQ(body(), "<P>before<TABLE border=\"2\" cellspacing=\"8\"><TR><TD align=\"right\">a1</TD><TD>b1</TD></TR>"
                      "<TR><TD align=\"right\">a2</TD><TD>b2</TD></TR><TR><TD align=\"right\">a3</TD><TD>b3</TD></TR>"
                      "</TABLE><P>after");
    // The column's cells laid out alone stand as a full layout puts them.
    pump();
    EXPECT_EQ(randomedit::layoutProblem(canvas()), "");

    canvasWith(kTablePage);
    caretInto("b2", 1);
    ASSERT_EQ(tagOf(canvas()->currentElement), "TD");
    EXPECT_NE(canvas()->cellMode, 1);
    EXPECT_EQ(setContent(6, "<TD ALIGN=right>"), 0);
    EXPECT_EQ(body(), "<P>before<TABLE border=\"2\" cellspacing=\"8\"><TR><TD>a1</TD><TD>b1</TD></TR>"
                      "<TR><TD>a2</TD><TD align=\"right\">b2</TD></TR><TR><TD>a3</TD><TD>b3</TD></TR>"
                      "</TABLE><P>after");
}

} // namespace
