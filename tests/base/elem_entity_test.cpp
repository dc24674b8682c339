// Character references, in text and attribute values.
#include <gtest/gtest.h>

#include "tez/base/ElemBase.h"

#include "support/code_page.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

std::string decode(const char* text)
{
    std::unique_ptr<char[]> out(ElemBase::DecodeEntities(text));
    return out.get();
}

struct Case {
    const char* text;
    const char* decoded;
};

TEST(Entities, SingleBytePage)
{
    qlmtest::CodePageGuard guard(QLM_CP_SBCS);
    Case cases[] = {
        {"&#65;", "A"},
        {"&#065;", "A"},
        {"&#300;", "&#300;"},           // above 255: no byte is invented
        {"a&#0;b", "ab"},               // a reference to 0 is dropped
        {"&#1234;", "&#1234;"},
        {"&#65 x", "&#65 x"},
        {"&#;", "&#;"},
        {"&#x41;", "&#x41;"},
        {"&amp x", "& x"},              // a complete name before a blank: the blank stays
        {"&amp;amp;", "&amp;"},
        {"&copy", "\xa9"},
        {"&copy;&reg;", "\xa9\xae"},
        {"&Lt;", "&Lt;"},
        {"&ampx;", "&ampx;"},
        {"a?x=1&region=2", "a?x=1&region=2"},   // "reg" is no prefix of "region"
        {"&lt;&gt;&quot;&AMP;&LT;", "<>\"&<"},
        {"&nbsp;", "\xa0"},
        {"&Agrave;&yuml;&szlig;", "\xc0\xff\xdf"},
        {"&times;", "&times;"},         // 215 has no name in the table
        {"&", "&"},
        {"&;", "&;"},
        {"&#150;", "\x96"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.text), c.decoded) << c.text;
    EXPECT_EQ(decode(nullptr), "");
}

// In an attribute value a named reference without ";" before "=" is a
// query parameter's name, not a reference; in text it decodes as ever.
TEST(Entities, QueryStringsInAttributeValues)
{
    qlmtest::CodePageGuard guard(QLM_CP_SBCS);
    struct Case { const char* text; const char* value; const char* inText; } cases[] = {
        {"a?x=1&copy=2", "a?x=1&copy=2", "a?x=1\xa9=2"},
        {"a?reg=1&reg=2&nbsp=3&lt=4&amp=5", "a?reg=1&reg=2&nbsp=3&lt=4&amp=5", "a?reg=1\xae=2\xa0=3<=4&=5"},
        {"&copy;=2 &copy 2 &copy", "\xa9=2 \xa9 2 \xa9", "\xa9=2 \xa9 2 \xa9"},
        {"&lt;b&gt; &amp;x=1", "<b> &x=1", "<b> &x=1"},
        {"a\x1f&amp;trade;", "a&trade;", "a\x1f&trade;"},   // a page's own mark byte goes; values are never marked
    };
    for (const Case& c : cases) {
        int n = static_cast<int>(std::strlen(c.text));
        EXPECT_STREQ(ElemBase::DecodeAttributeValue(c.text, n), c.value) << c.text;
        EXPECT_STREQ(ElemBase::DecodeText(c.text, n), c.inText) << c.text;
    }
}

TEST(Entities, ShiftJisKeepsWhatHasNoCharacterOfItsOwn)
{
    qlmtest::CodePageGuard guard(QLM_CP_SJIS);
    Case cases[] = {
        {"&nbsp;", "&nbsp;"},
        {"&copy", "&copy"},
        {"&eacute;", "&eacute;"},
        {"&#233;", "&#233;"},
        {"&#177;", "&#177;"},           // would be a half-width katakana byte
        {"&#65;&lt;&amp;", "A<&"},
        {"\x82\xa0&amp;\x82\xa2", "\x82\xa0&\x82\xa2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.text), c.decoded) << c.text;
}

TEST(Entities, TheWritersEscapeExactlyWhatTheReaderDecodes)
{
    qlmtest::CodePageGuard guard(QLM_CP_SBCS);
    struct Escape { const char* at; const char* escape; } cases[] = {
        {"\"", "&quot;"}, {"<", "&lt;"}, {">", "&gt;"}, {"& b", "&amp;"}, {"&amp;", "&amp;"},
        {"&copy", "&amp;"}, {"&#0;", "&amp;"}, {"&hellip;", nullptr}, {"&#8212;", nullptr},
        {"&#x2014;", nullptr}, {"a", nullptr}, {"'", nullptr},
    };
    for (const Escape& c : cases) {
        const char* got = ElemBase::EscapeOf(c.at);
        if (!c.escape)
            EXPECT_EQ(got, nullptr) << c.at;
        else
            EXPECT_STREQ(got, c.escape) << c.at;
    }
    qlmtest::CodePageGuard japanese(QLM_CP_SJIS);
    EXPECT_EQ(ElemBase::EscapeOf("&nbsp;"), nullptr);
    EXPECT_STREQ(ElemBase::EscapeOf("&amp;"), "&amp;");
}

} // namespace
