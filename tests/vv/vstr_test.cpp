/*
 * Checks the duplicating and space-skipping helpers on ordinary, null, empty and negative-length
 * input. Each duplicate goes straight into a Text, which frees it with delete[], so the helpers
 * must allocate with new[].
 */
#include <gtest/gtest.h>

#include "tez/vv/vStr.h"

#include <cstring>
#include <memory>

namespace {

using Text = std::unique_ptr<char[]>;

TEST(vStr, NdupPadsWithNulsUpToN)
{
    Text copy(vStrndup("abc", 6));
    ASSERT_TRUE(copy);
    const char expected[7] = {'a', 'b', 'c', 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(copy.get(), expected, sizeof expected), 0);

    Text cut(vStrndup("abcdef", 2));
    EXPECT_STREQ(cut.get(), "ab");
    Text none(vStrndup("abc", 0));
    EXPECT_STREQ(none.get(), "");
    Text fromNull(vStrndup(nullptr, 3));
    // The literal's three NULs and its own terminator make four bytes: a null source with n = 3
    // must give n + 1 zeros.
    EXPECT_EQ(std::memcmp(fromNull.get(), "\0\0\0", 4), 0);
    Text negative(vStrndup("abc", -5));
    EXPECT_STREQ(negative.get(), "");
}

TEST(vStr, DupCopies)
{
    const char* original = "hello";
    Text copy(vStrdup(original));
    EXPECT_STREQ(copy.get(), "hello");
    EXPECT_NE(copy.get(), original);
    Text empty(vStrdup(nullptr));
    EXPECT_STREQ(empty.get(), "");
}

TEST(vStr, SkipSpace)
{
    struct Case { const char* text; const char* expected; } cases[] = {
        {"   ", nullptr}, {"", nullptr}, {nullptr, nullptr}, {" \t\r\n\v\fx y", "x y"}, {"x", "x"},
    };
    for (const Case& c : cases) {
        const char* got = vStrSkipSpace(c.text);
        if (!c.expected)
            EXPECT_EQ(got, nullptr);
        else
            EXPECT_STREQ(got, c.expected);
    }
    char writable[] = "  value";
    char* p = vStrSkipSpace(writable);
    // The result points into the caller's own array, here past two spaces.
    EXPECT_EQ(p, writable + 2);
}

} // namespace
