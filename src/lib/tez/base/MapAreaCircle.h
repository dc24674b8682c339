// MapAreaCircle: a circle of an image map, by its centre and radius, and a
// point on its edge (the NCSA form names the circle by that point).
#ifndef QLM_TEZ_BASE_MAPAREACIRCLE_H
#define QLM_TEZ_BASE_MAPAREACIRCLE_H

#include "tez/base/MapArea.h"

class MapAreaCircle : public MapArea {
public:
    int cx = -1, cy = -1;   // centre
    int ex = -1, ey = -1;   // a point on the edge
    int radius = -1;

    int Type() const override { return 1; }
    // Centre and radius, each only when not negative; the edge point
    // becomes (cx + radius, cy).
    void Set(const MapPoint& centre, int r) { Set(centre.x, centre.y, r); }
    void Set(int cx, int cy, int r);
    // Centre and edge point, each only when not negative; the radius
    // becomes the integer part of their distance.
    void SetEdge(const MapPoint& centre, const MapPoint& edge) { SetEdge(centre.x, centre.y, edge.x, edge.y); }
    void SetEdge(int cx, int cy, int ex, int ey);
    // "(cx,cy) r URL" (CERN), "URL cx,cy ex,ey" (NCSA), or "=URL cx,cy r"
    // (the form a client-side AREA is read in).
    void Parse(const char* text) override;

protected:
    void WriteShape(Spool* spool, int style) const override;
    void WriteCoords(Spool* spool) const override;

private:
    void edgeFromRadius();
    void radiusFromEdge();
};

#endif
