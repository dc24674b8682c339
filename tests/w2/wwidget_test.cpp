// The widget base class: the tree and ids, geometry and its flips, colours,
// enabling and drawn modes, keyboard traversal, lookups and the layer's
// window procedure.
#include "support/window_spy.h"

#include "w2/wAppl.h"
#include "w2/wColor.h"
#include "w2/wResources.h"
#include "w2/wWidget.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

namespace hl = os2::headless;

// A widget with a window of the spy class, as a control would make one:
// a child of the parent's window (the desktop for a top-level widget), at x
// and the flipped y, visible when the widget is.
class TestWidget : public wWidget {
public:
    TestWidget(wWidget* parent, const char* name) : wWidget(parent), name_(name) {}
    void setResources(wResources* r) { resources_ = r; }
    void setTraversalMode(int mode) { traversalMode_ = static_cast<unsigned char>(mode); }
    int create() override
    {
        if (drawnMode_ != NativeWindow)
            return 1;
        HWND parentWindow = parent_ ? parent_->hwnd() : HWND_DESKTOP;
        if (!parentWindow)
            return 0;
        window_ = WinCreateWindow(parentWindow, "wTest", name_, visible_ ? WS_VISIBLE : 0, x_,
                                  flipY(y_, height_), width_, height_, parentWindow, HWND_TOP, id_, nullptr,
                                  nullptr);
        spy::state().names[window_] = name_;
        return window_ != 0;
    }
    MRESULT handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override
    {
        messages.push_back(msg);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    std::vector<ULONG> messages;

private:
    const char* name_;
};

class Widgets : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("QLM_HEADLESS", "1", 1);
        appl = std::make_unique<wAppl>();
        ASSERT_EQ(appl->init(), 0);
        ASSERT_TRUE(WinRegisterClass(wAppl::anchorBlock(), "wTest", wWidget::windowProc, 0, 0));
        resources = std::make_unique<wResources>("test");
        ASSERT_EQ(resources->init(), 1);
        top = new TestWidget(nullptr, "top");
        top->setResources(resources.get());
        top->resize(wSize{300, 200});
        top->move(wPoint{100, 100});
    }
    void TearDown() override
    {
        delete top;
        resources.reset();
        appl.reset();
        spy::state() = spy::State{};
    }
    TestWidget* child(wWidget* parent, const char* name, int x = 0, int y = 0, int w = 10, int h = 10)
    {
        TestWidget* c = new TestWidget(parent, name);
        c->move(wPoint{x, y});
        c->resize(wSize{w, h});
        return c;
    }
    std::unique_ptr<wAppl> appl;
    std::unique_ptr<wResources> resources;
    TestWidget* top = nullptr;   // deleting it deletes its children
};

TEST_F(Widgets, IdsFollowCreationOrderWhateverTheParents)
{
    TestWidget* a = child(top, "a");
    TestWidget* b = child(a, "b");
    TestWidget other(nullptr, "other");
    TestWidget* c = child(top, "c");
    EXPECT_EQ(a->id() + 1, b->id());
    EXPECT_EQ(b->id() + 1, other.id());
    EXPECT_EQ(other.id() + 1, c->id());
    EXPECT_GE(top->id(), 4096);
}

// More widgets than 16-bit ids: the ids start again from the first and
// never give a live widget's id to another.
TEST_F(Widgets, IdsStayWithinSixteenBitsAndApartFromLiveOnes)
{
    TestWidget* held = child(top, "held");
    bool wrapped = false;
    int previous = held->id();
    for (int i = 0; i < 70000; ++i) {
        TestWidget passing(nullptr, "passing");
        const int id = passing.id();
        ASSERT_GE(id, 4096);
        ASSERT_LE(id, 0xFFFF);
        ASSERT_NE(id, held->id());
        ASSERT_NE(id, top->id());
        wrapped = wrapped || id < previous;
        previous = id;
    }
    EXPECT_TRUE(wrapped);
}

// Live widgets never share an id, however many there are: a command routed
// by id must reach the one widget it names. Drawn widgets have no window, so
// their ids never travel in a 16-bit field: they leave those ids to the
// widgets that make windows, and a 16-bit value never names one of them.
TEST_F(Widgets, LiveWidgetsNeverShareAnIdPastTheSixteenBitRange)
{
    struct DrawnRoot : TestWidget {
        DrawnRoot() : TestWidget(nullptr, "drawn") { drawnMode_ = Drawn; }
    };
    auto drawn = std::make_unique<DrawnRoot>();
    std::unordered_set<int> ids{top->id(), drawn->id()};
    std::vector<wWidget*> drawnOnes;
    for (int i = 0; i < 70000; ++i) {
        drawnOnes.push_back(new TestWidget(drawn.get(), "drawn child"));
        ASSERT_TRUE(ids.insert(drawnOnes.back()->id()).second) << "drawn widget " << i;
    }
    // More native widgets than the 16-bit range holds.
    const int kNative = (0xFFFF - 4096 + 1) + 300;
    int pastRange = 0;
    for (int i = 0; i < kNative; ++i) {
        TestWidget* w = new TestWidget(top, "native");
        ASSERT_TRUE(ids.insert(w->id()).second) << "native widget " << i;
        pastRange += w->id() > 0xFFFF;
    }
    EXPECT_GT(pastRange, 0);
    // A drawn widget's id never comes back from a 16-bit field.
    for (wWidget* w : {drawnOnes.front(), drawnOnes[35000], drawnOnes.back()})
        EXPECT_NE(drawn->find(0, w->id() & 0xFFFF), w);
    // While 70,000 drawn widgets live, a widget with a window still gets an
    // id that travels in 16 bits once one is free.
    delete top->firstChild();
    TestWidget* windowed = child(top, "windowed");
    EXPECT_LE(windowed->id(), 0xFFFF);
    EXPECT_TRUE(ids.count(windowed->id()) == 1) << "the id freed just now";
}

TEST_F(Widgets, FindByIdOrWindowSearchesEveryWidgetFromTheFirstTopLevel)
{
    TestWidget* a = child(top, "a");
    TestWidget* deep = child(child(a, "b"), "deep");
    TestWidget other(nullptr, "other");
    TestWidget* inOther = child(&other, "inOther");
    ASSERT_EQ(wWidget::firstTopLevel(), &other);
    EXPECT_EQ(wWidget::firstTopLevel()->find(0, deep->id()), deep);
    EXPECT_EQ(wWidget::firstTopLevel()->find(0, inOther->id()), inOther);
    EXPECT_EQ(wWidget::firstTopLevel()->find(0, 1), nullptr);
    // A child searches only itself and below.
    EXPECT_EQ(a->find(0, inOther->id()), nullptr);
    top->create();
    a->create();
    EXPECT_EQ(wWidget::firstTopLevel()->find(a->hwnd(), 0), a);
}

TEST_F(Widgets, ChildrenTakeTheManagersDefaultsAndGoWithTheirParent)
{
    wColor red;
    red.fromRgb(resources.get(), 255, 0, 0);
    top->setColors(&red, &red);
    TestWidget* a = child(top, "a");
    EXPECT_EQ(a->resources(), resources.get());
    EXPECT_TRUE(a->foreground().equal(resources->defaultForeground()));   // not the parent's red
    EXPECT_TRUE(a->background().equal(resources->defaultBackground()));
    EXPECT_EQ(a->background().rgb(), 0xCCCCCCu);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(a->isEnabled());
    EXPECT_EQ(a->pointerId(), SPTR_ARROW);
    EXPECT_EQ(a->traversalMode(), wWidget::TraverseTabStop);

    top->create();
    a->create();
    HWND aWindow = a->hwnd();
    ASSERT_TRUE(WinIsWindow(wAppl::anchorBlock(), aWindow));
    delete a;
    EXPECT_FALSE(WinIsWindow(wAppl::anchorBlock(), aWindow));
    EXPECT_EQ(top->firstChild(), nullptr);
}

TEST_F(Widgets, AWidgetUnderADrawnParentIsDrawnAndNotATabStop)
{
    TestWidget* view = child(top, "view");
    view->enable(3);   // a native widget is not made drawn
    EXPECT_EQ(view->drawnMode(), wWidget::NativeWindow);
    // A drawn parent: made so as the engine's drawn views are, through a
    // widget made under a drawn one.
    struct DrawnRoot : TestWidget {
        DrawnRoot() : TestWidget(nullptr, "drawn") { drawnMode_ = Drawn; }
    } drawn;
    TestWidget* field = child(&drawn, "field");
    EXPECT_EQ(field->drawnMode(), wWidget::Drawn);
    EXPECT_EQ(field->traversalMode(), wWidget::TraverseNone);
    field->setTraversal(1);
    EXPECT_EQ(field->traversalMode(), wWidget::TraverseNone);
    EXPECT_EQ(field->create(), 1);
    EXPECT_EQ(field->hwnd(), 0u);
    field->enable(3);
    EXPECT_EQ(field->drawnMode(), wWidget::DrawnSelected);
    field->enable(2);
    EXPECT_EQ(field->drawnMode(), wWidget::Drawn);
}

TEST_F(Widgets, GeometryIsTopDownAndFlippedForTheWindowSystem)
{
    top->create();
    SWP swp;
    WinQueryWindowPos(top->hwnd(), &swp);
    EXPECT_EQ(swp.x, 100);
    EXPECT_EQ(swp.y, 768 - 100 - 200);   // the screen's height for a top-level widget
    TestWidget* a = child(top, "a", 20, 30, 40, 50);
    a->create();
    WinQueryWindowPos(a->hwnd(), &swp);
    EXPECT_EQ(swp.y, 200 - 30 - 50);
    EXPECT_EQ(a->flipY(0, 1), 199);   // row 0 is the window system's row h - 1

    a->move(wPoint{25, 0});
    WinQueryWindowPos(a->hwnd(), &swp);
    EXPECT_EQ(swp.x, 25);
    EXPECT_EQ(swp.y, 150);
    // After the parent's height changed, reposition keeps the top-down place.
    top->resize(wSize{300, 260});
    a->reposition();
    WinQueryWindowPos(a->hwnd(), &swp);
    EXPECT_EQ(swp.y, 210);
}

TEST_F(Widgets, ResizeKeepsNonPositiveSidesAndSameSizeMakesNoCall)
{
    TestWidget* a = child(top, "a", 0, 0, 40, 50);
    top->create();
    a->create();
    a->resize(wSize{0, -3});
    EXPECT_EQ(a->size().width, 40);
    EXPECT_EQ(a->size().height, 50);
    a->messages.clear();
    a->resize(wSize{40, 50});
    a->resize(wSize{-1, 50});
    EXPECT_TRUE(a->messages.empty());   // no WM_WINDOWPOSCHANGED, no WM_SIZE
    a->resize(wSize{41, 0});
    EXPECT_EQ(a->size().width, 41);
    EXPECT_EQ(a->size().height, 50);
    EXPECT_FALSE(a->messages.empty());
}

TEST_F(Widgets, ShowAndHideChangeTheWindowOnlyWhenTheStateChanges)
{
    TestWidget* a = child(top, "a");
    a->show();   // no window yet: remembered
    EXPECT_TRUE(a->isVisible());
    top->create();
    top->show();
    a->create();
    EXPECT_TRUE(WinIsWindowVisible(a->hwnd()));
    a->messages.clear();
    a->show();
    EXPECT_TRUE(a->messages.empty());
    a->hide();
    EXPECT_FALSE(WinIsWindowVisible(a->hwnd()));
    EXPECT_FALSE(a->isVisible());
}

TEST_F(Widgets, InvalidColoursBecomeTheManagersDefaultsAndReachTheWindow)
{
    TestWidget* a = child(top, "a");
    top->create();
    a->create();
    wColor invalid;
    wColor blue;
    blue.fromRgb(resources.get(), 0x10, 0x20, 0xF0);
    a->setColors(&blue, &invalid);
    EXPECT_EQ(a->foreground().rgb(), 0x1020F0u);
    EXPECT_TRUE(a->background().equal(resources->defaultBackground()));
    BYTE bgr[3] = {};
    ASSERT_EQ(WinQueryPresParam(a->hwnd(), PP_FOREGROUNDCOLOR, 0, nullptr, 3, bgr, QPF_NOINHERIT), 3u);
    EXPECT_EQ(bgr[0], 0xF0);
    EXPECT_EQ(bgr[1], 0x20);
    EXPECT_EQ(bgr[2], 0x10);
    ASSERT_EQ(WinQueryPresParam(a->hwnd(), PP_DISABLEDFOREGROUNDCOLOR, 0, nullptr, 3, bgr, QPF_NOINHERIT), 3u);
    EXPECT_EQ(bgr[0], 0xF0);
    ASSERT_EQ(WinQueryPresParam(a->hwnd(), PP_BACKGROUNDCOLOR, 0, nullptr, 3, bgr, QPF_NOINHERIT), 3u);
    EXPECT_EQ(bgr[0], 0xCC);

    // An equal colour changes nothing: no presentation parameter is set.
    spy::clearTrace();
    a->messages.clear();
    wColor blueAgain;
    blueAgain.fromRgb(resources.get(), 0x10, 0x20, 0xF0);
    a->setColors(&blueAgain, nullptr);
    EXPECT_TRUE(a->messages.empty());

    // Colours set before the window exists are applied when asked.
    TestWidget* b = child(top, "b");
    b->setColors(&blue, nullptr);
    b->create();
    b->applyColors();
    ASSERT_EQ(WinQueryPresParam(b->hwnd(), PP_FOREGROUNDCOLOR, 0, nullptr, 3, bgr, QPF_NOINHERIT), 3u);
    EXPECT_EQ(bgr[0], 0xF0);
}

TEST_F(Widgets, EnablingReachesTheWindow)
{
    TestWidget* a = child(top, "a");
    top->create();
    a->create();
    a->enable(0);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(WinIsWindowEnabled(a->hwnd()));
    a->enable(1);
    EXPECT_TRUE(WinIsWindowEnabled(a->hwnd()));
}

class Traversal : public Widgets {
protected:
    void SetUp() override
    {
        Widgets::SetUp();
        // tab1, g1, g2, g3 (a group), tab2, none (not reachable by keys)
        tab1 = child(top, "tab1");
        g1 = child(top, "g1");
        g2 = child(top, "g2");
        g3 = child(top, "g3");
        tab2 = child(top, "tab2");
        none = child(top, "none");
        for (TestWidget* g : {g1, g2, g3})
            g->setTraversalMode(wWidget::TraverseGroup);
        none->setTraversal(0);
        top->create();
        top->show();
        for (TestWidget* w : {tab1, g1, g2, g3, tab2, none}) {
            w->show();
            w->create();
        }
    }
    // The widget that has the focus after `from` traverses in direction.
    wWidget* after(wWidget* from, int direction)
    {
        WinSetFocus(HWND_DESKTOP, from->hwnd());
        from->traverse(direction);
        return wWidget::firstTopLevel()->find(WinQueryFocus(HWND_DESKTOP), 0);
    }
    TestWidget *tab1 = nullptr, *g1 = nullptr, *g2 = nullptr, *g3 = nullptr, *tab2 = nullptr, *none = nullptr;
};

TEST_F(Traversal, TabAndBacktabStopAtTabStopsAndGroupEntries)
{
    struct Case { TestWidget* from; int direction; TestWidget* to; const char* what; };
    const Case cases[] = {
        {tab1, 2, g1, "Tab enters the group at its first member"},
        {g1, 2, tab2, "Tab from inside a group leaves it"},
        {tab2, 2, tab1, "Tab from the last tab stop wraps to the first with any mode"},
        {tab2, -2, g3, "Backtab enters the group at its last member"},
        {g2, -2, tab1, "Backtab from inside a group"},
        {tab1, -2, tab2, "Backtab from the first wraps to the last"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(after(c.from, c.direction), c.to) << c.what;
}

TEST_F(Traversal, ArrowsMoveWithinTheGroupWithoutWrapping)
{
    struct Case { TestWidget* from; int direction; TestWidget* to; const char* what; };
    const Case cases[] = {
        {g1, 1, g2, "next in the group"},
        {g3, 1, g3, "the group's end: no wrap"},
        {g3, -1, g2, "previous in the group"},
        {g1, -1, g1, "the group's start: no wrap"},
        {tab1, 1, tab1, "a tab stop is in no group"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(after(c.from, c.direction), c.to) << c.what;
}

TEST_F(Traversal, UnreachableWidgetsAreSkipped)
{
    g1->enable(0);
    EXPECT_EQ(after(tab1, 2), g2);   // the first reachable member
    EXPECT_EQ(after(g3, -1), g2);
    tab1->enable(0);
    EXPECT_EQ(after(tab2, 2), g2);   // wraps to the first reachable with any mode
    none->traverse(0);               // traversal mode 0: no focus
    EXPECT_NE(WinQueryFocus(HWND_DESKTOP), none->hwnd());
}

TEST_F(Widgets, TheLayersWindowProcedureRoutesToTheWidget)
{
    TestWidget* a = child(top, "a");
    top->create();
    a->create();
    a->messages.clear();
    WinSendMsg(a->hwnd(), WM_USER + 7, 0, 0);
    EXPECT_EQ(a->messages, std::vector<ULONG>{WM_USER + 7});
    // A window of the class without a widget gets 0.
    HWND orphan = WinCreateWindow(HWND_DESKTOP, "wTest", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, nullptr);
    EXPECT_EQ(WinSendMsg(orphan, WM_QUERYCONVERTPOS, 0, 0), 0);
    WinDestroyWindow(orphan);
}

TEST_F(Widgets, AskingOperationsReachTheTopOrAnswerNothing)
{
    TestWidget* a = child(child(top, "mid"), "a");
    EXPECT_EQ(a->menuHwnd(), 0u);
    EXPECT_EQ(a->frameHwnd(), 0u);
    EXPECT_EQ(a->defaultButton(), 0u);
    EXPECT_EQ(a->findPopupMenu("edit"), 0u);
    EXPECT_EQ(a->focusChild(), nullptr);
    EXPECT_EQ(a->setFocusMark(1), 0);
    a->setDefaultButton(1);   // nobody keeps it: harmless
    a->addPopupMenu(1, "edit");
}

} // namespace
