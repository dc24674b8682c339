// Group boxes of a window's document: notebooks with their tab pages and
// tabs, group boxes with the title in their frame, palettes that flow
// inline, the frame margins, the cell a group box stretches, and the label
// that export puts back into the content.
#include "text_fixture.h"

#include "support/test_output.h"
#include "tez/disp/Cell.h"
#include "tez/disp/boxes/Group.h"
#include "w2/wButton.h"
#include "w2/wFont.h"

#include <os2.h>

namespace {

using namespace disptest;

class Groups : public TextTest {
protected:
    // A shown window with the document laid out at 400 pixels, painted.
    Display* window(const char* markup, const char* style = "") { return page(markup, 400, kBitmapStyle, style); }
    static Group* group(Display* d, const char* id) { return static_cast<Group*>(box(d, id)); }
    static HWND tabWindow(Display* d, const char* id) { return group(d, id)->tabButton->hwnd(); }
    // The window of a control: an anchor's button.
    static HWND control(Display* d, const char* id) { return box(d, id)->window->hwnd(); }
    void clickTab(Display* d, const char* id)
    {
        const SWP s = place(tabWindow(d, id));
        const POINTL p = hl::toDesktop(tabWindow(d, id), s.cx / 2, s.cy / 2);
        hl::mouseMove(p.x, p.y);
        hl::click(1, p.x, p.y);
        pump();
    }
    static SWP place(HWND hwnd)
    {
        SWP s{};
        WinQueryWindowPos(hwnd, &s);
        return s;
    }
};

const char* const kNotebook =
    "<CANVAS TYPE=notebook ID=book>"
    "<CANVAS TYPE=tabpage ID=p1>First<BR><P><A ID=c1 HREF=one>control</A></P>"
    "<CANVAS TYPE=notebook ID=inner><CANVAS TYPE=tabpage ID=i1>In one</CANVAS>"
    "<CANVAS TYPE=tabpage ID=i2>In two</CANVAS></CANVAS></CANVAS>"
    "<CANVAS TYPE=TabPage ID=p2>Second<P><A ID=c2 HREF=two>other</A></P></CANVAS>"
    "<CANVAS TYPE=tabpage ID=p3>Third</CANVAS>"
    "</CANVAS><CANVAS ID=after></CANVAS>";
const char* const kNotebookStyle = "p2.vertmargin: 40\np3.vertmargin: 10\nafter.vertmargin: 3\n";

TEST_F(Groups, ANotebookShowsItsFirstPageAndATabForEveryPage)
{
    Display* d = window(kNotebook, kNotebookStyle);
    Group* book = group(d, "book");
    EXPECT_EQ(book->groupKind, Group::Notebook);
    EXPECT_EQ(book->currentPage, group(d, "p1"));
    int x = 0;
    for (const char* id : {"p1", "p2", "p3"}) {
        SCOPED_TRACE(id);
        Group* page = group(d, id);
        EXPECT_EQ(page->groupKind, Group::TabPage);
        ASSERT_NE(page->tabButton, nullptr);
        // Side by side, at the notebook's top.
        EXPECT_EQ(page->labelX, x);
        x += page->labelWidth;
        EXPECT_TRUE(WinIsWindowVisible(tabWindow(d, id)));
        const SWP tab = place(tabWindow(d, id));
        EXPECT_EQ(tab.x, page->fragment(0).x + page->labelX);
        EXPECT_EQ(tab.cx, page->labelWidth);
        // The pages lie on top of each other, all as large as the largest.
        EXPECT_EQ(page->fragment(0).y, group(d, "p1")->fragment(0).y);
        EXPECT_EQ(page->fragment(0).h, group(d, "p2")->fragment(0).h);
    }
    // The tab is the label and four frame margins wide.
    const wFont* f = nullptr;
    book->getFont(&f);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(group(d, "p2")->labelWidth, f->textWidth("Second", 6) + 4 * 2);
    EXPECT_EQ(group(d, "p2")->labelHeight, f->height() + 3 * 2);
    // The notebook is as high as its highest page, and what follows it
    // comes right after.
    EXPECT_EQ(book->fragment(0).h, group(d, "p2")->fragment(0).h);
    EXPECT_EQ(box(d, "after")->fragment(0).y, book->fragment(0).y + book->fragment(0).h);
    // Only the first page's content shows: its control and its inner
    // notebook's tabs.
    EXPECT_TRUE(WinIsWindowVisible(control(d, "c1")));
    EXPECT_FALSE(WinIsWindowVisible(control(d, "c2")));
    EXPECT_TRUE(WinIsWindowVisible(tabWindow(d, "i1")));
    EXPECT_TRUE(WinIsWindowVisible(tabWindow(d, "i2")));
}

TEST_F(Groups, ClickingATabHidesThePageShownAndShowsItsOwn)
{
    Display* d = window(kNotebook, kNotebookStyle);
    clickTab(d, "p2");
    EXPECT_EQ(group(d, "book")->currentPage, group(d, "p2"));
    // The first page's controls are hidden, the tabs stay.
    EXPECT_FALSE(WinIsWindowVisible(control(d, "c1")));
    EXPECT_TRUE(WinIsWindowVisible(control(d, "c2")));
    EXPECT_FALSE(WinIsWindowVisible(tabWindow(d, "i1")));
    EXPECT_FALSE(WinIsWindowVisible(tabWindow(d, "i2")));
    for (const char* id : {"p1", "p2", "p3"})
        EXPECT_TRUE(WinIsWindowVisible(tabWindow(d, id))) << id;
    // A second click on the tab shown changes nothing; the first tab brings
    // its page and controls back.
    clickTab(d, "p2");
    EXPECT_EQ(group(d, "book")->currentPage, group(d, "p2"));
    clickTab(d, "p1");
    EXPECT_EQ(group(d, "book")->currentPage, group(d, "p1"));
    EXPECT_TRUE(WinIsWindowVisible(control(d, "c1")));
    EXPECT_FALSE(WinIsWindowVisible(control(d, "c2")));
    EXPECT_TRUE(WinIsWindowVisible(tabWindow(d, "i1")));
    // In the inner notebook too.
    clickTab(d, "i2");
    EXPECT_EQ(group(d, "inner")->currentPage, group(d, "i2"));
    EXPECT_EQ(group(d, "book")->currentPage, group(d, "p1"));
    // Hiding is for tab pages with a tab only.
    EXPECT_EQ(group(d, "book")->hidePage(), -1);
}

TEST_F(Groups, TabPagesOutsideANotebookAndNotebooksWithoutPagesArePlainGroups)
{
    Display* d = window("<CANVAS TYPE=tabpage ID=alone>Label<BR>text</CANVAS>"
                        "<CANVAS TYPE=notebook ID=empty><P ID=p>x</P></CANVAS><CANVAS TYPE=plain ID=o></CANVAS>");
    Group* alone = group(d, "alone");
    EXPECT_EQ(alone->groupKind, Group::PlainGroup);
    EXPECT_EQ(alone->tabButton, nullptr);
    EXPECT_STREQ(alone->label, "");
    EXPECT_EQ(children(d, "alone"), "Label<BR>text");
    EXPECT_EQ(group(d, "empty")->currentPage, nullptr);
    EXPECT_EQ(group(d, "o")->groupKind, Group::PlainGroup);
    // A page removed from a notebook leaves the next one to show.
    Display* book = window(kNotebook, kNotebookStyle);
    group(book, "p1")->markDeleted();
    book->root()->realize();
    EXPECT_EQ(group(book, "book")->currentPage, nullptr);
    book->root()->layout(nullptr, 0);
    EXPECT_EQ(group(book, "book")->currentPage, group(book, "p2"));
}

TEST_F(Groups, AGroupBoxShowsItsTitleInTheEtchedFrame)
{
    Display* d = window("<CANVAS TYPE=groupbox ID=g>Options<BR><CANVAS ID=inside></CANVAS></CANVAS>",
                        "inside.vertmargin: 20\ninside.horizmargin: 60\n");
    Group* g = group(d, "g");
    EXPECT_EQ(g->groupKind, Group::GroupBox);
    EXPECT_STREQ(g->label, " Options ");
    // The title is no content.
    EXPECT_EQ(g->firstChild, box(d, "inside"));
    const wFont* f = nullptr;
    g->getFont(&f);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(g->labelWidth, f->textWidth(" Options ", 9));
    EXPECT_EQ(g->labelX, 2 + f->height() / 2);
    // The content starts below the title, inside the frame.
    EXPECT_EQ(box(d, "inside")->fragment(0).y, g->fragment(0).y + f->height());
    EXPECT_EQ(box(d, "inside")->fragment(0).x, g->fragment(0).x + 2);

    const os2::Surface s = picture(d);
    const int line = g->fragment(0).y + g->labelHeight / 2;
    const int left = g->fragment(0).x;
    const uint32_t white = 0xFFFFFF;
    // The etched frame's top edge: dark and light rows, broken by the title.
    EXPECT_NE(pixel(s, left + 2, line), white);
    int dark = 0;
    for (int x = left + g->labelX; x < left + g->labelX + g->labelWidth; ++x)
        dark += pixel(s, x, line) != white && pixel(s, x, line) != pixel(s, left + 2, line);
    EXPECT_EQ(pixel(s, left + g->labelX + 1, line), white) << "the blank before the title";
    EXPECT_GT(dark, 0) << "the title's letters cross the line";
    EXPECT_NE(pixel(s, left + 1, g->fragment(0).y + g->fragment(0).h - 2), white) << "the bottom edge";
    hl::writePng(s, qlmtest::testOutputPath("disp-groupbox.png"));
}

TEST_F(Groups, ExportPutsBackTheLabelTakenFromTheContent)
{
    struct Case {
        const char* markup;
        const char* id;
        const char* label;
        const char* exported;
    };
    const Case cases[] = {
        {"<CANVAS TYPE=groupbox ID=g>Options<BR><P>x</P></CANVAS>", "g", " Options ",
         "<CANVAS type=\"groupbox\" id=\"g\">Options<BR><P>x</CANVAS>"},
        {"<CANVAS TYPE=groupbox ID=g>Title<P>x</P></CANVAS>", "g", " Title ",
         "<CANVAS type=\"groupbox\" id=\"g\">Title<P>x</CANVAS>"},
        {"<CANVAS TYPE=groupbox ID=g CLASS=c DATA-X=1><P>x</P></CANVAS>", "g", " ",
         "<CANVAS type=\"groupbox\" class=\"c\" id=\"g\" DATA-X=1><P>x</CANVAS>"},
        {"<CANVAS TYPE=notebook><CANVAS TYPE=tabpage ID=t>Tab<BR><BR>x</CANVAS></CANVAS>", "t", "Tab",
         "<CANVAS type=\"tabpage\" id=\"t\">Tab<BR><BR>x</CANVAS>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        Display* d = window(c.markup);
        EXPECT_STREQ(group(d, c.id)->label, c.label);
        EXPECT_EQ(whole(d, c.id), c.exported);
        displays.pop_back();
    }
    // A rebuild through the display takes the label again from what the
    // box hands over, and draws it as before.
    Display* d = window("<CANVAS TYPE=groupbox ID=g>Options<BR><P>x</P></CANVAS>");
    EXPECT_EQ(d->setContent(0, "g", "<CANVAS TYPE=groupbox ID=g CLASS=new></CANVAS>"), 0);
    EXPECT_STREQ(group(d, "g")->label, " Options ");
    EXPECT_EQ(whole(d, "g"), "<CANVAS type=\"groupbox\" class=\"new\" id=\"g\">Options<BR><P>x</CANVAS>");
}

TEST_F(Groups, FrameMarginsAreEvenAndTwoAtLeast)
{
    struct Case {
        const char* style;
        int frame;
    };
    const Case cases[] = {
        {"", 2}, {"g.framemargin: 5\n", 4}, {"g.framemargin: 1\n", 2}, {"g.framemargin: 8\n", 8},
        {"g.framemargin: -3\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Display* d = window("<CANVAS TYPE=groupbox ID=g>T<P ID=p></P></CANVAS>", c.style);
        EXPECT_EQ(group(d, "g")->frameMargin, c.frame);
        EXPECT_EQ(box(d, "p")->fragment(0).x, group(d, "g")->fragment(0).x + c.frame);
        displays.pop_back();
    }
    // The group margin keeps the frame off the box's edges.
    Display* d = window("<CANVAS TYPE=groupbox ID=g>T<P ID=p></P></CANVAS>", "g.groupmargin: 6\n");
    EXPECT_EQ(group(d, "g")->groupMargin, 6);
    EXPECT_EQ(box(d, "p")->fragment(0).x, group(d, "g")->fragment(0).x + 6 + 2);
}

TEST_F(Groups, APaletteFlowsInlineAtItsNaturalSize)
{
    Display* d = window("<P ID=row><CANVAS TYPE=palette ID=a></CANVAS><CANVAS TYPE=PALETTE ID=b></CANVAS></P>",
                        "a.horizmargin: 15\na.vertmargin: 10\nb.horizmargin: 5\nb.vertmargin: 4\n");
    Group* a = group(d, "a");
    Group* b = group(d, "b");
    EXPECT_EQ(a->displayType, kDisplayInline);
    EXPECT_EQ(a->fragment(0).w, 30);
    EXPECT_EQ(b->fragment(0).w, 10);
    // Side by side on one line, both from the line's top, as a block's
    // fragment hangs from it: a canvas beside a palette starts level with it.
    EXPECT_EQ(b->fragment(0).x, a->fragment(0).x + 30);
    EXPECT_EQ(a->fragment(0).y - a->fragment(0).ascent, box(d, "row")->fragment(0).y);
    EXPECT_EQ(b->fragment(0).y - b->fragment(0).ascent, box(d, "row")->fragment(0).y);
}

TEST_F(Groups, OnlyAGroupBoxStretchesItsTableCell)
{
    Display* d = window("<TABLE><TR><TD ID=c1><CANVAS TYPE=groupbox>G</CANVAS>"
                        "<TD ID=c2><CANVAS TYPE=palette></CANVAS><TD ID=c3><CANVAS></CANVAS></TABLE>");
    EXPECT_EQ(static_cast<Cell*>(box(d, "c1"))->vAlign, Cell::VAlignStretch);
    EXPECT_NE(static_cast<Cell*>(box(d, "c2"))->vAlign, Cell::VAlignStretch);
    EXPECT_NE(static_cast<Cell*>(box(d, "c3"))->vAlign, Cell::VAlignStretch);
}

} // namespace
