// The codeset tool detects and converts a file as the editor does.
#include <gtest/gtest.h>

#include "support/tempdir.h"

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// The build supplies the directory of its binaries, and the tool is run from there as a separate
// process.
const std::string kTool = std::string(QLM_BINARY_DIR) + "/tools/codeset/codeset";

std::string run(const std::string& arguments)
{
    // Standard error is merged into the output, so messages and converted text are compared the
    // same way.
    std::string output;
    FILE* pipe = popen((kTool + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe)
        return "(popen failed)";
    char buffer[256];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    pclose(pipe);
    return output;
}

TEST(CodesetTool, DetectsAndConverts)
{
    if (access(kTool.c_str(), X_OK) != 0)
        GTEST_SKIP() << "the tools are not built";
    qlmtest::TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::ofstream(dir.file("sjis.htm"), std::ios::binary) << "<P>\x88\x9f\xb1</P>\n";
    std::ofstream(dir.file("ascii.htm"), std::ios::binary) << "<P>plain</P>\n";
    const std::string sjis = dir.file("sjis.htm");
    EXPECT_EQ(run("-g " + sjis), "Shift_JIS\n");
    EXPECT_EQ(run("-g " + dir.file("ascii.htm")), "ASCII\n");
    // EUC puts 0x8e before the half-width byte 0xb1. The JIS form below clears the high bits, so
    // b0 a1 becomes 30 21 and b1 becomes 31, each behind its own escape sequence.
    EXPECT_EQ(run("-e " + sjis), "<P>\xb0\xa1\x8e\xb1</P>\n");
    EXPECT_EQ(run("-j " + sjis), "<P>\x1b$B\x30\x21\x1b(I\x31\x1b(B</P>\n");
    // Reads standard input, as no file is named.
    EXPECT_EQ(run("-s < " + sjis), "<P>\x88\x9f\xb1</P>\n");
    EXPECT_EQ(run("-g " + dir.file("missing")), "codeset: cannot read " + dir.file("missing") + "\n");
    EXPECT_EQ(run("-x"), "usage: codeset [-g | -j | -s | -e] [file]\n");
}

} // namespace
