// The text-content nodes: escaping, wrapping and white-space normalisation.
#include <gtest/gtest.h>

#include "tez/base/Elem.h"
#include "tez/base/Spool.h"

#include "support/code_page.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

std::string write(ElemBase& node, int column = 0)
{
    ElemBase::outputColumn = column;
    Spool spool;
    node.WriteStart(&spool);
    node.WriteEnd(&spool);
    return spool.Text();
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

TEST(ElemCDATA, EscapesMarkupCharacters)
{
    qlmtest::CodePageGuard guard(QLM_CP_SBCS);
    struct Case { const char* text; const char* written; } cases[] = {
        {"a<b & \"c\"", "a&lt;b &amp; &quot;c&quot;"},
        {"&amp;&nbsp;", "&amp;\xa0"},
        {"&hellip; &#8212;", "&hellip; &#8212;"},           // references the reader keeps pass through
        {"&amp;hellip; &amp;#8212;", "&amp;hellip; &amp;#8212;"},   // and text that only looks like them stays text
        {"&amp;amp;", "&amp;amp;"},
        {"x &gt; y's", "x &gt; y's"},
    };
    for (const Case& c : cases) {
        ElemCDATA node(c.text);
        EXPECT_EQ(write(node), c.written) << c.text;
    }
    ElemCDATA bytes("&amp;&nbsp;");
    EXPECT_STREQ(bytes.text, "&\xa0");
}

// Text that only looks like a reference ("&amp;trade;", on a page that
// explains references) stays text, and a reference the reader keeps as
// written ("&trade;") stays a reference: what the page shows it shows
// after a save, in both code pages.
TEST(ElemCDATA, LiteralTextThatLooksLikeAReferenceStaysText)
{
    struct Case { const char* text; const char* written; } both[] = {
        {"&amp;trade; &amp;#8482; &amp;#260;", "&amp;trade; &amp;#8482; &amp;#260;"},
        {"&trade; &#8482; &#260;", "&trade; &#8482; &#260;"},
        {"write &amp;trade; for &trade;", "write &amp;trade; for &trade;"},
        {"&amp;&amp;trade;", "&amp;&amp;trade;"},
        {"&amp;amp; &amp;copy &amp;x;y", "&amp;amp; &amp;copy &amp;x;y"},
        {"a\x1f&amp;trade;\x1f b", "a&amp;trade; b"},   // a mark byte in the page itself is dropped
        {"&#31;", "&#31;"},                               // and none comes from a reference
    };
    struct PageCase { ULONG page; const char* text; const char* written; } pages[] = {
        {QLM_CP_SBCS, "&amp;copy; &amp;#169; &copy;", "&amp;copy; &amp;#169; \xa9"},
        {QLM_CP_SJIS, "&amp;copy; &amp;#169; &copy;", "&amp;copy; &amp;#169; &copy;"},
        {QLM_CP_SJIS, "&amp;nbsp; &nbsp;\x82\xa0&amp;hellip;", "&amp;nbsp; &nbsp;\x82\xa0&amp;hellip;"},
    };
    for (ULONG page : {ULONG(QLM_CP_SBCS), ULONG(QLM_CP_SJIS)}) {
        qlmtest::CodePageGuard guard(page);
        for (const Case& c : both) {
            ElemCDATA node(c.text);
            std::string written = write(node);
            EXPECT_EQ(written, c.written) << c.text << " in page " << page;
            ElemCDATA again(written.c_str());
            EXPECT_EQ(write(again), written) << c.text << " in page " << page;
        }
    }
    for (const PageCase& c : pages) {
        qlmtest::CodePageGuard guard(c.page);
        ElemCDATA node(c.text);
        EXPECT_EQ(write(node), c.written) << c.text << " in page " << c.page;
    }
    // The mark is the only trace of the difference in the text.
    qlmtest::CodePageGuard guard(QLM_CP_SBCS);
    EXPECT_EQ(std::string(ElemCDATA("&amp;trade;").text), std::string(1, ElemBase::kAmpersandMark) + "&trade;");
    EXPECT_STREQ(ElemCDATA("&trade; &amp;amp;").text, "&trade; &amp;");
    // A mark whose "&" an edit took away writes nothing.
    ElemCDATA edited;
    edited.text = "a\x1f b";
    EXPECT_EQ(write(edited), "a b");
}

TEST(ElemCDATA, TextReadWrittenAndReadAgainIsUnchanged)
{
    for (ULONG page : {ULONG(QLM_CP_SBCS), ULONG(QLM_CP_SJIS)}) {
        qlmtest::CodePageGuard guard(page);
        const char* sources[] = {"a &amp; b &lt;c&gt;", "&hellip; &#8212; &nbsp; &copy;", "&amp;nbsp;", "&#0;x",
                                 "\x82\xa0&amp;\x82\xa2", "q&quot;q", "&amp;trade; &trade;", "&amp;copy; &amp;#169;"};
        for (const char* source : sources) {
            ElemCDATA first(source);
            first.wrap = 0;
            std::string written = write(first);
            ElemCDATA second(written.c_str());
            EXPECT_STREQ(second.text, first.text) << source << " -> " << written << " in page " << page;
        }
    }
}

TEST(ElemCDATA, BreaksAtWhiteSpacePastColumn70)
{
    std::string word = "aaaaaaaaa ";
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += word;
    ElemCDATA node(text.c_str());
    std::vector<std::string> out = lines(write(node));
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0].size(), 79u);   // the blank at column 80 became the line feed
    for (const std::string& line : out)
        EXPECT_LE(line.size(), 79u);

    // The column counts from where it stood when the text began.
    std::vector<std::string> later = lines(write(node, 60));
    EXPECT_EQ(later[0].size(), 19u);

    std::string longWord(100, 'x');
    ElemCDATA word100(longWord.c_str());
    EXPECT_EQ(write(word100), longWord);
}

TEST(ElemCDATA, WrapsAtTheWrapColumnAlikeInBothPages)
{
    struct Case {
        const char* text;
        int wrapColumn, wrap, column;
        const char* written;
        int columnAfter;
    } cases[] = {
        {"aaaa bbbb cccc dddd", 10, 1, 0, "aaaa bbbb cccc\ndddd", 4},
        {"a&b c<d e", 10, 1, 0, "a&amp;b c&lt;d\ne", 1},   // escapes count in full
        {"x y", 10, 1, 12, "x\ny", 1},                      // already past the column
        {"abcdefghij k", 10, 1, 0, "abcdefghij\nk", 1},
        {"abcdefghi j k", 10, 1, 0, "abcdefghi j\nk", 1},   // a blank at the column itself stays
        {"abcdefghijkl\tm", 10, 1, 0, "abcdefghijkl\nm", 1},
        {"abcdefghijkl m n", 10, 0, 0, "abcdefghijkl m n", 16},
        {"a b", 0, 1, 0, "a\nb", 1},
    };
    for (ULONG page : {ULONG(QLM_CP_SBCS), ULONG(QLM_CP_SJIS)}) {
        qlmtest::CodePageGuard guard(page);
        for (const Case& c : cases) {
            ElemCDATA node;
            node.text = c.text;
            node.wrapColumn = c.wrapColumn;
            node.wrap = c.wrap;
            EXPECT_EQ(write(node, c.column), c.written) << c.text << " in page " << page;
            EXPECT_EQ(ElemBase::outputColumn, c.columnAfter) << c.text << " in page " << page;
        }
    }
}

TEST(ElemCDATA, ANulWrittenIntoTheTextEndsIt)
{
    qlmtest::CodePageGuard guard(QLM_CP_SBCS);
    ElemCDATA node;
    node.text = "a  b c";
    node.text.Text()[2] = 0;
    node.Normalize(0, 0);
    EXPECT_STREQ(node.text, "a");
    EXPECT_EQ(node.text.Length(), 1);

    node.text = "x<y <z";
    node.text.Text()[3] = 0;
    EXPECT_EQ(write(node), "x&lt;y");
    EXPECT_EQ(ElemBase::outputColumn, 6);
}

TEST(ElemCDATA, ALineFeedInTheTextDoesNotResetTheColumn)
{
    std::string text = "aaa\n" + std::string(80, 'b') + " c";
    ElemCDATA node(text.c_str());
    EXPECT_EQ(write(node), "aaa\n" + std::string(80, 'b') + "\nc");
}

// Japanese sentences separated by blanks: the writer breaks the line at a
// blank between two double-byte characters, where the reader drops a line
// feed, so the blank stays before the line feed. Read again, with either
// line end, the text is the same.
TEST(ElemCDATA, BlanksBetweenDoubleByteSentencesSurviveWrapping)
{
    const std::string sentence = "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab\x82\xad\x82\xaf\x82\xb1\x81\x42";
    std::string paragraph;
    for (int i = 0; i < 8; ++i)
        paragraph += sentence + " ";
    std::string longRun;   // broken between double-byte characters past the line limit
    for (int i = 0; i < 600; ++i)
        longRun += "\x82\xa0";
    for (ULONG page : {ULONG(QLM_CP_SJIS), ULONG(QLM_CP_SBCS)}) {
        qlmtest::CodePageGuard guard(page);
        for (const std::string& source : {paragraph, longRun}) {
            ElemCDATA first(source.c_str());
            first.Normalize(0, 0);
            std::string written = write(first);
            // Only the blanks break lines in the single-byte page.
            if (page == QLM_CP_SJIS || source == paragraph) {
                EXPECT_GT(lines(written).size(), 1u);
            }
            for (bool crlf : {false, true}) {
                std::string saved = written;
                if (crlf)
                    for (size_t i = 0; (i = saved.find('\n', i)) != std::string::npos; i += 2)
                        saved.insert(i, 1, '\r');
                ElemCDATA second(saved.c_str());
                second.Normalize(0, 0);
                EXPECT_STREQ(second.text, first.text) << "page " << page << (crlf ? ", CR LF" : ", LF");
                EXPECT_EQ(write(second), written) << "page " << page << (crlf ? ", CR LF" : ", LF");
            }
        }
    }
}

// Past the wrap column a run without blanks goes out whole, however many
// bytes in it need escaping.
TEST(ElemCDATA, RunsWithoutBlanksPastTheWrapColumn)
{
    for (ULONG page : {ULONG(QLM_CP_SBCS), ULONG(QLM_CP_SJIS)}) {
        qlmtest::CodePageGuard guard(page);
        std::string run;
        std::string escaped;
        for (int i = 0; i < 50; ++i) {
            run += "<a&b";
            escaped += "&lt;a&amp;b";
        }
        ElemCDATA node(("x " + run + " y z").c_str());
        EXPECT_EQ(write(node, 75), "x\n" + escaped + "\ny z") << page;
    }
}

TEST(ElemCDATA, DoubleByteTextBreaksOnlyPastTheLineLimit)
{
    qlmtest::CodePageGuard guard(QLM_CP_SJIS);
    std::string text;
    for (int i = 0; i < 600; ++i)
        text += "\x82\xa0";
    ElemCDATA node(text.c_str());
    std::vector<std::string> out = lines(write(node));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].size(), 1000u);
    EXPECT_EQ(out[1].size(), 200u);
}

TEST(ElemCDATA, ClearedWrapFlagWritesOneLineAndIsSetAgain)
{
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "word ";
    ElemCDATA node(text.c_str());
    node.wrap = 0;
    std::string out = write(node);
    EXPECT_EQ(out.find('\n'), std::string::npos);
    EXPECT_EQ(node.wrap, 1);
    EXPECT_NE(write(node).find('\n'), std::string::npos);
}

TEST(ElemCDATA, VerbatimTextIsWrittenAsItWasRead)
{
    ElemCDATA node;
    node.text = "<B>bold</B>  &amp; \"q\"";
    node.verbatim = 1;
    node.Normalize(0, 0);
    EXPECT_STREQ(node.text, "<B>bold</B>  &amp; \"q\"");
    // In its markers, so that the next reading takes it as verbatim text again.
    EXPECT_EQ(write(node, 3), "<ASIS><B>bold</B>  &amp; \"q\"</ASIS>");
    EXPECT_EQ(ElemBase::outputColumn, 3 + 22 + 13);
    node.text = "a\nbc";
    write(node, 40);
    EXPECT_EQ(ElemBase::outputColumn, 2 + 7);
}

TEST(ElemCDATA, Normalize)
{
    qlmtest::CodePageGuard guard(QLM_CP_SJIS);
    struct Case { const char* text; int previousInline, nextInline; const char* normalized; } cases[] = {
        {"  a \n b  ", 0, 0, "a b"},
        {"  a \n b  ", 1, 0, " a b"},
        {"  a \n b  ", 0, 1, "a b "},
        {"  a \n b  ", 1, 1, " a b "},
        {"   ", 1, 1, " "},
        {"   ", 1, 0, ""},
        {"   ", 0, 1, ""},
        {"", 1, 1, ""},
        {"a\t\tb\r\nc", 0, 0, "a b c"},
        {"\x82\xa0\n\x82\xa2", 0, 0, "\x82\xa0\x82\xa2"},     // a line feed between double-byte characters
        {"\x82\xa0\r\n\x82\xa2", 0, 0, "\x82\xa0\x82\xa2"},   // the same line end written as CR LF
        {"\x82\xa0\r\x82\xa2", 0, 0, "\x82\xa0 \x82\xa2"},
        {"\x82\xa0\n b", 0, 0, "\x82\xa0 b"},
        {"\x82\xa0\nb", 0, 0, "\x82\xa0 b"},
        {"a\x82\n", 0, 0, "a"},                                 // a lead byte without its trail byte
        {"\xb1\xb2 x", 0, 0, "\xb1\xb2 x"},                      // half-width katakana are single bytes
    };
    for (const Case& c : cases) {
        ElemCDATA node;
        node.text = c.text;
        node.Normalize(c.previousInline, c.nextInline);
        EXPECT_STREQ(node.text, c.normalized) << "[" << c.text << "] " << c.previousInline << c.nextInline;
    }
}

TEST(ElemCDATA, NormalizeInTheSingleBytePage)
{
    qlmtest::CodePageGuard guard(QLM_CP_SBCS);
    struct Case { const char* text; int previousInline, nextInline; const char* normalized; } cases[] = {
        {"  a \n b  ", 0, 0, "a b"},
        {"  a \n b  ", 1, 1, " a b "},
        {"   ", 1, 1, " "},
        {"a b c", 0, 0, "a b c"},
        {"a\nb", 0, 0, "a b"},
        {"a \nb", 0, 0, "a b"},
        {"a\n b", 0, 0, "a b"},
        {"a  b", 0, 0, "a b"},
        {"a\t\tb\r\nc", 0, 0, "a b c"},
        {"a\v\fb", 0, 0, "a b"},
        {"a  b c\nd  e", 0, 0, "a b c d e"},
        {"a b\n\n\nc d", 0, 0, "a b c d"},
        {"one two  three\n", 0, 1, "one two three "},
        {"\x82\xa0\n\x82\xa2", 0, 0, "\x82\xa0 \x82\xa2"},   // no double-byte characters here
    };
    for (const Case& c : cases) {
        ElemCDATA node;
        node.text = c.text;
        node.Normalize(c.previousInline, c.nextInline);
        EXPECT_STREQ(node.text, c.normalized) << "[" << c.text << "] " << c.previousInline << c.nextInline;
    }
}

TEST(ElemCOMMENT, CommentsAndUnknownTagsAreWrittenAsStored)
{
    ElemCOMMENT comment("<!-- a &amp; <b> -->");
    EXPECT_EQ(write(comment, 12), "<!-- a &amp; <b> -->");
    EXPECT_EQ(ElemBase::outputColumn, 12);
    ElemUNKNOWN unknown("<FOO bar=\"&lt;\">");
    EXPECT_EQ(write(unknown, 7), "<FOO bar=\"&lt;\">");
    EXPECT_EQ(ElemBase::outputColumn, 7);
    EXPECT_STREQ(comment.TagName(), "COMMENT");
    EXPECT_STREQ(unknown.TagName(), "UNKNOWN");
    EXPECT_STREQ(comment.klass, "");
    EXPECT_EQ(ElemCDATA(nullptr).text.Length(), 0);
}

} // namespace
