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
        // Preformatted lines that cannot break make the document wider.
        if (width == 800)
            EXPECT_EQ(shot.width, width);
        else
            EXPECT_GE(shot.width, width);
        EXPECT_GE(shot.height, 1);
        // The canvas background of the render style, given to BODY.
        EXPECT_EQ(shot.row(0)[0] & 0xFFFFFF, 0xBEBEBEu);
    }
    const ToolRun japanese = run("-j " + page("japanese-sjis.html") + " " + dir.file("j.png"));
    EXPECT_EQ(japanese.status, 0) << japanese.log;
}

TEST(Htmlshot, TheEditingCanvasShowsItsCaretAndASelection)
{
    if (!toolBuilt())
        GTEST_SKIP() << "htmlshot is not built";
    qlmtest::TempDir dir;
    const auto count = [](const os2::Surface& s, auto test) {
        int n = 0;
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x)
                n += test(s.row(y)[x] & 0xFFFFFF);
        }
        return n;
    };
    const auto green = [](uint32_t p) { return (p & 0x00FF00) > 0x7000 && (p & 0xFF0000) < 0x500000; };
    const auto black = [](uint32_t p) { return p == 0; };
    os2::Surface viewer, editor, selecting;
    ASSERT_EQ(run(page("text.html") + " " + dir.file("v.png")).status, 0);
    ASSERT_EQ(run("-e " + page("text.html") + " " + dir.file("e.png")).status, 0);
    ASSERT_EQ(run("-e -s 10,60 " + page("text.html") + " " + dir.file("s.png")).status, 0);
    ASSERT_TRUE(hl::readPng(dir.file("v.png"), &viewer));
    ASSERT_TRUE(hl::readPng(dir.file("e.png"), &editor));
    ASSERT_TRUE(hl::readPng(dir.file("s.png"), &selecting));
    // The editor's caret is green; the viewer has none.
    EXPECT_EQ(count(viewer, green), 0);
    EXPECT_GT(count(editor, green), 0);
    // The selection is drawn inverse, black behind the selected text.
    EXPECT_GT(count(selecting, black), count(editor, black) + 500);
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

// Pages far wider than any picture (a table whose border is the largest
// number a page can write; its padding alike) are cut at the widest
// picture, as tall pages are cut at the tallest, with a message: not an
// allocation of gigabytes.
TEST(Htmlshot, TooWidePagesAreCutWithAMessage)
{
    if (!toolBuilt())
        GTEST_SKIP() << "htmlshot is not built";
    qlmtest::TempDir dir;
    for (const char* table : {"<TABLE BORDER=2147483647>"}) {
        SCOPED_TRACE(table);
        const std::string html = dir.file("wide.html");
        std::ofstream(html) << table << "<TR><TD>x</TD></TR></TABLE>";
        const std::string out = dir.file("wide.png");
        const ToolRun r = run(html + " " + out + " >/dev/null");
        ASSERT_EQ(r.status, 0) << r.log;
        EXPECT_NE(r.log.find("pixels wide; the picture is cut at 8000"), std::string::npos) << r.log;
        os2::Surface shot;
        ASSERT_TRUE(hl::readPng(out, &shot));
        EXPECT_EQ(shot.width, 8000);
        EXPECT_LE(shot.height, 16000);
    }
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
        {"-s 1,2 " + page("text.html") + " " + dir.file("a.png"), 2, "htmlshot: -s selects in the editing canvas"},
        {"-e -s 5,2 " + page("text.html") + " " + dir.file("a.png"), 2, "usage: htmlshot"},
        {"-e -s x " + page("text.html") + " " + dir.file("a.png"), 2, "usage: htmlshot"},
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
