/*
 * Checks a text buffer that stays NUL-terminated as it grows. The tests append to a fresh Spool
 * and compare text, length and capacity, so the exact growth steps are pinned too. Detach passes
 * the array to the caller and leaves the Spool empty.
 */
#include <gtest/gtest.h>

#include "tez/base/Spool.h"

#include <string>

namespace {

TEST(Spool, DoublesWhenTheNulNoLongerFits)
{
    Spool spool;
    EXPECT_EQ(spool.Capacity(), 256);
    EXPECT_STREQ(spool.Text(), "");
    for (int i = 0; i < 255; ++i)
        spool.Append('x');
    // 255 characters and the NUL fill 256 bytes exactly; the next one needs 257.
    EXPECT_EQ(spool.Capacity(), 256);
    spool.Append('y');
    EXPECT_EQ(spool.Capacity(), 512);
    EXPECT_EQ(spool.Text(), std::string(255, 'x') + "y");
}

TEST(Spool, LongAppendsGrowEnoughAtOnce)
{
    Spool spool;
    std::string big(5000, 'a');
    spool.Append("<");
    spool.Append(big.c_str());
    // 5002 bytes are needed with the NUL, and 8192 is the first doubling of 256 that holds them.
    EXPECT_EQ(spool.Capacity(), 8192);
    EXPECT_EQ(spool.Length(), 5001);
    EXPECT_EQ(spool.Text(), "<" + big);
}

// A page's worth of text is copied once on its way past 256 KiB, not at
// every eightfold step.
TEST(Spool, LargeTextsGrowInFewSteps)
{
    Spool spool;
    std::string chunk(100 * 1024, 'c');
    spool.Append(chunk.c_str());
    spool.Append(chunk.c_str());
    EXPECT_EQ(spool.Capacity(), 256 * 1024);
    spool.Append(chunk.c_str());
    spool.Append("end");
    EXPECT_EQ(spool.Capacity(), 16 * 1024 * 1024);
    EXPECT_EQ(spool.Length(), 3 * 100 * 1024 + 3);
    EXPECT_EQ(std::string(spool.Text()), chunk + chunk + chunk + "end");
}

TEST(Spool, IgnoresNulAndNull)
{
    Spool spool;
    spool.Append('a');
    spool.Append('\0');
    spool.Append(static_cast<const char*>(nullptr));
    spool.Append("");
    spool.Append('b');
    EXPECT_STREQ(spool.Text(), "ab");
}

TEST(Spool, DetachHandsOverTheText)
{
    char* text = nullptr;
    {
        Spool spool;
        spool.Append("hello");
        text = spool.Detach();
        EXPECT_STREQ(spool.Text(), "");
    }
    // The sanitizer build catches a double free or a leak here.
    EXPECT_STREQ(text, "hello");
    delete[] text;

    Spool again;
    // Detaching before any Append must return something delete[] accepts, and the Spool must still
    // take text afterwards.
    delete[] again.Detach();
    again.Append("next");
    EXPECT_STREQ(again.Text(), "next");
}

} // namespace
