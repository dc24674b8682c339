// Files inserted at the caret of the editing canvas, and the small markup
// services: escaping, comments skipped, the link around the caret, tag
// kinds.
#include "shell_fixture.h"

#include "support/code_page.h"
#include "support/tempdir.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Parser.h"

#include <sys/stat.h>

#include <memory>
#include <string>

namespace {

using namespace shelltest;

// Each test starts from a shell whose canvas already holds a small page, inserts files written to
// a temporary directory, and then reads the whole page back as markup to see what arrived. The
// page's own title "Kept" and text "start" are markers: tests look for them after an insertion to
// prove that the file was added to the page and did not replace it.
class FileInsertion : public ShellTest {
protected:
    void SetUp() override
    {
        // The base class sets up the shell first, since frame() and the content set below need it
        // running.
        ShellTest::SetUp();
        ASSERT_TRUE(dir.ok());
        main = frame();
        main->setContent(1, "CANVAS", "<HTML><HEAD><TITLE>Kept</TITLE></HEAD><BODY><P>start</P></BODY></HTML>");
    }
    // The canvas hands over its markup as an array that the caller must free, hence the
    // unique_ptr; a null result reads as an empty page. The string is a snapshot, so it has to be
    // fetched again after each insertion.
    std::string document()
    {
        std::unique_ptr<char[]> text(main->getContent(1, "CANVAS"));
        return text ? text.get() : "";
    }
    qlmtest::TempDir dir;
    Frame* main = nullptr;
};

TEST_F(FileInsertion, AnHtmlFileGivesOnlyItsBody)
{
    // The title and the META author exist only in the file's head, so finding either in the page
    // later would mean that the head was inserted too.
    dir.write("part.htm", "<HTML><HEAD><TITLE>Dropped</TITLE><META NAME=author CONTENT=nobody></HEAD>"
                          "<BODY><!-- note --><H2>Inserted</H2><P>body text</BODY></HTML>");
    EXPECT_EQ(act().insertMarkupFile(dir.file("part.htm").c_str()), 1);
    const std::string doc = document();
    EXPECT_NE(doc.find("Inserted"), std::string::npos) << doc;
    EXPECT_NE(doc.find("body text"), std::string::npos);
    EXPECT_NE(doc.find("start"), std::string::npos);
    EXPECT_EQ(doc.find("Dropped"), std::string::npos);
    EXPECT_EQ(doc.find("nobody"), std::string::npos);
    EXPECT_NE(doc.find("<TITLE>Kept</TITLE>"), std::string::npos);

    // Files without a body of their own, framesets, empty files: read, so 1.
    dir.write("frames.htm", "<HTML><HEAD></HEAD><FRAMESET COLS=\"50%,50%\"><FRAME SRC=a.htm></FRAMESET></HTML>");
    // An empty file adds nothing and still returns 1: the result tells whether the file was read,
    // not whether the page changed.
    dir.write("empty.htm", "");
    dir.write("plain.htm", "just text & more");
    for (const char* name : {"frames.htm", "empty.htm", "plain.htm"})
        EXPECT_EQ(act().insertMarkupFile(dir.file(name).c_str()), 1) << name;
    EXPECT_NE(document().find("just text &amp; more"), std::string::npos);
    // A large file.
    std::string big = "<BODY>";
    // Looking for the last number, 19999, shows that the end of the file arrived and not just its
    // beginning.
    for (int i = 0; i < 20000; ++i)
        big += "<P>paragraph " + std::to_string(i) + "\n";
    dir.write("big.htm", big);
    EXPECT_EQ(act().insertMarkupFile(dir.file("big.htm").c_str()), 1);
    EXPECT_NE(document().find("paragraph 19999"), std::string::npos);
}

TEST_F(FileInsertion, FilesThatCannotBeReadAreReported)
{
    // A directory is a path that exists but has no text to read, a different failure from the
    // missing file.
    mkdir(dir.file("folder").c_str(), 0755);
    for (const std::string& path : {dir.file("missing.htm"), dir.file("folder")}) {
        SCOPED_TRACE(path);
        // Variants 0 to 3 pick the four insertion routines, so both paths go through each of them:
        // eight failures in all.
        for (int variant = 0; variant < 4; ++variant) {
            // Posted before the call because the insertion returns only once its error box is
            // gone; the answer must already be waiting when the box comes up.
            post(main, "OK");   // dismisses the error box
            const char* p = path.c_str();
            const int result = variant == 0   ? act().insertMarkupFile(p)
                               : variant == 1 ? act().insertTextAsParagraphs(p)
                               : variant == 2 ? act().insertTextWithBreaks(p)
                                              : act().insertTextAsPre(p);
            EXPECT_EQ(result, 0);
            EXPECT_EQ(engine->count, 0);   // the box was shown and dismissed
        }
    }
    // A remote HTML file is fetched; the text insertions take local files
    // only.
    EXPECT_EQ(act().insertMarkupFile("HTTP://127.0.0.1:1/page.htm"), 0);
    EXPECT_EQ(document().find("Inserted"), std::string::npos);
}

// For paragraphs an empty line becomes <P>, except at the very start: "\n\n" gives "\n<P>\n". For
// breaks each line gets <BR> and a newline, even a last line without one: "a\n\nb" is three lines
// and gives three <BR>.
TEST_F(FileInsertion, TextIsShapedAsParagraphsLinesOrPreformatted)
{
    struct Case {
        const char* text;
        const char* paragraphs;
        const char* breaks;
    } cases[] = {
        {"a\n\nb", "a\n<P>\nb", "a<BR>\n<BR>\nb<BR>\n"},
        {"a\n\n\nb\n", "a\n<P>\n<P>\nb\n", "a<BR>\n<BR>\n<BR>\nb<BR>\n"},
        {"one\ntwo\n", "one\ntwo\n", "one<BR>\ntwo<BR>\n"},
        {"\n\n", "\n<P>\n", "<BR>\n<BR>\n"},
        {"", "", ""},
        // Shift-JIS: the characters stay whole.
        {"\x82\xa0\n\n\x95\x5c\n", "\x82\xa0\n<P>\n\x95\x5c\n", "\x82\xa0<BR>\n<BR>\n\x95\x5c<BR>\n"},
    };
    // In code page 932 the bytes 0x82 and 0x95 open a two-byte character. The second byte of
    // \x95\x5c equals a backslash, so a conversion going byte by byte could take it for a
    // character of its own.
    qlmtest::CodePageGuard japanese(932);
    for (const Case& c : cases) {
        EXPECT_STREQ(Actions::asParagraphs(c.text), c.paragraphs) << c.text;
        EXPECT_STREQ(Actions::withBreaks(c.text), c.breaks) << c.text;
    }
}

TEST_F(FileInsertion, TextFilesGoInEscaped)
{
    dir.write("para.txt", "first & <B>\n\nsecond\r\n");
    dir.write("lines.txt", "line one\nline two");
    dir.write("pre.txt", "<B>bold?</B>\n");
    // The length 10 is given because a plain C string would end at the NUL after "nul": 3 letters,
    // the NUL, 4 letters, 0x1A and the newline. 0x1A is the old end-of-file mark of text files,
    // and the 5000 letters after it must still arrive.
    dir.write("odd.txt", std::string("nul\0byte\x1a\n", 10) + std::string(5000, 'x') + "\n");
    EXPECT_EQ(act().insertTextAsParagraphs(dir.file("para.txt").c_str()), 1);
    std::string doc = document();
    EXPECT_NE(doc.find("first &amp; &lt;B&gt;"), std::string::npos) << doc;
    EXPECT_NE(doc.find("second"), std::string::npos);
    EXPECT_EQ(doc.find("<B>"), std::string::npos);

    // Counted beforehand so that only new breaks matter; the two lines of lines.txt add two,
    // although the second has no newline.
    const size_t breaks = occurrences(document(), "<BR>");
    EXPECT_EQ(act().insertTextWithBreaks(dir.file("lines.txt").c_str()), 1);
    EXPECT_EQ(occurrences(document(), "<BR>"), breaks + 2);

    EXPECT_EQ(act().insertTextAsPre(dir.file("pre.txt").c_str()), 1);
    doc = document();
    EXPECT_NE(doc.find("<PRE>"), std::string::npos);
    EXPECT_NE(doc.find("&lt;B&gt;bold?&lt;/B&gt;"), std::string::npos) << doc;

    EXPECT_EQ(act().insertTextAsPre(dir.file("odd.txt").c_str()), 1);
    // The NUL byte goes; nothing after it is lost.
    EXPECT_NE(document().find("nulbyte"), std::string::npos);
    EXPECT_NE(document().find(std::string(5000, 'x')), std::string::npos);
}

TEST_F(FileInsertion, EscapingTakesTheFileAsPlainText)
{
    // Entities in the text are escaped once more, so "&amp;" becomes "&amp;amp;" and the page
    // shows exactly the characters of the file.
    struct Case {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"5 < 6 & \"x\"", "5 &lt; 6 &amp; &quot;x&quot;"},
        {"&amp; &lt;", "&amp;amp; &amp;lt;"},
        {"x=1&copy=2", "x=1&amp;copy=2"},
        {"&hellip; &#8212;", "&amp;hellip; &amp;#8212;"},
        {"a\x1f&amp;b", "a&amp;amp;b"},   // the mark of an escaped "&" is no character
        {"plain", "plain"},
        {"\x82\xa0<", "\x82\xa0&lt;"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Starts with old text to show that the result replaces what the string held; the null
        // input below must clear it as well.
        Str out("old");
        Actions::escapeHtml(out, c.text);
        EXPECT_STREQ(out, c.escaped) << c.text;
    }
    Str out("old");
    Actions::escapeHtml(out, nullptr);
    EXPECT_STREQ(out, "");
}

TEST_F(FileInsertion, CommentsLinksAndTagKinds)
{
    Parser parser;
    ElemBase* list = parser.ParseFragment("<!-- a --><!-- b --><P>x</P><!-- c -->");
    ElemBase* first = Actions::skipComments(list);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, TezELM_P);
    // After the paragraph only a comment is left, so skipping runs off the end of the list and
    // gives null.
    EXPECT_EQ(Actions::skipComments(first->next), nullptr);
    EXPECT_EQ(Actions::skipComments(nullptr), nullptr);
    // The list is freed from its head, and only now, because first points into it.
    Gardener::DeleteTree(list);

    // The chain of ancestors the canvas exports around its current element:
    // HTML, BODY, P, A, B and the text, each the first child of the one
    // before.
    auto chain = [](std::initializer_list<int> kinds) {
        // The first kind has no parent and becomes the top; each later one is hung below the one
        // before. The caller frees the whole chain through the top.
        ElemBase* top = nullptr;
        ElemBase* last = nullptr;
        for (int kind : kinds) {
            ElemBase* n = Parser::NewElement(kind);
            if (last)
                Parser::AppendChild(last, n);
            else
                top = n;
            last = n;
        }
        return top;
    };
    struct Chain {
        std::initializer_list<int> kinds;
        int linkAt;   // the level of the A found, -1 none
    } chains[] = {
        {{TezELM_HTML, TezELM_BODY, TezELM_P, TezELM_A, TezELM_B, TezELM_CDATA}, 3},
        {{TezELM_HTML, TezELM_BODY, TezELM_A, TezELM_P, TezELM_A, TezELM_CDATA}, 4},   // the nearest
        {{TezELM_HTML, TezELM_BODY, TezELM_P, TezELM_CDATA}, -1},
        {{TezELM_A}, 0},
    };
    for (const Chain& c : chains) {
        ElemBase* top = chain(c.kinds);
        ElemBase* expected = nullptr;
        ElemBase* n = top;
        // Walks down by first children, counting the top as level 0. In the second chain the links
        // sit at levels 2 and 4, and 4 is expected; with -1 no level matches and expected stays
        // null.
        for (int level = 0; n; ++level, n = n->firstChild) {
            if (level == c.linkAt)
                expected = n;
        }
        EXPECT_EQ(Actions::linkAround(top), expected) << c.linkAt;
        Gardener::DeleteTree(top);
    }
    EXPECT_EQ(Actions::linkAround(nullptr), nullptr);

    // In plain text of the editing canvas there is no link.
    EXPECT_EQ(act().currentLink(), nullptr);

    // 255 is the answer for a name that is not found. The match is case-sensitive, so "A" is known
    // and "a" is not; empty and null names give 255 too.
    struct Kind {
        const char* name;
        int kind;
    } kinds[] = {{"A", TezELM_A}, {"BODY", TezELM_BODY}, {"HEAD", TezELM_HEAD}, {"HTML", TezELM_HTML},
                 {"IMG", TezELM_IMG}, {"a", 255}, {"NOSUCH", 255}, {"", 255}, {nullptr, 255}};
    for (const Kind& k : kinds)
        EXPECT_EQ(Actions::tagKind(k.name), k.kind) << (k.name ? k.name : "(null)");
}

} // namespace
