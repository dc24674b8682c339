// MapAreaRect: a rectangle of an image map, by two opposite corners.
#ifndef QLM_TEZ_BASE_MAPAREARECT_H
#define QLM_TEZ_BASE_MAPAREARECT_H

#include "tez/base/MapArea.h"

class MapAreaRect : public MapArea {
public:
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;

    int Type() const override { return 3; }
    // Each coordinate only when not negative; the rectangle counts as set.
    void Set(const MapPoint& a, const MapPoint& b) { Set(a.x, a.y, b.x, b.y); }
    void Set(int x1, int y1, int x2, int y2);
    // "(x1,y1) (x2,y2) URL" (CERN) or "URL x1,y1 x2,y2" (NCSA).
    void Parse(const char* text) override;

protected:
    void WriteShape(Spool* spool, int style) const override;
    void WriteCoords(Spool* spool) const override;
};

#endif
