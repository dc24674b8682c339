// The drawing canvas: its back buffer and the window, the two modes, and
// the shapes: rectangles, frames, lines, triangles, diamonds, borders, the
// XOR caret and focus box.
#include "canvas_fixture.h"

#include <string>
#include <vector>

namespace {

using w2test::CanvasTest;
using w2test::TestCanvas;

constexpr uint32_t kInk = 0x000000;
constexpr uint32_t kPaper = 0x808080;
constexpr uint32_t kLight = 0xD0D0D0;
constexpr uint32_t kDark = 0x303030;

TEST_F(CanvasTest, ABackBufferFollowsTheSizeAndStartsBlank)
{
    TestCanvas* small = new TestCanvas(res.get(), 1, 1);
    small->colors(res.get(), kInk, kPaper);
    small->drawRect(wRect{0, 0, 1, 1}, 1);
    EXPECT_EQ(small->at(0, 0), kInk);
    small->resize(wSize{200, 100});
    small->drawLine(wPoint{199, 99}, wPoint{199, 99}, 1, 0, 0);   // any drawing makes the new buffer
    BITMAPINFOHEADER info = {};
    ASSERT_TRUE(GpiQueryBitmapParameters(small->backBuffer(), &info));
    EXPECT_EQ(info.cx, 200);
    EXPECT_EQ(info.cy, 100);
    EXPECT_EQ(info.cBitCount, 8);
    EXPECT_EQ(small->count(kPaper), 200 * 100 - 1);   // what was drawn before is gone
    EXPECT_EQ(small->at(199, 99), kInk);
    delete small;
}

TEST_F(CanvasTest, FlushCopiesExactlyTheRectangleToTheWindow)
{
    TestCanvas* c = new TestCanvas(res.get(), 80, 80);
    c->colors(res.get(), 0xC02020, kPaper);
    c->drawRect(wRect{0, 0, 80, 80}, 1);   // drawn before the window exists
    c->move(wPoint{100, 100});
    ASSERT_TRUE(c->create());
    const uint32_t before = c->shown(0, 0);
    ASSERT_NE(before, 0xC02020u);
    c->flush(wRect{10, 20, 30, 40});
    int inside = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            bool in = x >= 10 && x < 40 && y >= 20 && y < 60;
            EXPECT_EQ(c->shown(x, y), in ? 0xC02020u : before) << x << "," << y;
            inside += in;
        }
    EXPECT_EQ(inside, 30 * 40);

    // Repainting a part of the window copies the same place of the buffer.
    c->drawRect(wRect{0, 0, 80, 80}, 1);
    HPS target = WinGetPS(c->hwnd());
    RECTL part = {50, 5, 60, 15};   // bottom-up, right and top exclusive
    c->copyTo(target, part);
    WinReleasePS(target);
    EXPECT_EQ(c->shown(50, 80 - 15), 0xC02020u);
    EXPECT_EQ(c->shown(59, 80 - 6), 0xC02020u);
    EXPECT_EQ(c->shown(49, 80 - 10), before);
    EXPECT_EQ(c->shown(60, 80 - 10), before);
    delete c;
}

struct HookLog {
    std::vector<wRect> rects;
    static void hook(const wRect& r, void* data, wCanvas* canvas)
    {
        static_cast<HookLog*>(data)->rects.push_back(r);
        canvas->drawRect(wRect{r.x, r.y, r.width, r.height}, 1);
    }
};

TEST_F(CanvasTest, DirectModeRepaintsThroughTheHook)
{
    TestCanvas* c = new TestCanvas(res.get(), 50, 30);
    c->colors(res.get(), 0x2040E0, 0xFFFFFF);
    HookLog log;
    c->setDrawHook(&HookLog::hook, &log);
    EXPECT_EQ(c->getPS(), 0u);   // no window yet
    ASSERT_TRUE(c->create());
    ASSERT_NE(c->getPS(), 0u);
    EXPECT_EQ(c->backBuffer(), 0u);
    c->flush(wRect{5, 6, 7, 8});
    ASSERT_EQ(log.rects.size(), 1u);
    EXPECT_EQ(log.rects[0].x, 5);
    EXPECT_EQ(log.rects[0].height, 8);
    EXPECT_EQ(c->shown(5, 6), 0x2040E0u);
    EXPECT_EQ(c->shown(11, 13), 0x2040E0u);
    EXPECT_NE(c->shown(12, 13), 0x2040E0u);

    // A window rectangle is taken as inclusive: one pixel more each way.
    RECTL update = {0, 0, 9, 4};
    c->copyTo(0, update);
    ASSERT_EQ(log.rects.size(), 2u);
    EXPECT_EQ(log.rects[1].x, 0);
    EXPECT_EQ(log.rects[1].y, 30 - 4 - 1);
    EXPECT_EQ(log.rects[1].width, 10);
    EXPECT_EQ(log.rects[1].height, 5);

    // Back to a back buffer, made blank.
    c->setDrawHook(nullptr, nullptr);
    ASSERT_NE(c->getPS(), 0u);
    EXPECT_NE(c->backBuffer(), 0u);
    EXPECT_EQ(c->count(0xFFFFFF), 50 * 30);
    delete c;
}

TEST_F(CanvasTest, RectanglesOutlinesAndFills)
{
    canvas->drawRect(wRect{2, 3, 5, 4}, 0);
    EXPECT_EQ(canvas->mask(kInk, wRect{1, 2, 7, 6}),
              ".......\n"
              ".#####.\n"
              ".#...#.\n"
              ".#...#.\n"
              ".#####.\n"
              ".......\n");
    canvas->drawRect(wRect{20, 3, 3, 3}, 1);
    EXPECT_EQ(canvas->count(kInk), 14 + 9);
    canvas->drawRect(wRect{30, 3, 3, 3}, 2);   // no such mode
    EXPECT_EQ(canvas->count(kInk), 14 + 9);
    expectPenRestored();
}

TEST_F(CanvasTest, FramesNestAndXorTwiceRestores)
{
    canvas->drawFrame(wRect{2, 2, 10, 8}, 0, 0, 0, 0);   // 0 counts as 1
    EXPECT_EQ(canvas->count(kInk), 2 * 10 + 2 * 6);
    canvas->drawFrame(wRect{20, 2, 10, 8}, 3, 0, 0, 0);
    EXPECT_EQ(canvas->count(kInk), 32 + (32 + 24 + 16));
    canvas->drawFrame(wRect{40, 2, 10, 8}, 2, 0, 7, 0);   // no such fill mode
    EXPECT_EQ(canvas->count(kInk), 32 + 72);

    TestCanvas* x = new TestCanvas(res.get(), 40, 30);
    x->colors(res.get(), 0x40C040, 0xF0F0F0);
    const std::vector<uint32_t> plain = x->snapshot();
    x->drawFrame(wRect{3, 3, 20, 15}, 2, 8, 0, 1);
    x->drawEllipse(wRect{10, 5, 25, 20}, 1, 0, 1, 1);
    EXPECT_NE(x->snapshot(), plain);
    EXPECT_GT(x->count(0x40C040), 0);   // XOR on the background shows the colour
    x->drawEllipse(wRect{10, 5, 25, 20}, 1, 0, 1, 1);
    x->drawFrame(wRect{3, 3, 20, 15}, 2, 8, 0, 1);
    EXPECT_EQ(x->snapshot(), plain);
    delete x;
    expectPenRestored();
}

TEST_F(CanvasTest, WideStraightLinesAndTheirShades)
{
    // Width 3 from (10, 5) to (10, 8): columns 8 to 10, rows 5 to 9.
    canvas->drawLine(wPoint{10, 5}, wPoint{10, 8}, 3, 0, 0);
    EXPECT_EQ(canvas->mask(kInk, wRect{7, 4, 5, 7}),
              ".....\n"
              ".###.\n"
              ".###.\n"
              ".###.\n"
              ".###.\n"
              ".###.\n"
              ".....\n");
    EXPECT_EQ(canvas->count(kInk), 15);

    // Horizontal, width 4: rows y and y + 1, then y - 1 and y - 2.
    canvas->drawLine(wPoint{30, 20}, wPoint{20, 20}, 4, 0, 0);
    for (int y = 17; y <= 22; ++y)
        EXPECT_EQ(canvas->at(25, y) == kInk, y >= 18 && y <= 21) << y;
    EXPECT_EQ(canvas->at(31, 20), kInk);   // one past the far end
    EXPECT_EQ(canvas->at(32, 20), kPaper);

    // A groove: the first half in the light shade, the rest dark; a ridge
    // the other way round.
    canvas->drawLine(wPoint{40, 2}, wPoint{40, 6}, 2, wCanvas::LineLightFirst, 0);
    EXPECT_EQ(canvas->at(40, 4), kLight);
    EXPECT_EQ(canvas->at(39, 4), kDark);
    canvas->drawLine(wPoint{45, 2}, wPoint{50, 2}, 2, wCanvas::LineDarkFirst, 0);
    EXPECT_EQ(canvas->at(47, 2), kDark);
    EXPECT_EQ(canvas->at(47, 1), kLight);
    expectPenRestored();
}

TEST_F(CanvasTest, WideSlantedLinesAreParallelStrokes)
{
    TestCanvas* one = new TestCanvas(res.get(), 60, 60);
    TestCanvas* wide = new TestCanvas(res.get(), 60, 60);
    for (TestCanvas* c : {one, wide})
        c->colors(res.get(), kInk, kPaper);
    for (wPoint to : {wPoint{50, 20}, wPoint{20, 55}, wPoint{45, 45}}) {
        one->clear();
        wide->clear();
        one->drawLine(wPoint{10, 10}, to, 1, 0, 0);
        wide->drawLine(wPoint{10, 10}, to, 3, 0, 0);
        // The line itself is the middle stroke, and its neighbours are not
        // on top of it.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                if (one->at(x, y) == kInk) {
                    EXPECT_EQ(wide->at(x, y), kInk) << x << "," << y;
                }
            }
        EXPECT_GE(wide->count(kInk), 5 * one->count(kInk) / 2) << to.x << "," << to.y;
        EXPECT_LE(wide->count(kInk), 3 * one->count(kInk));
    }
    // XOR strokes drawn again restore the pixels.
    const std::vector<uint32_t> plain = one->snapshot();
    one->drawLine(wPoint{5, 50}, wPoint{55, 12}, 5, 0, 1);
    EXPECT_NE(one->snapshot(), plain);
    one->drawLine(wPoint{5, 50}, wPoint{55, 12}, 5, 0, 1);
    EXPECT_EQ(one->snapshot(), plain);
    delete one;
    delete wide;
}

TEST_F(CanvasTest, TrianglesAreFansOfLines)
{
    // 10 wide, apex up: 9 vertical lines, the middle one the whole height,
    // the outermost only the base row.
    canvas->drawTriangle(wRect{5, 5, 10, 9}, 0);
    EXPECT_EQ(canvas->mask(kInk, wRect{5, 5, 10, 9}),
              ".....#....\n"
              ".....#....\n"
              "....###...\n"
              "....###...\n"
              "...#####..\n"
              "...#####..\n"
              "..#######.\n"
              "..#######.\n"
              ".#########\n");
    canvas->clear();
    // Apex at the right, 7 high: 7 horizontal lines.
    canvas->drawTriangle(wRect{20, 20, 7, 7}, 3);
    EXPECT_EQ(canvas->mask(kInk, wRect{20, 20, 7, 7}),
              "#......\n"
              "###....\n"
              "#####..\n"
              "#######\n"
              "#####..\n"
              "###....\n"
              "#......\n");
    canvas->clear();
    canvas->drawTriangle(wRect{5, 5, 5, 3}, 1);
    EXPECT_EQ(canvas->mask(kInk, wRect{5, 5, 5, 3}), "#####\n.###.\n..#..\n");
    canvas->clear();
    canvas->drawTriangle(wRect{5, 5, 0, 9}, 0);
    canvas->drawTriangle(wRect{5, 5, 9, -1}, 2);
    canvas->drawTriangle(wRect{5, 5, 9, 9}, 4);
    EXPECT_EQ(canvas->count(kInk), 0);
    expectPenRestored();
}

TEST_F(CanvasTest, DiamondsRaisedSunkenAndInset)
{
    TestCanvas* red = new TestCanvas(res.get(), 30, 30);
    red->colors(res.get(), 0xFF0000, kPaper);
    red->drawRect(wRect{0, 0, 30, 30}, 1);
    for (int type : {1, 4, 7, -1})
        red->drawDiamond(wRect{2, 2, 20, 20}, type, 2);
    red->drawDiamond(wRect{2, 2, 0, 20}, 3, 2);
    EXPECT_EQ(red->count(0xFF0000), 900);
    // Type 0 with an inset paints only the inner diamond, in the background.
    red->drawDiamond(wRect{2, 2, 20, 20}, 0, 2);
    EXPECT_GT(red->count(kPaper), 0);
    EXPECT_EQ(red->count(0xFF0000) + red->count(kPaper), 900);
    EXPECT_EQ(red->at(12, 7), kPaper);   // the inner diamond's middle column
    delete red;

    TestCanvas* raised = new TestCanvas(res.get(), 30, 30);
    raised->colors(res.get(), kInk, kPaper);
    raised->drawDiamond(wRect{2, 2, 21, 20}, 3, 4);
    EXPECT_EQ(raised->at(12, 3), kLight);    // upper half light
    EXPECT_EQ(raised->at(12, 20), kDark);    // lower half dark
    EXPECT_EQ(raised->at(12, 12), kPaper);   // inside the inset
    raised->drawDiamond(wRect{2, 2, 21, 20}, 2, 4);
    EXPECT_EQ(raised->at(12, 3), kDark);
    EXPECT_EQ(raised->at(12, 20), kLight);
    delete raised;
}

// The border of a type and thickness in a 12 x 10 rectangle at (1, 1), as
// text: L light, D dark, # ink, . paper.
std::string border(wResources* res, int type, int thickness)
{
    TestCanvas c(res, 14, 12);
    c.colors(res, kInk, kPaper);
    c.drawBorder(wRect{1, 1, 12, 10}, thickness, type);
    std::string out;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 14; ++x) {
            uint32_t p = c.at(x, y);
            out += p == kLight ? 'L' : p == kDark ? 'D' : p == kInk ? '#' : p == kPaper ? '.' : '?';
        }
        out += '\n';
    }
    return out;
}

TEST_F(CanvasTest, BorderTypes)
{
    const std::string none(14, '.');
    std::string blank;
    for (int i = 0; i < 12; ++i)
        blank += none + "\n";
    for (int type = 0; type <= 10; ++type)
        EXPECT_EQ(border(res.get(), type, 0), blank) << type;
    EXPECT_EQ(border(res.get(), wCanvas::FrameShadow, 3), blank);
    EXPECT_EQ(border(res.get(), 11, 3), blank);
    EXPECT_EQ(border(res.get(), wCanvas::FrameNone, 3), blank);
    for (int t = 1; t <= 4; ++t)
        EXPECT_EQ(border(res.get(), wCanvas::FrameRaised, t), border(res.get(), wCanvas::FrameOut, t)) << t;

    EXPECT_EQ(border(res.get(), wCanvas::FrameUnderline, 1),
              "..............\n..............\n..............\n..............\n..............\n"
              "..............\n..............\n..............\n..............\n..............\n"
              ".############.\n"
              "..............\n");
    EXPECT_EQ(border(res.get(), wCanvas::FrameLine, 2),
              "..............\n"
              ".############.\n"
              ".############.\n"
              ".##........##.\n.##........##.\n.##........##.\n.##........##.\n.##........##.\n.##........##.\n"
              ".############.\n"
              ".############.\n"
              "..............\n");
    // "in", thickness 1: no dark ring, just top and left dark, bottom and
    // right light.
    EXPECT_EQ(border(res.get(), wCanvas::FrameIn, 1),
              "..............\n"
              ".DDDDDDDDDDDL.\n"
              ".D..........L.\n.D..........L.\n.D..........L.\n.D..........L.\n.D..........L.\n"
              ".D..........L.\n.D..........L.\n.D..........L.\n"
              ".LLLLLLLLLLLL.\n"
              "..............\n");
    // Thickness 3: a dark ring without its corners, two sunken rings inside.
    EXPECT_EQ(border(res.get(), wCanvas::FrameIn, 3),
              "..............\n"
              "..DDDDDDDDDD..\n"
              ".DDDDDDDDDDLD.\n"
              ".DDDDDDDDDLLD.\n"
              ".DDD......LLD.\n.DDD......LLD.\n.DDD......LLD.\n.DDD......LLD.\n"
              ".DDLLLLLLLLLD.\n"
              ".DLLLLLLLLLLD.\n"
              "..DDDDDDDDDD..\n"
              "..............\n");
    EXPECT_EQ(border(res.get(), wCanvas::FrameOut, 2),
              "..............\n"
              "..DDDDDDDDDD..\n"
              ".DLLLLLLLLLDD.\n"
              ".DL........DD.\n.DL........DD.\n.DL........DD.\n.DL........DD.\n.DL........DD.\n.DL........DD.\n"
              ".DDDDDDDDDDDD.\n"
              "..DDDDDDDDDD..\n"
              "..............\n");
    // Etched and embossed: the outer half of the rings in one order, the
    // inner half in the other.
    EXPECT_EQ(border(res.get(), wCanvas::FrameEtched, 2),
              "..............\n"
              ".DDDDDDDDDDDL.\n"
              ".DLLLLLLLLLDL.\n"
              ".DL........DL.\n.DL........DL.\n.DL........DL.\n.DL........DL.\n.DL........DL.\n.DL........DL.\n"
              ".DDDDDDDDDDDL.\n"
              ".LLLLLLLLLLLL.\n"
              "..............\n");
    EXPECT_EQ(border(res.get(), wCanvas::FrameEmbossed, 1),
              "..............\n"
              ".LLLLLLLLLLLD.\n"
              ".L..........D.\n.L..........D.\n.L..........D.\n.L..........D.\n.L..........D.\n"
              ".L..........D.\n.L..........D.\n.L..........D.\n"
              ".DDDDDDDDDDDD.\n"
              "..............\n");
    // Dashes: 4 on, 4 off around each ring.
    const std::string dash = border(res.get(), wCanvas::FrameDash, 1);
    EXPECT_NE(dash.find("####...."), std::string::npos) << dash;
    EXPECT_EQ(dash.find_first_not_of(".#\n"), std::string::npos);

    // Type 0 erases what another border drew.
    TestCanvas c(res.get(), 14, 12);
    c.colors(res.get(), kInk, kPaper);
    c.drawBorder(wRect{1, 1, 12, 10}, 2, wCanvas::FrameLine);
    c.drawBorder(wRect{1, 1, 12, 10}, 2, wCanvas::FrameNone);
    EXPECT_EQ(c.count(kPaper), 14 * 12);
    c.drawBorder(wRect{1, 1, 12, 10}, 2, wCanvas::FrameDash);
    EXPECT_EQ(GpiQueryLineType(c.getPS()), LINETYPE_DEFAULT);
    EXPECT_EQ(uint32_t(GpiQueryColor(c.getPS())), kInk);
}

TEST_F(CanvasTest, XorCaretAndFocusBoxDrawnTwiceRestore)
{
    wColor red, nearPaper;
    red.fromName(res.get(), "red");
    nearPaper.fromRgb(res.get(), 0x9F, 0x80, 0x8F);   // the same top three bits per channel as the paper
    const std::vector<uint32_t> plain = canvas->snapshot();
    const wPoint at = {20, 25};
    const int h = canvas->font().height();
    const int top = at.y - canvas->font().ascent();
    ASSERT_GT(h, 6);

    canvas->setCaretColor(red);
    canvas->drawCaret(at);
    EXPECT_EQ(canvas->at(at.x - 3, top), 0xFF0000u);       // top serif
    EXPECT_EQ(canvas->at(at.x + 3, top + 1), 0xFF0000u);
    EXPECT_EQ(canvas->at(at.x + 4, top), kPaper);
    EXPECT_EQ(canvas->at(at.x - 1, top + 2), 0xFF0000u);   // the stem, three wide
    EXPECT_EQ(canvas->at(at.x + 1, top + h - 3), 0xFF0000u);
    EXPECT_EQ(canvas->at(at.x - 2, top + 2), kPaper);
    EXPECT_EQ(canvas->at(at.x - 3, top + h - 1), 0xFF0000u);   // bottom serif
    EXPECT_EQ(canvas->at(at.x, top - 1), kPaper);
    EXPECT_EQ(canvas->at(at.x, top + h), kPaper);
    expectPenRestored();
    canvas->drawCaret(at);
    EXPECT_EQ(canvas->snapshot(), plain);

    // A colour the paper would hide is drawn in its complement.
    canvas->setCaretColor(nearPaper);
    canvas->drawCaret(at);
    EXPECT_EQ(canvas->at(at.x, top + 3), 0x607F70u);
    canvas->drawCaret(at);
    EXPECT_EQ(canvas->snapshot(), plain);

    canvas->setFocusColor(red);
    canvas->drawFocusBox(wRect{3, 3, 30, 20}, 2);
    EXPECT_EQ(canvas->count(0xFF0000), 2 * 30 + 2 * 18 + 2 * 28 + 2 * 16);
    expectPenRestored();
    canvas->drawFocusBox(wRect{3, 3, 30, 20}, 0);   // nothing
    canvas->drawFocusBox(wRect{3, 3, 30, 20}, 2);
    EXPECT_EQ(canvas->snapshot(), plain);
}

TEST_F(CanvasTest, ArrowsHaveTheirNaturalSizeOrAreStretched)
{
    const int thick = wWidget::scrollBarWidth() - 2;
    const int arrow = wWidget::scrollArrowWidth();
    for (int direction = 0; direction < 4; ++direction) {
        SCOPED_TRACE(direction);
        TestCanvas c(res.get(), 60, 60);
        c.colors(res.get(), kInk, 0x123456);
        const wSize natural = direction < 2 ? wSize{thick, arrow} : wSize{arrow, thick};
        c.drawArrowBitmap(wRect{5, 5, natural.width, natural.height}, direction);
        c.drawArrowBitmap(wRect{25, 25, 2 * natural.width, 2 * natural.height}, direction);
        // The system's picture, unscaled, then twice as large.
        HBITMAP bm = WinGetSysBitmap(HWND_DESKTOP, SBMP_SBUPARROW + direction);
        int changed = 0;
        for (int y = 0; y < natural.height; ++y)
            for (int x = 0; x < natural.width; ++x) {
                const uint32_t want = gpitest::pixelOf(bm, x, natural.height - 1 - y);
                EXPECT_EQ(c.at(5 + x, 5 + y), want);
                EXPECT_EQ(c.at(25 + 2 * x + 1, 25 + 2 * y + 1), want);
                changed += want != 0x123456;
            }
        EXPECT_GT(changed, 0);
        EXPECT_EQ(c.at(4, 5), 0x123456u);
        EXPECT_EQ(c.at(5 + natural.width, 5), 0x123456u);
        c.drawArrowBitmap(wRect{0, 0, 60, 60}, 4);   // no such direction
        EXPECT_EQ(c.at(0, 0), 0x123456u);
    }
}

TEST_F(CanvasTest, ShadesOfTheBackground)
{
    struct Case {
        uint32_t paper, light, dark;
    } cases[] = {
        {0x808080, 0xD0D0D0, 0x303030},
        {0x00AFB0, 0x50FFFF, 0x005F60},   // 175 + 80 = 255; 176 and above light to 255
        {0x4F50FF, 0x9FA0FF, 0x0000AF},   // 79 darkens to 0, 80 to 0
    };
    for (const Case& k : cases) {
        canvas->colors(res.get(), kInk, k.paper);
        wColor light, dark;
        canvas->shadeColors(&light, &dark);
        EXPECT_EQ(light.rgb(), k.light);
        EXPECT_EQ(dark.rgb(), k.dark);
    }
}

} // namespace
