// Timers on the headless host's virtual clock.
#include "support/window_spy.h"

#include <set>

namespace {

namespace hl = os2::headless;

class Timers : public spy::Test {
protected:
    // The ids of the WM_TIMER messages waiting now, taking them.
    std::vector<ULONG> dueTimers()
    {
        std::vector<ULONG> ids;
        QMSG q;
        while (WinPeekMsg(hab, &q, 0, WM_TIMER, WM_TIMER, PM_REMOVE))
            ids.push_back(USHORT1FROMMP(q.mp1));
        return ids;
    }
};

TEST_F(Timers, PeriodicOnTheVirtualClock)
{
    ULONG id = WinStartTimer(hab, 0, 0, 100);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(dueTimers().empty());
    hl::advance(100);
    EXPECT_EQ(dueTimers(), std::vector<ULONG>{id});
    hl::advance(99);
    EXPECT_TRUE(dueTimers().empty());
    hl::advance(1);
    EXPECT_EQ(dueTimers(), std::vector<ULONG>{id});
}

TEST_F(Timers, MissedExpiriesCoalesceAndKeepThePhase)
{
    ULONG id = WinStartTimer(hab, 0, 0, 100);
    hl::advance(350);
    EXPECT_EQ(dueTimers(), std::vector<ULONG>{id});   // one message for three expiries
    hl::advance(49);                                   // at 399: the next is due at 400
    EXPECT_TRUE(dueTimers().empty());
    hl::advance(1);
    EXPECT_EQ(dueTimers(), std::vector<ULONG>{id});
}

TEST_F(Timers, WindowlessIdsAreUniqueNonZeroAndBelow0x8000)
{
    std::set<ULONG> ids;
    for (int i = 0; i < 50; ++i) {
        ULONG id = WinStartTimer(hab, 0, 0, 10 + i);
        ASSERT_NE(id, 0u);
        EXPECT_LT(id, 0x8000u);
        EXPECT_TRUE(ids.insert(id).second) << "id " << id << " given twice";
    }
    // A stopped timer's id is not handed out again at once.
    ULONG first = *ids.begin();
    ASSERT_TRUE(WinStopTimer(hab, 0, first));
    EXPECT_NE(WinStartTimer(hab, 0, 0, 10), first);
}

TEST_F(Timers, StoppedTimerDeliversNothingAlthoughItWasDue)
{
    ULONG a = WinStartTimer(hab, 0, 0, 100);
    ULONG b = WinStartTimer(hab, 0, 0, 100);
    hl::advance(150);
    EXPECT_TRUE(WinStopTimer(hab, 0, a));
    EXPECT_EQ(dueTimers(), std::vector<ULONG>{b});
    EXPECT_FALSE(WinStopTimer(hab, 0, a));
    EXPECT_FALSE(WinStopTimer(hab, 0, 0x7abc));
}

TEST_F(Timers, EqualDeadlinesComeOldestFirst)
{
    ULONG a = WinStartTimer(hab, 0, 0, 100);
    ULONG b = WinStartTimer(hab, 0, 0, 50);
    ULONG c = WinStartTimer(hab, 0, 0, 100);
    hl::advance(100);
    // b fell due first (at 50); a and c at 100, in the order they started.
    EXPECT_EQ(dueTimers(), (std::vector<ULONG>{b, a, c}));
}

TEST_F(Timers, WindowTimersGoToTheirWindowAndDieWithIt)
{
    HWND w = create(HWND_DESKTOP, "w", 0, 0, 10, 10, 0);
    EXPECT_EQ(WinStartTimer(hab, w, 7, 30), 7u);
    EXPECT_EQ(WinStartTimer(hab, w, 0, 30), 0u);   // a window's timer needs an id
    hl::advance(30);
    pump();
    auto timers = spy::messagesOf(WM_TIMER);
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0].hwnd, w);
    EXPECT_EQ(USHORT1FROMMP(timers[0].mp1), 7u);

    // Starting it again restarts it with the new interval.
    WinStartTimer(hab, w, 7, 100);
    hl::advance(60);
    EXPECT_TRUE(dueTimers().empty());
    WinDestroyWindow(w);
    hl::advance(1000);
    EXPECT_TRUE(dueTimers().empty());
    EXPECT_FALSE(WinStopTimer(hab, w, 7));
}

} // namespace
