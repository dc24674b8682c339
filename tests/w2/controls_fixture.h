// The control wrappers' tests: a top-level window that stands for the
// layer's top-level window as the controls see it, a canvas in drawn mode
// for the drawn pictures, and scripted input.
#ifndef QLM_TESTS_W2_CONTROLS_FIXTURE_H
#define QLM_TESTS_W2_CONTROLS_FIXTURE_H

#include "canvas_fixture.h"

#include <os2.h>

#include "os2/host/headless.h"
#include "w2/wFontEntry.h"
#include "w2/wTop.h"
#include "w2/wWidget.h"

#include <string>
#include <vector>

namespace w2test {

namespace hl = os2::headless;

// The layer's top-level window as the controls' parent, recording what it
// routes (WM_COMMAND and WM_CONTROL by id to the widget with that id), the
// popup menus registered with it, each modal lock it hears of, and each
// close request (Esc, the title bar).
class HostWindow : public wTop {
public:
    struct Note {
        ULONG msg;
        int id;
        int code;    // the high word of mp1
        MPARAM mp2;
    };

    HostWindow(wResources* resources, int width, int height) : wTop(resources)
    {
        setTitle("host");
        setCloseCallback(closed, this);
        resize(wSize{width, height});
    }
    // The widgets go first: their callbacks' data lives in the test's body,
    // and hiding the window would move the focus through them.
    ~HostWindow() override
    {
        while (firstChild_)
            delete firstChild_;
    }
    int create() override
    {
        if (!wTop::create())
            return 0;
        show();
        return 1;
    }
    MRESULT handleMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override
    {
        if ((msg == WM_COMMAND || msg == WM_CONTROL) && hwnd == this->hwnd())
            notes.push_back(Note{msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), mp2});
        return wTop::handleMessage(hwnd, msg, mp1, mp2);
    }
    void addPopupMenu(HWND hwnd, const char* name) override
    {
        popups.push_back({hwnd, name});
        wTop::addPopupMenu(hwnd, name);
    }
    void setModalLock(HWND hwnd) override
    {
        modalLocks.push_back(hwnd);
        wTop::setModalLock(hwnd);
    }

    HWND frame() { return frameHwnd(); }
    HWND menuBar() { return WinWindowFromID(frameHwnd(), FID_MENU); }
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
    int escapes = 0;   // close requests

private:
    static void closed(int, void* data) { ++static_cast<HostWindow*>(data)->escapes; }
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

    // The width of "n" and the height of the default font: the cells the
    // controls are sized in.
    int cw() const { return res->defaultFont().entry()->nWidth(); }
    int ch() const { return res->defaultFont().height(); }

    HostWindow* host = nullptr;   // deleting it deletes the widgets in it
};

// Drawn pictures on a canvas of paper colour, with a pair of colours for
// the controls to paint in.
class DrawnControlTest : public ControlTest {
protected:
    static constexpr int kCanvasWidth = 300, kCanvasHeight = 200;
    static constexpr uint32_t kPaper = 0x808080, kFg = 0x102030, kBg = 0xF0E0D0;

    void SetUp() override
    {
        ControlTest::SetUp();
        canvas = new DrawnCanvas(res.get(), kCanvasWidth, kCanvasHeight);
        paper();
        ASSERT_NE(canvas->getPS(), 0u);
        fg.fromRgb(res.get(), 0x10, 0x20, 0x30);
        bg.fromRgb(res.get(), 0xF0, 0xE0, 0xD0);
    }
    void TearDown() override
    {
        delete canvas;
        fg = wColor();   // handles go before their manager
        bg = wColor();
        ControlTest::TearDown();
    }
    // Black on paper, the whole canvas cleared.
    void paper() { canvas->colors(res.get(), 0x000000, kPaper); }
    int countIn(const wRect& r, uint32_t rgb) const
    {
        int n = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                n += canvas->at(x, y) == rgb;
        return n;
    }
    // Every pixel outside the rectangle is still paper.
    void expectOnlyInside(const wRect& r) const
    {
        for (int y = 0; y < kCanvasHeight; ++y)
            for (int x = 0; x < kCanvasWidth; ++x) {
                const bool in = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
                if (!in) {
                    ASSERT_EQ(canvas->at(x, y), kPaper) << x << "," << y;
                }
            }
    }

    DrawnCanvas* canvas = nullptr;
    wColor fg, bg;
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
