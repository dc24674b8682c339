// The control wrappers' tests: a top-level window that stands for the
// layer's top-level window as the controls see it, a canvas in drawn mode
// for the drawn pictures, and scripted input.
#ifndef QLM_TESTS_W2_CONTROLS_FIXTURE_H
#define QLM_TESTS_W2_CONTROLS_FIXTURE_H

#include "canvas_fixture.h"

#include <os2.h>

#include "os2/host/headless.h"
#include "w2/wFontEntry.h"
#include "w2/wWidget.h"

#include <string>
#include <vector>

namespace w2test {

namespace hl = os2::headless;

// A frame whose client is the widget's window, as the top-level window
// makes one: it routes WM_COMMAND and WM_CONTROL by id to the widget with
// that id, keeps the default push button (Enter clicks it), makes a menu
// bar on first use, keeps the registered popup menus, moves the focus on
// Tab and the arrows, and records every notification it routes.
class HostWindow : public wWidget {
public:
    struct Note {
        ULONG msg;
        int id;
        int code;    // the high word of mp1
        MPARAM mp2;
    };

    HostWindow(wResources* resources, int width, int height) : wWidget(nullptr)
    {
        resources_ = resources;
        foreground_ = resources->defaultForeground();
        background_ = resources->defaultBackground();
        font_ = resources->defaultFont();
        width_ = width;
        height_ = height;
    }
    ~HostWindow() override
    {
        while (firstChild_)
            delete firstChild_;
        if (frame_)
            WinDestroyWindow(frame_);
        window_ = 0;
    }
    int create() override
    {
        // Each test starts a window system of its own.
        WinRegisterClass(wAppl::anchorBlock(), "wHostWindow", wWidget::windowProc, CS_SIZEREDRAW, 0);
        ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
        frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "wHostWindow", "host", WS_CLIPCHILDREN, 0,
                                    static_cast<ULONG>(id_), &window_);
        if (!frame_)
            return 0;
        WinSetWindowPos(frame_, HWND_TOP, 100, 100, width_, height_, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
        WinSetWindowPos(window_, 0, 0, 0, width_, height_, SWP_SIZE);
        return 1;
    }
    MRESULT handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override
    {
        switch (msg) {
        case WM_COMMAND:
        case WM_CONTROL: {
            notes.push_back(Note{msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), mp2});
            wWidget* w = find(0, SHORT1FROMMP(mp1));
            return w && w != this ? w->handleMessage(hwnd, msg, mp1, mp2) : 0;
        }
        case WM_CHAR:
            return key(mp1, mp2);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        }
    }
    HWND menuHwnd() override
    {
        if (!menuBar_ && frame_)
            menuBar_ = WinCreateWindow(frame_, WC_MENU, nullptr, WS_VISIBLE | MS_ACTIONBAR, 0, 0, 0, 0, frame_,
                                       HWND_TOP, FID_MENU, nullptr, nullptr);
        return menuBar_;
    }
    void addPopupMenu(HWND hwnd, const char* name) override { popups.push_back({hwnd, name}); }
    HWND frameHwnd() override { return frame_; }
    void setDefaultButton(HWND hwnd) override { default_ = hwnd; }
    HWND defaultButton() override { return default_; }
    void setModalLock(HWND hwnd) override { modalLocks.push_back(hwnd); }

    HWND frame() const { return frame_; }
    HWND menuBar() const { return menuBar_; }
    // The codes of the notifications of one kind for one id, in order.
    std::vector<int> codes(ULONG msg, int id) const
    {
        std::vector<int> out;
        for (const Note& n : notes)
            if (n.msg == msg && n.id == id)
                out.push_back(n.code);
        return out;
    }

    std::vector<Note> notes;
    std::vector<std::pair<HWND, const char*>> popups;
    std::vector<HWND> modalLocks;
    int escapes = 0;

private:
    MRESULT key(MPARAM mp1, MPARAM mp2)
    {
        const USHORT flags = SHORT1FROMMP(mp1);
        if (!(flags & KC_VIRTUALKEY) || (flags & KC_KEYUP))
            return 0;
        int direction = 0;
        switch (SHORT2FROMMP(mp2)) {
        case VK_TAB: direction = 2; break;
        case VK_BACKTAB: direction = -2; break;
        case VK_LEFT: case VK_UP: direction = -1; break;
        case VK_RIGHT: case VK_DOWN: direction = 1; break;
        case VK_NEWLINE: case VK_ENTER:
            if (!default_)
                return 0;
            WinSendMsg(default_, BM_CLICK, MPFROMSHORT(1), 0);
            return 1;
        case VK_ESC: ++escapes; return 1;
        default: return 0;
        }
        HWND focus = WinQueryFocus(HWND_DESKTOP);
        if (!focus || focus == window_)
            return 0;
        wWidget* w = find(focus, 0);
        if (!w)
            w = find(WinQueryWindow(focus, QW_PARENT), 0);
        if (w && w != this)
            w->traverse(direction);
        return 1;
    }

    HWND frame_ = 0;
    HWND menuBar_ = 0;
    HWND default_ = 0;
};

// A canvas whose children are drawn pictures, as in an editable document.
class DrawnCanvas : public TestCanvas {
public:
    DrawnCanvas(wResources* resources, int width, int height) : TestCanvas(resources, width, height)
    {
        drawnMode_ = Drawn;
    }
};

class ControlTest : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        host = new HostWindow(res.get(), 400, 300);
        ASSERT_EQ(host->create(), 1);
        pump();
    }
    void TearDown() override
    {
        delete host;
        LayerTest::TearDown();
    }

    // Takes every waiting message, dispatching each, without waiting.
    static void pump()
    {
        QMSG q;
        while (WinPeekMsg(wAppl::anchorBlock(), &q, 0, 0, 0, PM_REMOVE))
            WinDispatchMsg(wAppl::anchorBlock(), &q);
    }
    // A widget made, placed and created in the host window.
    template <class W>
    W* make(int x, int y)
    {
        W* w = new W(host);
        w->move(wPoint{x, y});
        w->show();
        return w;
    }
    // A click of button 1 at a point of a window (bottom-up), or its middle.
    static void clickAt(HWND hwnd, LONG x, LONG y, int button = 1)
    {
        POINTL p = hl::toDesktop(hwnd, x, y);
        hl::mouseMove(p.x, p.y);
        hl::click(button, p.x, p.y);
        pump();
    }
    static void clickMiddle(HWND hwnd)
    {
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        clickAt(hwnd, swp.cx / 2, swp.cy / 2);
    }
    static void press(ULONG vk, ULONG chr = 0, ULONG modifiers = 0)
    {
        hl::keyPress(vk, chr, modifiers);
        pump();
    }
    static void type(const std::string& text)
    {
        for (char c : text)
            hl::keyPress(0, static_cast<unsigned char>(c));
        pump();
    }
    static SWP placeOf(HWND hwnd)
    {
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        return swp;
    }
    static std::string textOf(HWND hwnd)
    {
        char buffer[512] = "";
        WinQueryWindowText(hwnd, sizeof buffer, buffer);
        return buffer;
    }

    HostWindow* host = nullptr;   // deleting it deletes the widgets in it
};

// Callbacks that record what they were called with.
struct Calls {
    std::vector<int> values;
    std::vector<std::string> texts;
    static void value(int v, void* data) { static_cast<Calls*>(data)->values.push_back(v); }
    static void text(const char* t, void* data) { static_cast<Calls*>(data)->texts.push_back(t ? t : "(null)"); }
};

} // namespace w2test

#endif
