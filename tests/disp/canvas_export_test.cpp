// The editing canvas's exports of parts of its document (the current
// element, the selection, the named anchors, the caret's run, the maps and
// the current element in its ancestors), and finding and replacing text
// across its runs.
#include "canvas_fixture.h"

#include "support/code_page.h"

namespace {

using namespace disptest;

class Export : public CanvasTest {
protected:
    std::string part(int mode)
    {
        char* text = shown->getContent(mode, "CANVAS");
        return text ? flat(text) : "(null)";
    }
    void select(int a, int b)
    {
        caretAt(a);
        for (int i = 0; i < 100 && canvas()->caretDocumentOffset() < b; ++i)
            canvas()->moveCaret(1, 1);
    }
    // The selected text of the caret's run and where the caret stands, as
    // "[bc]|" or "|[bc]".
    std::string selection()
    {
        Box* c = canvas();
        if (!c->anchorRun)
            return "(none)";
        const std::string text = part(4);
        return c->selectionDirection == 0 ? "|[" + text + "]" : "[" + text + "]|";
    }
};

TEST_F(Export, TheCurrentElementAloneOrTheBodyForTheCanvas)
{
    canvasWith("<BODY BGCOLOR=red TEXT=blue><P>a<IMG SRC=\"x.gif\" ALT=\"x\">b<SELECT NAME=s><OPTION>one<OPTION>two</SELECT>c");
    Box* c = canvas();
    caretAt(1);
    EXPECT_EQ(tagOf(c->currentElement), "P");
    EXPECT_EQ(part(3), "<P>");
    EXPECT_EQ(part(8), "<P>");
    c->moveCaret(1, 0);   // just after the image
    ASSERT_EQ(tagOf(c->currentElement), "IMG");
    EXPECT_EQ(part(3), "<IMG src=\"x.gif\" alt=\"x\">");
    caretAt(2);
    c->moveCaret(1, 0);
    ASSERT_EQ(tagOf(c->currentElement), "SELECT");
    // The SELECT keeps its options in its own export; in its ancestors
    // it stands alone.
    EXPECT_NE(part(3).find("<OPTION>two"), std::string::npos) << part(3);
    EXPECT_EQ(part(8), "<P><SELECT name=\"s\"></SELECT>");
    c->command(2);
    c->command(2);
    ASSERT_EQ(c->currentElement, c);
    EXPECT_EQ(part(3), "<BODY bgcolor=\"red\" text=\"blue\"></BODY>");
}

TEST_F(Export, TheSelectionKeepsThePartsOfInlineElementsItCovers)
{
    struct Case {
        const char* page;
        int from, to;
        const char* exported;
    };
    const Case cases[] = {
        {"<P>abcd", 1, 3, "bc"},
        // Starting inside a B and ending after it: the B's part in a copy.
        {"<P><B>abc</B>de", 1, 4, "<B>bc</B>d"},
        // Ending inside an I: the I's part in a copy.
        {"<P>ab<I>cd</I>", 1, 3, "b<I>c</I>"},
        // A whole element between keeps itself and its children.
        {"<P>a<B>bc</B>d", 0, 4, "a<B>bc</B>d"},
        // A paragraph only partly covered gives no element of its own.
        {"<P>ab<P>cd", 1, 3, "bc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        canvasWith(c.page);
        EXPECT_EQ(part(4), "(null)");   // no selection
        select(c.from, c.to);
        EXPECT_EQ(part(4), c.exported);
    }
}

TEST_F(Export, AnchorsCaretRunAndMaps)
{
    canvasWith("<P><A NAME=one>x</A><A HREF=\"u\">y</A><B><A NAME=two>z</A></B>"
               "<MAP NAME=m><AREA SHAPE=rect COORDS=\"0,0,1,1\" HREF=\"a\"></MAP>");
    EXPECT_EQ(part(5), "<A name=\"one\"></A><A name=\"two\"></A>");
    caretAt(3);
    EXPECT_EQ(part(6), "<P><B><A name=\"two\">z</A></B>");
    const std::string maps = part(7);
    EXPECT_EQ(maps.find("<MAP name=\"m\""), 0u) << maps;
    EXPECT_NE(maps.find("<AREA"), std::string::npos) << maps;
    // Without a caret there is nothing to export at it.
    canvas()->moveCaret(6, 0);
    EXPECT_EQ(part(6), "(null)");
    EXPECT_EQ(part(8), "(null)");
    EXPECT_EQ(part(4), "(null)");
}

TEST_F(Export, FindsForwardAndBackwardWithoutWrapping)
{
    canvasWith("<P>abcab<P>cAB");
    Box* c = canvas();
    EXPECT_EQ(shown->findText("CANVAS", "", 0, 0), -1);
    caretAt(0);
    drain();
    EXPECT_EQ(c->findText("ab", 0, 1), 0);
    EXPECT_EQ(selection(), "[ab]|");
    EXPECT_EQ(events(), (std::vector<std::string>{"3:P,BODY", "4"}));
    EXPECT_EQ(c->findText("ab", 0, 1), 0);   // on from the match
    EXPECT_EQ(selection(), "[ab]|");
    EXPECT_EQ(caretText(), "abcab|");
    EXPECT_EQ(c->findText("ab", 0, 1), -1);   // "AB" differs in case; no wrap
    EXPECT_EQ(c->findText("ab", 0, 0), 0);
    EXPECT_EQ(caretText(), "cAB|");
    // Backward: the caret at the match's start.
    EXPECT_EQ(c->findText("ab", 1, 0), 0);
    EXPECT_EQ(selection(), "|[AB]");
    EXPECT_EQ(caretText(), "c|AB");
    EXPECT_EQ(c->findText("ab", 1, 0), 0);
    EXPECT_EQ(caretText(), "abc|ab");
    EXPECT_EQ(c->findText("ab", 1, 0), 0);
    EXPECT_EQ(caretText(), "|abcab");
    EXPECT_EQ(c->findText("ab", 1, 0), -1);
    EXPECT_EQ(caretText(), "|abcab");
}

TEST_F(Export, ReplacesEveryMatchOrTheSelectionAsText)
{
    canvasWith("<P>a-b-a<P>A");
    Box* c = canvas();
    EXPECT_EQ(c->replaceText("a", "<&>", 1), 0);
    EXPECT_EQ(body(), "<P>&lt;&amp;&gt;-b-&lt;&amp;&gt;<P>A");
    EXPECT_TRUE(c->modified);
    EXPECT_EQ(c->replaceText("a", "x", 0), 0);
    EXPECT_EQ(body(), "<P>&lt;&amp;&gt;-b-&lt;&amp;&gt;<P>x");
    EXPECT_EQ(c->command(0), 0);
    EXPECT_EQ(body(), "<P>&lt;&amp;&gt;-b-&lt;&amp;&gt;<P>A");

    // An empty find text replaces the selection; a selection made
    // backward leaves the caret before the replacement.
    EXPECT_EQ(c->replaceText("", "Z", 1), -1);   // no selection
    caretAt(0);
    ASSERT_EQ(c->findText("b", 0, 1), 0);
    EXPECT_EQ(c->replaceText("", "Q&", 1), 0);
    EXPECT_NE(body().find("-Q&amp;-"), std::string::npos) << body();
    // The typed "&" carries its mark: it is written as the author typed it.
    EXPECT_NE(caretText().find("Q\x1F&|"), std::string::npos) << caretText();
    caretAt(100);
    ASSERT_EQ(c->findText("Q", 1, 1), 0);
    EXPECT_EQ(c->replaceText("", "R", 1), 0);
    EXPECT_NE(caretText().find("-|R"), std::string::npos) << caretText();
}

TEST_F(Export, InCodePage932NothingMatchesATrailByte)
{
    qlmtest::CodePageGuard cp(932);
    // U+30BD in Shift-JIS is 0x83 0x5C: its trail byte is a backslash.
    canvasWith("<P>\x83\x5C" "a\\", "editor", kGothicStyle);
    Box* c = canvas();
    caretAt(0);
    ASSERT_EQ(c->findText("\\", 0, 1), 0);
    EXPECT_EQ(caretText(), "\x83\x5C" "a\\|");
    EXPECT_EQ(c->replaceText("\\", "/", 1), 0);
    EXPECT_EQ(body(), "<P>\x83\x5C" "a/");
}

} // namespace
