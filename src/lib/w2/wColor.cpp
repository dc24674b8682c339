#include "w2/wColor.h"

#include "w2/wColorEntry.h"
#include "w2/wResources.h"

void wColor::fromRgb(wResources* resources, int red, int green, int blue)
{
    take(resources, resources ? resources->colorByRgb(red, green, blue) : nullptr);
}

ULONG wColor::rgb() const
{
    return entry() ? entry()->rgb() : 0;
}

LONG wColor::index() const
{
    return entry() ? entry()->index() : -5;
}

bool wColor::equal(const wColor& other) const
{
    return isValid() && other.isValid() && rgb() == other.rgb();
}
