// Starting outside programs from command templates: a recording program
// shows the arguments each template gives, whatever a file or URL holds.
#include "shell_fixture.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using namespace shelltest;

class Launch : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(dir.ok());
        record = dir.file("argv");
        setenv("QLM_ARGV_FILE", record.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("QLM_ARGV_FILE");
        ShellTest::TearDown();
    }
    // The arguments the recorder wrote, once it has (a few seconds at most).
    std::vector<std::string> recorded()
    {
        for (int i = 0; i < 500 && access(record.c_str(), F_OK) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record, std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> out;
        for (size_t start = 0; start < all.size();) {
            size_t end = all.find('\0', start);
            out.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        std::remove(record.c_str());
        return out;
    }
    qlmtest::TempDir dir;
    std::string record;
    const std::string recorder = QLM_ARGV_RECORDER;
};

TEST_F(Launch, PlaceholdersFillWordsAndTheArgumentIsAppendedWithoutThem)
{
    frame();
    const char* file = "/site/a page.htm";
    const char* url = "http://host/a b.htm";
    struct Case {
        std::string pattern;   // "R" stands for the recorder
        const char* argument;
        std::vector<std::string> expected;
    } cases[] = {
        {"  R %u", "ignored", {url}},
        {"R %f", nullptr, {file}},
        {"R -a %f\t-b %u", nullptr, {"-a", file, "-b", url}},
        {"R x%fy %u%f", nullptr, {std::string("x") + file + "y", std::string(url) + file}},
        {"R --new", "/site/a page.htm", {"--new", "/site/a page.htm"}},
        {"R", "arg", {"arg"}},
        {"R % %% %x %", "arg", {"%", "%%", "%x", "%", "arg"}},
        {"R %%f", nullptr, {std::string("%") + file}},
        {"R -q", "", {"-q"}},
    };
    for (const Case& c : cases) {
        std::string commandTemplate = c.pattern;
        commandTemplate.replace(commandTemplate.find('R'), 1, recorder);
        SCOPED_TRACE(c.pattern);
        ASSERT_EQ(act().launchProgram(commandTemplate.c_str(), file, url, c.argument), 0);
        EXPECT_EQ(recorded(), c.expected);
    }
}

TEST_F(Launch, WhatAFileOrUrlHoldsArrivesAsOneLiteralArgument)
{
    frame()->workDirectory = "/work";
    const std::string odd[] = {
        "/site/two  blanks .htm", "/site/\"quoted\" name", "/site/a;rm -rf x", "/site/$(touch y)`z`",
        "/site/a|b>c", "/site/back\\slash\\\"", "/site/\"", "/site/*?[",
    };
    for (const std::string& name : odd) {
        SCOPED_TRACE(name);
        const std::string commandTemplate = recorder + " %f %u";
        ASSERT_EQ(act().launchProgram(commandTemplate.c_str(), name.c_str(), name.c_str(), nullptr), 0);
        EXPECT_EQ(recorded(), (std::vector<std::string>{name, name}));
    }
    // A relative file is made absolute against the working directory, so it
    // never reads as an option; an absent URL counts as empty.
    ASSERT_EQ(act().launchProgram((recorder + " %f <%u>").c_str(), "-rf", nullptr, nullptr), 0);
    EXPECT_EQ(recorded(), (std::vector<std::string>{"/work/-rf", "<>"}));
}

TEST_F(Launch, BadTemplatesAndProgramsThatCannotStartGiveMinusOne)
{
    frame();
    const std::string longUrl(5000, 'u');
    struct Case {
        std::string commandTemplate;
        const char* file;
        const char* url;
    } cases[] = {
        {"", "/a.htm", nullptr},
        {"   \t ", "/a.htm", nullptr},
        {"/nonexistent/quillmere-browser %f", "/a.htm", nullptr},
        {"quillmere-no-such-program-on-path %u", nullptr, "http://h/"},
        // The program's own word never comes from a page.
        {"%f --help", "/usr/bin/true", nullptr},
        {"%u", nullptr, "/usr/bin/true"},
        // Longer than the command buffer: refused, not cut.
        {recorder + " %u", nullptr, longUrl.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandTemplate.substr(0, 40));
        EXPECT_EQ(act().launchProgram(c.commandTemplate.c_str(), c.file, c.url, nullptr), -1);
    }
    EXPECT_NE(access(record.c_str(), F_OK), 0) << "the recorder was started";
    // Just under the limit starts.
    const std::string fits(4000, 'u');
    ASSERT_EQ(act().launchProgram((recorder + " %u").c_str(), nullptr, fits.c_str(), nullptr), 0);
    EXPECT_EQ(recorded(), std::vector<std::string>{fits});
}

} // namespace
