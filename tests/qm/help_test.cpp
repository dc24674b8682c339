// The help viewer with the help pages of the tree and of a test folder:
// pages shown and recorded, anchors, links followed as they stand, the
// "Can't open" page, going back, the Window History list; and the error
// window that collects syntax error reports.
#include "shell_fixture.h"

#include <os2.h>

#include "os2/host/headless.h"
#include "support/tempdir.h"
#include "support/test_output.h"
#include "tez/base/Conf.h"
#include "tez/base/Elem.h"
#include "tez/disp/Box.h"
#include "w2/wTop.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace shelltest;

const std::string kTreeHelp = std::string(QLM_TEST_DATA_DIR) + "/../../src/cmd/qm/tree/QM/help";

class HelpViewer : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(dir.ok());
        options->helpPath = kTreeHelp.c_str();
    }
    // The text of the viewer's page, as the canvas writes it back.
    std::string page()
    {
        if (!act().helpViewer)
            return "(no viewer)";
        std::unique_ptr<char[]> text(act().helpViewer->getContent(1, "CANVAS"));
        return text ? text.get() : "";
    }
    std::vector<std::string> history()
    {
        std::vector<std::string> out;
        const HelpEntry* previous = nullptr;
        for (const HelpEntry* e = act().helpFirst; e; previous = e, e = e->next) {
            EXPECT_EQ(e->previous, previous);   // well formed both ways
            out.push_back(e->url.Text());
        }
        EXPECT_EQ(act().helpLast, previous);
        return out;
    }
    void mkdirs(const char* name) { mkdir(dir.file(name).c_str(), 0755); }
    qlmtest::TempDir dir;
};

TEST_F(HelpViewer, ShowsATreePageAndRecordsItWithItsTitle)
{
    frame();
    act().applicationStyle = builtinText("application.sl");
    act().renderStyle = builtinText("render.sl");
    act().Index(nullptr);
    MyDisp* viewer = act().helpViewer;
    ASSERT_NE(viewer, nullptr);
    EXPECT_STREQ(viewer->name, "HelpViewer");
    EXPECT_EQ(viewer->visible, 1);
    EXPECT_EQ(viewer->parentDisplay(), nullptr);
    EXPECT_STREQ(viewer->root()->title, "HELP Viewer");
    EXPECT_STREQ(viewer->root()->klass, "dialogInputless");
    for (const char* id : {"HELPEXIT", "HELPHISTORY", "HELPBACK", "INDEX", "CANVAS"})
        EXPECT_NE(box(viewer, id), nullptr) << id;
    EXPECT_EQ(history(), std::vector<std::string>{kTreeHelp + "/index.htm"});
    EXPECT_STREQ(act().helpLast->title, "Quillmere Help: Contents");
    // The canvas keeps the page's directory as its base.
    EXPECT_EQ(std::string(viewer->getBaseUrl("CANVAS")), kTreeHelp + "/");
    EXPECT_NE(page().find("Product information"), std::string::npos);

    // PRODUCT, ERRHELP: the pages the shell names are in the tree.
    act().Product(nullptr);
    act().Errhelp(nullptr);
    for (const char* name : {"dialog/d_hinfo.htm", "dialog/d_vsrc.htm", "dialog/d_m_hist.htm"})
        act().showHelp(name, 1, 0);
    const std::vector<std::string> shown = history();
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[1], kTreeHelp + "/README.htm");
    EXPECT_EQ(shown[2], kTreeHelp + "/dialog/errorwin.htm");
    for (const HelpEntry* e = act().helpFirst; e; e = e->next)
        EXPECT_GT(e->title.Length(), 0) << e->url;   // each page has a title, none failed
    EXPECT_EQ(page().find("Can't open"), std::string::npos);

    // The index, which a user sees first.
    act().Index(nullptr);
    act().helpViewer->show();
    const int idle = window->addIdle([](int, void* data) { static_cast<wAppl*>(data)->quit(); }, window.get());
    window->run();
    window->removeIdle(idle);
    os2::Surface shot;
    ASSERT_TRUE(hl::windowPixels(viewer->root()->window->frameHwnd(), &shot));
    ASSERT_TRUE(hl::writePng(shot, qlmtest::testOutputPath("qm-help-viewer.png")));
}

// Every help page the shell's code names ("folder/page.htm", perhaps with
// "#anchor") is read from the sources, so a HELP button added without its
// page fails here; each must open from the installed tree with its title,
// and a named anchor must be in the page.
TEST_F(HelpViewer, EveryPageTheShellNamesIsInstalled)
{
    namespace fs = std::filesystem;
    const std::string installed = std::string(QLM_BINARY_DIR) + "/qm/QM/help";
    options->helpPath = installed.c_str();
    const std::regex reference("\"([A-Za-z0-9_]+/[A-Za-z0-9_]+\\.htm)(#([A-Za-z0-9_]+))?\"");
    std::map<std::string, std::set<std::string>> anchorsOf;
    for (const auto& entry : fs::recursive_directory_iterator(std::string(QLM_TEST_DATA_DIR) + "/../../src/cmd/qm")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h")
            continue;
        std::ifstream in(entry.path());
        const std::string code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator m(code.begin(), code.end(), reference), end; m != end; ++m) {
            std::set<std::string>& anchors = anchorsOf[(*m)[1]];
            if ((*m)[3].matched)
                anchors.insert((*m)[3]);
        }
    }
    ASSERT_FALSE(anchorsOf.empty());
    ASSERT_NE(anchorsOf.count("dialog/d_find.htm"), 0u);   // the scan sees the handlers' names

    frame();
    for (const auto& [name, anchors] : anchorsOf) {
        SCOPED_TRACE(name);
        const HelpEntry* before = act().helpLast;
        act().showHelp(name.c_str(), 1, 0);
        ASSERT_NE(act().helpLast, before) << "no page";
        EXPECT_EQ(std::string(act().helpLast->url), installed + "/" + name);
        EXPECT_GT(act().helpLast->title.Length(), 0);
        std::ifstream in(installed + "/" + name);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        for (std::string anchor : anchors) {
            std::transform(anchor.begin(), anchor.end(), anchor.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            EXPECT_NE(text.find("name=\"" + anchor + "\""), std::string::npos) << "#" << anchor;
        }
    }
}

TEST_F(HelpViewer, TheViewerStyleComesFromItsFileElseBuiltIn)
{
    frame();
    for (bool file : {false, true}) {
        SCOPED_TRACE(file);
        qlmtest::TempDir style;
        if (file)
            style.write("viewer.sl", "h1.vertmargin: 99\n");
        options->ctypeMlPath = style.path().c_str();
        delete act().helpViewer;
        act().Index(nullptr);
        auto* canvas = static_cast<Box*>(box(act().helpViewer, "CANVAS"));
        ASSERT_NE(canvas, nullptr);
        ASSERT_NE(canvas->styleTable(), nullptr);
        EXPECT_STREQ(canvas->styleTable()->Get("h1.vertmargin"), file ? "99" : "8");
    }
}

TEST_F(HelpViewer, AnchorsLinksAndRepeats)
{
    options->helpPath = dir.path().c_str();
    mkdirs("create");
    mkdirs("dialog");
    dir.write("create/link.htm", "<TITLE>Links</TITLE><P>top<P><A NAME=net>net</A>");
    dir.write("dialog/a.htm", "<TITLE>A</TITLE><A HREF=other.htm>other</A>");
    dir.write("dialog/other.htm", "<TITLE>Other</TITLE><P>other page");
    Frame* main = frame();
    // The page and the anchor: the history holds the address without it.
    act().showHelp("create/link.htm#net", 1, 0);
    EXPECT_EQ(history(), std::vector<std::string>{dir.path() + "/create/link.htm"});
    // A link followed in dialog/a.htm resolves against it.
    act().showHelp("dialog/a.htm", 1, 0);
    act().showHelp("other.htm", 1, 1);
    EXPECT_EQ(history().back(), dir.path() + "/dialog/other.htm");
    EXPECT_STREQ(act().helpLast->title, "Other");
    // The same page twice: two records.
    act().showHelp("dialog/other.htm", 1, 0);
    EXPECT_EQ(history().size(), 4u);
    EXPECT_EQ(history()[2], history()[3]);
    // "#name" scrolls the window it came from and records nothing; the
    // viewer keeps its page.
    const std::string before = page();
    act().current = main;
    act().showHelp("#net", 1, 0);
    act().current = act().helpViewer;
    act().showHelp("#top", 1, 0);
    EXPECT_EQ(history().size(), 4u);
    EXPECT_EQ(page(), before);
}

TEST_F(HelpViewer, NamesThatGiveNoPage)
{
    options->helpPath = dir.path().c_str();
    mkdirs("dialog");
    dir.write("ok.htm", "<TITLE>OK</TITLE><P>fine");
    frame();
    act().showHelp("ok.htm", 1, 0);
    const std::string shownBase = act().helpViewer->getBaseUrl("CANVAS").Text();
    struct Case {
        const char* name;
        int asIs;
        std::string shown;   // "" : the page stays
    } cases[] = {
        {"missing.htm", 0, dir.path() + "/missing.htm"},
        {"dialog", 0, dir.path() + "/dialog"},
        {"dialog/", 0, dir.path() + "/dialog/"},
        {"http://host/page.htm", 0, "http://host/page.htm"},
        {"a\"<b>&.htm", 0, dir.path() + "/a&quot;&lt;b&gt;&amp;.htm"},
        {"missing.htm#x", 0, dir.path() + "/missing.htm"},
        {"", 0, ""},
        {"#", 0, ""},
        {"#nowhere", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        act().helpViewer->hide();
        const std::string before = page();
        act().showHelp(c.name, 1, c.asIs);
        if (c.shown.empty()) {
            EXPECT_EQ(page(), before);
        } else {
            EXPECT_NE(page().find("Can't open " + c.shown), std::string::npos) << page();
            EXPECT_EQ(act().helpViewer->visible, 1);
        }
        // Neither the history nor the base URL moves.
        EXPECT_EQ(history(), std::vector<std::string>{dir.path() + "/ok.htm"});
        EXPECT_EQ(std::string(act().helpViewer->getBaseUrl("CANVAS")), shownBase);
    }
    act().showHelp(nullptr, 1, 0);
    EXPECT_EQ(history().size(), 1u);
}

TEST_F(HelpViewer, BackAndExit)
{
    options->helpPath = dir.path().c_str();
    for (const char* name : {"a.htm", "b.htm", "c.htm"})
        dir.write(name, std::string("<TITLE>") + name + "</TITLE><P>page " + name);
    frame();
    // Nothing, or one page: BACK does nothing.
    act().Helpback(nullptr);
    EXPECT_EQ(act().helpViewer, nullptr);
    act().showHelp("a.htm", 1, 0);
    act().Helpback(nullptr);
    EXPECT_EQ(history(), std::vector<std::string>{dir.path() + "/a.htm"});
    // A, B, C: B is shown again and the history is A, B.
    act().showHelp("b.htm", 1, 0);
    act().showHelp("c.htm", 1, 0);
    act().Helpback(nullptr);
    EXPECT_EQ(history(), (std::vector<std::string>{dir.path() + "/a.htm", dir.path() + "/b.htm"}));
    EXPECT_NE(page().find("page b.htm"), std::string::npos);
    // Back to a page that is gone: a shorter history, still well formed.
    std::remove(dir.file("a.htm").c_str());
    act().Helpback(nullptr);
    EXPECT_EQ(history(), std::vector<std::string>{});
    EXPECT_NE(page().find("Can't open"), std::string::npos);
    act().showHelp("c.htm", 1, 0);
    EXPECT_EQ(history(), std::vector<std::string>{dir.path() + "/c.htm"});
    // HELPEXIT hides the viewer; the next page shows it again.
    act().Helpexit(nullptr);
    EXPECT_EQ(act().helpViewer->visible, 0);
    act().showHelp("b.htm", 1, 0);
    EXPECT_EQ(act().helpViewer->visible, 1);
}

// What the Window History list held, seen as its window goes.
struct Listed {
    std::vector<std::string> values, labels;
    std::string title, klass;
    Display* parent = nullptr;
};
Listed listed;

TEST_F(HelpViewer, TheWindowHistoryListsThePagesAndReopensOne)
{
    options->helpPath = dir.path().c_str();
    dir.write("a.htm", "<TITLE>A &amp; &lt;B&gt;</TITLE><P>page a");
    dir.write("b.htm", "<TITLE>B</TITLE><P>page b");
    dir.write("q\"><x.htm", "<TITLE>Q</TITLE><P>page q");
    Frame* main = frame();
    act().showHelp("a.htm", 1, 0);
    act().showHelp("b.htm", 1, 0);
    act().showHelp("q\"><x.htm", 1, 0);
    const std::vector<std::string> before = history();
    listed = Listed();
    MyDisp::setDestroyWatcher(
        [](MyDisp* w, void*) {
            if (w->name.Compare("HelpHistory") != 0)
                return;
            listed.title = w->root()->title.Text();
            listed.klass = w->root()->klass.Text();
            listed.parent = w->parentDisplay();
            for (ElemBase* o = w->getContentNodes(1, "INPUT"); o; o = o->next) {
                listed.values.push_back(static_cast<ElemOPTION*>(o)->value.Text());
                listed.labels.push_back(o->firstChild ? static_cast<ElemCDATA*>(o->firstChild)->text.Text() : "");
            }
        },
        nullptr);
    // A choice shows the page without recording it and keeps the dialog;
    // so does a double click in the list; other events are ignored; CLOSE
    // ends it.
    post(main, "OK", kActionActivate, "", {"INPUT=" + dir.path() + "/a.htm"});
    post(main, "INPUT", kActionSecondary, "", {dir.path() + "/b.htm"});
    post(main, "HELP");
    post(main, "ok", kActionActivate, "", {"INPUT="});
    post(main, "close");
    post(main, "AFTER");
    act().Helphistory(nullptr);
    MyDisp::setDestroyWatcher(nullptr, nullptr);
    EXPECT_EQ(listed.title, "Window History");
    EXPECT_EQ(listed.klass, "dialogInputlessAppModal");
    EXPECT_EQ(listed.parent, act().helpViewer);
    // One OPTION per page, whatever its URL holds; the title as text.
    EXPECT_EQ(listed.values, before);
    EXPECT_EQ(listed.labels, (std::vector<std::string>{"A & <B>", "B", "Q"}));
    EXPECT_EQ(history(), before);
    EXPECT_NE(page().find("page b"), std::string::npos);
    EXPECT_EQ(act().helpHistoryWindow, nullptr);
    ASSERT_EQ(engine->count, 1);
    EXPECT_STREQ(engine->nextAction()->id, "AFTER");
}

class ErrorWindow : public ShellTest {
protected:
    std::string reports()
    {
        if (!act().errorWindow)
            return "(no window)";
        std::unique_ptr<char[]> text(act().errorWindow->getContent(1, "errwin"));
        return text ? text.get() : "";
    }
};

TEST_F(ErrorWindow, ReportsAccumulateUntilCleared)
{
    frame();
    act().showSyntaxErrors("");
    act().showSyntaxErrors(nullptr);
    EXPECT_EQ(act().errorWindow, nullptr);
    act().showSyntaxErrors("line 1: <B> without end\n");
    MyDisp* w = act().errorWindow;
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->name, "ErrorWin");
    EXPECT_STREQ(w->root()->title, "Error Window");
    EXPECT_STREQ(w->root()->klass, "dialogInputless");
    EXPECT_EQ(w->parentDisplay(), nullptr);
    EXPECT_EQ(w->visible, 1);
    act().showSyntaxErrors("line 2: & \"x\"\n");
    std::string text = reports();
    EXPECT_EQ(occurrences(text, "---- HTML Syntax error ----"), 2u);
    const size_t first = text.find("line 1: &lt;B&gt; without end");
    const size_t second = text.find("line 2: &amp; &quot;x&quot;");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(first, second);

    // Closed, the reports stay and the next one shows them all.
    act().Errclose(nullptr);
    EXPECT_EQ(w->visible, 0);
    act().showSyntaxErrors("line 3: third\n");
    EXPECT_EQ(w->visible, 1);
    EXPECT_EQ(occurrences(reports(), "---- HTML Syntax error ----"), 3u);
    // Cleared, only what comes next.
    act().Errclear(nullptr);
    EXPECT_EQ(occurrences(reports(), "---- HTML Syntax error ----"), 0u);
    act().showSyntaxErrors("line 4: fourth\n");
    text = reports();
    EXPECT_EQ(occurrences(text, "---- HTML Syntax error ----"), 1u);
    EXPECT_NE(text.find("line 4: fourth"), std::string::npos);
    EXPECT_EQ(act().errorWindow, w);   // one window for the run

    // Its buttons reach the handlers from the window itself.
    options->helpPath = kTreeHelp.c_str();
    post(w, "ERRHELP");
    post(w, "ERRCLOSE");
    dispatchAll();
    EXPECT_EQ(w->visible, 0);
    ASSERT_NE(act().helpLast, nullptr);
    EXPECT_EQ(std::string(act().helpLast->url), kTreeHelp + "/dialog/errorwin.htm");
}

} // namespace
