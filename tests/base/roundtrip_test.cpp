// A page read and written, read and written again, gives the same text:
// the committed pages under tests/data/pages, and random markup.
#include <gtest/gtest.h>

#include "support/code_page.h"
#include "tez/base/FileText.h"
#include "tez/base/Gardener.h"
#include "tez/base/Parser.h"

#include <dirent.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string& path)
{
    std::string text;
    readFileText(path.c_str(), &text);
    return text;
}

std::vector<std::string> pages()
{
    std::vector<std::string> names;
    std::string dir = std::string(QLM_TEST_DATA_DIR) + "/pages";
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name.size() > 5 && name.substr(name.size() - 5) == ".html")
                names.push_back(dir + "/" + name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string writeParsed(const std::string& text, bool fragment, std::string* log = nullptr)
{
    Parser parser;
    ElemBase* tree = fragment ? parser.ParseFragment(text.c_str()) : parser.ParseDocument(text.c_str());
    Gardener gardener;
    std::unique_ptr<char[]> html(gardener.Write(tree));
    Gardener::DeleteTree(tree);
    if (log)
        *log = parser.MessageLog();
    return html.get();
}

struct KeepUnknownTags {
    int saved = Parser::keepUnknownTags;
    explicit KeepUnknownTags(int on) { Parser::keepUnknownTags = on; }
    ~KeepUnknownTags() { Parser::keepUnknownTags = saved; }
};

TEST(RoundTrip, CommittedPagesAreStable)
{
    std::vector<std::string> files = pages();
    ASSERT_GE(files.size(), 8u);
    for (const std::string& file : files) {
        qlmtest::CodePageGuard guard(file.find("sjis") != std::string::npos ? QLM_CP_SJIS : QLM_CP_SBCS);
        std::string page = readFile(file);
        ASSERT_FALSE(page.empty()) << file;
        for (int keep : {0, 1}) {
            KeepUnknownTags unknown(keep);
            std::string first = writeParsed(page, false);
            std::string second = writeParsed(first, false);
            EXPECT_EQ(second, first) << file << " (unknown tags kept: " << keep << ")";
            // What the writer writes needs no repair.
            std::string log;
            writeParsed(first, false, &log);
            if (!keep) {
                EXPECT_EQ(log, "") << file;
            }
        }
    }
}

TEST(RoundTrip, ShiftJisTextKeepsItsCharacters)
{
    qlmtest::CodePageGuard guard(QLM_CP_SJIS);
    std::string page = readFile(std::string(QLM_TEST_DATA_DIR) + "/pages/japanese-sjis.html");
    std::string written = writeParsed(page, false);
    // "Hiragana yokoso" and a half-width katakana run pass through unchanged.
    EXPECT_NE(written.find("\x82\xe6\x82\xa4\x82\xb1\x82\xbb"), std::string::npos);
    EXPECT_NE(written.find("\xb1\xb2\xb3\xb4\xb5"), std::string::npos);
    // References without a character of their own in code page 932 stay.
    EXPECT_NE(written.find("&copy; &nbsp;"), std::string::npos);
    // The long line is broken only between double-byte characters, past 1000 bytes.
    size_t longest = 0, start = 0;
    for (size_t i = 0; i <= written.size(); ++i) {
        if (i == written.size() || written[i] == '\n') {
            longest = std::max(longest, i - start);
            start = i + 1;
        }
    }
    EXPECT_GT(longest, 1000u);
    EXPECT_LE(longest, 1002u);
}

// Random markup from a small vocabulary: whatever the repairs do, the
// written page reads back into itself.
TEST(RoundTrip, RandomMarkupIsStable)
{
    const char* pieces[] = {
        "<P>", "</P>", "<B>", "</B>", "<I>", "</I>", "<A HREF=x>", "</A>", "<UL>", "</UL>", "<LI>", "</LI>",
        "<TABLE>", "</TABLE>", "<TR>", "<TD>", "</TD>", "<PRE>", "</PRE>", "<DIV>", "</DIV>", "<BR>", "<HR>",
        "<IMG SRC=a>", "<FONT SIZE=2>", "</FONT>", "<DL>", "<DT>", "<DD>", "</DL>", "<H1>", "</H1>", "<FORM>",
        "</FORM>", "<SELECT>", "<OPTION>", "</SELECT>", "<TEXTAREA>", "</TEXTAREA>", "<MAP NAME=m>", "</MAP>",
        "<AREA HREF=y>", "<!-- c -->", "<SCRIPT>a<b</SCRIPT>", "<FOO>", "</FOO>", "<CENTER>", "</CENTER>",
        "<TITLE>", "</TITLE>", "<BODY BGCOLOR=red>", "<HEAD>", "</HEAD>", "<APPLET CODE=c>", "<PARAM NAME=n>",
        "</APPLET>", "<BLOCKQUOTE>", "</BLOCKQUOTE>", "<ADDRESS>", "</ADDRESS>", "<CAPTION>", "</CAPTION>",
        "word", "two words", " ", "\n", "  \n  ", "&amp;", "a<b", "x > y", "&nbsp;", "&hellip;", "\"q\"",
        "<ASIS><B>raw</B></ASIS>",
    };
    const int count = sizeof pieces / sizeof pieces[0];
    std::mt19937 random(20240617);
    for (int page = 0; page < 500; ++page) {
        std::string text;
        int length = 1 + static_cast<int>(random() % 60);
        for (int i = 0; i < length; ++i)
            text += pieces[random() % count];
        KeepUnknownTags unknown(page % 2);
        for (bool fragment : {false, true}) {
            std::string first = writeParsed(text, fragment);
            std::string second = writeParsed(first, fragment);
            std::string third = writeParsed(second, fragment);
            // Raw ASIS markup is read as markup the next time: stable from
            // the second write on.
            bool raw = text.find("<ASIS>") != std::string::npos;
            EXPECT_EQ(raw ? third : second, raw ? second : first)
                << (fragment ? "fragment: " : "document: ") << text;
        }
    }
}

} // namespace
