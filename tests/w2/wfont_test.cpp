// Fonts: the choice of a face for a request, the sizes and metrics the
// handles report, measuring, and sharing entries through the font list.
#include "w2_fixture.h"

#include "../os2/gpi_fixture.h"
#include "support/code_page.h"
#include "support/pinned_fonts.h"
#include "w2/wFont.h"
#include "w2/wFontEntry.h"
#include "w2/wResources.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using gpitest::MemoryPS;
using qlmtest::CodePageGuard;

namespace {

// The font table as the desktop presentation space reports it.
std::vector<FONTMETRICS> fontTable()
{
    LONG none = 0;
    LONG total = GpiQueryFonts(wAppl::desktopPS(), QF_PUBLIC | QF_PRIVATE, nullptr, &none, sizeof(FONTMETRICS), nullptr);
    std::vector<FONTMETRICS> all(size_t(total > 0 ? total : 0));
    LONG asked = total;
    GpiQueryFonts(wAppl::desktopPS(), QF_PUBLIC | QF_PRIVATE, nullptr, &asked, sizeof(FONTMETRICS), all.data());
    return all;
}

const FONTMETRICS* tableFace(const std::vector<FONTMETRICS>& table, const char* face)
{
    for (const FONTMETRICS& fm : table)
        if (strcasecmp(fm.szFacename, face) == 0)
            return &fm;
    return nullptr;
}

std::string chosenFace(const wFont& f)
{
    return f.entry() && f.entry()->hasFont() ? f.entry()->metrics().szFacename : "(none)";
}

int resolution()
{
    LONG res = 0;
    DevQueryCaps(wAppl::workingDC(), CAPS_VERTICAL_FONT_RES, 1, &res);
    return int(res);
}

using Fonts = w2test::LayerTest;

TEST_F(Fonts, FontNamesGiveAFaceAndAPointSize)
{
    CodePageGuard page(QLM_CP_SBCS);
    const std::vector<FONTMETRICS> table = fontTable();
    wFont helv;
    ASSERT_TRUE(helv.fromName(res.get(), "10.Helv"));
    // The alias face named Helv, not merely a face of a family that matches.
    EXPECT_EQ(chosenFace(helv), "Helv");
    const FONTMETRICS* face = tableFace(table, "Helv");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(helv.entry()->fontAttrs().lMatch, face->lMatch);
    EXPECT_STREQ(helv.entry()->fontAttrs().szFacename, "Helv");
    EXPECT_EQ(helv.entry()->fontAttrs().usRecordLength, 56);
    EXPECT_STREQ(helv.entry()->fontName(), "10.Helv");
    EXPECT_STREQ(helv.entry()->faceName(), "Helv");
    EXPECT_EQ(helv.entry()->pointSize(), 10);
    EXPECT_EQ(helv.height(), (10 * resolution() + 36) / 72);
    // Attributes are the face's own: Helv is plain and proportional.
    EXPECT_EQ(helv.entry()->attributes(), 0);
    EXPECT_EQ(helv.entry()->fontAttrs().fsSelection, 0);

    wFont courier;
    courier.fromName(res.get(), "12.Courier Bold.more");
    EXPECT_EQ(chosenFace(courier), "Courier Bold");
    EXPECT_EQ(courier.entry()->attributes(), kFontFixed | kFontBold);
    EXPECT_EQ(courier.height(), (12 * resolution() + 36) / 72);
}

TEST_F(Fonts, AttributesChooseFamilyStyleAndPitch)
{
    CodePageGuard page(QLM_CP_SBCS);
    struct Case {
        int wanted;
        const char* family;
        const char* face;
        USHORT simulated;
    } cases[] = {
        {0, "DejaVu Serif", "DejaVu Serif", 0},
        {kFontBold, "DejaVu Serif", "DejaVu Serif Bold", 0},
        {kFontItalic, "DejaVu Serif", "DejaVu Serif", FATTR_SEL_ITALIC},   // no italic face: simulated
        {kFontBold | kFontItalic, "Liberation Serif", "Liberation Serif Bold Italic", 0},
        {kFontFixed, "Liberation Sans", "DejaVu Sans Mono", 0},           // pitch outweighs family
        {kFontFixed, "Courier", "Courier", 0},
        {kFontItalic, "times new roman", "Times New Roman Italic", 0},
        {0, nullptr, "System Proportional", 0},                            // the default family
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family ? c.family : "(no family)") + " " + std::to_string(c.wanted));
        wFont f;
        ASSERT_TRUE(f.fromAttributes(res.get(), c.wanted, 20, c.family));
        EXPECT_EQ(chosenFace(f), c.face);
        EXPECT_EQ(f.entry()->fontAttrs().fsSelection, c.simulated);
        EXPECT_EQ(f.height(), 20);
        EXPECT_EQ(f.entry()->pointSize(), 20 * 72 / resolution());
        EXPECT_TRUE(f.isOutline());
        EXPECT_FALSE(f.isDbcs());
        EXPECT_EQ(f.maxCharWidth(), 20);
        const FONTMETRICS& fm = f.entry()->metrics();
        EXPECT_EQ(f.ascent(), fm.lMaxAscender * 20 / (fm.lMaxAscender + fm.lMaxDescender));
        EXPECT_EQ(f.entry()->nWidth(), f.textWidth("n", 1));
        EXPECT_GT(f.entry()->nWidth(), 0);
    }
}

TEST_F(Fonts, BitmapStrikesAreChosenByTheirExtent)
{
    CodePageGuard page(QLM_CP_SBCS);
    const qlmtest::BitmapStrike& small = qlmtest::pinnedBitmapStrikes()[0];
    const qlmtest::BitmapStrike& large = qlmtest::pinnedBitmapStrikes()[1];
    const int smallExt = small.ascent + small.descent;
    const int largeExt = large.ascent + large.descent;
    struct Case {
        int pixels;
        const qlmtest::BitmapStrike* strike;
    } cases[] = {
        {smallExt, &small}, {largeExt, &large}, {smallExt + 1, &small}, {largeExt - 1, &large},
        {smallExt - 5, &small}, {largeExt + 5, &large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        wFont f;
        ASSERT_TRUE(f.fromAttributes(res.get(), 0, c.pixels, qlmtest::pinnedBitmapFamily()));
        ASSERT_TRUE(f.entry()->hasFont());
        const FONTMETRICS& fm = f.entry()->metrics();
        EXPECT_STREQ(fm.szFamilyname, qlmtest::pinnedBitmapFamily());
        EXPECT_EQ(fm.lMaxBaselineExt, c.strike->ascent + c.strike->descent);
        EXPECT_FALSE(f.isOutline());
        EXPECT_EQ(f.height(), c.pixels);   // as asked; the strike keeps its own size
        EXPECT_EQ(f.ascent(), c.strike->ascent);
        EXPECT_EQ(f.maxCharWidth(), c.strike->cell);
        EXPECT_EQ(f.textWidth("abc", 3), 3 * c.strike->cell);
        EXPECT_EQ(f.entry()->pointSize(), fm.sNominalPointSize / 10);
    }

    // A font name in points picks the strike nearest its pixel size,
    // and takes the strike's extent as its height.
    for (const qlmtest::BitmapStrike* s : {&small, &large}) {
        int ext = s->ascent + s->descent;
        int points = (ext * 72 + resolution() / 2) / resolution();
        std::string name = std::to_string(points) + "." + qlmtest::pinnedBitmapFamily();
        SCOPED_TRACE(name);
        wFont f;
        f.fromName(res.get(), name.c_str());
        EXPECT_EQ(f.entry()->metrics().lMaxBaselineExt, ext);
        EXPECT_EQ(f.height(), ext);
    }
}

TEST_F(Fonts, DoubleBytePagesChooseFacesThatCoverBoth)
{
    {
        CodePageGuard page(QLM_CP_SJIS);
        struct Case {
            const char* family;
            const char* dbFamily;
            const char* face;
        } cases[] = {
            {"Times New Roman", nullptr, "Times New Roman"},   // the alias, a Japanese face here
            {"DejaVu Sans", nullptr, "IPAPGothic"},            // not double-byte: a Japanese face instead
            {"DejaVu Sans", "IPAMincho", "IPAMincho"},
            {nullptr, "IPAPGothic", "IPAPGothic"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.family ? c.family : "-") + " / " + (c.dbFamily ? c.dbFamily : "-"));
            wFont f;
            ASSERT_TRUE(f.fromAttributes(res.get(), 0, 18, c.family, kFontFromFace, -1, c.dbFamily));
            EXPECT_EQ(chosenFace(f), c.face);
            EXPECT_TRUE(f.isDbcs());
            EXPECT_EQ(f.entry()->fontAttrs().fsType, FATTR_TYPE_MBCS);
        }
        // The double-byte size stands in for a missing single-byte size.
        wFont sized;
        sized.fromAttributes(res.get(), 0, -1, "Courier", kFontFromFace, 22, nullptr);
        EXPECT_EQ(sized.height(), 22);
        EXPECT_EQ(sized.maxCharWidth(), 22);
    }
    // The same request in a single-byte page (a manager of its own: the
    // program never changes its page, so entries are not kept per page).
    CodePageGuard page(QLM_CP_SBCS);
    wResources latinRes;
    latinRes.init();
    wFont latin;
    latin.fromAttributes(&latinRes, 0, 18, "DejaVu Sans", kFontFromFace, -1, "IPAMincho");
    EXPECT_EQ(chosenFace(latin), "DejaVu Sans");
    EXPECT_FALSE(latin.isDbcs());
}

TEST_F(Fonts, NoSizeMeansNoFont)
{
    wFont f;
    EXPECT_TRUE(f.fromAttributes(res.get(), kFontBold, 0, "Courier"));
    EXPECT_FALSE(f.entry()->hasFont());
    EXPECT_EQ(f.height(), 0);
    EXPECT_EQ(f.ascent(), 0);
    EXPECT_EQ(f.maxCharWidth(), 0);
    EXPECT_EQ(f.textWidth("abc", 3), 0);
    EXPECT_EQ(f.createLogFont(wAppl::desktopPS(), 200), GPI_ERROR);

    wFont invalid;
    EXPECT_FALSE(invalid.isValid());
    EXPECT_EQ(invalid.height(), 0);
    EXPECT_EQ(invalid.textWidth("abc", 3), 0);
    EXPECT_EQ(invalid.charsInWidth("abc", 3, 100), 0);
}

// The advance the canvas's presentation space draws equals what the font
// measures on the desktop space.
void expectMeasuredIsDrawn(wResources& resources, const char* family, int pixels, const std::string& text)
{
    SCOPED_TRACE(text);
    wFont f;
    ASSERT_TRUE(f.fromAttributes(&resources, 0, pixels, family));
    MemoryPS m(600, 60);
    ASSERT_EQ(f.createLogFont(m.ps(), 1), FONT_MATCH);
    GpiSetCharSet(m.ps(), 1);
    SIZEF box = {MAKEFIXED(pixels, 0), MAKEFIXED(pixels, 0)};
    GpiSetCharBox(m.ps(), &box);
    POINTL start = {3, 20};
    ASSERT_EQ(GpiCharStringAt(m.ps(), &start, LONG(text.size()), text.data()), GPI_OK);
    POINTL after;
    GpiQueryCurrentPosition(m.ps(), &after);
    const int width = f.textWidth(text.data(), int(text.size()));
    EXPECT_GT(width, 0);
    EXPECT_EQ(after.x - start.x, width);
    // Every prefix that charsInWidth gives is whole characters that fit.
    EXPECT_EQ(f.charsInWidth(text.data(), int(text.size()), width), int(text.size()));
    GpiSetCharSet(m.ps(), 0);
    GpiDeleteSetId(m.ps(), 1);
}

TEST_F(Fonts, MeasuredWidthIsTheDrawnAdvance)
{
    {
        CodePageGuard page(QLM_CP_SBCS);
        expectMeasuredIsDrawn(*res, "Times New Roman", 17, "Quillmere: W.A.V.E. fjord \xE9t\xE9");
        expectMeasuredIsDrawn(*res, "Courier", 13, "int main() { return 0; }");
    }
    CodePageGuard page(QLM_CP_SJIS);
    // "Japanese text" and kana in Shift-JIS, mixed with ASCII.
    expectMeasuredIsDrawn(*res, "Helv", 16, "\x93\xfa\x96\x7b\x8c\xea text \x82\xa0\x82\xa2\x83\x41");
}

TEST_F(Fonts, CharsInWidthKeepsDoubleByteCharactersWhole)
{
    CodePageGuard page(QLM_CP_SJIS);
    wFont f;
    ASSERT_TRUE(f.fromAttributes(res.get(), 0, 16, "Helv"));
    // a, two kanji (one with a "\" trail byte), b, kana.
    const std::string s = "a\x88\x9F\x95\x5C" "b\x82\xa0";
    std::vector<int> starts;   // where each character begins, and the end
    for (size_t i = 0; i < s.size(); i += size_t(qlmCharLength(s.data() + i, s.size() - i)))
        starts.push_back(int(i));
    starts.push_back(int(s.size()));
    const int total = f.textWidth(s.data(), int(s.size()));
    for (int width = 0; width <= total + 2; ++width) {
        SCOPED_TRACE(width);
        int n = f.charsInWidth(s.data(), int(s.size()), width);
        EXPECT_NE(std::find(starts.begin(), starts.end(), n), starts.end());
        EXPECT_LE(f.textWidth(s.data(), n), width);
        if (n < int(s.size())) {
            int next = *std::upper_bound(starts.begin(), starts.end(), n);
            EXPECT_GT(f.textWidth(s.data(), next), width);
        }
    }
    // A length that cuts a double-byte character leaves it out; so does the
    // text's end.
    EXPECT_EQ(f.charsInWidth(s.data(), 2, total), 1);
    EXPECT_EQ(f.charsInWidth("a\x88", 5, total), 1);
    EXPECT_EQ(f.charsInWidth(s.data(), int(s.size()), -1), 0);
}

TEST_F(Fonts, EqualRequestsShareOneEntry)
{
    wFont a, b, c, d;
    a.fromName(res.get(), "10.Helv");
    b.fromName(res.get(), "10.HELV");
    EXPECT_TRUE(a.equal(b));
    EXPECT_EQ(a.entry()->refCount, 2);
    c.fromAttributes(res.get(), kFontBold, 16, "Courier");
    d.fromAttributes(res.get(), kFontBold, 16, "Courier");
    EXPECT_TRUE(c.equal(d));
    wFont e, g, h;
    e.fromAttributes(res.get(), kFontBold, 16, "courier");   // families compare exactly
    g.fromAttributes(res.get(), kFontBold, 16, nullptr);
    h.fromAttributes(res.get(), kFontBold, 16, "Courier", kFontFromFace, 20, nullptr);
    EXPECT_FALSE(c.equal(e));
    EXPECT_FALSE(c.equal(g));
    EXPECT_FALSE(c.equal(h));
    wFont copy(c);
    EXPECT_TRUE(copy.equal(c));
    EXPECT_EQ(c.entry()->refCount, 3);
}

TEST_F(Fonts, TheEleventhRequestSweepsUnreferencedEntries)
{
    const int base = res->fontCount();   // the default font, referenced
    wFont keep;
    keep.fromAttributes(res.get(), 0, 30, "Courier");
    for (int px = 10; px < 10 + wResources::kFontLimit - 2 - base + 1; ++px) {
        wFont f;
        f.fromAttributes(res.get(), 0, px, "Helv");
    }
    ASSERT_EQ(res->fontCount(), wResources::kFontLimit);
    // Released entries stay until the list is full and a new one comes.
    wFont again;
    again.fromAttributes(res.get(), 0, 10, "Helv");
    EXPECT_EQ(again.entry()->refCount, 1);
    EXPECT_EQ(res->fontCount(), wResources::kFontLimit);
    again = wFont();
    wFont eleventh;
    eleventh.fromAttributes(res.get(), 0, 40, "Helv");
    // Left: the default font, the one kept and the new one.
    EXPECT_EQ(res->fontCount(), 3);
    EXPECT_TRUE(keep.isValid());
    EXPECT_EQ(keep.height(), 30);
    EXPECT_GT(keep.textWidth("x", 1), 0);
}

TEST_F(Fonts, ReleasedEntriesGiveBackTheirLogicalFont)
{
    // More fonts made and dropped than there are logical font ids: each
    // entry destroyed by a sweep frees its id.
    for (int i = 0; i < 300; ++i) {
        wFont f;
        ASSERT_TRUE(f.fromAttributes(res.get(), i % 8, 10 + i % 31, i % 2 ? "Helv" : "Courier"));
        ASSERT_NE(f.entry()->logicalFontId(), 0) << i;
    }
}

TEST_F(Fonts, WithEveryLogicalFontIdTakenFontsStillMeasure)
{
    std::vector<wFont> held;
    wFont last;
    for (int px = 8; px < 8 + 2 * LCID_MAX && !last.isValid(); ++px) {
        for (int wanted = 0; wanted < 8; ++wanted) {
            wFont f;
            ASSERT_TRUE(f.fromAttributes(res.get(), wanted, px, "Helv"));
            if (f.entry()->logicalFontId() == 0) {
                last = f;
                break;
            }
            held.push_back(f);
        }
    }
    ASSERT_TRUE(last.isValid());
    EXPECT_GE(held.size(), size_t(LCID_MAX) - 1);
    MemoryPS m(8, 8);
    ASSERT_EQ(last.createLogFont(m.ps(), 1), FONT_MATCH);
    GpiSetCharSet(m.ps(), 1);
    SIZEF box = {MAKEFIXED(last.height(), 0), MAKEFIXED(last.height(), 0)};
    GpiSetCharBox(m.ps(), &box);
    POINTL text[TXTBOX_COUNT];
    ASSERT_TRUE(GpiQueryTextBox(m.ps(), 9, "Quillmere", TXTBOX_COUNT, text));
    EXPECT_EQ(last.textWidth("Quillmere", 9), text[TXTBOX_CONCAT].x);
    EXPECT_GT(last.entry()->nWidth(), 0);
}

// Run in a child process: QLG_FONT is read once per process.
int preferredFamilyChild()
{
    setenv("QLG_FONT", "DejaVu Serif", 1);
    CodePageGuard page(QLM_CP_SBCS);
    wAppl appl;
    appl.init();
    wResources res;
    res.init();
    wFont plain, helv, courier;
    plain.fromAttributes(&res, 0, 16, nullptr);
    // A face asked for by name still wins: 1000 against 999.
    helv.fromName(&res, "12.Helv");
    courier.fromAttributes(&res, kFontFixed, 16, "Courier");
    return chosenFace(plain) == "DejaVu Serif" && chosenFace(helv) == "Helv" && chosenFace(courier) == "Courier";
}

TEST(FontsDeathTest, TheEnvironmentsFamilyIsPreferred)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(preferredFamilyChild() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// Run in a child process with a serif bold face installed besides the
// pinned fonts, one whose family sorts before all of theirs: requests
// without a family still take the default family, in the style asked.
// Whatever differs is written to standard error.
int extraFaceChild()
{
    const std::string conf = qlmtest::PinnedFonts::withExtraFace(
        "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf", "Aldine Serif", "Aldine Serif Bold");
    if (conf.empty())
        return std::fprintf(stderr, "no configuration\n"), 1;
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    CodePageGuard page(QLM_CP_SBCS);
    wAppl appl;
    appl.init();
    wResources res;
    res.init();
    int failures = 0;
    // The extra face is the first bold face of the table: the one every
    // bold request without a family took.
    const std::vector<FONTMETRICS> table = fontTable();
    const auto firstBold = std::find_if(table.begin(), table.end(),
                                        [](const FONTMETRICS& fm) { return fm.fsSelection & FM_SEL_BOLD; });
    if (firstBold == table.end() || std::strcmp(firstBold->szFacename, "Aldine Serif Bold") != 0)
        failures += std::fprintf(stderr, "the extra face is not the first bold face\n") > 0;
    const struct {
        int wanted;
        const char* face;
    } cases[] = {
        {0, "System Proportional"},
        {kFontBold, "System Proportional Bold"},
        {kFontItalic, "System Proportional Italic"},
        {kFontBold | kFontItalic, "System Proportional Bold Italic"},
    };
    for (const auto& c : cases) {
        wFont f;
        f.fromAttributes(&res, c.wanted, 16, nullptr);
        if (chosenFace(f) != c.face)
            failures += std::fprintf(stderr, "%d: %s, not %s\n", c.wanted, chosenFace(f).c_str(), c.face) > 0;
    }
    // So is a font name whose face is not installed; the extra face is
    // there to be had by its own name and by its family.
    wFont unknown, byName;
    unknown.fromName(&res, "12.No Such Face");
    if (chosenFace(unknown) != "System Proportional")
        failures += std::fprintf(stderr, "unknown face: %s\n", chosenFace(unknown).c_str()) > 0;
    byName.fromName(&res, "12.Aldine Serif Bold");
    if (chosenFace(byName) != "Aldine Serif Bold")
        failures += std::fprintf(stderr, "by name: %s\n", chosenFace(byName).c_str()) > 0;
    wFont named;
    named.fromAttributes(&res, kFontBold, 16, "Aldine Serif");
    if (chosenFace(named) != "Aldine Serif Bold")
        failures += std::fprintf(stderr, "by family: %s\n", chosenFace(named).c_str()) > 0;
    return failures;
}

TEST(FontsDeathTest, ARequestWithoutAFamilyTakesTheDefaultFamilyWhateverElseIsInstalled)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(extraFaceChild() ? 1 : 0), ::testing::ExitedWithCode(0), "");
}

} // namespace
