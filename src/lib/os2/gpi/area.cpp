// Areas: the GpiBeginArea bracket and polygon filling.
#include "os2/gpi/shapes.h"

#include <algorithm>
#include <cmath>

namespace os2 {

namespace {

struct Crossing {
    double x;
    int direction;
};

// Where the edges cross the centre line of row y, with the half-open rule
// (an edge counts from its lower end up to, not including, its upper end),
// so a vertex where two edges meet is counted once.
void rowCrossings(const std::vector<std::vector<POINTL>>& figures, int64_t y,
                  std::vector<Crossing>& out)
{
    out.clear();
    for (const std::vector<POINTL>& points : figures) {
        size_t n = points.size();
        for (size_t i = 0; i < n && n > 1; ++i) {
            const POINTL& a = points[i];
            const POINTL& b = points[(i + 1) % n];
            if (a.y == b.y)
                continue;
            int64_t low = std::min(a.y, b.y);
            int64_t high = std::max(a.y, b.y);
            if (y < low || y >= high)
                continue;
            double x = a.x + double(y - a.y) * double(int64_t(b.x) - a.x) / double(int64_t(b.y) - a.y);
            out.push_back({x, b.y > a.y ? 1 : -1});
        }
    }
    std::sort(out.begin(), out.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
}

// The pixels whose centres lie between two crossings, limited to the
// bounds (so that huge coordinates stay in range).
void addInterior(std::vector<Span>& spans, int64_t y, double left, double right,
                 const PixelBounds& bounds)
{
    double low = double(bounds.x0 - 1);
    double high = double(bounds.x1 + 1);
    left = std::min(std::max(left, low), high);
    right = std::min(std::max(right, low), high);
    int64_t x0 = static_cast<int64_t>(std::ceil(left));
    int64_t x1 = static_cast<int64_t>(std::floor(right));
    if (x0 <= x1)
        spans.push_back({y, x0, x1});
}

} // namespace

void addArea(std::vector<Span>& spans, const std::vector<std::vector<POINTL>>& figures,
             bool winding, const PixelBounds& bounds)
{
    int64_t yMin = INT64_MAX;
    int64_t yMax = INT64_MIN;
    for (const std::vector<POINTL>& points : figures) {
        // A figure that is only a starting point covers nothing.
        if (points.size() < 2)
            continue;
        LinePen pen;
        for (size_t i = 0; i < points.size(); ++i) {
            addLine(spans, points[i], points[(i + 1) % points.size()], false, pen, bounds);
            yMin = std::min<int64_t>(yMin, points[i].y);
            yMax = std::max<int64_t>(yMax, points[i].y);
        }
    }
    std::vector<Crossing> crossings;
    for (int64_t y = std::max(yMin, bounds.y0); y <= std::min(yMax, bounds.y1); ++y) {
        rowCrossings(figures, y, crossings);
        int inside = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            inside = winding ? inside + crossings[i].direction : (inside ^ 1);
            if (inside != 0)
                addInterior(spans, y, crossings[i].x, crossings[i + 1].x, bounds);
        }
    }
}

void areaMove(PresentationSpace& ps, POINTL to)
{
    if (!ps.figures.empty() && ps.figures.back().size() == 1)
        ps.figures.back()[0] = to;
    else
        ps.figures.push_back({to});
}

void areaLine(PresentationSpace& ps, POINTL to)
{
    if (ps.figures.empty())
        ps.figures.push_back({ps.position});
    ps.figures.back().push_back(to);
}

} // namespace os2

using namespace os2;

BOOL GpiBeginArea(HPS hps, ULONG flOptions)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || ps->inArea)
        return FALSE;
    ps->inArea = true;
    ps->areaOptions = flOptions;
    ps->figures.assign(1, {ps->position});
    return TRUE;
}

LONG GpiEndArea(HPS hps)
{
    PresentationSpace* ps = presentationSpace(hps);
    if (!ps || !ps->inArea)
        return GPI_ERROR;
    ps->inArea = false;
    std::vector<std::vector<POINTL>> figures;
    figures.swap(ps->figures);
    // The boundary is painted in the area's colour either way: with the
    // solid fill it covers, BA_BOUNDARY and BA_NOBOUNDARY look the same.
    std::vector<Span> spans;
    PixelBounds reach = {INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
    for (const std::vector<POINTL>& figure : figures)
        for (const POINTL& p : figure) {
            reach.x0 = std::min<int64_t>(reach.x0, p.x);
            reach.y0 = std::min<int64_t>(reach.y0, p.y);
            reach.x1 = std::max<int64_t>(reach.x1, p.x);
            reach.y1 = std::max<int64_t>(reach.y1, p.y);
        }
    if (reach.x0 > reach.x1)
        return GPI_OK;
    const SurfaceRect within = boundsRect(reach);
    const DrawTarget* target = drawTarget(*ps, &within);
    PixelBounds bounds;
    if (target && targetBounds(*target, &bounds)) {
        addArea(spans, figures, (ps->areaOptions & BA_WINDING) != 0, bounds);
        paintSpans(*ps, spans, foregroundRGB(*ps), ps->mix);
    }
    return GPI_OK;
}
