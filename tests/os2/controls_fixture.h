// Test support for the standard controls: a spy owner window on the
// headless desktop, controls made in it, and input given at points of a
// control.
#ifndef QLM_TESTS_OS2_CONTROLS_FIXTURE_H
#define QLM_TESTS_OS2_CONTROLS_FIXTURE_H

#include "support/window_spy.h"

#include <os2.h>

#include <string>
#include <vector>

namespace ctltest {

namespace hl = os2::headless;

class ControlTest : public spy::Test {
protected:
    void SetUp() override
    {
        spy::Test::SetUp();
        owner = create(HWND_DESKTOP, "owner", 50, 50, 600, 400);
        ASSERT_NE(owner, 0u);
    }

    // The owner paints itself in one colour, as a dialog or a document does.
    void paintOwner(LONG rgb)
    {
        on(owner, [rgb](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT* r) {
            if (msg != WM_PAINT)
                return false;
            RECTL area;
            HPS hps = WinBeginPaint(hwnd, 0, &area);
            GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
            GpiSetColor(hps, rgb);
            POINTL corner{area.xLeft, area.yBottom};
            GpiMove(hps, &corner);
            corner = {area.xRight - 1, area.yTop - 1};
            GpiBox(hps, DRO_FILL, &corner, 0, 0);
            WinEndPaint(hps);
            *r = 0;
            return true;
        });
        WinInvalidateRect(owner, nullptr, TRUE);
    }

    HWND control(PCSZ cls, ULONG style, LONG x, LONG y, LONG cx, LONG cy, ULONG id, PCSZ text = nullptr,
                 PVOID data = nullptr)
    {
        return WinCreateWindow(owner, cls, text, style | WS_VISIBLE, x, y, cx, cy, owner, HWND_TOP, id, data,
                               nullptr);
    }

    // Input at a window point of hwnd.
    void clickAt(HWND hwnd, LONG x, LONG y, ULONG modifiers = 0)
    {
        POINTL p = hl::toDesktop(hwnd, x, y);
        hl::click(1, p.x, p.y, modifiers);
        pump();
    }
    void pressAt(HWND hwnd, LONG x, LONG y)
    {
        POINTL p = hl::toDesktop(hwnd, x, y);
        hl::mouseMove(p.x, p.y);
        hl::mouseButton(1, true, p.x, p.y);
        pump();
    }
    void moveTo(HWND hwnd, LONG x, LONG y)
    {
        POINTL p = hl::toDesktop(hwnd, x, y);
        hl::mouseMove(p.x, p.y);
        pump();
    }
    void releaseAt(HWND hwnd, LONG x, LONG y)
    {
        POINTL p = hl::toDesktop(hwnd, x, y);
        hl::mouseButton(1, false, p.x, p.y);
        pump();
    }
    void key(ULONG vk, ULONG chr = 0, ULONG modifiers = 0)
    {
        hl::keyPress(vk, chr, modifiers);
        pump();
    }
    void type(const std::string& utf8)
    {
        hl::typeText(utf8);
        pump();
    }
    // Lets double-click timing start afresh.
    void pause() { hl::advance(1000); }

    std::string text(HWND hwnd)
    {
        LONG n = WinQueryWindowTextLength(hwnd);
        std::string s(static_cast<size_t>(n) + 1, '\0');
        WinQueryWindowText(hwnd, n + 1, &s[0]);
        s.resize(static_cast<size_t>(n));
        return s;
    }

    // The notifications the owner got, as "id:code" texts, and forgets them.
    std::vector<std::string> notifications(ULONG msg = WM_CONTROL)
    {
        std::vector<std::string> out;
        for (const spy::Entry& e : spy::messagesOf(msg)) {
            if (e.hwnd == owner)
                out.push_back(std::to_string(SHORT1FROMMP(e.mp1)) + ":" + std::to_string(SHORT2FROMMP(e.mp1)));
        }
        spy::clearTrace();
        return out;
    }
    std::vector<std::string> commands()
    {
        std::vector<std::string> out;
        for (const spy::Entry& e : spy::messagesOf(WM_COMMAND)) {
            if (e.hwnd == owner)
                out.push_back(std::to_string(SHORT1FROMMP(e.mp1)) + ":" + std::to_string(SHORT1FROMMP(e.mp2)));
        }
        return out;
    }
    // The keys that reached the owner: their virtual keys (presses only).
    std::vector<ULONG> ownerKeys()
    {
        std::vector<ULONG> out;
        for (const spy::Entry& e : spy::messagesOf(WM_CHAR)) {
            if (e.hwnd == owner && !(USHORT1FROMMP(e.mp1) & KC_KEYUP))
                out.push_back(USHORT2FROMMP(e.mp2));
        }
        return out;
    }

    HWND owner = 0;
};

// The window rows (bottom-up y) in [yBottom, yTop) where a pixel of the
// columns [x0, x1) differs from back: where text or lines are painted.
inline std::vector<LONG> inkRows(HWND hwnd, LONG x0, LONG x1, LONG yBottom, LONG yTop, uint32_t back)
{
    std::vector<LONG> rows;
    for (LONG y = yBottom; y < yTop; ++y) {
        for (LONG x = x0; x < x1; ++x) {
            if (hl::pixelAt(hwnd, x, y) != back) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

// How many of the rows lie in [yBottom, yTop).
inline long countIn(const std::vector<LONG>& rows, LONG yBottom, LONG yTop)
{
    long n = 0;
    for (LONG y : rows)
        n += y >= yBottom && y < yTop;
    return n;
}

inline std::string code(ULONG id, ULONG notification)
{
    return std::to_string(id) + ":" + std::to_string(notification);
}

} // namespace ctltest

#endif
