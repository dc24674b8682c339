// MapAreaPoint: a point of an image map (NCSA files only).
#ifndef QLM_TEZ_BASE_MAPAREAPOINT_H
#define QLM_TEZ_BASE_MAPAREAPOINT_H

#include "tez/base/MapArea.h"

class MapAreaPoint : public MapArea {
public:
    int x = -1;
    int y = -1;

    int Type() const override { return 4; }
    // Each coordinate only when not negative; the point counts as set.
    void Set(const MapPoint& point) { Set(point.x, point.y); }
    void Set(int x, int y);
    // "URL x,y".
    void Parse(const char* text) override;

protected:
    void WriteShape(Spool* spool, int style) const override;
    void WriteCoords(Spool* spool) const override;
};

#endif
