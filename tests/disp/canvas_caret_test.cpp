// The caret, the selection and the current element of the editing canvas:
// moves across runs and lines, document offsets, clicks, selecting an
// element, anchors, and the inverted marks of caret and frame on the view.
#include "canvas_fixture.h"

#include <algorithm>

namespace {

using namespace disptest;

class Caret : public CanvasTest {
protected:
    bool posted(const std::vector<std::string>& e, const std::string& what)
    {
        return std::find(e.begin(), e.end(), what) != e.end();
    }
    // The document point of a run's text offset.
    wPoint pointAt(Cdata* r, int offset)
    {
        const Cdata* caret = canvas()->caretRun;
        const int saved = caret ? caret->caretOffset() : -1;
        r->setCaretOffset(offset);
        const wPoint p = r->caretPoint(nullptr);
        r->moveCaret(6);
        if (caret && saved >= 0)
            canvas()->caretRun->setCaretOffset(saved);
        return p;
    }
};

TEST_F(Caret, MovesStepAcrossRunsAndLines)
{
    Box* c = canvasWith("<P>ab <B>cd</B><P>efgh");
    caretAt(2);
    struct Step {
        int code;
        const char* at;
        const char* current;
    };
    // Between the paragraphs stands the empty run where the caret can
    // insert between them.
    const Step steps[] = {
        {1, "ab |", "P"},    // right
        {1, "|cd", "B"},     // into the next run, at its start
        {1, "c|d", "B"},
        {0, "|cd", "B"},
        {0, "ab |", "P"},    // back into the previous run, at its end
        {3, "|", "CANVAS"},  // down: the line between the paragraphs
        {3, "|efgh", "P"},
        {2, "|", "CANVAS"},  // up again
        {2, "|ab ", "P"},
        {5, "|cd", "B"},     // the next run's start
        {4, "|ab ", "P"},    // the previous run's start
    };
    for (const Step& s : steps) {
        EXPECT_EQ(c->moveCaret(s.code, 0), 0);
        EXPECT_EQ(caretText(), s.at) << "code " << s.code;
        EXPECT_EQ(tagOf(c->currentElement), s.current) << "code " << s.code;
    }
    // Ctrl with the Tab codes: the next block that takes text.
    EXPECT_EQ(c->moveCaret(5, 1), 0);
    EXPECT_EQ(caretText(), "|efgh");
    // Within a run the line below keeps the column.
    canvasWith("<P>one two three four five six seven eight nine ten eleven twelve thirteen fourteen");
    caretAt(3);
    c = canvas();
    EXPECT_EQ(c->moveCaret(3, 0), 0);
    Cdata* r = c->caretRun;
    EXPECT_EQ(r->caretOffset(), r->pieces()[1].start + 3);
    // At the end of the document the caret stays at the end.
    c->setCaretDocumentOffset(1000);
    c->moveCaret(1, 0);
    c->moveCaret(1, 0);
    EXPECT_EQ(caretText(), "|");   // the empty run after the last paragraph
    EXPECT_EQ(c->moveCaret(6, 0), 0);
    EXPECT_EQ(c->caretRun, nullptr);
    EXPECT_EQ(c->currentElement, nullptr);
    EXPECT_EQ(c->moveCaret(1, 0), -1);   // without a caret
}

// Up and down in a table go from cell to cell at the caret's column:
// past a cell spanning rows, into the caption above the first row, and
// out below the last row (into the empty run between table and paragraph).
TEST_F(Caret, UpAndDownGoToTheCellAboveOrBelow)
{
    const char* page = "<TABLE BORDER=1><CAPTION>cap</CAPTION>"
                       "<TR><TD ROWSPAN=2>a</TD><TD>b</TD></TR><TR><TD>c</TD></TR>"
                       "<TR><TD>d</TD><TD>e</TD></TR></TABLE><P>after";
    struct Case {
        const char* from;
        int code;
        const char* to;
    };
    for (const Case& c : {Case{"b", 3, "c"}, Case{"c", 3, "e"}, Case{"a", 3, "d"}, Case{"e", 3, ""},
                          Case{"e", 2, "c"}, Case{"d", 2, "a"}, Case{"b", 2, "cap"}}) {
        SCOPED_TRACE(std::string(c.from) + (c.code == 3 ? " down" : " up"));
        canvasWith(page);
        caretInto(c.from, 0);
        EXPECT_EQ(canvas()->moveCaret(c.code, 0), 0);
        ASSERT_NE(canvas()->caretRun, nullptr);
        EXPECT_EQ(std::string(canvas()->caretRun->text, size_t(canvas()->caretRun->textLength())), c.to);
    }
}

TEST_F(Caret, ExtendingAndComingBackLeavesNoSelection)
{
    Box* c = canvasWith("<P>ab <B>cd</B> ef");
    caretAt(1);
    drain();
    c->moveCaret(1, 1);
    EXPECT_NE(c->anchorRun, nullptr);
    EXPECT_TRUE(posted(events(), "4"));
    c->moveCaret(0, 1);
    EXPECT_EQ(c->anchorRun, nullptr);
    EXPECT_TRUE(posted(events(), "5"));
    EXPECT_FALSE(c->caretRun->selected);

    // Across runs: the run passed whole is selected, and coming back
    // unselects it again.
    caretAt(2);
    for (int i = 0; i < 5; ++i)
        c->moveCaret(1, 1);
    Cdata* cd = runWith("cd");
    ASSERT_NE(cd, nullptr);
    EXPECT_TRUE(cd->selected);
    EXPECT_EQ(std::min(cd->pos().selectionAnchor, cd->pos().selectionEnd), 0);
    EXPECT_EQ(std::max(cd->pos().selectionAnchor, cd->pos().selectionEnd), 2);
    for (int i = 0; i < 5; ++i)
        c->moveCaret(0, 1);
    EXPECT_EQ(c->anchorRun, nullptr);
    EXPECT_FALSE(cd->selected);
    EXPECT_EQ(caretText(), "ab| ");
}

TEST_F(Caret, AnObjectJustBeforeTheCaretIsTheCurrentElement)
{
    Box* c = canvasWith("<P>a<IMG SRC=x.gif>bc");
    Cdata* bc = runWith("bc");
    ASSERT_NE(bc, nullptr);
    c->moveCaret(6, 0);
    c->caretRun = bc;
    bc->setCaretOffset(0);
    c->computeCurrentElement(1);
    EXPECT_EQ(tagOf(c->currentElement), "IMG");
    c->computeCurrentElement(0);
    EXPECT_EQ(tagOf(c->currentElement), "P");
    bc->setCaretOffset(1);
    c->computeCurrentElement(1);
    EXPECT_EQ(tagOf(c->currentElement), "P");
    // A higher level stops at the canvas, whose path is "BODY".
    c->level = 10;
    c->computeCurrentElement(1);
    EXPECT_EQ(c->currentElement, c);
    drain();
    c->postElementPath();
    EXPECT_EQ(events(), (std::vector<std::string>{"3:BODY"}));
}

TEST_F(Caret, ALineBreakIsCurrentOnlyByAClick)
{
    Box* c = canvasWith("<P>a<BR>bc", "editor", "br.visible: true\n");
    Element* br = c->findByKind(kSearchDescendants, TezELM_BR);
    ASSERT_NE(br, nullptr);
    ASSERT_GT(br->fragment(0).w, 0);   // the mark drawn
    caretAt(1);
    c->moveCaret(1, 0);   // the arrow key passes onto "bc"
    EXPECT_EQ(caretText(), "|bc");
    EXPECT_EQ(tagOf(c->currentElement), "P");
    const Fragment f = br->fragment(0);
    EXPECT_EQ(c->caretAtPoint(wPoint{f.x + 1, f.y - 2}, 0), 0);
    EXPECT_EQ(tagOf(c->currentElement), "BR");
    EXPECT_EQ(caretText(), "|bc");
}

TEST_F(Caret, DocumentOffsetsCountTextAndTheEmptyRunsBeforeTheCaret)
{
    Box* c = canvasWith("<P>ab<P>cd");
    // The empty run between the paragraphs.
    Cdata* ab = runWith("ab");
    Cdata* between = static_cast<Cdata*>(ab->parent->next);
    ASSERT_TRUE(between && between->kind == TezELM_CDATA && between->textLength() == 0);
    c->moveCaret(6, 0);
    c->caretRun = between;
    between->setCaretOffset(0);
    EXPECT_EQ(c->caretDocumentOffset(), 2);
    EXPECT_EQ(c->emptyRunCount, 1);
    // As undo puts it back: the offset, then one step right per empty run.
    c->moveCaret(6, 0);
    EXPECT_EQ(c->setCaretDocumentOffset(2), 0);
    EXPECT_EQ(caretText(), "ab|");
    c->moveCaret(1, 0);
    EXPECT_EQ(c->caretRun, between);
    // Past the end the offset clamps.
    c->moveCaret(6, 0);
    EXPECT_EQ(c->setCaretDocumentOffset(1000), 0);
    EXPECT_EQ(caretText(), "|");   // the last run: the empty one after the last paragraph
    EXPECT_EQ(c->caretDocumentOffset(), 4);
}

TEST_F(Caret, ClicksPutTheCaretWhereTheyLand)
{
    Box* c = canvasWith("<P>hello world<P>second");
    Cdata* hello = runWith("hello world");
    const wPoint p = pointAt(hello, 6);
    EXPECT_EQ(c->caretAtPoint(wPoint{p.x + 1, p.y - 3}, 0), 0);
    EXPECT_EQ(caretText(), "hello |world");
    // Right of the line's end: the end.
    EXPECT_EQ(c->caretAtPoint(wPoint{380, p.y - 3}, 0), 0);
    EXPECT_EQ(caretText(), "hello world|");
    // A click with Shift extends: the selection covers what lies between.
    Cdata* second = runWith("second");
    const wPoint q = pointAt(second, 3);
    drain();
    EXPECT_EQ(c->caretAtPoint(wPoint{q.x, q.y - 3}, 1), 0);
    EXPECT_EQ(caretText(), "sec|ond");
    EXPECT_EQ(c->anchorRun, hello);
    EXPECT_EQ(c->selectionDirection, 1);
    EXPECT_TRUE(posted(events(), "4"));
    EXPECT_TRUE(second->selected);
    EXPECT_EQ(c->currentElement, c);   // what holds both ends
    // A click outside every box refuses.
    EXPECT_EQ(c->caretAtPoint(wPoint{-50, -50}, 0), -1);
}

TEST_F(Caret, ADoubleClickSelectsTheCurrentElement)
{
    Box* c = canvasWith("<P>a<SPACER TYPE=horizontal SIZE=20>bc<P>whole text");
    Element* spacer = c->findByKind(kSearchDescendants, TezELM_SPACER);
    ASSERT_NE(spacer, nullptr);
    ASSERT_EQ(spacer->displayType, kDisplayInline);
    caretAt(1);
    c->currentElement = spacer;
    EXPECT_EQ(c->selectCurrentElement(), 0);
    EXPECT_EQ(c->currentElement, spacer);   // the one box between the runs
    EXPECT_TRUE(spacer->selected);
    EXPECT_EQ(c->anchorRun, runWith("a"));
    EXPECT_EQ(c->anchorOffset, 1);
    EXPECT_EQ(caretText(), "|bc");
    // A paragraph: its text.
    c->clearSelection();
    EXPECT_FALSE(spacer->selected);
    Cdata* whole = runWith("whole text");
    c->moveCaret(6, 0);
    c->caretRun = whole;
    whole->setCaretOffset(3);
    c->computeCurrentElement(1);
    EXPECT_EQ(c->selectCurrentElement(), 0);
    EXPECT_EQ(c->anchorRun, whole);
    EXPECT_EQ(c->anchorOffset, 0);
    EXPECT_EQ(caretText(), "whole text|");
    EXPECT_EQ(tagOf(c->currentElement), "P");
    c->currentElement = nullptr;
    EXPECT_EQ(c->selectCurrentElement(), -1);
}

TEST_F(Caret, GoingToAnAnchor)
{
    std::string page = "<P>top";
    for (int i = 0; i < 60; ++i)
        page += "<P>line " + std::to_string(i);
    page += "<P><A NAME=here>target</A> after";
    for (int i = 0; i < 60; ++i)
        page += "<P>more " + std::to_string(i);
    Box* c = canvasWith(page.c_str());
    EXPECT_EQ(c->gotoAnchor("missing"), -1);
    EXPECT_EQ(caretText(), "|top");
    drain();
    EXPECT_EQ(c->gotoAnchor("here"), 0);
    EXPECT_EQ(caretText(), "|target");
    EXPECT_EQ(tagOf(c->currentElement), "A");
    EXPECT_TRUE(posted(events(), "3:A,P,BODY"));
    // The caret was scrolled into view, 20 pixels inside at least.
    const wPoint p = c->caretRun->caretPoint(nullptr);
    const wSize visible = c->view()->visibleSize();
    const int top = -c->view()->position().y;
    EXPECT_GE(p.y, top + 20);
    EXPECT_LE(p.y + 20, top + visible.height);

    // A viewer scrolls the anchor's top to 30 pixels below the view's top.
    Box* v = canvasWith(page.c_str(), "viewer");
    EXPECT_EQ(v->gotoAnchor("here"), 0);
    Element* a = v->findByKind(kSearchDescendants, TezELM_A);
    const Fragment f = a->fragment(0);
    EXPECT_EQ(f.y - f.ascent + v->view()->position().y, 30);
    EXPECT_EQ(v->gotoAnchor("nowhere"), -1);

    // Through the display: by name or ID, case-sensitive, the first of two
    // with one name.
    std::string filler;
    for (int i = 0; i < 40; ++i)
        filler += "<P>line " + std::to_string(i);
    canvasWith(("<P><A NAME=dup>one</A>" + filler + "<P><A NAME=dup>two</A><P><A ID=byid>three</A>").c_str());
    EXPECT_EQ(shown->gotoAnchor("CANVAS", "byid"), 0);
    EXPECT_EQ(caretText(), "|three");
    EXPECT_GT(-canvas()->view()->position().y, 0);   // scrolled to it
    EXPECT_EQ(shown->gotoAnchor("CANVAS", "dup"), 0);
    EXPECT_EQ(caretText(), "|one");
    EXPECT_EQ(shown->gotoAnchor("CANVAS", "DUP"), -1);
    EXPECT_EQ(shown->gotoAnchor("CANVAS", ""), -1);
    EXPECT_EQ(shown->gotoAnchor("nocanvas", "dup"), -1);
    EXPECT_EQ(caretText(), "|one");
}

TEST_F(Caret, CaretAndFrameAreDrawnByInversionAndLeaveNoTrace)
{
    Box* c = canvasWith("<P>one <B>two</B> three");
    render();
    c->showCaret(0);
    c->showCurrentFrame(0);
    const os2::Surface clean = viewPicture();
    c->showCaret(1);
    c->showCurrentFrame(1);
    const os2::Surface marked = viewPicture();
    c->showCaret(1);   // already shown: nothing drawn
    c->showCaret(0);
    c->showCurrentFrame(0);
    const os2::Surface again = viewPicture();
    ASSERT_EQ(clean.width, again.width);
    int differing = 0;
    for (int y = 0; y < clean.height; ++y) {
        for (int x = 0; x < clean.width; ++x) {
            EXPECT_EQ(pixel(clean, x, y), pixel(again, x, y)) << x << "," << y;
            differing += pixel(clean, x, y) != pixel(marked, x, y);
            if (HasFailure())
                return;
        }
    }
    EXPECT_GT(differing, 0);
    // A repaint of the view keeps them whole: paint, then hide, is clean.
    c->showCaret(1);
    c->showCurrentFrame(1);
    WinInvalidateRect(c->view()->hwnd(), nullptr, TRUE);
    pump();
    c->showCaret(0);
    c->showCurrentFrame(0);
    const os2::Surface repainted = viewPicture();
    for (int y = 0; y < clean.height && !HasFailure(); ++y) {
        for (int x = 0; x < clean.width && !HasFailure(); ++x)
            EXPECT_EQ(pixel(clean, x, y), pixel(repainted, x, y)) << x << "," << y;
    }
}

} // namespace
