// The actions that insert a picture, an embedded object, a script, a
// comment, a line break or the date: the file choice and its answers, and
// what each dialog gives the canvas.
#include "action_harness.h"

namespace {

using namespace shelltest;

// Runs the insert actions against a small page, "ab" with the caret between the letters, and
// compares the page's markup afterwards. An action is queued or activated, its dialog is filled in
// by number and field id, and the answer either changes the page or leaves it alone. The tests
// share the one editor and its page, so those that insert more than once reload the page and set
// the caret again before an exact comparison.
class Objects : public ActionHarness {
protected:
    void SetUp() override
    {
        ActionHarness::SetUp();
        // The root and the page's path belong together: with both under /work, a chosen
        // /work/img/p.gif is written as img/p.gif, while /elsewhere/x.mov keeps its full path.
        editor()->userOptions.serverRoot = "/work";
        editor()->userOptions.imagePathStyle = 2;
        editor()->fullPath = "/work/index.htm";
        load("<P>ab</P>");
        caretAt(1);
    }
    void type(int number, const char* id, const char* text) { dialog(number)->setAttribute(id, "value", text); }
    // The action with the file dialog's answer waiting behind it.
    void chooseThen(const char* action, const char* answerId, const char* item)
    {
        // Both events are queued before drain() runs them. The action has to come first, since the
        // answer needs an open file dialog to act on.
        post(editor(), action);
        post(editor(), answerId, kActionActivate, "", {item});
        drain();
    }
};

TEST_F(Objects, ImageAndEmbedInsertWhatTheFileDialogGives)
{
    // An empty "file=" is still an answer and inserts a bare element, whereas cancel inserts
    // nothing. README, a name without an extension, is refused for a picture. Blanks, "#" and "%"
    // go into SRC as they are, without URL escaping.
    struct Case {
        const char* action;
        const char* answerId;
        const char* item;
        const char* expected;
    } cases[] = {
        {"IMAGE", "ok", "file=", "<P>a<IMG>b</P>"},
        {"IMAGE", "cancel", "", "<P>ab</P>"},
        {"IMAGE", "ok", "file=/work/img/p.gif", "<P>a<IMG SRC=\"img/p.gif\">b</P>"},
        {"IMAGE", "ok", "file=img/a b#1.gif", "<P>a<IMG SRC=\"img/a b#1.gif\">b</P>"},
        {"IMAGE", "ok", "file=/work/img/README", "<P>ab</P>"},
        {"EMBED", "ok", "file=", "<P>a<EMBED>b</P>"},
        {"EMBED", "cancel", "", "<P>ab</P>"},
        {"EMBED", "ok", "file=/work/m/100%.mid", "<P>a<EMBED SRC=\"m/100%.mid\">b</P>"},
        {"EMBED", "ok", "file=/elsewhere/x.mov", "<P>a<EMBED SRC=\"/elsewhere/x.mov\">b</P>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + c.item);
        load("<P>ab</P>");
        caretAt(1);
        chooseThen(c.action, c.answerId, c.item);
        EXPECT_EQ(body(), page(c.expected));
        EXPECT_FALSE(showing(260) || showing(268));
    }
}

TEST_F(Objects, ACancelledImportInsertsNothing)
{
    // A picture outside the root is to be copied in: cancelling that
    // question leaves the page alone.
    post(editor(), "IMAGE");
    post(editor(), "ok", kActionActivate, "", {"file=/elsewhere/p.gif"});
    // Third in the queue, so it answers the import question and not the file dialog, which "ok"
    // has already answered.
    post(editor(), "CANCEL");
    drain();
    EXPECT_FALSE(showing(260));
    EXPECT_EQ(body(), page("<P>ab</P>"));
}

TEST_F(Objects, ScriptAndCommentGoInAsTyped)
{
    activate("SCRIPT");
    ASSERT_TRUE(showing(296));
    EXPECT_STREQ(dialog(296)->pendingAction, "SCRIPT");
    type(296, "CSCANVAS", "x = 1;");
    press(296, "OK");
    EXPECT_FALSE(showing(296));
    EXPECT_NE(body().find("<SCRIPT>x = 1;</SCRIPT>"), std::string::npos) << body();

    load("<P>ab</P>");
    caretAt(1);
    activate("SCRIPT");
    // The dialog was last closed holding "x = 1;". A new insertion must start empty and not offer
    // the earlier text again.
    EXPECT_EQ(field(296, "CSCANVAS"), "");
    type(296, "LANGUAGE", "Java\"Script");
    type(296, "CSCANVAS", "y();");
    // The quote typed inside the language comes out as &quot;, because a bare one would end the
    // attribute value early.
    press(296, "OK");
    EXPECT_NE(body().find("language=\"Java&quot;Script\""), std::string::npos) << body();

    load("<P>ab</P>");
    caretAt(1);
    activate("COMMENT");
    ASSERT_TRUE(showing(295));
    type(295, "CSCANVAS", "note");
    press(295, "OK");
    EXPECT_NE(body().find("<!--note-->"), std::string::npos) << body();
    activate("COMMENT");
    EXPECT_EQ(field(295, "CSCANVAS"), "");
    press(295, "CANCEL");
    EXPECT_FALSE(showing(295));
}

TEST_F(Objects, LinebreakWritesTheChosenClear)
{
    // The two arrays run in parallel: the button at an index must yield the markup at the same
    // index.
    const char* const expected[] = {"<BR>", "<BR clear=\"left\">", "<BR clear=\"right\">", "<BR clear=\"all\">"};
    const char* const ids[] = {"BRNONE", "BRLEFT", "BRRIGHT", "BRALL"};
    for (int type = 0; type < 4; ++type) {
        SCOPED_TRACE(type);
        load("<P>ab</P>");
        caretAt(1);
        activate("LINEBREAK");
        ASSERT_TRUE(showing(302));
        // Checked on every round: the choice made in the round before, such as BRLEFT, must not
        // survive into the next opening.
        EXPECT_EQ(formItems(302), std::vector<std::string>{"BRTYPE=0"});
        dialog(302)->setAttribute(ids[type], "checked", "true");
        press(302, "OK");
        EXPECT_EQ(body(), page((std::string("<P>a") + expected[type] + "b</P>").c_str()));
    }
}

TEST_F(Objects, DateListsThePatternsUpToTheFirstEmptyOne)
{
    options->datePattern[0] = "%Y";
    options->datePattern[1] = "";
    options->datePattern[2] = "%d";
    activate("DATE");
    ASSERT_TRUE(showing(327));
    const auto items = formItems(327);
    const std::string year = Options::formatDate("%Y").Text();
    // The empty second pattern ends the list, so "%d" behind it is not offered. The first entry is
    // already selected, which is why OK alone inserts the year.
    ASSERT_EQ(items, std::vector<std::string>{"LIST=" + year});
    press(327, "OK");
    EXPECT_FALSE(showing(327));
    EXPECT_EQ(body(), page(("<P>a" + year + "b</P>").c_str()));

    // A double click inserts the entry; another kind keeps the dialog.
    options->datePattern[1] = "<%m>";
    activate("DATE");
    post(dialog(327), "LIST", kActionActivate, "", {"x"});
    drain();
    EXPECT_TRUE(showing(327));
    // The inserted text is the event's argument, not a freshly formatted date, so the fixed "<09>"
    // works in any month. It is escaped on its way into the page.
    post(dialog(327), "LIST", kActionSecondary, "", {"<09>"});
    drain();
    EXPECT_FALSE(showing(327));
    EXPECT_NE(body().find("&lt;09&gt;"), std::string::npos) << body();

    // No pattern at all: an empty list, and OK inserts nothing.
    for (Str& pattern : options->datePattern)
        pattern = "";
    load("<P>ab</P>");
    caretAt(1);
    activate("DATE");
    // With no entries the form may leave LIST out or send it empty; both are accepted, as what
    // counts is that OK then adds nothing.
    EXPECT_TRUE(formItems(327).empty() || formItems(327) == std::vector<std::string>{"LIST="});
    press(327, "OK");
    EXPECT_EQ(body(), page("<P>ab</P>"));
}

} // namespace
