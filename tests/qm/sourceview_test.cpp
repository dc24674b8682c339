// The source view's actions: reload shows the editor's markup (edits in the
// text area are discarded), save hands the text as written to the save and
// reopens the document, close hides the window for later, help.
#include "shell_fixture.h"

#include "support/tempdir.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using namespace shelltest;

// Drives the source view of dialog 310 through queued actions and checks what it does to the
// editor window and the disk. Each test writes d_vsrc.htm into a temporary markup directory before
// opening the dialog, changes the text of VIEWCANVAS, posts a button's ID and dispatches until the
// queue is empty. The outcome is read from the view's text, the editor's CANVAS content, the
// window's fields or the saved file.
constexpr const char* kViewWithUrl =
    "<HTML><HEAD><TITLE>View Source</TITLE><META NAME=class CONTENT=dialogModelessResize></HEAD>"
    "<BODY><FORM><INPUT ID=VIEWURL SIZE=40 DISABLED><BR>"
    "<TEXTAREA CLASS=viewSource ID=VIEWCANVAS ROWS=30 COLS=64></TEXTAREA><BR>"
    "<INPUT TYPE=button ID=VIEWSRCSAVE VALUE=Save><INPUT TYPE=button ID=VIEWSRCRELOAD VALUE=Reload>"
    "<INPUT TYPE=close ID=VIEWSRCCLOSE VALUE=Close><INPUT TYPE=button ID=VIEWSRCHELP VALUE=Help>"
    "</FORM></BODY></HTML>";

class SourceView : public ShellTest {
protected:
    void SetUp() override
    {
        // The base SetUp creates the options and empties mlPath, so the directory can only be set
        // after it.
        ShellTest::SetUp();
        ASSERT_TRUE(dir.ok());
        options->mlPath = dir.path().c_str();
    }
    // An editor window with a document and its source view open.
    MyDisp* open(Frame* f, const char* markup)
    {
        f->setPath("/site/page.htm");
        f->setContent(1, "CANVAS", markup);
        act().current = f;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value; on failure the caller gets whatever the slot holds.
        EXPECT_EQ(act().openDialog(310), 1);
        // Drops what opening posted without dispatching it, so that later dispatches run only the
        // test's own actions and what those post.
        while (engine->count > 0)
            engine->nextAction();
        return f->dialog(310);
    }
    void press(MyDisp* view, const char* id)
    {
        post(view, id);
        dispatchAll();
    }
    // "(none)" tells a field that cannot be read from one whose value is empty.
    static std::string text(Display* d, const char* id)
    {
        Str v;
        return d->getAttribute(v, id, "value") == 0 ? v.Text() : "(none)";
    }
    qlmtest::TempDir dir;
};

TEST_F(SourceView, ReloadShowsTheEditorsMarkupWithOrWithoutAnAddressField)
{
    dir.write("d_vsrc.htm", kViewWithUrl);
    Frame* main = frame();
    // References stay as they are written in the source.
    MyDisp* view = open(main, "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><P>one &amp; <B>two</B> &lt;3 "
                              "&hellip; &#8212;</BODY></HTML>");
    ASSERT_NE(view, nullptr);
    std::unique_ptr<char[]> markup(main->getContent(1, "CANVAS"));
    ASSERT_NE(markup, nullptr);
    // Makes the view differ from the editor; otherwise a reload that did nothing could still pass.
    view->setAttribute("VIEWCANVAS", "value", "edited, not saved");
    press(view, "VIEWSRCRELOAD");
    EXPECT_EQ(text(view, "VIEWCANVAS"), markup.get());
    EXPECT_EQ(text(view, "VIEWURL"), "/site/page.htm");
    EXPECT_EQ(act().current, main);

    // A source view without the address field still reloads.
    dir.write("d_vsrc.htm", "<HTML><BODY><FORM><TEXTAREA ID=VIEWCANVAS></TEXTAREA></FORM></BODY></HTML>");
    // A second window is needed for the new markup to be read, since an editor window keeps the
    // source view it already has.
    Frame* other = frame("Clone#1");
    MyDisp* bare = open(other, "<HTML><BODY><P>other</BODY></HTML>");
    ASSERT_NE(bare, nullptr);
    std::unique_ptr<char[]> otherMarkup(other->getContent(1, "CANVAS"));
    press(bare, "VIEWSRCRELOAD");
    EXPECT_EQ(text(bare, "VIEWCANVAS"), otherMarkup.get());
    EXPECT_EQ(text(bare, "VIEWURL"), "(none)");
}

TEST_F(SourceView, AHugeDocumentReloadsWhole)
{
    dir.write("d_vsrc.htm", kViewWithUrl);
    Frame* main = frame();
    std::string page = "<HTML><BODY>";
    // The paragraphs take 32 characters plus the digits of i, 106,890 in all, and the page 106,916
    // with its outer tags. The margin over the 100,000 checked below is small, and that check
    // measures what the editor gives back, not this string.
    for (int i = 0; i < 3000; ++i)
        page += "<P>paragraph " + std::to_string(i) + " &amp; &lt;more&gt;";
    page += "</BODY></HTML>";
    MyDisp* view = open(main, page.c_str());
    std::unique_ptr<char[]> markup(main->getContent(1, "CANVAS"));
    ASSERT_GT(std::strlen(markup.get()), 100000u);
    press(view, "VIEWSRCRELOAD");
    EXPECT_EQ(text(view, "VIEWCANVAS"), markup.get());
}

TEST_F(SourceView, SaveHandsTheTextAsWrittenToTheSaveAndReopens)
{
    dir.write("d_vsrc.htm", kViewWithUrl);
    Frame* main = frame();
    MyDisp* view = open(main, "<HTML><BODY><P>x</BODY></HTML>");
    // open() set a made-up path; the save must go to the temporary directory instead.
    main->setPath(dir.file("page.htm").c_str());
    main->foreignDocument = 0;
    // Not valid markup: written as it stands, then read back.
    view->setAttribute("VIEWCANVAS", "value", "<P>unclosed <B>bold & <TABLE>");
    press(view, "VIEWSRCSAVE");
    std::ifstream saved(dir.file("page.htm"));
    std::stringstream written;
    written << saved.rdbuf();
    EXPECT_NE(written.str().find("<P>unclosed <B>bold & <TABLE>"), std::string::npos) << written.str();
    EXPECT_EQ(std::string(main->fullPath), dir.file("page.htm"));
    EXPECT_EQ(main->useSourceText, 0);
    // The handed-over text must be gone after the save, as an empty string and not null, which
    // EXPECT_STREQ tells apart.
    EXPECT_STREQ(main->sourceText, "");
    EXPECT_EQ(act().current, main);
}

// A save that did not happen (the question about a foreign page cancelled,
// a remote page that cannot be written) leaves the canvas with its edits.
TEST_F(SourceView, ASaveThatDidNotHappenKeepsTheCanvasAndItsEdits)
{
    dir.write("d_vsrc.htm", kViewWithUrl);
    dir.write("page.htm", "<P>on disk</P>\n");
    struct Case {
        const char* what;
        std::string path;
        int foreign;
        const char* answer;   // the question's or the error box's
        const char* window;
    };
    // The first case stops at the question, as foreign is 1; the second has foreign 0 and fails at
    // the write, so its answer goes to the error box.
    const Case cases[] = {
        {"question 308 cancelled", dir.file("page.htm"), 1, "CANCEL", "HTML Editor"},
        {"remote page", "http://127.0.0.1:9/page.htm", 0, "OK", "Clone#1"},
    };
    for (const Case& c : cases) {
        Frame* main = frame(c.window);
        MyDisp* view = open(main, "<HTML><BODY><P>edited in the canvas</BODY></HTML>");
        ASSERT_NE(view, nullptr) << c.what;
        main->setPath(c.path.c_str());
        main->foreignDocument = c.foreign;
        // Marks the canvas as having unsaved edits, so that the check for 1 below shows the failed
        // save did not clear the mark.
        main->modified = 1;
        view->setAttribute("VIEWCANVAS", "value", "<P>from the source view");
        post(view, "VIEWSRCSAVE");
        // The answer goes to the editor window, not the view, and is queued before anything is
        // dispatched. press() would not do here: it would run the save with no answer waiting.
        post(main, c.answer);
        dispatchAll();
        std::unique_ptr<char[]> markup(main->getContent(1, "CANVAS"));
        ASSERT_NE(markup, nullptr) << c.what;
        EXPECT_NE(std::strstr(markup.get(), "edited in the canvas"), nullptr) << c.what << ": " << markup.get();
        EXPECT_EQ(main->modified, 1) << c.what;
        EXPECT_EQ(std::string(main->fullPath), c.path) << c.what;
        EXPECT_EQ(main->useSourceText, 0) << c.what;
        // Both cases check the same local file, so the remote one also shows that nothing was
        // written there instead.
        std::ifstream onDisk(dir.file("page.htm"));
        std::stringstream kept;
        kept << onDisk.rdbuf();
        EXPECT_EQ(kept.str(), "<P>on disk</P>\n") << c.what;
    }
}

TEST_F(SourceView, CloseHidesTheWindowForLaterAndHelpShowsItsPage)
{
    dir.write("d_vsrc.htm", kViewWithUrl);
    Frame* main = frame();
    MyDisp* view = open(main, "<HTML><BODY><P>x</BODY></HTML>");
    view->setAttribute("VIEWCANVAS", "value", "kept");
    press(view, "VIEWSRCCLOSE");
    EXPECT_EQ(view->visible, 0);
    act().current = main;
    ASSERT_EQ(act().openDialog(310), 1);
    EXPECT_EQ(main->dialog(310), view);
    EXPECT_EQ(view->visible, 1);
    // Opening again keeps the view's own text; only a reload fetches the editor's markup.
    EXPECT_EQ(text(view, "VIEWCANVAS"), "kept");
    options->helpPath = (std::string(QLM_TEST_DATA_DIR) + "/../../src/cmd/qm/tree/QM/help").c_str();
    press(view, "VIEWSRCHELP");
    ASSERT_NE(act().helpLast, nullptr);
    const std::string shown = act().helpLast->url.Text();
    // Only the end is compared, since what comes before depends on where the test data lies.
    EXPECT_EQ(shown.substr(shown.size() - std::strlen("/dialog/d_vsrc.htm")), "/dialog/d_vsrc.htm");
    EXPECT_EQ(act().current, main);
    // From the editor window itself, without a source view: nothing.
    Frame* other = frame("Clone#1");
    // Nothing is expected of the window here; the loop passes if dispatching returns normally with
    // no dialog 310 open on it.
    for (const char* id : {"VIEWSRCSAVE", "VIEWSRCRELOAD", "VIEWSRCCLOSE"}) {
        post(other, id);
        dispatchAll();
    }
}

} // namespace
