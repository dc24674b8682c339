// The canvas's events in the editor window: toggles, style lists, the
// enlarge buttons and the status path follow the element path; the
// modified state, selections, refusals, drops and undo snapshots.
#include "shell_fixture.h"

#include "cmd/qm/FileUtil.h"
#include "tez/base/Elem.h"
#include "tez/disp/Box.h"
#include "tez/disp/boxes/Anchor.h"
#include "w2/wButton.h"

#include <fstream>
#include <string>

namespace shelltest {
namespace {

// Runs the canvas handlers of one editor window through posted actions. A test posts to CANVAS,
// dispatches, and then reads the outcome from the window's tools, its fields and its content. The
// frame lives for the whole test, so later steps in a test start from the state the earlier ones
// left.
class CanvasEvents : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        main = frame("HTML Editor", builtinText("layout.htm"));
        act().current = main;
        main->setPath("/work/a.htm");
    }
    // An element path, innermost first, as the canvas posts it.
    void path(std::vector<std::string> names)
    {
        // The names travel as the action's arguments, and the handlers have run by the time
        // dispatchAll returns, so callers can check at once.
        post(main, "CANVAS", kActionElementPath, "", names);
        dispatchAll();
    }
    // An ID may also sit on an element that is no tool, so the search goes on until it meets an A
    // element. The result is nullptr when there is none; toggled() and enabled() dereference it
    // directly and therefore need an ID that names a tool.
    Anchor* button(const char* id)
    {
        for (Element* e = box(main, id); e;) {
            if (e->kind == TezELM_A)
                return static_cast<Anchor*>(e);
            // Steps to the next end node first, so that the search by ID resumes behind the
            // element just rejected.
            Element* after = e->findByKind(kSearchNext, TezELM_END);
            e = after ? after->findById(kSearchNext, id) : nullptr;
        }
        return nullptr;
    }
    bool toggled(const char* id) { return button(id)->button()->isToggled(); }
    bool enabled(const char* id) { return button(id)->button()->isEnabled(); }
    std::string value(const char* id)
    {
        Str out;
        main->getAttribute(out, id, "VALUE");
        return out.Text();
    }
    std::string content()
    {
        // The caller owns the returned array. It is copied into a string before delete[] frees it,
        // and a null result reads as empty.
        char* text = main->getContent(1, "CANVAS");
        std::string out = text ? text : "";
        delete[] text;
        return out;
    }
    Frame* main = nullptr;
};

TEST_F(CanvasEvents, TheElementPathDrivesTogglesStylesAndTheStatusPath)
{
    // Set before the first path, because the STATUS checks below rely on this option value.
    main->userOptions.statusField = 3;
    // The list runs from the inside out and STATUS from the outside in, so B, I, P, BODY reads
    // back as BODY->P->I->B. The current kind comes from the first name.
    path({"B", "I", "P", "BODY"});
    EXPECT_TRUE(toggled("BOLD"));
    EXPECT_TRUE(toggled("ITALIC"));
    EXPECT_EQ(act().lastParagraphStyle, 'N');
    EXPECT_EQ(act().lastPhraseStyle, 'L');
    EXPECT_EQ(value("STATUS"), "BODY->P->I->B");
    EXPECT_EQ(main->currentKind, TezELM_B);

    path({"B", "H2", "BODY"});
    EXPECT_EQ(act().lastParagraphStyle, '2');
    EXPECT_FALSE(toggled("ITALIC"));
    // The inner EM decides the phrase style, and STRONG does not count as B for the BOLD toggle.
    path({"EM", "STRONG", "P", "BODY"});
    EXPECT_EQ(act().lastPhraseStyle, 'E');
    EXPECT_FALSE(toggled("BOLD"));

    // Turned off once: a toggle set behind the handler's back stays while
    // the caret moves inside plain text.
    main->setProperty("BOLD", "toggle", "on");
    path({"P", "BODY"});
    EXPECT_TRUE(toggled("BOLD"));
    EXPECT_EQ(value("STATUS"), "BODY->P");

    // The element S turns STRIKE on, STRIKE does not; a name that is no tag
    // is kind 255.
    path({"S", "P", "BODY"});
    EXPECT_TRUE(toggled("STRIKE"));
    path({"STRIKE", "P", "BODY"});
    EXPECT_FALSE(toggled("STRIKE"));
    path({"FOO", "BODY"});
    EXPECT_EQ(main->currentKind, 255);

    // Lists and tables enable their tools; the list-item tool follows.
    path({"LI", "UL", "BODY"});
    EXPECT_EQ(main->itemEnabled, 1);
    EXPECT_EQ(main->tableToolsEnabled, 0);
    // Follows the list path on purpose: itemEnabled has to fall from 1 to 0 while
    // tableToolsEnabled rises.
    path({"TD", "TR", "TABLE", "BODY"});
    EXPECT_EQ(main->itemEnabled, 0);
    EXPECT_EQ(main->tableToolsEnabled, 1);
}

TEST_F(CanvasEvents, EnlargeShrinkAndAttributeFollowThePath)
{
    path({"BODY"});
    EXPECT_FALSE(enabled("ENLARGE"));
    EXPECT_FALSE(enabled("SHRINK"));
    EXPECT_FALSE(enabled("ATTRIBUTE"));   // BODY's attributes have a dialog of their own
    path({"P", "BODY"});
    EXPECT_TRUE(enabled("ENLARGE"));
    EXPECT_TRUE(enabled("ATTRIBUTE"));
    // After ENLARGE twice and SHRINK once the depth is 1.
    main->enlargeDepth = 1;
    // Marks the next path as the result of enlarging, so the handler keeps the depth of 1 and
    // clears the mark.
    main->enlargeChanged = 1;
    path({"P", "BODY"});
    EXPECT_TRUE(enabled("SHRINK"));
    EXPECT_EQ(main->enlargeChanged, 0);
    // With the mark cleared this path counts as a plain caret move: the depth returns to 0 and
    // SHRINK goes off with it.
    path({"B", "P", "BODY"});
    EXPECT_FALSE(enabled("SHRINK"));
    EXPECT_EQ(main->enlargeDepth, 0);
    EXPECT_FALSE(enabled("ATTRIBUTE"));
}

TEST_F(CanvasEvents, ModifiedSelectionSnapshotAndRefusals)
{
    const std::string page = "/tmp/qm-canvas-test.htm";
    std::ofstream(page) << "x";
    // The auto-save name derives from the page's path, so the same call finds this file again in
    // the check below.
    std::ofstream(std::string(autoSaveName(page.c_str()))) << "auto";
    main->setPath(page.c_str());
    main->readOnly = 1;
    post(main, "CANVAS", kActionModified);
    dispatchAll();
    EXPECT_EQ(main->modified, 1);
    EXPECT_EQ(value("MINIBUFFER"), "Warning: You are changing a read-only file");
    EXPECT_TRUE(enabled("UNDO"));
    // The same action with the argument N reports the page as unmodified; without arguments it
    // reported a change.
    post(main, "CANVAS", kActionModified, "", {"N"});
    dispatchAll();
    EXPECT_EQ(main->modified, 0);
    EXPECT_FALSE(std::ifstream(std::string(autoSaveName(page.c_str()))).good()) << "the auto-save file goes";
    std::remove(page.c_str());

    // Both numbers are equal, and the handler still records a selection.
    post(main, "CANVAS", kActionSelection, "", {"10,10"});
    dispatchAll();
    EXPECT_EQ(main->selectionPresent, 1);
    EXPECT_TRUE(enabled("COPY"));
    EXPECT_TRUE(enabled("CUT"));
    post(main, "CANVAS", kActionNoSelection);
    dispatchAll();
    EXPECT_EQ(main->selectionPresent, 0);
    EXPECT_FALSE(enabled("COPY"));

    // As after an undo: REDO enabled.
    act().setToolEnabled(main->redoEnabled, "REDO", 1);
    // Stops the test here if REDO is not on, since the later check for it being off would
    // otherwise prove nothing.
    ASSERT_TRUE(enabled("REDO"));
    post(main, "CANVAS", kActionSnapshot);
    dispatchAll();
    EXPECT_TRUE(enabled("UNDO"));
    EXPECT_FALSE(enabled("REDO"));

    // One refusal: the syntax error level in force, the action's arguments, the expected message
    // line and whether the error window shows. Levels 0 and 1 keep a SYNTAX refusal silent, 2 adds
    // the message and 3 the window as well. SPACE is reported even at level 0, BACKSPACE not even
    // at 3.
    struct Case {
        int level;
        std::vector<std::string> args;
        const char* shown;
        bool recorded;
    } cases[] = {
        {0, {"SPACE"}, "Can't enter any more space characters", false},
        {0, {"SYNTAX", "line 1: bad"}, "", false},
        {1, {"SYNTAX", "line 1: bad"}, "", false},
        {2, {"SYNTAX", "line 1: bad"}, "HTML syntax error occured. Some information may be lost", false},
        {3, {"SYNTAX", "line 1: bad"}, "HTML syntax error occured. Some information may be lost", true},
        {3, {"BACKSPACE"}, "", false},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left, so that an expected empty message or hidden window
        // is this case's own result.
        act().errorMessage("");
        main->keepFlag = 0;
        if (act().errorWindow)
            act().errorWindow->hide();
        main->userOptions.htmlSyntaxError = c.level;
        post(main, "CANVAS", kActionRefused, "", c.args);
        dispatchAll();
        EXPECT_EQ(value("MINIBUFFER"), c.shown) << c.level << c.args[0];
        // Verbose: the report goes to the error window, which shows.
        EXPECT_EQ(act().errorWindow && act().errorWindow->visible, c.recorded) << c.level;
    }
}

TEST_F(CanvasEvents, DropsBecomeLinksWithTheirNamesEscaped)
{
    main->setContent(1, "CANVAS", "<P>text</P>");
    // A name with a quote and markup stays one attribute value.
    post(main, "CANVAS", kActionActivate, "", {"/work/x\" onclick=\"y<b>.txt"});
    dispatchAll();
    const std::string page = content();
    // The quote is expected as &quot; in the attribute and again in the link's text, so the name
    // cannot end the attribute early.
    EXPECT_NE(page.find("x&quot; onclick=&quot;y&lt;b&gt;.txt\">"), std::string::npos) << page;
    EXPECT_EQ(page.find("onclick=\"y"), std::string::npos) << page;
    EXPECT_NE(page.find("x&quot; onclick=&quot;y&lt;b&gt;.txt</A>"), std::string::npos) << page;

    // A picture goes through the image import and is inserted with the
    // reference it gives. Unlisted applets insert nothing.
    post(main, "CANVAS", kActionActivate, "", {"/work/pic.GIF"});
    dispatchAll();
    EXPECT_NE(content().find("<IMG src=\"/pic.GIF\">"), std::string::npos) << content();
    const std::string before = content();
    post(main, "CANVAS", kActionActivate, "", {"applet:Nothing"});
    dispatchAll();
    EXPECT_EQ(content(), before);

    // Forwarded from a dialog, the canvas's drop does the same.
    main->setContent(1, "CANVAS", "<P>text</P>");
    Str name("/work/other.htm");
    // The action points at name, which must outlive the forwarding. forwardEvent acts directly, so
    // no dispatch follows.
    Action drop(main, "CANVAS", kActionActivate, "", &name, 1, kOriginWidget);
    act().forwardEvent(&drop);
    EXPECT_NE(content().find("other.htm\">"), std::string::npos) << content();
}

TEST_F(CanvasEvents, ADropOnALinkRetargetsIt)
{
    main->setContent(1, "CANVAS", "<P><A HREF=\"old.htm\">link</A> and text</P>");
    // Offset 2 falls inside the four letters of "link", which makes the A element current.
    static_cast<Box*>(box(main, "CANVAS"))->setCaretDocumentOffset(2);
    dispatchAll();
    ElemBase* current = main->getContentNodes(3, "CANVAS");
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(current->kind, TezELM_A) << "the caret starts in the link";
    post(main, "CANVAS", kActionActivate, "", {"/work/new.htm"});
    dispatchAll();
    const std::string page = content();
    // The link keeps its text and only its target changes.
    EXPECT_NE(page.find("new.htm\">link</A>"), std::string::npos) << page;
    EXPECT_EQ(page.find("old.htm"), std::string::npos) << page;
}

TEST(ElementHelpers, TagKindsEscapingAndComments)
{
    EXPECT_EQ(Actions::tagKind("B"), TezELM_B);
    EXPECT_EQ(Actions::tagKind("BLOCKQUOTE"), TezELM_BLOCKQUOTE);
    // Lookup is exact: lower case, an empty name and a tag with one letter too many all give 255.
    for (const char* stranger : {"b", "", "NOSUCHTAG", "BLOCKQUOTES"})
        EXPECT_EQ(Actions::tagKind(stranger), 255) << stranger;
    EXPECT_EQ(Actions::tagKind(nullptr), 255);
    Str out;
    // An ampersand is escaped even where it already begins an entity, so &amp; becomes &amp;amp;.
    Actions::escapeHtml(out, "a&amp;b <c> \"d\"");
    EXPECT_STREQ(out, "a&amp;amp;b &lt;c&gt; &quot;d&quot;");
    Actions::escapeHtml(out, nullptr);
    EXPECT_STREQ(out, "");

    ElemCOMMENT first;
    ElemCOMMENT second;
    ElemP paragraph;
    first.next = &second;
    second.next = &paragraph;
    EXPECT_EQ(Actions::skipComments(&first), &paragraph);
    EXPECT_EQ(Actions::skipComments(&paragraph), &paragraph);
    second.next = nullptr;
    EXPECT_EQ(Actions::skipComments(&first), nullptr);
    // Unlinks the chain before the locals are destroyed, as second goes before first and would
    // leave it pointing at a dead element.
    first.next = nullptr;
}

} // namespace
} // namespace shelltest
