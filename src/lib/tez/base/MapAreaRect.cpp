/*
 * Stores two corners in the order given, without sorting them, and writes them back in that order.
 * Parse tells the CERN form from the NCSA form by an opening parenthesis, and sets points only
 * after both corners have been read.
 */
#include "tez/base/MapAreaRect.h"

#include "tez/base/MapText.h"
#include "tez/base/Spool.h"

void MapAreaRect::Set(int ax, int ay, int bx, int by)
{
    MapText::SetCoordinate(&x1, ax);
    MapText::SetCoordinate(&y1, ay);
    MapText::SetCoordinate(&x2, bx);
    MapText::SetCoordinate(&y2, by);
    points = 2;
}

void MapAreaRect::Parse(const char* text)
{
    x1 = y1 = x2 = y2 = -1;
    syntax = kMapNone;
    if (!text || !*text)
        return;
    const char* p = text;
    if (*p == '(') {
        syntax = kMapCern;
        p = MapText::CernPair(p, &x1, &y1);
        // Whatever stands between the corners is passed over up to the next parenthesis: "(1,2)
        // (30,40) a.html" gives 1,2 and 30,40, then the URL. Text without a second parenthesis
        // ends here.
        if (!p || !*(p = MapText::SkipTo(p, '(')))
            return;
        p = MapText::CernPair(p, &x2, &y2);
        if (!p)
            return;
        url = MapText::SkipBlanks(p);
        points = 2;
        return;
    }
    syntax = kMapNcsa;
    p = MapText::NcsaPair(MapText::UrlToken(p, &url), &x1, &y1);
    if (p && MapText::NcsaPair(p, &x2, &y2))
        points = 2;
}

void MapAreaRect::WriteShape(Spool* spool, int style) const
{
    if (style == kMapNcsa) {
        spool->Append("rect ");
        MapText::AppendUrl(spool, url, style);
        spool->Append(' ');
        MapText::AppendPair(spool, x1, y1);
        spool->Append(' ');
        MapText::AppendPair(spool, x2, y2);
        return;
    }
    spool->Append("rectangle (");
    MapText::AppendPair(spool, x1, y1);
    spool->Append(") (");
    MapText::AppendPair(spool, x2, y2);
    spool->Append(") ");
    MapText::AppendUrl(spool, url, style);
}

void MapAreaRect::WriteCoords(Spool* spool) const
{
    MapText::AppendPair(spool, x1, y1);
    spool->Append(',');
    MapText::AppendPair(spool, x2, y2);
}
