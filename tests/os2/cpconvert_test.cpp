#include <gtest/gtest.h>

#include "os2/text/cpconvert.h"
#include "os2nls.h"
#include "support/code_page.h"

#include <string>

namespace {

using os2::codePageToUtf8;
using os2::decodeChar;
using os2::utf8ToCodePage;

TEST(CodePageConversion, ShiftJisTextRoundTrips)
{
    // Kana, the first and last kanji of level 1 and one of level 2, a
    // full-width letter, half-width katakana, the page's backslash and tilde,
    // a trail byte equal to "\".
    const std::string sjis = "\x82\xA0\x83\x41\x88\x9F\x98\x72\xE0\x40\x82\x60 \xB1\xDF\\~\x95\x5C";
    const std::string utf8 = "\xE3\x81\x82\xE3\x82\xA2\xE4\xBA\x9C\xE8\x85\x95\xE6\xBC\xBE\xEF\xBC\xA1 "
                             "\xEF\xBD\xB1\xEF\xBE\x9F\\~\xE8\xA1\xA8";
    std::string out;
    EXPECT_TRUE(codePageToUtf8(QLM_CP_SJIS, sjis.data(), sjis.size(), &out));
    EXPECT_EQ(out, utf8);
    std::string back;
    EXPECT_TRUE(utf8ToCodePage(QLM_CP_SJIS, out.data(), out.size(), &back, 0));
    EXPECT_EQ(back, sjis);
}

TEST(CodePageConversion, EveryShiftJisCodeRoundTripsToTheSameCharacter)
{
    // The vendor extensions repeat some characters under a second code; those
    // come back under the converter's first choice, which reads the same.
    int assigned = 0;
    int exact = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (!os2::isSjisLeadByte(static_cast<unsigned char>(lead)) ||
                !os2::isSjisTrailByte(static_cast<unsigned char>(trail)))
                continue;
            char code[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            char32_t c;
            ASSERT_EQ(decodeChar(QLM_CP_SJIS, code, 2, &c), 2);
            if (c == 0xFFFD)
                continue;
            ++assigned;
            std::string utf8, back;
            ASSERT_TRUE(codePageToUtf8(QLM_CP_SJIS, code, 2, &utf8));
            ASSERT_TRUE(utf8ToCodePage(QLM_CP_SJIS, utf8.data(), utf8.size(), &back, 0)) << std::hex << lead << trail;
            char32_t again;
            ASSERT_EQ(decodeChar(QLM_CP_SJIS, back.data(), back.size(), &again), 2);
            EXPECT_EQ(again, c) << std::hex << lead << " " << trail;
            exact += back == std::string(code, 2);
        }
    }
    // JIS X 0208 alone has 6879 characters; every one of them is its own
    // first choice.
    EXPECT_GT(assigned, 7000);
    EXPECT_GT(exact, 6879);
}

TEST(CodePageConversion, SingleBytePageRoundTripsEveryByte)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    std::string utf8, back;
    EXPECT_TRUE(codePageToUtf8(QLM_CP_SBCS, all.data(), all.size(), &utf8));
    EXPECT_TRUE(utf8ToCodePage(QLM_CP_SBCS, utf8.data(), utf8.size(), &back, 0));
    EXPECT_EQ(back, all);

    struct Case { unsigned char byte; char32_t unicode; } cases[] = {
        {'A', U'A'}, {0x80, 0x20AC}, {0x85, 0x2026}, {0x9F, 0x0178}, {0x81, 0x0081}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case& k : cases) {
        char32_t c;
        char byte = static_cast<char>(k.byte);
        EXPECT_EQ(decodeChar(QLM_CP_SBCS, &byte, 1, &c), 1);
        EXPECT_EQ(c, k.unicode) << int(k.byte);
    }
}

TEST(CodePageConversion, CharactersOutsideThePageAreRefusedOrReplaced)
{
    const std::string greekAndKanji = "a\xCE\xB1\xE6\xBC\xA2";   // a, alpha, a kanji
    std::string out = "stale";
    EXPECT_FALSE(utf8ToCodePage(QLM_CP_SBCS, greekAndKanji.data(), greekAndKanji.size(), &out, 0));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(utf8ToCodePage(QLM_CP_SBCS, greekAndKanji.data(), greekAndKanji.size(), &out, '?'));
    EXPECT_EQ(out, "a??");
    EXPECT_TRUE(utf8ToCodePage(QLM_CP_SJIS, greekAndKanji.data(), greekAndKanji.size(), &out, 0));
    EXPECT_EQ(out, "a\x83\xBF\x8A\xBF");

    const std::string broken = "x\xC3(\xE3\x81";   // a cut two-byte and three-byte sequence
    EXPECT_FALSE(utf8ToCodePage(QLM_CP_SJIS, broken.data(), broken.size(), &out, '?'));
    EXPECT_EQ(out, "x?(?");
}

TEST(CodePageConversion, BytesThatAreNoCharacterBecomeReplacements)
{
    struct Case { std::string bytes; int length; } cases[] = {
        {"\x82", 1},          // a lead byte at the end
        {"\x82\x20", 1},      // a lead byte before a byte that is no trail
        {"\x85\x40", 2},      // a well-formed code the page leaves unassigned
        {"\xA0", 1},          // single bytes CP932 does not assign
        {"\xFD", 1},
    };
    for (const Case& k : cases) {
        char32_t c = 0;
        EXPECT_EQ(decodeChar(QLM_CP_SJIS, k.bytes.data(), k.bytes.size(), &c), k.length) << k.bytes;
        EXPECT_EQ(c, 0xFFFDu);
    }
    std::string out;
    EXPECT_FALSE(codePageToUtf8(QLM_CP_SJIS, "a\x82", 2, &out));
    EXPECT_EQ(out, "a\xEF\xBF\xBD");
}

TEST(CodePageConversion, TheProcessPageIsUsedWithoutOne)
{
    std::string out;
    {
        qlmtest::CodePageGuard page(QLM_CP_SJIS);
        codePageToUtf8("\x82\xA0", 2, &out);
        EXPECT_EQ(out, "\xE3\x81\x82");
    }
    qlmtest::CodePageGuard page(QLM_CP_SBCS);
    codePageToUtf8("\x82\xA0", 2, &out);
    EXPECT_EQ(out, "\xE2\x80\x9A\xC2\xA0");
}

} // namespace
