/*
 * Checks a last-in, first-out stack of ints whose constructor argument is only a starting
 * capacity: pushing past it grows the storage silently, and popping an empty stack reports to
 * stderr and returns 0.
 */
#include <gtest/gtest.h>

#include "tez/base/Stack.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

TEST(Stack, GrowsInsteadOfDroppingValues)
{
    Stack stack(2);
    CaptureStderr();
    stack.Push(10);
    stack.Push(20);
    stack.Push(30);
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(stack.Size(), 3);
    EXPECT_EQ(stack.Contains(10), 1);
    EXPECT_EQ(stack.Contains(30), 1);
    EXPECT_EQ(stack.Contains(40), 0);
    EXPECT_EQ(stack.Pop(), 30);
    EXPECT_EQ(stack.Pop(), 20);
    EXPECT_EQ(stack.Pop(), 10);
    EXPECT_EQ(stack.Contains(10), 0);
}

TEST(Stack, UnderflowSaysSoAndGivesZero)
{
    Stack stack(2);
    CaptureStderr();
    EXPECT_EQ(stack.Pop(), 0);
    // The stack is empty here, so the size in the message is the capacity of 2.
    EXPECT_EQ(GetCapturedStderr(), "Stack::Pop: Stack Underflow. size = 2\n");
    stack.Push(5);
    EXPECT_EQ(stack.Pop(), 5);
}

TEST(Stack, DeepNestingKeepsEveryKind)
{
    Stack stack(100);
    for (int i = 0; i < 100000; ++i)
        stack.Push(i % 84);
    EXPECT_EQ(stack.Size(), 100000);
    for (int i = 100000 - 1; i >= 0; --i)
        ASSERT_EQ(stack.Pop(), i % 84);
}

TEST(Stack, ZeroCapacityStillWorks)
{
    Stack stack(0);
    EXPECT_EQ(stack.Capacity(), 0);
    // Doubling alone would leave a capacity of 0 at 0, so growth needs a minimum step.
    stack.Push(7);
    EXPECT_EQ(stack.Pop(), 7);
}

} // namespace
