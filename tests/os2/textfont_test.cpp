#include <gtest/gtest.h>

#include "os2/text/fonttable.h"
#include "os2/text/textfont.h"
#include "os2nls.h"
#include "support/code_page.h"
#include "support/pinned_fonts.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace {

using os2::CoverageMask;
using os2::FontTable;
using os2::TextFont;

using qlmtest::CodePageGuard;

TextFont* fontOf(const char* face, int em, bool bold = false, bool italic = false)
{
    const os2::FontEntry* e = FontTable::get().byFaceName(face, em);
    if (!e)
        return nullptr;
    return TextFont::get(*e, em, em, bold, italic);
}

// Coverage by device pixel, so masks drawn apart can be laid over each other.
using Coverage = std::map<std::pair<int, int>, int>;

void addMask(const CoverageMask& m, Coverage* out)
{
    for (int r = 0; r < m.height; ++r)
        for (int c = 0; c < m.width; ++c)
            if (m.at(c, r)) {
                int& v = (*out)[{m.left + c, m.top - r}];
                v = std::max(v, int(m.at(c, r)));
            }
}

int at(const Coverage& c, int x, int y)
{
    auto it = c.find({x, y});
    return it == c.end() ? 0 : it->second;
}

Coverage rendered(TextFont* f, const std::string& s, int x, int y, unsigned lines = 0)
{
    CoverageMask m;
    f->render(s.data(), s.size(), x, y, lines, os2::TextClip(), &m);
    Coverage c;
    addMask(m, &c);
    return c;
}

struct Sample {
    ULONG codePage;
    const char* face;
    int em;
    bool bold;
    bool italic;
    std::string text;
};

const Sample kSamples[] = {
    {QLM_CP_SBCS, "Helv", 13, false, false, "Quillmere: fifty-five WAVES, \x80 9.95"},
    {QLM_CP_SBCS, "Times New Roman", 27, true, false, "Typography AVAWAY fi ffl"},
    {QLM_CP_SBCS, "Courier", 16, false, true, "int main() { return 0; }"},
    {QLM_CP_SBCS, "Qlm Bitmap", 13, true, false, "Box of boxes"},
    {QLM_CP_SJIS, "Helv", 16, false, false, "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6 and ABC \xB1\xB2"},
    {QLM_CP_SJIS, "Times New Roman", 20, true, true, "\x96\xbe\x92\xa9\x91\xcc\x82\xc5\x82\xb7"},
};

TEST(TextFont, CharactersAreDrawnWhereTheMeasuredPositionsSay)
{
    for (const Sample& s : kSamples) {
        CodePageGuard page(s.codePage);
        SCOPED_TRACE(std::string(s.face) + " " + std::to_string(s.em));
        TextFont* f = fontOf(s.face, s.em, s.bold, s.italic);
        ASSERT_NE(f, nullptr);
        std::vector<LONG> pos;
        LONG advance = f->layout(s.text.data(), s.text.size(), &pos);
        ASSERT_EQ(pos.size(), s.text.size() + 1);
        EXPECT_EQ(pos.back(), advance);

        // Each character drawn alone at its measured position gives the same
        // pixels as the whole string, and the advances add up (no kerning).
        Coverage pieces;
        LONG sum = 0;
        for (size_t i = 0; i < s.text.size();) {
            size_t len = 1;
            while (i + len < s.text.size() && pos[i + len] == pos[i])
                ++len;
            CoverageMask m;
            f->render(s.text.data() + i, len, 7 + pos[i], 5, 0, os2::TextClip(), &m);
            addMask(m, &pieces);
            sum += f->advance(s.text.data() + i, len);
            i += len;
        }
        EXPECT_EQ(sum, advance);
        EXPECT_EQ(pieces, rendered(f, s.text, 7, 5));
        EXPECT_FALSE(pieces.empty());
    }
}

TEST(TextFont, AStringDrawnAfterAnotherStartsAtItsMeasuredEnd)
{
    for (const Sample& s : kSamples) {
        CodePageGuard page(s.codePage);
        TextFont* f = fontOf(s.face, s.em, s.bold, s.italic);
        ASSERT_NE(f, nullptr);
        // Cut at a character boundary near the middle.
        std::vector<LONG> pos;
        f->layout(s.text.data(), s.text.size(), &pos);
        size_t cut = s.text.size() / 2;
        while (cut > 0 && pos[cut] == pos[cut - 1])
            --cut;
        std::string a = s.text.substr(0, cut), b = s.text.substr(cut);
        Coverage joined = rendered(f, a, -3, 40);
        for (const auto& [p, v] : rendered(f, b, -3 + f->advance(a.data(), a.size()), 40)) {
            int& j = joined[p];
            j = std::max(j, v);
        }
        EXPECT_EQ(joined, rendered(f, s.text, -3, 40)) << s.face;
    }
}

TEST(TextFont, TheUnderlineSpansExactlyTheMeasuredWidth)
{
    for (const Sample& s : kSamples) {
        CodePageGuard page(s.codePage);
        TextFont* f = fontOf(s.face, s.em, s.bold, s.italic);
        ASSERT_NE(f, nullptr);
        const FONTMETRICS& fm = f->metrics();
        LONG advance = f->advance(s.text.data(), s.text.size());
        // The lowest row of the underline and the top row of the strike-out
        // are full from the start to the measured end, and the pixels just
        // beyond either end are what they are without the lines.
        Coverage plain = rendered(f, s.text, 0, 0);
        Coverage lined = rendered(f, s.text, 0, 0, os2::kUnderline | os2::kStrikeOut);
        const int underRow = -fm.lUnderscorePosition - (fm.lUnderscoreSize - 1);
        const int strikeRow = fm.lStrikeoutPosition;
        for (int row : {underRow, strikeRow}) {
            for (int x = 0; x < advance; ++x)
                EXPECT_EQ(at(lined, x, row), 255) << s.face << " row " << row << " x " << x;
            EXPECT_EQ(at(lined, advance, row), at(plain, advance, row)) << s.face;
            EXPECT_EQ(at(lined, -1, row), at(plain, -1, row)) << s.face;
        }
    }
}

TEST(TextFont, PositionsNeverSplitADoubleByteCharacter)
{
    CodePageGuard page(QLM_CP_SJIS);
    TextFont* f = fontOf("Helv", 16);
    ASSERT_NE(f, nullptr);
    // A, hiragana a, a kanji whose trail byte is "\", half-width katakana,
    // and a lead byte cut off at the end.
    const std::string s = "A\x82\xA0\x95\x5C\xB1\x82";
    std::vector<LONG> pos;
    f->layout(s.data(), s.size(), &pos);
    ASSERT_EQ(pos.size(), 8u);
    EXPECT_EQ(pos[2], pos[1]);
    EXPECT_EQ(pos[4], pos[3]);
    for (size_t i : {1u, 3u, 5u, 6u, 7u})
        EXPECT_GT(pos[i], pos[i - 1 - (i == 3 || i == 5)]) << i;
    // A full-width character advances about an em, a half-width one half.
    EXPECT_NEAR(pos[3] - pos[1], 16, 1);
    EXPECT_NEAR(pos[6] - pos[5], 8, 1);
}

TEST(TextFont, CharactersTheFaceLacksComeFromAnotherFace)
{
    CodePageGuard page(QLM_CP_SJIS);
    TextFont* latin = fontOf("Liberation Sans", 16);
    TextFont* gothic = fontOf("IPAPGothic", 16);
    ASSERT_NE(latin, nullptr);
    ASSERT_NE(gothic, nullptr);
    const TextFont::Glyph& kana = latin->glyph(0x3042);
    const TextFont::Glyph& missing = latin->glyph(0x0378);   // assigned nowhere: the face's own box
    EXPECT_GT(kana.width, 0);
    EXPECT_NE(kana.coverage, missing.coverage);
    EXPECT_NEAR(kana.advance, 16, 1);
    EXPECT_GT(missing.advance, 0);
    // Control characters take no room and draw nothing.
    EXPECT_EQ(latin->glyph(U'\t').advance, 0);
    EXPECT_EQ(latin->glyph(0).width, 0);
}

long ink(const Coverage& c)
{
    long sum = 0;
    for (const auto& [p, v] : c)
        sum += v;
    return sum;
}

// The mean x of the ink in a band of rows.
double inkCentre(const Coverage& c, int yFrom, int yTo)
{
    double sum = 0, weight = 0;
    for (const auto& [p, v] : c)
        if (p.second >= yFrom && p.second <= yTo) {
            sum += p.first * double(v);
            weight += v;
        }
    return weight ? sum / weight : 0;
}

TEST(TextFont, SimulatedBoldAndItalicChangeTheGlyphs)
{
    CodePageGuard page(QLM_CP_SJIS);   // the Japanese faces have no bold or italic of their own
    const std::string s = "\x93\xfa\x96\x7b Il";
    TextFont* plain = fontOf("IPAPGothic", 24);
    TextFont* bold = fontOf("IPAPGothic", 24, true);
    TextFont* italic = fontOf("IPAPGothic", 24, false, true);
    TextFont* aliasBold = fontOf("Helv Bold", 24);
    ASSERT_TRUE(plain && bold && italic && aliasBold);
    EXPECT_EQ(rendered(aliasBold, s, 0, 0), rendered(bold, s, 0, 0));   // the alias simulates alike

    EXPECT_GT(ink(rendered(bold, s, 0, 0)), ink(rendered(plain, s, 0, 0)) * 11 / 10);
    EXPECT_GT(bold->advance(s.data(), s.size()), plain->advance(s.data(), s.size()));
    EXPECT_TRUE(bold->metrics().fsSelection & FM_SEL_BOLD);

    // Slanted: the top of the glyphs moves right against their foot, the
    // advance stays.
    Coverage up = rendered(plain, s, 0, 0), slanted = rendered(italic, s, 0, 0);
    double upShift = inkCentre(up, 14, 20) - inkCentre(up, 1, 6);
    double slantShift = inkCentre(slanted, 14, 20) - inkCentre(slanted, 1, 6);
    EXPECT_GT(slantShift - upShift, 2.0);
    EXPECT_EQ(italic->advance(s.data(), s.size()), plain->advance(s.data(), s.size()));
    EXPECT_TRUE(italic->metrics().fsSelection & FM_SEL_ITALIC);
}

TEST(TextFont, BitmapGlyphsAreDrawnAsTheyAre)
{
    CodePageGuard page(QLM_CP_SBCS);
    for (const qlmtest::BitmapStrike& strike : qlmtest::pinnedBitmapStrikes()) {
        const int height = strike.ascent + strike.descent;
        TextFont* f = fontOf(qlmtest::pinnedBitmapFamily(), height);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->metrics().lMaxBaselineExt, height);
        EXPECT_EQ(f->ascent(), strike.ascent);
        EXPECT_EQ(f->advance("AB", 2), 2 * strike.cell);
        // The box of "A": columns 1 to cell - 2, from the row over the
        // baseline up two rows short of the ascent, edges full, inside empty.
        Coverage c = rendered(f, "A", 0, 0);
        Coverage expected;
        const int top = strike.ascent - 2;
        for (int y = 1; y <= top; ++y)
            for (int x = 1; x <= strike.cell - 2; ++x)
                if (y == 1 || y == top || x == 1 || x == strike.cell - 2)
                    expected[{x, y}] = 255;
        EXPECT_EQ(c, expected) << height;
        // Simulated bold thickens the box to the right by one column.
        TextFont* bold = fontOf(qlmtest::pinnedBitmapFamily(), height, true);
        Coverage b = rendered(bold, "A", 0, 0);
        EXPECT_EQ(at(b, strike.cell - 1, top - 3), 255);
        EXPECT_EQ(at(b, 2, top - 3), 255);
        EXPECT_EQ(bold->advance("A", 1), strike.cell + 1);
    }
}

TEST(TextFont, MetricsAtASizeScaleWithIt)
{
    CodePageGuard page(QLM_CP_SBCS);
    TextFont* small = fontOf("Times New Roman", 12);
    TextFont* large = fontOf("Times New Roman", 36);
    ASSERT_TRUE(small && large);
    EXPECT_EQ(small->metrics().lEmHeight, 12);
    EXPECT_EQ(large->metrics().lEmHeight, 36);
    for (TextFont* f : {small, large}) {
        const FONTMETRICS& m = f->metrics();
        EXPECT_EQ(m.lMaxBaselineExt, m.lMaxAscender + m.lMaxDescender);
        EXPECT_GE(m.lMaxBaselineExt, m.lEmHeight);
        EXPECT_STREQ(m.szFacename, "Times New Roman");
        EXPECT_EQ(m.lMatch, FontTable::get().byFaceName("Times New Roman", 0)->metrics.lMatch);
    }
    EXPECT_NEAR(large->metrics().lMaxBaselineExt, 3 * small->metrics().lMaxBaselineExt, 3);
    const char* s = "measured at three sizes";
    EXPECT_NEAR(large->advance(s, std::strlen(s)), 3 * small->advance(s, std::strlen(s)), 12);
}

} // namespace
