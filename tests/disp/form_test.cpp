// The FORM box as a page holds it: its attributes and hidden fields
// written back and read again, a rebuild from the attribute dialog, and
// what may not happen to a form with controls.
#include "forms_fixture.h"

namespace {

using namespace disptest;

// Each test opens a small dialog document, works on its form through submit(), setContent() or
// insertNodes(), and compares the posted actions or the markup written back. No button is clicked
// here.
class Forms : public FormTest {};

TEST_F(Forms, MethodPostInAnyCaseSendsWithOriginOneAndIsWrittenPost)
{
    struct Case {
        const char* method;
        int origin;
        // The text expected between the action and enctype attributes; GET leaves nothing there.
        const char* written;
    };
    const Case cases[] = {
        {"post", kOriginPost, " method=\"POST\""},
        {"Post", kOriginPost, " method=\"POST\""},
        {"GET", kOriginWidget, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        Display* d = dialog(std::string("<FORM ID=F ACTION=\"/cgi\" METHOD=\"") + c.method +
                            "\" ENCTYPE=\"text/plain\" TARGET=_top DATA-KEEP=1></FORM>");
        // With an empty button id the action carries the form's own id, hence "F" below.
        EXPECT_EQ(form(d, "F")->submit(""), 0);
        std::vector<Action> posted = drain();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_STREQ(posted[0].id, "F");
        EXPECT_EQ(posted[0].origin, c.origin);
        EXPECT_EQ(whole(d, "F"), std::string("<FORM action=\"/cgi\"") + c.written +
                                     " enctype=\"text/plain\" target=\"_top\" id=\"F\" DATA-KEEP=1></FORM>");
        // Drops this round's dialog only; the owner window from the first round stays, since
        // dialog() reuses it through owner_.
        displays.pop_back();
    }
}

TEST_F(Forms, HiddenFieldsStandFirstWhenWrittenAndSurviveReading)
{
    // One hidden field sits inside the paragraph after a text control, the other after the
    // paragraph, so both have to be gathered from different depths.
    Display* d = dialog("<FORM ID=F ACTION=a><P>text <INPUT NAME=t> <INPUT TYPE=HIDDEN NAME=h1 VALUE=\"1 &amp; 2\" "
                        "ID=kept CLASS=c></P><INPUT TYPE=hidden NAME=h2></FORM>");
    EXPECT_EQ(form(d, "F")->hiddenCount(), 2);
    EXPECT_EQ(box(d, "h1"), form(d, "F")) << "a hidden field's NAME finds its form";
    EXPECT_EQ(box(d, "kept"), nullptr) << "its id does not";
    const std::string written = whole(d, "F");
    // Position 0 pins only the start of the text, up to the paragraph; the second reading below
    // covers the rest.
    EXPECT_EQ(written.find("<FORM action=\"a\" id=\"F\"><INPUT type=\"HIDDEN\" name=\"h1\" value=\"1 &amp; 2\" "
                           "class=\"c\" id=\"kept\"><INPUT type=\"hidden\" name=\"h2\"><P>"),
              0u)
        << written;
    // Read again, the page is the same.
    Display* again = dialog(written);
    EXPECT_EQ(whole(again, "F"), written);
    form(again, "F")->submit("S");
    std::vector<Action> posted = drain();
    ASSERT_EQ(posted.size(), 1u);
    // The hidden fields lead although t stood before h1 in the first markup. A hidden field
    // without VALUE gives its bare name, an empty text field gives "t=".
    EXPECT_EQ(args(posted[0]), (std::vector<std::string>{"h1=1 & 2", "h2", "t="}));
}

// A rebuild (the form attribute dialog's OK) takes ACTION, METHOD, TARGET
// and the hidden fields, and keeps the form's content and its other
// attributes.
TEST_F(Forms, ARebuildReplacesTheHiddenFieldsAndKeepsTheContent)
{
    Display* d = dialog("<FORM ID=F ACTION=old ENCTYPE=e><INPUT TYPE=hidden NAME=gone VALUE=x><P ID=P>kept "
                        "<INPUT ID=T NAME=T></P></FORM>");
    // The new markup names neither ID nor ENCTYPE, yet both outlast the rebuild; the old hidden
    // field "gone" does not.
    ASSERT_EQ(d->setContent(0, "F", "<FORM ACTION=\"new\" METHOD=POST TARGET=\"_blank\"><INPUT TYPE=hidden "
                                    "NAME=a VALUE=1><INPUT TYPE=hidden NAME=b></FORM>"),
              0);
    EXPECT_NE(box(d, "T"), nullptr);
    // Hidden fields are not counted as controls, so only T remains in the count.
    EXPECT_EQ(form(d, "F")->controlCount(), 1);
    EXPECT_EQ(whole(d, "F"), "<FORM action=\"new\" method=\"POST\" enctype=\"e\" target=\"_blank\" id=\"F\">"
                             "<INPUT type=\"hidden\" name=\"a\" value=\"1\"><INPUT type=\"hidden\" name=\"b\">"
                             "<P id=\"P\">kept<INPUT name=\"T\" size=\"20\" id=\"T\"></FORM>");
}

TEST_F(Forms, AFormWithControlsIsNeitherDeletedNorTurnedIntoAnotherElement)
{
    Display* d = dialog("<DIV ID=D><FORM ID=F><INPUT ID=T></FORM><FORM ID=E><P>no controls</P></FORM></DIV>");
    // Null nodes at depth 0 ask for deletion, the DIV below for a replacement; both are refused
    // while T is registered.
    EXPECT_EQ(form(d, "F")->insertNodes(0, nullptr, nullptr, nullptr), -1);
    ElemBase* div = makeElement(TezELM_DIV, "DIV");
    EXPECT_EQ(form(d, "F")->insertNodes(0, div, nullptr, nullptr), -1);
    EXPECT_NE(box(d, "T"), nullptr);
    // Without controls the form itself goes, but its paragraph moves up into the DIV.
    ASSERT_EQ(d->setContent(0, "E", nullptr), 0);
    EXPECT_EQ(box(d, "E"), nullptr);
    EXPECT_EQ(children(d, "D"), "<FORM id=\"F\"><INPUT size=\"20\" id=\"T\"></FORM><P>no controls");
}

} // namespace
