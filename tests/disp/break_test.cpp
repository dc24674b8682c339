// Line breaks: the height they give the line they end, clearing floats, the
// mark of an editable canvas, and the CLEAR they export.
#include "text_fixture.h"

#include "tez/base/Elem.h"
#include "tez/disp/Break.h"
#include "tez/disp/Display.h"
#include "w2/wImage.h"

namespace {

using namespace disptest;

class Breaks : public TextTest {
protected:
    static Break* brk(Display* d, const char* id) { return static_cast<Break*>(box(d, id)); }
    static Fragment frag(Display* d, const char* id) { return box(d, id)->fragment(0); }
};

TEST_F(Breaks, TheLineTakesTheFontsHeightOrItsOwnAndAtLeastTen)
{
    // First on its line: the font's 16 pixels, ascent 13.
    Display* d = page("<P ID=p><BR ID=b>x<BR ID=after>y</P>", 400);
    Fragment f = frag(d, "b");
    EXPECT_EQ(f.h, 16);
    EXPECT_EQ(f.ascent, 13);
    EXPECT_EQ(f.y, 13);
    EXPECT_EQ(f.w, 0);
    EXPECT_EQ(box(d, "p")->fragment(0).h, 3 * 16);
    // After text: the line's own height and ascent.
    f = frag(d, "after");
    EXPECT_EQ(f.h, 16);
    EXPECT_EQ(f.ascent, 13);
    EXPECT_EQ(f.y, 16 + 13);

    // Two in a row: an empty line of the font's height between them.
    d = page("<P ID=p>a<BR><BR ID=second>b</P>", 400);
    EXPECT_EQ(frag(d, "second").h, 16);
    EXPECT_EQ(run(d, "p", 1)->fragments[0].y, 2 * 16 + 13);

    // Right after a block the line is empty but follows no break: 10.
    d = page("<DIV ID=d><P>x</P><BR ID=b>y</DIV>", 400);
    f = frag(d, "b");
    EXPECT_EQ(f.h, 10);
    EXPECT_EQ(f.ascent, 10);
}

TEST_F(Breaks, LowLinesAreRaisedToTenAndTheBaselineMovesDown)
{
    Display* d = page("<P ID=p>a<BR ID=b></P>", 400);
    Break* b = brk(d, "b");
    struct Case {
        const char* what;
        LineSegment line;   // x, baseline, room, height and ascent so far
        int h;
        int ascent;
        int y;
    };
    const Case cases[] = {
        {"a low line is raised to 10, its top kept", {20, 30, 100, 8, 6}, 10, 8, 32},
        {"a line at least 10 high keeps its metrics", {20, 30, 100, 24, 18}, 24, 18, 30},
    };
    for (const Case& c : cases) {
        const LineSegment segs[2] = {c.line, {0, 0, 100, 0, 0}};
        b->layout(segs, 2);
        const Fragment f = b->fragment(0);
        EXPECT_EQ(f.h, c.h) << c.what;
        EXPECT_EQ(f.ascent, c.ascent) << c.what;
        EXPECT_EQ(f.y, c.y) << c.what;
        EXPECT_EQ(f.x, 20) << c.what;
    }
    // Without a font: 10 high, ascent 10.
    Element* p = b->parent;
    b->parent = nullptr;
    b->prev = nullptr;
    const LineSegment empty[2] = {{0, 50, 100, 0, 0}, {0, 0, 100, 0, 0}};
    b->layout(empty, 2);
    const Fragment f = b->fragment(0);
    EXPECT_EQ(f.h, 10);
    EXPECT_EQ(f.ascent, 10);
    EXPECT_EQ(f.y, 60);
    // Without a segment it stays where it was.
    b->layout(nullptr, 0);
    EXPECT_EQ(b->fragment(0).y, 60);
    b->parent = p;
    b->prev = p->firstChild;
}

TEST_F(Breaks, ClearMakesTheLineReachBelowTheFloats)
{
    Display* d = page("<P ID=p>a<BR ID=b CLEAR=left>b<BR ID=all CLEAR=ALL>c</P>", 200, kBitmapStyle,
                      "p.vertmargin: 5\n");
    Element* p = box(d, "p");
    addFixed(p, nullptr, kDisplayLeftFloat, 30, 40);
    addFixed(p, p->firstChild, kDisplayRightFloat, 30, 70);
    useFloats(d);
    render(d, 200);
    EXPECT_EQ(brk(d, "b")->clear, Break::ClearLeft);
    EXPECT_EQ(brk(d, "all")->clear, Break::ClearAll);
    // The first line begins at the float's top (5) and reaches its bottom.
    EXPECT_EQ(frag(d, "b").h, 40);
    EXPECT_EQ(run(d, "p")->fragments[0].x, 30);   // beside the left float
    // The second line clears the right float, which reaches 70 down.
    const Fragment all = frag(d, "all");
    EXPECT_EQ(all.y - all.ascent + all.h, 5 + 70);
    EXPECT_EQ(run(d, "p", 2)->fragments[0].y - 13, 5 + 70);
}

TEST_F(Breaks, TheMarkIsDrawnOnlyWhereEditableAndVisible)
{
    Display* d = page("<P ID=p>ab<BR ID=b>c</P>", 200);
    Break* b = brk(d, "b");
    wImage* mark = d->lineBreakIcon();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(b->visible, 0);
    const wRect at{b->fragment(0).x, b->fragment(0).y - mark->size().height, mark->size().width,
                   mark->size().height};
    // In a viewer, shown or not, there is none.
    const os2::Surface before = picture(d);
    EXPECT_EQ(b->setProperty("VISIBLE", "TRUE"), 0);
    EXPECT_EQ(b->visible, 1);
    b->draw(nullptr);
    EXPECT_EQ(b->markRect().width, 0);
    EXPECT_EQ(picture(d).pixels, before.pixels);
    // In the editor it stands on the baseline, as wide as the picture.
    b->editable = 1;
    b->draw(nullptr);
    EXPECT_EQ(b->fragment(0).w, mark->size().width);
    EXPECT_EQ(b->markRect().x, at.x);
    EXPECT_EQ(b->markRect().y, at.y);
    const os2::Surface withMark = picture(d);
    // Hidden, it is erased at the next realize.
    EXPECT_EQ(b->setProperty("visible", "no"), 0);
    b->realize();
    EXPECT_EQ(b->markRect().x, 0);
    const os2::Surface without = picture(d);
    bool differs = false;
    for (int y = at.y; y < at.y + at.height; ++y) {
        for (int x = at.x; x < at.x + at.width; ++x) {
            differs = differs || pixel(withMark, x, y) != pixel(without, x, y);
            EXPECT_EQ(pixel(without, x, y), 0xFFFFFFu);
        }
    }
    EXPECT_TRUE(differs);   // the mark had drawn something there
    EXPECT_EQ(b->setProperty("", "true"), -1);
    EXPECT_EQ(b->setProperty("nonsense", "true"), -1);
    // The style shows the marks of breaks built later.
    d = page("<P>x<BR ID=b></P>", 200, kBitmapStyle, "br.visible: True\n");
    EXPECT_EQ(brk(d, "b")->visible, 1);
}

TEST_F(Breaks, ACopyWritesTheClearTheBoxHolds)
{
    Display* d = page("<P ID=p>a<BR ID=b CLEAR=left>b</P>", 200);
    Break* b = brk(d, "b");
    ElemBR* again = static_cast<ElemBR*>(makeElement(TezELM_BR, "BR CLEAR=Right CLASS=k"));
    EXPECT_EQ(b->insertNodes(kInsertReplaceBox, again, nullptr, nullptr), 0);
    EXPECT_EQ(b->clear, Break::ClearRight);
    EXPECT_STREQ(b->klass, "k");
    ElemBR* copy = static_cast<ElemBR*>(b->exportNodes(kExportOwn, 1));
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->clear, "right");
    EXPECT_STREQ(copy->klass, "k");
    EXPECT_EQ(copy->serial, b->node->serial);
    EXPECT_EQ(copy->next, nullptr);
    delete copy;
    EXPECT_STREQ(static_cast<ElemBR*>(b->node)->clear, "left");   // the own element keeps what was parsed
    EXPECT_EQ(children(d, "p"), "a<BR clear=\"right\" class=\"k\">b");
    // Breaks hold no children.
    for (int op : {kInsertReplaceChildren, kInsertFirst, kInsertLast})
        EXPECT_EQ(b->insertNodes(op, makeElement(TezELM_B), nullptr, nullptr), -1);
}

} // namespace
