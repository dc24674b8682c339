/*
 * Translates between character reference names and byte values in both directions by scanning one
 * constant table from the top, so the order of its entries decides which name is given for a byte
 * that has several.
 */
#include "tez/base/EntityTable.h"

#include <cstring>

namespace {

struct Entity {
    const char* name;
    unsigned char byte;
};

// Where a byte has two spellings the lower-case one must stand first: entityName(60) stops at "lt"
// and never reaches "LT".
const Entity kEntities[] = {
    {"lt", 60}, {"LT", 60}, {"gt", 62}, {"GT", 62}, {"amp", 38}, {"AMP", 38},
    {"quot", 34}, {"QUOT", 34}, {"nbsp", 160}, {"NBSP", 160}, {"copy", 169}, {"reg", 174},
    {"Agrave", 192}, {"Aacute", 193}, {"Acirc", 194}, {"Atilde", 195}, {"Auml", 196},
    {"Aring", 197}, {"AElig", 198}, {"Ccedil", 199}, {"Egrave", 200}, {"Eacute", 201},
    {"Ecirc", 202}, {"Euml", 203}, {"Igrave", 204}, {"Iacute", 205}, {"Icirc", 206},
    {"Iuml", 207}, {"ETH", 208}, {"Ntilde", 209}, {"Ograve", 210}, {"Oacute", 211},
    {"Ocirc", 212}, {"Otilde", 213}, {"Ouml", 214}, {"Oslash", 216}, {"Ugrave", 217},
    {"Uacute", 218}, {"Ucirc", 219}, {"Uuml", 220}, {"Yacute", 221}, {"THORN", 222},
    {"szlig", 223}, {"agrave", 224}, {"aacute", 225}, {"acirc", 226}, {"atilde", 227},
    {"auml", 228}, {"aring", 229}, {"aelig", 230}, {"ccedil", 231}, {"egrave", 232},
    {"eacute", 233}, {"ecirc", 234}, {"euml", 235}, {"igrave", 236}, {"iacute", 237},
    {"icirc", 238}, {"iuml", 239}, {"eth", 240}, {"ntilde", 241}, {"ograve", 242},
    {"oacute", 243}, {"ocirc", 244}, {"otilde", 245}, {"ouml", 246}, {"oslash", 248},
    {"ugrave", 249}, {"uacute", 250}, {"ucirc", 251}, {"uuml", 252}, {"yacute", 253},
    {"thorn", 254}, {"yuml", 255},
};

static_assert(sizeof kEntities / sizeof kEntities[0] == 74, "74 named references");

} // namespace

int entityByte(const char* name, int n)
{
    // The longest names in the table, such as "Agrave", have six letters, so a longer run cannot
    // match.
    if (n <= 0 || n > 6)
        return -1;
    // The name need not end in a NUL; the last test rejects mere prefixes: "am" with n = 2 agrees
    // with "amp", but 'p' follows.
    for (const Entity& e : kEntities)
        if (e.name[0] == name[0] && std::strncmp(e.name, name, static_cast<size_t>(n)) == 0 && !e.name[n])
            return e.byte;
    return -1;
}

const char* entityName(int byte)
{
    // Bytes 215 and 247 have no entry and give null.
    for (const Entity& e : kEntities)
        if (e.byte == byte)
            return e.name;
    return nullptr;
}
