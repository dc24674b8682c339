// The image map model: the area list and the default area.
#include "tez/base/Imagemap.h"

Imagemap::Imagemap()
    : style(kMapNone), selected(0), modified(0), inLink(0), areaCount(0), areas(nullptr), defaultArea(nullptr)
{
}

Imagemap::~Imagemap() { deleteAreas(); }

void Imagemap::deleteAreas()
{
    // The successor is read before the delete, since the link lies in the area destroyed.
    while (areas) {
        MapArea* next = areas->next;
        delete areas;
        areas = next;
    }
    delete defaultArea;
    defaultArea = nullptr;
    areaCount = 0;
}

MapArea* Imagemap::Area(int n) const
{
    if (n < 0)
        return nullptr;
    if (n == 0)
        return defaultArea;
    MapArea* a = areas;
    for (int i = 1; a && i < n; ++i)
        a = a->next;
    return a;
}

// The link that holds (or would hold) the n-th area of the list; for n past
// the end, the link at the end.
MapArea** Imagemap::linkTo(int n)
{
    // Working on the link instead of the area lets callers insert or unlink at the head without a
    // special case.
    MapArea** link = &areas;
    for (int i = 1; *link && i < n; ++i)
        link = &(*link)->next;
    return link;
}

int Imagemap::AddArea(MapArea* area) { return InsertArea(0, area); }

int Imagemap::InsertArea(int n, MapArea* area)
{
    if (!area)
        return 0;
    if (area->Type() == 0) {
        // Handing in the current default area again must not destroy it.
        if (defaultArea != area)
            delete defaultArea;
        defaultArea = area;
        area->next = nullptr;
        return 1;
    }
    // With three areas, n = 0 becomes 4, and linkTo(4) gives the third area's null next, so the
    // new area is appended.
    MapArea** link = linkTo(n <= 0 ? areaCount + 1 : n);
    area->next = *link;
    *link = area;
    ++areaCount;
    return 1;
}

int Imagemap::ReplaceArea(int n, MapArea* area)
{
    // linkTo would take an n below 1 for the head and replace the first area.
    if (!area || area->Type() == 0 || n < 1)
        return 0;
    MapArea** link = linkTo(n);
    MapArea* old = *link;
    if (!old)
        return 0;
    // The area already stands there; going on would delete it while still linked.
    if (old == area)
        return 1;
    area->next = old->next;
    *link = area;
    delete old;
    return 1;
}

int Imagemap::DeleteArea(int n)
{
    if (n < 1)
        return 0;
    MapArea** link = linkTo(n);
    MapArea* old = *link;
    if (!old)
        return 0;
    *link = old->next;
    delete old;
    --areaCount;
    // Later areas have moved down one number, so an old selection could name a different area.
    selected = 0;
    return 1;
}

int Imagemap::UnwritableArea(int writeStyle) const
{
    // Numbers start at 1, leaving 0 to mean that every listed area fits; the default area is not
    // tested.
    int n = 1;
    for (const MapArea* a = areas; a; a = a->next, ++n)
        if (!a->FitsStyle(writeStyle))
            return n;
    return 0;
}
