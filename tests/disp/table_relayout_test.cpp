// Typing in a table: the layout after a change to one cell lays that cell
// out alone while the columns and rows keep their sizes, and whatever it
// does, the table stands exactly as a fresh layout of the same content
// puts it, and shows the same picture.
#include "table_fixture.h"

#include "tez/base/Elem.h"

#include <vector>

namespace {

using namespace disptest;

class TableRelayout : public TableTest {
protected:
    // How many pixels the two windows show differently; -1 when their
    // sizes differ.
    static long differingPixels(Display* one, Display* other)
    {
        const os2::Surface a = picture(one);
        const os2::Surface b = picture(other);
        if (a.width != b.width || a.height != b.height)
            return -1;
        long differing = 0;
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x)
                differing += (a.row(y)[x] & 0xFFFFFF) != (b.row(y)[x] & 0xFFFFFF);
        }
        return differing;
    }
};

// Every fragment of the box and of everything inside it, in tree order.
void collectRects(Element* e, std::vector<std::string>& out)
{
    const int n = e->fragmentCount();
    for (int i = 0; i < n; ++i) {
        const Fragment& f = e->fragment(i);
        out.push_back(std::to_string(f.x) + "," + std::to_string(f.y) + " " + std::to_string(f.w) + "x" +
                      std::to_string(f.h) + "^" + std::to_string(f.ascent));
    }
    for (Element* c = e->firstChild; c; c = c->next)
        collectRects(c, out);
}

std::vector<std::string> rectsOf(Element* e)
{
    std::vector<std::string> out;
    collectRects(e, out);
    return out;
}

// Three rows of three cells; the middle column is widest in its first row.
const char* const kGrid = "<TABLE ID=t BORDER=1><TR><TD>1.0</TD><TD>wide cell</TD><TD>1.2</TD></TR>"
                          "<TR><TD>2.0</TD><TD ID=m>2.1</TD><TD>2.2</TD></TR>"
                          "<TR><TD>3.0</TD><TD>3.1</TD><TD ID=z>3.2</TD></TR></TABLE>";

TEST_F(TableRelayout, TypingThatKeepsTheGridLaysOutTheCellAlone)
{
    Display* d = page(kGrid);
    cell(d, "m")->insertNodes(kInsertReplaceChildren, parse(d, "ab"), nullptr, nullptr);
    const LineSegment area = {0, 0, 400, -1, 0};
    d->root()->layout(&area, 1);
    Element* t = box(d, "t");
    for (Element* r = t->firstChild; r; r = r->next) {
        for (Element* c = r->firstChild; c; c = c->next)
            EXPECT_EQ(static_cast<Cell*>(c)->laidOut, c == box(d, "m") ? 1 : 0);
    }
    d->root()->realize();
    // Laid out again with nothing changed, no cell is.
    d->root()->layout(&area, 1);
    for (Element* r = t->firstChild; r; r = r->next) {
        for (Element* c = r->firstChild; c; c = c->next)
            EXPECT_EQ(static_cast<Cell*>(c)->laidOut, 0);
    }
    d->root()->realize();
}

TEST_F(TableRelayout, AfterTypingTheTableStandsAsAFreshLayoutPutsIt)
{
    struct Case {
        const char* what;
        const char* markup;
        int width;
        const char* id;        // the cell typed into
        const char* content;   // its new content
    };
    const std::string two = std::string("<TABLE ID=t><TR><TD ID=a>aaa</TD><TD ID=b>b</TD></TR>") +
                            "<TR><TD ID=c>cc</TD><TD ID=e VALIGN=bottom>e</TD></TR></TABLE>";
    const std::string overflowing = "<TABLE ID=t><TR><TD ID=a>one two three four five six</TD>"
                                    "<TD ID=b>seven eight nine ten eleven</TD></TR>"
                                    "<TR><TD ID=c>x</TD><TD ID=e>y</TD></TR></TABLE>";
    const Case cases[] = {
        {"narrower, not the widest", kGrid, 400, "m", "ab"},
        {"as wide as the widest", kGrid, 400, "m", "wide cel"},
        {"the column grows", kGrid, 400, "m", "wider than wide"},
        {"the widest shrinks", kGrid, 400, "m", "x"},
        {"a taller row", kGrid, 400, "m", "a<BR>b"},
        {"the last cell", kGrid, 400, "z", "q"},
        {"a cell shorter than its row", two.c_str(), 400, "e", "f"},
        {"the narrower column", overflowing.c_str(), 200, "c", "xy"},
        {"wrapping longer", overflowing.c_str(), 200, "a", "one two three four five six seven"},
        {"a percent column", "<TABLE ID=t WIDTH=300><TR><TD ID=a WIDTH=50%>a</TD><TD>b</TD></TR>"
                             "<TR><TD>cc</TD><TD ID=b>d</TD></TR></TABLE>",
         400, "b", "dd"},
        {"under a spanning cell", "<TABLE ID=t><TR><TD COLSPAN=2>spanning both</TD></TR>"
                                  "<TR><TD ID=a>a</TD><TD ID=b>b</TD></TR></TABLE>",
         400, "b", "bb"},
        {"beside a tall span", "<TABLE ID=t><TR><TD ROWSPAN=2>x<BR>y<BR>z</TD><TD ID=a>a</TD></TR>"
                               "<TR><TD ID=b>b</TD></TR></TABLE>",
         400, "b", "bb"},
        {"a centred table", "<TABLE ID=t ALIGN=center><TR><TD ID=a>aaa</TD><TD>b</TD></TR>"
                            "<TR><TD ID=b>c</TD><TD>d</TD></TR></TABLE>",
         400, "b", "cc"},
        {"inside a nested table", "<TABLE ID=t><TR><TD>outer</TD><TD><TABLE><TR><TD>wide inner</TD></TR>"
                                  "<TR><TD ID=in>i</TD></TR></TABLE></TD></TR></TABLE>",
         400, "in", "ii"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Display* d = page(c.markup, c.width);
        // Twice: the second change starts from a layout that took the
        // shortcut, where it could.
        for (const char* content : {"s", c.content}) {
            cell(d, c.id)->insertNodes(kInsertReplaceChildren, parse(d, content), nullptr, nullptr);
            lay(d, c.width);
        }
        const std::vector<std::string> after = rectsOf(box(d, "t"));
        Cell::dropAllMeasures();
        lay(d, c.width);
        EXPECT_EQ(after, rectsOf(box(d, "t")));
    }
}

// Attributes given to a whole column change those cells alone: while the
// columns and rows keep their sizes, the next layout lays out the column's
// cells and no other.
TEST_F(TableRelayout, ColumnAttributesLayOutTheColumnAlone)
{
    Display* d = page(kGrid);
    cell(d, "m")->insertNodes(Cell::kInsertColumnAttributes, parse(d, "<TD ID=m ALIGN=right>"), nullptr, nullptr);
    const LineSegment area = {0, 0, 400, -1, 0};
    d->root()->layout(&area, 1);
    Element* t = box(d, "t");
    for (Element* r = t->firstChild; r; r = r->next) {
        for (Element* c = r->firstChild; c; c = c->next)
            EXPECT_EQ(static_cast<Cell*>(c)->laidOut, static_cast<Cell*>(c)->column == 1 ? 1 : 0);
    }
    d->root()->realize();
}

TEST_F(TableRelayout, AfterColumnAttributesTheTableStandsAsAFreshLayoutPutsIt)
{
    struct Case {
        const char* what;
        const char* markup;
        int width;
        const char* id;    // the cell whose attributes go to its columns
        const char* tag;   // its new start tag
    };
    const std::string overflowing = "<TABLE ID=t><TR><TD>one two three four five six</TD>"
                                    "<TD>seven eight nine ten eleven</TD></TR>"
                                    "<TR><TD ID=c>x</TD><TD ID=e>y</TD></TR></TABLE>";
    const std::string tall = "<TABLE ID=t><TR><TD>a<BR>b<BR>c</TD><TD ID=a>a</TD></TR>"
                             "<TR><TD>d</TD><TD ID=b>b</TD></TR></TABLE>";
    const Case cases[] = {
        {"aligned right", kGrid, 400, "m", "<TD ID=m ALIGN=right>"},
        {"aligned centre from the last row", kGrid, 400, "z", "<TD ID=z ALIGN=center>"},
        {"set to the bottom of taller rows", tall.c_str(), 400, "b", "<TD ID=b VALIGN=bottom>"},
        {"coloured", kGrid, 400, "m", "<TD ID=m BGCOLOR=red>"},
        {"kept from wrapping where the columns overflow", overflowing.c_str(), 200, "c", "<TD ID=c NOWRAP>"},
        {"kept from wrapping where they fit", kGrid, 400, "m", "<TD ID=m NOWRAP>"},
        {"over a cell spanning both columns", "<TABLE ID=t><TR><TD COLSPAN=2>spanning both</TD></TR>"
                                             "<TR><TD ID=a>a</TD><TD ID=b>b</TD></TR></TABLE>",
         400, "b", "<TD ID=b ALIGN=right>"},
        {"in a nested table", "<TABLE ID=t><TR><TD>outer</TD><TD><TABLE><TR><TD>wide inner</TD></TR>"
                              "<TR><TD ID=in>i</TD></TR></TABLE></TD></TR></TABLE>",
         400, "in", "<TD ID=in ALIGN=right>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Display* d = page(c.markup, c.width);
        cell(d, c.id)->insertNodes(Cell::kInsertColumnAttributes, parse(d, c.tag), nullptr, nullptr);
        lay(d, c.width);
        // Then the cell typed into, from the layout that took the shortcut.
        cell(d, c.id)->insertNodes(kInsertReplaceChildren, parse(d, "q"), nullptr, nullptr);
        lay(d, c.width);
        const std::vector<std::string> after = rectsOf(box(d, "t"));
        Cell::dropAllMeasures();
        lay(d, c.width);
        EXPECT_EQ(after, rectsOf(box(d, "t")));
    }
}

// Typing through the display (layout, realize, draw) shows what a page
// loaded with the new content shows.
TEST_F(TableRelayout, AfterTypingTheWindowShowsWhatAFreshPageShows)
{
    const std::string edited = "<TABLE ID=t BORDER=1 BGCOLOR=#E0E8FF><TR><TD>1.0</TD><TD>wide cell</TD></TR>"
                               "<TR><TD>2.0</TD><TD ID=m BGCOLOR=#FFC8C8>";
    Display* typed = TextTest::page((edited + "2.1</TD></TR></TABLE>").c_str(), 300);
    for (const char* content : {"2", "2.", "ab"})
        ASSERT_EQ(typed->setContent(kInsertReplaceChildren, "m", content), 0);
    pump();
    Display* fresh = TextTest::page((edited + "ab</TD></TR></TABLE>").c_str(), 300);
    pump();
    EXPECT_EQ(differingPixels(typed, fresh), 0);
    EXPECT_TRUE(anyPixel(typed, box(typed, "m")->fragment(0), 0xFFC8C8));
    EXPECT_EQ(rectsOf(box(typed, "t")), rectsOf(box(fresh, "t")));
}

// A column given its attributes through the display shows what a page
// whose column had them from the start shows.
TEST_F(TableRelayout, AfterColumnAttributesTheWindowShowsWhatAFreshPageShows)
{
    const auto markup = [](const char* attributes) {
        std::string page = "<TABLE ID=t BORDER=1 BGCOLOR=#E0E8FF>";
        for (int r = 0; r < 3; ++r) {
            page += "<TR><TD>" + std::to_string(r) + ".0</TD><TD";
            if (r == 1)
                page += " ID=m";
            page += std::string(attributes) + ">" + (r == 0 ? "wide cell" : "x") + "</TD><TD>r</TD></TR>";
        }
        return page + "</TABLE>";
    };
    const char* const given = " ALIGN=right VALIGN=bottom BGCOLOR=#FFC8C8";
    Display* changed = TextTest::page(markup("").c_str(), 300);
    pump();
    ASSERT_EQ(changed->setContent(Cell::kInsertColumnAttributes, "m",
                                  (std::string("<TD ID=m") + given + ">").c_str()),
              0);
    pump();
    Display* fresh = TextTest::page(markup(given).c_str(), 300);
    pump();
    EXPECT_EQ(differingPixels(changed, fresh), 0);
    EXPECT_TRUE(anyPixel(changed, box(changed, "m")->fragment(0), 0xFFC8C8));
    EXPECT_EQ(rectsOf(box(changed, "t")), rectsOf(box(fresh, "t")));
}

} // namespace
