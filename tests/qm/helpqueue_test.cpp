// The Window History dialog goes at CLOSE while an event of its own is
// still queued: the event goes with the window and no later dispatch
// reaches it.
#include "shell_fixture.h"

#include "support/tempdir.h"
#include "tez/disp/Appl.h"

namespace shelltest {
namespace {

class HelpHistoryQueue : public ShellTest {
protected:
    qlmtest::TempDir dir;
};

TEST_F(HelpHistoryQueue, AnEventOfTheClosedWindowIsDropped)
{
    options->helpPath = dir.path().c_str();
    dir.write("a.htm", "<TITLE>A</TITLE><P>page a");
    Frame* main = frame();
    act().showHelp("a.htm", 1, 0);
    // As the window goes, it still has a press of its own in the queue.
    MyDisp::setDestroyWatcher(
        [](MyDisp* w, void*) {
            if (w->name.Compare("HelpHistory") != 0)
                return;
            Action late(w, "HELPBACK", kActionActivate, "", nullptr, 0, kOriginWidget);
            Appl::instance()->postAction(&late);
        },
        nullptr);
    post(main, "CLOSE");
    act().Helphistory(nullptr);
    MyDisp::setDestroyWatcher(nullptr, nullptr);
    EXPECT_EQ(act().helpHistoryWindow, nullptr);
    EXPECT_EQ(engine->count, 0);
    EXPECT_EQ(dispatchAll(), std::vector<int>{});
    ASSERT_NE(act().helpLast, nullptr);
    EXPECT_STREQ(act().helpLast->title, "A");
}

} // namespace
} // namespace shelltest
