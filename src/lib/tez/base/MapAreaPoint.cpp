/*
 * Reads and writes a point as a URL and one pair; the shape line and COORDS share WriteCoords for
 * the pair.
 */
#include "tez/base/MapAreaPoint.h"

#include "tez/base/MapText.h"
#include "tez/base/Spool.h"

void MapAreaPoint::Set(int px, int py)
{
    MapText::SetCoordinate(&x, px);
    MapText::SetCoordinate(&y, py);
    points = 1;
}

void MapAreaPoint::Parse(const char* text)
{
    x = y = -1;
    syntax = kMapNone;
    if (!text || !*text)
        return;
    syntax = kMapNcsa;
    // UrlToken runs first, as it finds where the pair starts: "a.html 5,7" gives 5 and 7.
    if (MapText::NcsaPair(MapText::UrlToken(text, &url), &x, &y))
        points = 1;
}

void MapAreaPoint::WriteShape(Spool* spool, int style) const
{
    spool->Append("point ");
    MapText::AppendUrl(spool, url, style);
    spool->Append(' ');
    WriteCoords(spool);
}

void MapAreaPoint::WriteCoords(Spool* spool) const
{
    MapText::AppendPair(spool, x, y);
}
