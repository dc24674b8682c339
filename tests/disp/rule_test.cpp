// Horizontal rules: their room beside floats, width, thickness, alignment,
// how they are drawn and erased, and what they write back.
#include "text_fixture.h"

#include "tez/base/Elem.h"
#include "tez/disp/boxes/Rule.h"

#include <set>

namespace {

using namespace disptest;

// The vertical margin of 3 enters the numbers below: a rule's fragment is 3 + thickness + 3 high,
// and its line starts at row 3 of the fragment.
const char* kGrey = "body.fontfamily: Qlm Bitmap\nbody.fontsize: 16\nbody.fgcolor: black\n"
                    "body.bgcolor: #BEBEBE\nhr.vertmargin: 3\n";
// Must equal body.bgcolor in kGrey. Ink is whatever differs from this value, so a mismatch would
// make the whole window count as ink.
const uint32_t kBackground = 0xBEBEBE;

class Rules : public TextTest {
protected:
    // The cast is unchecked: the id has to name an HR. An id that finds no box gives null.
    static Rule* rule(Display* d, const char* id) { return static_cast<Rule*>(box(d, id)); }
    // The columns and rows of the window that are not background.
    static std::set<int> inkColumns(Display* d, int top, int height)
    {
        // A sorted set gives the left and right edge as its first and last element, and its size
        // tells whether columns are missing between them.
        std::set<int> out;
        const os2::Surface s = picture(d);
        for (int y = top; y < top + height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                if (pixel(s, x, y) != kBackground)
                    out.insert(x);
            }
        }
        return out;
    }
    // Rows count from top, so they do not depend on where the rule stands on the page; columns
    // stay in window coordinates.
    static std::set<int> inkRows(Display* d, int top, int height)
    {
        std::set<int> out;
        const os2::Surface s = picture(d);
        for (int y = top; y < top + height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                if (pixel(s, x, y) != kBackground)
                    out.insert(y - top);
            }
        }
        return out;
    }
};

TEST_F(Rules, APlainRuleIsAnEngravedLineAcrossTheWidth)
{
    Display* d = page("<HR ID=r>", 400, kGrey);
    Rule* r = rule(d, "r");
    const Fragment f = r->fragment(0);
    EXPECT_EQ(f.w, 400);
    EXPECT_EQ(f.h, 3 + 3 + 2);
    EXPECT_EQ(r->alignment, kAlignCenter);
    EXPECT_EQ(r->thickness(), 2);
    // Of the fragment's eight rows, 0 to 2 and 5 to 7 are margin, and the line takes 3 and 4.
    EXPECT_EQ(inkRows(d, f.y, f.h), (std::set<int>{3, 4}));
    EXPECT_EQ(inkColumns(d, f.y, f.h).size(), 400u);
    const os2::Surface s = picture(d);
    EXPECT_NE(pixel(s, 10, f.y + 3), pixel(s, 10, f.y + 4));   // a dark and a light shade
    // The centring and the thickness of 2 are defaults, so neither is written as an attribute.
    EXPECT_EQ(whole(d, "r"), "<HR id=\"r\">");
}

TEST_F(Rules, SizeWidthAndAlignmentShapeTheLine)
{
    struct Case {
        const char* markup;
        int fragmentWidth;
        int left;        // of the drawn line
        int width;
        int thickness;
        const char* written;
    };
    // On a page 400 wide, WIDTH=50% is 200, and on the right it starts at 400 - 200 = 200;
    // WIDTH=100 is centred at (400 - 100) / 2 = 150. A line wider than the page widens the
    // fragment and starts at 0. With shade, SIZE=1 still takes two rows, one dark and one light.
    // Negative numbers count as not given and are not written back.
    const Case cases[] = {
        {"<HR ID=r SIZE=1>", 400, 0, 400, 2, "<HR size=\"1\" id=\"r\">"},
        {"<HR ID=r SIZE=1 NOSHADE>", 400, 0, 400, 1, "<HR noshade size=\"1\" id=\"r\">"},
        {"<HR ID=r WIDTH=50% ALIGN=Right>", 400, 200, 200, 2, "<HR align=\"right\" width=\"50%\" id=\"r\">"},
        {"<HR ID=r WIDTH=100>", 400, 150, 100, 2, "<HR width=\"100\" id=\"r\">"},
        {"<HR ID=r WIDTH=100 ALIGN=left>", 400, 0, 100, 2, "<HR align=\"left\" width=\"100\" id=\"r\">"},
        {"<HR ID=r WIDTH=600>", 600, 0, 600, 2, "<HR width=\"600\" id=\"r\">"},
        {"<HR ID=r WIDTH=200%>", 800, 0, 800, 2, "<HR width=\"200%\" id=\"r\">"},
        {"<HR ID=r SIZE=5 NOSHADE>", 400, 0, 400, 5, "<HR noshade size=\"5\" id=\"r\">"},
        {"<HR ID=r SIZE=5>", 400, 0, 400, 5, "<HR size=\"5\" id=\"r\">"},
        {"<HR ID=r SIZE=-4 WIDTH=-20>", 400, 0, 400, 2, "<HR id=\"r\">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        Display* d = page(c.markup, 400, kGrey);
        Rule* r = rule(d, "r");
        const Fragment f = r->fragment(0);
        EXPECT_EQ(f.w, c.fragmentWidth);
        EXPECT_EQ(r->thickness(), c.thickness);
        EXPECT_EQ(f.h, 6 + c.thickness);
        EXPECT_EQ(whole(d, "r"), c.written);
        const std::set<int> columns = inkColumns(d, f.y, f.h);
        ASSERT_FALSE(columns.empty());
        EXPECT_EQ(*columns.begin(), c.left);
        // The window layer draws lines thicker than a pixel one pixel past
        // their end.
        EXPECT_NEAR(*columns.rbegin(), c.left + c.width - 1, c.thickness == 2 ? 1 : 0);
        const std::set<int> rows = inkRows(d, f.y, f.h);
        EXPECT_EQ(*rows.begin(), 3);
        // For SIZE=5 the last inked row is 3 + 5 - 1 = 7.
        EXPECT_EQ(*rows.rbegin(), 3 + c.thickness - 1);
        // Takes this case's page off the fixture's list. The pointers d and r belong to this pass
        // and must not be used after it.
        displays.pop_back();
    }
    // Numbers past any range stay in range.
    Display* big = page("<HR ID=r>", 400, kGrey);
    Rule* huge = rule(big, "r");
    // The element is handed straight to the box, so the test has to lay the rule out itself before
    // it reads the fragment.
    huge->insertNodes(kInsertReplaceBox, makeElement(TezELM_HR, "HR ID=r WIDTH=99999999999% SIZE=+99999999999"),
                      nullptr, nullptr);
    const LineSegment area{0, 0, 400, -1, 0};
    huge->layout(&area, 1);
    // Two limits apply: the attributes are held at 2147483647 and written back so, while the
    // extents stop at kMaxExtent. The percentage needs care, as 2147483647 times 400 does not fit
    // in an int.
    EXPECT_EQ(huge->fragment(0).w, Rule::kMaxExtent);
    EXPECT_EQ(huge->thickness(), Rule::kMaxExtent);
    EXPECT_EQ(whole(big, "r"), "<HR size=\"2147483647\" width=\"2147483647%\" id=\"r\">");
    // A bar: filled without shade, a sunken frame with it.
    Display* d = page("<HR ID=r SIZE=5 NOSHADE>", 400, kGrey);
    // Row 5 of the fragment is the middle of the bar's rows 3 to 7, and column 100 is far from
    // both ends, so the pixel shows the inside and not the frame.
    EXPECT_EQ(pixel(d, 100, rule(d, "r")->fragment(0).y + 5), 0x000000u);
    d = page("<HR ID=r SIZE=5>", 400, kGrey);
    EXPECT_EQ(pixel(d, 100, rule(d, "r")->fragment(0).y + 5), kBackground);
}

TEST_F(Rules, WithoutAlignTheNearestAlignedBlockDecides)
{
    struct Case {
        const char* markup;
        int alignment;
    };
    // The search climbs from the rule through blocks without ALIGN, as through the BLOCKQUOTE to
    // the DIV that says right. A table ends it, and the rule falls back to centre although the DIV
    // outside says left.
    const Case cases[] = {
        {"<DIV ALIGN=left><HR ID=r></DIV>", kAlignLeft},
        {"<DIV ALIGN=right><BLOCKQUOTE><HR ID=r></BLOCKQUOTE></DIV>", kAlignRight},
        {"<CENTER><DIV><HR ID=r></DIV></CENTER>", kAlignCenter},
        {"<DIV><HR ID=r></DIV>", kAlignCenter},
        {"<DIV ALIGN=left><TABLE><TR><TD><HR ID=r></TABLE></DIV>", kAlignCenter},   // not past the table
    };
    for (const Case& c : cases) {
        Display* d = page(c.markup, 400, kGrey);
        // Tells a missing box from a wrong alignment; the next line would otherwise read through
        // null.
        ASSERT_NE(rule(d, "r"), nullptr) << c.markup;
        EXPECT_EQ(rule(d, "r")->alignment, c.alignment) << c.markup;
        displays.pop_back();
    }
}

TEST_F(Rules, ALeftFloatNarrowsTheRule)
{
    Display* d = page("<P>x</P><HR ID=r><P>y</P>", 400, kGrey);
    Element* first = d->root()->firstChild;
    addFixed(d->root(), first, kDisplayLeftFloat, 60, 50);
    // The page was laid out before the float was added, so it has to be laid out again. The float
    // is 60 wide, which leaves the rule 400 - 60 = 340.
    useFloats(d);
    render(d, 400);
    const Fragment f = rule(d, "r")->fragment(0);
    EXPECT_EQ(f.x, 60);
    EXPECT_EQ(f.w, 340);
}

TEST_F(Rules, ItDrawsAgainOnlyWhenSomethingChanged)
{
    Display* d = page("<P ID=p>x</P><HR ID=r WIDTH=100>", 400, kGrey);
    Rule* r = rule(d, "r");
    const Fragment f = r->fragment(0);
    // Making the page has already drawn the rule and cleared its flag; the first draw() below
    // relies on that.
    EXPECT_EQ(r->changed, 0);
    // Painted over, an unchanged rule draws nothing without a clip.
    wCanvas* c = d->root()->canvas();
    c->setColors(nullptr, nullptr);
    c->clearRect(wRect{f.x, f.y, f.w, f.h});
    r->draw(nullptr);
    EXPECT_TRUE(inkColumns(d, f.y, f.h).empty());
    const wRect clip{f.x, f.y, f.w, f.h};
    // A clip means that this area needs painting, so the rule draws even though it has not
    // changed.
    r->draw(&clip);
    EXPECT_FALSE(inkColumns(d, f.y, f.h).empty());
    // Rebuilt, it is erased where it was and drawn anew.
    d->setContent(kInsertReplaceBox, "r", "<HR ID=r WIDTH=50 ALIGN=left>");
    // The old line was centred at columns 150 to 249 and the new one covers 0 to 49. Ink that ends
    // by column 50 therefore shows that the old line is gone; the spare column is the extra pixel
    // of a two-pixel line.
    const std::set<int> columns = inkColumns(d, f.y, f.h);
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(*columns.begin(), 0);
    EXPECT_LE(*columns.rbegin(), 50);
    EXPECT_GE(*columns.rbegin(), 49);
    // Selected, it is drawn in swapped colours.
    const uint32_t plain = pixel(d, 10, f.y + 3);
    // The pointer r is still used after the content was replaced: rebuilding keeps the box object.
    // Selecting must also mark the rule as changed, or draw() without a clip would paint nothing.
    r->setSelected(1);
    r->draw(nullptr);
    EXPECT_NE(pixel(d, 10, f.y + 3), plain);
    // A rule holds no children.
    for (int op : {kInsertReplaceChildren, kInsertFirst, kInsertLast})
        EXPECT_EQ(r->insertNodes(op, makeElement(TezELM_B), nullptr, nullptr), -1);
}

} // namespace
