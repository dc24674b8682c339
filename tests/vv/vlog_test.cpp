/*
 * Captures what each logging call writes to stderr and compares it with the one whole line
 * expected.
 */
#include <gtest/gtest.h>

#include "tez/vv/vLog.h"

#include <string>

namespace {

TEST(VLog, OneLinePerCallWithTheMethodName)
{
    // Method names are cut to 30 characters, a final line feed is not doubled, and 3000 characters
    // of text come through whole. Five spaces stand in for "ERR: ".
    struct Case { bool error; const char* method; std::string text; std::string expected; } cases[] = {
        {false, "vFile::open", "cannot open", "     vFile::open: cannot open\n"},
        {true, "http::read", "status 3", "ERR: http::read: status 3\n"},
        {true, "AVeryLongClassName::aVeryLongMethodName", "x", "ERR: AVeryLongClassName::aVeryLongM: x\n"},
        {false, "m", "ends with a line feed\n", "     m: ends with a line feed\n"},
        {true, "m", std::string(3000, 'x'), "ERR: m: " + std::string(3000, 'x') + "\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        if (c.error)
            vLogError(c.method, "%s", c.text.c_str());
        else
            vLogInfo(c.method, "%s", c.text.c_str());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
    }
}

} // namespace
