// Paragraph boxes: the alignment they are given or take from the block
// around them, what they write back, and the editing transformations asked
// of them by a rebuild without a node.
#include "text_fixture.h"

#include "tez/base/Elem.h"
#include "tez/disp/Block.h"
#include "tez/disp/boxes/Para.h"

namespace {

using namespace disptest;

class Paragraphs : public TextTest {
protected:
    static int textX(Display* d, const char* id) { return run(d, id)->fragments[0].x; }
};

TEST_F(Paragraphs, TheAlignmentIsGivenInheritedAndWrittenBack)
{
    // "ab" is 18 pixels wide in a 100-pixel line.
    struct Case {
        const char* markup;   // the text's parent has ID t
        int x;
        const char* written;  // the whole element with ID t
    };
    const Case cases[] = {
        {"<P ID=t ALIGN=\"Center\">ab</P>", 41, "<P align=\"center\" id=\"t\">ab"},
        {"<P ID=t ALIGN=RIGHT>ab</P>", 82, "<P align=\"right\" id=\"t\">ab"},
        {"<P ID=t ALIGN=left>ab</P>", 0, "<P align=\"left\" id=\"t\">ab"},
        {"<DIV ALIGN=right><P ID=t ALIGN=justify>ab</P></DIV>", 82, "<P id=\"t\">ab"},
        {"<DIV ALIGN=center><H3 ID=t>ab</H3></DIV>", 41, "<H3 id=\"t\">ab</H3>"},
        {"<CENTER ID=t>ab</CENTER>", 41, "<CENTER id=\"t\">ab</CENTER>"},
        {"<DIV ALIGN=right><PRE ID=t>ab</PRE></DIV>", 0, "<PRE id=\"t\">ab</PRE>"},
        {"<DIV ALIGN=right><BLOCKQUOTE ID=t>ab</BLOCKQUOTE></DIV>", 0, "<BLOCKQUOTE id=\"t\">ab</BLOCKQUOTE>"},
    };
    for (const Case& c : cases) {
        Display* d = page(c.markup, 100);
        ASSERT_NE(box(d, "t"), nullptr) << c.markup;
        EXPECT_EQ(textX(d, "t"), c.x) << c.markup;
        EXPECT_EQ(whole(d, "t"), c.written) << c.markup;
        displays.pop_back();
    }
}

TEST_F(Paragraphs, TheJustifyStyleJustifiesNewParagraphs)
{
    Display* d = page("<P ID=p ALIGN=center>aa bb cc dd</P>", 100, kBitmapStyle, "justify: yes\n");
    Para* p = static_cast<Para*>(box(d, "p"));
    EXPECT_EQ(p->alignment, kAlignJustify);
    EXPECT_EQ(p->alignmentFlags & 3u, unsigned(kAlignGivenJustify));
    EXPECT_EQ(whole(d, "p"), "<P id=\"p\">aa bb cc dd");
    // A rebuild with the same kind takes ALIGN again.
    d->setContent(kInsertReplaceBox, "p", "<P ID=p ALIGN=right>");
    EXPECT_EQ(p->alignment, kAlignRight);
    EXPECT_EQ(whole(d, "p"), "<P align=\"right\" id=\"p\">aa bb cc dd");
}

TEST_F(Paragraphs, AnotherKindKeepsTheGivenAlignment)
{
    Display* d = page("<DIV ID=d><P ID=p ALIGN=center>ab</P></DIV>", 100);
    d->setContent(kInsertReplaceBox, "p", "<H2>");
    EXPECT_EQ(children(d, "d"), "<H2 align=\"center\">ab</H2>");
    d = page("<DIV ID=d><P ID=p ALIGN=center>ab</P></DIV>", 100);
    d->setContent(kInsertReplaceBox, "p", "<H2 ALIGN=left>");
    EXPECT_EQ(children(d, "d"), "<H2 align=\"left\">ab</H2>");
    d = page("<DIV ID=d><P ID=p>ab</P></DIV>", 100);
    d->setContent(kInsertReplaceBox, "p", "<H2>");
    EXPECT_EQ(children(d, "d"), "<H2>ab</H2>");
    // A rebuild from a node of the same kind keeps what the node brings.
    d = page("<DIV ID=d><P ID=p ALIGN=center>ab</P></DIV>", 100);
    d->setContent(kInsertReplaceBox, "p", "<P ID=q CLASS=k>");
    EXPECT_EQ(children(d, "d"), "<P class=\"k\" id=\"q\">ab");
}

TEST_F(Paragraphs, APreDissolvesIntoLinesAndBreaks)
{
    Display* d = page("<DIV ID=d>x<PRE ID=pre>a\nb</PRE>y</DIV>", 200);
    Element* pre = box(d, "pre");
    EXPECT_EQ(pre->insertNodes(kInsertReplaceBox, nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(pre->deleted);
    render(d, 200);
    EXPECT_EQ(children(d, "d"), "xa <BR>by");
    // Every line but the last gets its blank and its break, at any depth.
    d = page("<DIV ID=d><PRE ID=pre>one\ntwo <B>three\nfour</B>\n</PRE></DIV>", 200);
    box(d, "pre")->insertNodes(kInsertReplaceBox, nullptr, nullptr, nullptr);
    render(d, 200);
    EXPECT_EQ(children(d, "d"), "one <BR>two <B>three <BR>four</B>");
    // Any other paragraph without a node gives way to its content.
    d = page("<DIV ID=d><P ID=p>ab</P></DIV>", 200);
    box(d, "p")->insertNodes(kInsertReplaceBox, nullptr, nullptr, nullptr);
    render(d, 200);
    EXPECT_EQ(children(d, "d"), "ab");
}

} // namespace
