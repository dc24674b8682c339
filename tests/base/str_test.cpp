/*
 * Checks a string class that owns its text and never exposes a null pointer, treating null input
 * as empty. The tests build, assign, append, slice, compare and change case, with extra weight on
 * sources that alias the target's own buffer. The case tests set a code page first, because
 * ToUpper and ToLower depend on it to tell double-byte characters from single bytes.
 */
#include <gtest/gtest.h>

#include "tez/base/Str.h"

#include "support/code_page.h"

#include <cstring>
#include <string>

namespace {

void expectText(const Str& s, const char* text)
{
    // ASSERT leaves only this helper, which is enough to keep the string comparison below from
    // working on null.
    ASSERT_NE(s.Text(), nullptr);
    EXPECT_STREQ(s.Text(), text);
    EXPECT_EQ(s.Length(), static_cast<int>(std::strlen(text)));
    EXPECT_EQ(static_cast<const char*>(s), s.Text());
}

TEST(Str, ConstructionNeverGivesNullText)
{
    expectText(Str(), "");
    expectText(Str(nullptr), "");
    expectText(Str(nullptr, 4), "");
    expectText(Str("abcdef", 3), "abc");
    // The count is an upper bound: copying stops at the NUL after two characters.
    expectText(Str("ab", 5), "ab");
    expectText(Str("abc", 0), "");
    expectText(Str(-42), "-42");
    expectText(Str(0), "0");
    expectText(Str(2147483647), "2147483647");
    // Written as a subtraction because 2147483648 does not fit an int. The conversion has to cope
    // with a value whose negation overflows.
    expectText(Str(-2147483647 - 1), "-2147483648");
}

TEST(Str, CopiesAreDeep)
{
    Str a("hello");
    Str b(a);
    b[0] = 'j';
    expectText(a, "hello");
    expectText(b, "jello");
    Str c;
    c = a;
    EXPECT_NE(c.Text(), a.Text());
    expectText(c, "hello");
}

TEST(Str, AssignmentFromItselfAndItsOwnText)
{
    Str s("abc");
    const Str& alias = s;
    s = alias;
    expectText(s, "abc");
    s = s.Text();
    expectText(s, "abc");
    s = s.Text() + 1;   // a pointer into the old text: copied before the free
    expectText(s, "bc");
    s = static_cast<const char*>(nullptr);
    expectText(s, "");
}

TEST(Str, Appending)
{
    Str s("ab");
    s += 'c';
    s += '\0';
    s += static_cast<const char*>(nullptr);
    s += "";
    s += Str();
    expectText(s, "abc");
    s += Str("de");
    s += "f";
    expectText(s, "abcdef");
    // The source is the buffer being extended, so its six characters must still be readable if the
    // append moves the text to new storage.
    s += s;
    expectText(s, "abcdefabcdef");
    expectText(Str("x") + Str("yz"), "xyz");
    expectText(Str() + Str(), "");
}

TEST(Str, SubStr)
{
    Str s("abcde");
    // A range must lie wholly inside the text or the result is empty, not clipped: 2 + 3 = 5 is
    // accepted for "abcde", while 3 + 3 = 6 gives "" instead of "de".
    struct Case { int pos, count; const char* expected; } cases[] = {
        {2, 3, "cde"}, {0, 5, "abcde"}, {0, 0, ""}, {3, 3, ""}, {-1, 1, ""}, {5, 0, ""}, {6, 0, ""}, {1, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(s.SubStr(c.pos, c.count).Text(), c.expected) << c.pos << "," << c.count;
}

TEST(Str, Compare)
{
    EXPECT_EQ(Str("abc").Compare("abc"), 0);
    EXPECT_LT(Str("abc").Compare("abd"), 0);
    EXPECT_GT(Str("abd").Compare(Str("abc")), 0);
    EXPECT_NE(Str("ab").Compare("abc"), 0);
    EXPECT_NE(Str("abc").Compare("ab"), 0);
    EXPECT_NE(Str("\xff").Compare("\x7f"), 0);   // differences are never truncated to 0
    EXPECT_EQ(Str("").Compare(static_cast<const char*>(nullptr)), 0);
    // Against null, a text that isn't empty gives exactly 1, not just some positive value.
    EXPECT_EQ(Str("x").Compare(static_cast<const char*>(nullptr)), 1);
}

TEST(Str, CompareNoCase)
{
    EXPECT_EQ(Str("ABC").CompareNoCase("abc"), 0);
    EXPECT_NE(Str("ABC").CompareNoCase("abcd"), 0);
    EXPECT_NE(Str("abcd").CompareNoCase(Str("ABC")), 0);
    EXPECT_NE(Str("ABC").CompareNoCase("abd"), 0);
    EXPECT_EQ(Str("").CompareNoCase(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(Str("a").CompareNoCase(static_cast<const char*>(nullptr)), 1);
    EXPECT_EQ(Str::CompareNoCase("Http-Equiv", "HTTP-EQUIV"), 0);
    EXPECT_EQ(Str::CompareNoCase(nullptr, nullptr), 0);
    EXPECT_EQ(Str::CompareNoCase(nullptr, ""), 0);
    EXPECT_NE(Str::CompareNoCase(nullptr, "a"), 0);
    EXPECT_NE(Str::CompareNoCase("a", nullptr), 0);
    // Only ASCII letters fold: "[" and "{" are no case partners.
    EXPECT_NE(Str("[").CompareNoCase("{"), 0);
    // These bytes differ by 0x20, just as ASCII case pairs do, so folding by that bit alone would
    // wrongly match them.
    EXPECT_NE(Str("\xe0").CompareNoCase("\xc0"), 0);
}

TEST(Str, CaseChangeStepsOverDoubleByteCharacters)
{
    qlmtest::CodePageGuard guard(QLM_CP_SJIS);
    // \x82\x61 is a double-byte letter whose trail byte looks like "a";
    // \xb1 is single-byte half-width katakana and has no case.
    Str s("ab\x82\x61Z\xb1x");
    s.ToUpper();
    // The trail byte 0x61 must stay; turning it into 0x41 would make a different character.
    EXPECT_STREQ(s.Text(), "AB\x82\x61Z\xb1X");
    s.ToLower();
    EXPECT_STREQ(s.Text(), "ab\x82\x61z\xb1x");
    // The walk stops at a lead byte without a valid trail byte.
    Str broken("a\x82 b");
    broken.ToUpper();
    // A space can't be a trail byte, so the walk ends at 0x82 and the "b" after it stays lower
    // case.
    EXPECT_STREQ(broken.Text(), "A\x82 b");
    Str empty;
    empty.ToUpper();
    EXPECT_STREQ(empty.Text(), "");
}

TEST(Str, CaseChangeIsAsciiOnlyInTheSingleBytePage)
{
    qlmtest::CodePageGuard guard(QLM_CP_SBCS);
    Str s("Caf\xe9 \xc9t\xe9");
    s.ToUpper();
    EXPECT_STREQ(s.Text(), "CAF\xe9 \xc9T\xe9");
    s.ToLower();
    // 0xc9 survives lowering just as 0xe9 survived raising, while the ASCII letters around them
    // change both times.
    EXPECT_STREQ(s.Text(), "caf\xe9 \xc9t\xe9");
}

} // namespace
