// Sleeping, beeps, threads, information blocks, file-system information and
// shared memory.
#include <gtest/gtest.h>

#include "os2dos.h"
#include "os2/dos/beep.h"

#include <atomic>
#include <chrono>
#include <cstring>

#include <pthread.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Checks timing, beeps, threads, information blocks and shared memory by their visible effects:
// elapsed time, counters, reported ids and return codes. Callbacks and threads hand their findings
// back through globals or a report structure, with atomics telling the test when to read. The beep
// counter and handler belong to the process, so the beep test compares against a starting count
// and removes its handler at the end.
long long millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Does nothing, but has to be installed: the default action of SIGALRM would end the test process.
void ignoreAlarm(int) {}

TEST(DosSleep, SleepsTheWholeTimeEvenWhenASignalInterrupts)
{
    struct sigaction action{};
    action.sa_handler = ignoreAlarm;   // no SA_RESTART: nanosleep returns early
    struct sigaction old{};
    sigaction(SIGALRM, &action, &old);
    itimerval timer{};
    // The alarm fires after 20 ms, well inside the 120 ms sleep, so a sleep that gave up on
    // interruption would measure about 20 and fail.
    timer.it_value.tv_usec = 20000;
    setitimer(ITIMER_REAL, &timer, nullptr);

    Clock::time_point start = Clock::now();
    EXPECT_EQ(DosSleep(120), NO_ERROR);
    EXPECT_GE(millisecondsSince(start), 120);
    sigaction(SIGALRM, &old, nullptr);

    EXPECT_EQ(DosSleep(0), NO_ERROR);   // a yield
}

struct Beep {
    ULONG frequency;
    ULONG duration;
};
std::atomic<int> g_beepsHeard{0};
Beep g_lastBeep;

void hearBeep(ULONG frequency, ULONG duration)
{
    g_lastBeep = {frequency, duration};
    g_beepsHeard.fetch_add(1);
}

TEST(DosBeep, CountsAcceptedBeepsAndHandsThemToTheHost)
{
    // Only differences from this value are checked, since earlier beeps in the same process count
    // too.
    unsigned long before = os2::beepCount();
    EXPECT_EQ(DosBeep(400, 100), NO_ERROR);   // without a handler: only counted
    EXPECT_EQ(os2::beepCount(), before + 1);

    os2::setBeepHandler(hearBeep);
    EXPECT_EQ(DosBeep(1000, 30), NO_ERROR);
    EXPECT_EQ(g_beepsHeard.load(), 1);
    EXPECT_EQ(g_lastBeep.frequency, 1000u);
    EXPECT_EQ(g_lastBeep.duration, 30u);

    // Both edges of the accepted range, 37 to 32767, each with its nearest refused neighbour.
    struct { ULONG frequency; APIRET rc; } cases[] = {
        {36, ERROR_INVALID_FREQUENCY}, {37, NO_ERROR}, {32767, NO_ERROR}, {32768, ERROR_INVALID_FREQUENCY},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DosBeep(c.frequency, 10), c.rc) << c.frequency;
    // Four beeps were accepted: 400, 1000, 37 and 32767. The handler heard three, because the
    // first came before it was set.
    EXPECT_EQ(os2::beepCount(), before + 4);
    EXPECT_EQ(g_beepsHeard.load(), 3);
    os2::setBeepHandler(nullptr);
}

// Filled in by the new thread and read by the test. The plain fields are written before done is
// stored, so they may be read once done is seen as true; creator is set before the thread starts.
struct ThreadReport {
    std::atomic<bool> done{false};
    std::atomic<bool> passedEnd{false};
    ULONG tid = 0;
    size_t stackSize = 0;
    bool onOtherThread = false;
    pthread_t creator;
};

void reportAndEnd(void* p)
{
    ThreadReport* report = static_cast<ThreadReport*>(p);
    PTIB tib = nullptr;
    DosGetInfoBlocks(&tib, nullptr);
    report->tid = tib->tib_ptib2->tib2_ultid;
    report->onOtherThread = !pthread_equal(pthread_self(), report->creator);
    // Asks for the attributes of the running thread, which show the stack it really got rather
    // than the size requested. The attribute object must be destroyed after a successful query.
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        pthread_attr_getstacksize(&attr, &report->stackSize);
        pthread_attr_destroy(&attr);
    }
    // Has to come before _endthread, which does not return; the waiting test would otherwise time
    // out.
    report->done.store(true);
    _endthread();
    report->passedEnd.store(true);   // never reached
}

// Polls up to 500 times with 10 ms between, so a thread that never reports fails the test after
// about five seconds instead of hanging it.
bool waitFor(const std::atomic<bool>& flag)
{
    for (int i = 0; i < 500 && !flag.load(); ++i)
        DosSleep(10);
    return flag.load();
}

TEST(BeginThread, RunsDetachedWithALargeEnoughStack)
{
    ThreadReport report;
    report.creator = pthread_self();
    int tid = _beginthread(reportAndEnd, nullptr, 20480, &report);
    // Number 1 belongs to the main thread, so a new thread must get a higher one.
    ASSERT_GT(tid, 1);
    ASSERT_TRUE(waitFor(report.done));
    // Gives the thread time to run on past _endthread, should that call return, before passedEnd
    // is checked.
    DosSleep(50);
    EXPECT_TRUE(report.onOtherThread);
    EXPECT_EQ(report.tid, static_cast<ULONG>(tid));
    // The request was for 20480 bytes; the thread must still get at least 262144.
    EXPECT_GE(report.stackSize, 256u * 1024u);
    EXPECT_FALSE(report.passedEnd.load());

    EXPECT_EQ(_beginthread(nullptr, nullptr, 20480, nullptr), -1);
}

TEST(DosGetInfoBlocks, GivesTheProcessAndTheThread)
{
    PTIB tib = nullptr;
    PPIB pib = nullptr;
    ASSERT_EQ(DosGetInfoBlocks(&tib, &pib), NO_ERROR);
    ASSERT_NE(tib, nullptr);
    ASSERT_NE(pib, nullptr);
    EXPECT_EQ(pib->pib_ulpid, static_cast<ULONG>(getpid()));
    EXPECT_EQ(pib->pib_ulppid, static_cast<ULONG>(getppid()));
    EXPECT_EQ(tib->tib_ptib2->tib2_ultid, 1u);   // gtest runs tests on the main thread
    EXPECT_EQ(DosGetInfoBlocks(nullptr, nullptr), NO_ERROR);
}

TEST(DosQueryFSAttach, NamesNoDriveSoCallersUseNumberedNames)
{
    char buffer[256];
    ULONG size = sizeof buffer;
    for (const char* drive : {"C:", "/t", ""})
        EXPECT_NE(DosQueryFSAttach(drive, 0, FSAIL_QUERYNAME, reinterpret_cast<PFSQBUFFER2>(buffer), &size),
                  NO_ERROR)
            << drive;
}

TEST(DosAllocSharedMem, GivesZeroedMemoryThatOnlyDosFreeMemFrees)
{
    PVOID block = nullptr;
    ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 100, PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE), NO_ERROR);
    ASSERT_NE(block, nullptr);
    const char zeros[100] = {};
    EXPECT_EQ(std::memcmp(block, zeros, sizeof zeros), 0);
    std::memset(block, 'x', 100);
    EXPECT_EQ(DosFreeMem(block), NO_ERROR);
    EXPECT_EQ(DosFreeMem(block), ERROR_INVALID_ADDRESS);   // freed once only

    int local = 0;
    EXPECT_EQ(DosFreeMem(&local), ERROR_INVALID_ADDRESS);
    EXPECT_EQ(DosFreeMem(nullptr), ERROR_INVALID_ADDRESS);
    // block still holds the freed address here, so the null check at the end shows that a failed
    // allocation clears the caller's pointer.
    EXPECT_EQ(DosAllocSharedMem(&block, nullptr, 0, PAG_COMMIT), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosAllocSharedMem(&block, "\\SHAREMEM\\X", 10, PAG_COMMIT), ERROR_INVALID_NAME);
    EXPECT_EQ(block, nullptr);
}

} // namespace
