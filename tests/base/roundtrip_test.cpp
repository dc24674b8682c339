// A page read and written, read and written again, gives the same text:
// the committed pages under tests/data/pages, and random markup.
#include <gtest/gtest.h>

#include "support/code_page.h"
#include "support/round_trip.h"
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

using qlmtest::KeepUnknownTags;
using qlmtest::visibleWords;
using qlmtest::writeParsed;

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

// Shapes of real pages that lost content or changed on their second write.
// Each is read and written in the code pages its row names, as a document
// and a fragment, with unknown tags dropped and kept: the first write keeps
// the words, the second gives the same text, and the first holds the text
// the row expects (when it names one) and never a lone quote in a tag.
TEST(RoundTrip, PagesThatChangedOnTheirSecondWrite)
{
    struct Row {
        std::string page;
        const char* written;   // a text the first write holds, or null
        bool doubleByteOnly;
    };
    std::vector<Row> rows;
    // A quote in the run of the tag's name.
    for (const char* tag : {"p", "div", "h1", "b", "font", "table", "td", "a", "form", "ul", "li", "center",
                            "blockquote", "pre"})
        for (const char* value : {" ", "\t", "\r"})
            rows.push_back({std::string("<") + tag + "=\"" + value + "\">Intro<table border=1><tr><td>cell</table>",
                            "<TABLE border=\"1\">", false});
    rows.push_back({"<p=\" \" b=c>Intro<table border=1><tr><td>cell</table>", "<P b=c>", false});
    rows.push_back({"<p=' '>Intro<p\"x y\">more", "Intro", false});
    // Verbatim text keeps its markers (checked below).
    for (const char* verbatim : {">", "\"", "<", "  ", "\n", "<B>raw</B>"})
        rows.push_back({std::string("<ASIS>") + verbatim, nullptr, false});
    // An invalid lead byte before a blank in code page 932.
    for (const char* page : {"\x80 \x83 \x80", "e\t\x9b f", "w \xe2 o", "i\x0b\x8b\x0b>"})
        rows.push_back({page, nullptr, true});
    // A title of line ends, vertical tabs and blanks; a SCRIPT never closed.
    for (const char* page : {"<TITLE>a\nb</TITLE>x", "<TITLE>a\x0b b</TITLE>x", "<TITLE>a  b</TITLE>x",
                             "<TITLE> a\n\n</TITLE>x",
                             "<TITLE>a\nb\x0bc  d<!--  e  -->", "\x06<TITLE>a\nb\x0b", "<TITLE>a  b<P>c", "<P>x<SCRIPT>a=1;", "<P>x<SCRIPT>a=1;\n", "<SCRIPT>"})
        rows.push_back({page, nullptr, false});

    // Found by the round-trip fuzz target. An "&" that begins no reference
    // the writer keeps is written escaped.
    for (const char* page : {"&#;", "&0;", "&#s;", "a&5;b", "&#x;"})
        rows.push_back({page, nullptr, false});
    // HTML, HEAD and BODY tags inside a document are dropped and the texts
    // on either side meet; in a fragment they are elements that part them.
    for (const char* page : {"x<HTML>y", "x<HEAD>y", "x<BODY>y", "x</HEAD>y", "><HEAD><"})
        rows.push_back({page, nullptr, false});
    // In code page 932 a lead byte before a tag, or before the mark byte
    // the reader drops, begins no character of its own text.
    for (const char* page : {"\x83<A>T", "\xe5<l>\xbd", "\x81</>H", "\xe4<I>I", "\xf6<S>\xf6", "/\xfb\x1fu",
                             "a&o\x82;b"})
        rows.push_back({page, nullptr, true});
    // Where the reader ends a comment, a declaration (at its first ">",
    // quotes or not), a STYLE or a verbatim block never closed; texts
    // that meet across a dropped tag are read one by one.
    for (const char* page : {"<!-->-->O", "<!-- a -- >b", "<! \">\"x", "<!DOCTYPE a=\">\">x", "<STYLE>t", "<P>a<STYLE>t",
                             "<ASIS><b", "<ASIS></", "&nbs<E>p", "&nbs</>p"})
        rows.push_back({page, nullptr, false});
    // Quotes that pair one way for the tag's end and another for its
    // attributes: what the cleaning keeps holds no ">" nor a lone quote.
    for (const char* page : {"<P\" \">\">x", "<F\" \">\">x", "<P a\" \">\">x", "<TD\" \">\" b=c>x"})
        rows.push_back({page, nullptr, false});
    // An empty verbatim block after a blank at the end.
    for (const char* page : {"x <ASIS>", "x\x0b<ASIS>", ">\n<ASIS>", "a <ASIS></ASIS>b"})
        rows.push_back({page, nullptr, false});
    // A map stays in a fragment and parts the words beside it; in a
    // document it goes to the end of the body. An end tag of a map that
    // closes nothing parts them too. A STYLE never closed hides its text
    // up to the first tag.
    for (const char* page : {"x<MAP>A", "k<AREA>k", "A</MAP>M", "<P>a<MAP><AREA></MAP>b", "<STYLE><B>S", "<STYLE>t<td>C"})
        rows.push_back({page, nullptr, false});
    // The white space beside a document's map parts the texts that meet
    // once the map has gone to the end of the body.
    for (const char* page : {"a<MAP> a", "a <MAP>a", "a\n<MAP>a", "\x05<MAP>\na", "a</TD><MAP>a",
                             "a<MAP></TABLE>a", "a <MAP><AREA></MAP> b<MAP></MAP>c"})
        rows.push_back({page, nullptr, false});
    // A kept unknown tag holding a quote that opens no value is written
    // without it, so that it does not read on into the markup after it.
    for (const char* page : {"<MAP>a<D=\">", "<M=\"><IMG SRC=a>", "<MAP>><m=\"", "W<aa=\"><table border=0>",
                             "<W=\"><a\"\"\x01\" \">", "<aa=\"><a a\"=\">", "<MaP>*</=\">"})
        rows.push_back({page, nullptr, false});
    // The reader's own kinds are unknown tags in a page; a byte that the
    // reader drops stands between an "&" and its name all the same; a STYLE
    // never closed hides a "<" that ends the page; a kept unknown tag in a
    // map stays in it, with the AREAs after it.
    for (const char* page : {"a<IML>a", "a<Iml><", "a<CDATA>b", "&\x1f" "a;", "<STYLE><", "<P>x<STYLE>y<",
                             "@<MAP><aa><AREA>a"})
        rows.push_back({page, nullptr, false});
    // A title or a comment that goes away with a document's map still
    // parts the words on either side of the map.
    for (const char* page : {"\x05<MAP><TITLE><", "><TITLE><MAP>x", "\x05<MAP><!-->a", "a<MAP><!-- c --><AREA></MAP>b"})
        rows.push_back({page, nullptr, false});
    // A script inside preformatted text keeps the line feeds at either end
    // of its body, which the reader drops beside its tags.
    for (const char* page : {"<PRE><SCRIPT>a\n", "<PRE><SCRIPT>\n\na</SCRIPT>", "<PRE>x<SCRIPT>a\n</SCRIPT>y</PRE>",
                             "<PRE><SCRIPT></SCRIPT></PRE>"})
        rows.push_back({page, nullptr, false});
    // The white space beside the other tags written inline stays.
    for (const char* page : {"x <NOBR>y", "<<NOBR> a", "a<WBR> b", "a <SPACER>b", "a <BASEFONT>b", "<NOBR>a </NOBR>b"})
        rows.push_back({page, nullptr, false});
    // White space in a document's map parts the words beside it as a
    // comment does, an AREA end tag in it parts nothing; a comment the map
    // leaves at the front of an empty page's body leads the page, as it
    // will when the page is read again.
    for (const char* page : {"x<MAP> <AREA> </MAP>y", "\x05<MAP>\n<E>a", "\x05<MAP></TR><E><", "\x05<MAP></AREA>=",
                             "<MAP></MAP><!--", "<MAP></MAP><!-- c -->y", "<!-- a --><MAP></MAP><!-- c -->y"})
        rows.push_back({page, nullptr, false});
    // A kept unknown tag cleaned down to the verbatim marker stays a tag; a
    // STYLE never closed hides a tag never closed in it, and what follows
    // the unknown tags, comments and declarations in it.
    for (const char* page : {"<ASIS\">", "<ASIS'>", "<STYLE><a", "<STYLE></", "<STYLE><!", "x<STYLE>y<B",
                             "<STYLE><T>a", "<STYLE></>a", "<STYLE><!>a", "<STYLE><!-- c -->a", "x<STYLE>y<T>z<P>w",
                             "<STYLE></a>a", "<STYLE></DL><", "<STYLE><HEAD>a", "<STYLE><ASIS><a><"})
        rows.push_back({page, nullptr, false});
    // An element closed by what it cannot hold ends there as at its end
    // tag: an option or a select closed by an inline element or a map, and
    // preformatted text by the inline elements it cannot hold (but not by
    // one inside an element that can).
    for (const char* page : {"<OPTION>a<a>a", "<OPTION>a <a>a", "<SELECT><OPTION>a <a>a", "<SELECT><OPTION>a<a>a",
                             "<OPTION>a<MAP>b", "<OPTION>a<IMG>b", "<B><SELECT><OPTION>a</B>b", "<PRE>a<FONT>b",
                             "<PRE>=<FONT>=", "<PRE>a<SUP>b", "<PRE>a<SMALL>b", "<PRE><B>a</B><SUB>b",
                             "<PRE><B>a<FONT>b</FONT></B>c", "<TITLE>a<B>b", "<TEXTAREA>a<B>b", "<STYLE>a<B>b"})
        rows.push_back({page, nullptr, false});
    // A tag never closed in preformatted text is text to the end of the
    // page: a lead byte that ends it begins no character.
    for (const char* page : {"<PRE><S\x93", "<PRE><A\xf3", "<PRE></\x82", "<PRE><!\x96", "<PRE>x<P\x9e"})
        rows.push_back({page, nullptr, true});
    // A STYLE never closed as the reader looks for it ends at its own end
    // tag written otherwise, and at a "</BR>", read as a line break.
    for (const char* page : {"<STYLE></STYLE\xc1>Y", "<STYLE></STYLE/><", "<STYLE>s</STYLE&>e", "<STYLE></BR>d",
                             "<STYLe></Br>>"})
        rows.push_back({page, nullptr, false});
    // Plain text holds markup as text, to its end tag or the end of the page.
    for (const char* page : {"<PLAINTEXT>a<B>b", "x<PLAINTEXT>a<B>b</PLAINTEXT>c", "<PLAINTEXT>\na &lt;b&gt; <!-- c -->d",
                             "<P>x<PLAINTEXT><ASIS>y</ASIS>"})
        rows.push_back({page, nullptr, false});
    // Texts that only dropped tags part close what cannot hold text as one.
    rows.push_back({"<HTML>\xf2<!>\x82<S>x", nullptr, true});
    // A mark byte of the page's own ends a reference whether or not the text
    // holds a byte that begins no character; the texts on either side of
    // an empty verbatim block meet, and a line end between two double-byte
    // characters there joins them.
    for (const char* page : {"&g\x1f;\x95", "\xb3&\x1fp;", "&#1\x1f;\x86", "\x9a" "a\n<ASIS></ASIS>\xe5\xe5"})
        rows.push_back({page, nullptr, true});
    // The text of a STYLE never closed is written as its body will be once
    // it is read back closed: unbroken, and no part of the line's length.
    const std::string sixty(60, 's');
    rows.push_back({"<STYLE>>" + sixty + "<A>b c d e f g", nullptr, false});
    // A stray end tag that breaks the line parts the words on either side
    // also after a kept unknown tag and before an inline element.
    for (const char* page : {"e<W></p>p", "D<T></DL>H", "o</UL><I>H", "d</DL><S>A", "m</TR><B>;"})
        rows.push_back({page, nullptr, false});
    // ... also after an inline tag, across inline end tags, and before
    // verbatim text.
    for (const char* page : {"a</UL></a>a", "><TT></TR>a", "a<a></TABLE>a", "<B>x</B></TR>y", "x<IMG></P>y",
                             "a</DL><ASIS>a", "a</TITLE></a>a", "<A>a</UL></A>b"})
        rows.push_back({page, nullptr, false});
    // A comment after a byte that begins no character leads the page as it
    // will once the byte is gone.
    for (const char* page : {"\xef<!--", "\x80 \xa0<!-- c -->x", "\xe3<!-->r"})
        rows.push_back({page, nullptr, true});
    // In code page 932, a byte that begins no character right after a tag,
    // alone or between line ends: the white space around it is one blank.
    for (const char* page : {"e<E>\x82 5", "<I>\r\xf3\r>", "<l>\r\xf3\r;"})
        rows.push_back({page, nullptr, true});
    // In code page 932 a byte that begins no character goes before the
    // references are read: no character is made of a lead byte and what a
    // reference stands for, and the bytes on either side of it meet.
    for (const char* page : {"\xe0&#0;A", "\x86&#111;", "&\x94#0;", "&#1\x8a;", "&LT\x98;", "x&#\x95" "1;y"})
        rows.push_back({page, nullptr, true});
    // ... and a line end it stood before still stands between two
    // double-byte characters.
    for (const char* page : {"\x87\x87\x87\n\x87\x87", "\x96\x96\x96\n\x96" "a", "<P>\x96\x96\x96\r\n\x96\x96"})
        rows.push_back({page, nullptr, true});
    // Texts that only dropped tags part are one text: a lead byte at the end
    // of one begins a character the next completes, or none at all.
    for (const char* page : {"\xf7<T>\xfa&", "\x8b<!>\x8b&", "\x82<BODY>\x82&#65;", "\xf7<T>&#65;", "\x96<!>\x96<Q>&#65;"})
        rows.push_back({page, nullptr, true});
    // An empty verbatim block parts no words, but a lead byte before it
    // begins no character.
    for (const char* page : {"\xe8<ASIS></ASIS>\xe8", "\xe5\xe5\xe5<ASIS></ASIS><A>", "\x90\x90\xe5<ASIS></ASIS><M>x"})
        rows.push_back({page, nullptr, true});
    // A comment parts texts, but not those that only dropped tags part
    // before it; a byte that begins no character does not close a map.
    for (const char* page : {"\xfa</>\xf4<!--", "\xe5<!>\xe5<!--", "&<MAP>\xf1</MAP>L", "<pRE>\xe7", "<pRE>\x8f<A"})
        rows.push_back({page, nullptr, true});
    // A line end joins two double-byte characters of one text, not of two
    // texts an element parts.
    for (const char* page : {"\x97\x97<A>\n\x94S", "\xfa</>\xfa\n<S>\xe0\xdc", "\x97\x97\r\n<B>\x94S</B>",
                             "a <ASIS>\xe1</ASIS>c\n\xfa`"})
        rows.push_back({page, nullptr, true});
    // An "&" that reads like a kept reference only once a dropped tag no
    // longer parts it from the rest is the page's own "&".
    for (const char* page : {"&b<H>;", "&</>a;", "&amp;trade<H>;", "x&#1<H>23;", "&b<H>c<H>;"})
        rows.push_back({page, nullptr, false});
    // A TITLE never closed goes to the head and still parts the words on
    // either side when an inline or a kept unknown tag stands beside it.
    for (const char* page : {"d<m><TITLE>t", "d<B><TITLE>t", "d<TITLE><B>t", "d<m><TITLE>t</TITLE>x"})
        rows.push_back({page, nullptr, false});
    // The white space after a document's last AREA parts the words that
    // meet once the map has gone; so does white space, a kept unknown tag or
    // a comment in a map that begins or ends an inline element.
    for (const char* page : {"a<MAP><AREA> x", "a<MAP><AREA>\n<AREA> x", "a<MAP><AREA></AREA> x", "a<MAP><AREA>x",
                             "<a>a<MaP><M> </a>a", "<a>a<MAP><!-- c --></a>a", "<B>a<MAP> </MAP></B>b",
                             "a<B><MAP> </MAP>b</B>", "a<B><MAP> </MAP></B>b", "a<B><MAP> </MAP><I>b</I></B>",
                             "<P>a<MAP> </MAP><P>b"})
        rows.push_back({page, nullptr, false});
    // A STYLE never closed ends at its own end tag however it is written,
    // and at "</BR>", read as a line break; the mark of an escaped "&"
    // closes no map.
    for (const char* page : {"<STYLE></BR>L", "<STYLE>s</Br>L", "<STYLE></STYLE ><", "<STYLe></STYLe/><",
                             "<STYLE></STYLE<v>v", "<STYLE>s</STYLE\xff>t", "A<MAP>\x1f<AREA>I", "<MAP>\x1f</MAP>b"})
        rows.push_back({page, nullptr, false});
    // An end tag in a document's map that closes nothing leaves the map
    // open, as a nested link does; one that closes an element around it
    // closes the map too.
    for (const char* page : {"a<MAP></b></MAP>E", "b<MAP></A><AREA>c", "a<MAP></IMG></MAP>b", "<B>a<MAP></B></MAP>b",
                             "<B>a<MAP></B><AREA>b", "<A>#<MAP><A><AREA>A", "<A>#<MAP><A></A><AREA>A"})
        rows.push_back({page, nullptr, false});
    // A later BODY tag's attributes join the first's as attributes of their
    // own, also after a name with an "=" and no value.
    // A value that decodes to nothing (the reader's mark byte alone) is an
    // empty value, kept as written, and a repeat of the attribute with it.
    for (const char* page : {"<MAP NAME=\x1f NAME>", "<IMG ALT=\x1f ALT>", "<A HREF=\x1f>a</A>"})
        rows.push_back({page, nullptr, false});
    for (const char* page : {"<BODY\ne=><BODY\ne=>", "<BODY e =><BODY f=1>x", "<BODY e\t=\t><BODY f>x",
                             "<BODY\nO==><BODY\nO=>", "<BODY e = =><BODY f>x"})
        rows.push_back({page, nullptr, false});
    // A stray end tag that breaks the line after an AREA of a document's
    // map parts the words that meet once the map has gone.
    for (const char* page : {"\x05<MAP><AREA></TABLE><", "a<MAP><AREA></P>b", "a<MAP><AREA></TR>b", "><MAP></P></MAP>T",
                             "a<MAP><AREA></P></MAP></B>b", "><MAP></TR><AREA>A", "a<MAP></P><AREA>b"})
        rows.push_back({page, nullptr, false});
    // The comments the editor writes at the top of a page go, but not the
    // text around them: the editor writes only line ends there.
    for (const char* page : {"\xd0<!-- Vantrel Quillmere--->?<!--", "x<!-- Vantrel Quillmere -->y<!-- c -->z",
                             "\n<!-- Vantrel Quillmere -->x<!-- c -->"})
        rows.push_back({page, nullptr, false});
    // A comment after a character whose bytes a dropped tag parts stays
    // after it: only white space before a comment makes it lead the page.
    for (const char* page : {"\xfb</>\x8b<!--><", "\xfb<X>\x8b<!-- c -->x", "\x82</>\xa0<!-- c -->x", " \x81</>\x81<!---->"})
        rows.push_back({page, nullptr, false});
    // In preformatted text white space in a map closes it, as any text does.
    for (const char* page : {"x<PRE><A><APPLET><MAP> <AREA>M</A>y", "<PRE><B><APPLET><MAP> <AREA>M</B>>", "<PRE><MAP> <AREA>M</PRE>>"})
        rows.push_back({page, nullptr, false});
    // A PRE inside preformatted text keeps the line feeds at either end of
    // its own text: the reader drops one after its start tag and one before
    // its end tag, wherever it stands.
    for (const char* page : {"<PRE><APPLET><PRE>H\n", "<PRE><APPLET><PRE>\n\nH</PRE>", "<PRE><APPLET><PRE>H\n\n</PRE>",
                             "<PRE><APPLET><PRE></PRE>x", "<PRE><APPLET><PRE>\n</PRE>x"})
        rows.push_back({page, nullptr, false});
    // An element that parts words, closed by the end tag of an inline
    // element around it, parts them where that end tag stands.
    for (const char* page : {"<A><APPLET>x</A>>", "<A<><APPLET>></A><", "<B><APPLET><P>x</B>y", "<A><SELECT>x</A>y",
                             "<B>a<P>b</B>c", "<B><TEXTAREA>x</B>y"})
        rows.push_back({page, nullptr, false});
    // A stray end tag of an element written inline parts no words.
    for (const char* page : {"a</NOBR>a", "a</WBR>a", "a</SPACER>a", "a</BASEFONT>a", "a </NOBR>a", "a</NOBR> a",
                             "a</NOBR></B>a", "<B>a</NOBR></B>a"})
        rows.push_back({page, nullptr, false});

    // In code page 932 the mark of an escaped "&" keeps the "&" escaped
    // beside a byte that is a character of its own, before or after.
    for (const char* page : {"\xff&y\x1f;", "&c\x1f;\xd0", "\xa1&b\x1f;", "&b\x1f;\xa1"})
        rows.push_back({page, nullptr, true});
    // An empty verbatim block leaves the texts on either side one text: a
    // line end beside it joins the double-byte characters around it.
    for (const char* page : {"\xe5\xa1\n<ASIS></ASIS>\xe5" "d", "\x82\xa0<ASIS></ASIS>\n\x82\xa0"})
        rows.push_back({page, nullptr, true});
    // The lead byte such a block drops is dropped once: the character
    // before it, whose trail byte lies in the lead range, stays whole when
    // a tag follows the block.
    for (const char* page : {"\xe5\x81\xe5<ASIS></ASIS><a>", "\xe5\xfb\xe5<ASIS></ASIS><e>", "\x82\x81\x82<ASIS></ASIS><B>x"})
        rows.push_back({page, nullptr, true});
    // A tag never closed is text to the end of the page, where nothing can
    // complete the lead byte it ends in, also where white space is kept.
    for (const char* page : {"<PRE><E\xe0", "<PRE></\x92", "x<B\x82\xa0\x82", "<PRE><A\xe5\xe5\xe5"})
        rows.push_back({page, nullptr, true});
    // A lead byte and a trail byte that a dropped tag parts make one
    // character, which is text: it closes the map before it.
    rows.push_back({"<MAP>\xf8<E>\xf8<AREA>Z", nullptr, true});
    // In preformatted text a line end stays, also between two double-byte
    // characters that a dropped or moved tag parts.
    for (const char* page : {"<PRE>\xe5\xe5</S>\n\xe5" "E", "<PRE>\xe5\xe5</A>\n\xe5\xe5", "<PRE>\xe8\xe8<MAP>\n\xe8" "E",
                             "<PRE>\x82\xa0\n\x82\xa0</PRE>"})
        rows.push_back({page, nullptr, true});
    // The texts that meet where a document's map leaves preformatted text
    // keep their line ends.
    rows.push_back({"<PRE>ab<MAP>\ncd", "\ncd", false});
    rows.push_back({"<PRE>ab<MAP><AREA>\n\ncd</PRE>", "\n\ncd", false});
    // A text that a reference to nothing leaves empty, after dropping the
    // lead byte before it, leaves no lead byte open for the text after a
    // document's HEAD tag.
    rows.push_back({"\x93<E>&#0;<HEAD>\xf7\xf7", nullptr, true});
    // Verbatim text in a document's map goes to the end of the body with it.
    for (const char* page : {"<MAP><ASIS><</ASIS><AREA>6", "a<MAP><ASIS>b</ASIS></MAP>c"})
        rows.push_back({page, nullptr, false});
    // A later BODY tag joins the first's attributes also when white space
    // follows an "=" with no value.
    for (const char* page : {"<BODY\n(=\r><BODY\n\xf8=>", "<BODY e= \n><BODY f>x"})
        rows.push_back({page, nullptr, false});
    // A later BODY tag's CLASS and ID go to the first with its other
    // attributes, so that a repeat of one in the other attributes stays a
    // repeat.
    for (const char* page : {"<BODY><BODY\x0cId Id>", "<BODY><BODY class=a CLASS=b>x", "<BODY id=a><BODY id=b id=c>"})
        rows.push_back({page, nullptr, false});

    for (const Row& row : rows) {
        for (ULONG codePage : {ULONG(QLM_CP_SBCS), ULONG(QLM_CP_SJIS)}) {
            if (row.doubleByteOnly && codePage != QLM_CP_SJIS)
                continue;
            qlmtest::CodePageGuard guard(codePage);
            for (int keep : {0, 1}) {
                KeepUnknownTags unknown(keep);
                for (bool fragment : {false, true}) {
                    std::string where = "page " + std::to_string(codePage) + (keep ? ", kept" : "") +
                                        (fragment ? ", fragment: " : ", document: ") + row.page;
                    std::string first = writeParsed(row.page, fragment);
                    EXPECT_EQ(writeParsed(first, fragment), first) << where;
                    EXPECT_EQ(visibleWords(first, fragment), visibleWords(row.page, fragment)) << where << "\n" << first;
                    if (row.written) {
                        EXPECT_NE(first.find(row.written), std::string::npos) << where << "\n" << first;
                    }
                    if (row.page.compare(0, 6, "<ASIS>") == 0) {   // never closed: to the end
                        EXPECT_NE(first.find(row.page + "</ASIS>"), std::string::npos) << where << "\n" << first;
                    }
                    EXPECT_EQ(first.find(" \">"), std::string::npos) << where << "\n" << first;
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
            EXPECT_EQ(second, first) << (fragment ? "fragment: " : "document: ") << text;
        }
    }
}

} // namespace
