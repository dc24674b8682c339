// Find and Replace: the dialogs' buttons as their forms post them, the
// canvas's document and selection afterwards, and the beep as the only
// report of a failed search.
#include "action_harness.h"

#include "os2/host/headless.h"

#include <memory>

namespace {

using namespace shelltest;
namespace hl = os2::headless;

// Drives the Find dialog (274) and the Replace dialog (275) the way their forms do: a test opens a
// dialog with an editor action, then button posts a button id with "NAME=value" items and drains
// the queue. The result is read from the editor, as document body and selection, and from the
// headless beep log. The beep count runs on through a test, so expected counts include earlier
// failures. Searches start from the caret or selection the previous step left, so the order of the
// steps matters.
class FindReplace : public ActionHarness {
protected:
    void SetUp() override
    {
        ActionHarness::SetUp();
        load("<P>one cat, two Cat, three cat</P>");
        caretAt(0);
        // Cleared last, so that beeps from setting up the editor are not counted.
        hl::clearLogs();
    }
    // The dialog's button pressed with the form's items.
    void button(int number, const char* id, std::vector<std::string> items)
    {
        // A failure here leaves only this helper, before a null dialog is used; the calling test
        // continues.
        ASSERT_TRUE(dialog(number));
        post(dialog(number), id, kActionActivate, "", std::move(items));
        drain();
    }
    size_t beeps() { return hl::beeps().size(); }
    std::string selection()
    {
        // The returned array belongs to the caller. Null and empty text both count as no
        // selection.
        std::unique_ptr<char[]> text(editor()->getContent(4, "CANVAS"));
        return text ? text.get() : "";
    }
};

TEST_F(FindReplace, FindOpensOnceAndSearchesForwardBackwardAndByCase)
{
    activate("FIND");
    ASSERT_TRUE(showing(274));
    MyDisp* first = dialog(274);
    activate("FIND");
    // A second FIND must reuse the open dialog instead of making another.
    EXPECT_EQ(dialog(274), first);
    EXPECT_TRUE(showing(274));

    button(274, "FINDDO", {"STRING=cat"});
    EXPECT_EQ(selection(), "cat");
    // Searching from the dialog leaves the editor as the current frame.
    EXPECT_EQ(act().current, editor());
    // "Cat" is passed over: the next lower-case match is the last one.
    button(274, "FINDDO", {"STRING=cat", "CASE=on"});
    EXPECT_EQ(beeps(), 0u);
    // The last "cat" is already selected and the search does not wrap to the top, so this one
    // fails and beeps.
    button(274, "FINDDO", {"STRING=cat", "CASE=on"});
    EXPECT_EQ(beeps(), 1u);
    // Backward from the end, the exact-case search finds the middle word; the count stays at 1.
    button(274, "FINDDO", {"STRING=Cat", "CASE=on", "BACK=on"});
    EXPECT_EQ(selection(), "Cat");
    EXPECT_EQ(beeps(), 1u);

    button(274, "FINDCLOSE", {});
    EXPECT_FALSE(showing(274));
}

TEST_F(FindReplace, EmptyOrMissingTextsBeepWithoutSearching)
{
    activate("FIND");
    activate("REPLACE");
    // The first four rows have an empty or absent search text; the last two search for a word the
    // document lacks. Both kinds must end in the same single beep.
    struct Case {
        int dialog;
        const char* button;
        std::vector<std::string> items;
    } cases[] = {
        {274, "FINDDO", {"STRING="}},
        {274, "FINDDO", {}},
        {275, "REPLFIND", {"FROM=", "TO=x"}},
        {275, "REPLALL", {"FROM=", "TO=x"}},
        {274, "FINDDO", {"STRING=dog"}},
        {275, "REPLALL", {"FROM=dog", "TO=x"}},
    };
    const std::string before = body();
    size_t expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        button(c.dialog, c.button, c.items);
        // The log is not cleared between rows, so each row has to add exactly one beep.
        EXPECT_EQ(beeps(), ++expected);
        EXPECT_EQ(selection(), "");
        EXPECT_EQ(body(), before);
    }
}

TEST_F(FindReplace, ReplaceStepsThroughTheMatchesAndBeepsAtTheLast)
{
    activate("REPLACE");
    ASSERT_TRUE(showing(275));
    // Without a selection nothing is replaced, though the text is there.
    button(275, "REPLDO", {"FROM=cat", "TO=dog"});
    EXPECT_EQ(beeps(), 1u);
    EXPECT_EQ(body(), page("<P>one cat, two Cat, three cat</P>"));

    // Finding only selects; REPLDO then works on that selection.
    button(275, "REPLFIND", {"FROM=cat", "TO=dog", "CASE=on"});
    EXPECT_EQ(selection(), "cat");
    button(275, "REPLDO", {"FROM=cat", "TO=dog", "CASE=on"});
    EXPECT_EQ(body(), page("<P>one dog, two Cat, three cat</P>"));
    // After replacing, the next match is selected at once: with CASE=on that is the third word, as
    // "Cat" is skipped.
    EXPECT_EQ(selection(), "cat");
    EXPECT_EQ(beeps(), 1u);
    // The last match is replaced, and there is no next one.
    button(275, "REPLDO", {"FROM=cat", "TO=dog", "CASE=on"});
    EXPECT_EQ(body(), page("<P>one dog, two Cat, three dog</P>"));
    // This beep reports that no further match exists, although the replacement itself was made.
    EXPECT_EQ(beeps(), 2u);
}

TEST_F(FindReplace, ReplaceAllIgnoresTheDirectionAndTakesMarkupAsText)
{
    activate("REPLACE");
    // With the caret away from the start and BACK=on, a search from the caret would miss matches
    // on one side; all three must change. Without CASE, "Cat" is among them.
    caretAt(20);
    button(275, "REPLALL", {"FROM=cat", "TO=<b>&", "BACK=on"});
    EXPECT_EQ(body(), page("<P>one &lt;b&gt;&amp;, two &lt;b&gt;&amp;, three &lt;b&gt;&amp;</P>"));
    EXPECT_EQ(beeps(), 0u);
    button(275, "REPLALL", {"FROM=\xe6\x97\xa5", "TO=x"});
    EXPECT_EQ(beeps(), 1u);
}

TEST_F(FindReplace, DoubleByteTextsAreFoundAndReplaced)
{
    // The characters are three UTF-8 bytes each and share the lead byte 0xe6, so matching and
    // replacing must keep whole characters together.
    load("<P>\xe6\x97\xa5\xe6\x9c\xac and \xe6\x97\xa5</P>");
    caretAt(0);
    activate("REPLACE");
    button(275, "REPLFIND", {"FROM=\xe6\x97\xa5"});
    EXPECT_EQ(selection(), "\xe6\x97\xa5");
    button(275, "REPLALL", {"FROM=\xe6\x97\xa5", "TO=\xe6\x9c\x88"});
    // Both occurrences change, including the one already selected, and the neighbouring character
    // keeps its bytes.
    EXPECT_EQ(body(), page("<P>\xe6\x9c\x88\xe6\x9c\xac and \xe6\x9c\x88</P>"));
}

TEST_F(FindReplace, HelpButtonsNameTheirPagesAndHoverShowsTheHint)
{
    mkdir(temp.file("help/dialog").c_str(), 0755);
    // The differing titles let the checks below tell which page was opened.
    temp.write("help/dialog/d_find.htm", "<HTML><HEAD><TITLE>Find</TITLE></HEAD><BODY>f</BODY></HTML>");
    temp.write("help/dialog/d_replce.htm", "<HTML><HEAD><TITLE>Replace</TITLE></HEAD><BODY>r</BODY></HTML>");
    activate("FIND");
    activate("REPLACE");
    button(274, "FINDHELP", {});
    ASSERT_NE(act().helpLast, nullptr);
    EXPECT_STREQ(act().helpLast->title, "Find");
    button(275, "REPLHELP", {});
    EXPECT_STREQ(act().helpLast->title, "Replace");
    EXPECT_TRUE(showing(274));

    // The hover hints are switched on here for the message line checks that follow.
    userOptions().iconHelpMessage = 1;
    post(editor(), "REPLACE", kActionEnter);
    drain();
    EXPECT_EQ(messageLine(), "Replace the string");
    post(editor(), "REPLACE", kActionLeave);
    drain();
    EXPECT_EQ(messageLine(), "");
    button(275, "REPLCLOSE", {});
    EXPECT_FALSE(showing(275));
    // A hover does not open the closed dialog.
    post(editor(), "FIND", kActionEnter);
    drain();
    EXPECT_EQ(messageLine(), "Find the string");
}

} // namespace
