// The canvas demo, run headless as the tests run it: the page loads into
// its editing canvas and the program ends at once.
#include "engine_fixture.h"

#include "support/tempdir.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

std::string demo() { return std::string(QLM_BINARY_DIR) + "/tests/disp/demo/canvasdemo"; }

TEST(Canvasdemo, ShowsThePageAndEndsOnTheHeadlessDesktop)
{
    if (!std::ifstream(demo()).good())
        GTEST_SKIP() << "canvasdemo is not built";
    qlmtest::TempDir dir;
    const std::string out = dir.file("out.txt");
    const std::string page = std::string(QLM_TEST_DATA_DIR) + "/pages/text.html";
    const int status = std::system(("QLM_HEADLESS=1 " + demo() + " " + page + " >" + out + " 2>/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    // The caret stands in the page's first text: its path is posted.
    EXPECT_NE(text.str().find("CANVAS kind 3 PRE BODY"), std::string::npos) << text.str();
    const int missing = std::system((demo() + " /nonexistent.html >/dev/null 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(missing), 1);
}

TEST(Canvasdemo, HelpListsTheFunctionKeysAndBadUsageIsRefused)
{
    if (!std::ifstream(demo()).good())
        GTEST_SKIP() << "canvasdemo is not built";
    qlmtest::TempDir dir;
    const std::string out = dir.file("help.txt");
    const int status = std::system((demo() + " --help >" + out).c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    for (const char* key : {"F2", "F3", "Shift+F3", "F4", "F5, F6", "-o", "-f", "-r"})
        EXPECT_NE(text.str().find(key), std::string::npos) << key;
    EXPECT_EQ(WEXITSTATUS(std::system((demo() + " -x >/dev/null 2>&1").c_str())), 2);
    EXPECT_EQ(WEXITSTATUS(std::system((demo() + " >/dev/null 2>&1").c_str())), 2);
}

} // namespace
