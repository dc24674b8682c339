/*
 * Checks how the process-wide code page steers character lengths, lead bytes and the answers of
 * DosQueryCp and DosQueryDBCSEnv. Each test first saves the current page in a guard and then
 * switches to the page it needs. The guard's destructor puts the old page back, so that one test's
 * choice does not leak into the next.
 */
#include <gtest/gtest.h>

#include "os2nls.h"

#include <cstdlib>
#include <cstring>

namespace {

// Has to be constructed before the page is switched, because it reads the page to restore at that
// moment.
struct CodePageGuard {
    ULONG saved = qlmCodePage();
    ~CodePageGuard() { qlmSetCodePage(saved); }
};

TEST(CodePage, CharLengthInShiftJis)
{
    CodePageGuard guard;
    qlmSetCodePage(QLM_CP_SJIS);
    // n limits the bytes that may be looked at. The result is 1 or 2, 0 at the NUL, or -1 when a
    // lead byte has no valid trail within n.
    struct Case { const char* bytes; size_t n; int expected; } cases[] = {
        {"a", 1, 1},
        {"", 1, 0},
        {"\x82\xA0", 2, 2},        // hiragana a
        {"\x88\x9F", 2, 2},        // kanji
        {"\xE0\x40", 2, 2},        // lead from the upper range, lowest trail
        {"\xFC\xFC", 2, 2},        // highest lead and trail
        {"\xB1", 1, 1},            // half-width katakana is single-byte
        {"\x82\x7F", 2, -1},       // 0x7F is no trail byte
        {"\x82\x3F", 2, -1},       // below the trail range
        {"\x82\xFD", 2, -1},       // above the trail range
        {"\x82", 2, -1},           // NUL trail
        {"\x82\xA0", 1, -1},       // the trail lies beyond n
        {"\x80", 1, 1},            // not a lead byte
        {"\xA0", 1, 1},
        {"\xFD", 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qlmCharLength(c.bytes, c.n), c.expected) << "bytes " << c.bytes;
    EXPECT_EQ(qlmMaxCharLength(), 2);
    EXPECT_TRUE(qlmIsDbcs());
}

TEST(CodePage, SingleBytePageHasNoLeadBytes)
{
    CodePageGuard guard;
    qlmSetCodePage(QLM_CP_SBCS);
    for (int b = 1; b < 256; ++b) {
        char s[2] = {static_cast<char>(b), 0};
        EXPECT_EQ(qlmCharLength(s, 2), 1) << b;
        EXPECT_FALSE(qlmIsLeadByte(static_cast<unsigned char>(b)));
    }
    EXPECT_EQ(qlmMaxCharLength(), 1);
}

TEST(CodePage, QueriesReportThePage)
{
    CodePageGuard guard;
    qlmSetCodePage(QLM_CP_SJIS);
    ULONG cp = 0, written = 0;
    ASSERT_EQ(DosQueryCp(sizeof cp, &cp, &written), NO_ERROR);
    EXPECT_EQ(cp, 932u);
    EXPECT_EQ(written, sizeof cp);
    EXPECT_NE(DosQueryCp(0, &cp, &written), NO_ERROR);

    char ranges[8];
    // The filler shows that the zero pair at the end was written by the call and was not there
    // before.
    std::memset(ranges, 0x55, sizeof ranges);
    COUNTRYCODE cc = {0, 0};
    ASSERT_EQ(DosQueryDBCSEnv(sizeof ranges, &cc, ranges), NO_ERROR);
    const unsigned char expected[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};
    EXPECT_EQ(std::memcmp(ranges, expected, sizeof expected), 0);
    // Three bytes cannot hold the two ranges and their closing zero pair, which take six.
    EXPECT_NE(DosQueryDBCSEnv(3, &cc, ranges), NO_ERROR);

    qlmSetCodePage(QLM_CP_SBCS);
    ASSERT_EQ(DosQueryDBCSEnv(sizeof ranges, &cc, ranges), NO_ERROR);
    EXPECT_EQ(ranges[0], 0);
    EXPECT_EQ(ranges[1], 0);
    ASSERT_EQ(DosQueryCp(sizeof cp, &cp, &written), NO_ERROR);
    EXPECT_EQ(cp, 1252u);
}

TEST(CodePage, UnknownPageFallsBackToSingleByte)
{
    CodePageGuard guard;
    qlmSetCodePage(437);
    EXPECT_EQ(qlmCodePage(), 1252u);
}

} // namespace
