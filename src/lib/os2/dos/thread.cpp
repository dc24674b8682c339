// Threads and the information blocks.
//
// Thread ids are small numbers as the platform gave them: 1 for the main
// thread, then 2, 3, ... in the order threads first ask (a thread started by
// _beginthread gets its id before it runs). Each thread keeps its own blocks,
// so DosGetInfoBlocks shares nothing between threads.
#include "os2dos.h"

#include <atomic>
#include <new>

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The engine starts its fetch threads with 20480 bytes of stack, which was
// plenty on the platform it was written for. On Linux a single name lookup
// (getaddrinfo, with the resolver's buffers and the loaded NSS modules) and
// stdio use far more than that, so every thread gets at least 256 KiB.
constexpr size_t kMinimumStack = 256 * 1024;

std::atomic<ULONG> g_nextTid{2};
thread_local ULONG t_tid = 0;

bool isMainThread() { return static_cast<pid_t>(syscall(SYS_gettid)) == getpid(); }

ULONG currentTid()
{
    if (t_tid == 0)
        t_tid = isMainThread() ? 1 : g_nextTid.fetch_add(1, std::memory_order_relaxed);
    return t_tid;
}

struct ThreadStart {
    void (*start)(void*);
    void* arg;
    ULONG tid;
};

void* threadTrampoline(void* p)
{
    ThreadStart begin = *static_cast<ThreadStart*>(p);
    delete static_cast<ThreadStart*>(p);
    t_tid = begin.tid;
    begin.start(begin.arg);
    return nullptr;
}

} // namespace

int _beginthread(void (*start)(void*), void*, unsigned stackSize, void* arg)
{
    if (!start)
        return -1;
    ThreadStart* begin = new (std::nothrow) ThreadStart{start, arg, 0};
    if (!begin)
        return -1;
    begin->tid = g_nextTid.fetch_add(1, std::memory_order_relaxed);
    int tid = static_cast<int>(begin->tid);

    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) {
        delete begin;
        return -1;
    }
    size_t size = stackSize > kMinimumStack ? stackSize : kMinimumStack;
    pthread_t thread;
    bool started = pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED) == 0 &&
                   pthread_attr_setstacksize(&attr, size) == 0 &&
                   pthread_create(&thread, &attr, threadTrampoline, begin) == 0;
    pthread_attr_destroy(&attr);
    if (!started) {
        delete begin;
        return -1;
    }
    return tid;
}

void _endthread(void)
{
    pthread_exit(nullptr);
}

APIRET DosGetInfoBlocks(PTIB* pptib, PPIB* pppib)
{
    thread_local TIB2 tib2;
    thread_local TIB tib;
    thread_local PIB pib;
    if (pptib) {
        tib2.tib2_ultid = currentTid();
        tib2.tib2_ulpri = 0;
        tib.tib_ptib2 = &tib2;
        tib.tib_ordinal = tib2.tib2_ultid;
        *pptib = &tib;
    }
    if (pppib) {
        // Asked each time: a child made by fork has other numbers.
        pib.pib_ulpid = static_cast<ULONG>(getpid());
        pib.pib_ulppid = static_cast<ULONG>(getppid());
        *pppib = &pib;
    }
    return NO_ERROR;
}
