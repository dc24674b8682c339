// Boxes (square, rounded, elliptic) and areas on a memory presentation space.
#include "gpi_fixture.h"

using namespace gpitest;

namespace {

constexpr uint32_t kInk = 0x224466;

void box(HPS ps, POINTL from, POINTL to, LONG control, LONG hRound = 0, LONG vRound = 0)
{
    // GpiBox takes its first corner from the current position, so the move has to come first.
    GpiMove(ps, &from);
    GpiBox(ps, control, &to, hRound, vRound);
}

void fillWithNoise(MemoryPS& m)
{
    // Writes straight into the bitmap's pixels, past the drawing calls, so neither colour nor mix
    // of the space matters.
    os2::Bitmap* b = os2::bitmapOf(m.bitmap());
    // The values depend only on the index, so a failure can be repeated. The mask keeps them valid
    // 24-bit colours.
    for (size_t i = 0; i < b->pixels.pixels.size(); ++i)
        b->pixels.pixels[i] = uint32_t((i + 7) * 2246822519u) & 0xFFFFFF;
}

} // namespace

TEST(GpiBox, IncludesBothCornersInEachMode)
{
    MemoryPS m(8, 6);
    GpiSetColor(m.ps(), kInk);
    box(m.ps(), pt(1, 1), pt(6, 4), DRO_OUTLINE);
    EXPECT_EQ(m.mask(kInk), "........\n"
                            ".######.\n"
                            ".#....#.\n"
                            ".#....#.\n"
                            ".######.\n"
                            "........\n");
    MemoryPS f(8, 6);
    GpiSetColor(f.ps(), kInk);
    // Corners given the other way round make the same box.
    box(f.ps(), pt(6, 4), pt(1, 1), DRO_OUTLINEFILL);
    // Columns 1 to 6 and rows 1 to 4, both ends included, make 24 pixels.
    EXPECT_EQ(f.count(kInk), 6 * 4);
    EXPECT_EQ(f.at(1, 1), kInk);
    EXPECT_EQ(f.at(6, 4), kInk);
    EXPECT_EQ(f.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(f.at(7, 5), 0xFFFFFFu);
}

TEST(GpiBox, LeavesTheCurrentPositionAndRefusesUnknownControls)
{
    MemoryPS m(8, 8);
    POINTL from = pt(2, 3), to = pt(5, 6), now;
    GpiMove(m.ps(), &from);
    EXPECT_EQ(GpiBox(m.ps(), DRO_FILL, &to, 0, 0), GPI_OK);
    // A box leaves the position at its first corner, so a second box from there needs no new move.
    GpiQueryCurrentPosition(m.ps(), &now);
    EXPECT_EQ(now.x, 2);
    EXPECT_EQ(now.y, 3);
    EXPECT_EQ(GpiBox(m.ps(), 0, &to, 0, 0), GPI_ERROR);
    EXPECT_EQ(GpiBox(m.ps(), 7, &to, 0, 0), GPI_ERROR);
}

TEST(GpiBox, FullRoundingGivesAnEllipseTouchingEveryEdge)
{
    MemoryPS m(11, 11);
    GpiSetColor(m.ps(), kInk);
    // The rounding values are the full axes of the corner ellipse. Corners 0 and 10 are both
    // included, so the box is 11 pixels wide and an axis of 11 leaves no straight edge.
    box(m.ps(), pt(0, 0), pt(10, 10), DRO_OUTLINEFILL, 11, 11);
    EXPECT_EQ(m.mask(kInk), "...#####...\n"
                            "..#######..\n"
                            ".#########.\n"
                            "###########\n"
                            "###########\n"
                            "###########\n"
                            "###########\n"
                            "###########\n"
                            ".#########.\n"
                            "..#######..\n"
                            "...#####...\n");
}

TEST(GpiBox, EllipsesOfEvenSizeAreSymmetricAndReachTheirBox)
{
    // Even sizes have their centre between two pixels and odd ones on a pixel, so both kinds are
    // tried in each direction.
    for (int w : {6, 10, 15, 40}) {
        for (int h : {4, 9, 12}) {
            MemoryPS m(w, h);
            GpiSetColor(m.ps(), kInk);
            box(m.ps(), pt(0, 0), pt(w - 1, h - 1), DRO_FILL, w, h);
            SCOPED_TRACE(testing::Message() << w << "x" << h << "\n" << m.mask(kInk));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    EXPECT_EQ(m.at(x, y), m.at(w - 1 - x, y));
                    EXPECT_EQ(m.at(x, y), m.at(x, h - 1 - y));
                }
            // Only the bottom and left edges need a look, since the symmetry checks above carry
            // the result over to the top and right.
            bool bottom = false, left = false;
            for (int x = 0; x < w; ++x)
                bottom |= m.at(x, 0) == kInk;
            for (int y = 0; y < h; ++y)
                left |= m.at(0, y) == kInk;
            EXPECT_TRUE(bottom);
            EXPECT_TRUE(left);
            // Without this a plain filled rectangle would pass all the other checks.
            EXPECT_NE(m.at(0, 0), kInk);
        }
    }
}

TEST(GpiBox, RoundedCornersLeaveTheCornerPixelsAndKeepStraightEdges)
{
    MemoryPS m(12, 8);
    GpiSetColor(m.ps(), kInk);
    // An axis of 5 is so small that each corner loses just one pixel, and the straight edges run
    // right up to it.
    box(m.ps(), pt(0, 0), pt(11, 7), DRO_OUTLINE, 5, 5);
    EXPECT_EQ(m.mask(kInk), ".##########.\n"
                            "#..........#\n"
                            "#..........#\n"
                            "#..........#\n"
                            "#..........#\n"
                            "#..........#\n"
                            "#..........#\n"
                            ".##########.\n");
}

TEST(GpiBox, OutlineIsOnePixelAndFollowsTheLineType)
{
    MemoryPS m(10, 5);
    GpiSetColor(m.ps(), kInk);
    GpiSetLineType(m.ps(), LINETYPE_SHORTDASH);
    // Each corner counts once, so the way round is 2 * (10 + 5) - 4 = 26 pixels and the positions
    // run from 0 to 25.
    box(m.ps(), pt(0, 0), pt(9, 4), DRO_OUTLINE);
    // Anticlockwise from the lower-left corner, 4 on, 4 off: the bottom
    // row 0-3 and 8-9, up the right side 10-11, along the top 16-19 (x 6
    // down to 3), down the left side 24-25.
    EXPECT_EQ(m.mask(kInk), "...####...\n"
                            "..........\n"
                            "#........#\n"
                            "#........#\n"
                            "####....##\n");
}

TEST(GpiBox, XorTwiceRestoresThePixelsForEveryKind)
{
    struct Case {
        LONG control, hRound, vRound, lineType;
    };
    // The box below is 20 x 14 pixels, so rounding of 20 and 14 makes a full ellipse and 9 and 7 a
    // rounded box.
    const Case cases[] = {
        {DRO_OUTLINE, 0, 0, LINETYPE_SOLID},      {DRO_FILL, 0, 0, LINETYPE_SOLID},
        {DRO_OUTLINEFILL, 0, 0, LINETYPE_SOLID},  {DRO_OUTLINE, 9, 7, LINETYPE_SOLID},
        {DRO_OUTLINEFILL, 20, 14, LINETYPE_SOLID}, {DRO_OUTLINE, 20, 14, LINETYPE_SHORTDASH},
    };
    for (const Case& c : cases) {
        MemoryPS m(24, 18);
        fillWithNoise(m);
        std::vector<uint32_t> before = m.snapshot();
        GpiSetColor(m.ps(), 0x5A5A5A);
        // XOR undoes itself only if both boxes hit exactly the same pixels. For the dashed outline
        // the second box must therefore start its pattern afresh and not go on where the first one
        // ended.
        GpiSetMix(m.ps(), FM_XOR);
        GpiSetLineType(m.ps(), c.lineType);
        box(m.ps(), pt(2, 2), pt(21, 15), c.control, c.hRound, c.vRound);
        std::vector<uint32_t> once = m.snapshot();
        box(m.ps(), pt(2, 2), pt(21, 15), c.control, c.hRound, c.vRound);
        // A box that drew nothing would pass the next check, so this one makes sure that the first
        // pass changed something.
        EXPECT_NE(once, before) << c.control;
        EXPECT_EQ(m.snapshot(), before) << c.control << " " << c.hRound;
    }
}

TEST(GpiBox, HugeBoxesAreClippedToTheSurface)
{
    MemoryPS m(10, 10);
    GpiSetColor(m.ps(), kInk);
    // The corners are 4000000000 apart, more than a signed 32-bit number holds, so the size has to
    // be computed in a wider type. All 100 pixels of the surface lie inside.
    box(m.ps(), pt(-2000000000, -2000000000), pt(2000000000, 2000000000), DRO_FILL);
    EXPECT_EQ(m.count(kInk), 100);
    MemoryPS r(10, 10);
    GpiSetColor(r.ps(), kInk);
    // The rounded corners are far off the surface, so what can be seen is the straight top and
    // bottom edge with nothing between them.
    box(r.ps(), pt(-2000000000, 3), pt(2000000000, 6), DRO_OUTLINE, 400000, 4);
    EXPECT_EQ(r.at(5, 3), kInk);
    EXPECT_EQ(r.at(5, 6), kInk);
    EXPECT_NE(r.at(5, 4), kInk);
}

TEST(GpiArea, FillsATriangleWithItsBoundary)
{
    MemoryPS m(9, 5);
    GpiSetColor(m.ps(), kInk);
    POINTL start = pt(0, 0);
    POINTL rest[] = {pt(8, 0), pt(4, 4)};
    GpiMove(m.ps(), &start);
    ASSERT_TRUE(GpiBeginArea(m.ps(), BA_BOUNDARY));
    // Only two of the three sides are drawn. Ending the area closes the figure with a line from
    // (4, 4) back to (0, 0).
    GpiPolyLine(m.ps(), 2, rest);
    EXPECT_EQ(m.count(kInk), 0) << "nothing is drawn before the area ends";
    ASSERT_EQ(GpiEndArea(m.ps()), GPI_OK);
    EXPECT_EQ(m.mask(kInk), "....#....\n"
                            "...###...\n"
                            "..#####..\n"
                            ".#######.\n"
                            "#########\n");
}

TEST(GpiArea, EvenOddLeavesAHoleAndWindingFillsIt)
{
    for (bool winding : {false, true}) {
        MemoryPS m(10, 10);
        GpiSetColor(m.ps(), kInk);
        // Both squares run anticlockwise, so a point in the inner one is enclosed twice in the
        // same direction. Two crossings are even, which leaves a hole in alternate mode; a winding
        // count of 2 is not zero and is filled. With opposite directions the count would be 0 and
        // both modes would leave the hole.
        POINTL outer = pt(0, 0), inner = pt(3, 3);
        POINTL outerRest[] = {pt(9, 0), pt(9, 9), pt(0, 9)};
        POINTL innerRest[] = {pt(6, 3), pt(6, 6), pt(3, 6)};
        GpiMove(m.ps(), &outer);
        GpiBeginArea(m.ps(), BA_BOUNDARY | (winding ? BA_WINDING : BA_ALTERNATE));
        GpiPolyLine(m.ps(), 3, outerRest);
        // A move inside the bracket starts a second figure of the same area; it doesn't end the
        // area.
        GpiMove(m.ps(), &inner);
        GpiPolyLine(m.ps(), 3, innerRest);
        GpiEndArea(m.ps());
        SCOPED_TRACE(m.mask(kInk));
        EXPECT_EQ(m.at(0, 0), kInk);
        EXPECT_EQ(m.at(3, 3), kInk) << "the inner boundary is painted";
        // (4, 4) and (5, 5) lie strictly inside the inner square, whose own boundary runs along 3
        // and 6.
        EXPECT_EQ(m.at(4, 4) == kInk, winding);
        EXPECT_EQ(m.at(5, 5) == kInk, winding);
    }
}

TEST(GpiArea, ConcavePolygonAndBracketErrors)
{
    MemoryPS m(9, 7);
    GpiSetColor(m.ps(), kInk);
    // A "U": the notch between its arms stays empty.
    POINTL start = pt(0, 0);
    POINTL rest[] = {pt(8, 0), pt(8, 6), pt(6, 6), pt(6, 2), pt(2, 2), pt(2, 6), pt(0, 6)};
    // No area has been begun yet, so there is none to end.
    EXPECT_EQ(GpiEndArea(m.ps()), GPI_ERROR);
    GpiMove(m.ps(), &start);
    GpiBeginArea(m.ps(), BA_NOBOUNDARY);
    // The refused second begin and the refused disjoint lines must leave the open area as it was:
    // the outline drawn afterwards still gives a clean "U".
    EXPECT_FALSE(GpiBeginArea(m.ps(), BA_BOUNDARY));
    EXPECT_EQ(GpiPolyLineDisjoint(m.ps(), 2, rest), GPI_ERROR);
    GpiPolyLine(m.ps(), 7, rest);
    GpiEndArea(m.ps());
    // The edge pixels at x = 2, x = 6 and y = 2 are painted even with BA_NOBOUNDARY, so the notch
    // is just 3 pixels wide, x 3 to 5, and starts at y = 3.
    EXPECT_EQ(m.mask(kInk), "###...###\n"
                            "###...###\n"
                            "###...###\n"
                            "###...###\n"
                            "#########\n"
                            "#########\n"
                            "#########\n");
}

TEST(GpiArea, XorTwiceRestoresThePixels)
{
    MemoryPS m(20, 20);
    fillWithNoise(m);
    std::vector<uint32_t> before = m.snapshot();
    GpiSetColor(m.ps(), 0x0F0F0F);
    GpiSetMix(m.ps(), FM_XOR);
    for (int pass = 0; pass < 2; ++pass) {
        POINTL start = pt(1, 18);
        POINTL rest[] = {pt(4, 1), pt(18, 12), pt(10, 10), pt(17, 18)};
        // Needed in each pass, because GpiPolyLine moves the current position to its last point
        // and the second figure would otherwise start from there.
        GpiMove(m.ps(), &start);
        GpiBeginArea(m.ps(), BA_BOUNDARY);
        GpiPolyLine(m.ps(), 4, rest);
        GpiEndArea(m.ps());
    }
    // As with the boxes, the old pixels come back only if both passes cover the same set, for a
    // concave outline with slanted sides.
    EXPECT_EQ(m.snapshot(), before);
}
