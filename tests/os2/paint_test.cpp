// Invalid regions and WM_PAINT, the drawing targets windows give the
// drawing layer, and what the headless desktop shows.
#include "support/window_spy.h"

#include "os2/core/core.h"

#include <os2gpi.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <vector>

namespace {

namespace hl = os2::headless;

class Paint : public spy::Test {};

// Sets the pixels of a window's target to one colour, as drawing would.
void fill(HWND hwnd, uint32_t rgb)
{
    os2::WindowTarget t;
    ASSERT_TRUE(os2::windowTarget(hwnd, &t));
    ASSERT_NE(t.surface, nullptr);
    for (const os2::SurfaceRect& r : t.clip)
        for (int y = r.yBottom; y < r.yTop; ++y)
            for (int x = r.xLeft; x < r.xRight; ++x)
                t.surface->row(os2::surfaceRow(t.surface->height, y))[x] = rgb;
}

TEST_F(Paint, ParentsPaintBeforeChildrenAndInvalidChildrenFollowTheirParent)
{
    HWND p = create(HWND_DESKTOP, "p", 0, 0, 100, 100);
    HWND c = create(p, "c", 10, 10, 20, 20);
    HWND clip = create(HWND_DESKTOP, "clip", 200, 0, 100, 100, WS_VISIBLE | WS_CLIPCHILDREN);
    HWND cc = create(clip, "cc", 10, 10, 20, 20);
    pump();
    spy::clearTrace();
    WinInvalidateRect(p, nullptr, FALSE);      // p paints over c: c paints again
    WinInvalidateRect(clip, nullptr, FALSE);   // clip leaves cc alone
    pump();
    EXPECT_EQ(spy::traceText({WM_PAINT}), "WM_PAINT p, WM_PAINT c, WM_PAINT clip");
    spy::clearTrace();
    WinInvalidateRect(clip, nullptr, TRUE);
    RECTL away{50, 50, 60, 60};
    WinInvalidateRect(p, &away, FALSE);        // misses c
    pump();
    EXPECT_EQ(spy::traceText({WM_PAINT}), "WM_PAINT p, WM_PAINT clip, WM_PAINT cc");
    (void)c;
    (void)cc;
}

TEST_F(Paint, UpdateWindowPaintsAtOnceAndIgnoredPaintIsNotRepeated)
{
    HWND a = create(HWND_DESKTOP, "a", 0, 0, 50, 50);
    HWND b = create(a, "b", 0, 0, 10, 10);
    int paints = 0;
    on(a, [&](HWND, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
        if (msg != WM_PAINT)
            return false;
        ++paints;   // neither paints nor validates
        *r = 0;
        return true;
    });
    spy::clearTrace();
    ASSERT_TRUE(WinUpdateWindow(a));
    EXPECT_EQ(spy::traceText({WM_PAINT}), "WM_PAINT a, WM_PAINT b");
    EXPECT_EQ(pump(), 0);
    EXPECT_EQ(paints, 1);
    (void)b;
}

TEST_F(Paint, HiddenWindowsAreNotPaintedUntilShown)
{
    HWND a = create(HWND_DESKTOP, "a", 0, 0, 50, 50, 0);
    WinInvalidateRect(a, nullptr, FALSE);
    EXPECT_EQ(pump(), 0);
    WinShowWindow(a, TRUE);
    spy::clearTrace();
    pump();
    EXPECT_EQ(spy::traceText({WM_PAINT}), "WM_PAINT a");
}

TEST_F(Paint, TargetsAreClippedToParentsChildrenAndSiblings)
{
    HWND top = create(HWND_DESKTOP, "top", 0, 0, 100, 80, WS_VISIBLE | WS_CLIPCHILDREN);
    HWND child = create(top, "child", 90, 10, 30, 20);   // reaches out of top
    HWND sib = create(top, "sib", 0, 0, 40, 40, WS_VISIBLE | WS_CLIPSIBLINGS);
    HWND above = create(top, "above", 20, 20, 40, 40);
    pump();

    os2::WindowTarget t;
    ASSERT_TRUE(os2::windowTarget(child, &t));
    EXPECT_EQ(t.originX, 90);
    EXPECT_EQ(t.originY, 10);
    ASSERT_EQ(t.clip.size(), 1u);   // only the part inside top
    EXPECT_EQ(t.clip[0].xLeft, 90);
    EXPECT_EQ(t.clip[0].xRight, 100);

    // sib is cut by the sibling above it.
    fill(above, 0x0000FF);
    fill(sib, 0xFF0000);
    EXPECT_EQ(hl::pixelAt(sib, 5, 5), 0xFF0000u);
    EXPECT_EQ(hl::pixelAt(sib, 25, 25), 0x0000FFu);   // under above
    // top does not paint over its children.
    fill(top, 0x00FF00);
    EXPECT_EQ(hl::pixelAt(sib, 5, 5), 0xFF0000u);
    EXPECT_EQ(hl::pixelAt(top, 70, 70), 0x00FF00u);

    WinShowWindow(above, FALSE);
    ASSERT_TRUE(os2::windowTarget(sib, &t));
    ASSERT_EQ(t.clip.size(), 1u);
    EXPECT_EQ(t.clip[0].xRight - t.clip[0].xLeft, 40);
    // Hidden windows draw nowhere.
    ASSERT_TRUE(os2::windowTarget(above, &t));
    EXPECT_TRUE(t.clip.empty());
}

TEST_F(Paint, TreeGenerationChangesWithTheTree)
{
    HWND a = create(HWND_DESKTOP, "a", 0, 0, 50, 50);
    uint64_t g = os2::windowTreeGeneration();
    WinSetWindowPos(a, 0, 5, 5, 0, 0, SWP_MOVE);
    EXPECT_NE(os2::windowTreeGeneration(), g);
    g = os2::windowTreeGeneration();
    WinSendMsg(a, WM_USER, 0, 0);
    EXPECT_EQ(os2::windowTreeGeneration(), g);
    WinShowWindow(a, FALSE);
    EXPECT_NE(os2::windowTreeGeneration(), g);
}

TEST_F(Paint, ScreenShowsTopLevelWindowsInZOrderAndRoundTripsThroughPng)
{
    HWND back = create(HWND_DESKTOP, "back", 10, 10, 40, 30);
    HWND front = create(HWND_DESKTOP, "front", 30, 20, 40, 30);
    fill(back, 0x112233);
    fill(front, 0x445566);
    os2::Surface screen;
    ASSERT_TRUE(hl::screenPixels(&screen));
    ASSERT_EQ(screen.width, 1024);
    ASSERT_EQ(screen.height, 768);
    auto at = [&](int x, int y) { return screen.row(os2::surfaceRow(screen.height, y))[x]; };
    EXPECT_EQ(at(15, 15), 0x112233u);
    EXPECT_EQ(at(35, 25), 0x445566u);   // front covers back
    EXPECT_EQ(at(5, 5), static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0)));
    WinSetWindowPos(back, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    ASSERT_TRUE(hl::screenPixels(&screen));
    EXPECT_EQ(at(35, 25), 0x112233u);

    std::string path = testing::TempDir() + "screen_roundtrip.png";
    ASSERT_TRUE(hl::writePng(screen, path));
    os2::Surface back_;
    ASSERT_TRUE(hl::readPng(path, &back_));
    EXPECT_EQ(back_.width, screen.width);
    EXPECT_EQ(back_.pixels, screen.pixels);
    std::remove(path.c_str());
    EXPECT_FALSE(hl::readPng(path, &back_));
}

TEST_F(Paint, WindowPixelsAreTheWindowsAreaOfItsSurface)
{
    HWND top = create(HWND_DESKTOP, "top", 0, 0, 60, 40);
    HWND child = create(top, "child", 10, 5, 20, 10);
    fill(top, 0x0000FF);
    fill(child, 0xFFFF00);
    os2::Surface s;
    ASSERT_TRUE(hl::windowPixels(child, &s));
    EXPECT_EQ(s.width, 20);
    EXPECT_EQ(s.height, 10);
    ASSERT_TRUE(hl::windowPixels(top, &s));
    EXPECT_EQ(s.row(os2::surfaceRow(40, 5))[10], 0xFFFF00u);   // the child's lower-left pixel
    EXPECT_EQ(s.row(os2::surfaceRow(40, 4))[10], 0x0000FFu);
}

// The pixels of a window a target lets drawing reach, in window coordinates.
std::set<std::pair<int, int>> reachable(HWND hwnd, const os2::SurfaceRect* within)
{
    std::set<std::pair<int, int>> out;
    os2::WindowTarget t;
    if (!os2::windowTargetWithin(hwnd, within, &t))
        return out;
    for (const os2::SurfaceRect& r : t.clip)
        for (int y = r.yBottom; y < r.yTop; ++y)
            for (int x = r.xLeft; x < r.xRight; ++x)
                out.insert({x - t.originX, y - t.originY});
    return out;
}

// A window filled with children one at a time, as a page places its
// controls, is drawn in between: each drawing, in the window or in one of
// its children, meets the few children where it paints, never all of them.
TEST_F(Paint, DrawingAmongThousandsOfChildrenMeetsOnlyThoseWhereItPaints)
{
    HWND top = create(HWND_DESKTOP, "top", 0, 0, 400, 300, WS_VISIBLE | WS_CLIPCHILDREN);
    const os2::SurfaceRect line{0, 0, 400, 20};
    std::vector<HWND> kids;
    uint64_t most = 0;
    for (int i = 0; i < 3000; ++i) {
        // A column running from the top of the window far below its bottom.
        kids.push_back(create(top, "kid", 10, 280 - 20 * i, 100, 16, WS_VISIBLE | WS_CLIPSIBLINGS));
        const uint64_t before = os2::windowsMetByClipping();
        os2::WindowTarget t;
        ASSERT_TRUE(os2::windowTargetWithin(top, &line, &t));
        ASSERT_TRUE(os2::windowTarget(kids.front(), &t));
        most = std::max(most, os2::windowsMetByClipping() - before);
    }
    EXPECT_LE(most, 16u);

    // What the line leaves to the window: all but the one child in it.
    const auto inLine = reachable(top, &line);
    EXPECT_EQ(inLine.size(), 400u * 20u - 100u * 16u);
    EXPECT_EQ(inLine.count({10, 0}), 0u);
    EXPECT_EQ(inLine.count({10, 16}), 1u);
    EXPECT_EQ(inLine.count({9, 0}), 1u);
    // The bottom child loses to a window put over it what they share.
    HWND over = create(top, "over", 0, 270, 60, 30);
    const auto first = reachable(kids.front(), nullptr);
    EXPECT_EQ(first.size(), 100u * 16u - 50u * 16u);
    EXPECT_EQ(first.count({49, 0}), 0u);
    EXPECT_EQ(first.count({50, 0}), 1u);
    WinDestroyWindow(over);
    EXPECT_EQ(reachable(kids.front(), nullptr).size(), 100u * 16u);
}

// Seeded random changes to a tall window's children (made, moved, sized,
// hidden, shown, restacked, given away to another window and back,
// destroyed), and after each what a drawing reaches in a part of the window
// and in one child, against the pixels the tree says each shows.
TEST_F(Paint, WhatDrawingReachesFollowsEveryChangeOfTheChildren)
{
    const LONG W = 40, H = 400;
    HWND top = create(HWND_DESKTOP, "top", 0, 0, W, H, WS_VISIBLE | WS_CLIPCHILDREN);
    HWND elsewhere = create(HWND_DESKTOP, "elsewhere", 500, 0, 50, 50);
    std::vector<HWND> kids;
    std::mt19937 rnd(41);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd); };
    auto covers = [](HWND w, int x, int y) {   // x, y in the parent
        SWP swp;
        WinQueryWindowPos(w, &swp);
        return (swp.fl & SWP_SHOW) && x >= swp.x && x < swp.x + swp.cx && y >= swp.y && y < swp.y + swp.cy;
    };
    for (int step = 0; step < 400; ++step) {
        HWND some = kids.empty() ? 0 : kids[static_cast<size_t>(pick(0, static_cast<int>(kids.size()) - 1))];
        const int what = kids.size() < 4 ? 0 : pick(0, 7);
        const LONG y = pick(-150, H + 50), cy = pick(0, 10) == 0 ? pick(500, 3000) : pick(1, 90);
        if (what == 0)
            kids.push_back(create(top, "kid", pick(-10, W), y, pick(1, 30), cy,
                                  pick(0, 4) ? WS_VISIBLE | WS_CLIPSIBLINGS : WS_CLIPSIBLINGS));
        else if (what == 1)
            WinSetWindowPos(some, 0, pick(-10, W), y, 0, 0, SWP_MOVE);
        else if (what == 2)
            WinSetWindowPos(some, 0, 0, 0, pick(0, 30), cy, SWP_SIZE);
        else if (what == 3)
            WinShowWindow(some, WinIsWindowVisible(some) ? FALSE : TRUE);
        else if (what == 4)
            WinSetWindowPos(some, pick(0, 1) ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
        else if (what == 5)
            WinSetParent(some, WinQueryWindow(some, QW_PARENT) == top ? elsewhere : top, FALSE);
        else if (what == 6) {
            WinDestroyWindow(some);
            kids.erase(std::find(kids.begin(), kids.end(), some));
        } else {
            WinSetWindowPos(some, 0, pick(-10, W), y, pick(0, 30), cy, SWP_MOVE | SWP_SIZE | SWP_HIDE);
        }
        std::vector<HWND> inTop;   // bottom first
        for (HWND k = WinQueryWindow(top, QW_BOTTOM); k; k = WinQueryWindow(k, QW_PREV))
            inTop.push_back(k);

        const int y0 = pick(-20, H), y1 = y0 + pick(1, 120);
        const os2::SurfaceRect part{pick(-5, W / 2), y0, pick(W / 2, W + 5), y1};
        std::set<std::pair<int, int>> expected;
        for (int py = std::max(0, part.yBottom); py < std::min<int>(H, part.yTop); ++py)
            for (int px = std::max(0, part.xLeft); px < std::min<int>(W, part.xRight); ++px)
                if (std::none_of(inTop.begin(), inTop.end(), [&](HWND k) { return covers(k, px, py); }))
                    expected.insert({px, py});
        ASSERT_EQ(reachable(top, &part), expected) << "step " << step;

        if (inTop.empty())
            continue;
        const size_t at = static_cast<size_t>(pick(0, static_cast<int>(inTop.size()) - 1));
        SWP swp;
        WinQueryWindowPos(inTop[at], &swp);
        expected.clear();
        for (int cy2 = 0; cy2 < swp.cy && (swp.fl & SWP_SHOW); ++cy2)
            for (int cx2 = 0; cx2 < swp.cx; ++cx2) {
                const int px = swp.x + cx2, py = swp.y + cy2;
                if (px < 0 || px >= W || py < 0 || py >= H)
                    continue;
                if (std::none_of(inTop.begin() + static_cast<ptrdiff_t>(at) + 1, inTop.end(),
                                 [&](HWND k) { return covers(k, px, py); }))
                    expected.insert({cx2, cy2});
            }
        ASSERT_EQ(reachable(inTop[at], nullptr), expected) << "step " << step;
    }
}

} // namespace

namespace {

class PaintSpaces : public spy::Test {};

TEST_F(PaintSpaces, BeginPaintClipsToTheUpdateRegionAndValidates)
{
    HWND w = create(HWND_DESKTOP, "w", 0, 0, 100, 100);
    on(w, [](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
        if (msg != WM_PAINT)
            return false;
        RECTL update;
        HPS hps = WinBeginPaint(hwnd, 0, &update);
        GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
        GpiSetColor(hps, 0x102030);
        POINTL p{0, 0};
        GpiMove(hps, &p);
        p = {99, 99};
        GpiBox(hps, DRO_FILL, &p, 0, 0);   // the whole window, clipped to the update
        WinEndPaint(hps);
        *r = 0;
        return true;
    });
    pump();
    EXPECT_EQ(hl::pixelAt(w, 50, 50), 0x102030u);
    fill(w, 0xFFFFFF);
    RECTL part{10, 20, 30, 40};
    WinInvalidateRect(w, &part, FALSE);
    pump();
    EXPECT_EQ(hl::pixelAt(w, 10, 20), 0x102030u);
    EXPECT_EQ(hl::pixelAt(w, 29, 39), 0x102030u);
    EXPECT_EQ(hl::pixelAt(w, 30, 39), 0xFFFFFFu);
    EXPECT_EQ(hl::pixelAt(w, 50, 50), 0xFFFFFFu);
    EXPECT_FALSE(WinQueryUpdateRect(w, nullptr));

    // Outside a paint nothing needs painting: nothing is drawn.
    RECTL r;
    HPS hps = WinBeginPaint(w, 0, &r);
    ASSERT_NE(hps, 0u);
    EXPECT_EQ(r.xRight - r.xLeft, 0);
    GpiSetColor(hps, CLR_RED);
    POINTL p{0, 0};
    GpiMove(hps, &p);
    p = {99, 99};
    GpiBox(hps, DRO_FILL, &p, 0, 0);
    EXPECT_TRUE(WinEndPaint(hps));
    EXPECT_FALSE(WinEndPaint(hps));
    EXPECT_EQ(hl::pixelAt(w, 50, 50), 0xFFFFFFu);
}

// The clip box is what a paint can reach: the visible part of what needs
// painting, however much of the window lies outside its parent.
TEST_F(PaintSpaces, TheClipBoxHoldsTheVisiblePartOfThePaint)
{
    HWND parent = create(HWND_DESKTOP, "parent", 0, 0, 100, 100);
    HWND tall = create(parent, "tall", 0, -200, 100, 300);
    struct Seen {
        LONG kind = -1;
        RECTL box{};
    } seen;
    on(tall, [&seen](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
        if (msg != WM_PAINT)
            return false;
        HPS hps = WinBeginPaint(hwnd, 0, nullptr);
        seen.kind = GpiQueryClipBox(hps, &seen.box);
        WinEndPaint(hps);
        *r = 0;
        return true;
    });
    auto corners = [](const RECTL& r) { return std::vector<LONG>{r.xLeft, r.yBottom, r.xRight, r.yTop}; };
    pump();
    EXPECT_EQ(seen.kind, RGN_RECT);
    EXPECT_EQ(corners(seen.box), (std::vector<LONG>{0, 200, 100, 300}));

    RECTL a{10, 250, 20, 260}, b{60, 270, 70, 290}, hidden{0, 0, 100, 150};
    for (RECTL* part : {&a, &b, &hidden})
        WinInvalidateRect(tall, part, FALSE);
    pump();
    EXPECT_EQ(seen.kind, RGN_COMPLEX);
    EXPECT_EQ(corners(seen.box), (std::vector<LONG>{10, 250, 70, 290}));

    // A window wholly outside its parent paints nothing.
    HWND away = create(parent, "away", 0, -50, 10, 10);
    HPS hps = WinGetPS(away);
    RECTL box{1, 2, 3, 4};
    EXPECT_EQ(GpiQueryClipBox(hps, &box), RGN_NULL);
    EXPECT_EQ(box.xRight - box.xLeft, 0);
    EXPECT_EQ(GpiQueryClipBox(hps, nullptr), RGN_ERROR);
    WinReleasePS(hps);
    EXPECT_EQ(GpiQueryClipBox(hps, &box), RGN_ERROR);
}

// A handler that runs from an idle action draws outside any message: the
// desktop is shown the picture when the loop next finds nothing to do,
// whether it drew through a cached presentation space or the window's own.
TEST_F(PaintSpaces, DrawingOutsideAnyMessageReachesTheDesktopWhenTheLoopWaits)
{
    HWND w = create(HWND_DESKTOP, "w", 0, 0, 100, 100);
    pump();
    QMSG q;
    auto box = [](HPS hps) {
        POINTL p{0, 0};
        GpiMove(hps, &p);
        p = {9, 9};
        GpiBox(hps, DRO_FILL, &p, 0, 0);
    };
    int presents = hl::presentCount(w);
    HPS cached = WinGetPS(w);
    box(cached);
    WinReleasePS(cached);
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(hl::presentCount(w), presents + 1);

    SIZEL size{0, 0};
    HPS own = GpiCreatePS(0, WinOpenWindowDC(w), &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    ASSERT_NE(own, 0u);
    box(own);
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(hl::presentCount(w), presents + 2);
    // Nothing drawn: nothing shown again.
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(hl::presentCount(w), presents + 2);
    GpiDestroyPS(own);
}

TEST_F(PaintSpaces, FrameClientsAreAskedToEraseTheirBackground)
{
    ULONG fcf = 0;
    HWND client = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "Spy", "", 0, 0, 1, &client);
    WinSetWindowPos(frame, 0, 0, 0, 50, 50, SWP_SIZE | SWP_SHOW);
    BOOL erase = TRUE;
    on(client, [&](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
        if (msg == WM_ERASEBACKGROUND) {
            *r = erase;
            return true;
        }
        if (msg == WM_PAINT) {
            WinEndPaint(WinBeginPaint(hwnd, 0, nullptr));
            *r = 0;
            return true;
        }
        return false;
    });
    pump();
    fill(client, 0x123456);
    erase = FALSE;
    WinInvalidateRect(client, nullptr, FALSE);
    pump();
    EXPECT_EQ(hl::pixelAt(client, 5, 5), 0x123456u);
    erase = TRUE;
    WinInvalidateRect(client, nullptr, FALSE);
    pump();
    EXPECT_EQ(hl::pixelAt(client, 5, 5), static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0)));
    EXPECT_EQ(spy::messagesOf(WM_ERASEBACKGROUND).size(), 3u);
}

} // namespace
