// The scrolled view: its windows and visible area, the scroll bars and
// their commands, making a point visible, repainting what a shrinking
// document uncovers, drops from the desktop, the clipboard, and the place
// of the input method's conversion window.
#include "view_fixture.h"

#include "support/code_page.h"

#include <os2drag.h>

#include <cstring>

namespace {

using namespace w2test;

class View : public DocumentViewTest {
protected:
    void prepare() override { view->setMouseCallback(ViewEvents::mouse, &events); }
    LONG barPosition(ULONG id) const
    {
        return SHORT1FROMMR(WinSendMsg(WinWindowFromID(view->frameWindow(), id), SBM_QUERYPOS, 0, 0));
    }
    MRESULT barRange(ULONG id) const
    {
        return WinSendMsg(WinWindowFromID(view->frameWindow(), id), SBM_QUERYRANGE, 0, 0);
    }
};

TEST_F(View, TheDocumentWindowLiesInTheClientInsideBorderAndScrollBars)
{
    EXPECT_EQ(view->visibleSize().width, 283);
    EXPECT_EQ(view->visibleSize().height, 183);
    const SWP clientPos = posOf(client());
    EXPECT_EQ(clientPos.cx, 283);
    EXPECT_EQ(clientPos.cy, 183);
    const SWP doc = posOf(document());
    EXPECT_EQ(doc.cx, 1000);
    EXPECT_EQ(doc.cy, 2000);
    EXPECT_EQ(doc.y, 183 - 2000);   // its top at the client's top
    EXPECT_EQ(view->size().width, 300);
    EXPECT_EQ(view->borderWidth(), 1);
    EXPECT_NE(WinWindowFromID(view->frameWindow(), FID_VERTSCROLL), 0u);
    // The view and its client find the view; commands are routed from it.
    EXPECT_EQ(wWidget::firstTopLevel()->find(client(), 0), view);
    EXPECT_EQ(wWidget::firstTopLevel()->find(document(), 0), view);
}

TEST_F(View, ControlsInTheDocumentGetTheirCommandsAndNotifications)
{
    RecordingWidget* control = new RecordingWidget(view);
    for (ULONG msg : {ULONG(WM_COMMAND), ULONG(WM_CONTROL), ULONG(WM_DRAWITEM)})
        WinSendMsg(document(), msg, MPFROM2SHORT(control->id(), 1), 0);
    EXPECT_EQ(control->count(WM_COMMAND), 1);
    EXPECT_EQ(control->count(WM_CONTROL), 1);
    EXPECT_EQ(control->count(WM_DRAWITEM), 1);
    // An id of nobody, or of the view itself, goes nowhere.
    EXPECT_EQ(WinSendMsg(document(), WM_CONTROL, MPFROM2SHORT(view->id(), 1), 0), 0);
    EXPECT_EQ(WinSendMsg(document(), WM_COMMAND, MPFROM2SHORT(1, 1), 0), 0);
}

TEST_F(View, ScrollCommandsMoveTheDocumentWithinItsRange)
{
    EXPECT_EQ(SHORT2FROMMR(barRange(FID_VERTSCROLL)), 2000 - 183 - 1);
    struct Step {
        ULONG msg, command;
        LONG position;
        int x, y;   // the offset after the step
    };
    const Step steps[] = {
        {WM_VSCROLL, SB_LINEDOWN, 0, 0, -20},
        {WM_VSCROLL, SB_PAGEDOWN, 0, 0, -20 - 163},
        {WM_VSCROLL, SB_LINEUP, 0, 0, -163},
        {WM_VSCROLL, SB_PAGEUP, 0, 0, 0},
        {WM_VSCROLL, SB_LINEUP, 0, 0, 0},              // never above the top
        {WM_VSCROLL, SB_SLIDERTRACK, 500, 0, -500},
        {WM_VSCROLL, SB_SLIDERPOSITION, 5000, 0, -1817},   // never below the end
        {WM_VSCROLL, SB_PAGEDOWN, 0, 0, -1817},
        {WM_HSCROLL, SB_LINERIGHT, 0, -20, -1817},
        {WM_HSCROLL, SB_PAGERIGHT, 0, -20 - 263, -1817},
        {WM_HSCROLL, SB_ENDSCROLL, 0, -283, -1817},     // ends nothing
        {WM_HSCROLL, SB_SLIDERPOSITION, 0, 0, -1817},
    };
    for (const Step& s : steps) {
        scrollCommand(s.msg, s.command, s.position);
        EXPECT_EQ(offset().x, s.x) << s.command;
        EXPECT_EQ(offset().y, s.y) << s.command;
    }
    // The bars show the offset (within their bounds 0 to range - 1), the
    // document window sits at it.
    EXPECT_EQ(barPosition(FID_VERTSCROLL), 1816);
    EXPECT_EQ(barPosition(FID_HORZSCROLL), 0);
    EXPECT_EQ(posOf(document()).y, 183 + 1817 - 2000);

    // The scroll bar's own arrow gives the line step.
    scrollCommand(WM_VSCROLL, SB_SLIDERPOSITION, 0);
    HWND bar = WinWindowFromID(view->frameWindow(), FID_VERTSCROLL);
    clickAt(bar, posOf(bar).cx / 2, 3);
    EXPECT_EQ(offset().y, -20);
}

TEST_F(View, ASmallDocumentDoesNotScroll)
{
    view->setDocumentSize(wSize{100, 150});
    for (ULONG command : {ULONG(SB_LINEDOWN), ULONG(SB_PAGEDOWN), ULONG(SB_SLIDERPOSITION)}) {
        scrollCommand(WM_VSCROLL, command, 50);
        scrollCommand(WM_HSCROLL, command, 50);
    }
    EXPECT_EQ(offset().x, 0);
    EXPECT_EQ(offset().y, 0);
    // An empty range disables the bar: its bounds are 0 to -1.
    EXPECT_EQ(SHORT2FROMMR(barRange(FID_VERTSCROLL)), -1);
    EXPECT_EQ(posOf(document()).y, 183 - 150);
}

TEST_F(View, MakeVisibleScrollsAPointTwentyPixelsInside)
{
    EXPECT_EQ(view->makeVisible(wPoint{100, 100}), 0);
    EXPECT_EQ(view->makeVisible(wPoint{283 - 5, 50}), 1);
    EXPECT_EQ(offset().x, -15);
    EXPECT_EQ(view->makeVisible(wPoint{5, 1990}), 1);
    EXPECT_EQ(offset().x, 0);
    EXPECT_EQ(offset().y, -1817);   // no further than the end
    EXPECT_EQ(barPosition(FID_VERTSCROLL), 1816);
    EXPECT_EQ(view->makeVisible(wPoint{5, 1990}), 0);
}

TEST_F(View, ShrinkingTheDocumentRepaintsTheStripItUncovers)
{
    wColor red;
    red.fromRgb(res.get(), 255, 0, 0);
    view->setColors(nullptr, &red);
    WinInvalidateRect(document(), nullptr, TRUE);
    pump();
    ASSERT_EQ(hl::pixelAt(client(), 270, 100), 0xFF0000u);
    ASSERT_FALSE(events.painted.empty());
    view->setDocumentSize(wSize{200, 100});
    pump();
    EXPECT_EQ(hl::pixelAt(client(), 270, 100), 0xFFFFFFu);
    EXPECT_EQ(hl::pixelAt(client(), 100, 20), 0xFFFFFFu);
    EXPECT_EQ(hl::pixelAt(client(), 100, 150), 0xFF0000u);
}

TEST_F(View, APaintAsksTheHookForTheSeenPartOfWhatItUncovers)
{
    // Scrolled by most of a screen: the hook is asked for the visible part
    // of the document only, not for the whole document window. (The view
    // takes a window rectangle as inclusive: one pixel more at the top and
    // the right.)
    events.painted.clear();
    view->scrollTo(wPoint{-10, -500});
    pump();
    ASSERT_FALSE(events.painted.empty());
    for (const wRect& r : events.painted) {
        EXPECT_GE(r.x, 10);
        EXPECT_GE(r.y, 500 - 1);
        EXPECT_LE(r.x + r.width, 10 + 283 + 1);
        EXPECT_LE(r.y + r.height, 500 + 183);
    }
    // A part made invalid is asked for as it is; one out of sight not at all.
    events.painted.clear();
    const POINTL corner = docPoint(50, 560);   // the document window's bottom-up points
    RECTL part{corner.x, corner.y - 20, corner.x + 30, corner.y};
    WinInvalidateRect(document(), &part, FALSE);
    pump();
    ASSERT_EQ(events.painted.size(), 1u);
    EXPECT_EQ(events.painted[0].x, 50);
    EXPECT_EQ(events.painted[0].y, 560);
    EXPECT_EQ(events.painted[0].width, 31);
    EXPECT_EQ(events.painted[0].height, 21);
    events.painted.clear();
    const POINTL below = docPoint(50, 1500);
    RECTL hidden{below.x, below.y - 20, below.x + 30, below.y};
    WinInvalidateRect(document(), &hidden, FALSE);
    pump();
    EXPECT_TRUE(events.painted.empty());
}

TEST_F(View, AViewWithoutScrollBarsShowsTheFrameLessItsBorder)
{
    wScroll* bare = new wScroll(top.get());
    bare->setScrollBarSize(0);
    bare->move(wPoint{310, 0});
    bare->resize(wSize{80, 60});
    bare->setDocumentSize(wSize{500, 500});
    ASSERT_EQ(bare->create(), 1);
    EXPECT_EQ(WinWindowFromID(bare->frameWindow(), FID_VERTSCROLL), 0u);
    EXPECT_EQ(posOf(bare->clientWindow()).cx, 78);
    EXPECT_EQ(posOf(bare->clientWindow()).cy, 58);
    EXPECT_EQ(bare->visibleSize().height, 58);
    EXPECT_EQ(posOf(bare->frameWindow()).x, 310);
    EXPECT_EQ(posOf(bare->frameWindow()).y, 300 - 60);
}

// A drag information as another program's drop makes it.
class Drops : public View {};

TEST_F(Drops, AFileFromTheDesktopArrivesAsItsPathWithSlashes)
{
    const POINTL p = at(document(), 40, docPoint(0, 30).y);
    hl::dropFiles(p.x, p.y, {"/home/user/pages/index.html"});
    pump();
    ASSERT_EQ(events.mice.size(), 1u);
    const MouseEvent& e = events.mice[0];
    EXPECT_EQ(e.x, 40);
    EXPECT_EQ(e.y, 30);
    EXPECT_EQ(e.button, 2);
    EXPECT_EQ(e.action, MouseEvent::Release);
    EXPECT_EQ(events.mouseTexts[0], "/home/user/pages/index.html");
}

TEST_F(Drops, TextsKeepMarkupAndLoseBackslashesOutsideDoubleByteCharacters)
{
    qlmtest::CodePageGuard japanese(932);
    const POINTL p = at(document(), 10, docPoint(0, 10).y);
    struct Case {
        const char* dropped;   // UTF-8
        const char* delivered; // code page 932
    };
    const Case cases[] = {
        {"<img src=\"a\\b.gif\">", "<img src=\"a\\b.gif\">"},
        {"dir\\name.gif", "dir/name.gif"},
        // The trail byte of this character is a backslash's value.
        {"\xe8\xa1\xa8\\x", "\x95\x5c/x"},
    };
    for (const Case& c : cases) {
        events.mouseTexts.clear();
        hl::dropText(p.x, p.y, c.dropped);
        pump();
        ASSERT_EQ(events.mouseTexts.size(), 1u) << c.dropped;
        EXPECT_EQ(events.mouseTexts[0], c.delivered);
    }
}

TEST_F(Drops, WithoutAMouseCallbackTheViewRefusesEveryDrop)
{
    PDRAGINFO info = DrgAllocDraginfo(1);
    DRAGITEM item{};
    item.hstrRMF = DrgAddStrHandle("<DRM_OS2FILE,DRF_UNKNOWN>");
    item.hstrSourceName = DrgAddStrHandle("a.html");
    DrgSetDragitem(info, &item, sizeof item, 0);
    EXPECT_EQ(WinSendMsg(document(), DM_DRAGOVER, MPFROMP(info), 0), MRFROM2SHORT(DOR_DROP, DO_COPY));
    view->setMouseCallback(nullptr, nullptr);
    EXPECT_EQ(WinSendMsg(document(), DM_DRAGOVER, MPFROMP(info), 0), MRFROMSHORT(DOR_NEVERDROP));
    EXPECT_EQ(WinSendMsg(client(), DM_DRAGOVER, MPFROMP(info), 0), MRFROMSHORT(DOR_NEVERDROP));
    DrgFreeDraginfo(info);
}

TEST_F(View, ClipboardTextGoesBothWays)
{
    EXPECT_EQ(wScroll::setClipboardText("<b>bold</b>"), 1);
    EXPECT_EQ(hl::clipboard(), "<b>bold</b>");
    EXPECT_EQ(wScroll::setClipboardText(""), 0);
    EXPECT_EQ(wScroll::setClipboardText(nullptr), 0);
    EXPECT_EQ(hl::clipboard(), "<b>bold</b>");
    hl::setClipboard("from elsewhere");
    char* text = wScroll::getClipboardText();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "from elsewhere");
    delete[] text;
}

TEST_F(View, TheConversionWindowGoesToTheCaret)
{
    view->scrollTo(wPoint{0, -40});
    view->setConvertPos(wPoint{30, 100}, res->defaultFont());
    WinSetFocus(HWND_DESKTOP, top->hwnd());
    hl::compose("k");
    pump();
    ASSERT_TRUE(hl::textInputOn());
    const wFont& f = res->defaultFont();
    const POINTL expected = at(top->hwnd(), 30 + 0 + 0 + 1, 300 + f.ascent() - 100 + 40 - 0 - f.height() - 2);
    EXPECT_EQ(hl::textInputRect().xLeft, expected.x);
    EXPECT_EQ(hl::textInputRect().yBottom, expected.y);
    view->clearConvertPos();
    RECTL r{};
    EXPECT_EQ(WinSendMsg(document(), WM_QUERYCONVERTPOS, MPFROMP(&r), 0), MRFROMSHORT(QCP_NOCONVERT));
}

} // namespace
