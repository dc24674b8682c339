// The four file insertions through the shared insert-file dialog: each
// puts its file in at the caret, and a file that cannot be read keeps the
// dialog open for another choice.
#include "action_harness.h"

#include "cmd/qm/Frame.h"

namespace {

using namespace shelltest;

class InsertFileDialog : public ActionHarness {
protected:
    void SetUp() override
    {
        ActionHarness::SetUp();
        temp.write("part.htm", "<HTML><BODY><P>inserted <B>part</B></BODY></HTML>");
        temp.write("notes.txt", "a < b\n\nnext");
        load("<P>start</P>");
        caretAt(5);
    }
    void choose(const std::vector<std::string>& items)
    {
        ASSERT_TRUE(showing(259));
        post(dialog(259), "ok", kActionActivate, "", items);
        drain();
    }
};

TEST_F(InsertFileDialog, EachActionInsertsItsFileAtTheCaret)
{
    struct Case {
        const char* action;
        const char* file;
        const char* inserted;
    } cases[] = {
        {"MLINSERT", "part.htm", "inserted <B>part</B>"},
        {"PARAINSERT", "notes.txt", "a &lt; b"},
        {"BRINSERT", "notes.txt", "<BR>"},
        {"PREINSERT", "notes.txt", "<PRE>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        load("<P>start</P>");
        caretAt(5);
        activate(c.action);
        ASSERT_TRUE(showing(259));
        EXPECT_STREQ(dialog(259)->pendingAction, c.action);
        choose({"file=" + temp.file(c.file)});
        EXPECT_FALSE(showing(259));
        EXPECT_NE(body().find(c.inserted), std::string::npos) << body();
    }
}

TEST_F(InsertFileDialog, AFileThatCannotBeReadKeepsTheDialogAndCancelCloses)
{
    for (const char* name : {"missing.htm", "with blank #1%.txt"}) {
        SCOPED_TRACE(name);
        activate("BRINSERT");
        post(dialog(259), "ok", kActionActivate, "", {"file=" + temp.file(name)});
        post(editor(), "OK");   // the error box
        drain();
        EXPECT_TRUE(showing(259));
        EXPECT_STREQ(dialog(259)->pendingAction, "BRINSERT");
        EXPECT_EQ(body(), page("<P>start</P>"));
        // The same dialog, now for another insertion.
        post(dialog(259), "CANCEL");
        drain();
        EXPECT_FALSE(showing(259));
    }
    // OK without a file closes it too.
    activate("PREINSERT");
    choose({"nothing"});
    EXPECT_FALSE(showing(259));
    EXPECT_EQ(body(), page("<P>start</P>"));
}

} // namespace
