/*
 * Translates colour names into the platform's colour indexes by searching a constant table from
 * the top.
 */
#include "w2/wColorNames.h"

#include <cstring>

namespace {

struct ColorName {
    const char* name;
    LONG index;
};

// Both spellings of gray are listed with the same index, since the search knows no aliases.
const ColorName kColorNames[] = {
    {"black", CLR_BLACK},
    {"white", CLR_WHITE},
    {"gray", CLR_PALEGRAY},
    {"grey", CLR_PALEGRAY},
    {"blue", CLR_BLUE},
    {"red", CLR_RED},
    {"pink", CLR_PINK},
    {"green", CLR_GREEN},
    {"cyan", CLR_CYAN},
    {"yellow", CLR_YELLOW},
    {"darkgray", CLR_DARKGRAY},
    {"darkgrey", CLR_DARKGRAY},
    {"darkblue", CLR_DARKBLUE},
    {"darkred", CLR_DARKRED},
    {"darkpink", CLR_DARKPINK},
    {"darkgreen", CLR_DARKGREEN},
    {"darkcyan", CLR_DARKCYAN},
    {"brown", CLR_BROWN},
};

} // namespace

LONG wColorNameIndex(const char* name)
{
    // The name must not be null, as strcmp reads it; "Red" does not match "red" and ends in
    // CLR_ERROR.
    for (const ColorName& c : kColorNames)
        if (std::strcmp(c.name, name) == 0)
            return c.index;
    return CLR_ERROR;
}
