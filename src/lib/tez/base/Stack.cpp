/*
 * Does the work of the int stack that Push and Pop leave out of line: making the array, doubling
 * it, searching it. Push detects a full array by comparing top with base + capacity, so grow has
 * to change all three together.
 */
#include "tez/base/Stack.h"

#include "tez/base/NewArray.h"

#include <cstdio>
#include <cstring>

Stack::Stack(int n) : capacity(0), base(nullptr), top(nullptr)
{
    if (n > 0)
        base = newArrayOrNull<int>(static_cast<size_t>(n));
    if (base)
        capacity = n;
    top = base;
}

Stack::~Stack() { delete[] base; }

// Doubles the array; 0 when no larger array can be had.
int Stack::grow()
{
    // A stack of capacity 0 has a null base; its first push gets 16 entries here.
    int wanted = capacity > 0 ? capacity * 2 : 16;
    int* fresh = newArrayOrNull<int>(static_cast<size_t>(wanted));
    // No member has changed yet, so the old entries stay usable.
    if (!fresh)
        return 0;
    int used = Size();
    if (used)
        std::memcpy(fresh, base, sizeof(int) * static_cast<size_t>(used));
    delete[] base;
    base = fresh;
    top = fresh + used;
    capacity = wanted;
    return 1;
}

void Stack::overflow() const { std::fprintf(stderr, "Stack::Push: Stack Overflow. size = %d\n", capacity); }

void Stack::underflow() const { std::fprintf(stderr, "Stack::Pop: Stack Underflow. size = %d\n", capacity); }

int Stack::Contains(int value) const
{
    for (const int* p = top; p != base;)
        if (*--p == value)
            return 1;
    return 0;
}
