/*
 * Keeps a circle in two forms at once, centre with radius and centre with edge point, because the
 * NCSA line is written from the edge point while the CERN line and COORDS are written from the
 * radius. Whichever form comes in, through a setter or Parse, the other is derived from it before
 * points becomes 2.
 */
#include "tez/base/MapAreaCircle.h"

#include "tez/base/MapText.h"
#include "tez/base/Spool.h"

#include <climits>
#include <cmath>

// Coordinates come from files and pages and may lie anywhere in the range
// of an int: sums and distances are taken in 64 bits and kept within it.
void MapAreaCircle::edgeFromRadius()
{
    ex = MapText::Clamp(static_cast<long long>(cx) + radius);
    ey = cy;
}

void MapAreaCircle::radiusFromEdge()
{
    double dx = static_cast<double>(ex) - cx;
    double dy = static_cast<double>(ey) - cy;
    double distance = std::sqrt(dx * dx + dy * dy);
    // Tested before the cast, since converting a double beyond the range of int is undefined.
    radius = distance >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(distance);
}

void MapAreaCircle::Set(int x, int y, int r)
{
    MapText::SetCoordinate(&cx, x);
    MapText::SetCoordinate(&cy, y);
    MapText::SetCoordinate(&radius, r);
    edgeFromRadius();
    points = 2;
}

void MapAreaCircle::SetEdge(int x, int y, int edgeX, int edgeY)
{
    MapText::SetCoordinate(&cx, x);
    MapText::SetCoordinate(&cy, y);
    MapText::SetCoordinate(&ex, edgeX);
    MapText::SetCoordinate(&ey, edgeY);
    radiusFromEdge();
    points = 2;
}

void MapAreaCircle::Parse(const char* text)
{
    cx = cy = ex = ey = radius = -1;
    syntax = kMapNone;
    if (!text || !*text)
        return;
    const char* p = text;
    if (*p == '(' || *p == '=') {
        if (*p == '(') {
            syntax = kMapCern;
            p = MapText::CernPair(p, &cx, &cy);
        } else {
            p = MapText::NcsaPair(MapText::UrlToken(p + 1, &url), &cx, &cy);
        }
        // Without a radius after the pair, the method ends before an edge point is derived.
        if (!p || !*(p = MapText::SkipBlanks(p)))
            return;
        radius = MapText::Number(p);
        edgeFromRadius();
        points = 2;
        // p still stands at the radius, so its digits are passed first: "(50,60) 20 a.html" gives
        // radius 20, edge 70,60 and URL a.html.
        if (syntax == kMapCern)
            url = MapText::SkipBlanks(MapText::SkipToWhiteSpace(p));
        return;
    }
    syntax = kMapNcsa;
    p = MapText::NcsaPair(MapText::UrlToken(p, &url), &cx, &cy);
    if (!p || !MapText::NcsaPair(p, &ex, &ey))
        return;
    radiusFromEdge();
    points = 2;
}

void MapAreaCircle::WriteShape(Spool* spool, int style) const
{
    if (style == kMapNcsa) {
        spool->Append("circle ");
        MapText::AppendUrl(spool, url, style);
        spool->Append(' ');
        MapText::AppendPair(spool, cx, cy);
        spool->Append(' ');
        MapText::AppendPair(spool, ex, ey);
        return;
    }
    spool->Append("circle (");
    MapText::AppendPair(spool, cx, cy);
    spool->Append(") ");
    MapText::AppendNumber(spool, radius);
    spool->Append(' ');
    MapText::AppendUrl(spool, url, style);
}

void MapAreaCircle::WriteCoords(Spool* spool) const
{
    MapText::AppendPair(spool, cx, cy);
    spool->Append(',');
    MapText::AppendNumber(spool, radius);
}
