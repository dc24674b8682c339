// A page read and written, read and written again, gives the same text:
// the committed pages under tests/data/pages, and random markup.
#include <gtest/gtest.h>

#include "support/code_page.h"
#include "tez/base/Elem.h"
#include "tez/base/FileText.h"
#include "tez/base/Gardener.h"
#include "tez/base/Parser.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>
#include <random>
#include <set>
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

bool startsWithNoCase(const std::string& s, size_t at, const char* word)
{
    for (size_t i = 0; word[i]; ++i)
        if (at + i >= s.size() || std::toupper(static_cast<unsigned char>(s[at + i])) != word[i])
            return false;
    return true;
}

size_t findNoCase(const std::string& s, size_t from, const char* word)
{
    for (size_t at = s.find('<', from); at != std::string::npos; at = s.find('<', at + 1))
        if (startsWithNoCase(s, at, word))
            return at;
    return std::string::npos;
}

// The ">" that ends a tag begun at "<", quotes read where a token begins;
// with a quote never closed, the first ">". npos without any.
size_t tagEnd(const std::string& s, size_t at)
{
    for (size_t p = at + 1; p < s.size(); ++p) {
        if (s[p] == '>')
            return p;
        bool tokenStart = std::isspace(static_cast<unsigned char>(s[p - 1])) || s[p - 1] == '=';
        if ((s[p] == '"' || s[p] == '\'') && tokenStart && p > at + 1) {
            size_t close = s.find(s[p], p + 1);
            if (close == std::string::npos)
                return s.find('>', at);
            p = close;
        }
    }
    return std::string::npos;
}

// The words a reader of the page sees, found without the parser: the text
// outside tags, comments and declarations, without SCRIPT and STYLE bodies
// and the TITLE, with TEXTAREA text as text. Words are split at white
// space and at tags that break a line; inline and unknown tags join what is
// on either side, as a browser shows it. In the double-byte page a line end
// between two double-byte characters joins them, as the editor reads it.
// References decode as the reader decodes them; one the reader keeps as
// written stands for itself as "&name;" marked, so that it differs from the
// same letters written as text ("&amp;name;").
std::vector<std::string> visibleWords(const std::string& page)
{
    static const std::set<std::string> joining = {
        "A", "B", "BIG", "BLINK", "CITE", "CODE", "DFN", "EM", "FONT", "I", "IMG", "KBD", "S", "SAMP", "SMALL",
        "STRIKE", "STRONG", "SUB", "SUP", "TT", "U", "VAR", "MAP", "AREA", "NOBR", "WBR", "SPACER", "BASEFONT"};
    std::string text;   // the words, separated by blanks
    auto addText = [&](const std::string& t) {
        for (size_t i = 0; i < t.size();) {
            if (t[i] != '&') {
                text += t[i++];
                continue;
            }
            int byte = 0;
            int n = ElemBase::DecodeReference(t.c_str() + i, &byte);
            if (n > 0) {
                if (byte > 0)
                    text += static_cast<char>(byte);
                i += static_cast<size_t>(n);
                continue;
            }
            size_t semicolon = t.find(';', i);
            bool complete = semicolon != std::string::npos && semicolon > i + 1 &&
                            std::all_of(t.begin() + static_cast<long>(i) + 1, t.begin() + static_cast<long>(semicolon),
                                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '#'; });
            text += complete ? "\x01" : "";
            text += '&';
            ++i;
        }
    };
    size_t p = 0;
    while (p < page.size()) {
        size_t lt = page.find('<', p);
        while (lt != std::string::npos && lt + 1 < page.size() && !std::isalpha(static_cast<unsigned char>(page[lt + 1])) &&
               page[lt + 1] != '/' && page[lt + 1] != '!' && page[lt + 1] != '?')
            lt = page.find('<', lt + 1);
        addText(page.substr(p, lt == std::string::npos ? std::string::npos : lt - p));
        if (lt == std::string::npos)
            break;
        if (page.compare(lt, 4, "<!--") == 0) {
            size_t end = page.find("-->", lt + 4);
            text += ' ';
            p = end == std::string::npos ? page.size() : end + 3;
            continue;
        }
        size_t gt = tagEnd(page, lt);
        if (gt == std::string::npos) {
            addText(page.substr(lt));
            break;
        }
        bool isEnd = page[lt + 1] == '/';
        size_t nameAt = lt + (isEnd ? 2 : 1);
        size_t nameEnd = nameAt;
        while (nameEnd < gt && std::isalnum(static_cast<unsigned char>(page[nameEnd])))
            ++nameEnd;
        std::string name = page.substr(nameAt, nameEnd - nameAt);
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        p = gt + 1;
        bool known = elemKindOfName(name.c_str(), static_cast<int>(name.size())) >= 0;
        if (!known || joining.count(name))
            continue;
        text += ' ';
        if (isEnd || page[lt + 1] == '!' || page[lt + 1] == '?')
            continue;
        const char* ends[] = {"SCRIPT", "</SCRIPT>", "STYLE", "</STYLE>", "TITLE", "</TITLE>", "TEXTAREA", "</TEXTAREA>"};
        for (int i = 0; i < 8; i += 2) {
            if (name != ends[i])
                continue;
            size_t end = findNoCase(page, p, ends[i + 1]);
            if (end == std::string::npos && i != 0)
                break;   // never closed: read as markup
            if (name == "TEXTAREA")
                addText(page.substr(p, end - p));
            p = end == std::string::npos ? page.size() : end;
        }
    }
    std::vector<std::string> words;
    std::string word;
    int lastLength = 0;   // of the last character of the word
    for (size_t i = 0; i <= text.size(); ++i) {
        bool white = i < text.size() && std::isspace(static_cast<unsigned char>(text[i]));
        if (i < text.size() && !white) {
            int n = qlmCharLength(text.c_str() + i, text.size() - i);
            n = n < 1 ? 1 : n;
            word.append(text, i, static_cast<size_t>(n));
            i += static_cast<size_t>(n) - 1;
            lastLength = n;
            continue;
        }
        // A line end between two double-byte characters joins them.
        size_t lineEnd = i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        if (white && (text[i] == '\n' || lineEnd == 2) && lastLength == 2 && i + lineEnd < text.size() &&
            qlmCharLength(text.c_str() + i + lineEnd, text.size() - i - lineEnd) == 2) {
            i += lineEnd - 1;
            continue;
        }
        if (!word.empty())
            words.push_back(word);
        word.clear();
        lastLength = 0;
    }
    return words;
}

// Every committed page, in both code pages, with unknown tags dropped and
// kept: written again it is written the same, and it shows the same words.
TEST(RoundTrip, CommittedPagesAreStableAndKeepTheirWords)
{
    std::vector<std::string> files = pages();
    ASSERT_GE(files.size(), 14u);
    for (const std::string& file : files) {
        std::string page = readFile(file);
        ASSERT_FALSE(page.empty()) << file;
        for (ULONG codePage : {ULONG(QLM_CP_SBCS), ULONG(QLM_CP_SJIS)}) {
            qlmtest::CodePageGuard guard(codePage);
            for (int keep : {0, 1}) {
                KeepUnknownTags unknown(keep);
                std::string where = file + " (page " + std::to_string(codePage) + ", unknown tags kept: " +
                                    std::to_string(keep) + ")";
                std::string first = writeParsed(page, false);
                std::string second = writeParsed(first, false);
                EXPECT_EQ(second, first) << where;
                EXPECT_EQ(visibleWords(first), visibleWords(page)) << where << "\n" << first;
                // What the writer writes needs no repair.
                std::string log;
                writeParsed(first, false, &log);
                if (!keep) {
                    EXPECT_EQ(log, "") << where;
                }
            }
        }
    }
}

// Shapes of hostile pages, a megabyte each: deep nesting and runs that
// need escaping. They are read and written without a crash, in output that
// grows with the page, and written again the same.
TEST(RoundTrip, HostilePagesOfAMegabyte)
{
    const size_t size = 1 << 20;
    const char* nesting[] = {"<UL><LI>", "<TABLE><TR><TD>", "<DL><DT>a<DD>"};
    const char* runs[] = {"<", "<a", "&", "&amp"};   // escaped by the text writer of each code page
    for (ULONG codePage : {ULONG(QLM_CP_SBCS), ULONG(QLM_CP_SJIS)}) {
        qlmtest::CodePageGuard guard(codePage);
        std::vector<const char*> units(std::begin(runs), std::end(runs));
        if (codePage == QLM_CP_SBCS)
            units.insert(units.end(), std::begin(nesting), std::end(nesting));
        for (const char* unit : units) {
            std::string page;
            page.reserve(size + 16);
            while (page.size() < size)
                page += unit;
            std::string first = writeParsed(page, false);
            EXPECT_LT(first.size(), page.size() * 16) << unit;
            std::string second = writeParsed(first, false);
            EXPECT_EQ(second.size(), first.size()) << unit;
            EXPECT_TRUE(second == first) << unit;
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
