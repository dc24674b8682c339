// Heap in use, counted by the usable size of every block while counting is
// on, for the benchmarks that measure how much memory a structure holds.
// It replaces the global operator new and delete: include it in exactly one
// file of a program.
#ifndef QLM_BENCH_HEAP_COUNT_H
#define QLM_BENCH_HEAP_COUNT_H

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

static std::atomic<long long> g_heapInUse{0};
static std::atomic<bool> g_counting{false};

static void count(void* p, long long sign)
{
    if (p && g_counting.load(std::memory_order_relaxed))
        g_heapInUse += sign * static_cast<long long>(malloc_usable_size(p));
}

void* operator new(size_t n)
{
    void* p = std::malloc(n ? n : 1);
    if (!p)
        std::abort();
    count(p, 1);
    return p;
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept
{
    void* p = std::malloc(n ? n : 1);
    count(p, 1);
    return p;
}
void* operator new[](size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p) noexcept
{
    count(p, -1);
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

#endif
