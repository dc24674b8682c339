// MapAreaDefault: the default area of an image map: only a URL.
#ifndef QLM_TEZ_BASE_MAPAREADEFAULT_H
#define QLM_TEZ_BASE_MAPAREADEFAULT_H

#include "tez/base/MapArea.h"

class MapAreaDefault : public MapArea {
public:
    int Type() const override { return 0; }
    // The whole text, blanks included, is the URL.
    void Parse(const char* text) override;

protected:
    void WriteShape(Spool* spool, int style) const override;
    void WriteCoords(Spool*) const override {}
};

#endif
