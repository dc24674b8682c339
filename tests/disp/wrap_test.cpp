// Inline containers: their children flow through the line room, one own
// fragment per line, with the insets on the outer sides, around floats.
#include "text_fixture.h"

#include "tez/base/Elem.h"
#include "tez/disp/boxes/Wrap.h"

namespace {

using namespace disptest;

class InlineFlow : public TextTest {
protected:
    static Wrap* wrap(Display* d, const char* id) { return static_cast<Wrap*>(box(d, id)); }
    static std::vector<int> widths(const Element* b)
    {
        std::vector<int> out;
        for (int k = 0; k < b->fragmentsCount; ++k)
            out.push_back(b->fragments[k].w);
        return out;
    }
    // The B box with margins H = 3 and V = 2.
    static constexpr const char* kInsets = "b.horizmargin: 3\nb.vertmargin: 2\n";
};

TEST_F(InlineFlow, AnEmptyContainerIsItsInsets)
{
    Display* d = page("<P>x<B ID=b>y</B></P>", 400, kBitmapStyle, kInsets);
    Wrap* b = wrap(d, "b");
    EXPECT_EQ(b->sideInset(), 3);
    EXPECT_EQ(b->topInset(), 2);
    b->firstChild->markDeleted();
    b->realize();
    ASSERT_EQ(b->firstChild, nullptr);
    const LineSegment segs[2] = {{50, 20, 100, 16, 13}, {0, 0, 400, 0, 0}};
    EXPECT_EQ(b->layout(segs, 2), 0);
    ASSERT_EQ(b->fragmentsCount, 1);
    const Fragment& f = b->fragments[0];
    EXPECT_EQ(f.x, 0);
    EXPECT_EQ(f.y, 0);
    EXPECT_EQ(f.w, 6);
    EXPECT_EQ(f.h, 4);
    EXPECT_EQ(f.ascent, 2);
    EXPECT_EQ(b->layout(nullptr, 2), -1);
    EXPECT_EQ(b->fragmentsCount, 0);
}

TEST_F(InlineFlow, TheInsetsComeOnceOnEachSideAndAroundEveryLine)
{
    Display* d = page("<P ID=p>x <B ID=b>aaaa bbbb</B> y</P>", 70, kBitmapStyle, kInsets);
    Wrap* b = wrap(d, "b");
    Cdata* inner = run(d, "b");
    ASSERT_EQ(lines(inner), (std::vector<std::string>{"aaaa ", "bbbb"}));
    ASSERT_EQ(b->fragmentsCount, 2);
    EXPECT_EQ(widths(b), (std::vector<int>{3 + 5 * kCell, 4 * kCell + 3}));
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(b->fragments[k].h, 16 + 2 * 2) << k;
        EXPECT_EQ(b->fragments[k].ascent, 13 + 2) << k;
    }
    // The text starts after the left inset, on the container's baseline.
    EXPECT_EQ(inner->fragments[0].x, b->fragments[0].x + 3);
    EXPECT_EQ(inner->fragments[1].x, b->fragments[1].x);
    EXPECT_EQ(inner->inlineInset(), 2);
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(inner->fragments[k].y, b->fragments[k].y) << k;
    // The text after the container follows its right inset.
    Cdata* after = run(d, "p", 1);
    EXPECT_EQ(after->fragments[0].x, b->fragments[1].x + b->fragments[1].w);
}

TEST_F(InlineFlow, LineBreaksAndBlocksEndTheLine)
{
    Display* d = page("<P>x<B ID=b>ab<BR>cd</B></P>", 400);
    Wrap* b = wrap(d, "b");
    // A break of zero width takes one pixel and always ends the line.
    EXPECT_EQ(widths(b), (std::vector<int>{2 * kCell + 1, 2 * kCell}));
    EXPECT_EQ(run(d, "b", 1)->fragments[0].x, 0);

    // A block child sits on a line of its own.
    d = page("<P>x<B ID=b>ab cd</B></P>", 400);
    b = wrap(d, "b");
    Element* block = addFixed(b, b->firstChild, kDisplayBlock, 30, 10);
    ElemCDATA* tail = new ElemCDATA();
    tail->text = "ef";
    b->insertNodes(kInsertReplaceChildren, tail, block, nullptr);
    render(d, 400);
    ASSERT_EQ(b->fragmentsCount, 3);
    EXPECT_EQ(b->fragments[1].w, 30);
    EXPECT_EQ(block->fragment(0).x, 0);
    EXPECT_EQ(run(d, "b", 1)->fragments[0].x, 0);
    EXPECT_GT(run(d, "b", 1)->fragments[0].y, block->fragment(0).y);
}

TEST_F(InlineFlow, AFirstFragmentThatDoesNotFitMovesDownWithItsInset)
{
    Display* d = page("<P>x<B ID=b>abcdefgh</B></P>", 400, kBitmapStyle, kInsets);
    Wrap* b = wrap(d, "b");
    // Room for 20 pixels on the current line, 200 on the next ones.
    const LineSegment segs[2] = {{100, 13, 20, 16, 13}, {0, 0, 200, 0, 0}};
    b->layout(segs, 2);
    ASSERT_EQ(b->fragmentsCount, 1);   // no empty fragment left behind
    const Fragment& f = b->fragments[0];
    EXPECT_EQ(f.x, 0);
    EXPECT_EQ(f.w, 8 * kCell + 6);
    EXPECT_GE(f.y - f.ascent, 16);      // below the current line
    EXPECT_EQ(b->firstChild->fragment(0).x, 3);
}

TEST_F(InlineFlow, WithOneSegmentEveryLineRestartsAtIt)
{
    Display* d = page("<P>x<B ID=b>aaaa bbbb<BR>cccc</B></P>", 400);
    Wrap* b = wrap(d, "b");
    const LineSegment seg = {20, 13, 50, 0, 0};
    b->layout(&seg, 1);
    for (Element* c = b->firstChild; c; c = c->next) {
        for (int k = 0; k < c->fragmentCount(); ++k) {
            if (c->kind == TezELM_CDATA) {
                EXPECT_EQ(c->fragment(k).x, 20) << k;
            }
        }
    }
    EXPECT_EQ(b->fragmentsCount, 3);
}

TEST_F(InlineFlow, AnEmptyRunThatDoesNotFitStaysOnTheLine)
{
    // A link without its focus mark has no insets.
    Display* d = page("<P>x<A ID=a HREF=u>y</A></P>", 400, kBitmapStyle, "a.traversal: off\n");
    Wrap* a = wrap(d, "a");
    ElemCDATA* text = new ElemCDATA();
    text->text = "aaaa";
    text->next = new ElemCDATA();
    text->next->prev = text;
    a->insertNodes(kInsertReplaceChildren, text, nullptr, nullptr);
    a->realize();
    ASSERT_EQ(static_cast<Cdata*>(a->lastChild())->textLength(), 0);
    // The line is full after the text; the empty run, one pixel wide in a
    // link, does not fit but opens no new line.
    const LineSegment segs[2] = {{0, 13, 4 * kCell, 0, 0}, {0, 0, 200, 0, 0}};
    a->layout(segs, 2);
    EXPECT_EQ(a->fragmentsCount, 1);
    EXPECT_EQ(a->fragments[0].w, 4 * kCell + 1);
}

TEST_F(InlineFlow, MovingALineMovesOnlyItsChildren)
{
    Display* d = page("<P>x<B ID=b>aaaa bbbb cccc</B></P>", 60);
    Wrap* b = wrap(d, "b");
    Cdata* inner = run(d, "b");
    ASSERT_EQ(b->fragmentsCount, 3);
    const Fragment before[3] = {inner->fragments[0], inner->fragments[1], inner->fragments[2]};
    EXPECT_EQ(b->setFragmentPos(wPoint{-1, -1}, 1), 0);
    EXPECT_EQ(b->setFragmentPos(wPoint{0, 0}, 3), -1);
    EXPECT_EQ(b->setFragmentPos(wPoint{b->fragments[1].x + 7, b->fragments[1].y + 5}, 1), 0);
    EXPECT_EQ(inner->fragments[0].x, before[0].x);
    EXPECT_EQ(inner->fragments[1].x, before[1].x + 7);
    EXPECT_EQ(inner->fragments[1].y, before[1].y + 5);
    EXPECT_EQ(inner->fragments[2].x, before[2].x);
    EXPECT_EQ(inner->fragments[2].y, before[2].y);
    // Realize gives every child fragment its line's baseline.
    b->realize();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(inner->fragments[k].y, b->fragments[k].y) << k;
    EXPECT_FALSE(b->flags & Wrap::PositionsPending);
    // Laid out again on other lines, the container moves the children of
    // its new lines.
    render(d, 105);
    ASSERT_EQ(b->fragmentsCount, 2);
    ASSERT_EQ(inner->fragmentsCount, 2);
    const Fragment again[2] = {inner->fragments[0], inner->fragments[1]};
    EXPECT_EQ(b->setFragmentPos(wPoint{b->fragments[1].x + 3, -1}, 1), 0);
    EXPECT_EQ(inner->fragments[0].x, again[0].x);
    EXPECT_EQ(inner->fragments[1].x, again[1].x + 3);
}

TEST_F(InlineFlow, FloatsArePlacedWhereTheLineAllowsAndTextKeepsClear)
{
    // Met while the line is still empty: placed at once, the text beside it.
    Display* d = page("<P ID=p>x<BR><B ID=b>aaaa bbbb</B></P>", 200, kBitmapStyle, "p.vertmargin: 5\n");
    Wrap* b = wrap(d, "b");
    FixedBox* f = addFixed(b, nullptr, kDisplayLeftFloat, 20, 20);
    useFloats(d);
    render(d, 200);
    const int lineTop = 5 + 16;
    EXPECT_EQ(f->fragment(0).x, 0);
    EXPECT_EQ(f->fragment(0).y, lineTop);
    EXPECT_EQ(run(d, "b")->fragments[0].x, 20);

    // Met after text: it waits for the next line.
    d = page("<P ID=p>x<BR><B ID=b>aa</B></P>", 80, kBitmapStyle, "p.vertmargin: 5\n");
    b = wrap(d, "b");
    ElemCDATA* rest = new ElemCDATA();
    rest->text = "bbbb cccc dddd";
    b->insertNodes(kInsertReplaceChildren, rest, b->firstChild, nullptr);
    f = addFixed(b, b->firstChild, kDisplayLeftFloat, 20, 40);
    useFloats(d);
    render(d, 80);
    const Cdata* before = run(d, "b", 0);
    const Cdata* text = run(d, "b", 1);
    ASSERT_EQ(f->next, text);
    EXPECT_EQ(f->fragment(0).y, lineTop + 16);
    EXPECT_EQ(f->fragment(0).x, 0);
    ASSERT_GE(text->fragmentsCount, 3);
    EXPECT_EQ(text->fragments[0].x, before->fragments[0].x + before->fragments[0].w);
    EXPECT_EQ(text->fragments[1].x, 20);   // beside the float
    EXPECT_EQ(text->fragments[2].x, 20);
    EXPECT_LE(text->fragments[1].x + text->fragments[1].w, 80);
}

TEST_F(InlineFlow, PlacingFloatsPutsThemSideBySide)
{
    FloatContext ctx;
    ctx.leftOrigin = 10;
    ctx.availableWidth = 300;
    EXPECT_EQ(placeFloats(nullptr, 5), 0);
    FloatEntry* l1 = ctx.append(kDisplayLeftFloat, nullptr, 20, 30);
    FloatEntry* l2 = ctx.append(kDisplayLeftFloat, nullptr, 15, 30);
    FloatEntry* r1 = ctx.append(kDisplayRightFloat, nullptr, 40, 30);
    FloatEntry* r2 = ctx.append(kDisplayRightFloat, nullptr, 500, 30);
    placeFloats(&ctx, 50);
    EXPECT_EQ(l1->x, 10);
    EXPECT_EQ(l2->x, 30);
    EXPECT_EQ(r1->x, 10 + 300 - 40);
    EXPECT_EQ(r2->x, 10);   // never left of the left edge
    for (FloatEntry* e : {l1, l2, r1, r2})
        EXPECT_EQ(e->y, 50);
    EXPECT_EQ(ctx.currentLeft, l2);
    EXPECT_EQ(ctx.currentRight, r2);
    // Placed ones stay; a new one goes beside the last.
    FloatEntry* l3 = ctx.append(kDisplayLeftFloat, nullptr, 5, 5);
    placeFloats(&ctx, 90);
    EXPECT_EQ(l1->y, 50);
    EXPECT_EQ(l3->x, 45);
    EXPECT_EQ(l3->y, 90);
}

// A context that never held an entry (that of most table cells) answers as
// an empty one through a whole pass, and takes entries later as any other.
TEST_F(InlineFlow, AFloatContextWithoutEntriesIsEmptyThroughAPass)
{
    FloatContext ctx;
    ctx.hold();
    for (int side : {kDisplayLeftFloat, kDisplayRightFloat}) {
        EXPECT_EQ(ctx.firstHeld(side), nullptr);
        EXPECT_EQ(ctx.scanFrom(side, 40), nullptr);
        EXPECT_EQ(ctx.firstUnplaced(side), nullptr);
        EXPECT_EQ(ctx.last(side), nullptr);
        ctx.giveBack(side);
        ctx.dropHeld(side);
    }
    EXPECT_EQ(ctx.release(), 0);
    EXPECT_EQ(placeFloats(&ctx, 10), 0);

    FloatEntry* a = ctx.append(kDisplayLeftFloat, nullptr, 20, 30);
    FloatEntry* b = ctx.append(kDisplayLeftFloat, nullptr, 10, 10);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(ctx.last(kDisplayLeftFloat), b);
    EXPECT_EQ(ctx.firstUnplaced(kDisplayLeftFloat), a);
    // A partial pass: the first is given back, the second laid out anew.
    ctx.hold();
    EXPECT_EQ(ctx.leftHead(), nullptr);
    EXPECT_EQ(ctx.firstHeld(kDisplayLeftFloat), a);
    ctx.giveBack(kDisplayLeftFloat);
    ctx.dropHeld(kDisplayLeftFloat);
    EXPECT_EQ(ctx.release(), 0);
    EXPECT_EQ(ctx.leftHead(), a);
    EXPECT_EQ(ctx.last(kDisplayLeftFloat), a);
    EXPECT_EQ(a->next, nullptr);
    // Cleared, it starts again from empty lists.
    ctx.clear();
    EXPECT_EQ(ctx.last(kDisplayLeftFloat), nullptr);
    FloatEntry* c = ctx.append(kDisplayRightFloat, nullptr, 5, 5);
    EXPECT_EQ(ctx.rightHead(), c);
    EXPECT_EQ(c->order, 0);
}

} // namespace
