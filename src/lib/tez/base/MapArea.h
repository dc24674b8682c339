// MapArea: an area of an image map, the base of the five shape classes
// (default, circle, polygon, rectangle, point).
//
// Coordinates are pixels of the image; -1 means "not set": the parsers
// start every coordinate at -1, and the setters leave a coordinate as it
// was when given a negative value. The points-set count says how complete
// the area is (1 a point, 2 a rectangle or circle, the vertex count of a
// polygon, 0 while nothing is set). User-interface thread only.
#ifndef QLM_TEZ_BASE_MAPAREA_H
#define QLM_TEZ_BASE_MAPAREA_H

#include "tez/base/Str.h"

class Spool;

struct MapPoint {
    int x;
    int y;
};

// Map styles, and the syntax a shape line was read in.
enum MapStyle : unsigned char {
    kMapNone = 0,
    kMapNcsa = 1,
    kMapCern = 2,
    kMapClientSide = 3,
};

class MapArea {
public:
    Str url;
    Str target;               // TARGET of a client-side area
    Str comment;              // ALT of a client-side area, or the comment lines before it in a map file
    int points;               // how many points are set (see above)
    unsigned char syntax;     // kMapNone, or kMapNcsa / kMapCern as a parser read it
    MapArea* next;            // the next area of the map's list

    MapArea();
    virtual ~MapArea();
    MapArea(const MapArea&) = delete;
    MapArea& operator=(const MapArea&) = delete;

    // 0 default, 1 circle, 2 polygon, 3 rectangle, 4 point.
    virtual int Type() const = 0;
    // Writes the area in the style: its comment lines, shape line and an
    // empty line for a map file (NCSA; CERN also for style 0), its AREA line
    // for a client-side map. Areas a style cannot hold write nothing.
    void Write(Spool* spool, int style) const;
    // Whether the text of the style can hold the area so that it reads back:
    // a map file cannot hold a polygon without vertices (its line would read
    // back as no area and its URL as none). Write leaves out an area the
    // style cannot hold; the editor refuses to save such a map.
    bool FitsStyle(int style) const;
    // Sets the area from the text after the shape keyword.
    virtual void Parse(const char* text) = 0;

    void SetUrl(const char* text);

protected:
    // The shape line without its line end: the NCSA form for style 1, the
    // CERN form otherwise.
    virtual void WriteShape(Spool* spool, int style) const = 0;
    // The COORDS value of the AREA line (not asked of the default area).
    virtual void WriteCoords(Spool* spool) const = 0;

private:
    void writeComment(Spool* spool) const;
    void writeAreaTag(Spool* spool) const;
};

#endif
