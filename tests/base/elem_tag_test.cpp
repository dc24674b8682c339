// Reading tag texts into element nodes and writing their start tags.
#include <gtest/gtest.h>

#include "tez/base/Elem.h"
#include "tez/base/Spool.h"

#include "support/code_page.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// Returns a copy, since the spool's text ends with the local spool. WriteStart also advances the
// static ElemBase::outputColumn, so a test of the column has to set it first.
std::string startTag(ElemBase* node)
{
    Spool spool;
    node->WriteStart(&spool);
    return spool.Text();
}

// The caller owns what makeElement returns. It is null for a kind without an element, so the
// callers here pass valid kinds and use the node unchecked.
std::unique_ptr<ElemBase> fromTag(int kind, const char* tagText)
{
    return std::unique_ptr<ElemBase>(makeElement(kind, tagText));
}

TEST(ElemTag, TagTextToStartTag)
{
    qlmtest::CodePageGuard guard(QLM_CP_SBCS);
    // Attributes the kind has a field for come first, in the kind's own order, with lower-case
    // names and quoted values; the rest follow as written. So ALT before SRC is written as src,
    // then alt. Of two ALIGN attributes the first fills the field and the second stays among the
    // others. A value that spells an attribute name, as in NAME=type, must not be taken for that
    // attribute.
    struct Case { ElemKind kind; const char* tag; const char* written; } cases[] = {
        {TezELM_IMG, "img alt=\"x\" SRC=a.gif border=0", "<IMG src=\"a.gif\" alt=\"x\" border=\"0\">"},
        {TezELM_A, "A HREF=\"x.html\" ONCLICK=\"go('a')\"", "<A href=\"x.html\" ONCLICK=\"go('a')\">"},
        {TezELM_TD, "TD NOWRAP WIDTH=50%", "<TD nowrap width=\"50%\">"},
        {TezELM_TD, "TD NoWrap", "<TD nowrap>"},
        {TezELM_P, "P ALIGN=center ALIGN=left", "<P align=\"center\" ALIGN=left>"},
        {TezELM_IMG, "IMG ALT='a b'", "<IMG alt=\"a b\">"},
        {TezELM_IMG, "IMG ALT=\"it's\" TITLE='say \"hi\"'", "<IMG alt=\"it's\" TITLE='say \"hi\"'>"},
        {TezELM_IMG, "IMG ALT=\"\"", "<IMG ALT=\"\">"},   // an empty value is a value
        {TezELM_INPUT, "INPUT NAME=type TYPE=text", "<INPUT type=\"text\" name=\"type\">"},
        {TezELM_A, "A HREF=NAME", "<A href=\"NAME\">"},
        {TezELM_A, "A NAME", "<A name>"},
        {TezELM_DL, "DL COMPACT", "<DL compact>"},
        {TezELM_HR, "HR NOSHADE=", "<HR noshade>"},
        {TezELM_P, "P\nONCLICK=x", "<P ONCLICK=x>"},
        {TezELM_P, "P  ONCLICK=x \t  ID=a   LANG=en  ", "<P id=\"a\" ONCLICK=x LANG=en>"},
        {TezELM_IMG, "IMG SRC=\"no end ALT=x", "<IMG src=\"no end ALT=x\">"},
        {TezELM_META, "META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html\"",
         "<META http-equiv=\"Content-Type\" content=\"text/html\">"},
        {TezELM_TABLE, "TABLE DUMMY=x BORDER", "<TABLE border dummy=\"x\">"},
        {TezELM_P, "P CLASS=note ID=p1 STYLE=\"color:red\"", "<P class=\"note\" id=\"p1\" STYLE=\"color:red\">"},
        {TezELM_BR, "BR /", "<BR />"},
        {TezELM_BR, "BR", "<BR>"},
        {TezELM_IMG, "IMG = x SRC=a", "<IMG src=\"a\" = x>"},
        {TezELM_A, "A HREF=\"a?x=1&region=2&amp;y=3\"", "<A href=\"a?x=1&amp;region=2&amp;y=3\">"},
        {TezELM_IMG, "IMG ALT=\"&quot;hi&quot; &lt;b&gt;\"", "<IMG alt=\"&quot;hi&quot; &lt;b&gt;\">"},
        {TezELM_IMG, "IMG ALT=\"&amp;lt;\"", "<IMG alt=\"&amp;lt;\">"},
        {TezELM_IMG, "IMG ALT=\"&hellip; &#8212;\"", "<IMG alt=\"&hellip; &#8212;\">"},
        {TezELM_A, "A TITLE=\"a&#34;b\" ONMOUSEOVER=\"x &amp;&amp; y\"",
         "<A title=\"a&quot;b\" ONMOUSEOVER=\"x &amp;&amp; y\">"},
    };
    // Values in fields are decoded on reading and escaped on writing: "&region" gains an "amp;",
    // while "&amp;y" becomes "&y" and then "&amp;y" again, not escaped twice. Attributes without a
    // field, such as ONMOUSEOVER, skip both steps. An unclosed quote takes the rest of the tag as
    // its value.
    for (const Case& c : cases) {
        auto node = fromTag(c.kind, c.tag);
        EXPECT_EQ(startTag(node.get()), c.written) << c.tag;
    }
}

TEST(ElemTag, FieldsHoldDecodedValues)
{
    qlmtest::CodePageGuard guard(QLM_CP_SBCS);
    ElemIMG img("IMG SRC=\"a b.gif\" ALT=\"&lt;&#65;&gt;\" ISMAP USEMAP=#m");
    EXPECT_STREQ(img.src, "a b.gif");
    EXPECT_STREQ(img.alt, "<A>");
    // An attribute without a value gets the kCompact marker, which tells the writer to put out the
    // bare name; an empty string could not be told from an absent attribute.
    EXPECT_STREQ(img.ismap, ElemBase::kCompact);
    EXPECT_STREQ(img.usemap, "#m");
    EXPECT_STREQ(img.others, "");
    EXPECT_EQ(img.kind, TezELM_IMG);

    ElemMETA meta("META HTTP-EQUIV=refresh");
    EXPECT_STREQ(meta.http_equiv, "refresh");
    ElemTABLE table("TABLE DUMMY=r");
    // The attribute DUMMY lands in the field named reserved, and is written back as dummy.
    EXPECT_STREQ(table.reserved, "r");
    ElemBODY body("BODY TEXT=black BGCOLOR=#ffffff");
    EXPECT_STREQ(body.text, "black");
    EXPECT_STREQ(body.bgcolor, "#ffffff");
}

// An attribute given an empty value keeps it: the form sends "" for an
// OPTION VALUE="", a spacer keeps its ALT="". The field reads empty, as
// for an absent attribute; the attribute stays as written beside the others.
TEST(ElemTag, EmptyValuesAreWrittenBack)
{
    struct Case { ElemKind kind; const char* tag; const char* written; } cases[] = {
        {TezELM_OPTION, "OPTION value=\"\"", "<OPTION value=\"\">"},
        {TezELM_IMG, "IMG SRC=dot.gif ALT=\"\" WIDTH=1", "<IMG src=\"dot.gif\" width=\"1\" ALT=\"\">"},
        {TezELM_INPUT, "INPUT TYPE=submit VALUE=''", "<INPUT type=\"submit\" VALUE=''>"},
        {TezELM_IMG, "IMG ALT=\"\" ALT=\"later\"", "<IMG ALT=\"\" ALT=\"later\">"},   // the first one counts
        {TezELM_P, "P CLASS=\"\" ID=\"\"", "<P CLASS=\"\" ID=\"\">"},
        {TezELM_DL, "DL COMPACT", "<DL compact>"},                                         // no value stays none
    };
    for (const Case& c : cases) {
        auto node = fromTag(c.kind, c.tag);
        std::string written = startTag(node.get());
        EXPECT_EQ(written, c.written) << c.tag;
        // Cuts off the angle brackets, because the constructors take the tag text without them.
        // Writing the re-read node must give the same text, so an empty value isn't lost on a
        // second pass either.
        auto again = fromTag(c.kind, written.substr(1, written.size() - 2).c_str());
        EXPECT_EQ(startTag(again.get()), written) << c.tag;
    }
    ElemOPTION option("OPTION VALUE=\"\" SELECTED");
    EXPECT_STREQ(option.value, "");
    EXPECT_STREQ(option.selected, ElemBase::kCompact);
    ElemIMG img("IMG ALT=\"\" ALT=\"later\"");
    EXPECT_STREQ(img.alt, "");
}

// Query strings survive: "&copy=2" in a link is no copyright sign.
TEST(ElemTag, ReferencesInQueryStrings)
{
    qlmtest::CodePageGuard guard(QLM_CP_SBCS);
    ElemA a("A HREF=\"a?x=1&copy=2&reg=3&nbsp=4&lt=5\"");
    EXPECT_STREQ(a.href, "a?x=1&copy=2&reg=3&nbsp=4&lt=5");
    // Every bare & is written as &amp;, so the written link no longer depends on the rule that a
    // name before "=" is a parameter.
    std::string written = startTag(&a);
    EXPECT_EQ(written, "<A href=\"a?x=1&amp;copy=2&amp;reg=3&amp;nbsp=4&amp;lt=5\">");
    ElemA again(written.substr(1, written.size() - 2).c_str());
    EXPECT_STREQ(again.href, a.href);
}

TEST(ElemTag, LongValuesAreKeptWhole)
{
    std::string data = "data:image/gif;base64," + std::string(5000, 'Q');
    std::string script(3000, 'x');
    std::string tag = "IMG SRC=\"" + data + "\" ONCLICK=\"" + script + "\"";
    // The two long values take different ways: src is decoded into its field, while ONCLICK has no
    // field and is kept as raw text in others. Neither may be cut.
    ElemIMG img(tag.c_str());
    EXPECT_EQ(std::string(img.src), data);
    EXPECT_EQ(std::string(img.others), "ONCLICK=\"" + script + "\"");
}

// A value written and read again is the value: escaping and decoding agree.
TEST(ElemTag, ValuesSurviveWriteAndRead)
{
    // The page decides which references decode, and so which & must be escaped: &copy; has a
    // character in the single-byte page but none in Shift-JIS. The value "&amp;lt;" has to be
    // written as "&amp;amp;lt;", or it would come back as "&lt;".
    for (ULONG page : {ULONG(QLM_CP_SBCS), ULONG(QLM_CP_SJIS)}) {
        qlmtest::CodePageGuard guard(page);
        const char* values[] = {
            "\"quoted\"", "a & b", "&amp;lt;", "<b>x</b>", "it's", "&hellip;", "&#8212;", "x=1&region=2",
            "&copy", "&#0;", "&;", "& #65;", "a > b", "&nbsp;", "\x82\xa0\x82\xa2", "caf\xe9",
        };
        for (const char* value : values) {
            ElemIMG img;
            img.alt = value;
            std::string tag = startTag(&img);
            // Keeps size() - 2 from wrapping round when the text is too short.
            ASSERT_GE(tag.size(), 2u);
            std::string text = tag.substr(1, tag.size() - 2);
            ElemIMG again(text.c_str());
            EXPECT_STREQ(again.alt, value) << "written as " << tag << " in page " << page;
            // Anything left here would mean that a quote in the value ended it early and its tail
            // was read as further attributes.
            EXPECT_STREQ(again.others, "") << tag;
        }
    }
}

TEST(ElemTag, DefaultNodeWritesOnlyItsName)
{
    ElemIMG img;
    EXPECT_EQ(startTag(&img), "<IMG>");
    img.src = "x.gif";
    EXPECT_EQ(startTag(&img), "<IMG src=\"x.gif\">");
    img.border = ElemBase::kCompact;
    EXPECT_EQ(startTag(&img), "<IMG src=\"x.gif\" border>");
}

TEST(ElemTag, OutputColumnCountsWhatIsWritten)
{
    // The column is shared by all nodes and carries over from earlier writes, so it starts from a
    // known value.
    ElemBase::outputColumn = 5;
    ElemTABLE table;
    Spool spool;
    table.WriteStart(&spool);
    EXPECT_EQ(ElemBase::outputColumn, 5 + 7);   // "<TABLE>"
    table.WriteEnd(&spool);
    EXPECT_EQ(ElemBase::outputColumn, 5 + 7 + 8);   // "</TABLE>"
    EXPECT_STREQ(spool.Text(), "<TABLE></TABLE>");

    ElemBase::outputColumn = 0;
    ElemA a("A HREF=\"x&y\" NAME ONCLICK=f()");
    Spool out;
    a.WriteStart(&out);
    // Counts the characters after escaping: the & in the link adds five, as &amp;, not one.
    EXPECT_EQ(ElemBase::outputColumn, static_cast<int>(std::string(out.Text()).size()));
}

TEST(ElemTag, EveryKindIsMadeWithItsName)
{
    for (int kind = 0; kind < kElemKindCount; ++kind) {
        std::unique_ptr<ElemBase> empty(makeElement(kind));
        ASSERT_TRUE(empty) << kind;
        EXPECT_EQ(empty->kind, kind);
        EXPECT_EQ(elemKindOfName(empty->TagName(), static_cast<int>(std::string(empty->TagName()).size())), kind);
        // Kinds below TezELM_CDATA are made from a tag text, and each of them must have an id
        // field; an ID left among the others would come out in capitals and unquoted.
        if (kind < TezELM_CDATA) {
            std::string tag = std::string(ElemBase::TagName(kind)) + " ID=x";
            std::unique_ptr<ElemBase> node(makeElement(kind, tag.c_str()));
            EXPECT_EQ(startTag(node.get()), "<" + std::string(node->TagName()) + " id=\"x\">");
        }
    }
    EXPECT_EQ(makeElement(TezELM_END), nullptr);
    EXPECT_EQ(makeElement(-1), nullptr);
    EXPECT_STREQ(ElemBase::TagName(TezELM_END), "");
    EXPECT_STREQ(ElemBase::TagName(TezELM_IMG), "IMG");
    EXPECT_STREQ(ElemCDATA().TagName(), "CDATA");
    EXPECT_EQ(elemKindOfName("img", 3), TezELM_IMG);
    EXPECT_EQ(elemKindOfName("Textarea", 8), TezELM_TEXTAREA);
    // The length alone ends the name: three characters of "imgx" are IMG, all four are no element.
    EXPECT_EQ(elemKindOfName("imgx", 3), TezELM_IMG);
    EXPECT_EQ(elemKindOfName("imgx", 4), -1);
    // Names are compared a word at a time with only ASCII letters folded:
    // no other byte may pass for a letter, and every byte of a long name
    // counts.
    struct Miss { const char* name; int kind; } lookups[] = {
        {"blockquote", TezELM_BLOCKQUOTE}, {"BlockQuotE", TezELM_BLOCKQUOTE}, {"BLOCKQUOTF", -1},
        {"BLOCKQUOT", -1}, {"bLOCKQUOTE", TezELM_BLOCKQUOTE}, {"\xC9MG", -1}, {"I\xCDG", -1},
        {"IM\xC7", -1}, {"h1", TezELM_H1}, {"H\x11", -1}, {"[", -1}, {"{", -1}, {"b", TezELM_B},
        {"BASEFONT", TezELM_BASEFONT}, {"BASEFONS", -1}, {"TEXTAREa", TezELM_TEXTAREA}, {"TEXTARE@", -1},
    };
    // The misses are near ones. \xC9 is "I" (0x49) with the top bit set, and \x11 is the digit 1
    // (0x31) without bit 0x20, so folding by setting that bit on every byte would take "H\x11" for
    // H1.
    for (const Miss& m : lookups)
        EXPECT_EQ(elemKindOfName(m.name, static_cast<int>(std::strlen(m.name))), m.kind) << m.name;
    EXPECT_EQ(elemKindOfName("", 0), -1);
}

TEST(ElemTag, SerialsCountUpFromEveryConstructor)
{
    ElemP first;
    ElemP second("P ALIGN=left");
    ElemCDATA third("x");
    ElemCOMMENT fourth;
    // Other tests may have made nodes before, so the first serial is only bounded from below and
    // the others are checked relative to it. No other node may be made between these four.
    EXPECT_GE(first.serial, 1000);
    EXPECT_EQ(second.serial, first.serial + 1);
    EXPECT_EQ(third.serial, first.serial + 2);
    EXPECT_EQ(fourth.serial, first.serial + 3);
    // The counter holds the serial the next node will get.
    EXPECT_EQ(ElemBase::serialCounter, first.serial + 4);
    EXPECT_EQ(first.state, 0);
    EXPECT_EQ(first.wrapColumn, 70);
    EXPECT_EQ(first.lineLimit, 1000);
    EXPECT_EQ(first.next, nullptr);
    EXPECT_EQ(first.boxLink, 0);
}

TEST(ElemTag, ACopyIsANodeOfItsOwn)
{
    ElemIMG original("IMG SRC=a.gif ALT=x ONLOAD=f()");
    ElemP sibling;
    original.next = &sibling;
    original.boxLink = original.serial;
    ElemIMG copy(original);
    // A copy takes the attributes and the next link but gets a new serial and no boxLink, so it
    // isn't mistaken for the node it came from.
    EXPECT_NE(copy.serial, original.serial);
    EXPECT_EQ(copy.boxLink, 0);
    EXPECT_EQ(copy.next, &sibling);
    copy.next = nullptr;
    copy.alt = "y";
    EXPECT_EQ(startTag(&copy), "<IMG src=\"a.gif\" alt=\"y\" ONLOAD=f()>");
    EXPECT_STREQ(original.alt, "x");
    int serial = copy.serial;
    copy = original;
    // Assignment replaces the attributes, yet the target stays the same node and keeps its serial.
    EXPECT_EQ(copy.serial, serial);
    EXPECT_STREQ(copy.alt, "x");
}

TEST(ElemBase, GetAttributeTakesTheFirstAndBlanksIt)
{
    // A writable array, since GetAttribute overwrites the attribute it finds with blanks. The
    // length stays the same, and what is left afterwards is what OtherAttributes returns.
    char text[] = "A HREF=x NAME href=y";
    EXPECT_STREQ(ElemBase::GetAttribute(text, "NAME"), ElemBase::kCompact);
    EXPECT_STREQ(text, "A HREF=x      href=y");
    // Case is ignored and only the first match is taken, so the second href remains in the text.
    EXPECT_STREQ(ElemBase::GetAttribute(text, "HREF"), "x");
    EXPECT_STREQ(text, "A             href=y");
    EXPECT_EQ(ElemBase::GetAttribute(text, "TITLE"), nullptr);
    EXPECT_STREQ(ElemBase::OtherAttributes(text), "href=y");

    char tagOnly[] = "BR";
    EXPECT_STREQ(ElemBase::OtherAttributes(tagOnly), "");
}

TEST(ElemBase, ScanTokenReadsQuotesWordsAndEquals)
{
    const char* text = " SRC = \"a b\" 'c d' x\"y";
    const char* p = text;
    Str token;
    // Each call moves p past one token, so the steps depend on their order. Quotes are stripped
    // around a value, but one inside a word, as in x"y, belongs to the word. At the end of the
    // text further calls keep giving kEnd and an empty token.
    struct Step { int type; const char* token; } steps[] = {
        {ElemBase::kWord, "SRC"}, {ElemBase::kEquals, "="}, {ElemBase::kQuoted, "a b"},
        {ElemBase::kQuoted, "c d"}, {ElemBase::kWord, "x\"y"}, {ElemBase::kEnd, ""}, {ElemBase::kEnd, ""},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(ElemBase::ScanToken(&p, &token), s.type);
        EXPECT_STREQ(token, s.token);
    }
    const char* unclosed = "\"rest of it";
    EXPECT_EQ(ElemBase::ScanToken(&unclosed, &token), ElemBase::kQuoted);
    EXPECT_STREQ(token, "rest of it");
    EXPECT_EQ(ElemBase::ScanToken(&unclosed, &token), ElemBase::kEnd);
}

TEST(ElemBase, CompareNamesIgnoresAsciiCase)
{
    EXPECT_EQ(ElemBase::CompareNames("HREF", "href"), 0);
    // A name that is only the beginning of the other is no match.
    EXPECT_NE(ElemBase::CompareNames("HREF", "hre"), 0);
    EXPECT_LT(ElemBase::CompareNames("ALT", "src"), 0);
}

} // namespace
