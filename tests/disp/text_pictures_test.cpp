// Pictures of text for a person to look at, in the render style:
// build/test-output/disp-text.png (headings, a paragraph of bold, italic
// and FONT runs, line breaks, rules, a PRE, aligned paragraphs) and
// disp-text-ja.png (a Japanese paragraph broken by the Japanese rule), and
// htmlshot's pictures of the test pages, as tall as the pages.
#include "text_fixture.h"

#include "../../tools/htmlshot/window_style.h"
#include "support/tempdir.h"
#include "support/test_output.h"
#include "tez/base/FileText.h"
#include "tez/disp/boxes/Anchor.h"
#include "tez/disp/boxes/Font.h"
#include "w2/wFontEntry.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

namespace {

using namespace disptest;

std::string renderStyle()
{
    std::string text;
    readFileText(QLM_TEST_DATA_DIR "/../../src/cmd/qm/markup/render.sl", &text);
    return windowStyle(text);
}

// htmlshot, as a user runs it, pictures the whole laid-out page.
int shot(const std::string& arguments)
{
    const int status = std::system((std::string(QLM_BINARY_DIR) + "/tools/htmlshot/htmlshot " + arguments +
                                    " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class TextPictures : public TextTest {
public:
    int laidOutHeight(const std::string& markup, int width) { return rendered(markup, width)->root()->fragment(0).h; }

protected:
    Display* rendered(const std::string& markup, int width)
    {
        const std::string style = renderStyle();
        EXPECT_FALSE(style.empty());
        Display* d = page(markup.c_str(), width, style.c_str());
        pump();
        return d;
    }
    // Every text run's lines stand one below the other inside the width;
    // a link's lie side by side on its button's strip.
    static void expectLinesInside(Element* b, int width)
    {
        if (b->kind == TezELM_A && static_cast<Anchor*>(b)->button())
            return;
        if (b->kind == TezELM_CDATA) {
            const Cdata* r = static_cast<const Cdata*>(b);
            for (int k = 0; k < r->fragmentsCount; ++k) {
                const Fragment& f = r->fragments[k];
                EXPECT_GE(f.x, 0);
                EXPECT_LE(f.x + f.w, width) << std::string(r->text + r->pieces()[k].start, r->pieces()[k].length);
                if (k > 0) {
                    const Fragment& above = r->fragments[k - 1];
                    EXPECT_GE(f.y - f.ascent, above.y - above.ascent + above.h);
                }
            }
        }
        for (Element* c = b->firstChild; c; c = c->next)
            expectLinesInside(c, width);
    }
    static void save(Display* d, const char* name)
    {
        const os2::Surface s = picture(d);
        EXPECT_EQ(s.width, d->root()->fragment(0).w);
        EXPECT_GE(s.height, d->root()->fragment(0).h);   // the whole page
        EXPECT_TRUE(hl::writePng(s, qlmtest::testOutputPath(name)));
    }
};

TEST_F(TextPictures, HeadingsRunsBreaksRulesAndPreformattedText)
{
    const int width = 420;
    Display* d = rendered(
        "<H1 ID=h1>Text on the page</H1><H3>A third-level heading</H3>"
        "<P ID=p>A paragraph of <B ID=b>bold</B>, <I>italic</I>, <FONT SIZE=+2>larger</FONT>, "
        "<FONT SIZE=-2>smaller</FONT> and <FONT COLOR=\"#C00000\">red</FONT> runs, with <A HREF=x.html>a link</A>, "
        "<U>underlined</U>, <S>struck</S> and <TT>typewriter</TT> text, long enough to wrap over several lines."
        "<BR>After a line break,<BR><BR>and after an empty line.</P>"
        "<HR><HR WIDTH=60% SIZE=6 NOSHADE ALIGN=right>"
        "<PRE ID=pre>preformatted\ttext with a tab\n    and an indented line\n</PRE>"
        "<P ALIGN=center>A centred paragraph.<P ALIGN=right>A paragraph flush right.",
        width);
    ASSERT_NE(box(d, "h1"), nullptr);
    EXPECT_EQ(run(d, "h1")->fragments[0].h, fontOf(box(d, "h1"))->height());
    EXPECT_GT(fontOf(box(d, "h1"))->height(), fontOf(box(d, "p"))->height());
    EXPECT_TRUE(fontOf(box(d, "b"))->entry()->attributes() & kFontBold);
    EXPECT_GE(box(d, "p")->fragment(0).h, 5 * 16);   // wrapped, and three breaks
    EXPECT_STREQ(run(d, "pre")->text, "preformatted    text with a tab\n    and an indented line");
    expectLinesInside(d->root(), width);
    save(d, "disp-text.png");
}

TEST_F(TextPictures, AJapaneseParagraphBrokenByTheJapaneseRule)
{
    qlmtest::CodePageGuard cp(932);
    // 「日本語の文章」は、行の頭に句読点や閉じ括弧が来ないように、前の行へ送られます。
    // 括弧「開き」は行末に残りません。 ... three times, at a width where the rule moves marks.
    const std::string sentence =
        "\x81\x75\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6\x8f\xcd\x81\x76\x82\xcd\x81\x41\x8d\x73\x82\xcc"
        "\x93\xaa\x82\xc9\x8b\xe5\x93\xc7\x93\x5f\x82\xe2\x95\xc2\x82\xb6\x8a\x87\x8c\xca\x82\xaa\x97\x88"
        "\x82\xc8\x82\xa2\x82\xe6\x82\xa4\x82\xc9\x81\x41\x91\x4f\x82\xcc\x8d\x73\x82\xd6\x91\x97\x82\xe7"
        "\x82\xea\x82\xdc\x82\xb7\x81\x42\x8a\x87\x8c\xca\x81\x75\x8a\x4a\x82\xab\x81\x76\x82\xcd\x8d\x73"
        "\x96\x96\x82\xc9\x8e\x63\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42";
    const std::string markup = "<H2>\x93\xfa\x96\x7b\x8c\xea</H2><P ID=p>" + sentence + sentence + sentence + "</P>";
    // A width at which the rule moves characters over some break.
    int width = 0;
    for (int w = 200; w <= 320 && !width; w += 2) {
        Display* d = rendered(markup, w);
        Cdata* r = run(d, "p");
        const std::vector<std::string> kinsoku = lines(r);
        Element* p = box(d, "p");
        p->editable = r->editable = 1;
        const LineSegment area{0, 0, w, -1, 0};
        d->root()->layout(&area, 1);
        if (lines(r) != kinsoku)
            width = w;
        displays.pop_back();
    }
    ASSERT_GT(width, 0);
    Display* d = rendered(markup, width);
    const std::vector<std::string> ls = lines(run(d, "p"));
    ASSERT_GE(ls.size(), 4u);
    for (size_t k = 1; k < ls.size(); ++k) {
        for (const char* mark : {"\x81\x41", "\x81\x42", "\x81\x76"})   // 、 。 」
            EXPECT_NE(ls[k].compare(0, 2, mark), 0) << "line " << k;
        EXPECT_NE(ls[k - 1].compare(ls[k - 1].size() - 2, 2, "\x81\x75"), 0) << "line " << k - 1;   // 「
    }
    save(d, "disp-text-ja.png");
}

// The picture of the page as htmlshot writes it, compared with the page
// laid out here: the test runs in the page's code page from its start, so
// that its fonts are chosen in that page.
void expectShotAsTallAsThePage(TextPictures& t, const char* name, bool japanese, int slack)
{
    if (!std::ifstream(std::string(QLM_BINARY_DIR) + "/tools/htmlshot/htmlshot").good())
        GTEST_SKIP() << "htmlshot is not built";
    qlmtest::TempDir dir;
    const std::string path = std::string(QLM_TEST_DATA_DIR) + "/pages/" + name;
    const std::string out = dir.file("shot.png");
    ASSERT_EQ(shot(std::string(japanese ? "-j " : "") + path + " " + out), 0);
    os2::Surface picture;
    ASSERT_TRUE(hl::readPng(out, &picture));
    std::string text;
    ASSERT_TRUE(readFileText(path.c_str(), &text));
    // htmlshot's canvas keeps its inner margin (8 pixels) around the text.
    const int margin = 8;
    const int height = t.laidOutHeight(text, 800 - 2 * margin) + 2 * margin;
    EXPECT_EQ(picture.width, 800);
    EXPECT_NEAR(picture.height, height, slack);
    EXPECT_GT(picture.height, 300);   // the text takes its room
    // Text is drawn: dark pixels on the render style's grey.
    int dark = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t p = picture.row(y)[x];
            dark += ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
        }
    }
    EXPECT_GT(dark, 1000);
}

TEST_F(TextPictures, HtmlshotPicturesAPageAsTallAsItIsLaidOut)
{
    qlmtest::CodePageGuard cp(QLM_CP_SBCS);
    expectShotAsTallAsThePage(*this, "text.html", false, 0);
}

TEST_F(TextPictures, HtmlshotPicturesAJapanesePageAsTallAsItIsLaidOut)
{
    qlmtest::CodePageGuard cp(QLM_CP_SJIS);
    // In code page 932 the window layer sizes a frame's input-method strip
    // by the window's font, the frame by the control font: the window may
    // come out a pixel taller than asked.
    expectShotAsTallAsThePage(*this, "japanese-sjis.html", true, 1);
}

} // namespace
