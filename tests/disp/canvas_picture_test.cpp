// A picture of the editing canvas for a person to look at: a page with the
// caret, a selection across runs and the current element's frame.
#include "canvas_fixture.h"

#include "support/test_output.h"
#include "tez/base/FileText.h"

#include <string>
#include <vector>

namespace {

using namespace disptest;

class CanvasPicture : public CanvasTest {
protected:
    // A page many screens tall, of text, a rule, line breaks, a list, a table
    // with a coloured cell and a text field, repeated.
    static std::string tallPage(int repeats)
    {
        std::string page;
        for (int i = 0; i < repeats; ++i) {
            page += "<P>paragraph " + std::to_string(i) + " with <B>bold</B> words<BR>and a second line";
            page += "<HR><UL><LI>item " + std::to_string(i) + "</UL>";
            page += "<TABLE BORDER=1><TR><TD BGCOLOR=\"#00FF00\">cell " + std::to_string(i) +
                    "</TD><TD><INPUT NAME=f" + std::to_string(i) + " VALUE=\"field\"></TD></TR></TABLE>";
        }
        page += "<P>the last line";
        return page;
    }

    // The visible part of the view's picture, row by row.
    // Each place of the page, scrolled to after the load, as a window
    // tall enough for the whole page shows it at once.
    void expectScrolledAsWhole(const std::string& page);

    static std::vector<uint32_t> shownPart(const os2::Surface& s, wPoint offset, wSize shows)
    {
        std::vector<uint32_t> out;
        for (int y = -offset.y; y < -offset.y + shows.height && y < s.height; ++y)
            for (int x = -offset.x; x < -offset.x + shows.width && x < s.width; ++x)
                out.push_back(pixel(s, x, y));
        return out;
    }
};

TEST_F(CanvasPicture, CaretSelectionAndFrame)
{
    // The editor's render style, as the editor gives it to its canvas.
    std::string render;
    ASSERT_TRUE(readFileText((std::string(QLM_MARKUP_DIR) + "/render.sl").c_str(), &render));
    canvasWith(nullptr, "editor", "canvas.width: 480\ncanvas.height: 320\ncanvas.focusmargin: 3\n");
    shown->addStyleText("CANVAS", render.c_str());
    setContent(1, "<H1>The editing canvas</H1>"
                        "<P>A paragraph with <B>bold</B> and <I>italic</I> words, long enough to wrap onto a "
                        "second line of the canvas.</P>"
                        "<P>The selection starts in this <B>sentence</B> and ends in the next one.</P>"
                        "<UL><LI>one item<LI>another item</UL>"
                        "<PRE>preformatted\n  text</PRE>");
    Box* c = canvas();
    this->render();
    // A selection from "in" into "and": across the bold run. Caret and
    // frame are hidden while they move, as the keys do.
    c->showCaret(0);
    c->showCurrentFrame(0);
    Element* p = c->findByKind(kSearchDescendants, TezELM_P);
    p = p->findByKind(kSearchNext, TezELM_P);
    ASSERT_NE(p, nullptr);
    Cdata* first = static_cast<Cdata*>(p->findByKind(kSearchDescendants, TezELM_CDATA));
    c->moveCaret(6, 0);
    c->caretRun = first;
    first->setCaretOffset(20);
    for (int i = 0; i < 20; ++i)
        c->moveCaret(1, 1);
    c->computeCurrentElement(1);
    c->showCurrentFrame(1);
    c->showCaret(1);
    pump();
    EXPECT_EQ(tagOf(c->currentElement), "P");
    ASSERT_NE(c->anchorRun, nullptr);

    const os2::Surface s = viewPicture();
    // The selection is drawn inverse: black cells in the selected text.
    const Fragment f = first->fragments[0];
    bool inverse = false;
    for (int x = f.x + f.w / 2; x < f.x + f.w && !inverse; ++x)
        inverse = pixel(s, x, f.y - f.ascent + 1) == 0x000000u;
    EXPECT_TRUE(inverse);
    // The frame in the focus colour (blue) around the paragraph.
    const Fragment pf = p->fragment(0);
    EXPECT_EQ(pixel(s, pf.x - 2, pf.y - pf.ascent + pf.h / 2), 0x0000FFu);
    // The caret in the caret colour (red) somewhere at its point.
    const wPoint cp = c->caretRun->caretPoint(nullptr);
    bool caret = false;
    for (int dy = -14; dy < 4 && !caret; ++dy)
        caret = (pixel(s, cp.x, cp.y + dy) & 0xFF0000u) == 0xFF0000u && (pixel(s, cp.x, cp.y + dy) & 0xFFFFu) != 0xFFFFu;
    EXPECT_TRUE(caret);

    os2::Surface window;
    ASSERT_TRUE(hl::windowPixels(shown->root()->window->hwnd(), &window));
    EXPECT_TRUE(hl::writePng(window, qlmtest::testOutputPath("disp-canvas.png")));
}

// Scrolled down, the canvas paints what comes into view: the text and the
// table at the end of a page many screens tall.
TEST_F(CanvasPicture, WhatScrollsIntoViewIsPainted)
{
    std::string page;
    for (int i = 0; i < 60; ++i)
        page += "<P>line " + std::to_string(i);
    page += "<TABLE><TR><TD BGCOLOR=\"#00FF00\">cell</TD></TR></TABLE>";
    Box* c = canvasWith(page.c_str());
    ASSERT_NE(c, nullptr);
    wScroll* view = c->view();
    const wSize shows = view->visibleSize();
    ASSERT_GT(c->documentHeight, 3 * shows.height);
    const int top = c->documentHeight - shows.height;
    view->scrollTo(wPoint{0, -top});
    pump();
    const os2::Surface s = viewPicture();
    ASSERT_GE(s.height, c->documentHeight);
    int dark = 0, green = 0;
    for (int y = top; y < top + shows.height; ++y) {
        for (int x = 0; x < shows.width; ++x) {
            dark += pixel(s, x, y) == 0x000000u;
            green += pixel(s, x, y) == 0x00FF00u;
        }
    }
    EXPECT_GT(dark, 200) << "the lines of text at the end";
    EXPECT_GT(green, 100) << "the table's cell";
}


// A load paints what the window shows; what lies below is painted when it
// is scrolled into view. Colours of the page's own paint the window afresh,
// and also only where it shows.
TEST_F(CanvasPicture, ALoadPaintsOnlyWhatTheWindowShows)
{
    for (const char* body : {"", "<BODY BGCOLOR=\"#FFFFE0\" TEXT=\"#000080\">"}) {
        Box* c = canvasWith((body + tallPage(12)).c_str());
        ASSERT_NE(c, nullptr);
        const wSize shows = c->view()->visibleSize();
        ASSERT_GT(c->documentHeight, 4 * shows.height);
        Cdata* first = runWith("paragraph 0 with ");
        Cdata* last = runWith("the last line");
        ASSERT_NE(first, nullptr);
        ASSERT_NE(last, nullptr);
        EXPECT_GT(first->snapshotCount(), 0) << "the first line is drawn; " << body;
        EXPECT_EQ(last->snapshotCount(), 0) << "the last line, screens below, is not drawn yet; " << body;
    }
}

// Scrolled after a load, each place of the page shows what a window tall
// enough for the whole page shows there at once.
TEST_F(CanvasPicture, ScrollingAfterALoadPaintsAsAWholeWindow)
{
    for (const char* body : {"", "<BODY BGCOLOR=\"#FFFFE0\" TEXT=\"#000080\">"})
        expectScrolledAsWhole(body + tallPage(4));
}

void CanvasPicture::expectScrolledAsWhole(const std::string& page)
{
    Box* whole = canvasWith(page.c_str(), "editor", "canvas.height: 760\n");
    ASSERT_NE(whole, nullptr);
    // The document fills the window at least.
    ASSERT_LE(whole->documentHeight, whole->view()->visibleSize().height) << "the whole page in view";
    const os2::Surface all = viewPicture();

    Box* c = canvasWith(page.c_str(), "editor", "canvas.height: 130\n");
    ASSERT_NE(c, nullptr);
    const int height = c->documentHeight;
    ASSERT_LE(height, whole->documentHeight);
    wScroll* view = c->view();
    const wSize shows = view->visibleSize();
    const int lowest = height - shows.height;
    ASSERT_GT(lowest, 3 * shows.height);
    for (int top : {shows.height / 2, 2 * shows.height + 7, lowest, shows.height / 3}) {
        const wPoint offset{0, -top};
        view->scrollTo(offset);
        pump();
        const std::vector<uint32_t> scrolled = shownPart(viewPicture(), offset, shows);
        const std::vector<uint32_t> expected = shownPart(all, offset, shows);
        ASSERT_EQ(scrolled.size(), expected.size());
        EXPECT_TRUE(scrolled == expected) << "scrolled to " << top << " in " << page.substr(0, 40);
        size_t green = 0;
        for (uint32_t p : expected)
            green += p == 0x00FF00u;
        EXPECT_GT(green, 0u) << "a coloured cell shows at " << top;
    }
    os2::Surface window;
    ASSERT_TRUE(hl::windowPixels(shown->root()->window->hwnd(), &window));
    EXPECT_TRUE(hl::writePng(window, qlmtest::testOutputPath("disp-canvas-scrolled.png")));
}

} // namespace
