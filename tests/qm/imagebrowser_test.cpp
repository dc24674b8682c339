// The image browser through the dispatcher: folders of small fixture
// pictures listed as pages, the history, and the actions on one picture.
#include "tool_windows.h"

#include "cmd/qm/FileLister.h"
#include "support/test_output.h"

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <os2.h>

#include <cstdlib>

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

} // namespace
} // namespace shelltest
