// Parsing: tokens, tree repair, documents and fragments.
#include <gtest/gtest.h>

#include "support/code_page.h"
#include "base/TreeDump.h"
#include "tez/base/ContentModel.h"
#include "tez/base/Elem.h"
#include "tez/base/Gardener.h"
#include "tez/base/Parser.h"
#include "tez/base/Spool.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Tree {
    ElemBase* first = nullptr;
    ~Tree() { Gardener::DeleteTree(first); }
};

struct KeepUnknownTags {
    int saved = Parser::keepUnknownTags;
    explicit KeepUnknownTags(int on) { Parser::keepUnknownTags = on; }
    ~KeepUnknownTags() { Parser::keepUnknownTags = saved; }
};

struct Parsed {
    std::string tree;
    std::string log;
};

Parsed parseFragment(const char* text)
{
    Parser parser;
    Tree t;
    t.first = parser.ParseFragment(text);
    return {dumpTree(t.first), parser.MessageLog()};
}

Parsed parseDocument(const char* text)
{
    Parser parser;
    Tree t;
    t.first = parser.ParseDocument(text);
    return {dumpTree(t.first), parser.MessageLog()};
}

struct Case {
    const char* text;
    const char* tree;
    const char* log;
};

void expectFragments(const Case* cases, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        Parsed p = parseFragment(cases[i].text);
        EXPECT_EQ(p.tree, cases[i].tree) << cases[i].text;
        EXPECT_EQ(p.log, cases[i].log) << cases[i].text;
    }
}

TEST(ContentModel, Table)
{
    struct Pair { int parent, child, expected; } cases[] = {
        {TezELM_UL, TezELM_LI, 1}, {TezELM_UL, TezELM_CDATA, 0}, {TezELM_P, TezELM_P, 0}, {TezELM_A, TezELM_A, 0},
        {TezELM_BR, TezELM_COMMENT, 1}, {TezELM_COMMENT, TezELM_CDATA, 0}, {TezELM_COMMENT, TezELM_UNKNOWN, 1},
        {TezELM_IML, TezELM_A, 1}, {TezELM_IML, TezELM_UNKNOWN, 1}, {TezELM_IML, TezELM_END, 0},
        {TezELM_BR, TezELM_END, 1}, {TezELM_P, TezELM_END, 0}, {TezELM_COMMENT, TezELM_END, 0},
        {TezELM_PRE, TezELM_FONT, 0}, {TezELM_PRE, TezELM_HR, 1}, {TezELM_FORM, TezELM_FORM, 0},
        {TezELM_APPLET, TezELM_PARAM, 1}, {TezELM_HTML, TezELM_P, 0}, {TezELM_HTML, TezELM_BODY, 1},
        {TezELM_TD, TezELM_TABLE, 1}, {TezELM_TABLE, TezELM_CDATA, 0}, {TezELM_ADDRESS, TezELM_P, 1},
        {TezELM_NOFRAMES, TezELM_BODY, 1}, {TezELM_TR, TezELM_TD, 1}, {TezELM_SELECT, TezELM_OPTION, 1},
        {TezELM_IMG, TezELM_CDATA, 0}, {TezELM_END, TezELM_CDATA, 0},
    };
    for (const Pair& c : cases) {
        EXPECT_EQ(Parser::CanContain(c.parent, c.child), c.expected) << c.parent << "," << c.child;
        EXPECT_EQ(Gardener::CanContain(c.parent, c.child), c.expected);
    }
    for (int k = 0; k <= TezELM_UNKNOWN; ++k)
        EXPECT_EQ(Parser::CanContain(TezELM_IML, k), 1) << k;

    int required = 0, optional = 0, empty = 0, any = 0;
    for (int k = 0; k < kElemKindCount; ++k) {
        int rule = endTagRule(k);
        required += rule == kEndTagRequired;
        optional += rule == kEndTagOptional;
        empty += rule == kEmptyContent;
        any += rule == kAnyContent;
    }
    EXPECT_EQ(required, 50);
    EXPECT_EQ(optional, 15);
    EXPECT_EQ(empty, 18);
    EXPECT_EQ(any, 1);

    int inlineKinds = 0;
    for (int k = 0; k <= TezELM_END; ++k)
        inlineKinds += Parser::IsInline(k);
    EXPECT_EQ(inlineKinds, 22);
    EXPECT_EQ(Parser::IsInline(TezELM_IMG), 1);
    EXPECT_EQ(Parser::IsInline(TezELM_BR), 0);
}

TEST(Parser, Tokens)
{
    qlmtest::CodePageGuard guard(QLM_CP_SBCS);
    KeepUnknownTags keep(0);
    Case cases[] = {
        {"<p>x", "P(\"x\")", ""},
        {"<A HREF=\"a>b\">t</A>", "A(\"t\")", ""},                        // ">" inside quotes
        {"<IMG ALT='a>b' SRC=x>", "IMG", ""},
        {"<IMG ALT=\"unclosed>rest", "IMG,\"rest\"", "line 1: <IMG>: quote without its end closed\n"},   // the first ">"
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\nx", "\"x\"", ""},
        {"<!-- a -- >x", "<!-- a -- >,\"x\"", ""},
        {"<!-- a --->x", "<!-- a --->,\"x\"", ""},
        {"<!-->x", "<!-->,\"x\"", ""},
        {"<PRE>\nx\n</PRE>", "PRE(\"x\")", ""},
        {"<PRE>\n\n x \n\n</PRE>", "PRE(\"\n x \n\")", ""},
        {"a < b", "\"a < b\"", ""},                                       // "<" before a blank is text
        {"1<2 and 3>2", "\"1<2 and 3>2\"", ""},
        {"<SCRIPT>if (a<b) c();\n</SCRIPT>", "SCRIPT(if (a<b) c();)", ""},
        {"<script>\nx</Script >y</sCrIpT>z", "SCRIPT(x</Script >y),\"z\"", ""},
        {"<SCRIPT></SCRIPT>", "SCRIPT()", ""},
        {"<ASIS><B>x</B>  y</ASIS>  z", "\"<B>x</B>  y\",\" z\"", ""},   // the blank after it parts two words
        {"<asis>x</asis>", "\"x\"", "line 1: unknown tag <asis> ignored\nline 1: unknown tag <asis> ignored\n"},
        {"<FOO a=1>x", "\"x\"", "line 1: unknown tag <FOO> ignored\n"},
        {"<?xml version=\"1.0\"?>x", "\"x\"", "line 1: unknown tag <> ignored\n"},
        {"<TEXTAREA>\nx</TEXTAREA>", "TEXTAREA(\"x\")", ""},
    };
    expectFragments(cases, sizeof cases / sizeof cases[0]);
}

TEST(Parser, ScriptBodyIsOneComment)
{
    Parser parser;
    Tree t;
    t.first = parser.ParseFragment("<SCRIPT LANGUAGE=js>\nif (a < b && c > d) x();\n</SCRIPT>");
    ASSERT_TRUE(t.first);
    ASSERT_EQ(t.first->kind, TezELM_SCRIPT);
    EXPECT_STREQ(static_cast<ElemSCRIPT*>(t.first)->language, "js");
    ASSERT_TRUE(t.first->firstChild);
    EXPECT_EQ(t.first->firstChild->kind, TezELM_COMMENT);
    EXPECT_STREQ(static_cast<ElemCOMMENT*>(t.first->firstChild)->text, "if (a < b && c > d) x();");
}

TEST(Parser, UnknownTagsKeptOrDropped)
{
    {
        KeepUnknownTags keep(0);
        Parsed p = parseFragment("a<FOO x=\"1\">b</FOO>c");
        EXPECT_EQ(p.tree, "\"abc\"");
        EXPECT_EQ(p.log, "line 1: unknown tag <FOO> ignored\nline 1: unknown tag <FOO> ignored\n");
    }
    {
        KeepUnknownTags keep(1);
        Parsed p = parseFragment("a<FOO x=\"1\">b</FOO>c");
        EXPECT_EQ(p.tree, "\"a\",<FOO x=\"1\">,\"b\",</FOO>,\"c\"");
        EXPECT_EQ(p.log, "line 1: unknown tag <FOO> preserved\nline 1: unknown tag <FOO> preserved\n");
    }
}

// The parser's own kinds are no tags of a page: an "</IML>" does not close
// the root, a "<CDATA>" does not become text.
TEST(Parser, InternalKindNamesAreUnknownTags)
{
    KeepUnknownTags keep(0);
    Case cases[] = {
        {"<B>x</B></IML><P>rest", "B(\"x\"),P(\"rest\")", "line 1: unknown tag <IML> ignored\n"},
        {"a<CDATA b>c", "\"ac\"", "line 1: unknown tag <CDATA> ignored\n"},
        {"a<COMMENT>c</UNKNOWN>", "\"ac\"", "line 1: unknown tag <COMMENT> ignored\nline 1: unknown tag <UNKNOWN> ignored\n"},
    };
    expectFragments(cases, sizeof cases / sizeof cases[0]);
}

TEST(Parser, UnterminatedConstructsKeepTheRest)
{
    Case cases[] = {
        {"a<!-- b <P>c", "\"a\",<!-- b <P>c -->", "line 1: comment without end: closed at the end of the text\n"},
        {"a\n<B x=1 b", "\"a <B x=1 b\"", "line 2: tag without '>': the rest of the text is kept as text\n"},
        {"a<!DOCTYPE b", "\"a<!DOCTYPE b\"",
         "line 1: declaration without '>': the rest of the text is kept as text\n"},
        {"<ASIS><B>x", "\"<B>x\"", "line 1: <ASIS> without </ASIS>: kept as it stands to the end of the text\n"},
    };
    expectFragments(cases, sizeof cases / sizeof cases[0]);
}

TEST(Parser, RepairsAndTheirMessages)
{
    qlmtest::CodePageGuard guard(QLM_CP_SBCS);
    Case cases[] = {
        {"<UL>x<LI>y</UL>", "UL,\"x\",LI(\"y\")", "line 1: <UL> can't contain <CDATA>\nline 1: end tag </UL> ignored\n"},
        {"<P>a<P>b", "P(\"a\"),P(\"b\")", ""},
        {"<A HREF=x>a<B>b<A HREF=y>c</A>d</B>e</A>f", "A(\"a\",B(\"bc\")),\"def\"",
         "line 1: nested <A> is not allowed\nline 1: end tag </B> ignored\nline 1: end tag </A> ignored\n"},
        {"<UL>\n  <LI>a</UL>", "UL(LI(\"a\"))", ""},
        {"<P>a</I>b", "P(\"ab\")", "line 1: end tag </I> ignored\n"},
        {"<P><B>a<DIV>b</DIV>", "P(B(\"a\")),DIV(\"b\")", "line 1: <B> can't contain <DIV>\n"},
        {"<P>a</P>\n  <P>b", "P(\"a\"),P(\"b\")", ""},
        {"<B>a</B> <I>b</I>", "B(\"a\"),\" \",I(\"b\")", ""},
        {"<PRE>a  b\n c</PRE>  d  e", "PRE(\"a  b\n c\"),\"d e\"", ""},
        {"a<FOO>b", "\"ab\"", "line 1: unknown tag <FOO> ignored\n"},
        {"<TABLE><!-- c --><TR><TD>x</TABLE>", "TABLE(<!-- c -->,TR(TD(\"x\")))", ""},
        {"<B>a\n<I>b", "B(\"a \",I(\"b\"))", ""},
        {"<B>x</P>y\n</B>\n<TABLE>\n<TR>\n<TD>z</TD>\n</TR>\n</TABLE>", "B(\"x y \"),TABLE(TR(TD(\"z\")))",
         "line 1: end tag </P> ignored\n"},
        {"<BR>x<HR>", "BR,\"x\",HR", ""},
        {"a\n\n<TABLE>\nb", "\"a\",TABLE,\"b\"", "line 3: <TABLE> can't contain <CDATA>\n"},
        {"<DL><DT>t<DD>d</DL>", "DL(DT(\"t\"),DD(\"d\"))", ""},
        {"<SELECT><OPTION>a<OPTION SELECTED>b</SELECT>", "SELECT(OPTION(\"a\"),OPTION(\"b\"))", ""},
        {"<APPLET CODE=x><PARAM NAME=a VALUE=1></APPLET>", "APPLET(PARAM)", ""},
        {"&amp; &lt;x&gt;", "\"& <x>\"", ""},
        // Text left at the edge of an element by a repair is normalised by
        // its new neighbours, as reading the written page would.
        {"<OPTION>Broken <B>page</OPTION>", "OPTION(\"Broken\"),B(\"page\")",
         "line 1: end tag </OPTION> ignored\n"},
        {"<P>a </I><DIV>b</DIV>", "P(\"a\"),DIV(\"b\")", "line 1: end tag </I> ignored\n"},
    };
    expectFragments(cases, sizeof cases / sizeof cases[0]);
}

// SCRIPT and STYLE bodies are kept as they stand; TEXTAREA and TITLE hold
// text, references decoded, up to their own end tag. Without that end tag
// the content is read as markup, so that an unclosed title does not take
// in the page.
TEST(Parser, ContentReadAsText)
{
    qlmtest::CodePageGuard guard(QLM_CP_SBCS);
    KeepUnknownTags keep(0);
    Case cases[] = {
        {"<STYLE>p { background: url(\"x.png\") } a > b { }</STYLE>x",
         "STYLE(p { background: url(\"x.png\") } a > b { }),\"x\"", ""},
        {"<style>\n<!--\np { color: red }\n-->\n</Style>", "STYLE(\n<!--\np { color: red }\n-->\n)", ""},
        {"<STYLE>&amp; <b></STYLE>", "STYLE(&amp; <b>)", ""},
        {"<STYLE>p { }<P>x", "STYLE(\"p { }\"),P(\"x\")", ""},
        {"<TEXTAREA><a href=x><img src=b.gif></a></TEXTAREA>", "TEXTAREA(\"<a href=x><img src=b.gif></a>\")", ""},
        {"<TEXTAREA>\n  a &lt; b &amp;amp;\n</textarea>", "TEXTAREA(\"  a < b &amp;\n\")", ""},
        {"<TITLE>A <b>bold</b> title</TITLE>", "TITLE(\"A <b>bold</b> title\")", ""},
        {"<TITLE></TITLE><TEXTAREA></TEXTAREA>", "TITLE,TEXTAREA", ""},
        // A title never closed ends where it begins: its text is the page's.
        {"<TITLE>Unclosed<P>page", "TITLE,\"Unclosed\",P(\"page\")", "line 1: <TITLE> without </TITLE>: closed at once\n"},
        {"<TITLE>x</TITLE><TITLE>a<FOO>b</TITLE>", "TITLE(\"x\"),TITLE(\"a<FOO>b\")", ""},
    };
    expectFragments(cases, sizeof cases / sizeof cases[0]);
}

// A stray end tag is dropped as if it had not been there: the white space
// on either side keeps the words apart, block kinds and inline kinds alike.
TEST(Parser, StrayEndTagsNeverJoinWords)
{
    qlmtest::CodePageGuard guard(QLM_CP_SBCS);
    const char* kinds[] = {"p", "div", "h3", "ul", "center", "pre", "b"};
    for (const char* kind : kinds) {
        std::string end = std::string("</") + kind + ">";
        std::string upper = end;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        struct Shape { std::string text, tree; } shapes[] = {
            {"<TD>cell" + end + " more</TD>", "TD(\"cell more\")"},
            {"<TD>cell " + end + "more</TD>", "TD(\"cell more\")"},
            {"<TD>cell " + end + " more</TD>", "TD(\"cell more\")"},
            // Without a blank in the page a block's end tag still parts the words; an inline one joins them.
            {"<TD>cell" + end + "more</TD>", std::string(kind) == "b" ? "TD(\"cellmore\")" : "TD(\"cell more\")"},
            {"<TD><B>x</B> " + end + "more</TD>", "TD(B(\"x\"),\" more\")"},
            {"<TD><B>x</B> " + end + " <I>y</I></TD>", "TD(B(\"x\"),\" \",I(\"y\"))"},
            {"<TD>" + end + " more</TD>", "TD(\"more\")"},
        };
        for (const Shape& shape : shapes) {
            Parsed p = parseFragment(shape.text.c_str());
            EXPECT_EQ(p.tree, shape.tree) << shape.text;
            EXPECT_EQ(p.log, "line 1: end tag " + upper + " ignored\n") << shape.text;
        }
    }
    Case cases[] = {
        {"<H2>Hosts</h3> host list</H2>", "H2(\"Hosts host list\")", "line 1: end tag </H3> ignored\n"},
        // The text closes the list, so its end tag matches nothing.
        {"<UL>text </UL>more", "UL,\"text more\"", "line 1: <UL> can't contain <CDATA>\nline 1: end tag </UL> ignored\n"},
        // An end tag that closes something keeps today's blanks: none at a block's end.
        {"<P>a <B>b </P>c", "P(\"a \",B(\"b\")),\"c\"", ""},
        {"<DIV>a </DIV> b", "DIV(\"a\"),\"b\"", ""},
    };
    expectFragments(cases, sizeof cases / sizeof cases[0]);
}

// Pages that end their lines with "</BR>" mean line breaks, as browsers read them.
TEST(Parser, EndTagOfBrIsALineBreak)
{
    Case cases[] = {
        {"one</br>two</BR>three", "\"one\",BR,\"two\",BR,\"three\"",
         "line 1: end tag </BR> read as <BR>\nline 1: end tag </BR> read as <BR>\n"},
        {"<P>a</BR CLEAR=all>b", "P(\"a\",BR,\"b\")", "line 1: end tag </BR> read as <BR>\n"},
    };
    expectFragments(cases, sizeof cases / sizeof cases[0]);
    Parser parser;
    Tree t;
    t.first = parser.ParseFragment("a</BR CLEAR=all>b");
    ASSERT_TRUE(t.first && t.first->next);
    EXPECT_STREQ(static_cast<ElemBR*>(t.first->next)->clear, "all");
}

// A preserved unknown tag is written inline like a B: the blanks beside it
// stay, but white space between unknown tags never closes a table or list.
TEST(Parser, BlanksBesideKeptUnknownTagsStay)
{
    KeepUnknownTags keep(1);
    Case cases[] = {
        {"one <span>two</span> three", "\"one \",<span>,\"two\",</span>,\" three\"", ""},
        {"<B>a</B> <nav> <I>b</I>", "B(\"a\"),\" \",<nav>,\" \",I(\"b\")", ""},
        {"<TABLE>\n<thead>\n<TR><TD>x</TD></TR>\n</thead>\n<tbody>\n<TR><TD>y</TABLE>",
         "TABLE(<thead>,TR(TD(\"x\")),</thead>,<tbody>,TR(TD(\"y\")))", ""},
        {"<UL> <x-item> <LI>a </x-item> </UL>", "UL(<x-item>,LI(\"a \",</x-item>))", ""},
    };
    for (const Case& c : cases) {
        Parsed p = parseFragment(c.text);
        EXPECT_EQ(p.tree, c.tree) << c.text;
        EXPECT_EQ(p.log.find("can't contain"), std::string::npos) << c.text << "\n" << p.log;
    }
}

// The attribute reader passes over what is no attribute; written back as it
// stood, a stray quote would pair with a quote the writer puts around a
// value and swallow the text after the tag. Such text is dropped, a quote
// never closed is closed, and the log says so.
TEST(Parser, TagsAreCleanedOfWhatCannotBeWrittenBack)
{
    const char* const dropped = "text that is no attribute dropped";
    struct Cleaned { const char* text; const char* written; const char* problem; } cases[] = {
        {"<P \">Intro<TABLE BORDER=1>", "<P>\nIntro\n<TABLE border=\"1\">\n</TABLE>\n\n", dropped},
        // A quote never closed takes the rest of the tag, as when it was read.
        {"<FORM \" ACTION=a>x</FORM>", "<FORM>\nx\n</FORM>\n", dropped},
        {"<META \"NAME=\"a>", "<META a>\n", dropped},
        {"<DIV 'x' ALIGN=left>y</DIV>", "<DIV align=\"left\">\ny\n</DIV>\n", dropped},
        {"<SELECT \"><OPTION>a</SELECT>", "<SELECT>\n<OPTION>a</SELECT>", dropped},
        {"<LINK REL=x \">", "<LINK rel=\"x\">", dropped},
        {"<MAP NAME=m \"></MAP>", "<MAP name=\"m\">\n</MAP>\n\n", dropped},
        {"<INPUT TYPE=a=a CHECKED>", "<INPUT type=\"a\" checked>", dropped},
        {"<A HREF===>x</A>", "<A href>x</A>", dropped},
        {"<A ONCLICK=\"go()\"=\"x\" ID=y>x</A>", "<A id=\"y\" ONCLICK=\"go()\">x</A>", dropped},
        {"<IMG SRC=a.gif onerror=\"x>", "<IMG src=\"a.gif\" onerror=\"x\">", "quote without its end closed"},
        // Nothing to clean: repeated and empty attributes stay as they stood.
        {"<A NAME=\"\"NAME=>x</A>", "<A NAME=\"\"NAME=>x</A>", nullptr},
    };
    for (const Cleaned& c : cases) {
        Parser parser;
        Tree t;
        t.first = parser.ParseFragment(c.text);
        Gardener gardener;
        std::unique_ptr<char[]> written(gardener.Write(t.first));
        EXPECT_EQ(written.get(), std::string(c.written)) << c.text;
        std::string log = parser.MessageLog();
        if (c.problem)
            EXPECT_NE(log.find(c.problem), std::string::npos) << c.text << ": " << log;
        else
            EXPECT_EQ(log, "") << c.text;
        // What was written reads back as the same and needs no repair.
        Tree again;
        again.first = parser.ParseFragment(written.get());
        std::unique_ptr<char[]> rewritten(gardener.Write(again.first));
        EXPECT_EQ(rewritten.get(), std::string(written.get())) << c.text;
        EXPECT_STREQ(parser.MessageLog(), "") << c.text;
    }
    // Kept unknown tags are cleaned the same way.
    KeepUnknownTags keep(1);
    Parsed p = parseFragment("<foo \">x<bar a=\"b\">");
    EXPECT_EQ(p.tree, "<foo b\">");
    EXPECT_EQ(p.log, "line 1: unknown tag <foo> preserved\nline 1: <foo>: text that is no attribute dropped\n");
    EXPECT_EQ(parseFragment("<foo x=\"1\" \"y\">a").tree, "<foo x=\"1\">,\"a\"");
}

// The tokenizer lists a tag's attributes while it looks for the tag's end;
// the node must come out as the attribute reader alone would read the same
// text: the same fields, the same other attributes, written the same.
TEST(Parser, TagsReadByTheTokenizerMatchTheAttributeReader)
{
    // readAs: the text as the tokenizer cleans it first, where it must.
    struct Tag { ElemKind kind; const char* text; const char* readAs = nullptr; } cases[] = {
        {TezELM_A, "A HREF=x NAME='y' TITLE=\"z w\""},
        {TezELM_A, "a  href = \"x\"  onclick\t=\n'go(1)'  name"},
        {TezELM_A, "A HREF="},                        // "=" and nothing after it
        {TezELM_A, "A HREF=   "},
        {TezELM_A, "A B C= D E='e'F G"},              // a word right after a quoted value
        {TezELM_A, "A HREF=\"a>b\" NAME=c"},          // ">" inside quotes
        {TezELM_A, "A HREF=x'y NAME=\"\""},           // a quote inside a word; an empty value
        {TezELM_A, "A NAME=\"\"NAME="},
        {TezELM_A, "A HREF=a HREF=b ID=c CLASS=d ID=e"},
        {TezELM_A, "A-B HREF=x"},                      // a name with more than letters
        // An "=" or a quote ends the name: what follows it names no attribute.
        {TezELM_A, "A=B HREF=x", "A HREF=x"},
        {TezELM_A, "A\"x\" HREF=y", "A HREF=y"},
        {TezELM_P, "P=\" \" B=c", "P B=c"},
        {TezELM_IMG, "IMG SRC=a.gif ALT=\"\" BORDER=0 ISMAP"},
        {TezELM_IMG, "IMG\nSRC\n=\na.gif\r\nALT=\"it's\""},
        {TezELM_TD, "TD NOWRAP WIDTH=50% BGCOLOR=#FFFFFF COLSPAN=2"},
        {TezELM_FONT, "FONT SIZE=+1 COLOR=\"#fff\" FACE='a, b'"},
        {TezELM_INPUT, "INPUT TYPE=a=a CHECKED", "INPUT TYPE=a CHECKED"},
        {TezELM_P, "P \"x\" ALIGN=left", "P ALIGN=left"},
        {TezELM_P, "P \" ALIGN=left", "P"},                    // an unclosed quote takes the rest
        {TezELM_META, "META HTTP-EQUIV=refresh CONTENT=\"0; url=a&amp;b\""},
    };
    for (const Tag& c : cases) {
        std::string page = std::string("<") + c.text + ">";
        Parser parser;
        const char* position = page.c_str();
        std::unique_ptr<ElemBase> read(parser.NextToken(&position));
        ASSERT_TRUE(read) << c.text;
        EXPECT_EQ(read->kind, c.kind) << c.text;
        EXPECT_EQ(*position, 0) << c.text;
        std::unique_ptr<ElemBase> reference(makeElement(c.kind, c.readAs ? c.readAs : c.text));
        Spool fromTokenizer, fromReader;
        read->WriteStart(&fromTokenizer);
        reference->WriteStart(&fromReader);
        EXPECT_EQ(std::string(fromTokenizer.Text()), fromReader.Text()) << c.text;
        EXPECT_STREQ(static_cast<ElemTag*>(read.get())->others, static_cast<ElemTag*>(reference.get())->others)
            << c.text;
    }
}

TEST(Parser, FragmentResults)
{
    Case cases[] = {
        {"<B>bold</B><I>it</I>", "B(\"bold\"),I(\"it\")", ""},
        {"   \n  ", "", ""},
        {"", "", ""},
        {"<!-- c --><P>x", "<!-- c -->,P(\"x\")", ""},
        {"\n<!-- a -->\n</B><!-- b -->x<!-- c -->", "<!-- a -->,<!-- b -->,\"x\",<!-- c -->",
         "line 3: end tag </B> ignored\n"},
        {"<BODY BGCOLOR=red>x</BODY>", "BODY(\"x\")", ""},
        {"<HTML><HEAD><TITLE>t</TITLE></HEAD></HTML>", "HTML(HEAD(TITLE(\"t\")))", ""},
    };
    expectFragments(cases, sizeof cases / sizeof cases[0]);
    Parser parser;
    EXPECT_EQ(parser.ParseFragment(nullptr), nullptr);
    EXPECT_EQ(parser.ParseFragment("   "), nullptr);
}

TEST(Parser, Documents)
{
    Case cases[] = {
        {"Hello", "HTML(HEAD,BODY(\"Hello\"))", ""},
        {"<!-- c -->", "<!-- c -->,HTML(HEAD,BODY)", ""},
        {"<TITLE>t</TITLE><P>x", "HTML(HEAD(TITLE(\"t\")),BODY(P(\"x\")))", ""},
        {"<HEAD><SCRIPT>a</SCRIPT></HEAD><SCRIPT>b</SCRIPT>", "HTML(HEAD(SCRIPT(a)),BODY(SCRIPT(b)))", ""},
        {"<SCRIPT>b</SCRIPT>", "HTML(HEAD,BODY(SCRIPT(b)))", ""},
        {"<HEAD><!-- h --><TITLE>t</TITLE></HEAD>x", "<!-- h -->,HTML(HEAD(TITLE(\"t\")),BODY(\"x\"))", ""},
        {"<P>x<!-- late -->", "HTML(HEAD,BODY(P(\"x\",<!-- late -->)))", ""},
        {"<P><TITLE>t</TITLE>", "HTML(HEAD(TITLE(\"t\")),BODY(P))", ""},
        {"<B><TITLE>t</TITLE>", "HTML(HEAD(TITLE(\"t\")),BODY(B))", "line 1: <B> can't contain <TITLE>\n"},
        {"<html><body bgcolor=red></body></html>", "HTML(HEAD,BODY)", ""},
        {"<!DOCTYPE x>", "HTML(HEAD,BODY)", ""},
    };
    for (const Case& c : cases) {
        Parsed p = parseDocument(c.text);
        EXPECT_EQ(p.tree, c.tree) << c.text;
        EXPECT_EQ(p.log, c.log) << c.text;
    }
    Parser parser;
    EXPECT_EQ(parser.ParseDocument(nullptr), nullptr);
    EXPECT_EQ(parser.ParseDocument(""), nullptr);
}

ElemBODY* bodyOf(ElemBase* first)
{
    while (first && first->kind != TezELM_HTML)
        first = first->next;
    return first ? static_cast<ElemBODY*>(first->firstChild->next) : nullptr;
}

TEST(Parser, SkeletonOnlyPagesKeepTheirBodyAttributes)
{
    const char* pages[] = {"<html><body bgcolor=red text=\"#000000\"></body></html>",
                           "<html><body bgcolor=red text=\"#000000\">\n</body></html>"};
    for (const char* page : pages) {
        Parser parser;
        Tree t;
        t.first = parser.ParseDocument(page);
        ElemBODY* body = bodyOf(t.first);
        ASSERT_TRUE(body) << page;
        EXPECT_STREQ(body->bgcolor, "red");
        EXPECT_STREQ(body->text, "#000000");
        EXPECT_EQ(body->firstChild, nullptr);
    }
}

TEST(Parser, LaterBodyTagsAddToTheFirst)
{
    Parser parser;
    Tree t;
    t.first = parser.ParseDocument("<BODY BGCOLOR=red TEXT=blue ONLOAD=a()>x<BODY BGCOLOR=green ONUNLOAD=b()>y");
    ElemBODY* body = bodyOf(t.first);
    ASSERT_TRUE(body);
    EXPECT_STREQ(body->bgcolor, "green");
    EXPECT_STREQ(body->text, "blue");
    EXPECT_STREQ(body->others, "ONLOAD=a() ONUNLOAD=b()");
    EXPECT_EQ(dumpTree(t.first), "HTML(HEAD,BODY(\"xy\"))");

    // A name with an "=" and no value is a bare name; it takes no value
    // from the attributes after it.
    Tree bare;
    bare.first = parser.ParseDocument("<BODY e =>x<BODY f=1>y");
    body = bodyOf(bare.first);
    ASSERT_TRUE(body);
    EXPECT_STREQ(body->others, "e f=1");

    // CLASS and ID are fields of every tag; a later BODY's replace the
    // first's as its six attributes do.
    Tree ids;
    ids.first = parser.ParseDocument("<BODY ID=a CLASS=c>x<BODY ID=b>y");
    body = bodyOf(ids.first);
    ASSERT_TRUE(body);
    EXPECT_STREQ(body->id, "b");
    EXPECT_STREQ(body->klass, "c");
}

// End tags never enter the tree, and the parser reuses them; what one holds
// counts only for BODY, whose end tag adds its attributes to the body as a
// later BODY tag does. Nodes keep serials of their own, and a parser used
// again reads a page the same.
TEST(Parser, EndTagsAddNothingButBodysAttributes)
{
    Parser parser;
    const char* page = "<table><tr><td>a</td class=x><td>b</td></tr></table>"
                       "<p>c</p id=y><p>d</p></body bgcolor=green>";
    for (int round = 0; round < 2; ++round) {
        Tree t;
        t.first = parser.ParseDocument(page);
        ElemBODY* body = bodyOf(t.first);
        ASSERT_TRUE(body);
        EXPECT_STREQ(body->bgcolor, "green");
        EXPECT_EQ(dumpTree(t.first), "HTML(HEAD,BODY(TABLE(TR(TD(\"a\"),TD(\"b\"))),P(\"c\"),P(\"d\")))");
        std::vector<int> serials;
        std::vector<ElemBase*> walk = {t.first};
        while (!walk.empty()) {
            ElemBase* n = walk.back();
            walk.pop_back();
            EXPECT_EQ(n->klass.Length() + n->id.Length(), 0);
            serials.push_back(n->serial);
            for (ElemBase* c = n->firstChild; c; c = c->next)
                walk.push_back(c);
        }
        std::sort(serials.begin(), serials.end());
        EXPECT_EQ(std::unique(serials.begin(), serials.end()), serials.end());
        EXPECT_LT(serials.back(), ElemBase::serialCounter);
    }
}

TEST(Parser, GeneratorCommentsAreDropped)
{
    const char* saved = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\n"
                        "<!-- Vantrel Quillmere 2.0 -->\n<!-- by someone -->\n<HTML><BODY>x</BODY></HTML>";
    EXPECT_EQ(parseDocument(saved).tree, "HTML(HEAD,BODY(\"x\"))");
    const char* other = "<!DOCTYPE HTML>\n<!-- Another editor -->\n<!-- by someone -->\n<HTML><BODY>x</BODY></HTML>";
    EXPECT_EQ(parseDocument(other).tree, "<!-- Another editor -->,<!-- by someone -->,HTML(HEAD,BODY(\"x\"))");
    const char* elsewhere = "<P>x<!-- Vantrel Quillmere 2.0 -->";
    EXPECT_EQ(parseDocument(elsewhere).tree, "HTML(HEAD,BODY(P(\"x\",<!-- Vantrel Quillmere 2.0 -->)))");
}

TEST(Parser, ClientSideMapsMoveToTheEndOfBody)
{
    Parser parser;
    Tree t;
    t.first = parser.ParseDocument("<TABLE><TR><TD><P>a<MAP NAME=m ID=old><AREA HREF=x></MAP>b</TABLE>"
                                   "<P>c<MAP NAME=n></MAP>");
    EXPECT_EQ(dumpTree(t.first), "HTML(HEAD,BODY(TABLE(TR(TD(P(\"ab\")))),P(\"c\"),MAP(AREA),MAP))");
    ElemBODY* body = bodyOf(t.first);
    ElemBase* first = body->firstChild->next->next;
    ASSERT_EQ(first->kind, TezELM_MAP);
    EXPECT_STREQ(first->id, "CSIM__0");
    EXPECT_STREQ(static_cast<ElemMAP*>(first)->name, "m");
    EXPECT_STREQ(first->next->id, "CSIM__1");

    // Maps are numbered and moved in a page with leading comments too.
    Tree u;
    u.first = parser.ParseDocument("<!-- top --><P><MAP NAME=m></MAP>x");
    EXPECT_EQ(dumpTree(u.first), "<!-- top -->,HTML(HEAD,BODY(P(\"x\"),MAP))");
    EXPECT_STREQ(bodyOf(u.first)->firstChild->next->id, "CSIM__0");
}

TEST(Parser, SourceLinesInMessages)
{
    Parsed p = parseFragment("<!-- a\nb -->\n<P\nALIGN=x>\n</B>\n<UL>\ntext<Q>");
    EXPECT_EQ(p.log, "line 5: end tag </B> ignored\nline 7: unknown tag <Q> ignored\n"
                     "line 6: <UL> can't contain <CDATA>\n");
}

// A hundred thousand open elements: built without recursion, written and
// destroyed the same way.
TEST(Parser, DeepNestingNeedsNoDeepStack)
{
    const int depth = 100000;
    std::string page;
    page.reserve(depth * 4 + 10);
    for (int i = 0; i < depth; ++i)
        page += "<B>";
    page += "x";
    Parser parser;
    Tree t;
    t.first = parser.ParseFragment(page.c_str());
    EXPECT_STREQ(parser.MessageLog(), "");
    int levels = 0;
    ElemBase* n = t.first;
    for (; n && n->kind == TezELM_B; n = n->firstChild)
        ++levels;
    EXPECT_EQ(levels, depth);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->kind, TezELM_CDATA);

    Gardener gardener;
    std::unique_ptr<char[]> html(gardener.Write(t.first));
    std::string expected;
    for (int i = 0; i < depth; ++i)
        expected += "<B>";
    expected += "x";
    for (int i = 0; i < depth; ++i)
        expected += "</B>";
    EXPECT_EQ(html.get(), expected);
}

TEST(Parser, DeepNestingKeepsEveryEndTag)
{
    // Deeper than the first capacity of the kind stack (100): every end tag
    // still closes its own element.
    std::string page;
    for (int i = 0; i < 150; ++i)
        page += "<DIV>";
    page += "<PRE> a  b </PRE>";
    for (int i = 0; i < 150; ++i)
        page += "</DIV>";
    page += "after";
    Parser parser;
    Tree t;
    t.first = parser.ParseFragment(page.c_str());
    EXPECT_STREQ(parser.MessageLog(), "");
    ASSERT_TRUE(t.first);
    EXPECT_EQ(t.first->kind, TezELM_DIV);
    ASSERT_TRUE(t.first->next);
    EXPECT_STREQ(static_cast<ElemCDATA*>(t.first->next)->text, "after");
    ElemBase* n = t.first;
    while (n->firstChild)
        n = n->firstChild;
    EXPECT_STREQ(static_cast<ElemCDATA*>(n)->text, " a  b ");
}

// A parser kept from one parse to the next reads each page in the code
// page of its own parse, as a new parser would: the page may have changed
// in between. In the double-byte page a byte that begins no character goes,
// and a lead byte before a tag completes none.
TEST(Parser, EachParseReadsInTheCodePageOfItsTime)
{
    const auto written = [](Parser& parser, const char* text) {
        Tree t;
        t.first = parser.ParseFragment(text);
        Gardener gardener;
        std::unique_ptr<char[]> html(gardener.Write(t.first));
        return std::string(html.get());
    };
    const auto writtenByANewParser = [&](const char* text) {
        Parser parser;
        return written(parser, text);
    };
    // Preformatted text is not normalised, so only the reader's own look at
    // each text drops the byte there; a reference read after a lead byte
    // would complete its character.
    const char* const pages[] = {"<PRE>a\x83 z</PRE>", "<PRE>x\x82<B>y</B></PRE>", "a\x83&#64;z"};
    Parser kept;
    for (ULONG codePage : {ULONG(QLM_CP_SBCS), ULONG(QLM_CP_SJIS), ULONG(QLM_CP_SBCS), ULONG(QLM_CP_SJIS)}) {
        qlmtest::CodePageGuard guard(codePage);
        for (const char* page : pages) {
            std::string expected = writtenByANewParser(page);
            EXPECT_EQ(written(kept, page), expected) << codePage << ": " << page;
            // The rows are such that the two code pages read them apart.
            qlmtest::CodePageGuard other(codePage == QLM_CP_SJIS ? QLM_CP_SBCS : QLM_CP_SJIS);
            EXPECT_NE(writtenByANewParser(page), expected) << codePage << ": " << page;
        }
    }
}

TEST(Parser, NewElement)
{
    std::unique_ptr<ElemBase> table(Parser::NewElement(TezELM_TABLE));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->kind, TezELM_TABLE);
    EXPECT_EQ(table->state, 0);
    EXPECT_EQ(Parser::NewElement(TezELM_END), nullptr);
    EXPECT_EQ(Parser::NewElement(200), nullptr);
}

} // namespace
