// A picture of tables for a person to look at: htmlshot's picture of the
// tables page (build/test-output/tables.png): nested tables, spans,
// borders, padding and spacing, colours of a table, a row and a cell,
// captions above and below, a floating table.
#include "engine_fixture.h"

#include "support/test_output.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

namespace {

using namespace disptest;

int shot(const std::string& arguments)
{
    const int status = std::system((std::string(QLM_BINARY_DIR) + "/tools/htmlshot/htmlshot " + arguments +
                                    " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The columns in which a colour shows, as [first, last]; {-1, -1} when
// it shows nowhere.
std::pair<int, int> columnsOf(const os2::Surface& s, uint32_t rgb)
{
    std::pair<int, int> out{-1, -1};
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            if ((s.row(y)[x] & 0xFFFFFF) != rgb)
                continue;
            if (out.first < 0 || x < out.first)
                out.first = x;
            out.second = std::max(out.second, x);
        }
    }
    return out;
}

TEST(TablePictures, TheTablesPageAsHtmlshotDrawsIt)
{
    if (!std::ifstream(std::string(QLM_BINARY_DIR) + "/tools/htmlshot/htmlshot").good())
        GTEST_SKIP() << "htmlshot is not built";
    const std::string out = qlmtest::testOutputPath("tables.png");
    ASSERT_EQ(shot(std::string(QLM_TEST_DATA_DIR) + "/pages/tables.html " + out), 0);
    os2::Surface picture;
    ASSERT_TRUE(hl::readPng(out, &picture));
    EXPECT_EQ(picture.width, 800);
    // The colours of a table, a row, a cell and a nested table show; the
    // floating table's stands at the right edge.
    for (uint32_t rgb : {0xE0E8FFu, 0xC8F0C8u, 0xFFC8C8u, 0xFFE0F0u})
        EXPECT_GE(columnsOf(picture, rgb).first, 0) << std::hex << rgb;
    const auto floating = columnsOf(picture, 0xFFF0C0);
    EXPECT_GT(floating.first, 600);
    // It reaches the right edge of the text, inside the canvas's inner
    // margin of 8 pixels.
    EXPECT_GE(floating.second, 800 - 8 - 8);
    EXPECT_LT(floating.second, 800 - 8);
}

} // namespace
