// The tool button: its looks (raised, pressed, toggled, hatched when
// disabled), clicks and their points in the strip, double clicks, the
// pointer entering and leaving, segments, the parent's tiles under it, the
// fly-over help on the virtual clock and the balloon's colours, and
// dragging its text into a view.
#include "view_fixture.h"

#include "canvas_fixture.h"
#include "w2/wButton.h"

#include <os2font.h>

namespace {

using namespace w2test;

constexpr uint32_t kFace = 0x808080;    // the buttons' background
constexpr uint32_t kLight = 0xD0D0D0;   // its shades
constexpr uint32_t kDark = 0x303030;

struct Clicks {
    std::vector<wPoint> points;
    int doubles = 0;
    wButton* doubleMain = reinterpret_cast<wButton*>(1);
    std::vector<int> notices;
    std::vector<wPoint> popups;
    static void click(wPoint p, void* data) { static_cast<Clicks*>(data)->points.push_back(p); }
    static void doubleClick(wPoint, void* data, wButton* main)
    {
        auto* self = static_cast<Clicks*>(data);
        ++self->doubles;
        self->doubleMain = main;
    }
    static void notify(int kind, void* data, wButton*) { static_cast<Clicks*>(data)->notices.push_back(kind); }
    static void popup(wPoint p, void* data, int) { static_cast<Clicks*>(data)->popups.push_back(p); }
};

class Buttons : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        top = std::make_unique<wTop>(res.get());
        top->resize(wSize{300, 200});
        ASSERT_EQ(top->create(), 1);
        top->show();
        pump();
    }
    void TearDown() override
    {
        top.reset();
        ViewTest::TearDown();
    }
    // A raised button of 40 x 24 with a 2-pixel frame, made and shown.
    wButton* button(wWidget* parent, wPoint at, bool make = true)
    {
        wButton* b = new wButton(parent);
        wColor face;
        face.fromRgb(res.get(), 0x80, 0x80, 0x80);
        b->setColors(nullptr, &face);
        b->setBorderType(wButton::kRaisedFrame);
        b->setBorderWidth(2);
        b->setClickCallback(Clicks::click, &clicks);
        b->resize(wSize{40, 24});
        b->move(at);
        b->show();
        if (make) {
            EXPECT_EQ(b->create(), 1);
        }
        pump();
        return b;
    }
    // A pixel of the button's window, top-down.
    static uint32_t pixel(wButton* b, int x, int y) { return hl::pixelAt(b->hwnd(), x, 24 - 1 - y); }
    // The inner ring's upper-left pixel: light when raised, dark when pressed.
    static uint32_t look(wButton* b) { return pixel(b, 3, 3); }
    void pressOn(wButton* b, bool down, LONG x = 20, LONG y = 12)
    {
        const POINTL p = at(b->hwnd(), x, y);
        hl::mouseMove(p.x, p.y);
        hl::mouseButton(1, down, p.x, p.y);
        pump();
    }
    void pointerTo(HWND hwnd, LONG x, LONG y)
    {
        const POINTL p = at(hwnd, x, y);
        hl::mouseMove(p.x, p.y);
        pump();
    }

    std::unique_ptr<wTop> top;
    Clicks clicks;
};

TEST_F(Buttons, PressedWhileTheMouseHoldsItInsideAndClickedOnReleaseThere)
{
    wButton* b = button(top.get(), wPoint{10, 10});
    EXPECT_EQ(look(b), kLight);
    EXPECT_EQ(pixel(b, 36, 20), kDark);
    pressOn(b, true, 5, 7);
    EXPECT_EQ(look(b), kDark);
    pointerTo(top->hwnd(), 200, 100);
    EXPECT_EQ(look(b), kLight);
    pointerTo(b->hwnd(), 5, 7);
    EXPECT_EQ(look(b), kDark);
    pressOn(b, false, 5, 7);
    EXPECT_EQ(look(b), kLight);
    ASSERT_EQ(clicks.points.size(), 1u);
    // In the strip, from the press in the window's own coordinates.
    EXPECT_EQ(clicks.points[0].x, 5);
    EXPECT_EQ(clicks.points[0].y, 24 - 7);

    pressOn(b, true);
    pointerTo(top->hwnd(), 200, 100);
    hl::mouseButton(1, false, at(top->hwnd(), 200, 100).x, at(top->hwnd(), 200, 100).y);
    pump();
    EXPECT_EQ(clicks.points.size(), 1u);   // released outside: no click
    EXPECT_EQ(look(b), kLight);
}

TEST_F(Buttons, AToggleButtonStaysPressedUntilTheNextClick)
{
    wButton* b = button(top.get(), wPoint{10, 10});
    b->setToggle(1);
    clickAt(b->hwnd(), 20, 12);
    EXPECT_TRUE(b->isToggled());
    moveTo(top->hwnd(), 200, 100);
    EXPECT_EQ(look(b), kDark);
    // Pressed and released outside: the look stays.
    pressOn(b, true);
    pointerTo(top->hwnd(), 200, 100);
    hl::mouseButton(1, false, at(top->hwnd(), 200, 100).x, at(top->hwnd(), 200, 100).y);
    pump();
    EXPECT_TRUE(b->isToggled());
    EXPECT_EQ(look(b), kDark);
    clickAt(b->hwnd(), 20, 12);
    EXPECT_FALSE(b->isToggled());
    EXPECT_EQ(look(b), kLight);
    EXPECT_EQ(clicks.points.size(), 2u);
}

TEST_F(Buttons, ADisabledButtonIsHatchedIgnoresClicksAndBeepsOnlyInBeepMode)
{
    wButton* b = button(top.get(), wPoint{10, 10});
    b->setShadeMode(1);
    b->enable(0);
    pump();
    // Every second row from the top is the window's background.
    EXPECT_EQ(pixel(b, 20, 12), 0xFFFFFFu);
    EXPECT_EQ(pixel(b, 20, 11), kFace);
    EXPECT_EQ(pixel(b, 3, 4), 0xFFFFFFu);
    EXPECT_EQ(pixel(b, 3, 3), kLight);
    hl::clearLogs();
    clickAt(b->hwnd(), 20, 12);
    EXPECT_TRUE(clicks.points.empty());
    EXPECT_TRUE(hl::beeps().empty());
    b->setBeepMode(1);
    advance(1000);   // not a double click
    clickAt(b->hwnd(), 20, 12);
    EXPECT_EQ(hl::beeps().size(), 2u);   // the press and the click
    EXPECT_TRUE(clicks.points.empty());
    b->enable(1);
    pump();
    EXPECT_EQ(pixel(b, 20, 12), kFace);
}

TEST_F(Buttons, DoubleClicksAndThePointerComingAndGoingReachTheirCallbacks)
{
    wButton* b = button(top.get(), wPoint{10, 10});
    b->setDoubleClickCallback(Clicks::doubleClick, &clicks);
    b->setNotifyCallback(Clicks::notify, &clicks);
    b->setPopupCallback(Clicks::popup, &clicks);
    pointerTo(b->hwnd(), 20, 12);
    pointerTo(b->hwnd(), 21, 12);   // inside still: no second notice
    pointerTo(top->hwnd(), 200, 100);
    EXPECT_EQ(clicks.notices, (std::vector<int>{1, 0}));
    clickAt(b->hwnd(), 20, 12);
    clickAt(b->hwnd(), 20, 12);
    EXPECT_EQ(clicks.doubles, 1);
    EXPECT_EQ(clicks.doubleMain, nullptr);
    clickAt(b->hwnd(), 4, 6, 2);
    ASSERT_EQ(clicks.popups.size(), 1u);
    // In the parent's window: the press plus the window's place there.
    EXPECT_EQ(clicks.popups[0].x, 10 + 4);
    EXPECT_EQ(clicks.popups[0].y, 200 - 10 - 24 + 6);
}

// The command of a click may open a modal dialog that disables the
// button's window: by then the button holds no capture and its hover state
// (and the hint its owner shows for it) has ended.
struct CommandSeen {
    Clicks* clicks = nullptr;
    HWND captureThen = 1;
    std::vector<int> noticesThen;
    static void click(wPoint, void* data)
    {
        auto* self = static_cast<CommandSeen*>(data);
        self->captureThen = WinQueryCapture(HWND_DESKTOP);
        self->noticesThen = self->clicks->notices;
    }
};

TEST_F(Buttons, AClickLetsGoOfThePointerBeforeItsCommandRuns)
{
    wButton* b = button(top.get(), wPoint{10, 10});
    b->setNotifyCallback(Clicks::notify, &clicks);
    b->setHelpText("Link");
    CommandSeen seen;
    seen.clicks = &clicks;
    b->setClickCallback(CommandSeen::click, &seen);
    pointerTo(b->hwnd(), 20, 12);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), b->hwnd());   // watching the pointer
    clickAt(b->hwnd(), 20, 12);
    EXPECT_EQ(seen.captureThen, 0u);
    EXPECT_EQ(seen.noticesThen, (std::vector<int>{1, 0}));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    EXPECT_EQ(wAppl::windowTimerId(), 0u);   // no balloon comes after it
    // The next move over it takes up the watch again.
    pointerTo(b->hwnd(), 21, 12);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), b->hwnd());
    EXPECT_EQ(clicks.notices, (std::vector<int>{1, 0, 1}));
}

TEST_F(Buttons, SegmentsShowTheirPartsOfOneStrip)
{
    wButton* b = button(top.get(), wPoint{10, 10}, false);
    b->resize(wSize{120, 24});
    EXPECT_EQ(b->addSegment(40), 1);
    EXPECT_EQ(b->addSegment(80), 2);
    b->setSegmentPosition(1, wPoint{100, 50});
    b->setSegmentPosition(2, wPoint{10, 90});
    ASSERT_EQ(b->create(), 1);
    pump();
    ASSERT_EQ(b->segmentCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(b->segmentWindow(i), 0u);
        EXPECT_EQ(posOf(b->segmentWindow(i)).cx, 40);
    }
    EXPECT_EQ(posOf(b->segmentWindow(1)).x, 100);
    EXPECT_EQ(posOf(b->segmentWindow(1)).y, 200 - 50 - 24);
    // The frame's right edge is the third segment's.
    EXPECT_EQ(hl::pixelAt(b->segmentWindow(2), 39 - 3, 12), kDark);
    EXPECT_EQ(hl::pixelAt(b->segmentWindow(1), 39 - 3, 12), kFace);
    const wPoint mapped = b->mapToParent(wPoint{45, 3});
    EXPECT_EQ(mapped.x, 100 + 5);
    EXPECT_EQ(mapped.y, 50 + 3);

    clickAt(b->segmentWindow(1), 5, 7);
    ASSERT_EQ(clicks.points.size(), 1u);
    EXPECT_EQ(clicks.points[0].x, 40 + 5);

    HWND second = b->segmentWindow(1);
    b->setSegmentCount(1);
    EXPECT_EQ(b->segmentCount(), 1);
    EXPECT_FALSE(WinIsWindow(wAppl::anchorBlock(), second));
    EXPECT_EQ(posOf(b->hwnd()).cx, 120);
}

TEST_F(Buttons, TheParentsTilesGoOnUnderTheButton)
{
    TestImage tile(res.get(), gradient(4, 4));
    top->setBackgroundImage(&tile);
    wButton* b = new wButton(top.get());
    b->setTraversal(0);
    b->resize(wSize{12, 10});
    b->move(wPoint{5, 7});
    b->show();
    ASSERT_EQ(b->create(), 1);
    pump();
    const Rows rows = gradient(4, 4);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(hl::pixelAt(b->hwnd(), x, 9 - y), rows[size_t((y + 7) % 4)][size_t((x + 5) % 4)]) << x << "," << y;
    top->setBackgroundImage(nullptr);
}

TEST_F(Buttons, TheFocusFrameIsTwoPixelsWideAndErasedInTheParentsColour)
{
    wButton* b = button(top.get(), wPoint{10, 10});
    EXPECT_EQ(b->setFocusMark(1), 1);
    EXPECT_EQ(pixel(b, 1, 12), 0x000000u);   // the foreground
    EXPECT_EQ(pixel(b, 2, 12), kDark);       // the main frame starts inside it
    b->setFocusMark(0);
    EXPECT_EQ(pixel(b, 1, 12), top->background().rgb());
    b->setTraversal(0);
    EXPECT_EQ(b->setFocusMark(1), 0);
}

class FlyOverHelp : public Buttons {
protected:
    wButton* helped(const char* text)
    {
        wButton* b = button(top.get(), wPoint{10, 10});
        b->setHelpText(text);
        return b;
    }
    // The balloon's size for a text, measured as the button measures it.
    static SIZEL balloonFor(HWND help, const char* text)
    {
        HPS ps = WinGetPS(help);
        POINTL box[TXTBOX_COUNT] = {};
        GpiQueryTextBox(ps, LONG(strlen(text)), text, TXTBOX_COUNT, box);
        WinReleasePS(ps);
        const LONG w = box[TXTBOX_CONCAT].x, h = box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y;
        return SIZEL{w + 2 * h, h + h / 2 + 6};
    }
};

TEST_F(FlyOverHelp, TheBalloonComesAfterTheDelayAboveTheButtonAndGoesWithThePointer)
{
    wButton* b = helped("Bold text");
    pointerTo(b->hwnd(), 15, 12);
    advance(499);
    EXPECT_EQ(b->helpWindow(), 0u);
    advance(1);
    HWND help = b->helpWindow();
    ASSERT_NE(help, 0u);
    EXPECT_TRUE(WinIsWindowVisible(help));
    const SWP balloon = posOf(help);
    EXPECT_EQ(balloon.x, at(b->hwnd(), 15, 12).x);
    EXPECT_EQ(balloon.y, at(b->hwnd(), 0, 24 + 2).y);
    const SIZEL size = balloonFor(help, "Bold text");
    EXPECT_EQ(balloon.cx, size.cx);
    EXPECT_EQ(balloon.cy, size.cy);
    // The follow-up ticks keep it while the pointer stays.
    advance(2500);
    EXPECT_EQ(b->helpWindow(), help);
    pointerTo(top->hwnd(), 200, 100);
    EXPECT_EQ(b->helpWindow(), 0u);
    EXPECT_FALSE(WinIsWindow(wAppl::anchorBlock(), help));

    // A press takes it away too.
    pointerTo(b->hwnd(), 15, 12);
    advance(500);
    ASSERT_NE(b->helpWindow(), 0u);
    pressOn(b, true, 15, 12);
    EXPECT_EQ(b->helpWindow(), 0u);
    pressOn(b, false, 15, 12);
}

TEST_F(FlyOverHelp, AButtonWithoutHelpStartsNoTimer)
{
    wButton* b = button(top.get(), wPoint{10, 10});
    pointerTo(b->hwnd(), 15, 12);
    EXPECT_EQ(wAppl::windowTimerId(), 0u);
    advance(2000);
    EXPECT_EQ(b->helpWindow(), 0u);
}

TEST_F(FlyOverHelp, TheBalloonPaintsTheColoursItWasGiven)
{
    struct Case {
        const char* background;
        uint32_t painted;
    };
    // A colour known only by its value paints that value too.
    const Case cases[] = {{"pink", 0xFF00FF}, {"#ff0000", 0xFF0000}, {"0,0,255", 0x0000FF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background);
        wButton* b = helped("Tip");
        wColor bg;
        ASSERT_TRUE(bg.fromName(res.get(), c.background));
        b->setHelpColors(nullptr, &bg);
        pointerTo(b->hwnd(), 15, 12);
        advance(500);
        ASSERT_NE(b->helpWindow(), 0u);
        const SWP balloon = posOf(b->helpWindow());
        const LONG h = (balloon.cy - 6) * 2 / 3;
        // Inside the tail at the lower left.
        EXPECT_EQ(hl::pixelAt(b->helpWindow(), (2 * h + 8) / 3, h / 3), c.painted);
        pointerTo(top->hwnd(), 200, 100);
        delete b;
    }
}

// The balloon over the window's top edge: above it no window of the
// program lies, and the screen there (on a display the window manager's
// title bar) is not the program's to copy. The balloon paints every pixel
// of its rectangle, never with the desktop's colour; over the window its
// corners still show the window.
TEST_F(FlyOverHelp, TheBalloonPaintsAllOfItsRectangle)
{
    wButton* b = helped("Help over the edge");
    wColor balloonColour;
    ASSERT_TRUE(balloonColour.fromName(res.get(), "#ffe0a0"));
    b->setHelpColors(nullptr, &balloonColour);
    pointerTo(b->hwnd(), 15, 12);
    advance(500);
    const HWND help = b->helpWindow();
    ASSERT_NE(help, 0u);
    const SWP balloon = posOf(help), window = posOf(top->frameHwnd());
    ASSERT_GT(balloon.y + balloon.cy, window.y + window.cy) << "the balloon reaches above the window";
    ASSERT_LT(balloon.y, window.y + window.cy);
    const uint32_t desktop = uint32_t(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0)) & 0xFFFFFF;
    long desktopPixels = 0;
    for (LONG y = 0; y < balloon.cy; ++y)
        for (LONG x = 0; x < balloon.cx; ++x)
            desktopPixels += hl::pixelAt(help, x, y) == desktop;
    EXPECT_EQ(desktopPixels, 0);
    EXPECT_EQ(hl::pixelAt(help, 0, balloon.cy - 1), 0xFFE0A0u) << "above the window";
    EXPECT_EQ(hl::pixelAt(help, balloon.cx - 1, 0), top->background().rgb()) << "over the window";
}

// An editing canvas: a view enabled before it is made draws its controls
// itself.
class DrawnButtons : public DocumentViewTest {
protected:
    void prepare() override { view->enable(1); }
};

TEST_F(DrawnButtons, ADrawnButtonPaintsItsStripIntoTheViewsWindow)
{
    wButton* b = new wButton(view);
    EXPECT_EQ(b->drawnMode(), wWidget::Drawn);
    EXPECT_EQ(b->traversalMode(), wWidget::TraverseNone);
    wColor face;
    face.fromRgb(res.get(), 0x80, 0x80, 0x80);
    b->setColors(nullptr, &face);
    b->setBorderType(wButton::kRaisedFrame);
    b->setBorderWidth(2);
    b->resize(wSize{40, 24});
    b->move(wPoint{30, 20});
    ASSERT_EQ(b->create(), 1);
    EXPECT_EQ(b->hwnd(), 0u);
    b->show();
    // The view's window, at the button's place: the frame's light corner.
    EXPECT_EQ(hl::pixelAt(document(), 30 + 1, docPoint(0, 20 + 1).y), kLight);
    EXPECT_EQ(hl::pixelAt(document(), 30 + 20, docPoint(0, 20 + 12).y), kFace);
}

class Dragging : public DocumentViewTest {
protected:
    void prepare() override { view->setMouseCallback(ViewEvents::mouse, &events); }
};

TEST_F(Dragging, AButtonsTextCanBeDroppedIntoTheView)
{
    wButton* b = new wButton(top.get());
    b->resize(wSize{40, 24});
    b->move(wPoint{320, 20});
    b->show();
    ASSERT_EQ(b->create(), 1);
    pump();
    const POINTL from = at(b->hwnd(), 20, 12);
    const POINTL to = at(document(), 50, docPoint(0, 60).y);
    auto drag = [&] {
        hl::mouseMove(from.x, from.y);
        hl::mouseButton(2, true, from.x, from.y);
        hl::mouseMove(to.x, to.y);
        hl::mouseButton(2, false, to.x, to.y);
        pump();
    };
    drag();   // without a drag text: no drag
    for (const MouseEvent& e : events.mice)
        EXPECT_EQ(e.text, nullptr);
    events = ViewEvents{};
    b->setDragString("<b>dragged</b>");
    drag();
    ASSERT_FALSE(events.mouseTexts.empty());
    EXPECT_EQ(events.mouseTexts.back(), "<b>dragged</b>");
    const MouseEvent& dropped = events.mice.back();
    EXPECT_EQ(dropped.x, 50);
    EXPECT_EQ(dropped.y, 60);
    EXPECT_EQ(dropped.button, 2);
    EXPECT_EQ(dropped.action, MouseEvent::Release);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

} // namespace
