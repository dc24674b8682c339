// The attribute dialogs of comments, scripts and embedded objects: the text
// shown and written back, the script's other attributes kept, and the
// embedded object's alignment and file choice.
#include "action_harness.h"

#include "support/test_output.h"
#include "tez/disp/boxes/Text.h"
#include "w2/wMle.h"

namespace {

using namespace shelltest;

// Opens the attribute dialog on an object already in the page and checks both directions: what the
// dialog shows of the markup, and what OK writes back. openOn() puts the object between "a" and
// "b" and activates ATTRIBUTE, and the kind of object decides the dialog: 295 for a comment, 296
// for a script, 297 for an embedded object. The tests then change fields by id and compare the
// whole page, so an attribute lost or added by the round trip shows up.
class ObjectDialogs : public ActionHarness {
protected:
    void SetUp() override
    {
        ActionHarness::SetUp();
        // Comments and scripts are shown, so that the caret can stand by them.
        options->effectiveValues.showComment = 1;
    }
    void openOn(const char* object)
    {
        load((std::string("<P>a") + object + "b</P>").c_str());
        // The caret goes to the start of "b", directly behind the object, and ATTRIBUTE takes the
        // object beside it. "b" must therefore remain the text that follows.
        caretInto("b", 0);
        activate("ATTRIBUTE");
    }
    void type(int number, const char* id, const char* text) { dialog(number)->setAttribute(id, "value", text); }
    static bool has(const std::vector<std::string>& items, const std::string& item)
    {
        return std::find(items.begin(), items.end(), item) != items.end();
    }
};

TEST_F(ObjectDialogs, CommentsShowTheirTextBetweenTheDelimiters)
{
    // The blanks inside the delimiters are part of the text, an empty comment gives an empty
    // field, and "<" and "&" appear unescaped. OK without an edit must reproduce the source
    // exactly.
    struct Case {
        const char* comment;
        const char* shown;
    } cases[] = {{"<!-- x -->", " x "}, {"<!---->", ""}, {"<!--a<b&c-->", "a<b&c"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        openOn(c.comment);
        ASSERT_TRUE(showing(295));
        EXPECT_EQ(field(295, "CSCANVAS"), c.shown);
        press(295, "OK");
        EXPECT_FALSE(showing(295));
        EXPECT_EQ(body(), page((std::string("<P>a") + c.comment + "b</P>").c_str()));
    }
    openOn("<!-- x -->");
    type(295, "CSCANVAS", "new");
    press(295, "OK");
    EXPECT_EQ(body(), page("<P>a<!--new-->b</P>"));
}

// The text of a comment or a script is edited in an area as tall as the
// rows its dialog asks for, not one line.
TEST_F(ObjectDialogs, TheTextAreasTakeTheRowsTheirDialogsAskFor)
{
    struct Case {
        const char* object;
        int dialog;
        int rows;
    } cases[] = {{"<!-- x -->", 295, 5}, {"<SCRIPT>f();</SCRIPT>", 296, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        openOn(c.object);
        ASSERT_TRUE(showing(c.dialog));
        pump();
        Element* box = dialog(c.dialog)->root()->findById(kSearchDescendants, "CSCANVAS");
        ASSERT_NE(box, nullptr);
        // The kind is asserted before the cast to Text, which checks nothing itself.
        ASSERT_EQ(box->kind, TezELM_TEXTAREA);
        Text* area = static_cast<Text*>(box);
        ASSERT_NE(area->control, nullptr);
        EXPECT_EQ(area->rows, c.rows);
        // The row count above only shows that the attribute was read; this shows that the control
        // on screen really has room for that many rows.
        EXPECT_GE(area->control->size().height, static_cast<wMle*>(area->control)->heightOfRows(c.rows));
        // Only the comment dialog is written out as a picture, for viewing; its pixels are not
        // compared with anything.
        if (c.dialog == 295) {
            os2::Surface shot;
            ASSERT_TRUE(hl::windowPixels(dialog(c.dialog)->root()->window->frameHwnd(), &shot));
            ASSERT_TRUE(hl::writePng(shot, qlmtest::testOutputPath("qm-comment-dialog.png")));
        }
        press(c.dialog, "CANCEL");
        EXPECT_FALSE(showing(c.dialog));
    }
}

TEST_F(ObjectDialogs, ScriptsKeepTheirSourceAndOtherAttributes)
{
    openOn("<SCRIPT LANGUAGE=\"JavaScript\" SRC=\"lib.js\" TYPE=\"text/javascript\">f();</SCRIPT>");
    ASSERT_TRUE(showing(296));
    EXPECT_EQ(field(296, "LANGUAGE"), "JavaScript");
    EXPECT_EQ(field(296, "CSCANVAS"), "f();");
    type(296, "CSCANVAS", "g(1 < 2);");
    press(296, "OK");
    // LANGUAGE comes back in lower case because the dialog rewrites it, while SRC and TYPE, which
    // were not edited here, keep their spelling. The "<" in the script stays unescaped, as script
    // text is not parsed for entities.
    EXPECT_EQ(body(), page("<P>a<SCRIPT language=\"JavaScript\" SRC=\"lib.js\" TYPE=\"text/javascript\">g(1 < 2);"
                           "</SCRIPT>b</P>"));
    // Empty language and text: a bare element.
    openOn("<SCRIPT LANGUAGE=\"x\">y</SCRIPT>");
    // An emptied field removes the attribute altogether; language="" would be wrong.
    type(296, "LANGUAGE", "");
    type(296, "CSCANVAS", "");
    press(296, "OK");
    EXPECT_EQ(body(), page("<P>a<SCRIPT></SCRIPT>b</P>"));
}

TEST_F(ObjectDialogs, EmbedAlignmentAndFileChoice)
{
    // ALEFT is on only for left alignment. A value such as texttop, which the dialog does not show
    // as a choice, falls back to @default@.
    struct Case {
        const char* embed;
        const char* align;
        bool left;
    } cases[] = {{"<EMBED SRC=\"m.mid\" ALIGN=left>", "LEFT", true},
                 {"<EMBED SRC=\"m.mid\" ALIGN=middle>", "MIDDLE", false},
                 {"<EMBED SRC=\"m.mid\" ALIGN=texttop>", "@default@", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.embed);
        openOn(c.embed);
        ASSERT_TRUE(showing(297));
        const auto items = formItems(297);
        EXPECT_TRUE(has(items, std::string("ALIGN=") + c.align));
        EXPECT_EQ(has(items, "ALEFT=on"), c.left);
        press(297, "CANCEL");
    }
    openOn("<EMBED SRC=\"m.mid\" ALIGN=left WIDTH=\"5\" PALETTE=\"foreground\">");
    dialog(297)->setAttribute("ALEFT", "checked", "");
    // Setting the attribute only changes the box's state; the event posted here stands for the
    // click, after which ALIGN must read @default@.
    post(dialog(297), "ALEFT");
    drain();
    EXPECT_TRUE(has(formItems(297), "ALIGN=@default@"));
    post(dialog(297), "CHOICE");
    // The file answer goes to the editor, not to dialog 297, although CHOICE was posted to that
    // dialog.
    post(editor(), "ok", kActionActivate, "", {"file=/work/b.mid"});
    drain();
    EXPECT_EQ(field(297, "SRC"), "/work/b.mid");
    press(297, "OK");
    // ALIGN disappears because the default is not written, while WIDTH and PALETTE survive the
    // change of file.
    EXPECT_EQ(body(), page("<P>a<EMBED SRC=\"/work/b.mid\" WIDTH=\"5\" PALETTE=\"foreground\">b</P>"));
}

} // namespace
