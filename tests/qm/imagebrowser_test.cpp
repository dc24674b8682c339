// The image browser through the dispatcher: folders of small fixture
// pictures listed as pages, the history, and the actions on one picture.
#include "tool_windows.h"

#include "cmd/qm/FileLister.h"
#include "support/test_output.h"
#include "w2/wTop.h"

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <os2.h>

#include <cstdlib>
#include <cstring>

namespace shelltest {
namespace {

class ImageBrowserTest : public ToolWindowTest {
protected:
    MyDisp* him() { return act().imageBrowser; }
    // The window opened on the folder (the history file names it).
    void openOn(const std::string& folder)
    {
        write("him.hist", folder + "\n");
        post(editor(), "HIM");
        drain();
    }
    std::string canvas() { return contentOf(him(), "HIMCANVAS"); }
    void toBrowser(const char* id, int kind = kActionActivate, const char* value = "",
                   std::vector<std::string> args = {})
    {
        post(him(), id, kind, value, std::move(args));
        drain();
    }
    // The action, then the answer its nested wait takes.
    void answered(const char* id, const char* value, const char* answer, std::vector<std::string> items = {})
    {
        post(him(), id, kActionActivate, value);
        post(him(), answer, kActionActivate, "", std::move(items));
        drain();
    }
};

TEST_F(ImageBrowserTest, AThumbnailPageHasTheCellsTheNamesAndTheFittedSizes)
{
    makeDir("p");
    struct Fit {
        const char* name;
        int w, h;
        const char* shown;
    } fits[] = {{"a.xbm", 200, 100, "height=\"40\" width=\"80\""}, {"b.xbm", 100, 200, "height=\"80\" width=\"40\""},
                {"c.xbm", 300, 2, "height=\"1\" width=\"80\""},    {"d.xbm", 80, 80, "height=\"80\" width=\"80\""},
                {"e.xbm", 12, 7, "height=\"7\" width=\"12\""},     {"f.xbm", 1, 300, "height=\"80\" width=\"1\""},
                {"g.xbm", 90, 90, "height=\"80\" width=\"80\""}};
    for (const Fit& f : fits)
        xbm("p/" + std::string(f.name), f.w, f.h);
    openOn(path("p"));
    ASSERT_NE(him(), nullptr);
    EXPECT_TRUE(him()->visible);
    const std::string page = canvas();
    // Seven entries: two rows of five cells, the last three empty.
    EXPECT_NE(page.find("id=\"__C9\""), std::string::npos) << page;
    EXPECT_EQ(page.find("__C10"), std::string::npos);
    for (const Fit& f : fits) {
        SCOPED_TRACE(f.name);
        const std::string file = path("p/") + f.name;
        const std::string cell = flat(him()->getContent(1, ("__C" + std::to_string(&f - fits)).c_str()));
        EXPECT_NE(cell.find("href=\"" + file + "\""), std::string::npos) << cell;
        EXPECT_NE(cell.find(f.shown), std::string::npos) << cell;
        EXPECT_NE(cell.find(std::string("</A><BR>") + f.name), std::string::npos) << cell;
    }
    // The focus on a link shows its picture's information.
    toBrowser("HIMCANVAS", kActionElementPath, path("p/g.xbm").c_str());
    EXPECT_EQ(fieldOf(him(), "FILENAME"), "       g.xbm");
    EXPECT_EQ(fieldOf(him(), "IMAGESIZE"), "  90x90");
    EXPECT_EQ(fieldOf(him(), "PAGE"), "  1/1");
    EXPECT_TRUE(disabled(him(), "HIMPREV"));
    EXPECT_TRUE(disabled(him(), "HIMNEXT"));
    // The built-in window has no FILESIZE field: nothing shows the bytes.
    EXPECT_EQ(fieldOf(him(), "FILESIZE"), "");
}

TEST_F(ImageBrowserTest, PagesTurnWithinTheirEndsAndTheModeKeepsThePage)
{
    makeDir("p");
    for (int i = 0; i < 12; ++i)
        xbm("p/i" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".xbm", 10, 10);
    options->maxImageNum = 5;
    openOn(path("p"));
    EXPECT_EQ(fieldOf(him(), "PAGE"), "  1/3");
    EXPECT_TRUE(disabled(him(), "HIMPREV"));
    EXPECT_FALSE(disabled(him(), "HIMNEXT"));
    toBrowser("HIMPREV");   // at the first page: nothing
    EXPECT_EQ(act().himPage, 0);
    toBrowser("HIMNEXT");
    toBrowser("HIMNEXT");
    EXPECT_EQ(fieldOf(him(), "PAGE"), "  3/3");
    EXPECT_FALSE(disabled(him(), "HIMPREV"));
    EXPECT_TRUE(disabled(him(), "HIMNEXT"));
    toBrowser("HIMNEXT");
    EXPECT_EQ(act().himPage, 2);
    EXPECT_NE(canvas().find("i10.xbm"), std::string::npos);

    // Original size: "<P ID=HIMBASE>" with one link per picture, the same
    // page. The area limit of 250 pixels a page (a tenth of the thumbnail
    // mode's) makes pages of two.
    options->totalImageSize = 250;
    options->maxImageNum = 50;
    act().himPage = 1;
    toBrowser("HIMORIGSIZE");
    EXPECT_EQ(act().himOrigSize, 1);
    EXPECT_EQ(act().himPage, 1);
    EXPECT_EQ(fieldOf(him(), "PAGE"), "  2/6");
    const std::string original = canvas();
    EXPECT_NE(original.find("<P id=\"HIMBASE\"><A href=\"" + path("p/i02.xbm") + "\" id=\"HIMCANVAS\"><IMG src=\"" +
                            path("p/i02.xbm") + "\" id=\"__IMG0\"></A><I> </I>"),
              std::string::npos)
        << original;
    // Thumbnails weigh by 100 times the limit: one page.
    toBrowser("HIMSAMESIZE");
    EXPECT_EQ(act().himOrigSize, 0);
    EXPECT_EQ(fieldOf(him(), "PAGE"), "  2/1");
    EXPECT_TRUE(disabled(him(), "HIMNEXT"));
}

TEST_F(ImageBrowserTest, EachSortOrdersThePageAndAnUnknownOneSortsByName)
{
    makeDir("p");
    // By name a, b, c; by bytes b, c, a; by date c, b, a; by suffix b (bmp), a (jpg), c.
    write("p/a.jpg", std::string(100, 'x'));
    write("p/b.bmp", "BM" + std::string(40, '\0'));
    xbm("p/c.xbm", 5, 5);
    struct timespec times[2] = {{0, 0}, {0, 0}};
    const char* order[] = {"p/c.xbm", "p/b.bmp", "p/a.jpg"};
    for (int i = 0; i < 3; ++i) {
        times[0].tv_sec = times[1].tv_sec = 1000000 + i * 100;
        utimensat(AT_FDCWD, path(order[i]).c_str(), times, 0);
    }
    openOn(path("p"));
    struct Case {
        const char* action;
        int order;
        const char* first;
    } cases[] = {{"HIMSORTDATE", 1, "c.xbm"}, {"HIMSORTSIZE", 2, "b.bmp"}, {"HIMSORTSUFFIX", 4, "b.bmp"},
                 {"HIMSORTNAME", 0, "a.jpg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        act().himPage = 3;
        toBrowser(c.action);
        EXPECT_EQ(act().himSortType, c.order);
        EXPECT_EQ(act().himPage, 0);
        const std::string cell = flat(him()->getContent(1, "__C0"));
        EXPECT_NE(cell.find(std::string("<BR>") + c.first), std::string::npos) << cell;
    }
    act().himSortType = 9;
    toBrowser("HIMNEXT");   // one page: nothing; the list is relisted below
    EXPECT_EQ(act().listImages("", 0), 1);
    EXPECT_NE(flat(him()->getContent(1, "__C0")).find("<BR>a.jpg"), std::string::npos);
}

// A page is written into the canvas cell by cell and painted once at the
// end: what shows is what painting the whole canvas again shows, in both
// modes, turning forward and back.
TEST_F(ImageBrowserTest, ATurnedPageShowsWhatPaintingItAfreshShows)
{
    makeDir("p");
    for (int i = 0; i < 12; ++i)
        xbm("p/i" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".xbm", 10 + i, 8 + i);
    options->maxImageNum = 5;
    openOn(path("p"));
    ASSERT_NE(him(), nullptr);
    Element* found = him()->root()->findById(kSearchDescendants, "HIMCANVAS");
    ASSERT_TRUE(found && found->kind == TezELM_IML);
    Box* box = static_cast<Box*>(found);
    const HWND frame = him()->root()->window->frameHwnd();
    struct Step {
        const char* action;
        const char* shown;   // a picture of the page turned to
    } steps[] = {{"HIMNEXT", "i05.xbm"}, {"HIMNEXT", "i10.xbm"}, {"HIMPREV", "i05.xbm"},
                 {"HIMORIGSIZE", "i05.xbm"}, {"HIMPREV", "i00.xbm"}, {"HIMSAMESIZE", "i00.xbm"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        toBrowser(step.action);
        EXPECT_NE(canvas().find(path("p/") + step.shown), std::string::npos);
        os2::Surface turned;
        ASSERT_TRUE(hl::windowPixels(frame, &turned));
        box->refresh();
        drain();
        os2::Surface afresh;
        ASSERT_TRUE(hl::windowPixels(frame, &afresh));
        EXPECT_TRUE(turned.pixels == afresh.pixels);
    }
}

} // namespace
} // namespace shelltest

namespace shelltest {
namespace {

class ImageHistoryTest : public ImageBrowserTest {};

TEST_F(ImageHistoryTest, FoldersArePushedWalkedAndChosenWithTheirLabels)
{
    for (const char* d : {"one", "two", "three"}) {
        makeDir(d);
        xbm(std::string(d) + "/x.xbm", 4, 4);
    }
    openOn(path("one"));
    ASSERT_NE(him(), nullptr);
    // The file dialog answers; the folder in another case replaces the
    // older entry.
    answered("HIMOPEN", "", "OK", {"FILE=" + path("two")});
    answered("HIMOPEN", "", "OK", {"FILE=" + path("three")});
    auto order = [&]() -> std::string {
        std::string out;
        for (const DirHistoryEntry* e = act().himHistory.newest; e; e = e->older) {
            out += e->path.Text() + path("").size() - 1;
            out += e == act().himHistory.current ? "* " : " ";
            EXPECT_TRUE(!e->older || e->older->newer == e);
        }
        return out;
    };
    EXPECT_EQ(order(), "/three* /two /one ");
    toBrowser("HIMBACK");
    toBrowser("HIMBACK");
    EXPECT_EQ(order(), "/three /two /one* ");
    EXPECT_NE(canvas().find(path("one/x.xbm")), std::string::npos);
    toBrowser("HIMBACK");   // the oldest: nothing
    EXPECT_EQ(order(), "/three /two /one* ");
    // Entering Back at the oldest empties the line; Forward shows the path.
    toBrowser("HIMBACK", kActionEnter);
    EXPECT_EQ(fieldOf(him(), "MINIBUFFER"), "");
    toBrowser("HIMFORWARD", kActionEnter);
    EXPECT_EQ(fieldOf(him(), "MINIBUFFER"), path("two"));
    // Choosing the newest in the combo makes it current again.
    toBrowser("HIMHISTORY", kActionActivate, "", {path("three")});
    EXPECT_EQ(order(), "/three* /two /one ");
    // A typed path that no entry has: listed, the history unchanged.
    toBrowser("HIMHISTORY", kActionActivate, "", {path("two") + "/*.xbm"});
    EXPECT_EQ(order(), "/three* /two /one ");
    // Opening one already there, in another case, moves it to the front.
    const std::string upper = path("") + "ONE";
    makeDir("ONE");
    xbm("ONE/y.xbm", 4, 4);
    answered("HIMOPEN", "", "OK", {"FILE=" + upper});
    EXPECT_EQ(order(), "/ONE* /three /two ");
    // The combo lists the entries, labels escaped.
    const std::string options = contentOf(him(), "HIMHISTORY");
    EXPECT_EQ(options.find("<OPTION selected value=\"" + upper + "\">" + upper + "<OPTION value="), 0u) << options;

    // Labels: 38 characters stay, 39 are shortened to 18 + "..." + 17.
    const std::string p38(38, 'a'), p39 = std::string(18, 'b') + "XYZ" + std::string(18, 'c');
    EXPECT_EQ(DirHistory::label(p38.c_str()).Text(), p38);
    EXPECT_EQ(std::string(DirHistory::label(p39.c_str()).Text()), std::string(18, 'b') + "..." + std::string(17, 'c'));
}

TEST_F(ImageHistoryTest, AFileIsReadBehindTheEntriesHeldInItsOrderEmptyLinesToo)
{
    write("more.hist", "/b\n\n/c\n");
    DirHistory history;
    history.append("/a", "/a");
    ASSERT_EQ(history.readFile(path("more.hist").c_str()), 1);
    std::string forward, backward;
    const DirHistoryEntry* last = nullptr;
    for (const DirHistoryEntry* e = history.newest; e; e = e->older) {
        forward += std::string(e->path.Text()) + "|";
        last = e;
    }
    for (const DirHistoryEntry* e = last; e; e = e->newer)
        backward += std::string(e->path.Text()) + "|";
    EXPECT_EQ(forward, "/a|/b||/c|");
    EXPECT_EQ(backward, "/c||/b|/a|");
    EXPECT_EQ(history.readFile(path("missing.hist").c_str()), 0);
}

TEST_F(ImageHistoryTest, AFolderWithoutPicturesKeepsEverythingAndTheErrorNamesIt)
{
    makeDir("p");
    xbm("p/a.xbm", 3, 3);
    makeDir("empty");
    openOn(path("p"));
    watchErrors();
    const std::string before = canvas();
    post(him(), "HIMOPEN");
    post(him(), "OK", kActionActivate, "", {"FILE=" + path("empty")});
    post(him(), "OK");   // the error box
    drain();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find(path("empty") + "|Can't find image files|"), std::string::npos) << errors()[0];
    EXPECT_EQ(canvas(), before);
    EXPECT_EQ(act().himHistory.newest->path.Text(), path("p"));
    EXPECT_NE(act().himFiles, nullptr);
}

TEST_F(ImageHistoryTest, WithoutAHistoryFileTheSampleFoldersAreTakenAndExitWritesThem)
{
    makeDir("s");
    makeDir("s/a");
    makeDir("s/b");
    write("s/c", "a file");
    xbm("s/a/p.xbm", 2, 2);
    options->sampleImageDir = (path("s") + "/*").c_str();
    post(editor(), "HIM");
    drain();
    ASSERT_NE(him(), nullptr);
    std::string seen;
    for (const DirHistoryEntry* e = act().himHistory.newest; e; e = e->older)
        seen += std::string(e->label.Text()) + "|";
    EXPECT_EQ(seen, path("s/a") + "/*.*|" + path("s/b") + "/*.*|");
    EXPECT_NE(canvas().find("p.xbm"), std::string::npos);
    EXPECT_EQ(act().himHistory.write(options->himHistory, 1), 1);
    std::ifstream in(path("him.hist"));
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, path("s/a") + "/*.*\n");
}

TEST_F(ImageHistoryTest, AnEmptyOrBinaryHistoryFileOpensWithoutAListing)
{
    write("him.hist", "");
    post(editor(), "HIM");
    drain();
    ASSERT_NE(him(), nullptr);
    EXPECT_TRUE(act().himHistory.empty());
    EXPECT_EQ(act().himFiles, nullptr);
    EXPECT_EQ(canvas().find("<A"), std::string::npos);
    // Lines of any bytes, an empty line too, are entries as read.
    DirHistory h;
    write("bin.hist", std::string("\x01\xff\n\n", 4) + std::string(1030, 'z') + "\n");
    ASSERT_EQ(h.readFile(path("bin.hist").c_str()), 1);
    std::vector<int> lengths;
    for (const DirHistoryEntry* e = h.newest; e; e = e->older)
        lengths.push_back(e->path.Length());
    EXPECT_EQ(lengths, (std::vector<int>{2, 0, 1023, 7}));
}

class ImageFileTest : public ImageBrowserTest {};

TEST_F(ImageFileTest, RemovalAsksAndOnlyYesRemovesAPictureOfTheList)
{
    makeDir("p");
    for (const char* n : {"a.xbm", "b.xbm", "c.xbm"})
        xbm(std::string("p/") + n, 3, 3);
    makeDir("q");
    xbm("q/outside.xbm", 3, 3);
    openOn(path("p"));
    const std::string victim = path("p/b.xbm");
    struct Case {
        const char* answer;
        bool removed;
    } cases[] = {{"NO", false}, {"no", false}, {"CLOSE", false}, {"yes", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        answered("HIMREMOVEFILE", victim.c_str(), c.answer);
        EXPECT_EQ(access(victim.c_str(), F_OK) != 0, c.removed);
        ASSERT_NE(act().himRemoveDialog, nullptr);
        EXPECT_FALSE(act().himRemoveDialog->visible);
    }
    EXPECT_EQ(canvas().find("b.xbm"), std::string::npos);
    EXPECT_NE(canvas().find("c.xbm"), std::string::npos);
    // A name that is no picture of the list is never asked about.
    answered("HIMREMOVEFILE", path("q/outside.xbm").c_str(), "YES");
    EXPECT_EQ(access(path("q/outside.xbm").c_str(), F_OK), 0);
    // A long name is shortened in the question.
    const std::string longName = std::string(56, 'n') + ".xbm";
    xbm("p/" + longName, 2, 2);
    toBrowser("HIMRESCAN");
    answered("HIMREMOVEFILE", path("p/" + longName).c_str(), "NO");
    const std::string shown = fieldOf(act().himRemoveDialog, "FILE");
    EXPECT_EQ(shown.size(), 36u) << shown;
    EXPECT_EQ(shown.substr(17, 3), "...");
}

TEST_F(ImageFileTest, TheImageEditorGetsTheNameAsOneArgumentAndFailuresAreReported)
{
    makeDir("p");
    const std::string name = path("p/a b;c.xbm");
    xbm("p/a b;c.xbm", 3, 3);
    openOn(path("p"));
    recordArguments();
    struct Case {
        std::string command;
        std::vector<std::string> expected;
    } cases[] = {
        {recorder(), {name}},
        {recorder() + " -e %f", {"-e", name}},
        {recorder() + " [%u] %f", {"[]", name}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        setenv("QLM_IMGEDITOR", c.command.c_str(), 1);
        toBrowser("HIMIMGEDITOR", kActionActivate, name.c_str());
        EXPECT_EQ(recorded(), c.expected);
    }
    // The option when the variable is empty; a program that cannot start
    // is told in red and the line clears after 4 s.
    setenv("QLM_IMGEDITOR", "", 1);
    options->effectiveValues.imageEditor = "/nonexistent/editor %f";
    toBrowser("HIMCANVAS", kActionSecondary, name.c_str());
    EXPECT_EQ(fieldOf(him(), "MINIBUFFER"), "/nonexistent/editor %f failed to execute");
    EXPECT_NE(him()->clearTimer, 0);
    post(him(), "CLEARMESSAGE", kActionTimer);
    drain();
    EXPECT_EQ(fieldOf(him(), "MINIBUFFER"), "");
    // No editor at all: the error box.
    options->effectiveValues.imageEditor = "";
    watchErrors();
    answered("HIMIMGEDITOR", name.c_str(), "OK");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Image Editor is not specified"), std::string::npos);
}

TEST_F(ImageFileTest, OddNamesStayTextAndOnlyRegularFilesAreListed)
{
    makeDir("p");
    const std::string odd[] = {"x\" ID=\"HIMREMOVEFILE.xbm", "<B>a.xbm", "&amp;.xbm", "100%s.xbm"};
    for (const std::string& n : odd)
        xbm("p/" + n, 3, 3);
    ASSERT_EQ(mkfifo(path("p/fifo.xbm").c_str(), 0644), 0);
    makeDir("p/dir.xbm");
    openOn(path("p"));
    std::vector<std::string> listed;
    for (const FileNode* n = act().himFiles; n; n = n->next)
        listed.push_back(std::strrchr(n->entry->name.Text(), '/') + 1);
    EXPECT_EQ(listed, (std::vector<std::string>{"&amp;.xbm", "100%s.xbm", "<B>a.xbm", "x\" ID=\"HIMREMOVEFILE.xbm"}));
    // Each link reports its name as listed: the information follows it.
    for (const std::string& n : odd) {
        SCOPED_TRACE(n);
        toBrowser("HIMINFO", kActionActivate, path("p/" + n).c_str());
        EXPECT_EQ(fieldOf(him(), "FILENAME").find(n), fieldOf(him(), "FILENAME").size() - n.size());
    }
    // The page holds exactly the four links and no other action.
    const std::string page = canvas();
    size_t links = 0;
    for (size_t at = page.find("<A "); at != std::string::npos; at = page.find("<A ", at + 1))
        ++links;
    EXPECT_EQ(links, 4u) << page;
    EXPECT_EQ(page.find("<B>"), std::string::npos) << page;
}

} // namespace
} // namespace shelltest

namespace shelltest {
namespace {

// Pictures of the two tool windows as a user sees them, from fixture
// pictures and a small applet tree.
class ToolWindowPictures : public ImageBrowserTest {
protected:
    void copy(const std::string& from, const std::string& to)
    {
        std::ifstream in(from, std::ios::binary);
        write(to, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
    void shoot(MyDisp* w, const char* png)
    {
        ASSERT_NE(w, nullptr);
        pump();
        os2::Surface shot;
        ASSERT_TRUE(hl::windowPixels(w->root()->window->frameHwnd(), &shot));
        EXPECT_TRUE(hl::writePng(shot, qlmtest::testOutputPath(png)));
    }
};

TEST_F(ToolWindowPictures, AThumbnailPageAndAnAppletPage)
{
    const std::string images = std::string(QLM_TEST_DATA_DIR) + "/images/";
    makeDir("p");
    for (const char* n : {"gif87a.gif", "gif89a_local.gif", "bmp24.bmp", "grey.jpg", "progressive.jpg", "bmp8.bmp",
                          "baseline.jpg"})
        copy(images + n, std::string("p/") + n);
    openOn(path("p"));
    EXPECT_EQ(fieldOf(him(), "PAGE"), "  1/1");
    shoot(him(), "qm-image-browser-thumbnails.png");

    makeDir("apps");
    for (const char* n : {"Clock", "Ticker", "Maze"}) {
        makeDir(std::string("apps/") + n);
        write(std::string("apps/") + n + "/index.html",
              std::string("<APPLET CODE=") + n + ".class WIDTH=120 HEIGHT=80></APPLET>");
        write(std::string("apps/") + n + "/" + n + ".class", "code");
    }
    copy(images + "gif87a.gif", "apps/Clock/Clock.gif");
    write("applet.hist", path("apps") + "\n");
    post(editor(), "APPLET");
    drain();
    ASSERT_NE(act().appletManager, nullptr);
    EXPECT_EQ(fieldOf(act().appletManager, "PAGE"), "  1/1");
    shoot(act().appletManager, "qm-applet-manager.png");
}

} // namespace
} // namespace shelltest
