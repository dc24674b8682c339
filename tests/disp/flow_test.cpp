// The block flow layout with boxes of known sizes: lines, breaks, floats,
// alignment and justification, preformatted blocks, the second pass at
// natural width, a fill child, frames drawn once, moves in realize, and a
// picture of it all.
#include "engine_fixture.h"
#include "flow_fixture.h"

#include "support/test_output.h"
#include "w2/wFont.h"
#include "tez/disp/boxes/Wrap.h"
#include "w2/wTop.h"

namespace {

using namespace disptest;

struct At {
    int x, top;
};

At at(Element* e, int index = 0)
{
    const Fragment& f = e->fragment(index);
    return At{f.x, f.y - f.ascent};
}

bool operator==(At a, At b) { return a.x == b.x && a.top == b.top; }

std::ostream& operator<<(std::ostream& os, At a) { return os << "(" << a.x << ", " << a.top << ")"; }

TEST(Flow, InlineBoxesFillLinesAndBreakWhereTheyMay)
{
    FlowRoot root(100);
    FixtureBox* a = root.inline_(60, 20);
    FixtureBox* b = root.inline_(40, 10);   // exactly the room left: stays
    FixtureBox* c = root.inline_(10, 10);   // no room: next line
    root.lay();
    EXPECT_EQ(at(a), (At{0, 0}));
    EXPECT_EQ(at(b), (At{60, 10}));   // on the baseline of the 20 px line
    EXPECT_EQ(at(c), (At{0, 20}));
    EXPECT_EQ(root.fragment(0).w, 100);
    EXPECT_EQ(root.fragment(0).h, 30);
    EXPECT_EQ(root.fragment(0).ascent, 0);
}

TEST(Flow, NoBreakBeforeTheFirstNorNextToABreakOrABlock)
{
    struct Case {
        const char* what;
        int before;   // 0 nothing, 1 a BR, 2 a block
    };
    for (Case c : {Case{"alone", 0}, Case{"after a BR", 1}, Case{"after a block", 2}}) {
        SCOPED_TRACE(c.what);
        FlowRoot root(100);
        if (c.before == 1) {
            root.inline_(30, 10);
            root.lineBreak();
        } else if (c.before == 2) {
            root.block()->inline_(30, 10);
        }
        FixtureBox* wide = root.inline_(150, 10);
        FixtureBox* next = root.inline_(20, 10);
        root.lay();
        EXPECT_EQ(at(wide).x, 0);
        EXPECT_EQ(at(wide).top, c.before ? 10 : 0);
        // It overflows its line, which then breaks after it.
        EXPECT_EQ(at(next), (At{0, at(wide).top + 10}));
    }
}

TEST(Flow, APreformattedBlockNeverWraps)
{
    FlowRoot root(120);
    FixtureBlock* pre = root.block(TezELM_PRE);
    pre->leftMargin = pre->rightMargin = 10;
    FixtureBox* a = pre->inline_(60, 10);
    FixtureBox* b = pre->inline_(60, 10);
    FixtureBlock* inner = pre->block();
    FixtureBox* probe = inner->inline_(5, 5);
    root.lay();
    EXPECT_EQ(at(a), (At{10, 0}));
    EXPECT_EQ(at(b), (At{70, 0}));   // past the right edge, on the same line
    // A block inside takes the full width of the content.
    EXPECT_EQ(inner->fragment(0).w, 100);
    EXPECT_EQ(probe->lastSegment.w, 100);
}

TEST(Flow, NaturalWidthLaysOutTwiceSoAlignmentWorks)
{
    struct Case {
        int alignment;
        int editable;
        int x;   // of the narrow line's box
    };
    for (Case c : {Case{kAlignCenter, 0, 30}, Case{kAlignRight, 0, 60}, Case{kAlignLeft, 0, 0},
                   Case{kAlignCenter, 1, 0}}) {
        SCOPED_TRACE(c.alignment * 10 + c.editable);
        FlowRoot root(-1);
        root.editable = c.editable;
        root.block()->inline_(100, 10);
        FixtureBlock* narrow = root.block();
        narrow->alignment = static_cast<unsigned char>(c.alignment);
        FixtureBox* box = narrow->inline_(40, 10);
        root.lay();
        EXPECT_EQ(root.fragment(0).w, 100);
        EXPECT_EQ(at(box).x, c.x);
    }
}

TEST(Flow, JustifiedLinesShareTheFreeWidthBetweenTheirBoxes)
{
    FlowRoot root(100);
    root.alignment = kAlignJustify;
    FixtureBox* a = root.inline_(20, 10);
    FixtureBox* b = root.inline_(20, 10);
    FixtureBox* c = root.inline_(20, 10);
    root.lay();
    // 40 px free, three boxes: a gap of 10 before each.
    EXPECT_EQ(at(a).x, 10);
    EXPECT_EQ(at(b).x, 40);
    EXPECT_EQ(at(c).x, 70);
    EXPECT_EQ(root.alignment, kAlignJustify);
}

TEST(Flow, ABlockIsAsWideAsItsLineExceptADefinitionTerm)
{
    FlowRoot root(200);
    FixtureBlock* dt = root.block(TezELM_DT);
    dt->inline_(50, 10);
    FixtureBlock* p = root.block(TezELM_P);
    p->inline_(50, 10);
    root.lay();
    EXPECT_EQ(dt->fragment(0).w, 50);
    EXPECT_EQ(p->fragment(0).w, 200);
    EXPECT_EQ(at(p).top, 10);
}

class FlowWithFonts : public EngineTest {};

TEST_F(FlowWithFonts, AnEmptyBlockWithAFontOfItsOwnIsOneFontHeightTall)
{
    wResources res;
    ASSERT_EQ(res.init(), 1);
    FlowRoot root(100, &res);
    FixtureBlock* empty = root.block();
    FixtureBlock* fonted = root.block();
    fonted->font = new wFont;
    ASSERT_TRUE(fonted->font->fromAttributes(&res, 0, 16, "Qlm Bitmap"));
    ASSERT_EQ(fonted->font->height(), 16);
    root.lay();
    EXPECT_EQ(empty->fragment(0).h, 0);
    EXPECT_EQ(fonted->fragment(0).h, 16);
    EXPECT_EQ(at(fonted).top, 0);
}

TEST(Flow, ALeftFloatWaitsForTheEndOfTheLineUnlessItStartsOne)
{
    FlowRoot root(200);
    root.topMargin = 5;   // float entries count as placed from y 1 on
    FixtureBox* first = root.leftFloat(30, 30);
    FixtureBox* text = root.inline_(50, 10);
    FixtureBox* later = root.leftFloat(20, 20);
    root.inline_(50, 10);
    root.lay();
    EXPECT_EQ(at(first), (At{0, 5}));
    EXPECT_EQ(at(text).top, 5);
    // Placed at the top of the next line, beside the first float.
    EXPECT_EQ(at(later), (At{30, 15}));
    ASSERT_NE(root.floats.leftHead(), nullptr);
    EXPECT_EQ(root.floats.leftHead()->box, first);
    // The float context's owner is at least as wide as its floats.
    FlowRoot narrow(-1);
    narrow.topMargin = 1;
    narrow.leftFloat(70, 10);
    narrow.lay();
    EXPECT_GE(narrow.fragment(0).w, 70);
}

TEST(Flow, AnIndentedBlockBesideALeftFloatStartsRightOfIt)
{
    FlowRoot root(200);
    root.topMargin = 2;
    root.leftFloat(40, 40);
    FixtureBlock* indented = root.block();
    indented->leftMargin = 10;
    FixtureBox* inside = indented->inline_(30, 10);
    FixtureBox* wrapped = indented->inline_(140, 10);
    FixtureBlock* flush = root.block();   // no margin: not moved
    root.lay();
    EXPECT_EQ(at(indented).x, 40);
    EXPECT_EQ(at(inside).x, 50);
    EXPECT_EQ(inside->lastSegment.w, 200 - 40 - 10);
    // A wrapped line beside the float starts where the block's lines start,
    // not at the float's edge inside the block's margin.
    EXPECT_EQ(at(wrapped), (At{50, 12}));
    EXPECT_EQ(at(flush).x, 0);
}

TEST(Flow, ARightFloatNarrowsTheLinesBesideIt)
{
    FlowRoot root(200);
    root.topMargin = 1;
    FixtureBox* right = root.rightFloat(50, 10);
    FixtureBox* a = root.inline_(100, 10);
    FixtureBox* b = root.inline_(60, 10);   // would pass the float's left edge
    FixtureBox* c = root.inline_(120, 10);  // the float has ended: the whole width again
    root.lay();
    EXPECT_EQ(at(right), (At{150, 1}));
    EXPECT_EQ(at(a), (At{0, 1}));
    EXPECT_EQ(at(b), (At{0, 11}));
    EXPECT_EQ(at(c), (At{60, 11}));
}

TEST(Flow, ARunsFurtherFragmentsEachStartALine)
{
    FlowRoot root(100);
    root.inline_(30, 10);
    FixtureRun* run = root.add<FixtureRun>(std::vector<int>{50, 70, 20}, 10, 0xA02080u);
    FixtureBox* after = root.inline_(10, 10);
    root.lay();
    EXPECT_EQ(at(run, 0), (At{30, 0}));
    EXPECT_EQ(at(run, 1), (At{0, 10}));
    EXPECT_EQ(at(run, 2), (At{0, 20}));
    EXPECT_EQ(at(after), (At{20, 20}));
}

TEST(Flow, AFillChildTakesTheHeightLeftAndLinesAreAlignedOnce)
{
    FlowRoot root(100);
    root.alignment = kAlignCenter;
    FixtureBox* a = root.inline_(40, 20);
    root.lineBreak();
    FixtureBox* fill = root.add<FixtureBox>(kDisplayFill, 100, 0, 0, 0x808080u);
    root.lay(200);
    EXPECT_EQ(at(a).x, 30);
    EXPECT_EQ(fill->layouts, 1);   // in the second pass only
    EXPECT_EQ(fill->lastSegment.h, 200 - 20);
}

TEST(Flow, RealizeCarriesAMoveThroughTheSubtree)
{
    FlowRoot root(100);
    FixtureBlock* outer = root.block();
    FixtureBlock* inner = outer->block();
    FixtureBox* leaf = inner->inline_(10, 10);
    root.lay();
    const At before = at(leaf);
    outer->setFragmentPos(wPoint{outer->fragment(0).x + 7, outer->fragment(0).y + 3}, 0);
    root.realize();
    EXPECT_EQ(at(leaf), (At{before.x + 7, before.top + 3}));
    EXPECT_EQ(inner->positionX, 7);
}

TEST(Flow, CanBreakLooksPastFloatsAndEmptyRuns)
{
    FlowRoot root(100);
    FixtureBox* a = root.inline_(10, 10);
    FixtureBox* f = root.leftFloat(5, 5);
    FixtureBox* b = root.inline_(10, 10);
    FixtureBox* br = root.lineBreak();
    FixtureBox* c = root.inline_(10, 10);
    EXPECT_EQ(Block::canBreak(nullptr, 0), 0);
    EXPECT_EQ(Block::canBreak(a, 0), 1);
    EXPECT_EQ(Block::canBreak(a, -1), 0);
    EXPECT_EQ(Block::canBreak(b, -1), 1);   // past the float
    EXPECT_EQ(Block::canBreak(b, 1), 0);    // a BR follows
    EXPECT_EQ(Block::canBreak(c, -1), 0);
    EXPECT_EQ(Block::canBreak(c, 1), 0);
    EXPECT_EQ(Block::canBreak(f, -1), 1);
    (void)br;
}

TEST(FloatScans, StartPastFloatsThatEndAboveTheLinesSeenSoFar)
{
    FloatContext ctx;
    FloatEntry* a = ctx.append(kDisplayLeftFloat, nullptr, 10, 10);
    FloatEntry* b = ctx.append(kDisplayLeftFloat, nullptr, 10, 30);
    FloatEntry* c = ctx.append(kDisplayLeftFloat, nullptr, 10, 10);
    a->y = 1;    // ends at 11
    b->y = 5;    // ends at 35
    c->y = 0;    // not placed
    EXPECT_EQ(ctx.scanFrom(kDisplayLeftFloat, 0), a);
    EXPECT_EQ(ctx.scanFrom(kDisplayLeftFloat, 20), b);
    EXPECT_EQ(ctx.scanFrom(kDisplayLeftFloat, 40), c);   // an unplaced entry is never passed
    // A line above the tops seen (a cell beside the one before, a text
    // run's later lines asked before its block closes the first) still
    // starts past the floats that end above it, and only past those.
    EXPECT_EQ(ctx.scanFrom(kDisplayLeftFloat, 12), b);
    EXPECT_EQ(ctx.scanFrom(kDisplayLeftFloat, 11), b);
    EXPECT_EQ(ctx.scanFrom(kDisplayLeftFloat, 10), a);
    EXPECT_EQ(ctx.scanFrom(kDisplayLeftFloat, 40), c);
    // A tall float early in the list keeps the lines beside it from
    // passing it, although the floats after it end above them.
    FloatContext tall;
    FloatEntry* t1 = tall.append(kDisplayRightFloat, nullptr, 10, 100);
    FloatEntry* t2 = tall.append(kDisplayRightFloat, nullptr, 10, 10);
    FloatEntry* t3 = tall.append(kDisplayRightFloat, nullptr, 10, 10);
    t1->y = 1;
    t2->y = 20;
    t3->y = 40;
    EXPECT_EQ(tall.scanFrom(kDisplayRightFloat, 200), nullptr);
    EXPECT_EQ(tall.scanFrom(kDisplayRightFloat, 60), t1);
    EXPECT_EQ(tall.scanFrom(kDisplayRightFloat, 101), nullptr);
    // Entries appended later are still reached.
    FloatEntry* d = ctx.append(kDisplayLeftFloat, nullptr, 5, 5);
    c->y = 41;
    EXPECT_EQ(ctx.scanFrom(kDisplayLeftFloat, 60), d);
    EXPECT_EQ(ctx.scanFrom(kDisplayRightFloat, 60), nullptr);
    ctx.clear();
    EXPECT_EQ(ctx.leftHead(), nullptr);
    EXPECT_EQ(ctx.scanFrom(kDisplayLeftFloat, 0), nullptr);
}

// The last entry of a side, and the first that waits for its place: the
// searches start there instead of walking the list from its head.
TEST(FloatScans, TheTailAndTheFirstWaitingEntryOfEachSide)
{
    FloatContext ctx;
    EXPECT_EQ(ctx.last(kDisplayLeftFloat), nullptr);
    EXPECT_EQ(ctx.firstUnplaced(kDisplayLeftFloat), nullptr);
    FloatEntry* a = ctx.append(kDisplayLeftFloat, nullptr, 10, 10);
    FloatEntry* b = ctx.append(kDisplayLeftFloat, nullptr, 10, 10);
    FloatEntry* r = ctx.append(kDisplayRightFloat, nullptr, 10, 10);
    EXPECT_EQ(ctx.last(kDisplayLeftFloat), b);
    EXPECT_EQ(ctx.last(kDisplayRightFloat), r);
    EXPECT_EQ(ctx.firstUnplaced(kDisplayLeftFloat), a);
    a->y = 5;
    EXPECT_EQ(ctx.firstUnplaced(kDisplayLeftFloat), b);
    b->y = 5;
    EXPECT_EQ(ctx.firstUnplaced(kDisplayLeftFloat), nullptr);
    FloatEntry* c = ctx.append(kDisplayLeftFloat, nullptr, 10, 10);
    EXPECT_EQ(ctx.firstUnplaced(kDisplayLeftFloat), c);
    EXPECT_EQ(ctx.firstUnplaced(kDisplayRightFloat), r);
    // A pass that holds the entries starts the lists again.
    ctx.hold();
    EXPECT_EQ(ctx.last(kDisplayLeftFloat), nullptr);
    EXPECT_EQ(ctx.firstUnplaced(kDisplayLeftFloat), nullptr);
    ctx.giveBack(kDisplayLeftFloat);
    EXPECT_EQ(ctx.last(kDisplayLeftFloat), a);
    EXPECT_EQ(ctx.firstUnplaced(kDisplayLeftFloat), nullptr);
    ctx.release();
    EXPECT_EQ(ctx.last(kDisplayLeftFloat), c);
    EXPECT_EQ(ctx.firstUnplaced(kDisplayLeftFloat), c);
    ctx.clear();
    EXPECT_EQ(ctx.last(kDisplayRightFloat), nullptr);
    EXPECT_EQ(ctx.firstUnplaced(kDisplayRightFloat), nullptr);
}

TEST(FloatScans, InlineFlowsPlaceWaitingFloatsAtALineTop)
{
    FlowRoot root(200);
    FixtureBox* l1 = root.leftFloat(30, 10);
    FixtureBox* l2 = root.leftFloat(20, 10);
    FixtureBox* r1 = root.rightFloat(40, 10);
    LineSegment s = {0, 0, 200, 0, 0};
    for (FixtureBox* f : {l1, l2, r1})
        f->layout(&s, 1);
    root.floats.leftOrigin = 5;
    root.floats.availableWidth = 100;
    EXPECT_EQ(placeFloats(&root.floats, 12), 0);
    EXPECT_EQ(at(l1), (At{5, 12}));
    EXPECT_EQ(at(l2), (At{35, 12}));
    EXPECT_EQ(at(r1), (At{65, 12}));
    EXPECT_EQ(root.floats.currentLeft->box, l2);
    // Placed ones stay where they are.
    EXPECT_EQ(placeFloats(&root.floats, 40), 0);
    EXPECT_EQ(at(l1).top, 12);
    EXPECT_EQ(placeFloats(nullptr, 0), 0);
}

// ---- drawing

class FlowPicture : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        res = std::make_unique<wResources>();
        ASSERT_EQ(res->init(), 1);
        win = std::make_unique<wTop>(res.get());
        win->resize(wSize{kWidth, kHeight});
        wColor paper;
        paper.fromRgb(res.get(), 0xF4, 0xF4, 0xEC);
        win->setColors(nullptr, &paper);
    }
    void TearDown() override
    {
        win.reset();
        res.reset();
        EngineTest::TearDown();
    }
    static void hook(const wRect& rect, void* data, wCanvas*) { static_cast<Element*>(data)->draw(&rect); }
    uint32_t pixel(int x, int y) { return hl::pixelAt(win->hwnd(), x, kHeight - 1 - y); }

    static constexpr int kWidth = 400;
    static constexpr int kHeight = 330;
    std::unique_ptr<wResources> res;
    std::unique_ptr<wTop> win;
};

TEST_F(FlowPicture, FramesAreDrawnOnceUntilSomethingChanges)
{
    FlowRoot root(200, res.get(), win.get());
    root.kind = TezELM_IML;   // a canvas whose frame setting draws line frames
    root.frameKind = wCanvas::FrameLine;
    FixtureBlock* framed = root.block();
    framed->frameWidth = 2;
    framed->inline_(20, 20);
    root.foreground = new wColor;
    root.foreground->fromRgb(res.get(), 0, 0, 0);
    ASSERT_EQ(win->create(), 1);
    win->setDrawHook(hook, &root);
    root.lay();
    win->show();
    pump();
    const uint32_t ink = pixel(0, 0);
    EXPECT_EQ(ink, 0x000000u);
    // Painted over: a drawing without a change leaves the frame alone...
    fillRect(win.get(), wRect{0, 0, 2, 2}, 0xF4F4ECu);
    root.draw(nullptr);
    EXPECT_EQ(pixel(0, 0), 0xF4F4ECu);
    // ...one with a clip draws it again.
    const wRect clip = {0, 0, 10, 10};
    root.draw(&clip);
    EXPECT_EQ(pixel(0, 0), ink);
    // A clip that misses the block draws nothing of it.
    fillRect(win.get(), wRect{0, 0, 2, 2}, 0xF4F4ECu);
    const wRect away = {300, 300, 10, 10};
    root.draw(&away);
    EXPECT_EQ(pixel(0, 0), 0xF4F4ECu);
}

// Blocks of fixture boxes drawn as filled rectangles: broken, centred and
// justified lines, floats on both sides, an indented block beside a float.
TEST_F(FlowPicture, BlocksOfBoxesAsAPicture)
{
    FlowRoot root(kWidth - 20, res.get(), win.get());
    root.leftMargin = root.topMargin = 10;
    root.floats.availableWidth = kWidth;
    auto section = [&](int alignment, std::vector<int> widths, uint32_t rgb) {
        FixtureBlock* b = root.block();
        b->outline = 0x202020;
        b->alignment = static_cast<unsigned char>(alignment);
        b->topMargin = b->bottomMargin = 4;
        b->leftMargin = b->rightMargin = 4;
        for (int w : widths)
            b->inline_(w, 14 + (w % 3) * 3, rgb);
        return b;
    };
    section(kAlignLeft, {60, 90, 40, 120, 70, 50, 30, 80, 100}, 0x3060C0);
    section(kAlignCenter, {80, 40, 120, 60, 90}, 0xC03060);
    section(kAlignJustify, {50, 50, 50, 50, 50, 50, 50, 50, 50}, 0x30A0A0);
    root.leftFloat(70, 60, 0x40A040);
    root.rightFloat(50, 90, 0xC08030);
    FixtureBlock* beside = root.block();
    beside->outline = 0x202020;
    beside->leftMargin = 8;
    beside->topMargin = beside->bottomMargin = 4;
    for (int w : {40, 60, 30, 50, 70, 20, 45})
        beside->inline_(w, 12, 0x6040C0);
    section(kAlignRight, {90, 60, 110, 40}, 0x806020);
    ASSERT_EQ(win->create(), 1);
    win->setDrawHook(hook, &root);
    root.lay();
    win->show();
    pump();
    os2::Surface shot;
    ASSERT_TRUE(hl::windowPixels(win->hwnd(), &shot));
    EXPECT_TRUE(hl::writePng(shot, qlmtest::testOutputPath("disp-flow.png")));
    EXPECT_LE(root.fragment(0).h, kHeight);
    EXPECT_EQ(at(beside).x, 10 + 70);   // right of the left float
}

} // namespace
