// The Japanese code sets: classification, detection, the six conversions
// against iconv, round trips, and text cut short.
#include <gtest/gtest.h>

#include "cmd/qm/Codeset.h"
#include "cmd/qm/Kanji.h"

#include "support/tempdir.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Takes NUL-terminated text and gives back an array the caller must release with delete[], or
// null. Both results occur in the tests below, so a caller must check before reading.
typedef char* (*Conversion)(const char*);

struct Direction {
    const char* name;
    Conversion convert;
    int from;
    int to;
};

// The six entries are the ordered pairs of three sets, so every direction has its inverse in the
// table. The round-trip test relies on that: a direction added without its inverse would be
// skipped there without a failure.
const Direction kDirections[] = {
    {"JIS to EUC-JP", convertJisToEuc, kCodesetJis, kCodesetEuc},
    {"JIS to Shift-JIS", convertJisToSjis, kCodesetJis, kCodesetSjis},
    {"EUC-JP to Shift-JIS", convertEucToSjis, kCodesetEuc, kCodesetSjis},
    {"EUC-JP to JIS", convertEucToJis, kCodesetEuc, kCodesetJis},
    {"Shift-JIS to EUC-JP", convertSjisToEuc, kCodesetSjis, kCodesetEuc},
    {"Shift-JIS to JIS", convertSjisToJis, kCodesetSjis, kCodesetJis},
};

// The conversion of a copy of exactly the text's size, so that a read past
// its end is caught by the sanitizer build; "(null)" for a null result.
std::string convert(Conversion conversion, const std::string& text)
{
    // The extra byte holds the terminating NUL, the last byte a conversion may read. For the
    // one-byte input "\x81" the array has two bytes, so looking for a second byte beyond the NUL
    // leaves the allocation.
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    std::unique_ptr<char[]> result(conversion(copy.get()));
    // A std::string cannot be built from a null pointer. The marker also keeps a null result
    // distinct from an empty one, which the cut-text cases expect from different conversions.
    return result ? std::string(result.get()) : std::string("(null)");
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a filter program over the text; "" with a test failure when it fails.
std::string filter(const qlmtest::TempDir& dir, const std::string& command, const std::string& text)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the command opens the file. A named stream still open at the system call could leave the
    // program reading a partial input.
    std::ofstream(dir.file("in"), std::ios::binary) << text;
    std::string line = command + " < " + dir.file("in") + " > " + dir.file("out") + " 2>" + dir.file("err");
    // The shell's status is that of the command, and its error output was sent to a file so that
    // it can be quoted in the failure message.
    if (std::system(line.c_str()) != 0) {
        // This failure does not end the test. The caller goes on with an empty string, so a test
        // whose comparisons could still pass on little text needs its own check of the size.
        ADD_FAILURE() << command << " failed: " << readFile(dir.file("err"));
        return "";
    }
    return readFile(dir.file("out"));
}

std::string iconv(const qlmtest::TempDir& dir, const char* from, const char* to, const std::string& text)
{
    return filter(dir, std::string("iconv -f ") + from + " -t " + to, text);
}

// Every cell of JIS X 0208 in EUC-JP, a row per line, as iconv knows them
// (it drops the undefined cells), and ASCII lines without "\" and "~",
// which its Shift-JIS reads as yen and overline.
std::string jisX0208Text(const qlmtest::TempDir& dir)
{
    std::string grid;
    // An EUC-JP byte is the row or cell number plus 0xA0: row 16, cell 1 gives 0xB0 0xA1. The grid
    // offers 84 * 94 = 7896 pairs, undefined ones included.
    for (int row = 1; row <= 84; ++row) {
        for (int cell = 1; cell <= 94; ++cell) {
            grid += static_cast<char>(0xA0 + row);
            grid += static_cast<char>(0xA0 + cell);
        }
        grid += '\n';
    }
    // Without -c, iconv would stop with an error at the first undefined cell, and the filter would
    // return nothing.
    std::string text = filter(dir, "iconv -c -f EUC-JP -t EUC-JP", grid);
    for (int c = 0x20; c < 0x7F; ++c) {
        if (c != '\\' && c != '~')
            text += static_cast<char>(c);
    }
    text += "\r\n<P>The end.</P>\n";
    return text;
}

// Half-width katakana beside ASCII and kanji, in UTF-8.
const char kKanaText[] = "ｱｲｳ漢字ｴｵ\nabcｶﾞｷﾞ ｸ\n日本語ﾃｷｽﾄ。\nｰ｡｢｣､･ﾟ\n";

struct Texts {
    std::string jis, sjis, euc;
    // Any number other than the JIS and Shift-JIS ones selects the EUC-JP text, so a fourth set
    // would need its own branch here.
    const std::string& in(int set) const { return set == kCodesetJis ? jis : set == kCodesetSjis ? sjis : euc; }
};

// The three texts must hold the same characters. Each is both an input and the expected output of
// the two directions leading to it, and a mismatch is reported without stopping the remaining
// directions.
void expectAgreesWithIconv(const Texts& texts, const char* what)
{
    for (const Direction& d : kDirections)
        EXPECT_EQ(convert(d.convert, texts.in(d.from)), texts.in(d.to)) << d.name << " of " << what;
}

TEST(KanjiConvert, JisX0208AgreesWithIconvInEveryDirection)
{
    qlmtest::TempDir dir;
    ASSERT_TRUE(dir.ok());
    Texts texts;
    texts.euc = jisX0208Text(dir);
    // If the filter failed, only the ASCII tail would be left, and the comparisons could pass
    // without a single kanji. At two bytes each, about 6900 characters give some 13800 bytes, just
    // above this limit.
    ASSERT_GT(texts.euc.size(), 13000u);   // about 6900 characters
    texts.sjis = iconv(dir, "EUC-JP", "SHIFT_JIS", texts.euc);
    texts.jis = iconv(dir, "EUC-JP", "ISO-2022-JP", texts.euc);
    expectAgreesWithIconv(texts, "JIS X 0208");
}

TEST(KanjiConvert, HalfWidthKatakanaAgreeWithIconv)
{
    qlmtest::TempDir dir;
    ASSERT_TRUE(dir.ok());
    Texts texts;
    texts.sjis = iconv(dir, "UTF-8", "SHIFT_JIS", kKanaText);
    texts.euc = iconv(dir, "UTF-8", "EUC-JP", kKanaText);
    // Plain ISO-2022-JP has no half-width katakana, so iconv would refuse this text. The -3
    // variant announces them with ESC "(I", the escape the JIS cases below use as well.
    texts.jis = iconv(dir, "UTF-8", "ISO-2022-JP-3", kKanaText);
    expectAgreesWithIconv(texts, "half-width katakana");
    // The JIS text is 7-bit: no raw katakana byte went into it.
    for (char c : convert(convertSjisToJis, texts.sjis))
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST(KanjiConvert, RoundTripsInAllSixDirections)
{
    qlmtest::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string text = jisX0208Text(dir) + iconv(dir, "UTF-8", "EUC-JP", kKanaText);
    Texts texts;
    texts.euc = text;
    // The other two texts come from the conversions under test and not from iconv, so this test
    // shows that the directions undo each other. Whether the bytes are the right ones is for the
    // iconv comparisons to show.
    texts.sjis = convert(convertEucToSjis, text);
    texts.jis = convert(convertEucToJis, text);
    for (const Direction& there : kDirections) {
        for (const Direction& back : kDirections) {
            // Of the 36 combinations, six pass: each direction with the one that swaps its two
            // sets.
            if (back.from != there.to || back.to != there.from)
                continue;
            EXPECT_EQ(convert(back.convert, convert(there.convert, texts.in(there.from))), texts.in(there.from))
                << there.name << " and back";
        }
    }
}

TEST(KanjiConvert, JisEscapesComeBackNormalised)
{
    // ESC "$@" and ESC "(J" announce the same sets as ESC "$B" and ESC "(B".
    const std::string jis = "a\x1b$@\x30\x21\x1b(Jb\n\x1b$B\x46\x7C\x1b(B";
    const std::string sjis = convert(convertJisToSjis, jis);
    // The literal is split before "b" because a hex escape takes in every hex digit that follows:
    // "\x9fb" would be read as one oversized value.
    EXPECT_EQ(sjis, "a\x88\x9f" "b\n\x93\xfa");
    // Shift-JIS has no escapes, so the spelling used in the input is lost on the way. The
    // conversion back can write only its own, ESC "$B" and ESC "(B".
    EXPECT_EQ(convert(convertSjisToJis, sjis), "a\x1b$B\x30\x21\x1b(Bb\n\x1b$B\x46\x7C\x1b(B");
}

TEST(KanjiConvert, EucToJisEndsTheKanjiBeforeTheLineFeed)
{
    // The return to ASCII has to come before the line feed, so that a reader starting at the next
    // line is not left in the two-byte state.
    EXPECT_EQ(convert(convertEucToJis, "abc\xb0\xa1\n"), "abc\x1b$B\x30\x21\x1b(B\n");
}

TEST(KanjiConvert, CutAndStrayBytes)
{
    // The cases show two policies. Incomplete JIS is dropped: 0x30 0x21 0x30 gives one pair, 0xB0
    // 0xA1, and the odd 0x30 disappears. In the two 8-bit sets an unpaired byte is copied through,
    // so a page with damaged bytes keeps them.
    struct Case {
        Conversion convert;
        const char* in;
        const char* out;
    } cases[] = {
        // Escapes and pairs cut by the end of the text end the conversion.
        {convertJisToSjis, "a\x1b", "a"},
        {convertJisToSjis, "a\x1b$", "a"},
        {convertJisToEuc, "\x1b$B\x30\x21\x30", "\xb0\xa1"},
        {convertJisToEuc, "\x1b(I", ""},
        {convertJisToEuc, "\x1b(I\x31\x1b(Bx", "\x8e\xb1x"},
        // An escape of no known set leaves the state as it was.
        {convertJisToSjis, "\x1b$B\x30\x21\x1bXY\x30\x21", "\x88\x9f\x88\x9f"},
        // A lone lead byte, a stray 0xFF and 0x8E without katakana stay.
        {convertSjisToEuc, "\x81", "\x81"},
        {convertSjisToEuc, "\x81\x20x", "\x81\x20x"},
        {convertSjisToJis, "\x88\x9f\x81", "\x1b$B\x30\x21\x1b(B\x81"},
        {convertSjisToJis, "\xff", "\xff"},
        {convertEucToSjis, "\xb0", "\xb0"},
        {convertEucToSjis, "\xb0\xff", "\xb0\xff"},
        {convertEucToSjis, "\x8e", "\x8e"},
        {convertEucToJis, "\xb0", "\xb0"},
        {convertEucToJis, "\x8e\x41", "\x8e\x41"},
        // Shift-JIS pairs of the user-defined rows are kept whole.
        {convertSjisToEuc, "\xf0\xb1", "\xf0\xb1"},
        {convertSjisToJis, "\xf0\xb1", "\xf0\xb1"},
        // Nothing to convert.
        {convertJisToEuc, "", ""},
        {convertSjisToJis, "", "(null)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convert(c.convert, c.in), c.out) << "input " << ::testing::PrintToString(std::string(c.in));
    // Null is passed directly because the helper above would dereference it while copying.
    for (const Direction& d : kDirections)
        EXPECT_EQ(d.convert(nullptr), nullptr) << d.name;
}

TEST(KanjiClassify, ByteClassesAtTheirBoundaries)
{
    // The flags are compared for equality, so a class too many fails just as one missing does. The
    // bytes sit on both sides of the range edges: 0x9F can start a Shift-JIS pair, 0xA0 cannot,
    // and 0x7F belongs to no class.
    struct Case {
        int byte;
        unsigned char flags;
    } cases[] = {
        {0x00, 0},
        {0x20, 0},
        {0x21, kJisByte},
        {0x24, kJisByte | kJisAnnounce},
        {0x3F, kJisByte},
        {0x40, kJisByte | kJisAnnounce | kSjisSecond},
        {0x42, kJisByte | kJisAnnounce | kJisSingle | kSjisSecond},
        {0x48, kJisByte | kJisSingle | kSjisSecond},
        {0x4A, kJisByte | kJisSingle | kSjisSecond},
        {0x7E, kJisByte | kSjisSecond},
        {0x7F, 0},
        {0x80, kSjisSecond},
        {0x81, kSjisFirst | kSjisSecond},
        {0x9F, kSjisFirst | kSjisSecond},
        {0xA0, kSjisSecond},
        {0xA1, kSjisSecond | kEucFirst | kEucSecond},
        {0xDF, kSjisSecond | kEucFirst | kEucSecond},
        {0xE0, kSjisFirst | kSjisSecond | kEucFirst | kEucSecond},
        {0xFC, kSjisFirst | kSjisSecond | kEucFirst | kEucSecond},
        {0xFD, kEucFirst | kEucSecond},
        {0xFE, kEucFirst | kEucSecond},
        {0xFF, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kanjiClasses().flags[c.byte], c.flags) << std::hex << c.byte;
}

TEST(KanjiClassify, ClassOfAPosition)
{
    // The flags settle bytes that several sets share. 0x8E 0xB1 is a Shift-JIS pair with 0 but
    // EUC-JP katakana with 2; 0xB1 0xB1 is an EUC-JP pair with 0 but half-width katakana with 1.
    struct Case {
        const char* bytes;
        int flags;
        int expected;
    } cases[] = {
        {"", 0, kKanjiEnd},
        {"a", 0, kKanjiUndecided},
        {"\xe0\xa1", 0, kKanjiSjis},      // valid in both sets: Shift-JIS
        {"\xa1\xa1", 0, kKanjiEuc},
        {"\x88\x9f", 0, kKanjiSjis},
        {"\x1b$B", 0, kKanjiJis},
        {"\x1b@", 0, kKanjiJis},
        {"\xb1", 0, kKanjiKana},
        {"\xb1" "a", 0, kKanjiKana},
        {"\x1b(I", 0, kKanjiJisKana},
        {"\x1b(B", 0, kKanjiJisSingle},
        {"\x1b(J", 0, kKanjiJisSingle},
        {"\x1b(", 0, kKanjiUndecided},    // cut short: the NUL is not read past
        {"\x1b", 0, kKanjiUndecided},
        {"\x81", 0, kKanjiUndecided},     // a lead byte at the end
        {"\xff\xff", 0, kKanjiUndecided},
        {"\x8e\xb1", 0, kKanjiSjis},
        {"\x8e\xb1", 2, kKanjiEucKana},
        {"\xb1\xb1", 0, kKanjiEuc},
        {"\xb1\xb1", 1, kKanjiKana},
    };
    for (const Case& c : cases) {
        std::string text(c.bytes);
        std::unique_ptr<char[]> copy(new char[text.size() + 1]);
        std::memcpy(copy.get(), text.c_str(), text.size() + 1);
        EXPECT_EQ(kanjiClassify(nullptr, copy.get(), c.flags), c.expected) << ::testing::PrintToString(text);
    }
}

TEST(KanjiDetect, TheFirstTellingPositionDecides)
{
    // Order decides, not frequency: in the last case a lone 0xB1 comes first, so the answer is
    // katakana although a valid EUC-JP pair follows.
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"plain ASCII <P>", kKanjiEnd},
        {"", kKanjiEnd},
        {"<P>\x1b$B\x30\x21\x1b(B \x88\x9f", kKanjiJis},   // Shift-JIS bytes later do not count
        {"<P>\x88\x9f\xb0\xa1", kKanjiSjis},
        {"<P>\xb0\xa1\x88\x9f", kKanjiEuc},
        {"<P>\xb1 \xb0\xa1", kKanjiKana},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kanjiDetect(nullptr, c.text), c.expected) << ::testing::PrintToString(std::string(c.text));
}

TEST(KanjiConvert, ConvertsOnlyBetweenTwoDifferentSets)
{
    // The target set comes before the source set here, the reverse of the direction table. An
    // unknown source is detected from the text: 0x88 0x9F is found to be Shift-JIS and comes out
    // as 0xB0 0xA1.
    std::unique_ptr<char[]> euc(kanjiConvert(nullptr, "\x88\x9f", kCodesetEuc, kCodesetUnknown));
    ASSERT_NE(euc, nullptr);
    EXPECT_STREQ(euc.get(), "\xb0\xa1");
    EXPECT_EQ(kanjiConvert(nullptr, "\x88\x9f", kCodesetSjis, kCodesetSjis), nullptr);
    // With an unknown source, text that detection cannot assign to one of the three sets gives
    // null. Plain ASCII is one such case, a leading katakana byte the next.
    EXPECT_EQ(kanjiConvert(nullptr, "abc", kCodesetEuc, kCodesetUnknown), nullptr);
    EXPECT_EQ(kanjiConvert(nullptr, "\xb1 kana", kCodesetEuc, kCodesetUnknown), nullptr);
    EXPECT_EQ(kanjiConvert(nullptr, "\x88\x9f", kCodesetNone, kCodesetSjis), nullptr);
}

TEST(Codeset, ConvertsTheDetectedSetOrGivesTheTextItself)
{
    EXPECT_EQ(internalCodeset(), kCodesetSjis);
    // The detected number is 0 for plain ASCII and a katakana class where no single set was found.
    // In both cases the text comes back unconverted, even though a target was asked for.
    struct Case {
        const char* text;
        int target;
        int detected;
        const char* result;   // null: the text itself
    } cases[] = {
        {"plain", kCodesetSjis, 0, nullptr},
        {"\xb0\xa1", kCodesetSjis, kCodesetEuc, "\x88\x9f"},
        {"\x88\x9f", kCodesetSjis, kCodesetSjis, nullptr},
        {"\x88\x9f", kCodesetNone, kCodesetSjis, nullptr},
        {"\x88\x9f", kCodesetJis, kCodesetSjis, "\x1b$B\x30\x21\x1b(B"},
        {"\x1b$B\x30\x21", kCodesetEuc, kCodesetJis, "\xb0\xa1"},
        {"\xb1\x88\x9f", kCodesetEuc, kKanjiKana, nullptr},
        {"\x1b(I\x31", kCodesetSjis, kKanjiJisKana, nullptr},
    };
    for (const Case& c : cases) {
        std::string text(c.text);
        // No case expects -5, so a call that failed to store its finding would be noticed.
        int detected = -5;
        char* result = convertCodeset(&text[0], c.target, &detected);
        EXPECT_EQ(detected, c.detected) << ::testing::PrintToString(text);
        if (!c.result) {
            // The address is compared, not the contents: a caller tells from it whether there is a
            // new array to release. This pointer belongs to the string and must not be deleted.
            EXPECT_EQ(result, &text[0]) << ::testing::PrintToString(text);
            continue;
        }
        // This has to stop the test, because the delete[] below would otherwise be applied to the
        // string's own storage.
        ASSERT_NE(result, &text[0]) << ::testing::PrintToString(text);
        EXPECT_STREQ(result, c.result);
        delete[] result;
    }
    int detected = -5;
    EXPECT_EQ(convertCodeset(nullptr, kCodesetSjis, &detected), nullptr);
    EXPECT_EQ(detected, 0);
}

TEST(KanjiPair, ArithmeticMappingOfSomeCells)
{
    // Two JIS rows share one Shift-JIS lead byte. Odd row 0x4F takes the lower second bytes, 0x53
    // + 0x1F = 0x72; even row 0x50 starts at 0x21 + 0x7E = 0x9F. In the last case 0x60 + 0x1F
    // would be 0x7F, which is skipped, giving 0x80.
    struct Case {
        unsigned char j1, j2, s1, s2;
    } cases[] = {
        {0x21, 0x21, 0x81, 0x40},   // the ideographic space
        {0x30, 0x21, 0x88, 0x9F},   // the first kanji of level 1
        {0x4F, 0x53, 0x98, 0x72},   // the last of level 1
        {0x50, 0x21, 0x98, 0x9F},   // the first of level 2
        {0x74, 0x26, 0xEA, 0xA4},   // the last of level 2
        {0x5F, 0x60, 0xE0, 0x80},   // across the 0x7F gap of the second byte
    };
    for (const Case& c : cases) {
        // Both functions change their arguments in place, so they work on copies. The second call
        // starts from the first one's result and must restore the original pair.
        unsigned char a = c.j1, b = c.j2;
        jisToSjis(a, b);
        EXPECT_EQ(a, c.s1);
        EXPECT_EQ(b, c.s2);
        sjisToJis(a, b);
        EXPECT_EQ(a, c.j1);
        EXPECT_EQ(b, c.j2);
    }
}

} // namespace

namespace {

// Japanese pages, written here in UTF-8 and brought into each set by iconv.
const char* const kPages[] = {
    "<HTML><HEAD><TITLE>日本語のページ</TITLE></HEAD>\n<BODY><H1>ようこそ</H1>\n"
    "<P>これは漢字とひらがなとカタカナの文章です。</P></BODY></HTML>\n",
    "<HTML><BODY BGCOLOR=\"#FFFFFF\">\n<TABLE BORDER=1><TR><TH>品名<TH>価格\n"
    "<TR><TD>コンピュータ<TD>１２８，０００円\n<TR><TD>プリンタ<TD>４５，８００円\n</TABLE></BODY></HTML>\n",
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\n<HTML><HEAD><META NAME=\"Keywords\" CONTENT=\"editor\">\n"
    "</HEAD><BODY><A HREF=\"index.html\">Home</A> | <A HREF=\"news.html\">News</A>\n"
    "<P>最新の情報は、毎週月曜日に更新されます。お問い合わせは電子メールでどうぞ。</P>\n</BODY></HTML>\n",
    "<P>東京都千代田区の天気は晴れ、最高気温は二十五度の予想です。\n明日は全国的に雨が降るでしょう。</P>\n",
};

// The set nkf guesses for the text: its name mapped to our numbers.
int nkfGuess(const qlmtest::TempDir& dir, const std::string& text)
{
    std::string guess = filter(dir, "nkf --guess", text);
    // A search backwards from position 0 can match only at the start, so whatever nkf prints after
    // the name, such as the line end, does not matter.
    if (guess.rfind("ISO-2022-JP", 0) == 0)
        return kCodesetJis;
    if (guess.rfind("Shift_JIS", 0) == 0)
        return kCodesetSjis;
    if (guess.rfind("EUC-JP", 0) == 0)
        return kCodesetEuc;
    ADD_FAILURE() << "nkf guessed " << guess;
    return -1;
}

TEST(KanjiDetect, AgreesWithNkfOnJapanesePages)
{
    // The check comes before any filtering, since a missing program would otherwise be reported as
    // a failure for each text.
    if (std::system("command -v nkf >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "nkf is not installed (scripts/install-deps installs it)";
    qlmtest::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const char* sets[] = {"ISO-2022-JP", "SHIFT_JIS", "EUC-JP"};
    for (const char* page : kPages) {
        for (const char* set : sets) {
            std::string text = iconv(dir, "UTF-8", set, page);
            int guess = nkfGuess(dir, text);
            EXPECT_NE(guess, -1);
            // The guess is a codeset number and the detection a kanji class, so this comparison
            // needs the two numberings to agree for JIS, Shift-JIS and EUC-JP.
            EXPECT_EQ(kanjiDetect(nullptr, text.c_str()), guess) << set << ": " << page;
        }
    }
}

} // namespace
