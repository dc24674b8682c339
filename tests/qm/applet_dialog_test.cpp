// The applet's attribute dialog: one row per parameter, what OK writes back
// (the fixed fields, the parameters in order, escaped, and everything the
// dialog does not show), and a new dialog for each applet.
#include "action_harness.h"

#include "cmd/qm/Frame.h"
#include "cmd/qm/MyDisp.h"

namespace {

using namespace shelltest;

// The fixture reaches the dialog as a user does: the caret goes directly behind an applet and
// ATTRIBUTE opens it. Fields are then read and set by ID, and buttons are pressed by submitting
// the dialog's form.
class AppletDialog : public ActionHarness {
protected:
    // The text after the applet also names the run the caret is put into, so it must not be empty.
    void openOn(const std::string& applet, const char* after = "y")
    {
        load(("<P>x" + applet + after + "</P>").c_str());
        openAt(after);
    }
    // Loads nothing, so a dialog can be opened again on a page that an earlier OK has changed.
    void openAt(const char* run)
    {
        caretInto(run, 0);
        activate("ATTRIBUTE");
    }
    // Null once OK or CANCEL has closed the dialog, so the helpers look it up on each call and do
    // not keep the pointer.
    MyDisp* params() { return editor()->paramDialog; }
    bool open() { return params() && params()->visible; }
    std::string value(const char* id)
    {
        Str out;
        if (params())
            params()->getAttribute(out, id, "value");
        return out.Text();
    }
    void type(const char* id, const char* text) { params()->setAttribute(id, "value", text); }
    Form* form()
    {
        Element* f = params() && params()->root() ? params()->root()->findByKind(kSearchDescendants, TezELM_FORM)
                                                  : nullptr;
        return static_cast<Form*>(f);
    }
    // Submitting queues the action and draining runs its handler. A failed assertion here leaves
    // only this helper, not the calling test.
    void press(const char* button)
    {
        ASSERT_NE(form(), nullptr);
        form()->submit(button);
        drain();
    }
    // What OK would carry now.
    std::vector<std::string> items()
    {
        std::vector<std::string> out;
        // PROBE is submitted in place of a real button, and the resulting action is read straight
        // from the engine without being dispatched. No handler runs, so the dialog stays open and
        // the form can be probed again or edited.
        if (!form() || form()->submit("PROBE") != 0)
            return out;
        const Action* sent = engine->nextAction();
        for (int i = 0; i < sent->argc; ++i)
            out.push_back(sent->arg(i).Text());
        return out;
    }
    // The dialog's row labels, in order.
    std::vector<std::string> labels()
    {
        std::vector<std::string> out;
        // Walks the text runs of the dialog from the first to the last; a run ending in a colon
        // counts as a row label.
        for (Element* e = params() ? params()->root()->findByKind(kSearchDescendants, TezELM_CDATA) : nullptr; e;
             e = e->findByKind(kSearchNext, TezELM_CDATA)) {
            const Cdata* run = static_cast<Cdata*>(e);
            // Built with the run's own length, so a terminating zero is not relied on.
            const std::string text(run->text, size_t(run->textLength()));
            if (!text.empty() && text.back() == ':')
                out.push_back(text);
        }
        return out;
    }
};

// ALT, NAME, ALIGN, ARCHIVE and the text inside the applet have no row in the dialog; they are
// here to show that OK carries them over.
const char kClock[] = "<APPLET CODE=\"Clock.class\" CODEBASE=\"cls\" WIDTH=\"100\" HEIGHT=\"60\" ALT=\"a clock\" "
                      "NAME=\"clock\" ALIGN=\"left\" ARCHIVE=\"clock.jar\">"
                      "<PARAM NAME=\"a\" VALUE=\"1\"><PARAM NAME=\"b\" VALUE=\"two\">No Java here</APPLET>";

TEST_F(AppletDialog, RowsPerParameterAndOkKeepsWhatTheDialogDoesNotShow)
{
    openOn(kClock);
    ASSERT_TRUE(open());
    // While this is 1 the dispatcher drops activations from the find, replace, history and source
    // windows, so closing the dialog must set it back to 0.
    EXPECT_EQ(act().attributeDialog, 1);
    EXPECT_EQ(value("CODE"), "Clock.class");
    EXPECT_EQ(value("CODEBASE"), "cls");
    EXPECT_EQ(value("a"), "1");
    EXPECT_EQ(value("b"), "two");
    EXPECT_EQ(labels(), (std::vector<std::string>{"code:", "codebase:", "width:", "height:", "a:", "b:"}));
    EXPECT_EQ(items(), (std::vector<std::string>{"CODE=Clock.class", "CODEBASE=cls", "WIDTH=100", "HEIGHT=60",
                                                 "a=1", "b=two"}));

    type("WIDTH", "50 %");
    // Quotes, angle brackets and the ampersand would break the attribute if written raw. They are
    // expected as entities in the page, and as typed when the dialog is opened again.
    type("b", "say \"hi\" <b>&");
    press("OK");
    EXPECT_FALSE(params());
    EXPECT_EQ(act().attributeDialog, 0);
    EXPECT_EQ(body(), page("<P>x<APPLET CODE=\"Clock.class\" CODEBASE=\"cls\" WIDTH=\"50 %\" HEIGHT=\"60\" "
                           "ALT=\"a clock\" NAME=\"clock\" ALIGN=\"left\" ARCHIVE=\"clock.jar\">"
                           "<PARAM NAME=\"a\" VALUE=\"1\"><PARAM NAME=\"b\" VALUE=\"say &quot;hi&quot; &lt;b&gt;&amp;\">"
                           "No Java here</APPLET>y</P>"));
    // Opened again: the value exactly as typed.
    openAt("y");
    EXPECT_EQ(value("b"), "say \"hi\" <b>&");
    EXPECT_EQ(value("WIDTH"), "50 %");
    press("CANCEL");
}

TEST_F(AppletDialog, WithoutParametersOnlyTheFourFixedRows)
{
    // Without a HEIGHT the canvas gives the height the applet is shown at.
    openOn("<APPLET CODE=\"T.class\" WIDTH=\"5\">Text only</APPLET>");
    ASSERT_TRUE(open());
    EXPECT_EQ(items(), (std::vector<std::string>{"CODE=T.class", "CODEBASE=", "WIDTH=5", "HEIGHT=50"}));
    // The 50 shown so far came from the display, not from the markup. Changing it to 7 makes
    // HEIGHT an attribute of the applet.
    type("HEIGHT", "7");
    type("CODEBASE", "");
    press("OK");
    // An empty field writes no attribute.
    EXPECT_EQ(flat(editor()->getContent(3, "CANVAS")), "<APPLET code=\"T.class\" height=\"7\" width=\"5\">Text only</APPLET>");
    EXPECT_EQ(body(), page("<P>x<APPLET CODE=\"T.class\" WIDTH=\"5\" HEIGHT=\"7\">Text only</APPLET>y</P>"));
}

TEST_F(AppletDialog, CancelThenAnotherAppletBuildsItsOwnDialog)
{
    load(("<P>x" + std::string(kClock) + "y<APPLET CODE=\"B.class\"><PARAM NAME=\"c\" VALUE=\"3\"></APPLET>z</P>")
             .c_str());
    // Taken from the editor and not from the loaded string, so the comparison after CANCEL is
    // between two texts written the same way.
    const std::string before = body();
    // HELP loads a real page, so it must exist under the help directory before the button is
    // pressed.
    mkdir(temp.file("help/attribut").c_str(), 0755);
    std::FILE* help = std::fopen(temp.file("help/attribut/applet.htm").c_str(), "w");
    std::fputs("<P>Applet help</P>", help);
    std::fclose(help);
    openAt("y");
    type("a", "changed");
    press("HELP");
    // HELP leaves the dialog open, and the edit made before it is still pending when CANCEL
    // discards it.
    EXPECT_TRUE(open());
    ASSERT_NE(act().helpLast, nullptr);
    EXPECT_NE(std::string(act().helpLast->url.Text()).find("attribut/applet.htm"), std::string::npos);
    press("CANCEL");
    EXPECT_FALSE(params());
    EXPECT_EQ(act().attributeDialog, 0);
    EXPECT_EQ(body(), before);

    openAt("z");
    ASSERT_TRUE(open());
    EXPECT_EQ(value("CODE"), "B.class");
    // This applet has one parameter and no size: four fixed rows plus "c", with 50 shown for both
    // dimensions. Rows kept from the first applet would appear here as extra items.
    EXPECT_EQ(items(), (std::vector<std::string>{"CODE=B.class", "CODEBASE=", "WIDTH=50", "HEIGHT=50", "c=3"}));
    EXPECT_EQ(labels(), (std::vector<std::string>{"code:", "codebase:", "width:", "height:", "c:"}));
    // A window left hidden is not shown again for another applet.
    params()->hide();
    openAt("y");
    ASSERT_TRUE(open());
    EXPECT_EQ(value("a"), "1");
    EXPECT_EQ(items().size(), 6u);
}

// Parameters may share a name with a fixed field, with each other or with the OK button, so values
// have to be told apart by position. The four fixed items come first and the six parameters follow
// in page order.
TEST_F(AppletDialog, ParametersNamedLikeFieldsOrEachOtherKeepTheirOwnValues)
{
    openOn("<APPLET CODE=\"P.class\" WIDTH=\"10\" ALT=\"alt text\">"
           "<PARAM NAME=\"CODE\" VALUE=\"p1\"><PARAM NAME=\"WIDTH\" VALUE=\"p2\"><PARAM NAME=\"x\" VALUE=\"p3\">"
           "<PARAM NAME=\"x\" VALUE=\"p4\"><PARAM NAME=\"ALT\" VALUE=\"p5\"><PARAM NAME=\"OK\" VALUE=\"p6\"></APPLET>");
    ASSERT_TRUE(open());
    // Looking up a shared ID finds the fixed field, not the parameter of the same name.
    EXPECT_EQ(value("CODE"), "P.class");
    EXPECT_EQ(value("WIDTH"), "10");
    EXPECT_EQ(items(), (std::vector<std::string>{"CODE=P.class", "CODEBASE=", "WIDTH=10", "HEIGHT=50", "CODE=p1",
                                                 "WIDTH=p2", "x=p3", "x=p4", "ALT=p5", "OK=p6"}));
    press("OK");
    // The height of 50 was only displayed and never edited, so OK writes no HEIGHT. The applet's
    // own ALT and the parameter named ALT also stay separate.
    EXPECT_EQ(body(), page("<P>x<APPLET CODE=\"P.class\" WIDTH=\"10\" ALT=\"alt text\">"
                           "<PARAM NAME=\"CODE\" VALUE=\"p1\"><PARAM NAME=\"WIDTH\" VALUE=\"p2\">"
                           "<PARAM NAME=\"x\" VALUE=\"p3\"><PARAM NAME=\"x\" VALUE=\"p4\">"
                           "<PARAM NAME=\"ALT\" VALUE=\"p5\"><PARAM NAME=\"OK\" VALUE=\"p6\"></APPLET>y</P>"));
}

} // namespace
