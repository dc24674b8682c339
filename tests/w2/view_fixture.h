// The top-level window, the scrolled view and the tool button under test:
// the application object's loop run until nothing waits, widgets that
// record what reaches them, and menus filled from a list.
#ifndef QLM_TESTS_W2_VIEW_FIXTURE_H
#define QLM_TESTS_W2_VIEW_FIXTURE_H

#include "w2_fixture.h"

#include "os2/host/headless.h"
#include "w2/wAppl.h"
#include "w2/wWidget.h"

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

} // namespace w2test

#endif
