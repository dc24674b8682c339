// Boxes with square, rounded or elliptic corners.
#include "os2/gpi/shapes.h"

#include <algorithm>
#include <cmath>

using namespace os2;

namespace {

// A box's pixels row by row. Corners are quarter ellipses whose centres lie
// a and b pixels inside the box's edge pixels; a pixel is in when its centre
// lies within the ellipse widened by half a pixel (half axes a + 0.5 and
// b + 0.5), the shape a circle of pixels has. Every row has a pixel and the
// middle rows reach both sides, so the shape touches all four edges of its
// box, as a square box includes both corners.
struct BoxShape {
    int64_t x0, y0, x1, y1;
    double a = 0;
    double b = 0;

    // The pixels of row y, from *left to *right; FALSE outside the box.
    bool row(int64_t y, int64_t* left, int64_t* right) const
    {
        if (y < y0 || y > y1)
            return false;
        *left = x0;
        *right = x1;
        if (!rounded())
            return true;
        double low = double(y0) + b;
        double high = double(y1) - b;
        double dy = y < low ? low - double(y) : (y > high ? double(y) - high : 0.0);
        if (dy < 1.0)
            return true;
        double ratio = std::min(1.0, dy / (b + 0.5));
        double hx = (a + 0.5) * std::sqrt(1.0 - ratio * ratio);
        double centreLeft = double(x0) + a;
        double centreRight = double(x1) - a;
        *left = std::max<int64_t>(x0, int64_t(std::ceil(centreLeft - hx)));
        *right = std::min<int64_t>(x1, int64_t(std::floor(centreRight + hx)));
        if (*left > *right) {
            *left = int64_t(std::floor(centreLeft));
            *right = int64_t(std::ceil(centreRight));
        }
        return true;
    }
    bool rounded() const { return a > 0 && b > 0; }
};

BoxShape makeShape(POINTL p, POINTL q, LONG hRound, LONG vRound)
{
    BoxShape s;
    s.x0 = std::min(p.x, q.x);
    s.x1 = std::max(p.x, q.x);
    s.y0 = std::min(p.y, q.y);
    s.y1 = std::max(p.y, q.y);
    int64_t width = s.x1 - s.x0 + 1;
    int64_t height = s.y1 - s.y0 + 1;
    // The rounding values are diameters; larger than the box means the box.
    if (hRound > 0 && vRound > 0) {
        s.a = double(std::min<int64_t>(hRound, width) - 1) / 2.0;
        s.b = double(std::min<int64_t>(vRound, height) - 1) / 2.0;
    }
    return s;
}

// The pixels of row y that lie on the outline: its ends, and whatever the
// rows above and below do not cover.
void outlineRow(const BoxShape& s, int64_t y, std::vector<Span>& out)
{
    int64_t left = 0, right = -1;
    if (!s.row(y, &left, &right))
        return;
    int64_t l1 = 0, r1 = -1, l2 = 0, r2 = -1;
    bool below = s.row(y - 1, &l1, &r1);
    bool above = s.row(y + 1, &l2, &r2);
    if (!below || !above) {
        out.push_back({y, left, right});
        return;
    }
    int64_t innerLeft = std::max(l1, l2);
    int64_t innerRight = std::min(r1, r2);
    if (innerLeft > innerRight) {
        out.push_back({y, left, right});
        return;
    }
    out.push_back({y, left, std::max(left, innerLeft - 1)});
    out.push_back({y, std::min(right, innerRight + 1), right});
}

// Where pixel (x, y) of a square box's outline lies along it, counted
// anticlockwise from the lower-left corner.
int64_t perimeterIndex(const BoxShape& s, int64_t x, int64_t y)
{
    int64_t w = s.x1 - s.x0;
    int64_t h = s.y1 - s.y0;
    if (y == s.y0)
        return x - s.x0;
    if (x == s.x1)
        return w + (y - s.y0);
    if (y == s.y1)
        return w + h + (s.x1 - x);
    return 2 * w + h + (s.y1 - y);
}

// Keeps the outline pixels that the line type paints. Square boxes count
// along the perimeter; rounded ones in the order of their angle around the
// centre, which walks a convex outline in the same direction.
void applyPattern(const BoxShape& s, LONG lineType, std::vector<Span>& outline)
{
    struct Pixel {
        int64_t x, y;
        double angle;
    };
    std::vector<Pixel> pixels;
    double cx = (double(s.x0) + double(s.x1)) / 2;
    double cy = (double(s.y0) + double(s.y1)) / 2;
    const double start = std::atan2(double(s.y0) - cy, double(s.x0) - cx);
    for (const Span& span : outline)
        for (int64_t x = span.x0; x <= span.x1; ++x) {
            double angle = std::atan2(double(span.y) - cy, double(x) - cx) - start;
            while (angle < 0)
                angle += 2 * M_PI;
            pixels.push_back({x, span.y, angle});
        }
    if (s.rounded())
        std::sort(pixels.begin(), pixels.end(),
                  [](const Pixel& l, const Pixel& r) { return l.angle < r.angle; });
    outline.clear();
    for (size_t i = 0; i < pixels.size(); ++i) {
        int64_t index = s.rounded() ? int64_t(i) : perimeterIndex(s, pixels[i].x, pixels[i].y);
        if (linePatternOn(lineType, index))
            outline.push_back({pixels[i].y, pixels[i].x, pixels[i].x});
    }
}

} // namespace

LONG GpiBox(HPS hps, LONG lControl, PPOINTL pptlPoint, LONG lHRound, LONG lVRound)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || !pptlPoint || lControl < DRO_FILL || lControl > DRO_OUTLINEFILL)
        return GPI_ERROR;
    BoxShape shape = makeShape(ps->position, *pptlPoint, lHRound, lVRound);
    const SurfaceRect within = boundsRect({shape.x0, shape.y0, shape.x1, shape.y1});
    const DrawTarget* target = drawTarget(*ps, &within);
    PixelBounds bounds;
    if (!target || !targetBounds(*target, &bounds))
        return GPI_OK;
    std::vector<Span> spans;
    int64_t y0 = std::max(shape.y0, bounds.y0);
    int64_t y1 = std::min(shape.y1, bounds.y1);
    bool fill = (lControl & DRO_FILL) != 0;
    for (int64_t y = y0; y <= y1; ++y) {
        int64_t left = 0, right = -1;
        if (fill && shape.row(y, &left, &right))
            spans.push_back({y, std::max(left, bounds.x0), std::min(right, bounds.x1)});
        else if (!fill)
            outlineRow(shape, y, spans);
    }
    // Filled, the outline adds nothing: it is part of the interior.
    if (!fill && ps->lineType != LINETYPE_SOLID && ps->lineType != LINETYPE_DEFAULT) {
        for (Span& span : spans) {
            span.x0 = std::max(span.x0, bounds.x0);
            span.x1 = std::min(span.x1, bounds.x1);
        }
        applyPattern(shape, ps->lineType, spans);
    }
    paintSpans(*ps, spans, foregroundRGB(*ps), ps->mix);
    return GPI_OK;
}
