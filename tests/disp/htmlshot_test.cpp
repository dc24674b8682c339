// The htmlshot tool, run as a user runs it.
#include "engine_fixture.h"

#include "support/tempdir.h"
#include "support/test_output.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using namespace disptest;

struct ToolRun {
    int status = -1;
    std::string log;
};

std::string tool() { return std::string(QLM_BINARY_DIR) + "/tools/htmlshot/htmlshot"; }

bool toolBuilt() { return std::ifstream(tool()).good(); }

ToolRun run(const std::string& arguments)
{
    qlmtest::TempDir dir;
    const std::string log = dir.file("log.txt");
    ToolRun r;
    const int status = std::system((tool() + " " + arguments + " 2>" + log).c_str());
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    r.log = text.str();
    return r;
}

std::string page(const char* name) { return std::string(QLM_TEST_DATA_DIR) + "/pages/" + name; }

TEST(Htmlshot, APictureOfTheAskedWidthInTheRenderStylesColours)
{
    if (!toolBuilt())
        GTEST_SKIP() << "htmlshot is not built";
    qlmtest::TempDir dir;
    for (int width : {320, 800}) {
        const std::string out = dir.file(("shot" + std::to_string(width) + ".png").c_str());
        const std::string args = width == 800 ? "" : "-w " + std::to_string(width) + " ";
        const ToolRun r = run(args + page("text.html") + " " + out);
        ASSERT_EQ(r.status, 0) << r.log;
        os2::Surface shot;
        ASSERT_TRUE(hl::readPng(out, &shot));
        EXPECT_EQ(shot.width, width);
        EXPECT_GE(shot.height, 1);
        // The canvas background of the render style, given to BODY.
        EXPECT_EQ(shot.row(0)[0] & 0xFFFFFF, 0xBEBEBEu);
    }
    const ToolRun japanese = run("-j " + page("japanese-sjis.html") + " " + dir.file("j.png"));
    EXPECT_EQ(japanese.status, 0) << japanese.log;
}

// The page of every form control, an index search, an applet and an embed,
// for a person to look at: the controls are live windows in the picture.
TEST(Htmlshot, ThePageOfEveryControl)
{
    if (!toolBuilt())
        GTEST_SKIP() << "htmlshot is not built";
    const std::string out = qlmtest::testOutputPath("htmlshot-controls.png");
    const ToolRun r = run("-w 720 " + page("controls.html") + " " + out);
    ASSERT_EQ(r.status, 0) << r.log;
    os2::Surface shot;
    ASSERT_TRUE(hl::readPng(out, &shot));
    EXPECT_EQ(shot.width, 720);
    // The fields' white stands out of the canvas grey.
    int white = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x)
            white += (shot.row(y)[x] & 0xFFFFFF) == 0xFFFFFF;
    }
    EXPECT_GT(white, 2000);
}

TEST(Htmlshot, FailuresExitWithAMessage)
{
    if (!toolBuilt())
        GTEST_SKIP() << "htmlshot is not built";
    qlmtest::TempDir dir;
    struct Case {
        std::string arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {page("missing.html") + " " + dir.file("a.png"), 1, "htmlshot: cannot read"},
        {page("text.html") + " /nonexistent-dir/a.png", 1, "htmlshot: cannot write /nonexistent-dir/a.png"},
        {"-e " + page("text.html") + " " + dir.file("a.png"), 2, "htmlshot: -e needs the editing canvas"},
        {"-w 0 " + page("text.html") + " " + dir.file("a.png"), 2, "usage: htmlshot"},
        {page("text.html"), 2, "usage: htmlshot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun r = run(c.arguments);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.log.find(c.message), std::string::npos) << r.log;
        // One line of its own, before the window system says anything.
        EXPECT_EQ(r.log.find('\n'), r.log.size() - 1) << r.log;
    }
    EXPECT_FALSE(std::ifstream(dir.file("a.png")).good());
}

} // namespace
