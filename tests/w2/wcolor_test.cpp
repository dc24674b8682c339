// Colour texts: names, hexadecimal digits and three numbers.
#include "w2_fixture.h"

#include "w2/wColor.h"
#include "w2/wColorEntry.h"

#include <os2gpi.h>

namespace {

struct ColorCase {
    const char* text;
    ULONG rgb;
    LONG index;
};

const ColorCase kColorCases[] = {
    {"#fff", 0xFFFFFF, CLR_FALSE},
    {"#FFF", 0xFFFFFF, CLR_FALSE},
    {"#f80", 0xFF8800, CLR_FALSE},
    {"#ff0000", 0xFF0000, CLR_FALSE},
    {"#FfA0b1", 0xFFA0B1, CLR_FALSE},
    {"#123456789", 0x124578, CLR_FALSE},     // three digits keep their top 8 bits
    {"#1234567890ab", 0x125690, CLR_FALSE},
    {"ff0000", 0xFF0000, CLR_FALSE},         // digits without the hash sign
    {"#12345", 0, CLR_FALSE},                // not 3, 6, 9 or 12 digits
    {"#ggg", 0, CLR_FALSE},
    {"#", 0, CLR_FALSE},
    {"Red", 0, CLR_FALSE},                   // names are lower case, and R is no digit
    {"red", 0xFF0000, CLR_RED},
    {"black", 0x000000, CLR_BLACK},
    {"white", 0xFFFFFF, CLR_WHITE},
    {"gray", 0xCCCCCC, CLR_PALEGRAY},
    {"grey", 0xCCCCCC, CLR_PALEGRAY},
    {"pink", 0xFF00FF, CLR_PINK},
    {"darkgreen", 0x008000, CLR_DARKGREEN},
    {"brown", 0x808000, CLR_BROWN},
    {"#red", 0, CLR_FALSE},                  // a hash sign is never a name
    {"0xd3,0xb5,0xb5", 0xD3B5B5, CLR_FALSE},
    {"10, 020,0x30", 0x0A1030, CLR_FALSE},   // decimal, octal, hexadecimal
    {"300,-1,256", 0x2CFF00, CLR_FALSE},     // modulo 256
    {"1,2,3,4", 0, CLR_FALSE},               // three commas: a name, and not one
};

using ColorTexts = w2test::LayerTest;

TEST_F(ColorTexts, NamesDigitsAndNumbers)
{
    for (const ColorCase& c : kColorCases) {
        SCOPED_TRACE(c.text);
        wColor color;
        EXPECT_TRUE(color.fromName(res.get(), c.text));
        EXPECT_EQ(color.rgb(), c.rgb);
        EXPECT_EQ(color.index(), c.index);
        EXPECT_EQ(color.red(), int(c.rgb >> 16));
        EXPECT_EQ(color.green(), int(c.rgb >> 8 & 0xFF));
        EXPECT_EQ(color.blue(), int(c.rgb & 0xFF));
    }
}

TEST_F(ColorTexts, NoTextGivesAnInvalidColour)
{
    wColor c;
    c.fromName(res.get(), "red");
    EXPECT_FALSE(c.fromName(res.get(), ""));
    EXPECT_FALSE(c.isValid());
    EXPECT_FALSE(c.fromName(res.get(), nullptr));
    EXPECT_FALSE(c.fromName(nullptr, "red"));
    EXPECT_FALSE(c.isValid());
    EXPECT_EQ(c.rgb(), 0u);
    EXPECT_EQ(c.index(), CLR_FALSE);
}

TEST_F(ColorTexts, EqualMeansTheSameRgb)
{
    wColor named, hex, rgb, other;
    named.fromName(res.get(), "red");
    hex.fromName(res.get(), "#ff0000");
    rgb.fromRgb(res.get(), 255, 0, 0);
    other.fromRgb(res.get(), 254, 0, 0);
    EXPECT_TRUE(named.equal(hex));
    EXPECT_TRUE(hex.equal(rgb));
    EXPECT_FALSE(rgb.equal(other));
    EXPECT_NE(named.index(), rgb.index());
}

} // namespace
