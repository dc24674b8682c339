#include "w2/wColorEntry.h"

wColorEntry* wColorEntry::fromRgb(int red, int green, int blue)
{
    wColorEntry* e = new wColorEntry;
    e->rgb_ = (static_cast<ULONG>(red & 0xFF) << 16) | (static_cast<ULONG>(green & 0xFF) << 8) |
              static_cast<ULONG>(blue & 0xFF);
    return e;
}
