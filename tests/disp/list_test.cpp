// Lists and their items: markers by depth and TYPE, numbering in every
// notation with START and VALUE, the marker column and indent, compact
// definition lists, the rebuilds that change a list's kind, the removals
// that join, dissolve and merge, and what is exported.
#include "text_fixture.h"

#include "support/test_output.h"
#include "tez/disp/boxes/Item.h"
#include "tez/disp/boxes/List.h"
#include "w2/wFont.h"

#include <sys/wait.h>

#include <climits>
#include <cstdlib>
#include <fstream>

namespace {

using namespace disptest;

class Lists : public TextTest {
protected:
    // A window with the document, laid out at 400 pixels.
    Display* page(const char* markup, const char* style = "") { return TextTest::page(markup, 400, kBitmapStyle, style); }
    void render(Display* d) { TextTest::render(d, 400); }
    static Item* item(Display* d, const char* id) { return static_cast<Item*>(box(d, id)); }
    static List* list(Display* d, const char* id) { return static_cast<List*>(box(d, id)); }
    // The labels of a list's items, in order.
    static std::vector<std::string> labels(Display* d, const char* listId)
    {
        std::vector<std::string> out;
        for (Element* c = box(d, listId)->firstChild; c; c = c->next) {
            if (c->kind == TezELM_LI && !c->deleted)
                out.emplace_back(static_cast<Item*>(c)->label.Text());
        }
        return out;
    }
    // A DIV whose content is built as in an editable canvas (a text run
    // beside every element), from the markup.
    Display* editable(const char* markup)
    {
        Display* d = page("<DIV ID=ed></DIV>");
        box(d, "ed")->editable = 1;
        d->setContent(1, "ed", markup);
        return d;
    }
    // A box built from the markup as the first child of the box with the
    // id, where the content model would not let the markup put it.
    void misplace(Display* d, const char* parentId, const char* markup)
    {
        Element* p = box(d, parentId);
        p->linkChildAfter(nullptr, p->createChild(p->parseMarkup(markup)));
        render(d);
    }
    int removeBox(Display* d, const char* id)
    {
        const int result = box(d, id)->insertNodes(kInsertReplaceBox, nullptr, nullptr, nullptr);
        render(d);
        return result;
    }
};

TEST_F(Lists, UnorderedMarkersFollowTheDepthAndCarryOverFromItemToItem)
{
    Display* d = page("<UL><LI ID=a>1<UL><LI ID=b>2<UL><LI ID=c>3<UL><LI ID=d>4<UL><LI ID=e>5</UL></UL></UL></UL>"
                      "<LI ID=f TYPE=circle>6<LI ID=g>7<LI ID=h TYPE=Square>8<LI ID=i>9</UL>"
                      "<UL TYPE=square><LI ID=j>10<UL><LI ID=k>11</UL></UL>");
    struct Case {
        const char* id;
        int marker;
    };
    const Case cases[] = {
        {"a", kMarkerDisc},   {"b", kMarkerCircle}, {"c", kMarkerSquare}, {"d", kMarkerSquare},
        {"e", kMarkerSquare}, {"f", kMarkerCircle}, {"g", kMarkerCircle}, {"h", kMarkerSquare},
        {"i", kMarkerSquare},
        // A list's own TYPE is its items' default; the list inside counts
        // its depth and goes on by it.
        {"j", kMarkerSquare}, {"k", kMarkerCircle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(item(d, c.id)->effectiveMarker, c.marker);
        EXPECT_EQ(item(d, c.id)->number, 0);
    }
    // The marker is a square of the font's height, and the item's content
    // starts right of it.
    const wFont* f = nullptr;
    item(d, "a")->getFont(&f);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(item(d, "a")->markerRect.width, f->height());
    EXPECT_EQ(item(d, "a")->markerRect.height, f->height());
    EXPECT_EQ(item(d, "a")->markerRect.x, item(d, "a")->fragment(0).x);
}

TEST_F(Lists, OrderedItemsNumberFromStartValueAndTheItemBefore)
{
    struct Case {
        const char* markup;
        std::vector<std::string> labels;
    };
    const std::string big = std::to_string(INT_MAX);
    const Case cases[] = {
        {"<OL ID=l><LI>a<LI>b</OL>", {"1. ", "2. "}},
        {"<OL ID=l START=0><LI>a<LI>b</OL>", {"1. ", "2. "}},
        {"<OL ID=l START=5><LI>a<LI>b<LI>c</OL>", {"5. ", "6. ", "7. "}},
        {"<OL ID=l><LI>a<LI VALUE=10>b<LI>c<LI>d</OL>", {"1. ", "10. ", "11. ", "12. "}},
        {"<OL ID=l TYPE=a START=26><LI>z<LI>a</OL>", {"z. ", "a. "}},
        {"<OL ID=l TYPE=A START=28><LI>b</OL>", {"B. "}},
        {"<OL ID=l TYPE=I START=4><LI>iv</OL>", {"IV. "}},
        {"<OL ID=l TYPE=I START=3999><LI>a<LI>b</OL>", {"MMMCMXCIX. ", "I. "}},
        {"<OL ID=l TYPE=i START=1948><LI>a</OL>", {"mcmxlviii. "}},
        // Only the exact codes name a notation.
        {"<OL ID=l TYPE=\"a \"><LI>a<LI>b</OL>", {"1. ", "2. "}},
        {"<OL ID=l TYPE=x><LI>a</OL>", {"1. "}},
        // An item's TYPE changes the notation of the items after it.
        {"<OL ID=l><LI>a<LI TYPE=a>b<LI>c<LI TYPE=I>d</OL>", {"1. ", "b. ", "c. ", "IV. "}},
        // Bad numbers: none below 1, none past the largest int.
        {"<OL ID=l START=-5><LI>a</OL>", {"1. "}},
        {"<OL ID=l START=abc><LI>a</OL>", {"1. "}},
        {"<OL ID=l START=99999999999999><LI>a<LI>b</OL>", {big + ". ", big + ". "}},
        {"<OL ID=l><LI>a<LI VALUE=-3>b<LI VALUE=x>c</OL>", {"1. ", "2. ", "3. "}},
        {"<OL ID=l><LI VALUE=2147483647>a<LI>b</OL>", {big + ". ", big + ". "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        Display* d = page(c.markup);
        EXPECT_EQ(labels(d, "l"), c.labels);
        displays.pop_back();
    }
}

TEST_F(Lists, TheMarkerColumnIsAsWideAsTheWidestOfLabelAndSample)
{
    Display* d = page("<OL><LI ID=one>a<LI ID=wide VALUE=3888>b</OL>", "ol.indent: 0\n");
    const wFont* f = nullptr;
    item(d, "one")->getFont(&f);
    ASSERT_NE(f, nullptr);
    const int sample = f->textWidth("W. ", 3);
    EXPECT_EQ(item(d, "one")->labelWidth, f->textWidth("1. ", 3));
    EXPECT_EQ(item(d, "one")->markerRect.width, sample);
    const int wide = f->textWidth("3888. ", 6);
    ASSERT_GT(wide, sample);
    EXPECT_EQ(item(d, "wide")->markerRect.width, wide);
    // The indent is the marker's width at least; the list's own indent
    // counts when it is wider.
    EXPECT_GE(item(d, "one")->markerRect.x, item(d, "one")->fragment(0).x);
    Display* indented = page("<OL><LI ID=i>a</OL>", "ol.indent: 100\n");
    EXPECT_EQ(item(indented, "i")->fragment(0).x, box(indented, "i")->parent->fragment(0).x + 100);
}

TEST_F(Lists, ItemsOutsideListsAndTermsInUnorderedListsHaveNoMarker)
{
    // The content model keeps items in lists; an edit may still leave one
    // outside.
    Display* d = page("<DIV ID=div></DIV>");
    misplace(d, "div", "<LI ID=alone>a");
    ASSERT_NE(box(d, "alone"), nullptr);
    EXPECT_EQ(item(d, "alone")->effectiveMarker, kMarkerNone);
    EXPECT_EQ(item(d, "alone")->markerRect.width, 0);
    Display* dt = page("<UL ID=ul><LI>y</UL>", "dd.indent: 40\n");
    misplace(dt, "ul", "<DD ID=dd>y");
    misplace(dt, "ul", "<DT ID=t>x");
    EXPECT_EQ(item(dt, "t")->effectiveMarker, kMarkerNone);
    EXPECT_EQ(item(dt, "t")->markerRect.width, 0);
    // No indent goes to a list that is no definition list.
    EXPECT_EQ(item(dt, "dd")->leftMargin, 40);
    EXPECT_EQ(item(dt, "dd")->parent->fragment(0).x, 0);
    Display* dir = page("<DIR><LI ID=x>a</DIR><MENU><LI ID=y>b</MENU>");
    EXPECT_EQ(item(dir, "x")->effectiveMarker, kMarkerNone);
    EXPECT_EQ(item(dir, "y")->effectiveMarker, kMarkerNone);
}

TEST_F(Lists, DefinitionsGiveTheirIndentToTheListAndTermsStandOutdented)
{
    const char* style = "dd.indent: 40\ndl.indent: 10\ndt.vertmargin: 5\ndd.vertmargin: 5\nwide.horizmargin: 30\n";
    Display* d = page("<DL ID=l><DT ID=t1>a<DD ID=d1>b<DT ID=t2 >c<DD ID=d2>d</DL>", style);
    List* l = list(d, "l");
    EXPECT_EQ(l->indent(), 40);
    EXPECT_EQ(item(d, "d1")->leftMargin, item(d, "d1")->rightMargin);
    EXPECT_EQ(item(d, "d1")->fragment(0).x, 40);
    EXPECT_EQ(item(d, "t1")->fragment(0).x, 0);
    const auto bottom = [](Item* i) { return i->fragment(0).y + i->fragment(0).h; };
    // Without COMPACT every item has its own line.
    EXPECT_EQ(item(d, "d1")->fragment(0).y, bottom(item(d, "t1")));
    const int plain = l->fragment(0).h;
    EXPECT_EQ(plain, bottom(item(d, "d2")) - l->fragment(0).y);

    // COMPACT puts a definition beside a term that fits into the indent and
    // under one that does not; the list is shorter by what that saved.
    Display* c = page("<DL ID=l COMPACT><DT ID=t1>a<DD ID=d1>b<DT ID=wide>c<DD ID=d2>d<DT ID=t3>e<DD ID=d3>f</DL>",
                      style);
    EXPECT_EQ(item(c, "d1")->fragment(0).y, item(c, "t1")->fragment(0).y);
    EXPECT_EQ(item(c, "wide")->fragment(0).y, bottom(item(c, "t1")));
    EXPECT_GT(item(c, "wide")->fragment(0).w, l->indent());
    EXPECT_EQ(item(c, "d2")->fragment(0).y, bottom(item(c, "wide")));
    EXPECT_EQ(item(c, "t3")->fragment(0).y, bottom(item(c, "d2")));
    EXPECT_EQ(item(c, "d3")->fragment(0).y, item(c, "t3")->fragment(0).y);
    EXPECT_EQ(list(c, "l")->fragment(0).h, bottom(item(c, "d3")) - list(c, "l")->fragment(0).y);
    // Six items as high as the four above, two of them beside their terms.
    EXPECT_EQ(list(c, "l")->fragment(0).h, plain);
}

TEST_F(Lists, ExportsWriteOnlyWhatTheListKindAllows)
{
    struct Case {
        const char* markup;
        const char* exported;
    };
    const Case cases[] = {
        {"<UL ID=l TYPE=Circle><LI TYPE=SQUARE VALUE=3>a<LI TYPE=1>b</UL>",
         "<UL type=\"circle\" id=\"l\"><LI type=\"square\">a<LI>b</UL>"},
        {"<UL ID=l TYPE=bogus COMPACT><LI>a</UL>", "<UL compact id=\"l\"><LI>a</UL>"},
        {"<OL ID=l TYPE=i START=1><LI TYPE=disc VALUE=0>a<LI TYPE=A VALUE=7>b</OL>",
         "<OL type=\"i\" id=\"l\"><LI>a<LI type=\"A\" value=\"7\">b</OL>"},
        {"<OL ID=l START=5 DATA-X=1><LI>a</OL>", "<OL start=\"5\" id=\"l\" DATA-X=1><LI>a</OL>"},
        {"<DL ID=l COMPACT><DT>t<DD>d</DL>", "<DL compact id=\"l\"><DT>t<DD>d</DL>"},
        {"<DIR ID=l><LI TYPE=disc VALUE=2>a</DIR>", "<DIR id=\"l\"><LI>a</DIR>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        Display* d = page(c.markup);
        EXPECT_EQ(whole(d, "l"), c.exported);
        displays.pop_back();
    }
}

TEST_F(Lists, ARebuildChangesTheKindInPlaceExceptToOrFromADefinitionList)
{
    Display* d = page("<UL ID=l TYPE=square><LI ID=a>a<LI ID=b>b</UL><DL ID=dl><DT>t</DL>");
    List* l = list(d, "l");
    EXPECT_EQ(d->setContent(0, "l", "<OL ID=l TYPE=A START=3 COMPACT></OL>"), 0);
    EXPECT_EQ(box(d, "l"), l);
    EXPECT_EQ(l->kind, TezELM_OL);
    EXPECT_EQ(labels(d, "l"), (std::vector<std::string>{"C. ", "D. "}));
    EXPECT_EQ(whole(d, "l"), "<OL type=\"A\" start=\"3\" compact id=\"l\"><LI id=\"a\">a<LI id=\"b\">b</OL>");
    // The same kind again takes the new attributes, these too.
    EXPECT_EQ(l->insertNodes(kInsertReplaceBox, l->parseMarkup("<OL ID=l CLASS=k></OL>"), nullptr, nullptr), 0);
    EXPECT_EQ(whole(d, "l"), "<OL class=\"k\" id=\"l\"><LI id=\"a\">a<LI id=\"b\">b</OL>");

    const char* refused[] = {"<DL ID=l></DL>", "<P ID=l></P>"};
    for (const char* markup : refused) {
        SCOPED_TRACE(markup);
        EXPECT_EQ(l->insertNodes(kInsertReplaceBox, l->parseMarkup(markup), nullptr, nullptr), -1);
        EXPECT_EQ(l->kind, TezELM_OL);
    }
    List* dl = list(d, "dl");
    EXPECT_EQ(dl->insertNodes(kInsertReplaceBox, dl->parseMarkup("<UL ID=dl></UL>"), nullptr, nullptr), -1);
    EXPECT_EQ(dl->kind, TezELM_DL);
    EXPECT_EQ(whole(d, "dl"), "<DL id=\"dl\"><DT>t</DL>");
}

TEST_F(Lists, AnInsertedItemIsNumberedAndOnlyTheItemsAfterItChange)
{
    Display* d = page("<OL ID=l><LI ID=a>a<LI ID=b>b<LI ID=c>c</OL>");
    Item* a = item(d, "a");
    a->insertNodes(kInsertAfter, a->parseMarkup("<LI ID=n>n"), nullptr, nullptr);
    const LineSegment area{0, 0, 400, -1, 0};
    d->root()->layout(&area, 1);
    EXPECT_EQ(labels(d, "l"), (std::vector<std::string>{"1. ", "2. ", "3. ", "4. "}));
    // Only the new item and those it renumbered draw their markers again.
    EXPECT_EQ(a->forcedRedraw, 0);
    EXPECT_EQ(item(d, "n")->forcedRedraw, 1);
    EXPECT_EQ(item(d, "b")->forcedRedraw, 1);
    EXPECT_EQ(item(d, "c")->forcedRedraw, 1);
    d->root()->realize();
    d->root()->draw(nullptr);
    EXPECT_EQ(item(d, "c")->forcedRedraw, 0);
    EXPECT_EQ(item(d, "c")->drawnMarkerRect.width, item(d, "c")->markerRect.width);

    // Removing one renumbers the rest.
    removeBox(d, "b");
    EXPECT_EQ(labels(d, "l"), (std::vector<std::string>{"1. ", "2. ", "3. "}));
}

TEST_F(Lists, RemovingAListJoinsItToANeighbourOrDissolvesIt)
{
    struct Case {
        const char* markup;
        const char* removed;
        const char* remaining;   // the content of the editable DIV after it
    };
    const Case cases[] = {
        // Joined to a list before or after it, across an empty text run.
        {"<UL ID=a><LI>1</UL><UL ID=b><LI>2</UL>", "b", "<UL id=\"a\"><LI>1<LI>2</UL>"},
        {"<UL ID=a><LI>1</UL><OL ID=b><LI>2</OL>", "a", "<OL id=\"b\"><LI>1<LI>2</OL>"},
        // A definition list never joins; it dissolves with its neighbour kept.
        {"<UL ID=a><LI>1</UL><DL ID=b><DT>t<DD>d</DL>", "b", "<UL id=\"a\"><LI>1</UL>t<BR>d"},
        {"<UL ID=a><LI>one<LI>two</UL>", "a", "one<BR>two"},
        {"<P>x</P><OL ID=a><LI>one<LI><B>two</B></OL>", "a", "<P>x</P>one<BR><B>two</B>"},
        // A list in an item gives way to its items.
        {"<UL><LI>x<UL ID=a><LI>y</UL></UL>", "a", "<UL><LI>x<LI>y</UL>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        Display* d = editable(c.markup);
        EXPECT_EQ(removeBox(d, c.removed), 0);
        EXPECT_EQ(children(d, "ed"), c.remaining);
        EXPECT_EQ(box(d, c.removed), nullptr);
        displays.pop_back();
    }
}

TEST_F(Lists, RemovingAnItemMergesItIntoTheOneBefore)
{
    struct Case {
        const char* markup;
        const char* removed;
        const char* remaining;
    };
    const Case cases[] = {
        {"<UL><LI>one<LI ID=x>two</UL>", "x", "<UL><LI>one<BR>two</UL>"},
        // The first item goes in front of its list, behind a line break.
        {"<UL><LI ID=x>one<LI>two</UL>", "x", "<BR>one<UL><LI>two</UL>"},
        // The only item takes the list with it.
        {"<P>p</P><OL><LI ID=x>only</OL>", "x", "<P>p</P><BR>only"},
        // An empty item adds no line break.
        {"<UL><LI>one<LI ID=x></UL>", "x", "<UL><LI>one</UL>"},
        {"<DL><DT>t<DD ID=x>d</DL>", "x", "<DL><DT>t<BR>d</DL>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        Display* d = editable(c.markup);
        EXPECT_EQ(removeBox(d, c.removed), 0);
        EXPECT_EQ(children(d, "ed"), c.remaining);
        displays.pop_back();
    }
    // An item outside a list gives way to its content.
    Display* d = page("<DIV ID=ed></DIV>");
    misplace(d, "ed", "<LI ID=x>alone");
    EXPECT_EQ(removeBox(d, "x"), 0);
    EXPECT_EQ(children(d, "ed"), "alone");
}

TEST_F(Lists, AnEmptiedEditableListKeepsAnItem)
{
    struct Case {
        const char* markup;
        const char* id;
        const char* emptied;
    };
    const Case cases[] = {
        {"<UL ID=l><LI>a<LI>b</UL>", "l", "<UL id=\"l\"><LI></UL>"},
        {"<OL ID=l START=4><LI>a</OL>", "l", "<OL start=\"4\" id=\"l\"><LI></OL>"},
        {"<DL ID=l><DT>a<DD>b</DL>", "l", "<DL id=\"l\"><DT><DD></DL>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        Display* d = editable(c.markup);
        EXPECT_EQ(d->setContent(1, c.id, nullptr), 0);
        EXPECT_EQ(whole(d, c.id), c.emptied);
        displays.pop_back();
    }
    // Outside an editable canvas an emptied list is empty.
    Display* d = page("<UL ID=l><LI>a</UL>");
    d->setContent(1, "l", nullptr);
    EXPECT_EQ(whole(d, "l"), "<UL id=\"l\"></UL>");
}

TEST(ListPage, HtmlshotPicturesEveryKindOfListWithItsLinks)
{
    const std::string tool = std::string(QLM_BINARY_DIR) + "/tools/htmlshot/htmlshot";
    if (!std::ifstream(tool).good())
        GTEST_SKIP() << "htmlshot is not built";
    const std::string out = qlmtest::testOutputPath("disp-lists.png");
    const std::string page = std::string(QLM_TEST_DATA_DIR) + "/pages/lists.html";
    const int status = std::system((tool + " " + page + " " + out + " 2>/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    os2::Surface shot;
    ASSERT_TRUE(hl::readPng(out, &shot));
    EXPECT_EQ(shot.width, 800);
    EXPECT_GT(shot.height, 600);
    // The links' text, in the render style's link colour, shows on their
    // buttons.
    int linkPixels = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x)
            linkPixels += (shot.row(y)[x] & 0xFFFFFF) == 0x0000B0;
    }
    EXPECT_GT(linkPixels, 200);
}

} // namespace
