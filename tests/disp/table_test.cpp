// The table box: its attributes read within bounds and written back, the
// element that aligns it, rows made of inserted nodes, its frame and its
// cells' backgrounds as drawn.
#include "table_fixture.h"

#include "tez/base/Elem.h"
#include "tez/base/Parser.h"

#include <fstream>
#include <sstream>

namespace {

using namespace disptest;

typedef TableTest Tables;

TEST_F(Tables, AlignedTablesAreWrittenInsideTheElementThatAlignsThem)
{
    struct Case {
        const char* align;
        const char* written;
    };
    const Case cases[] = {
        {"center", "<CENTER><TABLE id=\"t\">"},
        {"bleedleft", "<DIV align=\"left\"><TABLE id=\"t\">"},
        {"BleedRight", "<DIV align=\"right\"><TABLE id=\"t\">"},
        {"left", "<TABLE align=\"left\" id=\"t\">"},
        {"right", "<TABLE align=\"right\" id=\"t\">"},
        {"middle", "<TABLE id=\"t\">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        Display* d = page(("<TABLE ID=t ALIGN=" + std::string(c.align) + "><TR><TD>x</TD></TR></TABLE>").c_str());
        const std::string written = whole(d, "t");
        EXPECT_EQ(written.substr(0, std::string(c.written).size()), c.written) << written;
        // Read again, the table stands where it stood.
        Display* again = page(written.c_str());
        EXPECT_EQ(table(again, "t")->displayType, table(d, "t")->displayType);
        EXPECT_EQ(rect(table(again, "t")->selectionRect()), rect(table(d, "t")->selectionRect()));
    }
}

TEST_F(Tables, NumbersAreReadWithinBoundsAndWrittenBack)
{
    struct Case {
        const char* attributes;
        int border;
        int frame;
        int spacing;
        int padding;
        int width;
        const char* written;   // the start tag
    };
    const Case cases[] = {
        {"CELLSPACING=3", 0, 0, 4, -1, 0, "<TABLE cellspacing=\"3\" id=\"t\">"},
        {"CELLSPACING=0", 0, 0, 0, -1, 0, "<TABLE cellspacing=\"0\" id=\"t\">"},
        {"CELLSPACING=x", 0, 0, 2, -1, 0, "<TABLE id=\"t\">"},
        // Numbers past what a table can draw are capped, and written back
        // as the page gave them.
        {"CELLSPACING=70000", 0, 0, 32766, -1, 0, "<TABLE cellspacing=\"70000\" id=\"t\">"},
        {"CELLSPACING=2147483647", 0, 0, 32766, -1, 0, "<TABLE cellspacing=\"2147483647\" id=\"t\">"},
        {"BORDER", 1, 1, 2, -1, 0, "<TABLE border=\"1\" id=\"t\">"},
        {"BORDER=border", 1, 1, 2, -1, 0, "<TABLE border=\"1\" id=\"t\">"},
        {"BORDER=0", 0, 0, 2, -1, 0, "<TABLE id=\"t\">"},
        {"BORDER=70000", 32767, 32767, 2, -1, 0, "<TABLE border=\"70000\" id=\"t\">"},
        {"BORDER=2147483647", 32767, 32767, 2, -1, 0, "<TABLE border=\"2147483647\" id=\"t\">"},
        {"CELLPADDING=40000", 0, 0, 2, 32767, 0, "<TABLE cellpadding=\"40000\" id=\"t\">"},
        {"CELLPADDING=2147483647", 0, 0, 2, 32767, 0, "<TABLE cellpadding=\"2147483647\" id=\"t\">"},
        {"CELLPADDING=007", 0, 0, 2, 7, 0, "<TABLE cellpadding=\"7\" id=\"t\">"},
        {"CELLPADDING=0", 0, 0, 2, 0, 0, "<TABLE cellpadding=\"0\" id=\"t\">"},
        {"CELLPADDING=12px", 0, 0, 2, 12, 0, "<TABLE cellpadding=\"12\" id=\"t\">"},
        {"CELLPADDING=-3", 0, 0, 2, -1, 0, "<TABLE id=\"t\">"},
        {"CELLPADDING=x", 0, 0, 2, -1, 0, "<TABLE id=\"t\">"},
        {"WIDTH=150%", 0, 0, 2, -1, 150, "<TABLE width=\"150%\" id=\"t\">"},
        {"WIDTH=-5", 0, 0, 2, -1, 0, "<TABLE id=\"t\">"},
        {"WIDTH=x", 0, 0, 2, -1, 0, "<TABLE id=\"t\">"},
        {"WIDTH=99999999999", 0, 0, 2, -1, Table::kMaxSize, "<TABLE width=\"99999999999\" id=\"t\">"},
        {"WIDTH=2147483647", 0, 0, 2, -1, Table::kMaxSize, "<TABLE width=\"2147483647\" id=\"t\">"},
        {"WIDTH=99999%", 0, 0, 2, -1, Table::kMaxSize, "<TABLE width=\"99999%\" id=\"t\">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        Display* d = page(("<TABLE ID=t " + std::string(c.attributes) + "><TR><TD>x</TD></TR></TABLE>").c_str());
        Table* t = table(d, "t");
        EXPECT_EQ(t->border, c.border);
        EXPECT_EQ(t->frameWidth, c.frame);
        EXPECT_EQ(t->cellSpacing, c.spacing);
        EXPECT_EQ(t->cellPadding, c.padding);
        EXPECT_EQ(t->width, c.width);
        const std::string written = whole(d, "t");
        EXPECT_EQ(written.substr(0, written.find('>') + 1), c.written);
    }
    // 150 percent stays at the top level and is 100 inside another table.
    Display* d = page("<TABLE ID=o WIDTH=150%><TR><TD><TABLE ID=i WIDTH=150%><TR><TD>x</TABLE></TABLE>");
    EXPECT_EQ(table(d, "o")->width, 150);
    EXPECT_EQ(table(d, "i")->width, 100);
    const std::string inner = whole(d, "i");
    EXPECT_EQ(inner.substr(0, inner.find('>') + 1), "<TABLE width=\"150%\" id=\"i\">");
    // What the user gives instead is written, capped or not.
    Display* e = page("<TABLE ID=t WIDTH=70000 BORDER=70000 CELLSPACING=70000 CELLPADDING=70000><TR><TD>x</TABLE>");
    const struct {
        const char* given;
        const char* written;
    } changes[] = {
        {"WIDTH=80000 BORDER=80000 CELLSPACING=80000 CELLPADDING=80000",
         "<TABLE width=\"80000\" border=\"80000\" cellspacing=\"80000\" cellpadding=\"80000\" id=\"t\">"},
        {"WIDTH=50 BORDER=2 CELLSPACING=4 CELLPADDING=3",
         "<TABLE width=\"50\" border=\"2\" cellspacing=\"4\" cellpadding=\"3\" id=\"t\">"},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.given);
        const std::string markup = std::string("<TABLE ID=t ") + c.given + "></TABLE>";
        ASSERT_EQ(e->setContent(kInsertReplaceBox, "t", markup.c_str()), 0);
        const std::string written = whole(e, "t");
        EXPECT_EQ(written.substr(0, written.find('>') + 1), c.written);
    }
}

TEST_F(Tables, InsertedNodesBecomeRows)
{
    Display* d = page("<TABLE ID=t><TR><TD>a</TD></TR></TABLE>");
    ASSERT_EQ(d->setContent(5, "t", "<TD>b<TD>c"), 0);
    EXPECT_EQ(children(d, "t"), "<TR><TD>a</TD><TD></TD></TR><TR><TD>b</TD><TD>c</TD></TR>");
    ASSERT_EQ(d->setContent(1, "t", ""), 0);
    EXPECT_EQ(children(d, "t"), "<TR><TD></TD></TR>");
    // A table of nothing at all gets its row and cell when it is read.
    Display* e = page("<TABLE ID=t></TABLE><TABLE ID=c><CAPTION>c</CAPTION></TABLE>");
    EXPECT_EQ(children(e, "t"), "<TR><TD></TD></TR>");
    EXPECT_EQ(children(e, "c"), "<CAPTION>c</CAPTION><TR><TD></TD></TR>");
}

TEST_F(Tables, AnElementOfAnotherKindTakesTheTablesPlace)
{
    Display* d = page("<P ID=p>x</P><TABLE ID=t BORDER=1><TR><TD>a</TD></TR></TABLE>");
    Element* t = box(d, "t");
    ElemBase* div = d->parser()->ParseFragment("<DIV ID=w>old</DIV>");
    div->parent = nullptr;
    EXPECT_EQ(t->insertNodes(0, div, nullptr, nullptr), 0);
    EXPECT_TRUE(t->deleted);
    lay(d, 400);
    EXPECT_EQ(whole(d, "w"), "<DIV id=\"w\"><TABLE border=\"1\" id=\"t\"><TR><TD>a</TD></TR></TABLE></DIV>");
    // Without a node the table deletes itself.
    Element* copy = box(d, "t");
    EXPECT_EQ(copy->insertNodes(0, nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(copy->deleted);
}

// ---- as drawn

class TablePicture : public TableTest {
protected:
    Display* shown(const char* markup, const char* extra = "")
    {
        Display* d = TextTest::page(markup, 200, kBitmapStyle, extra);
        return d;
    }
};

TEST_F(TablePicture, ASelectedTableIsFramedEvenWithoutAFrameStyle)
{
    Display* d = shown("<TABLE ID=t BORDER=2><TR><TD>ab</TD></TR></TABLE>");
    Table* t = table(d, "t");
    const wRect frame = t->selectionRect();
    ASSERT_GT(frame.width, 4);
    EXPECT_EQ(pixel(d, frame.x, frame.y + 5), 0xFFFFFFu);   // no frame style: nothing shows
    t->setSelected(1);
    t->draw(nullptr);
    EXPECT_EQ(pixel(d, frame.x, frame.y + 5), 0x000000u);
    t->setSelected(0);
    t->draw(nullptr);
    EXPECT_EQ(pixel(d, frame.x, frame.y + 5), 0xFFFFFFu);
    // With the render style's embossed frame, the raised border shows.
    Display* e = shown("<TABLE ID=t BORDER=2><TR><TD>ab</TD></TR></TABLE>", "table.frametype: embossed\n");
    const wRect raised = table(e, "t")->selectionRect();
    EXPECT_NE(pixel(e, raised.x, raised.y + 5), 0xFFFFFFu);
}

TEST_F(TablePicture, CellsPaintTheirBackgrounds)
{
    Display* d = shown("<TABLE ID=t BGCOLOR=#FF0000 CELLSPACING=4><TR><TD ID=a BGCOLOR=#00FF00>a<TD ID=b>b</TR></TABLE>");
    const Fragment a = cell(d, "a")->fragment(0);
    const Fragment b = cell(d, "b")->fragment(0);
    EXPECT_EQ(pixel(d, a.x + a.w - 1, a.y + a.h - 1), 0x00FF00u);
    EXPECT_EQ(pixel(d, b.x + b.w - 1, b.y + b.h - 1), 0xFF0000u);
    EXPECT_EQ(pixel(d, a.x - 1, a.y), 0xFFFFFFu);   // the spacing shows the page
    // A new colour of the table repaints the cells that take it.
    EXPECT_EQ(d->setContent(0, "t", "<TABLE ID=t BGCOLOR=#0000FF CELLSPACING=4>"), 0);
    render(d, 200);
    EXPECT_EQ(pixel(d, b.x + b.w - 1, b.y + b.h - 1), 0x0000FFu);
    EXPECT_EQ(pixel(d, a.x + a.w - 1, a.y + a.h - 1), 0x00FF00u);
}

} // namespace

namespace {

std::string readPage(const char* name)
{
    std::ifstream in(std::string(QLM_TEST_DATA_DIR) + "/pages/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Stray cells, ragged rows, spans past the end and across each other,
// widths of every wrong kind, tables of nothing, tables nested deeper than
// the box tree: shown, saved and read again, the same page.
TEST_F(TablePicture, BadTablesLoadDrawAndSaveAsTheyAre)
{
    std::string deep = "<DIV ID=all>";
    for (int i = 0; i < Element::kMaxDepth + 40; ++i)
        deep += "<TABLE BORDER=1><TR><TD>" + std::to_string(i);
    deep += "</DIV>";
    // (The window keeps its size: these pages are far larger than a
    // window can be.)
    const auto shownAt800 = [this](const std::string& markup) {
        Display* d = page(markup.c_str(), 800);
        d->root()->window->show();
        pump();
        d->root()->draw(nullptr);
        return d;
    };
    for (const std::string& markup : {readPage("tables-bad.html"), deep}) {
        Display* d = shownAt800(markup);
        ASSERT_NE(box(d, "all"), nullptr);
        const std::string saved = whole(d, "all");
        EXPECT_NE(saved.find("<TABLE"), std::string::npos);
        Display* again = shownAt800(saved);
        EXPECT_EQ(whole(again, "all"), saved);
    }
}

namespace {

// When the flow moves a table, its old frame is painted over and the frame
// is drawn where the table now stands, its cells with it.
TEST_F(TablePicture, AMovedTableLeavesNoFrameBehind)
{
    Display* d = shown("<TABLE ID=t BORDER=2><TR><TD ID=c>ab</TD></TR></TABLE>", "table.frametype: embossed\n");
    const wRect before = table(d, "t")->selectionRect();
    const int cellBefore = cell(d, "c")->fragment(0).y;
    const int x = before.x + before.width - 1;   // the frame's right edge
    const int y = before.y + 3;
    ASSERT_NE(pixel(d, x, y), 0xFFFFFFu);
    ASSERT_EQ(d->setContent(2, "t", "<P>one</P><P>two</P>"), 0);
    render(d, 200);
    const wRect after = table(d, "t")->selectionRect();
    ASSERT_GT(after.y, y);
    EXPECT_EQ(pixel(d, x, y), 0xFFFFFFu);
    EXPECT_NE(pixel(d, after.x + after.width - 1, after.y + 3), 0xFFFFFFu);
    EXPECT_EQ(cell(d, "c")->fragment(0).y - cellBefore, after.y - before.y);
}

} // namespace
