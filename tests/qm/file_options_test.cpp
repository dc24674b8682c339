// The File and Network Options dialogs: the document root, image directory
// and path style of the window with the history of roots, and the window's
// proxy.
#include "tool_windows.h"

#include "tez/disp/Box.h"
#include "tez/disp/boxes/Select.h"
#include "w2/wFileDialog.h"

#include <algorithm>
#include <fstream>

namespace {

using namespace shelltest;

// The loop in the roots test compares these texts whole with what errors() collected, so each "|"
// is part of the expected text.
const char kRootRefused[] = "Document root must be an absolute path|with drive name|";
const char kDirRefused[] = "Image directory must be relative|to the document root|";
const char kMissingRoot[] = "Warning: Specified document root directory doesn't exist";
const char kNotUnder[] = "Warning: File is not under the document root";

class FileOptions : public ToolWindowTest {
protected:
    // The system values differ from the roots and directories the tests give the window, so a
    // check can tell which of the two a field was filled from. They are what RESET shows and what
    // an empty answer falls back to.
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        makeDir("site");
        // Only the name is set here and no file is made. A test that wants earlier roots writes
        // the file before its first open().
        options->DocRootHistory = path("roots.hist").c_str();
        options->systemValues.serverRoot = path("site").c_str();
        options->systemValues.imageDirectory = "sysimg";
        options->systemValues.imagePathStyle = 2;
        options->systemValues.httpProxy = "proxy.example:8080";
        watchErrors();
    }
    std::string site() { return path("site"); }

    // An ASSERT inside a helper ends only the helper: if the dialog does not show, the failure is
    // recorded but the calling test still runs its next line.
    void open()
    {
        activate("OPTFILE");
        ASSERT_TRUE(showing(319));
    }
    // The answer posted, with the dismissal of an error box it may show
    // behind it.
    void answer(int number, const char* button, std::vector<std::string> items, bool dismiss = false)
    {
        post(dialog(number), button, kActionActivate, "", std::move(items));
        if (dismiss)
            dismissError(editor());
        drain();
    }
    // The value the path style buttons give ("" for neither).
    std::string pathStyle()
    {
        // rfind with position 0 matches only at the start of the item, and the 10 skipped
        // characters are "PATHSTYLE=", so "PATHSTYLE=2" gives "2".
        for (const std::string& item : formItems(319)) {
            if (item.rfind("PATHSTYLE=", 0) == 0)
                return item.substr(10);
        }
        return "";
    }
    // The history, newest first.
    std::vector<std::string> history()
    {
        // The texts are copied out of the linked list, so a snapshot taken before an answer can
        // still be compared after the program has rearranged its entries.
        std::vector<std::string> out;
        for (const TextEntry* e = act().docRootHistory; e; e = e->next)
            out.push_back(e->text.Text());
        return out;
    }
    // The message line cleared and no longer kept.
    void clearMessage()
    {
        // The flag goes first, because a kept message holds its place against a later one. Without
        // this, the warning of one case could still stand in the line when the next case is
        // checked.
        editor()->keepFlag = 0;
        act().message("");
    }
    // The file dialog's directory in the program's form, without a final
    // "/".
    std::string directoryOf(int number)
    {
        // A missing dialog, or one whose window is no wFileDialog, gives the marker text and so
        // fails the comparison instead of crashing on a null pointer.
        auto* fd = dialog(number) ? dynamic_cast<wFileDialog*>(dialog(number)->root()->window) : nullptr;
        std::string d = fd ? fd->directory() : "(no file dialog)";
        // Separators are unified before the end is trimmed, so one test for "/" is enough: "\img\"
        // becomes "/img". The size check leaves a lone "/" as it is.
        std::replace(d.begin(), d.end(), '\\', '/');
        if (d.size() > 1 && d.back() == '/')
            d.pop_back();
        return d;
    }
};

TEST_F(FileOptions, OpeningShowsTheWindowsValuesAndTheRootsChoices)
{
    userOptions().serverRoot = site().c_str();
    userOptions().imageDirectory = "pics";
    userOptions().imagePathStyle = 2;
    open();
    EXPECT_EQ(field(319, "ROOT"), site());
    EXPECT_EQ(field(319, "IMAGEDIR"), "pics");
    EXPECT_EQ(pathStyle(), "2");
    EXPECT_STREQ(dialog(319)->pendingAction, "OPTFILE");
    // OK unchanged keeps the values; the dialog closes.
    press(319, "OK");
    EXPECT_FALSE(showing(319));
    EXPECT_STREQ(userOptions().serverRoot, site().c_str());
    EXPECT_STREQ(userOptions().imageDirectory, "pics");
    EXPECT_EQ(userOptions().imagePathStyle, 2);
    // A style that is neither button leaves the buttons as they were.
    userOptions().imagePathStyle = 7;
    open();
    EXPECT_EQ(pathStyle(), "2");
}

TEST_F(FileOptions, RootsAreAcceptedOrRefused)
{
    Frame* w = editor();
    // The page lies directly in site(), so of the accepted roots only site() itself, "/" and the
    // empty one, which falls back to the system root site(), have it under them.
    w->fullPath = (site() + "/page.htm").c_str();
    // The refused cases leave the loop early, so their newRoot, newDir, warning and under are
    // placeholders that are not compared.
    struct Case {
        std::string root, dir;
        const char* error;      // the error box, or null when applied
        std::string newRoot;    // the window's root afterwards
        std::string newDir;
        const char* warning;    // the message line afterwards (the first
                                // warning is kept over the second)
        bool under;             // the page lies under the new root
    } cases[] = {
        {site() + "/", "img/", nullptr, site(), "img", "", true},
        {"C:", "", nullptr, "C:", "sysimg", kNotUnder, false},
        {"c:\\", "", nullptr, "c:", "sysimg", kNotUnder, false},
        {"C:\\www\\", "a\\b", nullptr, "C:/www", "a/b", kMissingRoot, false},
        {"/nowhere/www", "", nullptr, "/nowhere/www", "sysimg", kMissingRoot, false},
        {"\\nowhere\\www", "", nullptr, "/nowhere/www", "sysimg", kMissingRoot, false},
        {"", "img", nullptr, site(), "img", "", true},
        {"/", "", nullptr, "/", "sysimg", "", true},
        {"www", "", kRootRefused, "", "", nullptr, false},
        {"C:www", "", kRootRefused, "", "", nullptr, false},
        {"./site", "", kRootRefused, "", "", nullptr, false},
        {site(), "/img", kDirRefused, "", "", nullptr, false},
        {site(), "C:/img", kDirRefused, "", "", nullptr, false},
        {site(), "c:\\img", kDirRefused, "", "", nullptr, false},
        {"www", "/img", kRootRefused, "", "", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root + " | " + c.dir);
        // An accepted case overwrites these, so they are set anew each round. "/before" and
        // "before" equal no expected result, which makes an unwanted change or a missing one
        // visible.
        userOptions().serverRoot = "/before";
        userOptions().imageDirectory = "before";
        userOptions().imagePathStyle = 2;
        open();
        // Taken after open(), since opening already puts the window's root at the front. What is
        // compared later is then the effect of the answer alone.
        const std::vector<std::string> roots = history();
        clearMessage();
        errors().clear();
        // The posted style 1 differs from the 2 set above, so the style also shows whether the
        // answer was applied: refused answers leave 2, accepted ones give 1.
        answer(319, "OK", {"ROOT=" + c.root, "IMAGEDIR=" + c.dir, "PATHSTYLE=1"}, c.error != nullptr);
        if (c.error) {
            // Exactly one error is expected. For "www" with "/img" both fields are wrong, yet only
            // the root's error appears.
            EXPECT_EQ(errors(), std::vector<std::string>{c.error});
            EXPECT_TRUE(showing(319));
            EXPECT_STREQ(dialog(319)->pendingAction, "OPTFILE");
            EXPECT_STREQ(userOptions().serverRoot, "/before");
            EXPECT_STREQ(userOptions().imageDirectory, "before");
            EXPECT_EQ(userOptions().imagePathStyle, 2);
            EXPECT_EQ(history(), roots);
            // A refused answer leaves the dialog up, so it is cancelled here and the next case
            // opens it afresh.
            answer(319, "CANCEL", {});
            EXPECT_FALSE(showing(319));
            continue;
        }
        EXPECT_TRUE(errors().empty());
        EXPECT_FALSE(showing(319));
        // Backslashes turn into "/" and a final separator goes: "C:\www\" is stored as "C:/www"
        // and "c:\" as "c:", with the drive letter's case kept. "/" alone stays "/".
        EXPECT_EQ(userOptions().serverRoot.Text(), c.newRoot);
        EXPECT_EQ(userOptions().imageDirectory.Text(), c.newDir);
        EXPECT_EQ(userOptions().imagePathStyle, 1);
        EXPECT_EQ(messageLine(), c.warning);
        // A warning is kept for its three seconds.
        EXPECT_EQ(w->keepFlag, *c.warning ? 1 : 0);
        EXPECT_EQ(w->underRoot, c.under ? 1 : 0);
        // A root the page does not lie under is stored in the options all the same, but the canvas
        // then has no document root. "C:" is such a case.
        EXPECT_EQ(canvas()->documentRoot().Text(), c.under ? c.newRoot : "");
        // An empty answer does not enter the fallback root in the history, so the root put there
        // by open() is still in front.
        EXPECT_EQ(history().front(), c.root.empty() ? "/before" : c.newRoot);
    }
}

TEST_F(FileOptions, HelpResetAndCancelApplyNothing)
{
    // None of these equals its system value, so the checks after RESET and after CANCEL cannot
    // pass by mixing the two sets up.
    userOptions().serverRoot = "/mine";
    userOptions().imageDirectory = "pics";
    userOptions().imagePathStyle = 1;
    makeDir("help/custom");
    write("help/custom/file.htm", "<TITLE>File options</TITLE>");
    open();
    answer(319, "HELP", {});
    ASSERT_NE(act().helpLast, nullptr);
    EXPECT_EQ(std::string(act().helpLast->url), path("help/custom/file.htm"));
    // Neither help nor an ID of no meaning here closes the dialog.
    answer(319, "SOMETHING", {});
    EXPECT_TRUE(showing(319));
    answer(319, "RESET", {});
    EXPECT_TRUE(showing(319));
    // RESET fills only the form from the system values. The window's own options stay as they
    // were, which the checks after CANCEL confirm.
    EXPECT_EQ(field(319, "ROOT"), site());
    EXPECT_EQ(field(319, "IMAGEDIR"), "sysimg");
    EXPECT_EQ(pathStyle(), "2");
    EXPECT_STREQ(dialog(319)->pendingAction, "OPTFILE");
    answer(319, "CANCEL", {});
    EXPECT_FALSE(showing(319));
    EXPECT_STREQ(userOptions().serverRoot, "/mine");
    EXPECT_STREQ(userOptions().imageDirectory, "pics");
    EXPECT_EQ(userOptions().imagePathStyle, 1);
}

TEST_F(FileOptions, BrowseFillsTheRootAndCancelChangesNothing)
{
    userOptions().serverRoot = "/mine";
    open();
    // The chooser's answer is posted before BROWSE waits for it.
    post(dialog(319), "BROWSE");
    // The chooser's answer goes to the editor window and not to dialog 319, both here and for the
    // OK below.
    post(editor(), "CANCEL");
    drain();
    EXPECT_EQ(field(319, "ROOT"), "/mine");
    EXPECT_FALSE(showing(265));
    EXPECT_STREQ(dialog(319)->pendingAction, "OPTFILE");
    post(dialog(319), "BROWSE");
    post(editor(), "OK", kActionActivate, "", {"file=" + site()});
    drain();
    EXPECT_EQ(field(319, "ROOT"), site());
    // BROWSE changes only the field. The window's root follows with the OK of the options dialog.
    EXPECT_STREQ(userOptions().serverRoot, "/mine");
    EXPECT_STREQ(dialog(319)->pendingAction, "OPTFILE");
    press(319, "OK");
    EXPECT_STREQ(userOptions().serverRoot, site().c_str());
}

TEST_F(FileOptions, TheHistoryStartsFromItsFileAndMovesEachRootToTheFront)
{
    const std::string longLine(2000, 'x');
    write("roots.hist", "/a\n/SITE\n\n" + longLine + "\n/crlf\r\n/a\n");
    userOptions().serverRoot = "/site";
    open();
    // "/SITE" equals the window's "/site" without regard to case, so only the latter remains, in
    // front. Other lines are taken as they come: the blank one and the second "/a" stay, the "\r"
    // goes, and the 2000 characters arrive as pieces of 1023 and 977.
    const std::vector<std::string> read = {"/site", "/a", "", longLine.substr(0, 1023), longLine.substr(1023),
                                           "/crlf", "/a"};
    EXPECT_EQ(history(), read);
    // Opening again without OK: the window's root only once, in front.
    answer(319, "CANCEL", {});
    open();
    EXPECT_EQ(history(), read);
    // An accepted root moves to the front, its older equal entry going.
    answer(319, "OK", {"ROOT=/A/", "IMAGEDIR=", "PATHSTYLE=1"});
    // "/A/" loses its final "/" and then equals both "/a" entries without regard to case. Both go,
    // so the seven entries become six.
    EXPECT_EQ(history(), (std::vector<std::string>{"/A", "/site", "", longLine.substr(0, 1023),
                                                    longLine.substr(1023), "/crlf"}));
    // The end of the run keeps the first five.
    act().saveState();
    std::ifstream saved(path("roots.hist"));
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(saved, line))
        lines.push_back(line);
    // The blank entry counts among the five, so "/crlf", the sixth, is the one dropped.
    EXPECT_EQ(lines, (std::vector<std::string>{"/A", "/site", "", longLine.substr(0, 1023), longLine.substr(1023)}));
}

TEST_F(FileOptions, AMissingHistoryFileGivesTheRootAlone)
{
    userOptions().serverRoot = "/site";
    open();
    EXPECT_EQ(history(), std::vector<std::string>{"/site"});
}

TEST_F(FileOptions, ChoicesKeepQuotesAndMarkupInADirectory)
{
    // A quote, "<" or "&" put unescaped into markup could cut a value short or start a tag, so one
    // root holds all three.
    write("roots.hist", "/we\"b<1> & x\n/plain\n");
    userOptions().serverRoot = "/site";
    open();
    auto* list = dynamic_cast<Select*>(box(dialog(319), "ROOT"));
    ASSERT_NE(list, nullptr);
    const std::vector<std::string> expected = {"/site", "/we\"b<1> & x", "/plain"};
    // The loop below indexes options 0 to 2, so a wrong count has to end the test here.
    ASSERT_EQ(list->optionCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->option(i).text.Text(), expected[size_t(i)]);
        // The text shown and the value reported for a choice are checked separately, since either
        // could be damaged alone.
        EXPECT_EQ(list->reportedValue(i).Text(), expected[size_t(i)]);
        EXPECT_EQ(list->option(i).selected, i == 0 ? 1 : 0);
    }
}

TEST_F(FileOptions, TheFileDialogsFollowTheRootAndImageDirectory)
{
    editor();
    // Both dialogs are opened once and closed again, so that they exist when directoryOf() looks
    // at them. Otherwise it would give only its marker text.
    act().openDialog(257);
    act().openDialog(260);
    act().closeDialog(257);
    act().closeDialog(260);
    makeDir("site/img");
    struct Case {
        std::string root, dir;
        std::string documents, images;
    } cases[] = {
        // With an empty root the image dialog gets "/" and the directory
        // as answered; the document dialog keeps its directory.
        {"", "img", "(kept)", "/img"},
        {site(), "img", site(), site() + "/img"},
        {site(), "", site(), site()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root + " | " + c.dir);
        // Read before the answer is given, because "(kept)" means the same directory as at this
        // moment, whatever the case before left.
        const std::string documentsBefore = directoryOf(257);
        open();
        answer(319, "OK", {"ROOT=" + c.root, "IMAGEDIR=" + c.dir, "PATHSTYLE=1"});
        ASSERT_FALSE(showing(319));
        EXPECT_EQ(directoryOf(257), c.documents == "(kept)" ? documentsBefore : c.documents);
        // With an empty image directory the dialog is expected at the root itself, although the
        // window's option falls back to "sysimg".
        EXPECT_EQ(directoryOf(260), c.images);
    }
}

class NetworkOptions : public FileOptions {};

TEST_F(NetworkOptions, TheProxyOfTheWindowOnly)
{
    Frame* first = editor();
    // The option and the canvas each hold the proxy, so both are set to the same start here, and
    // both are checked after every answer.
    first->userOptions.httpProxy = "old:3128";
    first->setProxy("CANVAS", "old:3128");
    Frame* second = frame("Clone#1", nullptr);
    ASSERT_EQ(buildMainWindow(act(), second), 0);
    second->initState();
    // The second window is the control: its proxy must still be "other:80" after each answer given
    // for the first.
    second->userOptions.httpProxy = "other:80";
    second->setProxy("CANVAS", "other:80");
    act().current = first;
    auto canvasOf = [](Frame* f) { return static_cast<Box*>(box(f, "CANVAS")); };
    struct Case {
        std::vector<std::string> answer;
        // In the first case each backslash becomes "/". In the second two items compete and the
        // later one counts.
        const char* proxy;
    } cases[] = {
        {{"HTTPPROXY=http:\\\\cache\\x:81"}, "http://cache/x:81"},
        {{"httpproxy=first", "HTTPPROXY=last:1"}, "last:1"},
        // Empty or missing: the system configuration's proxy, not none.
        {{"HTTPPROXY="}, "proxy.example:8080"},
        {{}, "proxy.example:8080"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proxy);
        activate("NETWORK");
        ASSERT_TRUE(showing(320));
        EXPECT_EQ(field(320, "HTTPPROXY"), first->userOptions.httpProxy.Text());
        EXPECT_STREQ(dialog(320)->pendingAction, "NETWORK");
        answer(320, "OK", c.answer);
        EXPECT_FALSE(showing(320));
        EXPECT_STREQ(first->userOptions.httpProxy, c.proxy);
        EXPECT_STREQ(canvasOf(first)->proxy(), c.proxy);
        EXPECT_STREQ(second->userOptions.httpProxy, "other:80");
        EXPECT_STREQ(canvasOf(second)->proxy(), "other:80");
    }
}

TEST_F(NetworkOptions, HelpAndResetShowAndCancelKeepsTheWindowsProxy)
{
    userOptions().httpProxy = "mine:1";
    makeDir("help/custom");
    write("help/custom/network.htm", "<TITLE>Network options</TITLE>");
    activate("NETWORK");
    answer(320, "HELP", {});
    ASSERT_NE(act().helpLast, nullptr);
    EXPECT_EQ(std::string(act().helpLast->url), path("help/custom/network.htm"));
    answer(320, "RESET", {});
    EXPECT_TRUE(showing(320));
    // The system proxy appears in the field only. The window still holds "mine:1", as the check
    // after CANCEL shows.
    EXPECT_EQ(field(320, "HTTPPROXY"), "proxy.example:8080");
    EXPECT_STREQ(dialog(320)->pendingAction, "NETWORK");
    answer(320, "CANCEL", {});
    EXPECT_FALSE(showing(320));
    EXPECT_STREQ(userOptions().httpProxy, "mine:1");
}

} // namespace
