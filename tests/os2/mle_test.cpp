// The multi-line edit: lines and the keys between them, scrolling with its
// own scroll bars, word wrap, the keys it leaves to its owner, and its
// colours from indexes or presentation parameters.
#include "os2/controls_fixture.h"

#include "os2/controls/controls.h"

namespace {

namespace hl = ctltest::hl;

constexpr ULONG kId = 40;

class Mle : public ctltest::ControlTest {
protected:
    // An edit showing `rows` lines of `columns` "n" widths.
    HWND mle(ULONG style, LONG columns, LONG rows, PCSZ initial = "")
    {
        HWND probe = control(WC_MLE, 0, 0, 0, 10, 10, 1);
        os2::ControlFont f = os2::controlFont(probe);
        LONG n = os2::textWidth(f.font, "n");
        WinDestroyWindow(probe);
        lineHeight = f.height;
        LONG extra = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) + 8;
        HWND h = control(WC_MLE, style, 10, 10, n * columns + extra, lineHeight * rows + extra, kId, initial);
        pump();
        WinSetFocus(HWND_DESKTOP, h);
        return h;
    }
    LONG caret(HWND h) { return LONGFROMMR(WinSendMsg(h, MLM_QUERYSEL, MPFROMSHORT(MLFQS_CURSORSEL), 0)); }
    LONG barPos(HWND h, ULONG id)
    {
        return SHORT1FROMMR(WinSendMsg(WinWindowFromID(h, id), SBM_QUERYPOS, 0, 0));
    }
    LONG lineHeight = 0;
    const ULONG kBars = MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL;
};

TEST_F(Mle, LinesAndTheKeysBetweenThem)
{
    HWND h = mle(kBars, 20, 5);
    type("first line");
    key(VK_NEWLINE, 0x0D);
    type("two");
    key(VK_TAB, 0x09);
    type("x");
    EXPECT_EQ(text(h), "first line\ntwo\tx");
    // Up keeps the column it came from; Down past a short line comes back
    // to it.
    key(VK_HOME);
    key(VK_UP);
    EXPECT_EQ(caret(h), 0);
    key(VK_END);
    key(VK_DOWN);
    EXPECT_EQ(caret(h), 16) << "the end of the shorter line";
    key(VK_HOME, 0, KC_CTRL);
    EXPECT_EQ(caret(h), 0);
    key(VK_END, 0, KC_CTRL | KC_SHIFT);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(h, MLM_QUERYSEL, MPFROMSHORT(MLFQS_ANCHORSEL), 0)), 0);
    WinSendMsg(h, MLM_COPY, 0, 0);
    EXPECT_EQ(hl::clipboard(), "first line\ntwo\tx");
    // Keys it leaves to its owner.
    spy::clearTrace();
    key(VK_ESC);
    key(VK_BACKTAB);
    key(VK_F1);
    EXPECT_EQ(ownerKeys(), (std::vector<ULONG>{VK_ESC, VK_BACKTAB, VK_F1}));
}

TEST_F(Mle, IgnoreTabLeavesTabToTheOwner)
{
    HWND h = mle(kBars | MLS_IGNORETAB, 20, 5);
    spy::clearTrace();
    key(VK_TAB, 0x09);
    EXPECT_EQ(text(h), "");
    EXPECT_EQ(ownerKeys(), std::vector<ULONG>{VK_TAB});
}

TEST_F(Mle, ScrollsToKeepTheCaretInView)
{
    std::string lines;
    for (int i = 0; i < 30; ++i)
        lines += "line " + std::to_string(i) + "\n";
    HWND h = mle(kBars, 10, 5, lines.c_str());
    EXPECT_EQ(barPos(h, FID_VERTSCROLL), 0);
    for (int i = 0; i < 7; ++i)
        key(VK_DOWN);
    EXPECT_EQ(barPos(h, FID_VERTSCROLL), 3) << "line 7 is the last one shown";
    key(VK_PAGEUP);
    EXPECT_EQ(caret(h), 2 * 7) << "five lines up: line 2";
    // The bar's commands scroll without moving the caret.
    WinSendMsg(h, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(0, SB_PAGEDOWN));
    EXPECT_EQ(barPos(h, FID_VERTSCROLL), 5);
    EXPECT_EQ(caret(h), 14);
    // A long line scrolls sideways.
    WinSetWindowText(h, "a line far longer than the ten columns that show");
    key(VK_END);
    EXPECT_GT(barPos(h, FID_HORZSCROLL), 0);
    key(VK_HOME);
    EXPECT_EQ(barPos(h, FID_HORZSCROLL), 0);
}

TEST_F(Mle, WordWrapBreaksAtBlanks)
{
    HWND h = mle(kBars | MLS_WORDWRAP, 10, 5, "aaaa bbbb cccc dddd");
    key(VK_DOWN);
    LONG second = caret(h);
    EXPECT_GE(second, 5);
    EXPECT_LT(second, 19) << "down stays in the wrapped line";
    EXPECT_EQ(std::string("aaaa bbbb cccc dddd").substr(static_cast<size_t>(second), 1).find_first_of("bcd"), 0u)
        << "a continuation starts with a word";
    EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(h, FID_HORZSCROLL))) << "nothing to scroll sideways";
}

TEST_F(Mle, ColoursFromIndexesOrPresentationParameters)
{
    HWND h = mle(kBars, 10, 3);
    auto back = [&] { return hl::pixelAt(h, 6, 6 + WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL)); };
    EXPECT_EQ(back(), 0xFFFFFFu);
    EXPECT_EQ(WinSendMsg(h, MLM_SETBACKCOLOR, MPFROMLONG(CLR_RED), 0), CLR_DEFAULT);
    pump();
    EXPECT_EQ(back(), 0xFF0000u);
    // A colour the caller had only as RGB comes with the index CLR_FALSE:
    // the presentation parameter holds the colour meant. A subclass that
    // swallows WM_PRESPARAMCHANGED does not stop the repaint.
    static PFNWP previous = WinSubclassWindow(h, [](HWND w, ULONG m, MPARAM a, MPARAM b) -> MRESULT {
        return m == WM_PRESPARAMCHANGED ? 0 : previous(w, m, a, b);
    });
    BYTE pink[3] = {0xB5, 0xB5, 0xD3};   // blue, green, red
    WinSetPresParam(h, PP_BACKGROUNDCOLOR, sizeof pink, pink);
    EXPECT_EQ(WinSendMsg(h, MLM_SETBACKCOLOR, MPFROMLONG(CLR_FALSE), 0), CLR_RED);
    pump();
    EXPECT_EQ(back(), 0xD3B5B5u);
}

} // namespace
