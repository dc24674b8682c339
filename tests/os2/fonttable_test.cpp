/*
 * Checks the font table against the pinned test fonts: the metrics of outline and bitmap entries,
 * lookup by match number and by face name, and the aliases that give programs' familiar face names
 * to installed faces. What the table holds depends on the code page, so a test creates its
 * CodePageGuard before it calls FontTable::get() and reads the entries while the guard lives.
 * Installed faces and aliases sit in one list and can share a font file; the alias flag tells them
 * apart. The alias checks serve both pages through expectAliases, which is told which kind of page
 * is set.
 */
#include <gtest/gtest.h>

#include "os2/text/fonttable.h"
#include "os2nls.h"
#include "support/code_page.h"
#include "support/pinned_fonts.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace {

using os2::FontEntry;
using os2::FontTable;

using qlmtest::CodePageGuard;

// Resolves links and relative parts, so that a pinned file's path can be compared as text with the
// path an entry holds. The C library allocates the result, so free releases it, after its text has
// been copied into the returned string. A path that cannot be resolved comes back unchanged.
std::string realPath(const std::string& path)
{
    std::unique_ptr<char, decltype(&std::free)> p(realpath(path.c_str(), nullptr), &std::free);
    return p ? p.get() : path;
}

bool contains(const char* s, const char* word) { return std::strstr(s, word) != nullptr; }

// The match is on the exact text of the path, so callers pass one that has been through realPath.
// Aliases are skipped because they carry the file of the face they draw with. The result points
// into the table's own entries and is null when no installed face uses the file.
const FontEntry* installedEntryOf(const FontTable& table, const std::string& file)
{
    for (const FontEntry& e : table.entries())
        if (!e.alias && e.file == file)
            return &e;
    return nullptr;
}

TEST(FontTable, EveryPinnedFaceHasOneSaneEntry)
{
    CodePageGuard page(QLM_CP_SBCS);
    const FontTable& table = FontTable::get();
    for (const std::string& file : qlmtest::pinnedFontFiles()) {
        SCOPED_TRACE(file);
        // Counting first guarantees that the lookup below has an entry to dereference, and that a
        // file is not entered twice.
        int count = 0;
        for (const FontEntry& e : table.entries())
            count += !e.alias && e.file == realPath(file);
        ASSERT_EQ(count, 1);
        const FontEntry& e = *installedEntryOf(table, realPath(file));
        const FONTMETRICS& fm = e.metrics;
        EXPECT_TRUE(e.outline());
        EXPECT_EQ(fm.fsDefn, FM_DEFN_OUTLINE);
        EXPECT_GT(std::strlen(fm.szFamilyname), 0u);
        EXPECT_LT(std::strlen(fm.szFacename), size_t(FACESIZE));
        EXPECT_EQ(std::strncmp(fm.szFacename, fm.szFamilyname, std::strlen(fm.szFamilyname)), 0)
            << fm.szFacename << " / " << fm.szFamilyname;
        EXPECT_EQ(fm.lEmHeight, FontTable::kNominalEmHeight);
        // Tenths of a point: 120 is 12 points, or 120 * 96 / 720 = 16 pixels at 96 dpi.
        EXPECT_EQ(fm.sNominalPointSize, 120);
        EXPECT_EQ(fm.lMaxBaselineExt, fm.lMaxAscender + fm.lMaxDescender);
        EXPECT_GE(fm.lMaxBaselineExt, fm.lEmHeight);
        EXPECT_GT(fm.lMaxAscender, fm.lXHeight);
        EXPECT_GT(fm.lXHeight, 0);
        EXPECT_GT(fm.lAveCharWidth, 0);
        EXPECT_LE(fm.lAveCharWidth, fm.lMaxCharInc);
        // Underscore positions count downwards from the baseline and strikeout positions upwards,
        // so the first must end within the descent and the second lie inside the ascent.
        EXPECT_LE(fm.lUnderscorePosition + fm.lUnderscoreSize, fm.lMaxDescender);
        EXPECT_GT(fm.lStrikeoutPosition, 0);
        EXPECT_LT(fm.lStrikeoutPosition, fm.lMaxAscender);

        // Styles and pitch as the names say.
        bool bold = contains(fm.szFacename, "Bold");
        bool italic = contains(fm.szFacename, "Italic") || contains(fm.szFacename, "Oblique");
        EXPECT_EQ((fm.fsSelection & FM_SEL_BOLD) != 0, bold);
        EXPECT_EQ((fm.fsSelection & FM_SEL_ITALIC) != 0, italic);
        EXPECT_EQ(fm.usWeightClass >= 6, bold);
        // The IPA names are compared whole, because the proportional IPAPGothic and IPAPMincho
        // must not count as fixed.
        bool fixed = contains(fm.szFamilyname, "Mono") || std::strcmp(fm.szFamilyname, "IPAGothic") == 0 ||
                     std::strcmp(fm.szFamilyname, "IPAMincho") == 0;
        EXPECT_EQ((fm.fsType & FM_TYPE_FIXED) != 0, fixed);
        EXPECT_EQ(fm.fsType & (FM_TYPE_DBCS | FM_TYPE_MBCS), 0);
        // The fixed IPA faces are left out: they mix half-width and full-width characters, so
        // their average and widest advances need not agree.
        if (fixed && !contains(fm.szFamilyname, "IPA")) {
            EXPECT_EQ(fm.lAveCharWidth, fm.lMaxCharInc);
        }
    }
}

TEST(FontTable, BitmapStrikesAreEntriesOfTheirOwnSize)
{
    CodePageGuard page(QLM_CP_SBCS);
    const FontTable& table = FontTable::get();
    size_t found = 0;
    for (const qlmtest::BitmapStrike& s : qlmtest::pinnedBitmapStrikes()) {
        for (const FontEntry& e : table.entries()) {
            if (std::strcmp(e.metrics.szFamilyname, qlmtest::pinnedBitmapFamily()) != 0 ||
                e.metrics.lMaxBaselineExt != s.ascent + s.descent)
                continue;
            ++found;
            EXPECT_FALSE(e.outline());
            EXPECT_EQ(e.metrics.fsDefn & FM_DEFN_OUTLINE, 0);
            EXPECT_STREQ(e.metrics.szFacename, qlmtest::pinnedBitmapFamily());
            EXPECT_EQ(e.metrics.lMaxAscender, s.ascent);
            EXPECT_EQ(e.metrics.lMaxDescender, s.descent);
            EXPECT_EQ(e.metrics.lMaxCharInc, s.cell);
            EXPECT_EQ(e.metrics.lAveCharWidth, s.cell);
            EXPECT_TRUE(e.metrics.fsType & FM_TYPE_FIXED);
            // The point size is a whole number of tenths, so converting it back to pixels is
            // inexact: 13 pixels are 97.5 tenths, and a stored 98 gives 13.07.
            EXPECT_NEAR(e.metrics.sNominalPointSize * 96.0 / 720, s.ascent + s.descent, 0.5);
        }
    }
    EXPECT_EQ(found, qlmtest::pinnedBitmapStrikes().size());

    // By face name, the strike nearest the asked extent.
    const qlmtest::BitmapStrike& small = qlmtest::pinnedBitmapStrikes()[0];
    const qlmtest::BitmapStrike& large = qlmtest::pinnedBitmapStrikes()[1];
    const int smallExt = small.ascent + small.descent;
    const int largeExt = large.ascent + large.descent;
    EXPECT_EQ(table.byFaceName("qlm bitmap", largeExt)->metrics.lMaxBaselineExt, largeExt);
    // One pixel above the small strike is still nearest to it as long as the two heights differ by
    // more than two. Beyond the largest strike, the largest is the answer.
    EXPECT_EQ(table.byFaceName("Qlm Bitmap", smallExt + 1)->metrics.lMaxBaselineExt, smallExt);
    EXPECT_EQ(table.byFaceName("Qlm Bitmap", largeExt + 10)->metrics.lMaxBaselineExt, largeExt);
}

TEST(FontTable, MatchNumbersAreUniqueAndFindTheirEntry)
{
    for (ULONG cp : {QLM_CP_SBCS, QLM_CP_SJIS}) {
        CodePageGuard page(cp);
        const FontTable& table = FontTable::get();
        std::set<LONG> seen;
        for (const FontEntry& e : table.entries()) {
            EXPECT_NE(e.metrics.lMatch, 0);
            EXPECT_TRUE(seen.insert(e.metrics.lMatch).second) << e.metrics.szFacename;
            // Addresses are compared, not contents: a number has to lead back to the very entry
            // that carries it.
            EXPECT_EQ(table.byMatch(e.metrics.lMatch), &e);
        }
        EXPECT_EQ(table.byMatch(0), nullptr);
        EXPECT_EQ(table.byMatch(static_cast<LONG>(table.entries().size()) + 1), nullptr);
    }
}

struct AliasCase {
    const char* name;
    const char* singleByteFamily;   // the installed family it stands for
    const char* doubleByteFamily;
    bool fixed;
};
// With four styles to a name, these nine rows become 36 lookups in a page.
const AliasCase kAliasCases[] = {
    {"System Proportional", "Liberation Sans", "IPAPGothic", false},
    {"Helv", "Liberation Sans", "IPAPGothic", false},
    {"Helvetica", "Liberation Sans", "IPAPGothic", false},
    {"WarpSans", "Liberation Sans", "IPAPGothic", false},
    {"Times New Roman", "Liberation Serif", "IPAPMincho", false},
    {"Tms Rmn", "Liberation Serif", "IPAPMincho", false},
    {"Courier", "Liberation Mono", "IPAGothic", true},
    {"System VIO", "Liberation Mono", "IPAGothic", true},
    {"System Monospaced", "Liberation Mono", "IPAGothic", true},
};

// The caller sets the code page first, and doubleByte has to agree with it. A failed ASSERT leaves
// this function but not the calling test.
void expectAliases(bool doubleByte)
{
    const FontTable& table = FontTable::get();
    static const char* const suffixes[] = {"", " Bold", " Italic", " Bold Italic"};
    static const USHORT styles[] = {0, FM_SEL_BOLD, FM_SEL_ITALIC, FM_SEL_BOLD | FM_SEL_ITALIC};
    for (const AliasCase& k : kAliasCases) {
        const char* target = doubleByte ? k.doubleByteFamily : k.singleByteFamily;
        // The suffixes and styles run in step: index 3 pairs " Bold Italic" with both selection
        // bits.
        for (int s = 0; s < 4; ++s) {
            std::string face = std::string(k.name) + suffixes[s];
            SCOPED_TRACE(face);
            const FontEntry* a = table.byFaceName(face.c_str(), 0);
            ASSERT_NE(a, nullptr);
            EXPECT_TRUE(a->alias);
            EXPECT_STREQ(a->metrics.szFamilyname, k.name);
            EXPECT_STREQ(a->metrics.szFacename, face.c_str());
            EXPECT_EQ(a->metrics.fsSelection, styles[s]);
            EXPECT_EQ((a->metrics.fsType & FM_TYPE_FIXED) != 0, k.fixed);
            EXPECT_EQ((a->metrics.fsType & FM_TYPE_DBCS) != 0, doubleByte);
            // The face it draws with: the target family's face of that style
            // where there is one, else its plain face with the style simulated.
            const FontEntry* base = nullptr;
            for (const FontEntry& e : table.entries())
                if (!e.alias && e.file == a->file)
                    base = &e;
            ASSERT_NE(base, nullptr);
            EXPECT_STREQ(base->metrics.szFamilyname, target);
            USHORT own = base->metrics.fsSelection;
            // A style is simulated just where it is asked for and the base face lacks it: " Bold
            // Italic" over an upright bold face expects synthBold false and synthItalic true.
            EXPECT_EQ(a->synthBold, (styles[s] & FM_SEL_BOLD) && !(own & FM_SEL_BOLD));
            EXPECT_EQ(a->synthItalic, (styles[s] & FM_SEL_ITALIC) && !(own & FM_SEL_ITALIC));
            // Simulation can add a style but not take one away, so a plain alias resting on a bold
            // face fails here.
            EXPECT_EQ(own & ~styles[s], 0);
            EXPECT_EQ(a->metrics.lMaxBaselineExt, base->metrics.lMaxBaselineExt);
        }
    }
    ASSERT_NE(table.defaultFont(), nullptr);
    EXPECT_STREQ(table.defaultFont()->metrics.szFacename, "System Proportional");
}

TEST(FontTable, AliasesGiveTheProgramsFaceNamesToInstalledFaces)
{
    CodePageGuard page(QLM_CP_SBCS);
    expectAliases(false);
    // Names compare without case.
    EXPECT_EQ(FontTable::get().byFaceName("HELV bold", 0), FontTable::get().byFaceName("Helv Bold", 0));
}

TEST(FontTable, InShiftJisAliasesAndJapaneseFacesAreDoubleByte)
{
    CodePageGuard page(QLM_CP_SJIS);
    expectAliases(true);
    for (const FontEntry& e : FontTable::get().entries()) {
        // The aliases count as Japanese because in this page they stand for IPA faces; the
        // remaining faces must stay unflagged even though the page is double-byte.
        bool japanese = e.alias || std::strncmp(e.metrics.szFamilyname, "IPA", 3) == 0;
        EXPECT_EQ((e.metrics.fsType & FM_TYPE_DBCS) != 0, japanese) << e.metrics.szFacename;
    }
}

TEST(FontTable, SingleByteTableFlagsNoFaceDoubleByte)
{
    CodePageGuard page(QLM_CP_SBCS);
    for (const FontEntry& e : FontTable::get().entries())
        EXPECT_EQ(e.metrics.fsType & (FM_TYPE_DBCS | FM_TYPE_MBCS), 0) << e.metrics.szFacename;
}

} // namespace
