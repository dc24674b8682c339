// MapAreaPoly: a polygon of an image map, by its vertices (any number).
#ifndef QLM_TEZ_BASE_MAPAREAPOLY_H
#define QLM_TEZ_BASE_MAPAREAPOLY_H

#include "tez/base/MapArea.h"

#include <vector>

class MapAreaPoly : public MapArea {
public:
    std::vector<MapPoint> vertices;   // points always equals their number

    int Type() const override { return 2; }
    // The vertices become a copy of the n points.
    void Set(int n, const MapPoint* p);
    // "(x,y) (x,y) ... URL" (CERN) or "URL x,y x,y ..." (NCSA). A vertex
    // the text breaks off inside is not kept.
    void Parse(const char* text) override;

protected:
    void WriteShape(Spool* spool, int style) const override;
    void WriteCoords(Spool* spool) const override;
};

#endif
