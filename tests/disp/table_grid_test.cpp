// Editing a table's grid: spans raised and lowered, rows and columns
// deleted, and the grid whole after random edits.
#include "table_fixture.h"

#include "tez/base/Elem.h"
#include "tez/base/Parser.h"

#include <random>
#include <sstream>
#include <vector>

namespace {

using namespace disptest;

// Edits tables through insertNodes and checks the grid that is left. With 0 as its first argument
// the call changes the cell or row itself: a parsed tag gives it new attributes, and null nodes
// delete the row or the cell's column. With 1 it puts nodes inside the element, between the two
// neighbours given. The first tests compare the table's markup after such an edit with the text
// expected. The last one runs random edits, lays the page out after each, and holds the table
// against gridFault(), against a layout with all measures dropped, and against its own markup read
// back.
typedef TableTest TableGrid;

// A cell's attributes read again, as the attribute dialog does.
int respan(Display* d, const char* id, const char* attributes)
{
    // The id is written again so that the new tag still carries the name by which the next look-up
    // finds the cell.
    const std::string markup = "<TD ID=" + std::string(id) + " " + attributes + ">";
    return TableTest::cell(d, id)->insertNodes(0, TableTest::parse(d, markup.c_str()), nullptr, nullptr);
}

TEST_F(TableGrid, RaisingAndLoweringAColumnSpan)
{
    Display* d = page("<TABLE ID=t><TR><TD ID=a>a<TD>b<TD>c</TR><TR><TD>d<TD>e<TD>f</TR></TABLE>");
    // The raised span swallows the cell to its right, text included: "a" and "b" become "ab",
    // while "c" keeps its place in the third column.
    ASSERT_EQ(respan(d, "a", "COLSPAN=2"), 0);
    lay(d, 400);
    EXPECT_EQ(children(d, "t"), "<TR><TD colspan=\"2\" id=\"a\">ab</TD><TD>c</TD></TR>"
                                "<TR><TD>d</TD><TD>e</TD><TD>f</TD></TR>");
    // An empty attribute list takes the span back to 1. The merge is not undone: "ab" stays
    // together and an empty cell fills the column set free.
    ASSERT_EQ(respan(d, "a", ""), 0);
    lay(d, 400);
    EXPECT_EQ(children(d, "t"), "<TR><TD id=\"a\">ab</TD><TD></TD><TD>c</TD></TR>"
                                "<TR><TD>d</TD><TD>e</TD><TD>f</TD></TR>");
}

TEST_F(TableGrid, RaisingARowSpanMergesTheCellsItCovers)
{
    Display* d = page("<TABLE ID=t><TR><TD ID=a>a<TD>b</TR><TR><TD>c<TD>d</TR><TR><TD>e<TD>f</TR></TABLE>");
    // Only the first column is covered, so "c" and "e" move into the cell in row order, and the
    // lower rows keep just "d" and "f".
    ASSERT_EQ(respan(d, "a", "ROWSPAN=3"), 0);
    lay(d, 400);
    EXPECT_EQ(children(d, "t"), "<TR><TD rowspan=\"3\" id=\"a\">ace</TD><TD>b</TD></TR>"
                                "<TR><TD>d</TD></TR><TR><TD>f</TD></TR>");
    // From 3 rows down to 2, the last row has lost its cover in the first column and gets an empty
    // cell there, in front of "f".
    ASSERT_EQ(respan(d, "a", "ROWSPAN=2"), 0);
    lay(d, 400);
    EXPECT_EQ(children(d, "t"), "<TR><TD rowspan=\"2\" id=\"a\">ace</TD><TD>b</TD></TR>"
                                "<TR><TD>d</TD></TR><TR><TD></TD><TD>f</TD></TR>");
}

TEST_F(TableGrid, DeletingRows)
{
    // The only row takes the table with it.
    Display* one = page("<P ID=p>x</P><TABLE ID=t><TR ID=r><TD>a</TR></TABLE>");
    Element* t = box(one, "t");
    EXPECT_EQ(box(one, "r")->insertNodes(0, nullptr, nullptr, nullptr), 0);
    // The table is marked deleted at once, but t is read only before the layout; after it the id
    // finds nothing.
    EXPECT_TRUE(t->deleted);
    lay(one, 400);
    EXPECT_EQ(children(one, "p"), "x");
    EXPECT_EQ(box(one, "t"), nullptr);
    // A span from above gets shorter; a span starting in the deleted row
    // goes on in the next one.
    Display* d = page("<TABLE ID=t><TR><TD ROWSPAN=2>a<TD>b<TD>c</TR>"
                      "<TR ID=r1><TD>d<TD ROWSPAN=3>e</TR><TR><TD>f<TD>g</TR><TR><TD>h<TD>i</TR></TABLE>");
    // Row r1 holds the second half of "a" and the start of "e". So "a" drops from 2 rows to 1, and
    // "e" moves down with 3 - 1 = 2 rows; it stood in the third column and therefore goes behind
    // "f" and "g".
    EXPECT_EQ(box(d, "r1")->insertNodes(0, nullptr, nullptr, nullptr), 0);
    lay(d, 400);
    EXPECT_EQ(children(d, "t"), "<TR><TD>a</TD><TD>b</TD><TD>c</TD></TR>"
                                "<TR><TD>f</TD><TD>g</TD><TD rowspan=\"2\">e</TD></TR><TR><TD>h</TD><TD>i</TD></TR>");
}

TEST_F(TableGrid, DeletingCells)
{
    // In a one-column table the cell's row goes.
    Display* d = page("<TABLE ID=t><TR><TD>a</TR><TR><TD ID=b>b</TR></TABLE>");
    EXPECT_EQ(cell(d, "b")->insertNodes(0, nullptr, nullptr, nullptr), 0);
    lay(d, 400);
    EXPECT_EQ(children(d, "t"), "<TR><TD>a</TD></TR>");
    // A cell spanning two columns spans one; one spanning over the deleted
    // column shrinks too.
    struct Case {
        const char* deleted;
        const char* left;
    };
    // Deleting "w" takes only the first of its two columns: "a" goes, and "w" keeps its text with
    // a span of 1. Deleting "b" takes the second column, which "w" covers too, so "w" shrinks in
    // the same way. In both cases "o" goes from 3 columns to 2.
    for (const Case& c : {Case{"w", "<TR><TD id=\"w\">w</TD><TD>x</TD></TR><TR><TD id=\"b\">b</TD><TD>c</TD></TR>"
                                    "<TR><TD colspan=\"2\">o</TD></TR>"},
                          {"b", "<TR><TD id=\"w\">w</TD><TD>x</TD></TR><TR><TD>a</TD><TD>c</TD></TR>"
                                "<TR><TD colspan=\"2\">o</TD></TR>"}}) {
        SCOPED_TRACE(c.deleted);
        Display* e = page("<TABLE ID=t><TR><TD ID=w COLSPAN=2>w<TD>x</TR><TR><TD>a<TD ID=b>b<TD>c</TR>"
                          "<TR><TD COLSPAN=3>o</TR></TABLE>");
        EXPECT_EQ(cell(e, c.deleted)->insertNodes(0, nullptr, nullptr, nullptr), 0);
        lay(e, 400);
        EXPECT_EQ(children(e, "t"), c.left);
    }
}

// ---- the grid stays whole

// Every grid position covered by exactly one cell, every row as wide as
// the table: "" when so, else what is wrong.
std::string gridFault(Table* t)
{
    const int C = t->columnCount;
    std::vector<Element*> rows;
    for (Element* e = t->firstChild; e; e = e->next) {
        if (!e->deleted && e->kind == TezELM_TR)
            rows.push_back(e);
    }
    const int R = static_cast<int>(rows.size());
    if (R != t->rowCount)
        return "row count";
    // Counts how many cells cover each position, row by row: with 3 columns, column 2 of row 1 is
    // entry 1 * 3 + 2 = 5.
    std::vector<int> owner(size_t(R) * size_t(C), 0);
    for (int r = 0; r < R; ++r) {
        for (Element* e = rows[size_t(r)]->firstChild; e; e = e->next) {
            if (e->deleted)
                continue;
            const Cell* c = static_cast<const Cell*>(e);
            // Rows are numbered among the live ones only, so a cell whose number was not brought
            // up to date after a deletion shows here.
            if (c->row != r)
                return "cell with row " + std::to_string(c->row) + " in row " + std::to_string(r);
            for (int i = r; i < r + c->rowSpan; ++i) {
                for (int k = c->column; k < c->column + c->colSpan; ++k) {
                    // This must come before the count below, which would otherwise write outside
                    // the vector.
                    if (i >= R || k >= C)
                        return "cell past the grid at row " + std::to_string(r);
                    // The increment yields the old count: 0 for the first cell on a position, and
                    // not 0 for a second one.
                    if (owner[size_t(i) * size_t(C) + size_t(k)]++)
                        return "position " + std::to_string(k) + "," + std::to_string(i) + " covered twice";
                }
            }
        }
    }
    for (size_t i = 0; i < owner.size(); ++i) {
        // Turns the index back into column and row: entry 5 of a table with 3 columns is "2,1".
        if (owner[i] == 0)
            return "position " + std::to_string(i % size_t(C)) + "," + std::to_string(i / size_t(C)) + " empty";
    }
    return "";
}

// Writes the grid without its contents, for messages and for comparing two tables. A TD in column
// 0 of row 0 that spans two rows gives "d0,0/1x2 ", and a bar ends each row.
std::string shape(Table* t)
{
    std::ostringstream out;
    for (Element* r = t->firstChild; r; r = r->next) {
        if (r->deleted || r->kind != TezELM_TR)
            continue;
        for (Element* e = r->firstChild; e; e = e->next) {
            if (e->deleted)
                continue;
            const Cell* c = static_cast<const Cell*>(e);
            out << (e->kind == TezELM_TH ? 'h' : 'd') << c->column << "," << c->row << "/" << c->colSpan << "x"
                << c->rowSpan << " ";
        }
        out << "| ";
    }
    return out.str();
}

// The rectangles of a box and of everything in it.
std::string layoutOf(Element* box)
{
    std::string out;
    for (int i = 0; i < box->fragmentCount(); ++i) {
        const Fragment& f = box->fragment(i);
        out += std::to_string(f.x) + "," + std::to_string(f.y) + " " + std::to_string(f.w) + "x" +
               std::to_string(f.h) + " ";
    }
    // The brackets keep the nesting in the text, so boxes with equal rectangles under different
    // parents do not compare as equal.
    out += "(";
    for (Element* c = box->firstChild; c; c = c->next) {
        if (!c->deleted)
            out += layoutOf(c);
    }
    return out + ")";
}

// Picks and carries out edits from one seeded generator, so that a seed repeats its run with the
// same standard library. Every draw moves the generator on: adding, dropping or reordering a pick
// changes all later edits of a seed.
class RandomEdits {
public:
    RandomEdits(TableTest& test, Display* d, unsigned seed) : test_(test), d_(d), random_(seed) {}

    // Gives 0 to n - 1. The distribution needs a lower bound no greater than its upper one, so an
    // n below 1 gives 0 without drawing.
    int pick(int n) { return n < 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::vector<Cell*> cells(Table* t)
    {
        std::vector<Cell*> out;
        for (Element* r = t->firstChild; r; r = r->next) {
            if (r->deleted || r->kind != TezELM_TR)
                continue;
            for (Element* e = r->firstChild; e; e = e->next) {
                if (!e->deleted)
                    out.push_back(static_cast<Cell*>(e));
            }
        }
        return out;
    }

    // One edit of the author; returns what it was.
    std::string edit(Table* t)
    {
        std::vector<Cell*> all = cells(t);
        Cell* c = all.empty() ? nullptr : all[size_t(pick(int(all.size())))];
        const int what = pick(7);
        if (!c || what == 0) {
            // One more choice than there are rows: with 3 rows the pick is 0 to 3, and 3 finds no
            // row, which means the new one goes at the end.
            Element* row = TableTest::rowOf(t, pick(t->rowCount + 1));
            std::string markup = "<TR>";
            // The loop includes 0, so the row gets 1 to 4 cells. That may be fewer or more than
            // the table has columns, which leaves the grid to be evened out.
            for (int i = pick(4); i >= 0; --i)
                markup += "<TD>n</TD>";
            t->insertNodes(1, TableTest::parse(d_, (markup + "</TR>").c_str()), row ? row->prev : t->lastChild(), row);
            return "row inserted";
        }
        // The second pick is drawn only when what is 1. Half of those rounds replace the content,
        // and the rest fall through to inserting a cell.
        if (what == 1 && pick(2)) {
            static const char* const kTexts[] = {"x", "two words", "a longer line of several words", ""};
            c->insertNodes(1, TableTest::parse(d_, kTexts[pick(4)]), nullptr, nullptr);
            return "content replaced";
        }
        if (what == 1) {
            // The new cell goes in front of c or behind it. When c is the last in its row there is
            // no next cell, and c itself is passed as the left neighbour.
            Element* before = pick(2) ? static_cast<Element*>(c) : c->next;
            c->parent->insertNodes(1, TableTest::parse(d_, "<TD>n</TD>"), before ? before->prev : c, before);
            return "cell inserted";
        }
        if (what == 2) {
            c->parent->insertNodes(0, nullptr, nullptr, nullptr);
            return "row deleted";
        }
        if (what == 3) {
            c->insertNodes(0, nullptr, nullptr, nullptr);
            return "column deleted";
        }
        const char* kind = what == 6 ? (c->kind == TezELM_TD ? "TH" : "TD") : (c->kind == TezELM_TD ? "TD" : "TH");
        // The new tag replaces the old attributes, so the span that is not being changed is
        // written out again; left out, it would fall back to 1. The value drawn, 1 to 3, can equal
        // the present one or reach past the last row.
        const int cs = what == 4 ? 1 + pick(3) : c->colSpan;
        const int rs = what == 5 ? 1 + pick(3) : c->rowSpan;
        const std::string markup = "<" + std::string(kind) + " COLSPAN=" + std::to_string(cs) + " ROWSPAN=" +
                                   std::to_string(rs) + ">";
        c->insertNodes(0, TableTest::parse(d_, markup.c_str()), nullptr, nullptr);
        return markup;
    }

private:
    TableTest& test_;
    Display* d_;
    std::mt19937 random_;
};

TEST_F(TableGrid, RandomEditsLeaveTheGridWhole)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        // Odd seeds start from spans and a table inside a cell.
        const char* start = seed % 2 ? "<P>before</P><TABLE ID=t><TR><TD ROWSPAN=2>a<TD COLSPAN=2>b</TR>"
                                       "<TR><TD>e<TD VALIGN=bottom><TABLE BORDER=1><TR><TD>in<TD>side</TR>"
                                       "<TR><TD COLSPAN=2>table</TABLE></TR><TR><TD COLSPAN=3>g</TR></TABLE>"
                                     : "<P>before</P><TABLE ID=t><TR><TD>a<TD>b<TD>c</TR><TR><TD>d<TD>e<TD>f</TR>"
                                       "<TR><TD>g<TD>h<TD>i</TR></TABLE>";
        Display* d = page(start);
        RandomEdits edits(*this, d, seed);
        for (int step = 0; step < 100; ++step) {
            // Looked up anew in every step, since an edit can delete the whole table.
            Table* t = table(d, "t");
            if (!t || t->deleted)
                break;
            // Taken before the edit because the table is changed in place, and the message needs
            // both shapes.
            const std::string before = shape(t);
            const std::string what = edits.edit(t);
            lay(d, 400);
            t = table(d, "t");
            if (!t)
                break;
            const std::string fault = gridFault(t);
            ASSERT_EQ(fault, "") << "step " << step << ": " << what << "\n  before: " << before
                                 << "\n  after:  " << shape(t);
            // What the cells kept of their measures is what measuring them
            // all again gives.
            const std::string kept = layoutOf(t);
            // The second layout has to measure every cell again. A difference from the first means
            // that some cell kept a measure its content or width no longer matched.
            Cell::dropAllMeasures();
            lay(d, 400);
            ASSERT_EQ(layoutOf(t), kept) << "step " << step << ": " << what;
        }
        // Written and read again, the table has the same grid, and it is
        // written the same. (Merged cells hold their text runs side by
        // side until the editor joins them, so the layout is compared
        // between two readings.)
        Table* t = table(d, "t");
        if (!t)
            continue;
        const auto written = [](Display* in) {
            // The text comes as an array the caller must free with delete[], and the null case is
            // covered before it is copied.
            char* text = in->getContent(kExportWhole, "t");
            std::string out = text ? text : "";
            delete[] text;
            return out;
        };
        const std::string markup = written(d);
        // The same paragraph is put in front for both readings, so the tables start at the same
        // height and their rectangles can be compared.
        Display* again = page(("<P>before</P>" + markup).c_str());
        Table* u = table(again, "t");
        ASSERT_NE(u, nullptr) << markup;
        EXPECT_EQ(shape(u), shape(t)) << markup;
        EXPECT_EQ(written(again), markup);
        Display* third = page(("<P>before</P>" + markup).c_str());
        EXPECT_EQ(layoutOf(table(third, "t")), layoutOf(u)) << markup;
    }
}

} // namespace
