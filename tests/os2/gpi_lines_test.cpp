// Lines, polylines, line types and widths on a memory presentation space.
#include "gpi_fixture.h"

#include "os2/gpi/shapes.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

using namespace gpitest;

namespace {

// Checks which pixels the line calls paint, by drawing on small memory bitmaps and reading the
// result back. A test sets colour, mix, line type or width on a MemoryPS, moves to a start point,
// draws, and compares a pixel count, a snapshot or a text picture whose top row is the highest y.
// The last test needs no presentation space: it calls os2::addLine directly and compares its spans
// with ruledPixels, a separate calculation of the same line. Both sides are first turned into
// sorted sets of (y, x), so the way the pixels are grouped into runs does not matter.
constexpr uint32_t kWhite = 0xFFFFFF;
// The three channels differ, so a result with red and blue swapped would not match.
constexpr uint32_t kInk = 0x102030;

// GpiLine takes only an end point and starts at the current position, so the move has to come
// first. The results of both calls are dropped; tests judge by the pixels or the position left
// behind.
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
        // The longer of the two extents plus one, because both ends are painted: (1,2)-(10,5)
        // spans 9 columns and 3 rows, which gives 10 pixels.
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
        // A new white surface for each case, so the count below sees one line only.
        MemoryPS m(12, 12);
        GpiSetColor(m.ps(), kInk);
        line(m.ps(), c.a, c.b);
        SCOPED_TRACE(testing::Message() << "(" << c.a.x << "," << c.a.y << ")-(" << c.b.x << ","
                                        << c.b.y << ")\n" << m.mask(kInk));
        EXPECT_EQ(m.at(c.a.x, c.a.y), kInk);
        EXPECT_EQ(m.at(c.b.x, c.b.y), kInk);
        // With both ends known to be inked, the exact count rules out gaps as well as extra pixels
        // at the steps.
        EXPECT_EQ(m.count(kInk), c.pixels);
    }
}

TEST(GpiLine, MovesTheCurrentPositionToTheEnd)
{
    MemoryPS m(10, 10);
    POINTL a = pt(1, 1), b = pt(7, 4), now;
    // No colour is set, since only the current position is checked here.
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
    // Over 10 columns the line climbs 2 rows, so column i lies floor((4i + 10) / 20) rows up. That
    // is 0 for columns 0 to 2, 1 for 3 to 7 and 2 for 8 to 10, hence runs of 3, 5 and 3.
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
    // The full row and the full column share the pixel (3, 5), which is counted once.
    EXPECT_EQ(m.count(kInk), 20 + 10 - 1);
    EXPECT_EQ(m.at(0, 5), kInk);
    EXPECT_EQ(m.at(19, 5), kInk);
    EXPECT_EQ(m.at(3, 0), kInk);
    EXPECT_EQ(m.at(3, 9), kInk);
}

TEST(GpiPolyLine, PaintsEachVertexOnceSoXorShowsEveryPixel)
{
    MemoryPS m(10, 10, kWhite);
    // XOR combines the pen colour with what is there, so ink ^ white over white leaves exactly the
    // ink. A second hit would turn the pixel white again and lower the count.
    GpiSetColor(m.ps(), kInk ^ kWhite);
    GpiSetMix(m.ps(), FM_XOR);
    POINTL start = pt(1, 1);
    // The path ends on its own start point, so (1, 1) is both the first and the last vertex and
    // still must be painted only once. Four sides of 7 steps make the 28 pixels.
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
    // Five points make two pairs and one left over. The odd point draws nothing, but the current
    // position still moves to it.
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
    // Gives the pixels varied values instead of one flat colour, so the final comparison shows
    // that each pixel got its own old value back.
    for (size_t i = 0; i < b->pixels.pixels.size(); ++i)
        b->pixels.pixels[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
    std::vector<uint32_t> before = m.snapshot();
    GpiSetColor(m.ps(), 0xA5C3E1);
    GpiSetMix(m.ps(), FM_XOR);
    // A wide pen can make segments overlap at the corners. That does no harm here: however often
    // one pass hits a pixel, the second hits it as often, and the total is even.
    GpiSetLineWidth(m.ps(), MAKEFIXED(3, 0));
    POINTL path[] = {pt(14, 2), pt(3, 13), pt(14, 14)};
    for (int pass = 0; pass < 2; ++pass) {
        POINTL start = pt(1, 1);
        GpiMove(m.ps(), &start);
        GpiPolyLine(m.ps(), 3, path);
        // Without this check a call that drew nothing would pass the final comparison too.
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
    // The second call begins at x = 5, the current position, and paints that pixel again as
    // position 0 of a new pattern. So 5-8 are on, 9-12 off, 13-16 on and 17-19 off.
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
    // The corner (5, 0) is step 5 and counts once, so (5, 1) is step 6. The last pixel, (5, 7), is
    // step 12 and falls in the next gap.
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
    // A refused type must leave the old setting in place, which the query after it confirms.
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
    // The named width reads back as a plain fixed-point number, here two pixels.
    EXPECT_EQ(GpiQueryLineWidth(m.ps()), MAKEFIXED(2, 0));
    line(m.ps(), pt(1, 2), pt(6, 2));
    line(m.ps(), pt(3, 4), pt(3, 6));
    // An even width cannot be centred, so the additional pixel goes to the higher coordinate: the
    // line at y = 2 also covers y = 3, and the one at x = 3 also covers x = 4. The ends do not
    // grow; x still runs from 1 to 6.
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

// The pixels a line must have, each from the rounding rule itself: step i of
// n along the major axis lies floor((2 i d + n) / 2n) off it along the minor
// axis. Only the steps whose pixel can reach the clip (widened by the pen's
// width) count, as the drawing layer keeps them.
std::vector<std::pair<int64_t, int64_t>> ruledPixels(POINTL a, POINTL b, bool skipFirst, LONG lineType,
                                                     LONG width, const os2::PixelBounds& clip)
{
    std::vector<std::pair<int64_t, int64_t>> out;
    // Widened before subtracting: from -2000000000 to 2000000000 is 4000000000, more than 32 bits
    // can hold.
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    // A line at exactly 45 degrees counts as running along x.
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    const int64_t d = xMajor ? std::llabs(dy) : std::llabs(dx);
    // The offsets below are never negative and the direction is applied afterwards, so an exact
    // half rounds away from the start point. (0,0)-(2,1) therefore passes (1,1), while the reverse
    // line passes (1,0).
    const int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t majorStart = xMajor ? a.x : a.y, minorStart = xMajor ? a.y : a.x;
    const int64_t low = (xMajor ? clip.x0 : clip.y0) - width, high = (xMajor ? clip.x1 : clip.y1) + width;
    const int64_t minorLow = (xMajor ? clip.y0 : clip.x0) - width, minorHigh = (xMajor ? clip.y1 : clip.x1) + width;
    // Walks the clip's range and not the line's, since a line here can have over four billion
    // steps. Each coordinate is turned back into its step number i, and those before the start or
    // past n are skipped.
    for (int64_t major = low; major <= high; ++major) {
        const int64_t i = (major - majorStart) * majorStep;
        // When the first pixel is skipped the pattern starts at step 1, so the index into it is
        // one less than i.
        if (i < (skipFirst ? 1 : 0) || i > n || !os2::linePatternOn(lineType, i - (skipFirst ? 1 : 0)))
            continue;
        // With i and d both near 4.3 billion, 2 * i * d is about 3.7e19, too large for 64 bits. A
        // single point has n = 0 and must not reach the division. For (0,0)-(37,11), step 1 gives
        // 59 / 74 = 0 and step 2 gives 81 / 74 = 1.
        const int64_t offset = n > 0 ? static_cast<int64_t>((__int128(2) * i * d + n) / (__int128(2) * n)) : 0;
        const int64_t minor = minorStart + minorStep * offset;
        if (minor < minorLow || minor > minorHigh)
            continue;
        // Width 3 covers -1 to +1 around the centre pixel, and width 4 covers -1 to +2.
        for (int64_t across = minor - (width - 1) / 2; across <= minor + width / 2; ++across)
            out.push_back(xMajor ? std::make_pair(across, major) : std::make_pair(major, across));
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Pixels as a sorted set of (y, x), whatever runs made them.
std::vector<std::pair<int64_t, int64_t>> pixelsOf(const std::vector<os2::Span>& spans)
{
    std::vector<std::pair<int64_t, int64_t>> out;
    // Both ends of a span belong to it.
    for (const os2::Span& s : spans)
        for (int64_t x = s.x0; x <= s.x1; ++x)
            out.push_back({s.y, x});
    // Sorting brings repeats together so that unique can drop them. Spans that overlap are thus
    // accepted here; painting a pixel only once is a matter for the XOR test on polylines.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

TEST(GpiLine, EveryStepFollowsTheRoundingRuleForAnySlopeWidthTypeAndClip)
{
    // Covers both directions of one line, each steepness, a single point, and ends at the edge of
    // the 32-bit range.
    const POINTL ends[][2] = {
        {{0, 0}, {37, 11}},    {{37, 11}, {0, 0}},     {{5, 2}, {6, 40}},    {{40, 3}, {1, 30}},
        {{0, 0}, {29, 29}},    {{3, 30}, {30, 3}},     {{10, 10}, {10, 10}}, {{2, 5}, {33, 5}},
        {{7, 1}, {7, 38}},     {{-50, -7}, {90, 44}},  {{44, -60}, {-3, 95}}, {{0, 1}, {39, 2}},
        // far outside the surface, where the steps start far from the first one
        {{-2000000000, -1000000000}, {2000000000, 1000000001}},
        {{2147483647, 5}, {-2147483647, 17}},
        {{3, -2147483647}, {30, 2147483647}},
        // long beside the clip, crossing it far from their starts
        {{-1000, -300}, {1000, 300}}, {{9, 1000}, {-7, -1000}},
    };
    // Squares, strips across each axis (only a few steps of a line crossing
    // one reach it), and one that most lines miss.
    const os2::PixelBounds clips[] = {{0, 0, 39, 39},    {10, 12, 20, 25},   {-5, 30, 3, 45},
                                      {-100, 14, 140, 15}, {20, -100, 21, 140}, {100, 100, 120, 120}};
    for (const auto& e : ends)
        for (const auto& clip : clips)
            for (LONG type : {LINETYPE_SOLID, LINETYPE_DOT, LINETYPE_DASHDOT, LINETYPE_DASHDOUBLEDOT})
                for (LONG width : {1, 2, 3, 4})
                    for (bool skipFirst : {false, true}) {
                        SCOPED_TRACE(testing::Message() << "(" << e[0].x << "," << e[0].y << ")-(" << e[1].x
                                                        << "," << e[1].y << ") clip " << clip.x0 << ","
                                                        << clip.y0 << " type " << type << " width " << width
                                                        << " skip " << skipFirst);
                        std::vector<os2::Span> spans;
                        os2::LinePen pen;
                        pen.lineType = type;
                        pen.width = width;
                        // The pixels compared may lie a little outside the clip, because
                        // ruledPixels keeps that margin too. Trimming addLine's output more
                        // tightly would fail here even if the visible picture stayed the same.
                        os2::addLine(spans, e[0], e[1], skipFirst, pen, clip);
                        EXPECT_EQ(pixelsOf(spans), ruledPixels(e[0], e[1], skipFirst, type, width, clip));
                    }
}
