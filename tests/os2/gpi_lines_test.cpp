// Lines, polylines, line types and widths on a memory presentation space.
#include "gpi_fixture.h"

using namespace gpitest;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kInk = 0x102030;

void line(HPS ps, POINTL a, POINTL b)
{
    GpiMove(ps, &a);
    GpiLine(ps, &b);
}

} // namespace

TEST(GpiLine, PaintsBothEndPointsInEveryDirection)
{
    struct Case {
        POINTL a, b;
        int pixels;
    };
    const Case cases[] = {
        {{2, 3}, {9, 3}, 8},   // horizontal
        {{9, 3}, {2, 3}, 8},   // backwards
        {{4, 1}, {4, 10}, 10}, // vertical
        {{1, 1}, {8, 8}, 8},   // diagonal
        {{8, 1}, {1, 8}, 8},   // the other diagonal
        {{1, 2}, {10, 5}, 10}, // shallow
        {{3, 9}, {5, 0}, 10},  // steep, downwards
        {{6, 6}, {6, 6}, 1},   // a single point
    };
    for (const Case& c : cases) {
        MemoryPS m(12, 12);
        GpiSetColor(m.ps(), kInk);
        line(m.ps(), c.a, c.b);
        SCOPED_TRACE(testing::Message() << "(" << c.a.x << "," << c.a.y << ")-(" << c.b.x << ","
                                        << c.b.y << ")\n" << m.mask(kInk));
        EXPECT_EQ(m.at(c.a.x, c.a.y), kInk);
        EXPECT_EQ(m.at(c.b.x, c.b.y), kInk);
        EXPECT_EQ(m.count(kInk), c.pixels);
    }
}

TEST(GpiLine, MovesTheCurrentPositionToTheEnd)
{
    MemoryPS m(10, 10);
    POINTL a = pt(1, 1), b = pt(7, 4), now;
    line(m.ps(), a, b);
    ASSERT_TRUE(GpiQueryCurrentPosition(m.ps(), &now));
    EXPECT_EQ(now.x, 7);
    EXPECT_EQ(now.y, 4);
}

TEST(GpiLine, StepsOnePixelPerColumnOfAShallowLine)
{
    MemoryPS m(11, 4);
    GpiSetColor(m.ps(), kInk);
    line(m.ps(), pt(0, 0), pt(10, 2));
    EXPECT_EQ(m.mask(kInk), "...........\n"
                            "........###\n"
                            "...#####...\n"
                            "###........\n");
}

TEST(GpiLine, FarOutsideTheSurfaceDrawsOnlyWhatIsVisible)
{
    MemoryPS m(20, 10);
    GpiSetColor(m.ps(), kInk);
    // Long lines whose visible part is a row and a column.
    line(m.ps(), pt(-2000000000, 5), pt(2000000000, 5));
    line(m.ps(), pt(3, 2000000000), pt(3, -2000000000));
    EXPECT_EQ(m.count(kInk), 20 + 10 - 1);
    EXPECT_EQ(m.at(0, 5), kInk);
    EXPECT_EQ(m.at(19, 5), kInk);
    EXPECT_EQ(m.at(3, 0), kInk);
    EXPECT_EQ(m.at(3, 9), kInk);
}

TEST(GpiPolyLine, PaintsEachVertexOnceSoXorShowsEveryPixel)
{
    MemoryPS m(10, 10, kWhite);
    GpiSetColor(m.ps(), kInk ^ kWhite);
    GpiSetMix(m.ps(), FM_XOR);
    POINTL start = pt(1, 1);
    POINTL path[] = {pt(8, 1), pt(8, 8), pt(1, 8), pt(1, 1)};
    GpiMove(m.ps(), &start);
    GpiPolyLine(m.ps(), 4, path);
    // A closed square: 28 pixels, every one showing the ink (none XORed
    // twice back to white).
    EXPECT_EQ(m.count(kInk), 28);
    EXPECT_EQ(m.at(1, 1), kInk);
    EXPECT_EQ(m.at(8, 8), kInk);
    POINTL now;
    GpiQueryCurrentPosition(m.ps(), &now);
    EXPECT_EQ(now.x, 1);
    EXPECT_EQ(now.y, 1);
}

TEST(GpiPolyLineDisjoint, DrawsTheLinesBetweenPairs)
{
    MemoryPS m(10, 6);
    GpiSetColor(m.ps(), kInk);
    POINTL rows[] = {pt(0, 1), pt(9, 1), pt(0, 3), pt(9, 3), pt(5, 5)};
    GpiPolyLineDisjoint(m.ps(), 5, rows);
    EXPECT_EQ(m.mask(kInk), "..........\n"
                            "..........\n"
                            "##########\n"
                            "..........\n"
                            "##########\n"
                            "..........\n");
    POINTL now;
    GpiQueryCurrentPosition(m.ps(), &now);
    EXPECT_EQ(now.x, 5);
    EXPECT_EQ(now.y, 5);
}

TEST(GpiLine, XorTwiceRestoresThePixels)
{
    MemoryPS m(16, 16, 0x336699);
    os2::Bitmap* b = os2::bitmapOf(m.bitmap());
    for (size_t i = 0; i < b->pixels.pixels.size(); ++i)
        b->pixels.pixels[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
    std::vector<uint32_t> before = m.snapshot();
    GpiSetColor(m.ps(), 0xA5C3E1);
    GpiSetMix(m.ps(), FM_XOR);
    GpiSetLineWidth(m.ps(), MAKEFIXED(3, 0));
    POINTL path[] = {pt(14, 2), pt(3, 13), pt(14, 14)};
    for (int pass = 0; pass < 2; ++pass) {
        POINTL start = pt(1, 1);
        GpiMove(m.ps(), &start);
        GpiPolyLine(m.ps(), 3, path);
        if (pass == 0) {
            EXPECT_NE(m.snapshot(), before);
        }
    }
    EXPECT_EQ(m.snapshot(), before);
}

TEST(GpiSetLineType, ShortDashIsFourOnFourOffFromTheStartOfEachCall)
{
    MemoryPS m(20, 3);
    GpiSetColor(m.ps(), kInk);
    ASSERT_TRUE(GpiSetLineType(m.ps(), LINETYPE_SHORTDASH));
    EXPECT_EQ(GpiQueryLineType(m.ps()), LINETYPE_SHORTDASH);
    line(m.ps(), pt(0, 0), pt(19, 0));
    // The second row in two calls: each restarts the pattern.
    line(m.ps(), pt(0, 2), pt(5, 2));
    POINTL rest = pt(19, 2);
    GpiLine(m.ps(), &rest);
    EXPECT_EQ(m.mask(kInk), "####.####....####...\n"
                            "....................\n"
                            "####....####....####\n");
}

TEST(GpiSetLineType, ThePatternRunsOnAcrossPolylineSegments)
{
    MemoryPS m(8, 8);
    GpiSetColor(m.ps(), kInk);
    GpiSetLineType(m.ps(), LINETYPE_SHORTDASH);
    POINTL start = pt(0, 0);
    POINTL path[] = {pt(5, 0), pt(5, 7)};
    GpiMove(m.ps(), &start);
    GpiPolyLine(m.ps(), 2, path);
    // Pixels 0-3 on, 4-7 off, 8-11 on along the path: (0..3,0), then
    // (5,3)..(5,6).
    EXPECT_EQ(m.mask(kInk), "........\n"
                            ".....#..\n"
                            ".....#..\n"
                            ".....#..\n"
                            ".....#..\n"
                            "........\n"
                            "........\n"
                            "####....\n");
}

TEST(GpiSetLineType, RefusesUnknownTypesAndInvisibleDrawsNothing)
{
    MemoryPS m(8, 3);
    EXPECT_FALSE(GpiSetLineType(m.ps(), 99));
    EXPECT_EQ(GpiQueryLineType(m.ps()), LINETYPE_DEFAULT);
    GpiSetLineType(m.ps(), LINETYPE_INVISIBLE);
    GpiSetColor(m.ps(), kInk);
    line(m.ps(), pt(0, 1), pt(7, 1));
    EXPECT_EQ(m.count(kInk), 0);
}

TEST(GpiSetLineWidth, ThickLinesSpreadAcrossTheirDirection)
{
    MemoryPS m(8, 8);
    GpiSetColor(m.ps(), kInk);
    ASSERT_TRUE(GpiSetLineWidth(m.ps(), LINEWIDTH_THICK));
    EXPECT_EQ(GpiQueryLineWidth(m.ps()), MAKEFIXED(2, 0));
    line(m.ps(), pt(1, 2), pt(6, 2));
    line(m.ps(), pt(3, 4), pt(3, 6));
    EXPECT_EQ(m.mask(kInk), "........\n"
                            "...##...\n"
                            "...##...\n"
                            "...##...\n"
                            ".######.\n"
                            ".######.\n"
                            "........\n"
                            "........\n");
    EXPECT_FALSE(GpiSetLineWidth(m.ps(), -1));
}
