// The page handed to a web browser and the picture at the caret to an image
// editor: which command is used, what the program receives for local,
// server and relative pages, and what the author is told when nothing can
// be started. A recording program stands for the browser and the editor.
#include "tool_windows.h"

#include "cmd/qm/Paths.h"
#include "w2/wColor.h"

#include <unistd.h>

namespace {

using namespace shelltest;

// Fixture for the two commands that start a program, MORVEN and EDITIMG. The recorder notes its
// arguments in the test's directory, where recorded() and started() look for them.
class Programs : public ToolWindowTest {
protected:
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        // If this were set outside the test, it would take the place of the wwwBrowser option.
        unsetenv("MORVEN");
        recordArguments();
    }
    void TearDown() override
    {
        // Cleared before the base class finishes, so that no later test inherits the command.
        unsetenv("MORVEN");
        ToolWindowTest::TearDown();
    }
    // "R" in a pattern stands for the recorder.
    static std::string command(std::string pattern)
    {
        // Only the first "R" is replaced, so it has to come before any other capital R in the
        // pattern.
        const size_t r = pattern.find('R');
        if (r != std::string::npos)
            pattern.replace(r, 1, recorder());
        return pattern;
    }
    // The page under that path, as saved (not modified).
    void pageAt(const char* path)
    {
        editor()->fullPath = path;
        // A modified page would bring up the question about saving before anything is started.
        editor()->modified = 0;
    }
    // The recorder leaves the file argv when it runs, so without that file nothing was started.
    bool started() { return access(path("argv").c_str(), F_OK) == 0; }
    long lineColor()
    {
        // Gives -1 when there is no message box or no colour of its own, a value that no 24-bit
        // colour can have.
        Element* e = box(editor(), "MINIBUFFER");
        return e && e->foreground ? static_cast<long>(e->foreground->rgb() & 0xFFFFFF) : -1;
    }
    void passTime(int ms)
    {
        // Moves the clock forward without waiting; pump and drain then let whatever has become due
        // run.
        hl::advance(static_cast<uint64_t>(ms));
        pump();
        drain();
    }
};

TEST_F(Programs, TheBrowserGetsThePageByItsTemplate)
{
    // The blank shows that the command is split into arguments before the page is put in: the path
    // arrives in one piece.
    const std::string page = "/home/u/a page.htm";
    const std::string address = "file:///home/u/a page.htm";
    struct Case {
        // %f is the page's path and %u its address. A command with neither gets the address as an
        // added last argument, as "-new-window" shows.
        const char* pattern;
        std::vector<std::string> expected;
    } cases[] = {
        {"R %u", {address}},
        {"R %f", {page}},
        {"R -new-window", {"-new-window", address}},
        {"R %f --url=%u", {page, "--url=" + address}},
    };
    pageAt(page.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        userOptions().wwwBrowser = command(c.pattern).c_str();
        activate("MORVEN");
        EXPECT_EQ(recorded(), c.expected);
    }
    // MORVEN comes before the option; set but empty it counts as unset.
    userOptions().wwwBrowser = command("R option %u").c_str();
    // The option now holds a working command too, so the first argument tells which of the two was
    // used.
    setenv("MORVEN", command("R variable %u").c_str(), 1);
    activate("MORVEN");
    EXPECT_EQ(recorded(), (std::vector<std::string>{"variable", address}));
    setenv("MORVEN", "", 1);
    activate("MORVEN");
    EXPECT_EQ(recorded(), (std::vector<std::string>{"option", address}));
}

TEST_F(Programs, AddressesOfLocalServerAndRelativePages)
{
    const std::string here = currentDirectory().Text();
    struct Case {
        const char* path;
        std::string file;
        std::string address;
    } cases[] = {
        {"/home/u/a.htm", "/home/u/a.htm", "file:///home/u/a.htm"},
        {"C:/web/index.htm", "C:/web/index.htm", "file:///C:/web/index.htm"},
        {"file:///C:/web/a.htm", "/C:/web/a.htm", "file:///C:/web/a.htm"},
        {"FILE:/home/u/b.htm", "/home/u/b.htm", "FILE:/home/u/b.htm"},
        {"http://host/dir/p.htm", "http://host/dir/p.htm", "http://host/dir/p.htm"},
        {"doc/rel.htm", "", "file://" + here + "/doc/rel.htm"},
        // What a name holds reaches the browser as one argument.
        {"/site/a;b $(touch x) \"q\" `y`.htm", "/site/a;b $(touch x) \"q\" `y`.htm",
         "file:///site/a;b $(touch x) \"q\" `y`.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        pageAt(c.path);
        userOptions().wwwBrowser = command(c.file.empty() ? "R %u" : "R %f %u").c_str();
        activate("MORVEN");
        if (c.file.empty())
            EXPECT_EQ(recorded(), std::vector<std::string>{c.address});
        else
            EXPECT_EQ(recorded(), (std::vector<std::string>{c.file, c.address}));
    }
    // Had a shell read the command, the "$(touch x)" in the last page name would have made this
    // file.
    EXPECT_NE(access("x", F_OK), 0);
}

TEST_F(Programs, AModifiedPageIsSavedOrLeftFirst)
{
    pageAt(path("page.htm").c_str());
    userOptions().wwwBrowser = command("R %u").c_str();
    editor()->modified = 1;
    // The command and the answer are both queued before drain, so the answer is there when the
    // question comes up.
    post(editor(), "MORVEN");
    post(editor(), "CANCEL");   // the question about the modified page
    drain();
    EXPECT_FALSE(showing(256));
    EXPECT_FALSE(started());
    // Declining to save goes on to the browser.
    post(editor(), "MORVEN");
    // The page is not saved, and the browser still gets the address of the file.
    post(editor(), "NO");
    drain();
    EXPECT_EQ(recorded(), std::vector<std::string>{"file://" + path("page.htm")});
}

TEST_F(Programs, TheBusyPictureNamesTheBrowserWhateverTheHoverSetting)
{
    pageAt("/home/u/a.htm");
    userOptions().wwwBrowser = command("R %u").c_str();
    // Other hover texts may depend on iconHelpMessage; this one has to appear with the setting off
    // as well.
    for (int on : {0, 1}) {
        SCOPED_TRACE(on);
        userOptions().iconHelpMessage = on;
        post(editor(), "MORVEN", kActionEnter);
        drain();
        EXPECT_EQ(messageLine(), "HTML Browser");
        // Leaving clears the line, so the second round starts from an empty one.
        post(editor(), "MORVEN", kActionLeave);
        drain();
        EXPECT_EQ(messageLine(), "");
    }
    // Neither hovering nor a double click starts anything.
    post(editor(), "MORVEN", kActionSecondary);
    drain();
    EXPECT_FALSE(started());
}

TEST_F(Programs, NoCommandOrAProgramThatDoesNotStartIsTold)
{
    watchErrors();
    pageAt("/home/u/a.htm");
    // The picture stands between two runs of text, so the caret can be put away from it or right
    // behind it.
    load("<P>text<IMG SRC=\"p.gif\">x</P>");
    userOptions().wwwBrowser = "";
    options->effectiveValues.imageEditor = "";
    // As above, the key that dismisses the error is queued before drain shows it.
    post(editor(), "MORVEN");
    dismissError(editor());
    post(editor(), "EDITIMG");
    dismissError(editor());
    drain();
    // The texts below are read by index, so the test stops here if one of them is missing.
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[0], "WWW Brower is not specified|It can be specified using [Option]-[General] command|");
    EXPECT_EQ(errors()[1], "Image Editor is not specified|It can be specified using [Option]-[General] command|");
    EXPECT_FALSE(started());

    // The caret in text: no picture.
    options->effectiveValues.imageEditor = command("R %f").c_str();
    // The editor command is now valid; only the place of the caret keeps it from being started.
    caretInto("text", 2);
    activate("EDITIMG");
    EXPECT_EQ(messageLine(), "Focus is not on the image");
    EXPECT_EQ(lineColor(), 0xcd2626);
    EXPECT_FALSE(started());

    // A command that cannot start: red, and kept for three seconds.
    for (const char* action : {"MORVEN", "EDITIMG"}) {
        SCOPED_TRACE(action);
        userOptions().wwwBrowser = "/nonexistent/browser %u";
        options->effectiveValues.imageEditor = "/nonexistent/editor %f";
        // The start of the run behind the picture counts as being on the picture.
        caretInto("x", 0);
        activate(action);
        // The message quotes the command as configured, with its %u or %f still in place.
        const std::string failed = std::string(action[0] == 'M' ? "/nonexistent/browser %u" : "/nonexistent/editor %f") +
                                   " failed to execute";
        EXPECT_EQ(messageLine(), failed);
        EXPECT_EQ(lineColor(), 0xcd2626);
        // At 2900 ms an ordinary message is still refused; another 100 ms complete the three
        // seconds, and the next one is shown.
        passTime(2900);
        act().message("ordinary");
        EXPECT_EQ(messageLine(), failed);
        passTime(100);
        act().message("ordinary");
        EXPECT_EQ(messageLine(), "ordinary");
    }
}

// A relative source starts from the page's folder, one with a leading "/" from the server root:
// "/img/p y.gif" becomes "/www/img/p y.gif".
TEST_F(Programs, TheImageEditorGetsThePictureResolvedAgainstThePage)
{
    pageAt("/www/docs/a.htm");
    userOptions().serverRoot = "/www";
    load("<P>a<IMG SRC=\"pics/x.gif\">b<IMG SRC=\"/img/p y.gif\">c</P>");
    struct Case {
        // The text right behind the wanted picture: "b" selects the first one, "c" the second.
        const char* caretRun;
        // A command without %f gets the file added at the end, while %u is replaced by nothing, so
        // "[%u]" arrives as "[]".
        const char* pattern;
        std::vector<std::string> expected;
    } cases[] = {
        {"b", "R %f", {"/www/docs/pics/x.gif"}},
        {"b", "R", {"/www/docs/pics/x.gif"}},
        // The editor is given no address.
        {"b", "R [%u] %f", {"[]", "/www/docs/pics/x.gif"}},
        {"c", "R -e %f", {"-e", "/www/img/p y.gif"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        options->effectiveValues.imageEditor = command(c.pattern).c_str();
        caretInto(c.caretRun, 0);
        activate("EDITIMG");
        EXPECT_EQ(recorded(), c.expected);
    }
    // QLM_IMGEDITOR comes first, unless it is empty.
    options->effectiveValues.imageEditor = command("R option %f").c_str();
    setenv("QLM_IMGEDITOR", command("R variable %f").c_str(), 1);
    activate("EDITIMG");
    EXPECT_EQ(recorded(), (std::vector<std::string>{"variable", "/www/img/p y.gif"}));
    setenv("QLM_IMGEDITOR", "", 1);
    activate("EDITIMG");
    EXPECT_EQ(recorded(), (std::vector<std::string>{"option", "/www/img/p y.gif"}));
}

// The editor command is read from the shared effective values at the time of the command, so a
// change in the dialog counts at once.
TEST_F(Programs, TheImageEditorSetInTheGeneralOptionsIsTheOneStarted)
{
    pageAt("/www/docs/a.htm");
    load("<P>a<IMG SRC=\"x.gif\">b</P>");
    options->effectiveValues.imageEditor = "";
    // The window's copy, made when the window was, plays no part.
    userOptions().imageEditor = "/nonexistent/stale %f";
    activate("GENERAL");
    ASSERT_TRUE(showing(317));
    dialog(317)->setAttribute("IMGEDITOR", "value", command("R set %f").c_str());
    // OK carries the new text into the effective values, which were empty until now.
    press(317, "OK");
    caretInto("b", 0);
    activate("EDITIMG");
    EXPECT_EQ(recorded(), (std::vector<std::string>{"set", "/www/docs/x.gif"}));
}

} // namespace
