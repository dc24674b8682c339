// A picture of the editing canvas for a person to look at: a page with the
// caret, a selection across runs and the current element's frame.
#include "canvas_fixture.h"

#include "support/test_output.h"
#include "tez/base/FileText.h"

namespace {

using namespace disptest;

class CanvasPicture : public CanvasTest {};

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

} // namespace
