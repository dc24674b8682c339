// What the page says survives the dialogs and the editing actions: text
// that reads like a reference stays that text on its way through a list or
// a field, a dialog confirmed unchanged changes nothing, comments and
// scripts keep their meaning, an applet keeps every parameter, pasted
// markup is told apart by its whole tag name, an attribute set by an action
// replaces its namesake, and the current element stays valid after an
// action replaced it.
#include "action_harness.h"

#include "cmd/qm/MyDisp.h"
#include "os2/host/headless.h"
#include "tez/base/ElemCDATA.h"
#include "tez/base/ElemCOMMENT.h"
#include "tez/base/Elem.h"

#include <algorithm>
#include <memory>

namespace {

using namespace shelltest;

class DialogText : public ActionHarness {
protected:
    void SetUp() override
    {
        ActionHarness::SetUp();
        // Comments and scripts are shown, so that the caret can stand by them.
        options->effectiveValues.showComment = 1;
    }
    // The whole document as the canvas writes it.
    std::string exported()
    {
        std::unique_ptr<char[]> text(editor()->getContent(1, "CANVAS"));
        return text ? text.get() : "";
    }
    // The page loaded and taken as saved: a later change marks it modified.
    void loadSaved(const char* markup)
    {
        load(markup);
        canvas()->setModified(0);
        drain();
    }
    bool modified() { return canvas()->modified != 0; }
    // The labels of a list's options as the user reads them.
    static std::vector<std::string> labels(ElemBase* first)
    {
        std::vector<std::string> out;
        for (ElemBase* n = first; n; n = n->next) {
            if (n->kind != TezELM_OPTION)
                continue;
            std::string text;
            for (ElemBase* c = n->firstChild; c; c = c->next) {
                if (c->kind == TezELM_CDATA)
                    text += static_cast<ElemCDATA*>(c)->text.Text();
            }
            text.erase(std::remove(text.begin(), text.end(), ElemBase::kAmpersandMark), text.end());
            out.push_back(text);
        }
        return out;
    }
    std::vector<std::string> labelsOf(Display* window, const char* id)
    {
        return labels(window ? window->getContentNodes(1, id) : nullptr);
    }
    // The option markup as a list of a dialog shows it.
    std::vector<std::string> labelsOf(const Str& markup)
    {
        editor();
        MyDisp* probe = dialog(303) ? dialog(303) : nullptr;
        if (!probe) {
            activate("HINFO");
            press(303, "CANCEL");
            probe = dialog(303);
        }
        probe->setContent(1, "TARGET", markup);
        return labelsOf(probe, "TARGET");
    }
    // A comment whose whole text, or a script whose body, is the text.
    static bool holds(const ElemBase* n, ElemKind kind, const std::string& text)
    {
        for (; n; n = n->next) {
            const ElemBase* body = kind == TezELM_SCRIPT ? n->firstChild : n;
            if (n->kind == kind && body && body->kind == TezELM_COMMENT &&
                static_cast<const ElemCOMMENT*>(body)->text.Text() == text)
                return true;
            if (holds(n->firstChild, kind, text))
                return true;
        }
        return false;
    }
    // The dialog of the element at the run, else of the one around it.
    void openAttributes(const char* run, int number = 0)
    {
        caretInto(run, 0);
        activate("ATTRIBUTE");
        if (number <= 0 || showing(number))
            return;
        for (int open = 276; open <= 303; ++open) {
            if (showing(open))
                press(open, "CANCEL");
        }
        activate("ENLARGE");
        activate("ATTRIBUTE");
    }
};

// ---- plain text is shown as it stands in every list

TEST_F(DialogText, ListsShowEntityLikeTextAsItStands)
{
    const char* const texts[] = {"c &lt; d", "http://h/s?x=1&copy=2&lang=en", "q&lt;a", "A &amp; B"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // The URL list, as the link, index search and form dialogs offer it.
        act().addUrl(text, 0);
        Str urls;
        act().urlListOptions(urls);
        ASSERT_FALSE(labelsOf(urls).empty());
        EXPECT_EQ(labelsOf(urls).front(), text);
    }
    // The titles of the Open URL history.
    auto* entry = new HistoryEntry;
    entry->url = "http://h/";
    entry->title = "c &lt; d &copy=2";
    editor()->urlHistory = entry;
    load("<P>y</P>");
    caretAt(0);
    activate("OPENURL");
    ASSERT_TRUE(showing(306));
    EXPECT_EQ(labelsOf(dialog(306), "HISTINPUT"), std::vector<std::string>{"c &lt; d &copy=2"});
    press(306, "CANCEL");
    // The bookmark list: an anchor named "q&lt;a" is listed so.
    load("<P><A NAME=\"q&amp;lt;a\">x</A> y</P>");
    caretAt(0);
    activate("LINKME");
    EXPECT_EQ(labelsOf(dialog(271), "HREF"), std::vector<std::string>{"q&lt;a"});
    press(271, "CANCEL");
    activate("BOOKMARK");
    EXPECT_EQ(labelsOf(dialog(272), "FIND"), std::vector<std::string>{"q&lt;a"});
}

// ---- a dialog confirmed unchanged changes nothing

TEST_F(DialogText, UnchangedOkKeepsTheExportAndTheModifiedState)
{
    struct Case {
        const char* page;
        const char* run;     // the caret before it; null: the HINFO dialog
        int dialog;
    } cases[] = {
        {"<HTML><HEAD><TITLE>Using &lt;TABLE&gt; &copy; tags &amp;amp;</TITLE></HEAD><BODY><P>x</BODY></HTML>",
         nullptr, 303},
        {"<FORM><P>a<SELECT NAME=\"s\"><OPTION VALUE=\"v\">c &amp;lt; d<OPTION SELECTED>e &amp;copy=2</SELECT>b</P>"
         "</FORM>",
         "b", 289},
        {"<FORM ACTION=\"a.cgi\"><INPUT TYPE=hidden NAME=\"x&lt;y\" VALUE=\"1\"><INPUT TYPE=hidden NAME=\"  x  y \">"
         "b</FORM>",
         "b", 282},
        {"<FORM><P>a<TEXTAREA NAME=\"t\">a &lt;b&gt; &amp;amp; &copy;</TEXTAREA>b</P></FORM>", "b", 287},
        {"<P>a<APPLET CODE=\"C.class\" WIDTH=\"5\" HEIGHT=\"6\"><PARAM NAME=\"\" VALUE=\"kept\">"
         "<PARAM NAME=\"n\" VALUE=\"1\"></APPLET>b</P>",
         "b", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        loadSaved(c.page);
        const std::string before = exported();
        if (c.run)
            openAttributes(c.run, c.dialog);
        else
            activate("HINFO");
        if (c.dialog < 0) {
            ASSERT_TRUE(editor()->paramDialog && editor()->paramDialog->visible);
            Element* form = editor()->paramDialog->root()->findByKind(kSearchDescendants, TezELM_FORM);
            ASSERT_NE(form, nullptr);
            static_cast<Form*>(form)->submit("OK");
            drain();
        } else {
            ASSERT_TRUE(showing(c.dialog)) << c.dialog;
            press(c.dialog, "OK");
            EXPECT_FALSE(showing(c.dialog));
        }
        EXPECT_EQ(exported(), before);
        EXPECT_FALSE(modified());
    }
}

TEST_F(DialogText, TheFieldsShowTheTextAsTheUserReadsIt)
{
    load("<FORM><P>a<TEXTAREA NAME=\"t\">a &lt;b&gt; &amp;lt;</TEXTAREA>b</P></FORM>");
    openAttributes("b");
    ASSERT_TRUE(showing(287));
    EXPECT_EQ(field(287, "VALUE"), "a <b> &lt;");
    press(287, "CANCEL");
    // A hidden field's name is shown for editing as the page wrote it.
    load("<FORM ACTION=\"a.cgi\"><INPUT TYPE=hidden NAME=\"  x  y \" VALUE=\"v\">b</FORM>");
    openAttributes("b", 282);
    ASSERT_TRUE(showing(282));
    std::unique_ptr<char[]> list(dialog(282)->getContent(1, "INPUT"));
    ASSERT_TRUE(list);
    std::string chosen = list.get();
    chosen.insert(chosen.find("<OPTION") + 7, " SELECTED");
    dialog(282)->setContent(1, "INPUT", chosen.c_str());
    post(dialog(282), "INPUT", kActionActivate, "", {"v", "x y"});
    drain();
    EXPECT_EQ(field(282, "NAME"), "  x  y ");
    EXPECT_EQ(field(282, "VALUE"), "v");
    press(282, "CANCEL");
}

TEST_F(DialogText, AnAppletKeepsAParameterWithoutAName)
{
    load("<P>a<APPLET CODE=\"C.class\"><PARAM NAME=\"\" VALUE=\"old\"><PARAM NAME=\"n\" VALUE=\"\"></APPLET>b</P>");
    openAttributes("b");
    MyDisp* params = editor()->paramDialog;
    ASSERT_TRUE(params && params->visible);
    params->setAttribute("#1", "value", "new");
    params->setAttribute("n", "value", "2");
    Element* form = params->root()->findByKind(kSearchDescendants, TezELM_FORM);
    ASSERT_NE(form, nullptr);
    static_cast<Form*>(form)->submit("OK");
    drain();
    EXPECT_EQ(body(), page("<P>a<APPLET CODE=\"C.class\"><PARAM NAME=\"\" VALUE=\"new\"><PARAM NAME=\"n\" VALUE=\"2\">"
                           "</APPLET>b</P>"));
}

// ---- comments and scripts keep their meaning

TEST_F(DialogText, ACommentOrScriptThatWouldEndEarlyIsRefused)
{
    struct Case {
        const char* action;   // the creating action, or null: the attribute dialog
        int dialog;
        const char* text;
        bool refused;
    } cases[] = {
        {nullptr, 295, "old --> <B>secret</B> note", true},
        {nullptr, 295, "a -- > b", true},
        {nullptr, 295, "a -- b <B>c</B> d", false},
        {"COMMENT", 295, "x-->y", true},
        {"COMMENT", 295, "x->y", false},
        {nullptr, 296, "f(); </script> <B>x</B>", true},
        {nullptr, 296, "if (a < b) f(\"</SCRIPTS>\");", false},
        {"SCRIPT", 296, "w('</SCRIPT>')", true},
        {"SCRIPT", 296, "w('<\\/SCRIPT>')", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const bool comment = c.dialog == 295;
        loadSaved(comment ? "<P>a<!--old-->b</P>" : "<P>a<SCRIPT>f();</SCRIPT>b</P>");
        const std::string before = exported();
        if (c.action) {
            caretInto("b", 1);
            activate(c.action);
        } else {
            openAttributes("b");
        }
        ASSERT_TRUE(showing(c.dialog));
        dialog(c.dialog)->setAttribute("CSCANVAS", "value", c.text);
        press(c.dialog, "OK");
        if (c.refused) {
            EXPECT_TRUE(showing(c.dialog));
            EXPECT_NE(messageLine().find(comment ? "comment" : "</SCRIPT>"), std::string::npos) << messageLine();
            EXPECT_EQ(exported(), before);
            EXPECT_FALSE(modified());
            press(c.dialog, "CANCEL");
            continue;
        }
        EXPECT_FALSE(showing(c.dialog));
        // Read back, the new text is the comment's or the script's whole.
        Parser parser;
        std::unique_ptr<ElemBase, void (*)(ElemBase*)> saved(parser.ParseDocument(exported().c_str()),
                                                             Gardener::DeleteTree);
        EXPECT_TRUE(holds(saved.get(), comment ? TezELM_COMMENT : TezELM_SCRIPT,
                          comment ? std::string("<!--") + c.text + "-->" : std::string(c.text)))
            << exported();
    }
}

// ---- pasted markup

TEST_F(DialogText, PasteTellsTagsApartByTheirWholeName)
{
    struct Case {
        const char* clipboard;
        const char* inBody;   // what the body holds afterwards
    } cases[] = {
        {"<header>top</header>", "top"},
        {"<bodytext>words</bodytext>", "words"},
        {"<HEADLINE>news", "news"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        load("<P>abc</P>");
        caretAt(1);
        hl::setClipboard(c.clipboard);
        activate("PASTE");
        EXPECT_NE(body().find(c.inBody), std::string::npos) << body();
    }
    // A BODY tag followed by its attributes is still one.
    load("<P>abc</P>");
    caretAt(1);
    hl::setClipboard("<BODY\nbgcolor=\"#FF0000\">");
    activate("PASTE");
    EXPECT_NE(exported().find("bgcolor=\"#FF0000\""), std::string::npos);
    EXPECT_EQ(body(), "<P>abc");
}

// ---- attributes set by actions

TEST_F(DialogText, AnAttributeSetByAnActionReplacesItsNamesake)
{
    struct Case {
        const char* page;
        const char* run;
        const char* action;
        const char* expected;
    } cases[] = {
        {"<P ALIGN=\"\">abc</P>", "abc", "LEFT", "<P align=\"left\">abc"},
        {"<P Align=\"\" ID=\"k\">abc</P>", "abc", "RIGHT", "<P align=\"right\" ID=\"k\">abc"},
        {"<P>a<FONT SIZE=\"\" COLOR=\"red\">bc</FONT></P>", "bc", "FONTINC", "<P>a<FONT size=\"+1\" color=\"red\">bc</FONT>"},
        {"<P>a<FONT size=\"\">bc</FONT></P>", "bc", "FONTDEC", "<P>a<FONT size=\"-1\">bc</FONT>"},
        {"<TABLE><TR><TD VALIGN=\"\">ab</TABLE>", "ab", "TOP", "<TABLE><TR><TD valign=\"top\">ab</TABLE>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.action);
        load(c.page);
        caretInto(c.run, 1);
        activate(c.action);
        EXPECT_EQ(body(), page(c.expected));
    }
}

// ---- the current element after it was replaced

TEST_F(DialogText, TheReplacedElementStaysCurrent)
{
    struct Case {
        std::vector<const char*> actions;
        const char* expected;
        ElemKind current;   // the current element's kind at the end
    } cases[] = {
        {{"TOP", "RIGHT"}, "<P ALIGN=right>x<IMG SRC=\"p.gif\" ALIGN=top>y", TezELM_IMG},
        {{"RIGHT", "TOP"}, "<P ALIGN=right>x<IMG SRC=\"p.gif\" ALIGN=top>y", TezELM_IMG},
        {{"TOP", "ENLARGE"}, "<P>x<IMG SRC=\"p.gif\" ALIGN=top>y", TezELM_P},
        {{"TOP", "MIDDLE", "BOTTOM"}, "<P>x<IMG SRC=\"p.gif\" ALIGN=bottom>y", TezELM_IMG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actions.front() + std::string(" ") + c.actions.back());
        load("<P>x<IMG SRC=\"p.gif\">y</P>");
        caretInto("y", 0);
        ASSERT_EQ(editor()->currentKind, TezELM_IMG);
        testing::internal::CaptureStderr();
        for (const char* action : c.actions)
            activate(action);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors.find("What's going on"), std::string::npos) << errors;
        EXPECT_EQ(body(), page(c.expected));
        EXPECT_EQ(editor()->currentKind, c.current);
    }
}

} // namespace
