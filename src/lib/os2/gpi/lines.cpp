// Lines and polylines, line patterns, and the current position.
#include "os2/gpi/shapes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace os2 {

namespace {

// The patterns of the line types: '1' painted, '0' left; each repeats.
const char* linePattern(LONG lineType)
{
    switch (lineType) {
    case LINETYPE_SHORTDASH: return "11110000";
    case LINETYPE_DOT: return "1000";
    case LINETYPE_DASHDOT: return "111111000100";
    case LINETYPE_DOUBLEDOT: return "10100000";
    case LINETYPE_LONGDASH: return "111111110000";
    case LINETYPE_DASHDOUBLEDOT: return "111111000101000";
    case LINETYPE_ALTERNATE: return "10";
    case LINETYPE_INVISIBLE: return "0";
    default: return "1";
    }
}

template <typename Int>
Int floorDivOf(Int a, Int b)
{
    Int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The numbers of a line far outside the surface need the wide division;
// those of every other line fit a machine word, whose division is much
// quicker.
int64_t floorDiv(__int128 a, __int128 b)
{
    if (a >= INT64_MIN && a <= INT64_MAX && b > 0 && b <= INT64_MAX)
        return floorDivOf<int64_t>(static_cast<int64_t>(a), static_cast<int64_t>(b));
    return static_cast<int64_t>(floorDivOf<__int128>(a, b));
}

// The first step of a line whose minor offset floor((2 i d + n) / 2n) is
// at least k, for 0 < k <= d: i >= (2 n k - n) / 2d.
int64_t firstStepReaching(int64_t k, int64_t n, int64_t d)
{
    return -floorDiv(-(__int128(n) * (2 * k - 1)), __int128(2) * d);
}

// Adds one pixel of a line with the pen's width across the line's minor axis.
void addStamp(std::vector<Span>& spans, int64_t x, int64_t y, bool xMajor, LONG width)
{
    int64_t before = (width - 1) / 2;
    int64_t after = width / 2;
    if (xMajor) {
        for (int64_t yy = y - before; yy <= y + after; ++yy)
            spans.push_back({yy, x, x});
    } else {
        spans.push_back({y, x - before, x + after});
    }
}

} // namespace

bool linePatternOn(LONG lineType, int64_t index)
{
    const char* pattern = linePattern(lineType);
    int64_t length = static_cast<int64_t>(std::strlen(pattern));
    int64_t at = index % length;
    return pattern[at < 0 ? at + length : at] == '1';
}

void addLine(std::vector<Span>& spans, POINTL a, POINTL b, bool skipFirst, LinePen& pen,
             const PixelBounds& bounds)
{
    int64_t dx = int64_t(b.x) - a.x;
    int64_t dy = int64_t(b.y) - a.y;
    int64_t adx = dx < 0 ? -dx : dx;
    int64_t ady = dy < 0 ? -dy : dy;
    bool xMajor = adx >= ady;
    int64_t n = std::max(adx, ady);
    int64_t majorStart = xMajor ? a.x : a.y;
    int64_t minorStart = xMajor ? a.y : a.x;
    int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    int64_t minorDelta = xMajor ? ady : adx;

    // Only the steps whose pixel can reach the bounds are generated, so a
    // line far longer than the surface costs no more than the surface.
    int64_t margin = pen.width;
    int64_t majorLow = (xMajor ? bounds.x0 : bounds.y0) - margin;
    int64_t majorHigh = (xMajor ? bounds.x1 : bounds.y1) + margin;
    int64_t minorLow = (xMajor ? bounds.y0 : bounds.x0) - margin;
    int64_t minorHigh = (xMajor ? bounds.y1 : bounds.x1) + margin;
    int64_t first = majorStep > 0 ? majorLow - majorStart : majorStart - majorHigh;
    int64_t last = majorStep > 0 ? majorHigh - majorStart : majorStart - majorLow;
    first = std::max<int64_t>(first, skipFirst ? 1 : 0);
    last = std::min(last, n);
    // Nor do the steps whose minor coordinate is outside: the minor offset
    // grows with the step, from 0 to minorDelta, so those inside are one run.
    const int64_t reachLow = minorStep > 0 ? minorLow - minorStart : minorStart - minorHigh;
    const int64_t reachHigh = minorStep > 0 ? minorHigh - minorStart : minorStart - minorLow;
    if (reachHigh < 0 || reachLow > minorDelta) {
        last = first - 1;
    } else if (minorDelta > 0) {
        if (reachLow > 0)
            first = std::max(first, firstStepReaching(reachLow, n, minorDelta));
        if (reachHigh < minorDelta)
            last = std::min(last, firstStepReaching(reachHigh + 1, n, minorDelta) - 1);
    }

    int64_t base = pen.index - (skipFirst ? 1 : 0);
    // A solid line paints every pixel: no pattern to look up per pixel.
    const char* pattern = linePattern(pen.lineType);
    const bool solid = std::strcmp(pattern, "1") == 0;
    if (solid && xMajor && minorDelta == 0) {
        // A solid horizontal line is one span per row of the pen's width.
        if (first <= last && minorStart >= minorLow && minorStart <= minorHigh) {
            const int64_t a = majorStart + majorStep * first;
            const int64_t b = majorStart + majorStep * last;
            for (int64_t y = minorStart - (pen.width - 1) / 2; y <= minorStart + pen.width / 2; ++y)
                spans.push_back({y, std::min(a, b), std::max(a, b)});
        }
        pen.index = base + n + 1;
        return;
    }
    // The minor coordinate of step i is minorStart + minorStep *
    // floor((2 i minorDelta + n) / 2n). Only the first step needs the wide
    // division (i and minorDelta can both be near 2^32); after it the
    // quotient moves by at most one a step, since minorDelta <= n.
    const int64_t twoN = 2 * n;
    const int64_t stepNumerator = 2 * minorDelta;
    int64_t quotient = 0;
    int64_t remainder = 0;
    if (first <= last && n > 0 && minorDelta != 0) {
        const __int128 numerator = __int128(2) * first * minorDelta + n;
        quotient = floorDiv(numerator, twoN);
        remainder = static_cast<int64_t>(numerator - __int128(quotient) * twoN);
    }
    // The pattern's place moves on by one a step, as the index does.
    const int64_t length = static_cast<int64_t>(std::strlen(pattern));
    int64_t at = first <= last ? (base + first) % length : 0;
    if (at < 0)
        at += length;
    for (int64_t i = first; i <= last; ++i) {
        const int64_t offset = quotient;
        remainder += stepNumerator;
        if (remainder >= twoN) {
            remainder -= twoN;
            ++quotient;
        }
        const bool on = pattern[at] == '1';
        if (++at == length)
            at = 0;
        if (!solid && !on)
            continue;
        const int64_t minor = minorStart + minorStep * offset;
        if (minor < minorLow || minor > minorHigh)
            continue;
        int64_t major = majorStart + majorStep * i;
        if (xMajor)
            addStamp(spans, major, minor, true, pen.width);
        else
            addStamp(spans, minor, major, false, pen.width);
    }
    pen.index = base + n + 1;
}

} // namespace os2

using namespace os2;

namespace {

enum class Polyline { Joined, Disjoint };

// Draws lines through the points (joined: from the current position through
// all of them; disjoint: between pairs) as one primitive, and moves the
// current position to the last point.
LONG drawLines(HPS hps, LONG count, const POINTL* points, Polyline kind)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || count < 0 || (count > 0 && !points))
        return GPI_ERROR;
    if (ps->inArea) {
        if (kind == Polyline::Disjoint)
            return GPI_ERROR;
        for (LONG i = 0; i < count; ++i)
            areaLine(*ps, points[i]);
        if (count > 0)
            ps->position = points[count - 1];
        return GPI_OK;
    }
    if (count == 0)
        return GPI_OK;
    std::vector<Span> spans;
    // Where the lines can paint: around their points by the pen's width.
    PixelBounds reach = {ps->position.x, ps->position.y, ps->position.x, ps->position.y};
    if (kind == Polyline::Disjoint)
        reach = {points[0].x, points[0].y, points[0].x, points[0].y};
    for (LONG i = 0; i < count; ++i) {
        reach.x0 = std::min<int64_t>(reach.x0, points[i].x);
        reach.y0 = std::min<int64_t>(reach.y0, points[i].y);
        reach.x1 = std::max<int64_t>(reach.x1, points[i].x);
        reach.y1 = std::max<int64_t>(reach.y1, points[i].y);
    }
    const int64_t pen = int64_t(ps->lineWidth) + 1;
    const SurfaceRect within = boundsRect({reach.x0 - pen, reach.y0 - pen, reach.x1 + pen, reach.y1 + pen});
    const DrawTarget* target = drawTarget(*ps, &within);
    PixelBounds bounds;
    if (target && targetBounds(*target, &bounds)) {
        LinePen pen;
        pen.lineType = ps->lineType;
        pen.width = ps->lineWidth;
        if (kind == Polyline::Joined) {
            POINTL from = ps->position;
            for (LONG i = 0; i < count; ++i) {
                addLine(spans, from, points[i], i > 0, pen, bounds);
                from = points[i];
            }
        } else {
            for (LONG i = 0; i + 1 < count; i += 2)
                addLine(spans, points[i], points[i + 1], false, pen, bounds);
        }
        paintSpans(*ps, spans, foregroundRGB(*ps), ps->mix);
    }
    ps->position = points[count - 1];
    return GPI_OK;
}

} // namespace

BOOL GpiMove(HPS hps, PPOINTL pptlPoint)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || !pptlPoint)
        return FALSE;
    if (ps->inArea)
        areaMove(*ps, *pptlPoint);
    ps->position = *pptlPoint;
    return TRUE;
}

BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || !pptlPoint)
        return FALSE;
    *pptlPoint = ps->position;
    return TRUE;
}

LONG GpiLine(HPS hps, PPOINTL pptlEndPoint)
{
    return drawLines(hps, pptlEndPoint ? 1 : -1, pptlEndPoint, Polyline::Joined);
}

LONG GpiPolyLine(HPS hps, LONG lCount, PPOINTL aptlPoints)
{
    return drawLines(hps, lCount, aptlPoints, Polyline::Joined);
}

LONG GpiPolyLineDisjoint(HPS hps, LONG lCount, PPOINTL aptlPoints)
{
    return drawLines(hps, lCount, aptlPoints, Polyline::Disjoint);
}
