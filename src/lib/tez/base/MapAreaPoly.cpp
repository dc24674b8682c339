/*
 * Holds a polygon as a list of vertices that Set copies in and Parse collects pair by pair until
 * the text ends, breaks off or, in the CERN form, reaches the URL. Both set points from the number
 * of vertices, which FitsStyle relies on to keep an empty polygon out of map files.
 */
#include "tez/base/MapAreaPoly.h"

#include "tez/base/MapText.h"
#include "tez/base/Spool.h"

#include <cstddef>

void MapAreaPoly::Set(int n, const MapPoint* p)
{
    // With a null array n has to be 0, so that the range passed to assign is empty.
    if (n < 0 || !p)
        n = 0;
    vertices.assign(p, p + n);
    points = n;
}

void MapAreaPoly::Parse(const char* text)
{
    vertices.clear();
    points = 0;
    syntax = kMapNone;
    if (!text || !*text)
        return;
    const char* p = text;
    MapPoint v{-1, -1};
    if (*p == '(') {
        syntax = kMapCern;
        while (*p == '(') {
            p = MapText::CernPair(p, &v.x, &v.y);
            if (!p)
                break;
            vertices.push_back(v);
            p = MapText::SkipBlanks(p);
        }
        if (p)
            url = p;
    } else {
        syntax = kMapNcsa;
        p = MapText::UrlToken(p, &url);
        // "a.html 1,2 3,4 5" keeps two vertices: the lone 5 has no comma, so NcsaPair returns null
        // and v is not added.
        while (*(p = MapText::SkipBlanks(p))) {
            p = MapText::NcsaPair(p, &v.x, &v.y);
            if (!p)
                break;
            vertices.push_back(v);
        }
    }
    points = static_cast<int>(vertices.size());
}

void MapAreaPoly::WriteShape(Spool* spool, int style) const
{
    if (style == kMapNcsa) {
        spool->Append("poly ");
        MapText::AppendUrl(spool, url, style);
        spool->Append(' ');
        for (const MapPoint& v : vertices) {
            MapText::AppendPair(spool, v.x, v.y);
            spool->Append(' ');
        }
        return;
    }
    spool->Append("polygon ");
    for (const MapPoint& v : vertices) {
        spool->Append('(');
        MapText::AppendPair(spool, v.x, v.y);
        spool->Append(") ");
    }
    MapText::AppendUrl(spool, url, style);
}

void MapAreaPoly::WriteCoords(Spool* spool) const
{
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (i)
            spool->Append(',');
        MapText::AppendPair(spool, vertices[i].x, vertices[i].y);
    }
}
