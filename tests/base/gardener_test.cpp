// Writing element trees back as HTML.
#include <gtest/gtest.h>

#include "support/code_page.h"
#include "base/TreeDump.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/NodePool.h"
#include "tez/base/Parser.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

// Checks the HTML a Gardener writes for an element tree, and whether that HTML reads back as the
// same tree. Trees come either from node() and text(), which can build shapes the reader would
// drop, or from a Parser; a Tree then owns the list and frees it when its scope ends. Both kinds
// go through write(), and roundTrip() feeds the result to the parser and writes it once more, so a
// loss between saves shows as a difference between two strings. A Gardener keeps its line state
// from one write to the next, so tests use a new one unless that carry-over is what they check.
struct Tree {
    ElemBase* first = nullptr;
    // Frees the siblings after the first node as well as its children, and accepts a null list, so
    // a Tree may stay empty. A node held here must not be deleted elsewhere or held by a second
    // Tree.
    ~Tree() { Gardener::DeleteTree(first); }
};

// The braces build the children before their parent exists, and they are appended in the order
// given. The new parent belongs to the caller until a Tree or another node takes it.
ElemBase* node(int kind, std::initializer_list<ElemBase*> children = {})
{
    ElemBase* n = makeElement(kind);
    for (ElemBase* child : children)
        Parser::AppendChild(n, child);
    return n;
}

// Assigns the text directly instead of passing it to the constructor, which would decode
// references: "&amp;" given here stays five characters and is not turned into "&".
ElemBase* text(const char* t)
{
    ElemCDATA* n = new ElemCDATA();
    n->text = t;
    return n;
}

// The caller owns the array Write returns, so it is held here until the string has copied it. The
// Gardener is passed in so that several writes can share its line state.
std::string write(Gardener& gardener, ElemBase* first)
{
    std::unique_ptr<char[]> html(gardener.Write(first));
    return html.get();
}

// A new Gardener starts at the beginning of a line, so the result doesn't depend on earlier
// writes.
std::string write(ElemBase* first)
{
    Gardener gardener;
    return write(gardener, first);
}

TEST(Gardener, WorkedExample)
{
    Tree t;
    t.first = node(TezELM_HTML,
                   {node(TezELM_HEAD, {node(TezELM_TITLE, {text("t")})}),
                    node(TezELM_BODY, {node(TezELM_P, {text("x "), node(TezELM_B, {text("y")})}),
                                       node(TezELM_UL, {node(TezELM_LI, {text("u")}), node(TezELM_LI, {text("v")})}),
                                       node(TezELM_TABLE, {node(TezELM_TR, {node(TezELM_TD, {text("a")}),
                                                                            node(TezELM_TD, {text("b")})})})})});
    // The end tags of P and LI are left out because the list or item that follows closes them in
    // reading. The bold text stays on the paragraph's line, and the row's end tag follows its last
    // cell directly. Each level inside the list or table adds two blanks: TR has two, TD four.
    EXPECT_EQ(write(t.first),
              "<HTML>\n"
              "<HEAD>\n"
              "<TITLE>t</TITLE>\n"
              "</HEAD>\n"
              "\n"
              "<BODY>\n"
              "<P>\n"
              "x <B>y</B>\n"
              "<UL>\n"
              "  <LI>u\n"
              "  <LI>v\n"
              "</UL>\n"
              "<TABLE>\n"
              "  <TR>\n"
              "    <TD>a</TD>\n"
              "    <TD>b</TD></TR>\n"
              "</TABLE>\n"
              "\n"
              "</BODY>\n"
              "</HTML>\n");
}

TEST(Gardener, LineStateCarriesOverBetweenWrites)
{
    Gardener gardener;
    Tree p;
    p.first = node(TezELM_P, {text("x")});
    std::string first = write(gardener, p.first);
    EXPECT_EQ(first, "<P>\nx");
    Tree b;
    b.first = node(TezELM_B, {text("y")});
    EXPECT_EQ(write(gardener, b.first), "<B>y</B>");
    // The last write ended in mid-line: a line-start element begins anew.
    EXPECT_EQ(write(gardener, p.first), "\n<P>\nx");

    Gardener fresh;
    Tree hr;
    hr.first = node(TezELM_HR);
    // HR ends its own line, so the second write starts at a line's beginning and needs no line
    // feed before it, unlike the paragraph above.
    EXPECT_EQ(write(fresh, hr.first), "<HR>\n");
    EXPECT_EQ(write(fresh, hr.first), "<HR>\n");
}

TEST(Gardener, LayoutCases)
{
    struct Case { const char* fragment; const char* written; } cases[] = {
        {"a<BR>b", "a<BR>\nb"},
        {"<H2>Title</H2>x", "<H2>Title</H2>\nx"},
        {"<B>a</B><!-- c --><B>b</B>", "<B>a</B>\n<!-- c -->\n<B>b</B>"},
        {"a<FOO x>b", "a<FOO x>b"},
        {"<DL><DT>t<DD>d</DL>", "<DL>\n  <DT>t\n  <DD>d\n</DL>\n"},
        {"<MAP NAME=m><AREA HREF=a></MAP>", "<MAP name=\"m\">\n  <AREA href=\"a\">\n</MAP>\n\n"},
        {"<SELECT><OPTION SELECTED>a<OPTION>b</SELECT>",
         "<SELECT>\n<OPTION selected>a\n<OPTION>b</SELECT>"},
    };
    // This setting is static and shared by all parsers. It is needed for the FOO case, and is put
    // back after the loop so that later tests don't see it. EXPECT lets the loop go on after a
    // failure, where ASSERT would leave before the reset.
    Parser::keepUnknownTags = 1;
    for (const Case& c : cases) {
        Parser parser;
        Tree t;
        t.first = parser.ParseFragment(c.fragment);
        EXPECT_EQ(write(t.first), c.written) << c.fragment;
    }
    Parser::keepUnknownTags = 0;
}

TEST(Gardener, TextInsidePreIsNeverBroken)
{
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "word ";
    Tree pre;
    pre.first = node(TezELM_PRE, {text(words.c_str())});
    EXPECT_EQ(write(pre.first), "<PRE>\n" + words + "\n</PRE>\n");
    ElemCDATA* inside = static_cast<ElemCDATA*>(pre.first->firstChild);
    // The flag must be 1 after the write: text moved out of PRE later has to wrap again.
    EXPECT_EQ(inside->wrap, 1);

    Tree p;
    p.first = node(TezELM_P, {text(words.c_str())});
    std::string out = write(p.first);
    // "<P>\n" takes positions 0 to 3, so the search from 4 skips the tag's own line feed and finds
    // only one that wrapping put into the 200 characters.
    EXPECT_NE(out.find('\n', 4), std::string::npos);
}

TEST(Gardener, EmptyTextNodes)
{
    Tree middle;
    middle.first = node(TezELM_B, {text("a")});
    // These nodes have no parent to append to, so the siblings are linked by hand, in both
    // directions.
    middle.first->next = text("");
    middle.first->next->prev = middle.first;
    middle.first->next->next = node(TezELM_I, {text("b")});
    middle.first->next->next->prev = middle.first->next;
    EXPECT_EQ(write(middle.first), "<B>a</B><I>b</I>");

    // At the start of a list the empty text is written (nothing) and the
    // line state becomes mid-line, so a line-start element starts a line.
    Tree start;
    start.first = text("");
    start.first->next = node(TezELM_P, {text("x")});
    start.first->next->prev = start.first;
    EXPECT_EQ(write(start.first), "\n<P>\nx");
    // Even for no tree Write has to return an array, since the helper makes a string from the
    // pointer.
    EXPECT_EQ(write(nullptr), "");
}

TEST(Gardener, DeleteTreeFreesEveryNode)
{
    // The sanitizer build also reports any node freed twice.
    const long long before = NodePool::BytesInUse();
    // No Tree holds this list, because the test deletes it itself and a Tree would free it again.
    ElemBase* list = node(TezELM_UL, {node(TezELM_LI, {text("a"), node(TezELM_B, {text("b")})}),
                                      node(TezELM_LI, {node(TezELM_I, {node(TezELM_U, {text("c")})})})});
    list->next = node(TezELM_P, {text("d")});
    list->next->prev = list;
    list->next->next = node(TezELM_TABLE, {node(TezELM_TR, {node(TezELM_TD)})});
    list->next->next->prev = list->next;
    EXPECT_GT(NodePool::BytesInUse(), before);
    Gardener::DeleteTree(list);
    Gardener::DeleteTree(nullptr);
    // Compared with the count taken at the start, not with zero, as other nodes may be alive in
    // the pool.
    EXPECT_EQ(NodePool::BytesInUse(), before);
}

// Written, read and written again: the same text.
struct RoundTrip {
    // The HTML written from the page as given.
    std::string first;
    // The HTML written after reading the first result again.
    std::string second;
};

// Both readings use the same mode, as a document reading adds HTML and BODY around the content and
// a fragment reading doesn't. Callers compare the two writings, not the first with the page,
// because the first one already changes layout, quoting and letter case.
RoundTrip roundTrip(const char* page, bool fragment)
{
    Parser parser;
    Tree a;
    a.first = fragment ? parser.ParseFragment(page) : parser.ParseDocument(page);
    RoundTrip r;
    r.first = write(a.first);
    Tree b;
    b.first = fragment ? parser.ParseFragment(r.first.c_str()) : parser.ParseDocument(r.first.c_str());
    r.second = write(b.first);
    return r;
}

TEST(Gardener, PreformattedContentSurvivesSaving)
{
    const char* pages[] = {
        "<UL><LI><PRE>  a\n b  </PRE></UL>",
        "<TABLE><TR><TD><PRE>x\n\n  y\n</PRE></TD></TR></TABLE>",
        "<UL><LI><PRE>a<B>b</B>\n</PRE></UL>",
        "<PRE>a<HR>b</PRE>",
        "<PRE>\n\nleading</PRE>",
        "<TABLE><TR><TD><SCRIPT>\n  if (a < b) {\n    go();\n  }\n</SCRIPT></TD></TR></TABLE>",
        "<UL><LI><SCRIPT></SCRIPT></UL>",
        "<PRE>&#0;</PRE><PRE>\x1f</PRE>",   // text that decodes to nothing is no line
        "<P><TEXTAREA NAME=t>\n\nfirst line after a blank one, and a line that is much longer than seventy "
        "characters so that the writer would have wrapped it</TEXTAREA>",
        "<PLAINTEXT>\n<B>not bold</B> &amp; a very long line that goes on past column seventy without any end "
        "in sight</PLAINTEXT>",
    };
    for (const char* page : pages) {
        RoundTrip r = roundTrip(page, false);
        EXPECT_EQ(r.second, r.first) << page;
    }

    Parser parser;
    Tree t;
    t.first = parser.ParseFragment("<UL><LI><PRE>  a\n b  </PRE></UL>");
    Tree again;
    again.first = parser.ParseFragment(write(t.first).c_str());
    // Two equal writings would also result if the blanks were lost in the first one, so the tree
    // itself is checked here.
    EXPECT_EQ(dumpTree(again.first), "UL(LI(PRE(\"  a\n b  \")))");

    Tree area;
    area.first = parser.ParseFragment("<TEXTAREA>\n\nx</TEXTAREA>");
    // The reader drops one line feed right after the start tag, so two in the source leave one in
    // the text. The writer has to put an extra one back, or each save would lose a line.
    EXPECT_EQ(dumpTree(area.first), "TEXTAREA(\"\nx\")");
    Tree areaAgain;
    areaAgain.first = parser.ParseFragment(write(area.first).c_str());
    EXPECT_EQ(dumpTree(areaAgain.first), "TEXTAREA(\"\nx\")");
}

// STYLE is always closed and its body written as it was read, like a
// SCRIPT's; TEXTAREA and TITLE text is escaped, so markup in it stays text.
TEST(Gardener, ContentWrittenAsItWasRead)
{
    // In the unclosed STYLE case the body ends at the next tag: the blank before "<B>" goes, and
    // "&amp;" is written unchanged because a STYLE body is not decoded.
    struct Case { const char* page; const char* written; } cases[] = {
        {"<STYLE>p { background: url(\"x.png\") } a > b { }</STYLE>Hello world<P>More",
         "<STYLE>p { background: url(\"x.png\") } a > b { }</STYLE>Hello world\n<P>\nMore"},
        {"<STYLE>\n<!--\n  p { color: red }\n-->\n</STYLE>", "<STYLE>\n<!--\n  p { color: red }\n-->\n</STYLE>"},
        {"<STYLE>unclosed &amp; <B>x", "<STYLE>unclosed &amp;</STYLE><B>x</B>"},
        {"<TEXTAREA><a href=x><img src=b.gif></a></TEXTAREA>",
         "<TEXTAREA>&lt;a href=x&gt;&lt;img src=b.gif&gt;&lt;/a&gt;</TEXTAREA>"},
        {"<TITLE>A <b>bold</b> title</TITLE>", "<TITLE>A &lt;b&gt;bold&lt;/b&gt; title</TITLE>"},
        // A title or text area never closed ends where it begins: what
        // follows stays the page's markup.
        {"<TITLE><!-- c -->t<P>x", "<TITLE></TITLE>\n<!-- c -->\nt\n<P>\nx"},
        {"<TEXTAREA>a<!-- c -->", "<TEXTAREA></TEXTAREA>a\n<!-- c -->\n"},
    };
    for (const Case& c : cases) {
        RoundTrip r = roundTrip(c.page, true);
        EXPECT_EQ(r.first, c.written) << c.page;
        EXPECT_EQ(r.second, r.first) << c.page;
    }
    // A page's STYLE stays in HEAD and the text after it in BODY.
    RoundTrip page = roundTrip("<head><style>p { color: red }</style></head><body>Hello world<p>More", false);
    EXPECT_EQ(page.first, "<HTML>\n<HEAD>\n<STYLE>p { color: red }</STYLE>\n</HEAD>\n\n<BODY>\nHello world\n<P>\nMore\n"
                          "</BODY>\n</HTML>\n");
    EXPECT_EQ(page.second, page.first);
}

// However deep a page nests its lists and tables, lines are indented by at
// most a fixed depth, so what is written grows with the page, not with the
// square of its depth.
TEST(Gardener, IndentationStopsGrowingPastAFixedDepth)
{
    std::string page;
    for (int i = 0; i < 40; ++i)
        page += "<UL><LI>x";
    RoundTrip r = roundTrip(page.c_str(), true);
    EXPECT_EQ(r.second, r.first);
    size_t deepest = 0;
    // Goes line by line, taking the end of the text as the last line's end. On an empty line the
    // first character that isn't a blank is the line feed itself, which counts as depth 0.
    for (size_t start = 0, end; start < r.first.size(); start = end + 1) {
        end = r.first.find('\n', start);
        if (end == std::string::npos)
            end = r.first.size();
        deepest = std::max(deepest, r.first.find_first_not_of(' ', start) - start);
    }
    EXPECT_EQ(deepest, 32u);
    const std::string deepLevel = std::string(32, ' ');
    // A list, its item and the list inside that item all stand at the same 32 blanks, so the
    // indentation has really stopped and the deepest line isn't just the last one.
    EXPECT_NE(r.first.find("\n" + deepLevel + "<UL>\n" + deepLevel + "<LI>x\n" + deepLevel + "<UL>\n"),
              std::string::npos);

    // Twice as deep writes twice as much (each level a line to open it and
    // one to close it, at most 32 blanks in).
    size_t written[2] = {};
    for (int i : {0, 1}) {
        std::string deep;
        for (int level = 0; level < 3000 * (i + 1); ++level)
            deep += "<UL><LI>";
        RoundTrip d = roundTrip(deep.c_str(), true);
        EXPECT_EQ(d.second, d.first);
        written[i] = d.first.size();
        // Each level is 8 bytes of source, so this allows 128 bytes written per level. Indentation
        // growing with 3000 levels would go far past that.
        EXPECT_LT(written[i], deep.size() * 16);
    }
    // Multiplying first keeps the integer division from cutting 2.1 down to 2. Growth with the
    // square of the depth would give about four times the size.
    EXPECT_LT(written[1], written[0] * 21 / 10);
}

TEST(Gardener, OptionalEndTagWrittenWhenTheNextSiblingWouldMoveIn)
{
    struct Case { const char* fragment; const char* tree; } cases[] = {
        {"<P>a</P>b", "P(\"a\"),\"b\""},
        {"<P>a</P><B>b</B>", "P(\"a\"),B(\"b\")"},
        {"<LI>a</LI>text", "LI(\"a\"),\"text\""},
        {"<DT>a</DT>b<DD>c", "DT(\"a\"),\"b\",DD(\"c\")"},
        {"<P>a<P>b", "P(\"a\"),P(\"b\")"},
    };
    for (const Case& c : cases) {
        Parser parser;
        Tree t;
        t.first = parser.ParseFragment(c.fragment);
        // Checks the first reading on its own, so that a difference further down points to the
        // writing or the second reading.
        ASSERT_EQ(dumpTree(t.first), c.tree) << c.fragment;
        std::string written = write(t.first);
        Tree again;
        again.first = parser.ParseFragment(written.c_str());
        EXPECT_EQ(dumpTree(again.first), c.tree) << c.fragment << " written as " << written;
    }
    Parser parser;
    Tree t;
    t.first = parser.ParseFragment("<P>a<P>b");
    // Another P closes the one before it, and nothing follows the last, so neither gets an end
    // tag.
    EXPECT_EQ(write(t.first), "<P>\na\n<P>\nb");
}

// Leaves only tags and text to compare, as dropping a blank may also move line feeds.
std::string withoutWhiteSpace(std::string s)
{
    s.erase(std::remove_if(s.begin(), s.end(), [](char ch) { return ch == ' ' || ch == '\n'; }), s.end());
    return s;
}

// An edited page may hold a text of blanks alone after a paragraph, which
// the reader drops: it must not make the writer close the paragraph before
// it, or the page is written with other tags once it has been read again.
TEST(Gardener, BlankTextAfterAParagraphWritesAsItReadsBack)
{
    // All the trees are built with the array, before the loop starts. Each turn hands its tree to
    // a Tree that frees it, so the pointer in the case is dead after that turn.
    struct Case {
        const char* name;
        ElemBase* tree;
        const char* reread;
    } cases[] = {
        {"between paragraphs", node(TezELM_FORM, {node(TezELM_P, {text("a")}), text(" "), node(TezELM_P, {text("b")})}),
         "FORM(P(\"a\"),P(\"b\"))"},
        {"last", node(TezELM_FORM, {node(TezELM_P, {text("a")}), text(" ")}), "FORM(P(\"a\"))"},
        {"before a line feed and a paragraph",
         node(TezELM_FORM, {node(TezELM_P, {text("a")}), text(" "), text("\n"), node(TezELM_P, {text("b")})}),
         "FORM(P(\"a\"),P(\"b\"))"},
        // What follows the blank would move into the paragraph: it stays closed.
        {"before bold", node(TezELM_FORM, {node(TezELM_P, {text("a")}), text(" "), node(TezELM_B, {text("b")})}),
         "FORM(P(\"a\"),B(\"b\"))"},
        {"before text", node(TezELM_FORM, {node(TezELM_P, {text("a")}), text(" "), text("b")}),
         "FORM(P(\"a\"),\"b\")"},
    };
    for (Case& c : cases) {
        Tree t;
        t.first = c.tree;
        const std::string first = write(t.first);
        Parser parser;
        Tree again;
        again.first = parser.ParseFragment(first.c_str());
        EXPECT_EQ(dumpTree(again.first), c.reread) << c.name << ": " << first;
        // The blank itself is gone, as at any block's edge; the tags stay.
        EXPECT_EQ(withoutWhiteSpace(write(again.first)), withoutWhiteSpace(first)) << c.name << ": " << first;
    }
}

TEST(Gardener, AttributesAndTextRoundTrip)
{
    // The result depends on the page: here "&copy;" becomes the single byte \xa9, while in the
    // double-byte page it stays a reference.
    qlmtest::CodePageGuard guard(QLM_CP_SBCS);
    const char* page = "<P ALIGN=center onclick=\"a&&b\">Fish &amp; chips &lt;3 &hellip; &copy; caf&eacute;"
                       "<A HREF=\"q?a=1&b=2\" TITLE='say \"hi\"'>link</A><IMG SRC=a.gif ALT=\"&quot;x&quot;\">";
    RoundTrip r = roundTrip(page, true);
    EXPECT_EQ(r.second, r.first);
    // The "&" in HREF is escaped but the script in onclick is written as it stands. A value quoted
    // with single quotes comes back in double ones, so the quotes inside it become "&quot;".
    EXPECT_EQ(r.first, "<P align=\"center\" onclick=\"a&&b\">\nFish &amp; chips &lt;3 &hellip; \xa9 caf\xe9"
                       "<A href=\"q?a=1&amp;b=2\" title=\"say &quot;hi&quot;\">link</A>"
                       "<IMG src=\"a.gif\" alt=\"&quot;x&quot;\">");
}

} // namespace
