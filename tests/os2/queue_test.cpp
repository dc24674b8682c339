// The message queue: priorities, posting order, sends that nest, loops that
// nest, and the quit message.
#include "support/window_spy.h"

#include <string>
#include <thread>
#include <vector>

namespace {

namespace hl = os2::headless;

// Runs the message queue on one thread against a virtual clock and simulated input, and checks
// which message comes out next. A test makes windows, fills the queue from several sources and
// then drains it, mostly through takeAll or a loop of its own. Because a new window brings a
// paint, tests that count messages drain the queue before they set up their case. Window
// procedures are replaced per window with handlers that record or answer messages, which is how
// nested sends and nested loops are observed.
class Queue : public spy::Test {};

// Returns the message numbers in the order they were taken, including those posted while an
// earlier one was dispatched. Each message is dispatched before the next peek, because a paint
// stays pending until its window has handled it; without the dispatch the loop would keep finding
// the same WM_PAINT.
std::vector<ULONG> takeAll(HAB hab)
{
    std::vector<ULONG> got;
    QMSG q;
    while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
        got.push_back(q.msg);
        WinDispatchMsg(hab, &q);
    }
    return got;
}

TEST_F(Queue, PostedThenInputThenPaintThenTimer)
{
    HWND a = create(HWND_DESKTOP, "a", 100, 100, 50, 50);
    ASSERT_NE(a, 0u);
    takeAll(hab);   // the first paint of the new window
    // The sources are set up in the reverse of the expected order: timer first, posts last. The
    // result therefore shows the priority of each kind, and only the two posts show the order of
    // arrival.
    ASSERT_NE(WinStartTimer(hab, a, 1, 10), 0u);
    hl::advance(10);
    WinInvalidateRect(a, nullptr, FALSE);
    hl::mouseMove(110, 110);
    WinPostMsg(a, WM_USER + 1, 0, 0);
    WinPostMsg(a, WM_USER + 2, 0, 0);

    EXPECT_EQ(takeAll(hab), (std::vector<ULONG>{WM_USER + 1, WM_USER + 2, WM_MOUSEMOVE, WM_PAINT, WM_TIMER}));
}

TEST_F(Queue, PeekSeesDueTimersAndPendingPaintWithoutRemoving)
{
    HWND a = create(HWND_DESKTOP, "a", 0, 0, 10, 10);
    takeAll(hab);
    QMSG q;
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_NOREMOVE));

    WinStartTimer(hab, 0, 0, 50);
    // At 49 of 50 the timer is not due; one more tick makes it due.
    hl::advance(49);
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_NOREMOVE));
    hl::advance(1);
    ASSERT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(q.msg, static_cast<ULONG>(WM_TIMER));
    EXPECT_EQ(q.hwnd, 0u);
    ASSERT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_NOREMOVE));   // still there
    EXPECT_EQ(q.msg, static_cast<ULONG>(WM_TIMER));

    // The due timer is still in the queue here, since nothing removed it, yet the later paint is
    // reported first.
    WinInvalidateRect(a, nullptr, FALSE);
    ASSERT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(q.msg, static_cast<ULONG>(WM_PAINT));
}

TEST_F(Queue, OnePaintPerWindowHoweverOftenInvalidated)
{
    HWND a = create(HWND_DESKTOP, "a", 0, 0, 40, 40);
    takeAll(hab);
    spy::clearTrace();
    // The update rectangle is the box around both areas, (0,0) to (30,30): its left edge comes
    // from r1 and its top from r2. The third call adds nothing new.
    RECTL r1{0, 0, 10, 10}, r2{20, 20, 30, 30};
    WinInvalidateRect(a, &r1, FALSE);
    WinInvalidateRect(a, &r2, FALSE);
    WinInvalidateRect(a, &r1, FALSE);
    RECTL update;
    ASSERT_TRUE(WinQueryUpdateRect(a, &update));
    EXPECT_EQ(update.xLeft, 0);
    EXPECT_EQ(update.yTop, 30);
    EXPECT_EQ(takeAll(hab), std::vector<ULONG>{WM_PAINT});
    EXPECT_FALSE(WinQueryUpdateRect(a, &update));
}

TEST_F(Queue, FiltersByWindowAndRange)
{
    HWND a = create(HWND_DESKTOP, "a", 0, 0, 10, 10);
    HWND b = create(HWND_DESKTOP, "b", 20, 0, 10, 10);
    HWND bChild = create(b, "bc", 0, 0, 5, 5);
    takeAll(hab);
    WinPostMsg(a, WM_USER + 1, 0, 0);
    WinPostMsg(bChild, WM_USER + 2, 0, 0);
    WinPostMsg(b, WM_USER + 3, 0, 0);
    QMSG q;
    // The posts wait as 1, 2, 3. The window filter passes over 1, the range filter then takes 3,
    // and 1 is still there for the unfiltered peek, so filtering neither drops nor reorders what
    // it skips.
    ASSERT_TRUE(WinPeekMsg(hab, &q, b, 0, 0, PM_REMOVE));   // b's children count
    EXPECT_EQ(q.msg, static_cast<ULONG>(WM_USER + 2));
    ASSERT_TRUE(WinPeekMsg(hab, &q, 0, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(q.hwnd, b);
    ASSERT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(q.msg, static_cast<ULONG>(WM_USER + 1));
}

TEST_F(Queue, SendsNestAndReturnTheProcedureResult)
{
    HWND a = create(HWND_DESKTOP, "a", 0, 0, 10, 10, 0);
    HWND b = create(HWND_DESKTOP, "b", 0, 0, 10, 10, 0);
    // A handler that returns true has answered the message, with the result in *r; false leaves
    // the message to the usual processing.
    on(a, [b](HWND, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
        if (msg == WM_USER + 1) {
            *r = WinSendMsg(b, WM_USER + 2, 0, 0) + 1;
            return true;
        }
        if (msg == WM_USER + 3) {
            *r = 100;
            return true;
        }
        return false;
    });
    on(b, [a](HWND, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
        if (msg != WM_USER + 2)
            return false;
        *r = WinSendMsg(a, WM_USER + 3, 0, 0) * 2;
        return true;
    });
    spy::clearTrace();
    // The innermost send gives 100, b doubles it to 200 and a adds 1. Handler a is entered again
    // while its first call still waits for b.
    EXPECT_EQ(WinSendMsg(a, WM_USER + 1, 0, 0), 201);
    EXPECT_EQ(spy::traceText(), "WM_USER+1 a, WM_USER+2 b, WM_USER+3 a");
    EXPECT_EQ(WinSendMsg(0, WM_USER, 0, 0), 0);
    EXPECT_EQ(WinSendMsg(0x7777777, WM_USER, 0, 0), 0);
}

TEST_F(Queue, NestedLoopInsideAProcedure)
{
    HWND a = create(HWND_DESKTOP, "a", 0, 0, 10, 10, 0);
    bool done = false;
    std::vector<int> order;
    on(a, [&](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT*) {
        if (msg == WM_USER + 1) {
            order.push_back(1);
            // A modal wait: its own loop until WM_USER+3 arrives.
            WinPostMsg(hwnd, WM_USER + 2, 0, 0);
            WinPostMsg(hwnd, WM_USER + 3, 0, 0);
            QMSG q;
            // The flag is tested before WinGetMsg, so the loop leaves right after WM_USER+3 and
            // does not ask an empty queue for another message.
            while (!done && WinGetMsg(hab, &q, 0, 0, 0))
                WinDispatchMsg(hab, &q);
            order.push_back(4);
            return true;
        }
        if (msg == WM_USER + 2)
            order.push_back(2);
        if (msg == WM_USER + 3) {
            order.push_back(3);
            done = true;
        }
        if (msg == WM_USER + 4)
            order.push_back(5);
        return msg >= WM_USER;
    });
    // When the first message is dispatched, WM_USER+4 already waits, and the handler adds +2 and
    // +3 behind it. The inner loop thus records 5, 2, 3 before the handler goes on to record 4.
    WinPostMsg(a, WM_USER + 1, 0, 0);
    WinPostMsg(a, WM_USER + 4, 0, 0);
    takeAll(hab);
    // The inner loop dispatches whatever waits, the message posted before
    // it too; the outer loop goes on when the inner one is done.
    EXPECT_EQ(order, (std::vector<int>{1, 5, 2, 3, 4}));
}

TEST_F(Queue, QuitEndsGetMsgAndCloseDefaultPostsIt)
{
    HWND a = create(HWND_DESKTOP, "a", 0, 0, 10, 10, 0);
    WinSendMsg(a, WM_CLOSE, 0, 0);   // default processing posts the quit
    QMSG q;
    // FALSE means the quit message was taken, not that q is empty: it is filled in like any other.
    EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.msg, static_cast<ULONG>(WM_QUIT));

    WinPostQueueMsg(hmq, WM_QUIT, 0, 0);
    EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0));
}

TEST_F(Queue, GetMsgWaitsForTheNextTimerOnTheVirtualClock)
{
    // A timer without a window gets its id from the system, so the returned value is what mp1 must
    // carry. Nothing here advances the clock; the wait itself moves it by 250.
    ULONG id = WinStartTimer(hab, 0, 0, 250);
    uint64_t start = hl::now();
    QMSG q;
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.msg, static_cast<ULONG>(WM_TIMER));
    EXPECT_EQ(USHORT1FROMMP(q.mp1), id);
    EXPECT_EQ(hl::now() - start, 250u);
}

TEST_F(Queue, LoopWithNothingToWaitForIsToldToQuit)
{
    testing::internal::CaptureStderr();
    QMSG q;
    EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot come"), std::string::npos);

    // A handler may give the input instead.
    hl::setStarvationHandler([](void*) { hl::keyPress(VK_F1, 0); }, nullptr);
    HWND a = create(HWND_DESKTOP, "a", 0, 0, 10, 10);
    // The key needs a window with the focus to go to. The pump then clears what creation and focus
    // left behind, so that WinGetMsg has to turn to the handler.
    WinSetFocus(HWND_DESKTOP, a);
    pump();
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.msg, static_cast<ULONG>(WM_CHAR));
}

TEST_F(Queue, DispatchOfAWindowlessOrGoneWindowDoesNothing)
{
    HWND a = create(HWND_DESKTOP, "a", 0, 0, 10, 10, 0);
    WinPostMsg(a, WM_USER, 0, 0);
    WinDestroyWindow(a);
    QMSG q;
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));   // its messages went with it
    // Built by hand, as a program would hold it if the window went away between getting and
    // dispatching the message.
    QMSG stale{a, WM_USER, 0, 0, 0, {0, 0}, 0};
    EXPECT_EQ(WinDispatchMsg(hab, &stale), 0);
    EXPECT_FALSE(WinPostMsg(a, WM_USER, 0, 0));
}

TEST_F(Queue, CallsFromAnotherThreadFail)
{
    HWND a = create(HWND_DESKTOP, "a", 0, 0, 10, 10, 0);
    // Both results start as the opposite of what is expected, so a call that never ran would fail
    // the test. They are read only after the join.
    BOOL posted = TRUE;
    HWND made = 1;
    std::thread t([&] {
        posted = WinPostMsg(a, WM_USER, 0, 0);
        made = WinCreateWindow(HWND_DESKTOP, "Spy", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, nullptr);
    });
    t.join();
    EXPECT_FALSE(posted);
    EXPECT_EQ(made, 0u);
}

} // namespace
