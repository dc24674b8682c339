// How much of a text fits a width: word and character mode, the Japanese
// line-breaking rule, the first unbreakable unit, and broken double-byte
// text. Every text lies in an array of exactly its length, so that a read
// past it shows in the sanitizer build.
#include "text_fixture.h"

#include "tez/disp/FitText.h"
#include "tez/disp/Display.h"
#include "w2/wFontEntry.h"

#include <memory>

namespace {

using namespace disptest;

class FitText : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        page("<P>x</P>", 100);   // makes the resource manager; sets the kinsoku code set
        resources = displays.back()->resources();
    }
    wFont font(const char* family, int size = 16)
    {
        wFont f;
        f.fromAttributes(resources, 0, size, family);
        return f;
    }
    // fitText on an exact copy of the text.
    static int fit(const wFont& f, const std::string& text, int width, int* used, int word, int kinsoku)
    {
        std::unique_ptr<char[]> exact(new char[text.size()]);
        std::copy(text.begin(), text.end(), exact.get());
        return fitText(&f, exact.get(), int(text.size()), width, used, word, kinsoku);
    }
    static int unit(const wFont& f, const std::string& text, int* used)
    {
        std::unique_ptr<char[]> exact(new char[text.size()]);
        std::copy(text.begin(), text.end(), exact.get());
        return firstBreakUnit(&f, exact.get(), int(text.size()), used);
    }
    wResources* resources = nullptr;
};

// Shift-JIS: 漢 字 。 「 」 、
const std::string kKan = "\x8a\xbf";
const std::string kJi = "\x8e\x9a";
const std::string kMaru = "\x81\x42";
const std::string kOpen = "\x81\x75";
const std::string kClose = "\x81\x76";
const std::string kTen = "\x81\x41";

TEST_F(FitText, SingleByteTextInWordAndCharacterMode)
{
    const wFont f = font("Qlm Bitmap");
    ASSERT_EQ(f.textWidth("abc", 3), 3 * kCell);
    struct Case {
        const char* text;
        int width;
        int word;
        int kinsoku;
        int bytes;
        int used;
    };
    const Case cases[] = {
        {"abc", 0, 1, 1, 0, 0},
        {"abc", 1, 0, 0, 0, 0},
        {"abc", 2, 0, 0, 0, 0},                 // nothing is narrower than a cell
        {"abcdefghij", 40, 1, 0, 0, 0},         // a word wider than the line: the caller places it
        {"abcdefghij", 40, 0, 0, 4, 36},        // character mode takes the longest prefix
        {"abc def", 58, 1, 0, 4, 36},           // the blank stays on the line
        {"abc def", 58, 0, 0, 6, 54},
        {"abc def", 63, 1, 0, 7, 63},           // exactly as wide as the line
        {"abc def", 62, 1, 0, 4, 36},
        {"a b c d e", 40, 1, 0, 4, 36},
        {"ab", 100, 1, 0, 2, 18},               // short enough to be taken whole
        {"abc )", 40, 1, 1, 5, 40},             // ")" may not begin a line: pulled up, width capped
        {"abc )", 40, 1, 0, 4, 36},             // without the rule it goes down
        {"abc )", 40, 0, 1, 4, 36},             // character mode has no rule
        {"abc [x", 40, 1, 1, 4, 36},            // "[x" is one word: nothing to push
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" width " << c.width << " word " << c.word);
        int used = -1;
        EXPECT_EQ(fit(f, c.text, c.width, &used, c.word, c.kinsoku), c.bytes);
        EXPECT_EQ(used, c.used);
    }
    EXPECT_EQ(fitText(&f, "abc", 3, 100), 3);   // character mode by default; no used width asked
    EXPECT_EQ(fitText(nullptr, "abc", 3, 100), 0);
    EXPECT_EQ(fitText(&f, "abc", 0, 100), 0);
    wFont none;
    EXPECT_EQ(fitText(&none, "abc", 3, 100), 0);
}

TEST_F(FitText, TheFirstUnitIsAWordWithItsBlankOrOneDoubleByteCharacter)
{
    const wFont f = font("Qlm Bitmap");
    struct Case {
        const char* text;
        int bytes;
    };
    for (const Case& c : {Case{"abc def", 4}, {"abcdef", 6}, {" x", 1}, {"a", 1}}) {
        int used = -1;
        EXPECT_EQ(unit(f, c.text, &used), c.bytes) << c.text;
        EXPECT_EQ(used, c.bytes * kCell) << c.text;
    }
    EXPECT_EQ(firstBreakUnit(&f, "", 0, nullptr), 0);

    qlmtest::CodePageGuard cp(932);
    const wFont g = font("IPAGothic");
    EXPECT_EQ(unit(g, kKan + kJi, nullptr), 2);
    EXPECT_EQ(unit(g, "ab" + kKan + kJi, nullptr), 4);   // the word and the character that ends it
}

TEST_F(FitText, DoubleByteTextBreaksBetweenAnyTwoCharactersAndNeverInside)
{
    qlmtest::CodePageGuard cp(932);
    const wFont f = font("IPAGothic");
    const int full = f.textWidth(kKan.data(), 2);
    ASSERT_GT(full, 0);
    const std::string text = kKan + kJi + "ab" + kKan + kJi + kKan + " c" + kJi + kKan;
    for (int word = 0; word <= 1; ++word) {
        for (int width = 2; width < f.textWidth(text.data(), int(text.size())) + 3; ++width) {
            SCOPED_TRACE(testing::Message() << "width " << width << " word " << word);
            int used = -1;
            const int n = fit(f, text, width, &used, word, 0);
            ASSERT_LE(n, int(text.size()));
            EXPECT_EQ(used, f.textWidth(text.data(), n));
            EXPECT_LE(used, width);
            // A whole number of characters: n ends on a character boundary.
            int at = 0;
            while (at < n)
                at += (unsigned char)text[size_t(at)] >= 0x80 ? 2 : 1;
            EXPECT_EQ(at, n);
            if (!word && n < int(text.size())) {
                const int next = (unsigned char)text[size_t(n)] >= 0x80 ? 2 : 1;
                EXPECT_GT(f.textWidth(text.data(), n + next), width);   // nothing more would fit
            }
        }
    }
    // Between two double-byte characters is a break in word mode too.
    const std::string kanji = kKan + kJi + kKan + kJi;
    EXPECT_EQ(fit(f, kanji, 3 * full - 1, nullptr, 1, 0), 4);
}

TEST_F(FitText, TheJapaneseRuleMovesOneCharacterOverTheBreak)
{
    qlmtest::CodePageGuard cp(932);
    const wFont f = font("IPAGothic");
    const int full = f.textWidth(kKan.data(), 2);
    const int half = f.textWidth("a", 1);
    // Four full-width characters and some room: a line left with less than
    // 2 pixels free in word mode gives back its last unit.
    const int four = 4 * full + 3;
    struct Case {
        const char* what;
        std::string text;
        int width;
        int kinsoku;
        int bytes;
    };
    const Case cases[] = {
        {"。 is pulled up", kKan + kJi + kKan + kJi + kMaru + kKan, four, 1, 10},
        {"、 is pulled up", kKan + kJi + kKan + kJi + kTen + kKan, four, 1, 10},
        {"」 is pulled up", kKan + kJi + kKan + kJi + kClose + kKan, four, 1, 10},
        {"without the rule", kKan + kJi + kKan + kJi + kMaru + kKan, four, 0, 8},
        {"「 is pushed down", kKan + kJi + kKan + kOpen + kJi, four, 1, 6},
        {"「 without the rule", kKan + kJi + kKan + kOpen + kJi, four, 0, 8},
        {"( is pushed down", kKan + "(" + kJi + kKan, full + half + 3, 1, 2},
        {") is pulled up", kKan + kJi + ")" + kKan, 2 * full + 3, 1, 5},
        {"a nearly full line gives back its last unit", kKan + kJi + kKan + kJi + kKan, 4 * full + 1, 1, 6},
        {"the line-beginning rule decides alone", kKan + kJi + kKan + kOpen + ")" + kKan, four, 1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int used = -1;
        EXPECT_EQ(fit(f, c.text, c.width, &used, 1, c.kinsoku), c.bytes);
        EXPECT_LE(used, c.width);   // a character pulled up is not counted past the width
        EXPECT_EQ(used, std::min(c.width, f.textWidth(c.text.data(), c.bytes)));
        // Character mode never applies the rule.
        EXPECT_EQ(fit(f, c.text, c.width, nullptr, 0, 1), fit(f, c.text, c.width, nullptr, 0, 0));
    }
}

TEST_F(FitText, BrokenDoubleByteTextCountsByteByByte)
{
    qlmtest::CodePageGuard cp(932);
    const wFont f = font("IPAGothic");
    // A lead byte at the end, a lead byte whose next byte is no trail byte,
    // a lone trail-range byte.
    for (const std::string& text : {std::string("ab\x81"), std::string("\x81 abc"), kKan + "\x81" + "\x7f" + kJi,
                                    std::string("\x81\x81\x81\x81")}) {
        const int all = f.textWidth(text.data(), int(text.size()));
        for (int word = 0; word <= 1; ++word) {
            int last = 0;
            for (int width = 2; width < all + 20; ++width) {
                const int n = fit(f, text, width, nullptr, word, 1);
                ASSERT_LE(n, int(text.size()));
                ASSERT_GE(n, 0);
                if (!word) {
                    EXPECT_GE(n, last) << width;   // more room never takes less
                    last = n;
                }
            }
            EXPECT_EQ(fit(f, text, all + 20, nullptr, word, 1), int(text.size()));
        }
        EXPECT_GE(unit(f, text, nullptr), 1);
    }
}

TEST_F(FitText, ALongLineIsWalkedPastWhereAFixedBufferEnded)
{
    qlmtest::CodePageGuard cp(932);
    const wFont f = font("IPAGothic");
    const int n = f.entry()->nWidth();
    ASSERT_GT(n, 0);
    // The estimate walks width / n bytes; its last character is a
    // double-byte one across the byte where the marks once ended (512) and
    // across the end of the marks kept on the stack (256).
    for (int lead : {511, 255}) {
        SCOPED_TRACE(lead);
        const std::string text = std::string(size_t(lead), 'a') + kKan + std::string(100, 'b') + kJi;
        const int width = (lead + 1) * n;
        for (int word = 0; word <= 1; ++word) {
            int used = -1;
            const int bytes = fit(f, text, width, &used, word, 1);
            EXPECT_EQ(used, f.textWidth(text.data(), bytes));
            EXPECT_LE(used, width);
            EXPECT_GT(f.textWidth(text.data(), bytes + (bytes == lead ? 2 : 1)), width);
        }
    }
    // Word mode stepping back from far past the estimate.
    const std::string words = std::string(600, 'a') + " " + std::string(600, 'b');
    EXPECT_EQ(fit(f, words, f.textWidth(words.data(), 700), nullptr, 1, 1), 601);
}

} // namespace
