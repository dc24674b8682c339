// The top-level window, the scrolled view and the tool button under test:
// the application object's loop run until nothing waits, widgets that
// record what reaches them, and menus filled from a list.
#ifndef QLM_TESTS_W2_VIEW_FIXTURE_H
#define QLM_TESTS_W2_VIEW_FIXTURE_H

#include "w2_fixture.h"

#include "os2/host/headless.h"
#include "w2/wAppl.h"
#include "w2/wScroll.h"
#include "w2/wTop.h"
#include "w2/wWidget.h"

#include <memory>

#include <os2.h>

#include <string>
#include <vector>

namespace w2test {

namespace hl = os2::headless;

struct Routed {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};

// A widget without a window that stands for a menu item or a control: the
// messages the window layer routes to it by its id are recorded.
class RecordingWidget : public wWidget {
public:
    explicit RecordingWidget(wWidget* parent) : wWidget(parent) {}
    MRESULT handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override
    {
        routed.push_back(Routed{hwnd, msg, mp1, mp2});
        return 0;
    }
    int count(ULONG msg) const
    {
        int n = 0;
        for (const Routed& r : routed)
            n += r.msg == msg;
        return n;
    }
    std::vector<Routed> routed;
};

// A push button of the platform in the parent's window, as a control
// widget makes one; its clicks reach it through the routing by id.
class PushWidget : public RecordingWidget {
public:
    PushWidget(wWidget* parent, wRect place) : RecordingWidget(parent)
    {
        x_ = place.x;
        y_ = place.y;
        width_ = place.width;
        height_ = place.height;
        visible_ = 1;
    }
    int create() override
    {
        HWND parentWindow = parent_ ? parent_->hwnd() : 0;
        if (!parentWindow)
            return 0;
        window_ = WinCreateWindow(parentWindow, WC_BUTTON, "Push", WS_VISIBLE | BS_PUSHBUTTON, x_, flipY(y_, height_),
                                  width_, height_, parentWindow, HWND_TOP, static_cast<ULONG>(id_), nullptr, nullptr);
        return window_ != 0;
    }
};

class ViewTest : public LayerTest {
protected:
    // The loop runs until nothing is waiting (an idle procedure ends it).
    void pump()
    {
        const int id = appl->addIdle([](int, void* data) { static_cast<wAppl*>(data)->quit(); }, appl.get());
        appl->run();
        appl->removeIdle(id);
    }
    void advance(uint64_t ms)
    {
        hl::advance(ms);
        pump();
    }
    // Input at window points (bottom-up).
    static POINTL at(HWND hwnd, LONG x, LONG y) { return hl::toDesktop(hwnd, x, y); }
    void clickAt(HWND hwnd, LONG x, LONG y, int button = 1, ULONG modifiers = 0)
    {
        const POINTL p = at(hwnd, x, y);
        hl::mouseMove(p.x, p.y, modifiers);
        hl::click(button, p.x, p.y, modifiers);
        pump();
    }
    void moveTo(HWND hwnd, LONG x, LONG y)
    {
        const POINTL p = at(hwnd, x, y);
        hl::mouseMove(p.x, p.y);
        pump();
    }
    void press(ULONG vk, ULONG chr = 0, ULONG modifiers = 0)
    {
        hl::keyPress(vk, chr, modifiers);
        pump();
    }

    static void insertItem(HWND menu, ULONG id, const char* text, ULONG style = MIS_TEXT, ULONG attributes = 0,
                           HWND submenu = 0)
    {
        MENUITEM mi{MIT_END, static_cast<USHORT>(style), static_cast<USHORT>(attributes), static_cast<USHORT>(id),
                    submenu, 0};
        WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(text));
    }
    // The desktop point in the middle of a menu's item.
    static POINTL itemPoint(HWND menu, ULONG id)
    {
        RECTL r{};
        WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
        return hl::toDesktop(menu, (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2);
    }
    void clickItem(HWND menu, ULONG id)
    {
        const POINTL p = itemPoint(menu, id);
        hl::mouseMove(p.x, p.y);
        hl::click(1, p.x, p.y);
        pump();
    }
    static SWP posOf(HWND hwnd)
    {
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        return swp;
    }
};

// What the view's callbacks were given; texts are copied, the records'
// pointers live only during the call.
struct ViewEvents {
    std::vector<MouseEvent> mice;
    std::vector<std::string> mouseTexts;
    std::vector<KeyEvent> keys;
    std::vector<std::string> keyTexts;
    std::vector<wWidget*> focused;
    std::vector<wRect> painted;

    static void mouse(const MouseEvent* e, void* data)
    {
        auto* self = static_cast<ViewEvents*>(data);
        self->mice.push_back(*e);
        self->mouseTexts.push_back(e->text ? std::string(e->text, size_t(e->textLength)) : std::string());
    }
    static void key(const KeyEvent* e, void* data)
    {
        auto* self = static_cast<ViewEvents*>(data);
        self->keys.push_back(*e);
        self->keyTexts.push_back(e->text ? std::string(e->text, size_t(e->textLength)) : std::string());
    }
    static void focus(wWidget* child, void* data) { static_cast<ViewEvents*>(data)->focused.push_back(child); }
    static void draw(const wRect& rect, void* data, wCanvas*) { static_cast<ViewEvents*>(data)->painted.push_back(rect); }
};

// An editor window of 400 x 300 with a view of 300 x 200 at its top-left
// corner (its visible area 283 x 183 inside the border and scroll bars)
// over a document of 1000 x 2000, shown.
class DocumentViewTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        top = std::make_unique<wTop>(res.get());
        top->resize(wSize{400, 300});
        ASSERT_EQ(top->create(), 1);
        view = new wScroll(top.get());
        view->resize(wSize{300, 200});
        view->setDocumentSize(wSize{1000, 2000});
        view->setDrawHook(ViewEvents::draw, &events);
        prepare();
        ASSERT_EQ(view->create(), 1);
        view->show();
        view->showView();
        top->show();
        pump();
    }
    void TearDown() override
    {
        top.reset();
        ViewTest::TearDown();
    }
    // Before the view is made: callbacks, sizes.
    virtual void prepare() {}

    HWND document() const { return view->hwnd(); }
    HWND client() const { return view->clientWindow(); }
    // A document point (top-down) as a point of the document window.
    POINTL docPoint(int x, int y) const { return POINTL{x, view->wWidget::size().height - 1 - y}; }
    void scrollCommand(ULONG msg, ULONG command, LONG position = 0)
    {
        WinSendMsg(client(), msg, MPFROMSHORT(msg == WM_VSCROLL ? FID_VERTSCROLL : FID_HORZSCROLL),
                   MPFROM2SHORT(position, command));
    }
    wPoint offset() const { return view->position(); }

    std::unique_ptr<wTop> top;
    wScroll* view = nullptr;   // the window's child
    ViewEvents events;
};

} // namespace w2test

#endif
