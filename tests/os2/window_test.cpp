// The window tree: creation and destruction, subclassing, window words and
// text, presentation parameters, coordinates and the windows under a point.
#include "support/window_spy.h"

#include <cstring>

namespace {

// The second argument of create() is the name by which traceText() shows a window, as in
// "WM_DESTROY p".
class Windows : public spy::Test {};

TEST_F(Windows, DestroyReachesTheWindowBeforeItsChildren)
{
    HWND p = create(HWND_DESKTOP, "p", 0, 0, 100, 100);
    HWND c1 = create(p, "c1", 0, 0, 10, 10);
    HWND g = create(c1, "g", 0, 0, 5, 5);
    HWND c2 = create(p, "c2", 20, 0, 10, 10);
    bool childrenAliveAtParentDestroy = false;
    // Looks at the descendants while p is handling WM_DESTROY; after WinDestroyWindow returns they
    // are gone and the order could not be told from the flag.
    on(p, [&](HWND, ULONG msg, MPARAM, MPARAM, MRESULT*) {
        if (msg == WM_DESTROY)
            childrenAliveAtParentDestroy = WinIsWindow(hab, c1) && WinIsWindow(hab, g) && WinIsWindow(hab, c2);
        return false;
    });
    // Drops what creation left in the trace, so that the text below holds the destruction alone.
    spy::clearTrace();
    ASSERT_TRUE(WinDestroyWindow(p));
    // Children go topmost first: c2 was created after c1 and lies above it. Each window comes
    // before its own children, so g follows c1.
    EXPECT_EQ(spy::traceText({WM_DESTROY}), "WM_DESTROY p, WM_DESTROY c2, WM_DESTROY c1, WM_DESTROY g");
    EXPECT_TRUE(childrenAliveAtParentDestroy);
    for (HWND h : {p, c1, g, c2})
        EXPECT_FALSE(WinIsWindow(hab, h));
    // A handle that is already dead is refused, and so is the desktop.
    EXPECT_FALSE(WinDestroyWindow(p));
    EXPECT_FALSE(WinDestroyWindow(HWND_DESKTOP));
}

TEST_F(Windows, DestroyingItselfDuringDestroyIsHarmless)
{
    HWND p = create(HWND_DESKTOP, "p", 0, 0, 10, 10);
    int destroys = 0;
    // Destroys the window again from inside its own WM_DESTROY. The nested call must not send the
    // message a second time, or the handler would recurse without end; the count of 1 proves it.
    on(p, [&](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT*) {
        if (msg == WM_DESTROY) {
            ++destroys;
            WinDestroyWindow(hwnd);
        }
        return false;
    });
    WinDestroyWindow(p);
    EXPECT_EQ(destroys, 1);
    EXPECT_FALSE(WinIsWindow(hab, p));
}

TEST_F(Windows, CreateRefusedByTheProcedureGivesNoWindow)
{
    // A lambda without captures converts to a plain function pointer, which is what a window class
    // needs. TRUE as the answer to WM_CREATE refuses the window.
    MRESULT EXPENTRY (*refuse)(HWND, ULONG, MPARAM, MPARAM) = [](HWND h, ULONG m, MPARAM a, MPARAM b) -> MRESULT {
        return m == WM_CREATE ? TRUE : WinDefWindowProc(h, m, a, b);
    };
    ASSERT_TRUE(WinRegisterClass(hab, "Refuser", refuse, 0, 0));
    EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, "Refuser", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, "NoSuchClass", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, nullptr),
              0u);
    // Here the class exists, but the parent handle names no window.
    EXPECT_EQ(WinCreateWindow(0x424242, "Spy", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, nullptr), 0u);
}

// Subclass procedures record where a message went and pass it on.
std::vector<std::string> g_chain;
// The procedure each subclass passes messages on to. They are globals because a window procedure
// has no argument for data of its own, and they must be filled before a message reaches the
// subclass, which calls them unchecked.
PFNWP g_prevFirst = nullptr;
PFNWP g_prevSecond = nullptr;

MRESULT EXPENTRY firstSubclass(HWND h, ULONG m, MPARAM a, MPARAM b)
{
    if (m == WM_USER)
        g_chain.push_back("first");
    return g_prevFirst(h, m, a, b);
}

// A WM_USER whose first parameter has 1 in its low half ends here: 42 goes back to the sender, and
// neither firstSubclass nor the class procedure sees it. Everything else is passed on.
MRESULT EXPENTRY secondSubclass(HWND h, ULONG m, MPARAM a, MPARAM b)
{
    if (m == WM_USER) {
        g_chain.push_back("second");
        if (SHORT1FROMMP(a) == 1)
            return 42;   // swallowed
    }
    return g_prevSecond(h, m, a, b);
}

TEST_F(Windows, SubclassChainRunsNewestFirst)
{
    HWND w = create(HWND_DESKTOP, "w", 0, 0, 10, 10, 0);
    HWND other = create(HWND_DESKTOP, "other", 0, 0, 10, 10, 0);
    g_chain.clear();
    g_prevFirst = WinSubclassWindow(w, firstSubclass);
    EXPECT_EQ(g_prevFirst, spy::spyProc);
    // Returns the procedure installed just before, which makes the chain secondSubclass,
    // firstSubclass, spyProc.
    g_prevSecond = WinSubclassWindow(w, secondSubclass);
    EXPECT_EQ(g_prevSecond, firstSubclass);

    spy::clearTrace();
    WinSendMsg(w, WM_USER, 0, 0);
    EXPECT_EQ(g_chain, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(spy::traceText({WM_USER}), "WM_USER+0 w");

    g_chain.clear();
    spy::clearTrace();
    EXPECT_EQ(WinSendMsg(w, WM_USER, MPFROMSHORT(1), 0), 42);
    EXPECT_EQ(g_chain, std::vector<std::string>{"second"});
    EXPECT_EQ(spy::traceText({WM_USER}), "");

    // The previous procedure takes any window, as a subclass's callers expect.
    EXPECT_EQ(g_prevFirst(other, WM_USER + 5, 0, 0), 0);
    EXPECT_EQ(spy::traceText({WM_USER + 5}), "WM_USER+5 other");
    // Other windows of the class keep the class procedure.
    EXPECT_EQ(WinQueryWindowPtr(other, QWP_PFNWP), reinterpret_cast<PVOID>(spy::spyProc));
}

TEST_F(Windows, WindowWordsHoldPointers)
{
    // The spy class asked for 8 bytes: two words, each holding a pointer.
    HWND w = create(HWND_DESKTOP, "w", 0, 0, 10, 10, 0);
    int a = 0, b = 0;
    EXPECT_EQ(WinQueryWindowPtr(w, 0), nullptr);
    ASSERT_TRUE(WinSetWindowPtr(w, 0, &a));
    // Offsets count in bytes, four to a word. The pointer stored at 4 must leave the one at 0
    // whole, even on a host whose pointers are wider than a word.
    ASSERT_TRUE(WinSetWindowPtr(w, 4, &b));
    EXPECT_EQ(WinQueryWindowPtr(w, 0), &a);
    EXPECT_EQ(WinQueryWindowPtr(w, 4), &b);
    // Offset 8 is just past the 8 bytes, and offset 2 lies in the middle of a word; both are
    // refused.
    EXPECT_FALSE(WinSetWindowPtr(w, 8, &a));
    EXPECT_FALSE(WinSetWindowPtr(w, 2, &a));

    ASSERT_TRUE(WinSetWindowULong(w, 4, 0x12345678u));
    EXPECT_EQ(WinQueryWindowULong(w, 4), 0x12345678u);
    // The low half of a word is at the lower offset: 0x12345678 at 4 reads as 0x5678 at 4 and
    // 0x1234 at 6.
    EXPECT_EQ(WinQueryWindowUShort(w, 6), 0x1234u);
    EXPECT_EQ(WinQueryWindowUShort(w, 4), 0x5678u);
}

TEST_F(Windows, StyleAndIdWords)
{
    // 0x0012 lies in the low 16 bits of the style, which belong to the window class; 77 is the
    // window's id.
    HWND w = create(HWND_DESKTOP, "w", 0, 0, 10, 10, WS_VISIBLE | 0x0012, 0, 77);
    EXPECT_EQ(WinQueryWindowULong(w, QWL_STYLE), WS_VISIBLE | 0x0012u);
    EXPECT_EQ(WinQueryWindowUShort(w, QWS_ID), 77u);
    // Clearing the class's low bits is allowed and changes nothing else.
    ULONG style = WinQueryWindowULong(w, QWL_STYLE);
    ASSERT_TRUE(WinSetWindowULong(w, QWL_STYLE, style & 0xFFFF0000u));
    EXPECT_EQ(WinQueryWindowULong(w, QWL_STYLE), WS_VISIBLE);
    EXPECT_TRUE(WinIsWindowVisible(w));
}

TEST_F(Windows, TextIsCopiedAndTruncated)
{
    HWND w = create(HWND_DESKTOP, "w", 0, 0, 10, 10, 0);
    ASSERT_TRUE(WinSetWindowText(w, "Quillmere"));
    EXPECT_EQ(WinQueryWindowTextLength(w), 9);
    char buf[5];
    // Filled with 'x' so that the terminator can only come from the query. Five bytes hold four
    // characters and the zero, and the returned length leaves the zero out.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(WinQueryWindowText(w, sizeof buf, buf), 4);
    EXPECT_STREQ(buf, "Quil");
    // Room for the terminator alone: nothing is copied, yet the buffer is still ended.
    char one[1] = {'x'};
    EXPECT_EQ(WinQueryWindowText(w, 1, one), 0);
    EXPECT_EQ(one[0], '\0');
    // A null text empties the window's text.
    ASSERT_TRUE(WinSetWindowText(w, nullptr));
    EXPECT_EQ(WinQueryWindowTextLength(w), 0);
}

TEST_F(Windows, PresParamsInheritAlongTheParents)
{
    HWND p = create(HWND_DESKTOP, "p", 0, 0, 100, 100);
    HWND inherits = create(p, "inherits", 0, 0, 10, 10);
    HWND own = create(p, "own", 20, 0, 10, 10);
    HWND grand = create(inherits, "grand", 0, 0, 5, 5);
    const BYTE red[3] = {0x00, 0x00, 0xFF};   // blue, green, red
    const BYTE blue[3] = {0xFF, 0x00, 0x00};
    // Set before the trace is cleared, so that its own notification does not count below.
    ASSERT_TRUE(WinSetPresParam(own, PP_BACKGROUNDCOLOR, 3, const_cast<BYTE*>(blue)));
    spy::clearTrace();
    ASSERT_TRUE(WinSetPresParam(p, PP_BACKGROUNDCOLOR, 3, const_cast<BYTE*>(red)));
    // The change is announced to the windows whose effective colour it alters. "own" is missing
    // because its blue hides the parent's value; "grand" is reached through "inherits", which has
    // no colour of its own.
    EXPECT_EQ(spy::traceText({WM_PRESPARAMCHANGED}),
              "WM_PRESPARAMCHANGED p, WM_PRESPARAMCHANGED inherits, WM_PRESPARAMCHANGED grand");

    BYTE got[3] = {};
    ULONG found = 0;
    // The result is the number of bytes copied, and found receives the id that matched. The value
    // comes from p, two levels up.
    EXPECT_EQ(WinQueryPresParam(grand, PP_BACKGROUNDCOLOR, 0, &found, sizeof got, got, 0), 3u);
    EXPECT_EQ(found, static_cast<ULONG>(PP_BACKGROUNDCOLOR));
    EXPECT_EQ(got[2], 0xFF);
    EXPECT_EQ(WinQueryPresParam(own, PP_BACKGROUNDCOLOR, 0, &found, sizeof got, got, 0), 3u);
    EXPECT_EQ(got[0], 0xFF);
    // Without inheritance only grand itself is asked, and it has no value.
    EXPECT_EQ(WinQueryPresParam(grand, PP_BACKGROUNDCOLOR, 0, &found, sizeof got, got, QPF_NOINHERIT), 0u);
    // The second id is the fallback at each window.
    EXPECT_EQ(WinQueryPresParam(grand, PP_FOREGROUNDCOLOR, PP_BACKGROUNDCOLOR, &found, sizeof got, got, 0), 3u);
    EXPECT_EQ(found, static_cast<ULONG>(PP_BACKGROUNDCOLOR));

    const char font[] = "10.Helv";
    // The terminator is not counted in the 7 bytes stored; name is zeroed beforehand, so it reads
    // as a string all the same.
    ASSERT_TRUE(WinSetPresParam(inherits, PP_FONTNAMESIZE, sizeof font - 1, const_cast<char*>(font)));
    char name[32] = {};
    EXPECT_EQ(WinQueryPresParam(grand, PP_FONTNAMESIZE, 0, nullptr, sizeof name, name, 0), 7u);
    EXPECT_STREQ(name, "10.Helv");
}

TEST_F(Windows, TreeQueriesAndIds)
{
    HWND p = create(HWND_DESKTOP, "p", 0, 0, 100, 100);
    HWND a = create(p, "a", 0, 0, 10, 10, WS_VISIBLE, 0, 5);
    HWND b = create(p, "b", 0, 0, 10, 10, WS_VISIBLE, p, 6);
    EXPECT_EQ(WinQueryWindow(a, QW_PARENT), p);
    EXPECT_EQ(WinQueryWindow(p, QW_PARENT), HWND_DESKTOP);
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_PARENT), 0u);
    EXPECT_EQ(WinQueryWindow(b, QW_OWNER), p);
    EXPECT_EQ(WinQueryWindow(a, QW_OWNER), 0u);
    EXPECT_EQ(WinQueryWindow(p, QW_TOP), b);
    // QW_NEXT goes down the z-order: b, created later, lies above a.
    EXPECT_EQ(WinQueryWindow(b, QW_NEXT), a);
    EXPECT_EQ(WinWindowFromID(p, 6), b);
    EXPECT_EQ(WinWindowFromID(p, 7), 0u);
    EXPECT_EQ(WinWindowFromID(HWND_DESKTOP, 5), 0u);   // direct children only
    EXPECT_TRUE(WinIsChild(a, p));
    EXPECT_FALSE(WinIsChild(p, a));
    // Only SWP_ZORDER is given, so the zeros for position and size are ignored.
    ASSERT_TRUE(WinSetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
    EXPECT_EQ(WinQueryWindow(p, QW_TOP), a);
}

// Each position is relative to the parent's lower-left corner, and a window created later lies
// above its siblings. The expected values below are sums over this tree, so moving a window here
// changes them.
class Mapping : public spy::Test {
protected:
    void SetUp() override
    {
        // Comes first, because creating windows relies on what the base fixture sets up.
        spy::Test::SetUp();
        //  desktop
        //   top (100,100 200x150)
        //     inner (10,20 100x100)
        //       leaf (5,5 30x30)
        //     over (50,50 100x80): overlaps inner, above it
        //   second (400,100 50x50)
        top = create(HWND_DESKTOP, "top", 100, 100, 200, 150);
        inner = create(top, "inner", 10, 20, 100, 100);
        leaf = create(inner, "leaf", 5, 5, 30, 30);
        over = create(top, "over", 50, 50, 100, 80);
        second = create(HWND_DESKTOP, "second", 400, 100, 50, 50);
    }
    HWND top = 0, inner = 0, leaf = 0, over = 0, second = 0;
};

TEST_F(Mapping, PointsBetweenNestedWindows)
{
    POINTL pts[2] = {{0, 0}, {3, 4}};
    // Leaf's origin on the desktop is the sum of the offsets on the way up: 100 + 10 + 5 = 115 and
    // 100 + 20 + 5 = 125. The points are converted in place, so the reverse call below starts from
    // these results.
    ASSERT_TRUE(WinMapWindowPoints(leaf, HWND_DESKTOP, pts, 2));
    EXPECT_EQ(pts[0].x, 115);
    EXPECT_EQ(pts[0].y, 125);
    EXPECT_EQ(pts[1].x, 118);
    EXPECT_EQ(pts[1].y, 129);
    ASSERT_TRUE(WinMapWindowPoints(HWND_DESKTOP, leaf, pts, 2));
    EXPECT_EQ(pts[1].x, 3);
    EXPECT_EQ(pts[1].y, 4);
    POINTL p{0, 0};
    // Over starts at (150,150) on the desktop; less leaf's (115,125), that leaves (35,25).
    ASSERT_TRUE(WinMapWindowPoints(over, leaf, &p, 1));
    EXPECT_EQ(p.x, 35);
    EXPECT_EQ(p.y, 25);
    p = {0, 0};
    // The two windows share only the desktop. 400 - 115 = 285 and 100 - 125 = -25: a point outside
    // the target keeps its negative coordinate.
    ASSERT_TRUE(WinMapWindowPoints(second, leaf, &p, 1));
    EXPECT_EQ(p.x, 285);
    EXPECT_EQ(p.y, -25);
}

TEST_F(Mapping, WindowFromPointTakesTheTopmostDeepestShownWindow)
{
    struct Case { LONG x, y; HWND expected; const char* where; };
    // On the desktop leaf covers 115 to 144 by 125 to 154, inner 110 to 209 by 120 to 219, and
    // over 150 to 249 by 150 to 229. So (160,160) is in both inner and over, and the upper one
    // wins.
    const Case cases[] = {
        {120, 130, leaf, "inside leaf, under nothing else"},
        {160, 160, over, "where over covers inner"},
        {112, 121, inner, "in inner, outside leaf"},
        {290, 240, top, "top only"},
        {420, 120, second, "the other top-level window"},
        {10, 10, HWND_DESKTOP, "nothing: the desktop"},
    };
    for (const Case& c : cases) {
        POINTL pt{c.x, c.y};
        EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &pt, TRUE), c.expected) << c.where;
    }
    POINTL pt{120, 130};
    // With FALSE the search stops at the direct children of the window asked, so top is returned
    // and not leaf.
    EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &pt, FALSE), top);
    // A hidden window is passed over, which uncovers inner at the same point.
    WinShowWindow(over, FALSE);
    pt = {160, 160};
    EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &pt, TRUE), inner);
    // A point in window coordinates outside it finds nothing.
    pt = {-1, 0};
    EXPECT_EQ(WinWindowFromPoint(top, &pt, TRUE), 0u);
}

TEST_F(Mapping, AChildIsFoundOnlyInsideItsParent)
{
    // leaf reaches out of inner to the right; out there it cannot be seen.
    WinSetWindowPos(leaf, 0, 80, 5, 60, 30, SWP_MOVE | SWP_SIZE);
    WinShowWindow(over, FALSE);
    // In inner's coordinates leaf now spans x from 80 to 139, while inner ends at 99. This point,
    // at x = 85, is inside both.
    POINTL in{100 + 10 + 85, 100 + 20 + 10};
    EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &in, TRUE), leaf);
    // At x = 120 the point is within leaf's rectangle but beyond inner's edge, so the search does
    // not enter inner and top is the answer.
    POINTL out{100 + 10 + 120, 100 + 20 + 10};
    EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &out, TRUE), top);
}

} // namespace
