// Moving a window to another parent: it leaves its old parent's children,
// lives on when the old parent goes, and becomes a desktop window of its own.
#include "support/window_spy.h"

#include "os2/host/headless.h"

namespace {

namespace hl = os2::headless;

class Reparent : public spy::Test {};

TEST_F(Reparent, WindowLeavesItsOldParentAndOutlivesIt)
{
    HWND a = create(HWND_DESKTOP, "a", 0, 0, 100, 100);
    HWND b = create(a, "b", 10, 10, 20, 20, 0);
    ASSERT_TRUE(WinSetParent(b, HWND_DESKTOP, FALSE));
    EXPECT_EQ(WinQueryWindow(a, QW_TOP), 0u);
    EXPECT_EQ(WinQueryWindow(b, QW_PARENT), HWND_DESKTOP);
    WinSetWindowPos(b, HWND_TOP, 300, 300, 20, 20, SWP_MOVE | SWP_SHOW | SWP_ZORDER);
    EXPECT_TRUE(hl::isShownOnDesktop(b));

    ASSERT_TRUE(WinSetParent(b, a, FALSE));
    EXPECT_FALSE(hl::isShownOnDesktop(b));
    EXPECT_EQ(WinQueryWindow(a, QW_TOP), b);
    ASSERT_TRUE(WinSetParent(b, HWND_DESKTOP, FALSE));
    WinDestroyWindow(a);
    EXPECT_TRUE(WinIsWindow(hab, b));
    EXPECT_FALSE(WinIsWindow(hab, a));
}

} // namespace
