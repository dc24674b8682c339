// The user-drawn button: what its owner is asked to paint, clicks with the
// button's own capture, and the messages a subclass sees.
#include "support/window_spy.h"

#include <os2.h>

#include <string>

namespace {

namespace hl = os2::headless;

constexpr ULONG kId = 77;
constexpr ULONG kToolButtonStyle = BS_USERBUTTON | BS_NOPOINTERFOCUS | BS_NOBORDER;

// Sets up an owner window and one user-drawn button of 60 by 24 pixels. The owner's handler turns
// each BN_PAINT into a word in states, while commands() counts the clicks from the message trace.
class UserButtons : public spy::Test {
protected:
    void SetUp() override
    {
        spy::Test::SetUp();
        owner = create(HWND_DESKTOP, "owner", 100, 100, 300, 200);
        button = WinCreateWindow(owner, WC_BUTTON, nullptr, kToolButtonStyle | WS_VISIBLE, 20, 30, 60, 24, owner,
                                 HWND_TOP, kId, nullptr, nullptr);
        on(owner, [this](HWND, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT*) {
            if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == BN_PAINT) {
                const USERBUTTON* ub = static_cast<const USERBUTTON*>(PVOIDFROMMP(mp2));
                EXPECT_EQ(ub->hwnd, button);
                EXPECT_NE(ub->hps, 0u);
                states += (ub->fsState & BDS_HILITED) ? "down " : "up ";
            }
            return false;
        });
        // Pumped after the handler is in place, so that the first paint is recorded as "up ".
        pump();
    }

    POINTL at(LONG x, LONG y) { return hl::toDesktop(button, x, y); }

    // Counts the WM_COMMANDs in the trace and checks the receiver, id and source of each. It does
    // not empty the trace, so the count grows over a test until spy::clearTrace() is called.
    int commands()
    {
        int n = 0;
        for (const spy::Entry& e : spy::messagesOf(WM_COMMAND)) {
            EXPECT_EQ(e.hwnd, owner);
            EXPECT_EQ(SHORT1FROMMP(e.mp1), static_cast<LONG>(kId));
            EXPECT_EQ(SHORT1FROMMP(e.mp2), CMDSRC_PUSHBUTTON);
            ++n;
        }
        return n;
    }

    HWND owner = 0, button = 0;
    std::string states;
};

TEST_F(UserButtons, OwnerPaintsItInEachState)
{
    EXPECT_EQ(states, "up ");
    POINTL p = at(10, 10);
    hl::mouseMove(p.x, p.y);
    hl::mouseButton(1, true, p.x, p.y);
    // Pumping while the mouse button is down gives the pressed state a paint of its own and lets
    // capture and highlight be checked before the release.
    pump();
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), button);
    EXPECT_TRUE(WinSendMsg(button, BM_QUERYHILITE, 0, 0));
    hl::mouseButton(1, false, p.x, p.y);
    pump();
    EXPECT_EQ(states, "up down up ");
    EXPECT_EQ(commands(), 1);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

TEST_F(UserButtons, ReleaseOutsideIsNoClickAndComingBackIsOne)
{
    // The first point of a path is the press, the later ones are moves, and the release happens at
    // the last.
    struct Case { std::vector<POINTL> path; int clicks; const char* what; };
    // With a size of 60 by 24 the last inside point is (59, 23); (60, 24) lies one past it in both
    // directions.
    const Case cases[] = {
        {{{10, 10}, {200, 10}}, 0, "released outside"},
        {{{10, 10}, {200, 10}, {30, 5}}, 1, "back inside before the release"},
        {{{10, 10}, {59, 23}}, 1, "the far corner is still inside"},
        {{{10, 10}, {60, 24}}, 0, "just beyond it is not"},
    };
    for (const Case& c : cases) {
        spy::clearTrace();
        POINTL p = at(c.path.front().x, c.path.front().y);
        hl::mouseButton(1, true, p.x, p.y);
        for (size_t i = 1; i < c.path.size(); ++i) {
            p = at(c.path[i].x, c.path[i].y);
            hl::mouseMove(p.x, p.y);
        }
        hl::mouseButton(1, false, p.x, p.y);
        hl::advance(1000);   // no double clicks between the cases
        pump();
        EXPECT_EQ(commands(), c.clicks) << c.what;
        EXPECT_FALSE(WinSendMsg(button, BM_QUERYHILITE, 0, 0)) << c.what;
    }
}

TEST_F(UserButtons, ClickDoesNotTakeTheFocusAndKeysAndBmClickAlsoClick)
{
    HWND other = create(owner, "other", 200, 100, 50, 50);
    WinSetFocus(HWND_DESKTOP, other);
    POINTL p = at(5, 5);
    hl::click(1, p.x, p.y);
    pump();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), other);
    EXPECT_EQ(commands(), 1);

    WinSendMsg(button, BM_CLICK, MPFROMSHORT(TRUE), 0);
    pump();
    EXPECT_EQ(commands(), 2);

    // The focus has to be set by hand, because clicking this button leaves it elsewhere and key
    // presses go to the focus window.
    WinSetFocus(HWND_DESKTOP, button);
    hl::keyPress(VK_SPACE, ' ');
    pump();
    EXPECT_EQ(commands(), 3);
    // Other keys go on to the owner.
    spy::clearTrace();
    hl::keyPress(VK_TAB, 0x09);
    pump();
    EXPECT_EQ(spy::traceText({WM_CHAR}), "WM_CHAR owner, WM_CHAR owner");
}

// What a subclass of the button (the tool button) relies on.
MRESULT EXPENTRY recordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// A window procedure gets no user data, so the replaced procedure and the log live in globals;
// g_previous must be set before a message is dispatched to the button.
PFNWP g_previous = nullptr;
std::string g_seen;

MRESULT EXPENTRY recordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_BUTTON1DBLCLK)
        g_seen += "dblclk ";
    if (msg == WM_BEGINDRAG)
        g_seen += "begindrag ";
    return g_previous(hwnd, msg, mp1, mp2);
}

TEST_F(UserButtons, SubclassSeesDoubleClicksAndDragStarts)
{
    g_seen.clear();
    g_previous = WinSubclassWindow(button, recordingProc);
    ASSERT_NE(g_previous, nullptr);
    POINTL p = at(10, 10);
    hl::click(1, p.x, p.y);
    // No time is advanced between the clicks and the point is the same, so the second press
    // arrives as WM_BUTTON1DBLCLK.
    hl::click(1, p.x, p.y);
    pump();
    EXPECT_EQ(g_seen, "dblclk ");
    // The second press of a double click still counts as a press.
    EXPECT_EQ(commands(), 2);

    hl::mouseButton(2, true, p.x, p.y);
    hl::mouseMove(p.x + 10, p.y);
    hl::mouseButton(2, false, p.x + 10, p.y);
    pump();
    EXPECT_EQ(g_seen, "dblclk begindrag ");

    // Routed messages of the owner reach the old procedure harmlessly.
    EXPECT_EQ(g_previous(owner, WM_COMMAND, MPFROMSHORT(kId), 0), 0);
    // mp2 is 0 here, so the procedure has to cope with a BN_PAINT that brings no USERBUTTON.
    EXPECT_EQ(g_previous(owner, WM_CONTROL, MPFROM2SHORT(kId, BN_PAINT), 0), 0);
}

} // namespace
