// The table layout: grid repair, column widths, placement of rows, cells
// and captions, with boxes of known sizes in the cells.
#include "table_fixture.h"

#include "tez/base/Elem.h"
#include "tez/base/Parser.h"

namespace {

using namespace disptest;

typedef TableTest TableLayout;

TEST_F(TableLayout, CellsRowsAndTheTableHaveTheirRectangles)
{
    Display* d = page("<TABLE ID=t><TR ID=r0><TD ID=a></TD><TD ID=b></TD></TR>"
                      "<TR ID=r1><TD ID=c></TD><TD ID=d></TD></TR></TABLE>");
    put(cell(d, "a"), 40, 10);
    put(cell(d, "b"), 60, 20);
    put(cell(d, "c"), 30, 30);
    FixtureBox* inD = put(cell(d, "d"), 10, 5);
    lay(d, 400);
    // Spacing 2 around every cell; columns as wide as their widest cell,
    // rows as tall as their tallest.
    struct Case {
        const char* id;
        const char* rect;
    };
    for (const Case& c : {Case{"a", "2,2 40x20"}, {"b", "44,2 60x20"}, {"c", "2,24 40x30"}, {"d", "44,24 60x30"},
                          {"r0", "2,2 102x20"}, {"r1", "2,24 102x30"}, {"t", "0,0 400x56"}})
        EXPECT_EQ(rect(box(d, c.id)), c.rect) << c.id;
    Table* t = table(d, "t");
    EXPECT_EQ(t->columnCount, 2);
    EXPECT_EQ(t->rowCount, 2);
    EXPECT_EQ(t->frameBoxWidth, 106);
    EXPECT_EQ(rect(t->selectionRect()), "0,0 106x56");
    // Without VALIGN the content stands in the middle of the cell.
    EXPECT_EQ(rect(inD), "44,36 10x5");
}

TEST_F(TableLayout, ShortRowsArePaddedAndSpansPastTheLastRowCut)
{
    // (An empty row that ends the table is dropped when it is read.)
    Display* d = page("<TABLE ID=t><TR><TD>1<TD>2<TD ROWSPAN=5>3</TR><TR></TR><TR><TD>4</TR></TABLE>");
    Table* t = table(d, "t");
    EXPECT_EQ(t->columnCount, 3);
    EXPECT_EQ(cellsOf(rowOf(t, 0)), "ddd");
    EXPECT_EQ(cellsOf(rowOf(t, 1)), "dd");   // the third column is the span's
    EXPECT_EQ(cellsOf(rowOf(t, 2)), "dd");
    EXPECT_EQ(children(d, "t"), "<TR><TD>1</TD><TD>2</TD><TD rowspan=\"3\">3</TD></TR>"
                                "<TR><TD></TD><TD></TD></TR><TR><TD>4</TD><TD></TD></TR>");
}

TEST_F(TableLayout, ASingleNewCellAddsAColumn)
{
    Display* d = page("<TABLE ID=t><TR><TD ID=a>a<TD>b</TR><TR ID=r1><TD ID=c>c<TD>d</TR>"
                      "<TR><TD COLSPAN=2 ID=w>w</TR></TABLE>");
    Element* r1 = box(d, "r1");
    Element* c = box(d, "c");
    r1->insertNodes(1, parse(d, "<TD ID=n>n</TD>"), c, c->next);
    lay(d, 400);
    EXPECT_EQ(children(d, "t"), "<TR><TD id=\"a\">a</TD><TD></TD><TD>b</TD></TR>"
                                "<TR id=\"r1\"><TD id=\"c\">c</TD><TD id=\"n\">n</TD><TD>d</TD></TR>"
                                "<TR><TD colspan=\"3\" id=\"w\">w</TD></TR>");
    EXPECT_EQ(table(d, "t")->columnCount, 3);
    EXPECT_EQ(cell(d, "n")->column, 1);
}

TEST_F(TableLayout, ARowInsertedInsideASpanLengthensIt)
{
    Display* d = page("<TABLE ID=t><TR ID=r0><TD ROWSPAN=2 ID=s>s<TD>a</TR><TR><TD>b</TR></TABLE>");
    Element* t = box(d, "t");
    t->insertNodes(1, parse(d, "<TR><TD>new</TD></TR>"), box(d, "r0"), box(d, "r0")->next);
    lay(d, 400);
    EXPECT_EQ(cell(d, "s")->rowSpan, 3);
    EXPECT_EQ(table(d, "t")->columnCount, 2);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(cellsOf(rowOf(t, r)), r == 0 ? "dd" : "d") << r;
}

// Four columns asking for 50, 40, 30 and 20 percent: with one percent
// counted for every column the third reaches 100 in all and is cut to 9,
// and the fourth becomes a column without a percent.
TEST_F(TableLayout, PercentsPast100AreCutFromTheRight)
{
    Display* d = page("<TABLE ID=t><TR><TD ID=a WIDTH=50%><TD ID=b WIDTH=40%><TD ID=c WIDTH=30%>"
                      "<TD ID=e WIDTH=20%></TR></TABLE>");
    put(cell(d, "a"), 200, 10);
    for (const char* id : {"b", "c", "e"})
        put(cell(d, id), 20, 10);
    lay(d, 1000);
    // The first column needs 202 at 50 percent: 404 for the table; the
    // others take their percents of it, the fourth only its content.
    for (const auto& [id, w] : {std::pair{"a", 200}, {"b", 159}, {"c", 34}, {"e", 20}})
        EXPECT_EQ(cell(d, id)->fragment(0).w, w) << id;
}

// Two cells of 2 percent: the narrower takes the width the wider one's
// percent asks for, until the table has 100 columns.
TEST_F(TableLayout, AHundredColumnsIgnorePercents)
{
    for (int columns : {98, 100}) {
        SCOPED_TRACE(columns);
        std::string markup = "<TABLE ID=t><TR><TD ID=wide WIDTH=2%></TD><TD ID=narrow WIDTH=2%></TD>";
        for (int i = 2; i < columns; ++i)
            markup += "<TD></TD>";
        markup += "</TR></TABLE>";
        Display* d = page(markup.c_str(), 8000);
        put(cell(d, "wide"), 100, 10);
        put(cell(d, "narrow"), 10, 10);
        lay(d, 8000);
        EXPECT_EQ(table(d, "t")->columnCount, columns);
        EXPECT_EQ(cell(d, "narrow")->fragment(0).w, columns < 100 ? 100 : 10);
    }
}

// Cells of 30-pixel pieces that wrap: the widest widths do not fit, the
// narrowest do.
TEST_F(TableLayout, AnOverflowingTableLiesBetweenNarrowestAndWidest)
{
    struct Case {
        int width;
        int a, b;          // the cells' widths
        int tableWidth;
    };
    for (const Case& c : {Case{200, 103, 91, 200}, {60, 30, 50, 86}, {400, 120, 100, 400}}) {
        SCOPED_TRACE(c.width);
        Display* d = page("<TABLE ID=t><TR><TD ID=a></TD><TD ID=b></TD></TR></TABLE>");
        for (int i = 0; i < 4; ++i)
            put(cell(d, "a"), 30, 10);
        for (int i = 0; i < 2; ++i)
            put(cell(d, "b"), 50, 10);
        lay(d, c.width);
        EXPECT_EQ(cell(d, "a")->fragment(0).w, c.a);
        EXPECT_EQ(cell(d, "b")->fragment(0).w, c.b);
        EXPECT_EQ(table(d, "t")->fragment(0).w, c.tableWidth);
    }
}

TEST_F(TableLayout, WidthStretchesTheColumnsAndAlignmentPlacesTheTable)
{
    struct Case {
        const char* attributes;
        const char* a;
        const char* b;
        const char* table;
    };
    const Case cases[] = {
        {"WIDTH=300", "2,2 118x10", "122,2 176x10", "0,0 400x14"},
        {"WIDTH=75%", "2,2 118x10", "122,2 176x10", "0,0 400x14"},
        {"ALIGN=center", "149,2 40x10", "191,2 60x10", "0,0 400x14"},
        {"ALIGN=bleedright", "296,2 40x10", "338,2 60x10", "0,0 400x14"},
        {"", "2,2 40x10", "44,2 60x10", "0,0 400x14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        Display* d = page(("<TABLE ID=t " + std::string(c.attributes) +
                           "><TR><TD ID=a></TD><TD ID=b></TD></TR></TABLE>").c_str());
        put(cell(d, "a"), 40, 10);
        put(cell(d, "b"), 60, 10);
        lay(d, 400);
        EXPECT_EQ(rect(box(d, "a")), c.a);
        EXPECT_EQ(rect(box(d, "b")), c.b);
        EXPECT_EQ(rect(box(d, "t")), c.table);
    }
}

TEST_F(TableLayout, CaptionsStandAboveAndBelowTheFrame)
{
    Display* d = page("<TABLE ID=t BORDER=3><CAPTION ID=top></CAPTION><CAPTION ID=low ALIGN=bottom></CAPTION>"
                      "<TR><TD ID=a></TD></TR></TABLE>");
    put(box(d, "top"), 20, 8);
    put(box(d, "low"), 20, 6);
    put(cell(d, "a"), 40, 10);
    lay(d, 400);
    Table* t = table(d, "t");
    // Frame 3: the column starts at 3 + 2; the cell's frame is the
    // table's BORDER as well, around its content.
    EXPECT_EQ(rect(box(d, "top")), "5,0 46x8");
    EXPECT_EQ(rect(cell(d, "a")), "5,13 46x16");
    EXPECT_EQ(rect(box(d, "low")), "5,34 46x6");
    EXPECT_EQ(t->topCaptionHeight, 8);
    EXPECT_EQ(t->bottomCaptionHeight, 6);
    EXPECT_EQ(rect(t), "0,0 400x40");
}

} // namespace

namespace {

int cellCount(Element* t)
{
    int n = 0;
    for (Element* r = t->firstChild; r; r = r->next) {
        for (Element* c = r->firstChild; c && r->kind == TezELM_TR; c = c->next)
            n += c->kind == TezELM_TD || c->kind == TezELM_TH ? 1 : 0;
    }
    return n;
}

} // namespace

// A few bytes of page cannot make the grid repair build cells without end.
TEST_F(TableLayout, HugeSpansRepairTheGridWithinBounds)
{
    Display* d = page("<TABLE ID=t><TR><TD COLSPAN=100000000>a<TD COLSPAN=99999999999>b</TR>"
                      "<TR><TD>c</TR><TR><TD ROWSPAN=99999999>d</TR></TABLE>");
    Table* t = table(d, "t");
    EXPECT_EQ(t->columnCount, 2 * Cell::kMaxColSpan);
    // The two other rows are padded to the 2000 columns.
    EXPECT_EQ(cellCount(t), 2 + 2 * (2 * Cell::kMaxColSpan));
    std::string row = "<TR>";
    for (int i = 0; i < 120; ++i)
        row += "<TD COLSPAN=1000>x";
    Display* e = page(("<TABLE ID=t>" + row + "</TR><TR><TD>c</TR><TR><TD>d</TR></TABLE>").c_str());
    Table* u = table(e, "t");
    EXPECT_EQ(u->columnCount, Table::kMaxColumns);
    EXPECT_EQ(cellCount(u), Table::kMaxRepairCells);
    // The row left short lays out with the cells it has.
    EXPECT_EQ(cellsOf(rowOf(u, 2)), "d");
}

// The innermost cell of tables nested 20 deep is laid out a few times per
// level, not three times for every layout of the cell around it.
TEST_F(TableLayout, NestedTablesMeasureEachCellOnce)
{
    const int depth = 20;
    std::string markup;
    for (int i = 0; i < depth; ++i)
        markup += "<TABLE><TR><TD" + std::string(i == depth - 1 ? " ID=in" : "") + ">";
    for (int i = 0; i < depth; ++i)
        markup += "</TD></TR></TABLE>";
    Display* d = page(markup.c_str());
    FixtureBox* content = put(cell(d, "in"), 30, 10);
    content->layouts = 0;
    lay(d, 400);
    EXPECT_GT(content->layouts, 0);
    EXPECT_LE(content->layouts, 3 * depth);
    // Laid out again with nothing changed, nothing is measured again.
    content->layouts = 0;
    lay(d, 400);
    EXPECT_EQ(content->layouts, 0);
    // A change inside is measured again, the cells around it too.
    put(cell(d, "in"), 10, 10);
    content->layouts = 0;
    lay(d, 400);
    EXPECT_GT(content->layouts, 0);
    EXPECT_LE(content->layouts, 3 * depth);
}

// Typing in one cell: while the column widths stay, that cell alone is
// measured again; the others keep their measures, and a cell below a row
// that grew moves with its content.
TEST_F(TableLayout, AChangedCellAloneMeasuresAgain)
{
    Display* d = page("<TABLE ID=t><TR><TD ID=a></TD><TD ID=b>bbbbbbbb</TD></TR>"
                      "<TR><TD ID=c></TD><TD ID=e>x</TD></TR></TABLE>");
    FixtureBox* inA = put(cell(d, "a"), 30, 10);
    FixtureBox* inC = put(cell(d, "c"), 30, 10);
    lay(d, 400);
    inA->layouts = inC->layouts = 0;
    const int cTop = cell(d, "c")->fragment(0).y;
    const Fragment inCBefore = inC->fragment(0);
    cell(d, "b")->insertNodes(1, parse(d, "bbb"), nullptr, nullptr);
    lay(d, 400);
    EXPECT_EQ(inA->layouts, 0);
    EXPECT_EQ(inC->layouts, 0);
    EXPECT_EQ(cell(d, "c")->fragment(0).y, cTop);
    // A taller first row moves the second, content and all, without
    // measuring it.
    cell(d, "b")->insertNodes(1, parse(d, "b<BR>b<BR>b"), nullptr, nullptr);
    lay(d, 400);
    EXPECT_EQ(inC->layouts, 0);
    const int moved = cell(d, "c")->fragment(0).y - cTop;
    EXPECT_EQ(moved, 32);
    EXPECT_EQ(inC->fragment(0).y, inCBefore.y + moved);
}
