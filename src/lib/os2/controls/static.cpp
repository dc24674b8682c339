// The static class (WC_STATIC): labels, filled and framed areas, group
// boxes. A static takes no input: the mouse passes through it to the window
// below (its hit test answers HT_TRANSPARENT) and it never has the focus.
//
// How it is driven:
// - SS_TEXT: the window text in PP_FOREGROUNDCOLOR over PP_BACKGROUNDCOLOR
//   (own or inherited; else the window text and dialog colours), placed by
//   DT_LEFT, DT_CENTER or DT_RIGHT and DT_TOP, DT_VCENTER or DT_BOTTOM; with
//   DT_MNEMONIC a "~" underlines the next character; DT_WORDBREAK breaks it
//   into lines at blanks; DT_HALFTONE shows it greyed.
// - SS_BKGNDRECT and SS_FGNDRECT fill the window with the background or the
//   foreground colour (a colour preview is a SS_BKGNDRECT whose
//   PP_BACKGROUNDCOLOR the program sets; it repaints when that changes);
//   SS_HALFTONERECT with grey. SS_BKGNDFRAME, SS_FGNDFRAME and
//   SS_HALFTONEFRAME draw a one-pixel outline.
// - SS_GROUPBOX: an etched frame with the text at its top left.
#include "os2/controls/controls.h"

#include <algorithm>

namespace os2 {

namespace {

constexpr ULONG kKindMask = 0x001F;

struct StaticState : ClassState {
    ULONG style = 0;
};

void paintText(HWND hwnd, Painter& p, ULONG style, const std::string& text, const SWP& swp)
{
    ControlFont f = controlFont(hwnd);
    if (!f.font)
        return;
    uint32_t ink = (style & DT_HALFTONE) || !WinIsWindowEnabled(hwnd)
                       ? controlColor(hwnd, PP_DISABLEDFOREGROUNDCOLOR, SYSCLR_MENUDISABLEDTEXT)
                       : controlColor(hwnd, PP_FOREGROUNDCOLOR, SYSCLR_WINDOWSTATICTEXT);
    std::vector<std::string> lines;
    if (style & DT_WORDBREAK)
        lines = wrapText(f.font, text, swp.cx);
    else
        lines.push_back(text);
    LONG lineHeight = f.font->ascent() + f.font->descent();
    LONG total = lineHeight * static_cast<LONG>(lines.size());
    LONG top = swp.cy;
    if (style & DT_VCENTER)
        top = swp.cy - (swp.cy - total) / 2;
    else if (style & DT_BOTTOM)
        top = total;
    for (const std::string& raw : lines) {
        Label l = (style & DT_MNEMONIC) ? parseLabel(raw) : Label{raw, -1, {}};
        LONG width = textWidth(f.font, l.text);
        LONG x = (style & DT_CENTER) ? (swp.cx - width) / 2 : (style & DT_RIGHT) ? swp.cx - width : 0;
        p.label(f.font, x, top - f.font->ascent(), l, ink);
        top -= lineHeight;
    }
}

void paint(HWND hwnd, const StaticState& s)
{
    Painter p(hwnd);
    Window* w = findWindow(hwnd);
    if (!p.ok() || !w)
        return;
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    RECTL all{0, 0, swp.cx, swp.cy};
    uint32_t back = controlColor(hwnd, PP_BACKGROUNDCOLOR, SYSCLR_DIALOGBACKGROUND);
    uint32_t fore = controlColor(hwnd, PP_FOREGROUNDCOLOR, SYSCLR_WINDOWSTATICTEXT);
    uint32_t grey = sysColorRGB(SYSCLR_BUTTONDARK);
    switch (s.style & kKindMask) {
    case SS_TEXT:
        p.fill(all, back);
        paintText(hwnd, p, s.style, w->text, swp);
        return;
    case SS_FGNDRECT: p.fill(all, fore); return;
    case SS_HALFTONERECT: p.fill(all, grey); return;
    case SS_BKGNDRECT: p.fill(all, back); return;
    case SS_FGNDFRAME: p.outline(all, fore); return;
    case SS_HALFTONEFRAME: p.outline(all, grey); return;
    case SS_BKGNDFRAME: p.outline(all, back); return;
    case SS_GROUPBOX: {
        p.fill(all, back);
        ControlFont f = controlFont(hwnd);
        LONG half = f.font ? (f.font->ascent() + f.font->descent()) / 2 : 0;
        RECTL frame{0, 0, swp.cx, swp.cy - half};
        p.edge(frame, false, 1);
        p.edge({1, 1, swp.cx - 1, swp.cy - half - 1}, true, 1);
        if (f.font && !w->text.empty()) {
            Label l = parseLabel(w->text);
            LONG width = textWidth(f.font, l.text);
            p.fill({6, swp.cy - 2 * half, 10 + width, swp.cy}, back);
            p.label(f.font, 8, swp.cy - f.font->ascent(), l, fore);
        }
        return;
    }
    default:
        p.fill(all, back);
        return;
    }
}

} // namespace

MRESULT staticWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE) {
        auto s = std::make_unique<StaticState>();
        const CREATESTRUCT* cs = static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2));
        s->style = cs ? (cs->flStyle & 0xFFFF) : 0;
        installControlState(hwnd, std::move(s));
        return 0;
    }
    StaticState* s = controlState<StaticState>(hwnd);
    if (!s)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_HITTEST:
        return HT_TRANSPARENT;
    case WM_SETWINDOWPARAMS:
    case WM_ENABLE: {
        MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case WM_PAINT:
        paint(hwnd, *s);
        return 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace os2
