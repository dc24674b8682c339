/*
 * Fills colour handles with shared entries obtained from a resource manager and reads the colour
 * back through them. Both ways of filling end in take, where a null entry makes the handle
 * invalid; the readers test for that and return fixed values instead.
 */
#include "w2/wColor.h"

#include "w2/wColorEntry.h"
#include "w2/wResources.h"

#include <cstdlib>
#include <cstring>

namespace {

// Two commas, and no third.
bool isTriple(const char* text)
{
    int commas = 0;
    for (const char* p = text; *p; ++p)
        commas += *p == ',';
    return commas == 2;
}

} // namespace

void wColor::fromRgb(wResources* resources, int red, int green, int blue)
{
    take(resources, resources ? resources->colorByRgb(red, green, blue) : nullptr);
}

bool wColor::fromName(wResources* resources, const char* text)
{
    if (!resources || !text || !*text) {
        take(resources, nullptr);
        return false;
    }
    if (isTriple(text)) {
        // isTriple has ensured both commas, so strchr cannot return null here. "10,0x20,300" gives
        // 10, 32 and 44, since 300 & 0xFF is 44.
        const char* second = std::strchr(text, ',') + 1;
        const char* third = std::strchr(second, ',') + 1;
        long red = std::strtol(text, nullptr, 0);
        long green = std::strtol(second, nullptr, 0);
        long blue = std::strtol(third, nullptr, 0);
        fromRgb(resources, static_cast<int>(red & 0xFF), static_cast<int>(green & 0xFF),
                static_cast<int>(blue & 0xFF));
        return isValid();
    }
    take(resources, resources->colorByName(text));
    return isValid();
}

bool wColor::takeIfDifferent(const wColor* given, const wColor* fallback)
{
    if (!given || given->equal(*this))
        return false;
    *this = (given->isValid() || !fallback) ? *given : *fallback;
    return true;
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
    // Compares the RGB values, not the entries, so a named colour can equal one made from numbers.
    return isValid() && other.isValid() && rgb() == other.rgb();
}
