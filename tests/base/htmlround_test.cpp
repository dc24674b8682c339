// The htmlround tool, run as a user runs it.
#include <gtest/gtest.h>

#include "tez/base/FileText.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string log;
};

// A file of the temporary folder that no other test process uses: the
// tests of this program run side by side.
std::string tempFile(const char* name)
{
    return testing::TempDir() + "htmlround_" + std::to_string(getpid()) + "_" + name;
}

ToolRun run(const std::string& arguments, const std::string& input)
{
    std::string tool = std::string(QLM_BINARY_DIR) + "/tools/htmlround/htmlround";
    std::string inputFile = tempFile("input.html");
    std::FILE* in = std::fopen(inputFile.c_str(), "wb");
    std::fwrite(input.data(), 1, input.size(), in);
    std::fclose(in);
    std::string logFile = tempFile("log.txt");
    std::string command = tool + " " + arguments + " < " + inputFile + " 2>" + logFile;
    ToolRun r;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
            r.out.append(chunk, got);
        int status = pclose(pipe);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    readFileText(logFile.c_str(), &r.log);
    std::remove(inputFile.c_str());
    std::remove(logFile.c_str());
    return r;
}

bool toolBuilt()
{
    std::string tool = std::string(QLM_BINARY_DIR) + "/tools/htmlround/htmlround";
    std::FILE* f = std::fopen(tool.c_str(), "rb");
    if (f)
        std::fclose(f);
    return f != nullptr;
}

TEST(Htmlround, WritesThePageAndTheLog)
{
    if (!toolBuilt())
        GTEST_SKIP() << "htmlround is not built";
    ToolRun document = run("", "<p>x<foo>");
    EXPECT_EQ(document.status, 0);
    EXPECT_EQ(document.out, "<HTML>\n<HEAD>\n</HEAD>\n\n<BODY>\n<P>\nx\n</BODY>\n</HTML>\n");
    EXPECT_EQ(document.log, "line 1: unknown tag <foo> ignored\n");

    ToolRun fragment = run("-f -k -", "<b>x</b><foo>");
    EXPECT_EQ(fragment.status, 0);
    EXPECT_EQ(fragment.out, "<B>x</B><foo>");
    EXPECT_EQ(fragment.log, "line 1: unknown tag <foo> preserved\n");

    EXPECT_EQ(run("/no/such/page.html", "").status, 1);
    EXPECT_EQ(run("-z", "").status, 2);
}

// A page named on the command line is read from its file: the same page as
// through the standard input, NUL bytes left out, whatever its size (a
// page that fills its last block of memory exactly has no byte after it).
TEST(Htmlround, ReadsAPageFromItsFile)
{
    if (!toolBuilt())
        GTEST_SKIP() << "htmlround is not built";
    std::string exact = "<p>" + std::string(4096 - 7, 'w') + "</p>";
    std::string pages[] = {std::string("<p>a\0b<b>c</b>", 15), exact, std::string(3 * 4096, 'x'), ""};
    for (const std::string& page : pages) {
        std::string file = tempFile("page.html");
        std::FILE* f = std::fopen(file.c_str(), "wb");
        std::fwrite(page.data(), 1, page.size(), f);
        std::fclose(f);
        ToolRun fromFile = run("-f " + file, "");
        ToolRun fromInput = run("-f", page);
        std::remove(file.c_str());
        EXPECT_EQ(fromFile.status, 0);
        EXPECT_EQ(fromFile.out, fromInput.out) << page.size();
        EXPECT_EQ(fromFile.log, fromInput.log) << page.size();
    }
    EXPECT_EQ(run("-f /tmp", "").status, 1);
}

} // namespace
