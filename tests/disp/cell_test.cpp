// Table cells and rows: their attributes read and written back, the
// settings they inherit, TD and TH turned into each other, cell mode, the
// background colour chain, floats inside a cell, deleting a cell and the
// caret's neighbours.
#include "table_fixture.h"

#include "tez/base/Elem.h"
#include "tez/base/Parser.h"
#include "tez/disp/boxes/Anchor.h"
#include "w2/wColor.h"

namespace {

using namespace disptest;

typedef TableTest Cells;

TEST_F(Cells, AttributesAreReadWithinBoundsAndWrittenBack)
{
    struct Case {
        const char* attributes;
        int colSpan, width, percent, wrap;
        const char* written;
    };
    const Case cases[] = {
        {"COLSPAN=0", 1, 0, 0, 1, "<TD id=\"c\">"},
        {"COLSPAN=-3", 1, 0, 0, 1, "<TD id=\"c\">"},
        {"COLSPAN=x", 1, 0, 0, 1, "<TD id=\"c\">"},
        {"COLSPAN=3", 3, 0, 0, 1, "<TD colspan=\"3\" id=\"c\">"},
        {"COLSPAN=100000000", Cell::kMaxColSpan, 0, 0, 1, "<TD colspan=\"1000\" id=\"c\">"},
        {"COLSPAN=99999999999999999999", Cell::kMaxColSpan, 0, 0, 1, "<TD colspan=\"1000\" id=\"c\">"},
        {"WIDTH=150%", 1, 100, 1, 1, "<TD width=\"100%\" id=\"c\">"},
        {"WIDTH=-5", 1, 0, 0, 1, "<TD id=\"c\">"},
        {"WIDTH=40", 1, 40, 0, 1, "<TD width=\"40\" id=\"c\">"},
        {"WIDTH=99999999999", 1, Cell::kMaxWidth, 0, 1, "<TD width=\"32767\" id=\"c\">"},
        {"NOWRAP", 1, 0, 0, 0, "<TD nowrap id=\"c\">"},
        {"ALIGN=Right VALIGN=bottom BGCOLOR=red", 1, 0, 0, 1,
         "<TD align=\"right\" valign=\"bottom\" bgcolor=\"red\" id=\"c\">"},
        {"ALIGN=middle VALIGN=center", 1, 0, 0, 1, "<TD id=\"c\">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        Display* d = page(("<TABLE><TR><TD ID=c " + std::string(c.attributes) + "></TD></TR></TABLE>").c_str());
        Cell* cell = this->cell(d, "c");
        EXPECT_EQ(cell->colSpan, c.colSpan);
        EXPECT_EQ(cell->width, c.width);
        EXPECT_EQ(cell->widthIsPercent, c.percent);
        EXPECT_EQ(cell->wrap, c.wrap);
        EXPECT_EQ(whole(d, "c"), std::string(c.written) + "</TD>");
    }
    // Rows and captions write what they read.
    Display* d = page("<TABLE ID=t><CAPTION ALIGN=Bottom ID=cap>c</CAPTION><TR ALIGN=center VALIGN=top "
                      "BGCOLOR=blue NOWRAP ID=r><TD>x</TD></TR></TABLE>");
    EXPECT_EQ(whole(d, "cap"), "<CAPTION align=\"bottom\" id=\"cap\">c</CAPTION>");
    EXPECT_EQ(whole(d, "r"), "<TR align=\"center\" valign=\"top\" nowrap bgcolor=\"blue\" id=\"r\"><TD>x</TD></TR>");
}

// The first cell holds a 20-pixel box; the tall cell beside it makes the
// row 40 pixels high, the cell below makes the column 100 pixels wide.
TEST_F(Cells, AlignmentComesFromTheCellTheRowOrTheKind)
{
    struct Case {
        const char* row;
        const char* cell;
        const char* content;   // where the box stands
    };
    const Case cases[] = {
        {"ALIGN=right", "<TD ID=a>", "82,17 20x10"},
        {"", "<TH ID=a>", "42,17 20x10"},
        {"", "<TD ID=a>", "2,17 20x10"},
        {"ALIGN=right", "<TD ID=a ALIGN=center>", "42,17 20x10"},
        {"VALIGN=bottom", "<TD ID=a>", "2,32 20x10"},
        {"VALIGN=bottom", "<TD ID=a VALIGN=top>", "2,2 20x10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.cell);
        Display* d = page(("<TABLE><TR " + std::string(c.row) + ">" + c.cell +
                           "</TD><TD ID=tall></TD></TR><TR><TD ID=w></TD><TD></TD></TR></TABLE>")
                              .c_str());
        FixtureBox* content = put(cell(d, "a"), 20, 10);
        put(cell(d, "tall"), 10, 40);
        put(cell(d, "w"), 100, 10);
        lay(d, 400);
        EXPECT_EQ(rect(cell(d, "a")), "2,2 100x40");
        EXPECT_EQ(rect(content), c.content);
    }
}

TEST_F(Cells, NowrapMeasuresTheWholeWidthAndAFixedWidthTheWidest)
{
    struct Case {
        const char* attributes;
        int rectWidth;   // the measure asked for
        int width, height;
    };
    const Case cases[] = {
        {"", 1, 30, 30},          // narrowest: a piece a line
        {"NOWRAP", 1, 90, 10},    // narrowest of NOWRAP: no wrapping
        {"NOWRAP", -1, 90, 10},
        {"WIDTH=50", -1, 50, 30},  // widest of a fixed width: at that width
        {"WIDTH=50 NOWRAP", 1, 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attributes) + " at " + std::to_string(c.rectWidth));
        Display* d = page(("<TABLE><TR><TD ID=a " + std::string(c.attributes) + "></TD></TR></TABLE>").c_str());
        Cell* a = cell(d, "a");
        for (int i = 0; i < 3; ++i)
            put(a, 30, 10);
        const LineSegment measure = {0, 0, c.rectWidth, -1, 0};
        a->layout(&measure, 1);
        EXPECT_EQ(a->fragment(0).w, c.width);
        EXPECT_EQ(a->fragment(0).h, c.height);
    }
}

TEST_F(Cells, ATdTurnsIntoATh)
{
    Display* d = display(nullptr);
    d->addStyleText("", "th.fonttype: bold\nth.horizmargin: 5\n");
    d->setContent(0, "", "<TABLE ID=t><TR><TD>a<TD ID=c ALIGN=right>b<B>c</B></TR></TABLE>");
    lay(d, 400);
    Cell* c = cell(d, "c");
    Element* firstChild = c->firstChild;
    EXPECT_EQ(c->font, nullptr);
    EXPECT_EQ(c->insertNodes(0, parse(d, "<TH ID=c VALIGN=top>"), nullptr, nullptr), 0);
    EXPECT_EQ(cell(d, "c"), c);
    EXPECT_EQ(c->kind, TezELM_TH);
    EXPECT_STREQ(c->tagName(), "TH");
    EXPECT_EQ(c->firstChild, firstChild);
    EXPECT_EQ(c->column, 1);
    EXPECT_NE(c->font, nullptr);
    EXPECT_EQ(c->leftMargin, 5);
    lay(d, 400);
    EXPECT_EQ(c->column, 1);
    EXPECT_EQ(whole(d, "c"), "<TH valign=\"top\" id=\"c\">b<B>c</B></TH>");
    // A node of another kind replaces the cell through its row.
    EXPECT_EQ(c->insertNodes(0, parse(d, "<P ID=p>x</P>"), nullptr, nullptr), 0);
    EXPECT_TRUE(c->deleted);
}

TEST_F(Cells, CellModeGivesTheAttributesToTheWholeColumn)
{
    Display* d = page("<TABLE ID=t><TR><TD ID=a>1<TD ID=b>2<TD>3</TR><TR><TD>4<TD COLSPAN=2 ID=w>5</TR>"
                      "<TR><TD>6<TD ID=e>7<TD ID=f>8</TR></TABLE>");
    EXPECT_EQ(cell(d, "b")->insertNodes(Cell::kInsertColumnAttributes, parse(d, "<TD ID=b ALIGN=right BGCOLOR=red>"),
                                        nullptr, nullptr),
              0);
    for (const char* id : {"b", "w", "e"}) {
        EXPECT_EQ(cell(d, id)->alignment, kAlignRight) << id;
        EXPECT_STREQ(cell(d, id)->bgcolorAttribute, "red") << id;
    }
    for (const char* id : {"a", "f"})
        EXPECT_EQ(cell(d, id)->alignmentFlags & Cell::GivenAlign, 0u) << id;
    EXPECT_EQ(whole(d, "e"), "<TD align=\"right\" bgcolor=\"red\" id=\"e\">7</TD>");
    // Only cells take it.
    EXPECT_EQ(box(d, "t")->firstChild->insertNodes(Cell::kInsertColumnAttributes, parse(d, "<TR>"), nullptr, nullptr),
              -1);
}

TEST_F(Cells, TheBackgroundComesFromTheCellTheRowOrTheTable)
{
    Display* d = page("<TABLE ID=t BGCOLOR=#FF0000><TR ID=r BGCOLOR=#0000FF><TD ID=own BGCOLOR=#00FF00>"
                      "<A HREF=x ID=link>l</A><TD ID=row></TR><TR><TD ID=table></TR></TABLE>");
    struct Case {
        const char* id;
        const char* effective;
        unsigned rgb;
    };
    const auto check = [&](std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            Cell* cell = this->cell(d, c.id);
            EXPECT_STREQ(cell->effectiveBgcolor, c.effective) << c.id;
            ASSERT_NE(cell->background, nullptr) << c.id;
            EXPECT_EQ(cell->background->rgb(), c.rgb) << c.id;
        }
    };
    check({{"own", "#00FF00", 0x00FF00}, {"row", "#0000FF", 0x0000FF}, {"table", "#FF0000", 0xFF0000}});
    Anchor* link = static_cast<Anchor*>(box(d, "link"));
    link->anchorFlags = 0;
    // The cell's own colour removed: the row's shows.
    EXPECT_EQ(cell(d, "own")->insertNodes(0, parse(d, "<TD ID=own>"), nullptr, nullptr), 0);
    check({{"own", "#0000FF", 0x0000FF}});
    EXPECT_TRUE(link->anchorFlags & Anchor::ColorsChanged);
    // The row's removed: the table's; the table's changed: every cell
    // without a colour of its own or its row's.
    EXPECT_EQ(box(d, "r")->insertNodes(0, parse(d, "<TR ID=r>"), nullptr, nullptr), 0);
    check({{"own", "#FF0000", 0xFF0000}, {"row", "#FF0000", 0xFF0000}});
    EXPECT_EQ(box(d, "t")->insertNodes(0, parse(d, "<TABLE ID=t BGCOLOR=white>"), nullptr, nullptr), 0);
    check({{"own", "white", 0xFFFFFF}, {"row", "white", 0xFFFFFF}, {"table", "white", 0xFFFFFF}});
    EXPECT_EQ(cell(d, "own")->inheritBgcolor(), 0);   // nothing changed
    Display* e = page("<TABLE><CAPTION ID=cap>c</CAPTION><TR><TD>x</TD></TR></TABLE>");
    EXPECT_EQ(cell(e, "cap")->inheritBgcolor(), -1);
}

TEST_F(Cells, AFloatStaysInsideItsCell)
{
    Display* d = page("<TABLE ID=t CELLSPACING=0><TR><TD ID=a></TD><TD ID=b></TD></TR></TABLE>");
    Cell* a = cell(d, "a");
    put(a, 20, 10);
    FixtureBox* left = put(a, 30, 50, kDisplayLeftFloat);
    put(cell(d, "b"), 40, 10);
    a->bottomMargin = 3;
    lay(d, 400);
    // The float sits at the cell's left edge and the cell reaches below it.
    EXPECT_EQ(left->fragment(0).x, a->fragment(0).x);
    EXPECT_GE(a->naturalHeight, 53);
    EXPECT_EQ(table(d, "t")->fragment(0).h, a->fragment(0).h);
    // Nothing of it is among the window's floats.
    EXPECT_EQ(d->root()->floatContext->leftHead(), nullptr);
}

TEST_F(Cells, DeletingACellRemovesItsColumnAndARowItsRow)
{
    Display* d = page("<TABLE ID=t><TR><TD>1<TD ID=x>2<TD>3</TR><TR><TD COLSPAN=2>4<TD ID=y>5</TR></TABLE>");
    EXPECT_EQ(cell(d, "x")->insertNodes(0, nullptr, nullptr, nullptr), 0);
    lay(d, 400);
    EXPECT_EQ(children(d, "t"), "<TR><TD>1</TD><TD>3</TD></TR><TR><TD>4</TD><TD id=\"y\">5</TD></TR>");
    EXPECT_EQ(box(d, "y")->parent->insertNodes(0, nullptr, nullptr, nullptr), 0);
    lay(d, 400);
    EXPECT_EQ(children(d, "t"), "<TR><TD>1</TD><TD>3</TD></TR>");
    // Parts outside a row inside a table are refused.
    Element* stray = box(d, "t")->firstChild->firstChild;
    stray->parent->parent = nullptr;   // as if the row stood alone
    EXPECT_EQ(stray->insertNodes(0, nullptr, nullptr, nullptr), -1);
    stray->parent->parent = box(d, "t");
}

// A table of a caption and three rows, the first cell of the first row
// reaching over two rows:   [cap]
//                            a  b  c
//                            a  d  e
//                            f  g  h
TEST_F(Cells, TheCaretsNeighboursAcrossSpansAndCaptions)
{
    Display* d = page("<TABLE ID=t><CAPTION ID=cap></CAPTION><TR ID=r0><TD ID=a ROWSPAN=2></TD><TD ID=b></TD>"
                      "<TD ID=c></TD></TR><TR ID=r1><TD ID=d></TD><TD ID=e></TD></TR>"
                      "<TR ID=r2><TD ID=f></TD><TD ID=g></TD><TD ID=h></TD></TR></TABLE>");
    for (const char* id : {"a", "b", "c", "d", "e", "f", "g", "h", "cap"})
        put(box(d, id), 30, 10);
    lay(d, 400);
    const auto xOf = [&](const char* id) { return box(d, id)->fragment(0).x + 5; };
    struct Case {
        const char* from;
        int direction;
        const char* column;   // the caret's x: in this box's column
        const char* to;       // null: none
    };
    const Case cases[] = {
        {"a", 3, "a", "f"},   // down past both rows of its span
        {"b", 3, "b", "d"},
        {"d", 3, "d", "g"},
        {"f", 2, "f", "a"},   // up into the spanning cell
        {"d", 2, "d", "b"},
        {"e", 2, "e", "c"},
        {"b", 2, "b", "cap"},  // up out of the first row: the caption
        {"cap", 3, "b", "b"},
        {"g", 3, "g", nullptr},
        {"r1", 3, "a", "r2"},
        {"r0", 2, "a", "cap"},
        {"b", 1, "b", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + std::to_string(c.direction));
        Element* found = cell(d, c.from)->verticalNeighbour(c.direction, xOf(c.column));
        EXPECT_EQ(found, c.to ? box(d, c.to) : nullptr);
    }
}

// The search upwards passes rows a long span reaches over, and finds the
// nearest caption above wherever it stands among the parts, however many
// rows lie between:
//      [top]
//   r0  a  b
//   r1  a  c
//      [mid]
//   r2  a  d
//   r3  e  f
//   r4  g  h
//   r5  i  j
//      [bottom]
TEST_F(Cells, TheNeighbourAboveAcrossALongSpanAndCaptionsAmongTheRows)
{
    Display* d = page("<TABLE ID=t><CAPTION ID=top></CAPTION><TR><TD ID=a ROWSPAN=3></TD><TD ID=b></TD></TR>"
                      "<TR><TD ID=c></TD></TR><CAPTION ID=mid></CAPTION><TR><TD ID=d></TD></TR>"
                      "<TR><TD ID=e></TD><TD ID=f></TD></TR><TR><TD ID=g></TD><TD ID=h></TD></TR>"
                      "<TR><TD ID=i></TD><TD ID=j></TD></TR><CAPTION ID=bottom ALIGN=bottom>x</CAPTION></TABLE>");
    for (const char* id : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "top", "mid", "bottom"})
        put(box(d, id), 30, 10);
    lay(d, 400);
    const int nowhere = -100;
    struct Case {
        const char* from;
        const char* column;   // the caret's x in this box's column, or null: no cell's
        const char* to;
    };
    const Case cases[] = {
        {"e", "a", "a"},          // three rows up, the span's start
        {"f", "d", "d"},
        {"d", "d", "c"},
        {"g", "a", "e"},
        {"i", nullptr, "mid"},    // the caption between the rows, four rows up
        {"i", "a", "g"},
        {"d", nullptr, "mid"},
        {"c", nullptr, "top"},
        {"b", nullptr, "top"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " under " + (c.column ? c.column : "nowhere"));
        const int x = c.column ? box(d, c.column)->fragment(0).x + 5 : nowhere;
        EXPECT_EQ(cell(d, c.from)->verticalNeighbour(2, x), box(d, c.to));
    }
    // Without the caption among the rows, the one above them all; a caption
    // below the rows is never above.
    box(d, "mid")->markDeleted();
    lay(d, 400);
    EXPECT_EQ(cell(d, "i")->verticalNeighbour(2, nowhere), box(d, "top"));
    EXPECT_EQ(cell(d, "e")->verticalNeighbour(2, box(d, "a")->fragment(0).x + 5), box(d, "a"));
}

} // namespace

namespace {

// A row made from inside a cell starts with a cell unless every cell of
// the cell's row reaches into the rows below.
TEST_F(Cells, ARowMadeFromACellIsSeededWithACell)
{
    struct Case {
        const char* row;
        const char* newRow;   // its cells before the next layout
    };
    for (const Case& c : {Case{"<TR><TD>x<TD ID=a>a</TR><TR><TD>c<TD>e</TR>", "d"},
                          {"<TR><TD>x<TD ID=a ROWSPAN=2>a</TR><TR><TD>c</TR>", "d"},
                          {"<TR><TD ROWSPAN=2>x<TD ID=a ROWSPAN=2>a</TR><TR></TR>", ""}}) {
        SCOPED_TRACE(c.row);
        Display* d = page(("<TABLE ID=t>" + std::string(c.row) + "</TABLE>").c_str());
        Element* a = box(d, "a");
        ElemBase* tr = new ElemTR();
        EXPECT_EQ(a->insertNodes(1, tr, a->lastChild(), nullptr), 0);
        EXPECT_EQ(cellsOf(rowOf(box(d, "t"), 1)), c.newRow) << children(d, "t");
    }
}

// A group box standing alone in a cell (as in the editor's dialogs)
// fills the cell's height, whatever the row's alignment.
TEST_F(Cells, AGroupStretchesToTheCellsHeight)
{
    Display* d = page("<TABLE><TR><TD ID=g><CANVAS TYPE=groupbox></CANVAS></TD><TD ID=tall></TD></TR></TABLE>");
    put(cell(d, "tall"), 10, 60);
    lay(d, 400);
    Cell* g = cell(d, "g");
    ASSERT_EQ(g->vAlign, Cell::VAlignStretch);
    EXPECT_EQ(g->firstChild->fragment(0).h, g->fragment(0).h);
    // Laid out again from what the cell kept, it is stretched once.
    lay(d, 400);
    EXPECT_EQ(g->firstChild->fragment(0).h, g->fragment(0).h);
}

} // namespace
