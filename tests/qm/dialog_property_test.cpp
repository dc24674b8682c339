// One rule over every attribute dialog the editor opens: confirmed without
// a change, a dialog leaves the document as it was, byte for byte, and
// unmodified, whatever its element holds (references, "&" in URLs and
// query strings, quotes, runs of blanks, case variants, empty values,
// unknown attributes, double-byte text); and a value typed into a text
// field reads back from the element exactly as typed.
#include "action_harness.h"

#include "cmd/qm/MyDisp.h"
#include "support/code_page.h"

#include <memory>

namespace {

using namespace shelltest;

// What an element may hold; "%J%" stands for text of the code page.
struct DialogCase {
    const char* page;
    const char* run;   // the caret at its start (null: a document dialog)
    int enlarge;       // ENLARGE steps before ATTRIBUTE
    int dialog;        // its number; 0 the applet's parameter dialog
    const char* opener;
};

const DialogCase kDialogs[] = {
    {"<P>a <A HREF=\"s.cgi?a=1&copy=2&amp;lang=en#q&amp;lt;\" NAME=\"n  &amp;lt;%J%\" TARGET=\"_Top\" TITLE=\"\" "
     "DATA-X=\"&quot;q&quot;\">link</A> b</P>",
     "link", 0, 276, "ATTRIBUTE"},
    // An ISINDEX stands between blocks, never at the caret: its routine is
    // given the element.
    {"<ISINDEX PROMPT=\"Find &amp;lt;%J%&gt; &quot;q&quot;  \" HREF=\"s.cgi?a=1&copy=2\" DATA-X=y>", nullptr, 0, 277,
     "ISINDEX"},
    {"<P>x<IMG SRC=\"p.gif?a=1&copy=2\" ALT=\"a &amp;lt; &quot;b&quot;  %J%\" ALIGN=Middle WIDTH=\"\" "
     "DATA-X=1>y</P>",
     "y", 0, 278, "ATTRIBUTE"},
    {"<TABLE BORDER=\"\" WIDTH=\"50%\" BGCOLOR=\"#FfFfFf\" Align=Center DATA-X=\"q\"><TR><TD>ab</TABLE>", "ab", 2,
     279, "ATTRIBUTE"},
    {"<TABLE><TR><TD ALIGN=Left BGCOLOR=\"\" WIDTH=\"30%\" DATA-X=\"&quot;\">ab</TABLE>", "ab", 0, 280, "ATTRIBUTE"},
    {"<TABLE><TR VALIGN=Top DATA-X=y><TD>ab</TABLE>", "ab", 1, 281, "ATTRIBUTE"},
    {"<FORM ACTION=\"s.cgi?a=1&copy=2\" METHOD=post TARGET=\"\" DATA-X=y><INPUT TYPE=hidden NAME=\"x&amp;lt;%J%\" "
     "VALUE=\"a&copy=2\">x</FORM>",
     "x", 0, 282, "ATTRIBUTE"},
    {"<FORM><P>a<INPUT TYPE=Checkbox NAME=\"c &amp;lt;\" CHECKED DATA-X=y>b</P></FORM>", "b", 0, 283, "ATTRIBUTE"},
    {"<FORM><P>a<INPUT TYPE=radio NAME=\"g\" VALUE=\"&quot;v&quot;  %J%\">b</P></FORM>", "b", 0, 284, "ATTRIBUTE"},
    {"<FORM><P>a<INPUT TYPE=Submit VALUE=\"Go &amp;lt;%J%&gt;\">b</P></FORM>", "b", 0, 285, "ATTRIBUTE"},
    {"<FORM><P>a<INPUT NAME=\"n &amp;lt;\" VALUE=\"&quot;v&quot;  w&copy=2 %J%\" SIZE=\"\" DATA-X=y>b</P></FORM>", "b",
     0, 286, "ATTRIBUTE"},
    {"<FORM><P>a<TEXTAREA NAME=\"t\" DATA-X=y>a &lt;b&gt; &amp;amp; %J%</TEXTAREA>b</P></FORM>", "b", 0, 287,
     "ATTRIBUTE"},
    {"<FORM><P>a<SELECT NAME=\"s\" SIZE=\"2\" MULTIPLE><OPTION VALUE=\"a&copy=2\">c &amp;lt; %J%<OPTION SELECTED>e"
     "</SELECT>b</P></FORM>",
     "b", 0, 288, "ATTRIBUTE"},
    {"<FORM><P>a<SELECT NAME=\"s\"><OPTION VALUE=\"v\">c &amp;lt; d<OPTION SELECTED>e &amp;copy=2</SELECT>b</P></FORM>",
     "b", 0, 289, "ATTRIBUTE"},
    {"<P ALIGN=\"\" DATA-X=\"a &amp;lt;\">text %J%</P>", "text %J%", 0, 290, "ATTRIBUTE"},
    {"<H2 Align=Center DATA-X=y>text</H2>", "text", 0, 291, "ATTRIBUTE"},
    {"<DIV>a<HR SIZE=\"\" WIDTH=\"50%\" Align=Left NOSHADE DATA-X=y>b</DIV>", "b", 0, 292, "ATTRIBUTE"},
    {"<P>a<FONT SIZE=\"+1\" COLOR=\"#Ff0000\" FACE=\"A &amp;lt; B\" DATA-X=y>bc</FONT></P>", "bc", 0, 293, "ATTRIBUTE"},
    {"<P>a<APPLET CODE=\"C.class\" WIDTH=\"5\" HEIGHT=\"6\" DATA-X=y><PARAM NAME=\"\" VALUE=\"&amp;lt;\">"
     "<PARAM NAME=\"n\" VALUE=\"a&copy=2 %J%\">No Java</APPLET>b</P>",
     "b", 0, 0, "ATTRIBUTE"},
    {"<P>a<!-- x &amp;lt; \"q\"  %J% -->b</P>", "b", 0, 295, "ATTRIBUTE"},
    {"<P>a<SCRIPT LANGUAGE=\"JavaScript\" DATA-X=y>if (a < b && c) x = \"&lt;%J%\";</SCRIPT>b</P>", "b", 0, 296,
     "ATTRIBUTE"},
    {"<P>a<EMBED SRC=\"m.mid?a=1&copy=2\" WIDTH=\"\" Align=Right DATA-X=y>b</P>", "b", 0, 297, "ATTRIBUTE"},
    {"<UL TYPE=Disc DATA-X=y><LI>item</UL>", "item", 1, 298, "ATTRIBUTE"},
    {"<OL TYPE=i START=\"3\" DATA-X=y><LI>item</OL>", "item", 1, 299, "ATTRIBUTE"},
    {"<UL><LI TYPE=Circle DATA-X=y>item</UL>", "item", 0, 300, "ATTRIBUTE"},
    {"<OL><LI VALUE=\"4\" TYPE=A DATA-X=y>item</OL>", "item", 0, 301, "ATTRIBUTE"},
    {"<P>a<BR CLEAR=Left DATA-X=y>b</P>", "b", 0, 302, "ATTRIBUTE"},
    {"<HTML><HEAD><TITLE>Using &lt;TABLE&gt; &copy; %J% &amp;amp;</TITLE><BASE HREF=\"http://h/?a=1&copy=2\">"
     "</HEAD><BODY><P>x</BODY></HTML>",
     nullptr, 0, 303, "HINFO"},
    {"<HTML><BODY BGCOLOR=\"#FfFfFf\" TEXT=\"\" LINK=Red DATA-X=\"&quot;%J%\"><P>x</BODY></HTML>", nullptr, 0, 294,
     "BGFG"},
};

class DialogProperty : public ActionHarness {
protected:
    void SetUp() override
    {
        ActionHarness::SetUp();
        options->effectiveValues.showComment = 1;
        editor()->command(5, "CANVAS");   // line-break marks, so that a BR can be current
    }
    std::string exported()
    {
        std::unique_ptr<char[]> text(editor()->getContent(1, "CANVAS"));
        return text ? text.get() : "";
    }
    static std::string filled(const char* text, const char* japanese)
    {
        std::string out = text ? text : "";
        for (size_t at; (at = out.find("%J%")) != std::string::npos;)
            out.replace(at, 3, japanese);
        return out;
    }
    MyDisp* window(int number) { return number ? dialog(number) : editor()->paramDialog; }
    bool open(int number) { return window(number) && window(number)->visible; }
    // The dialog of the case opened on its page.
    bool openCase(const DialogCase& c, const char* japanese)
    {
        if (std::string(c.opener) == "ISINDEX") {
            load("<P>x</P>");
            canvas()->setModified(0);
            act().current = editor();
            act().isindexAttributes(nullptr, element(filled(c.page, japanese).c_str()));
            return open(c.dialog);
        }
        load(filled(c.page, japanese).c_str());
        canvas()->setModified(0);
        drain();
        if (c.run) {
            caretInto(filled(c.run, japanese).c_str(), 0, 2);
            for (int i = 0; i < c.enlarge; ++i)
                activate("ENLARGE");
        }
        activate(c.opener);
        return open(c.dialog);
    }
    void pressOk(int number)
    {
        Element* form = window(number)->root()->findByKind(kSearchDescendants, TezELM_FORM);
        ASSERT_NE(form, nullptr);
        static_cast<Form*>(form)->submit("OK");
        if (number == 277 && parsed) {
            // The OK goes to the routine with the element it was given.
            Action* ok = engine->nextAction();
            act().current = editor();
            act().isindexAttributes(ok, parsed);
        }
        drain();
    }

    void unchangedOkKeepsEverything(const char* japanese)
    {
        for (const DialogCase& c : kDialogs) {
            SCOPED_TRACE(filled(c.page, japanese));
            if (!openCase(c, japanese)) {
                ADD_FAILURE() << "dialog " << c.dialog << " did not open";
                continue;
            }
            const std::string before = exported();
            pressOk(c.dialog);
            EXPECT_FALSE(open(c.dialog)) << c.dialog;
            EXPECT_EQ(exported(), before) << c.dialog;
            EXPECT_EQ(canvas()->modified, 0) << c.dialog;
        }
    }
};

TEST_F(DialogProperty, AnUnchangedOkKeepsTheDocumentInTheSingleBytePage)
{
    qlmtest::CodePageGuard western(1252);
    unchangedOkKeepsEverything("caf\xe9");
}

TEST_F(DialogProperty, AnUnchangedOkKeepsTheDocumentInTheDoubleBytePage)
{
    qlmtest::CodePageGuard japanese(932);
    unchangedOkKeepsEverything("\x93\xfa\x96\x7b\x8c\xea");
}

TEST_F(DialogProperty, ATypedValueReadsBackAsTyped)
{
    struct Field {
        int dialog;
        const char* id;
        const char* blanks;   // the value with blanks it keeps
    };
    // A URL loses blanks around it; the title, as any text of the page,
    // runs of them.
    const char* const kAround = "  two  blanks ";
    const char* const kAddress = "two  blanks";
    const char* const kText = "two blanks";
    const Field fields[] = {
        {276, "HREF", kAddress},  {276, "NAME", kAround},  {278, "SRC", kAddress},   {278, "ALT", kAround},
        {282, "ACTION", kAddress}, {283, "NAME", kAround}, {284, "VALUE", kAround},  {285, "VALUE", kAround},
        {286, "NAME", kAround},   {286, "VALUE", kAround}, {287, "NAME", kAround},   {289, "NAME", kAround},
        {293, "COLOR", kAround},  {297, "SRC", kAddress},  {303, "TITLE", kText},    {303, "HREF", kAddress},
    };
    for (const Field& f : fields) {
        const char* const values[] = {"a &lt; b", "x=1&copy=2", "say \"hi\"", f.blanks};
        const DialogCase* c = nullptr;
        for (const DialogCase& d : kDialogs) {
            if (d.dialog == f.dialog && !c)
                c = &d;
        }
        ASSERT_NE(c, nullptr);
        for (const char* value : values) {
            SCOPED_TRACE(std::to_string(f.dialog) + " " + f.id + " " + value);
            ASSERT_TRUE(openCase(*c, "x"));
            window(f.dialog)->setAttribute(f.id, "value", value);
            pressOk(f.dialog);
            // Opened again, the dialog shows what the element now holds.
            if (c->run) {
                caretInto(c->run, 0, 2);
                for (int i = 0; i < c->enlarge; ++i)
                    activate("ENLARGE");
            }
            activate(c->opener);
            ASSERT_TRUE(open(f.dialog));
            EXPECT_EQ(field(f.dialog, f.id), value);
            post(window(f.dialog), "CANCEL");
            drain();
        }
    }
}

} // namespace
