// The multi-line edit class (WC_MLE): text in lines, with its own scroll
// bars, word wrap as its style says, and the editing keys of the entry field.
//
// How it is driven:
// - Styles: MLS_BORDER (a sunken frame of 2 pixels), MLS_VSCROLL and
//   MLS_HSCROLL (scroll bars SV_CXVSCROLL thick, children of the edit with
//   the ids FID_VERTSCROLL and FID_HORZSCROLL, so the wheel scrolls it),
//   MLS_WORDWRAP (lines wrap at blanks at the window's width; no sideways
//   scrolling then), MLS_READONLY, MLS_IGNORETAB (Tab goes to the owner).
//   The text lies 2 pixels inside the frame and the scroll bars, so a window
//   of width SV_CXVSCROLL + 8 + n pixels with both bars and the frame shows
//   n pixels of each line, and likewise in height.
// - The window text is the edit's text; lines end with a line feed (a
//   carriage return before it is not shown). WinSetWindowText replaces it
//   whole (the caret goes to the start).
// - Keys: those of the entry field along a line, Up, Down, PageUp,
//   PageDown, Ctrl+Home and Ctrl+End (Shift selects), Enter (a new line)
//   and Tab (a tab character). Esc, Shift+Tab and the keys it does not use
//   go to the owner.
// - MLM_SETSEL (anchor, caret), MLM_QUERYSEL (MLFQS_*), MLM_SETTEXTLIMIT,
//   MLM_QUERYTEXTLIMIT, MLM_SETREADONLY, MLM_QUERYREADONLY, MLM_CUT,
//   MLM_COPY, MLM_PASTE, MLM_CLEAR, MLM_SETWRAP, MLM_QUERYWRAP.
// - Colours: MLM_SETTEXTCOLOR and MLM_SETBACKCOLOR take a colour index of
//   the default table and answer the old one. An index of CLR_FALSE (what a
//   colour given only as RGB has for an index) sets none: the colour then
//   comes from the presentation parameters (PP_FOREGROUNDCOLOR,
//   PP_BACKGROUNDCOLOR), as it does before any index is set, and else from
//   the system colours, as fieldColors chooses them.
// - Notifications to the owner: MLN_SETFOCUS, MLN_KILLFOCUS, MLN_CHANGE.
#include "os2/controls/textedit.h"

#include "os2/gpi/color.h"

#include <algorithm>
#include <limits>

namespace os2 {

namespace {

constexpr LONG kBorder = 2;
constexpr LONG kPad = 2;
constexpr LONG kNoIndex = std::numeric_limits<LONG>::min();

struct Line {
    size_t start = 0;   // first byte
    size_t end = 0;     // after its last shown byte (before the break)
};

struct MleState : ClassState {
    TextEdit edit;
    ULONG style = 0;
    bool wrap = false;
    std::vector<Line> lines;
    LONG widest = 0;           // pixels of the widest line
    size_t top = 0;            // first line shown
    LONG scroll = 0;           // pixels scrolled sideways
    LONG goalX = -1;           // where Up and Down aim, -1: at the caret
    CaretBlink caret;
    bool selecting = false;
    LONG textIndex = kNoIndex; // colour indexes set by MLM_SET*COLOR
    LONG backIndex = kNoIndex;
};

struct Layout {
    RECTL text{0, 0, 0, 0};    // where lines are shown
    RECTL vbar{0, 0, 0, 0};
    RECTL hbar{0, 0, 0, 0};
    bool hasV = false, hasH = false;
    LONG lineHeight = 1;
    size_t rows = 1;           // whole lines that fit
};

Layout layoutOf(HWND hwnd, const MleState& s)
{
    Layout l;
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    LONG b = (s.style & MLS_BORDER) ? kBorder : 0;
    LONG bar = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    l.hasV = (s.style & MLS_VSCROLL) != 0;
    l.hasH = (s.style & MLS_HSCROLL) != 0;
    LONG right = swp.cx - b - (l.hasV ? bar : 0);
    LONG bottom = b + (l.hasH ? bar : 0);
    if (l.hasV)
        l.vbar = {right, bottom, swp.cx - b, swp.cy - b};
    if (l.hasH)
        l.hbar = {b, b, right, bottom};
    l.text = {b + kPad, bottom + kPad, right - kPad, swp.cy - b - kPad};
    ControlFont f = controlFont(hwnd);
    l.lineHeight = std::max(1, f.height);
    LONG h = l.text.yTop - l.text.yBottom;
    l.rows = static_cast<size_t>(std::max<LONG>(1, h / l.lineHeight));
    return l;
}

// The end of the shown part of a line: before its line feed and a
// carriage return in front of it.
size_t shownEnd(const std::string& t, size_t start, size_t lf)
{
    if (lf > start && t[lf - 1] == '\r')
        return lf - 1;
    return lf;
}

// Breaks one logical line [start, end) into lines of at most width pixels,
// at blanks where it can and within a word that is wider than a line.
void wrapLine(TextFont* font, const TextEdit& e, size_t start, size_t end, LONG width, std::vector<Line>* out)
{
    const std::string& t = e.text();
    while (true) {
        std::vector<LONG> pos = caretPositions(font, t, start, end);
        if (pos.back() <= width || start >= end) {
            out->push_back({start, end});
            return;
        }
        size_t fit = start;
        for (size_t i = start; i < end; i = e.nextChar(i)) {
            if (pos[e.nextChar(i) - start] > width)
                break;
            fit = e.nextChar(i);
        }
        if (fit == start)
            fit = e.nextChar(start);   // at least one character per line
        size_t blank = t.find_last_of(" \t", fit - 1);
        size_t cut = blank != std::string::npos && blank >= start && blank + 1 < end && blank + 1 > start
                         ? blank + 1
                         : fit;
        out->push_back({start, cut});
        start = cut;
    }
}

void relayout(HWND hwnd, MleState& s)
{
    const std::string& t = s.edit.text();
    Layout l = layoutOf(hwnd, s);
    TextFont* font = controlFont(hwnd).font;
    LONG width = l.text.xRight - l.text.xLeft;
    s.lines.clear();
    s.widest = 0;
    size_t start = 0;
    while (true) {
        size_t lf = t.find('\n', start);
        size_t end = shownEnd(t, start, lf == std::string::npos ? t.size() : lf);
        if (s.wrap && width > 0) {
            wrapLine(font, s.edit, start, end, width, &s.lines);
        } else {
            s.lines.push_back({start, end});
            s.widest = std::max(s.widest, caretPositions(font, t, start, end).back());
        }
        if (lf == std::string::npos)
            break;
        start = lf + 1;
    }
}

size_t lineOf(const MleState& s, size_t pos)
{
    // The last line that starts at or before pos: a caret at a wrap point
    // belongs to the line it begins.
    auto it = std::upper_bound(s.lines.begin(), s.lines.end(), pos,
                               [](size_t p, const Line& l) { return p < l.start; });
    return it == s.lines.begin() ? 0 : static_cast<size_t>(it - s.lines.begin()) - 1;
}

LONG xOf(HWND hwnd, const MleState& s, size_t line, size_t pos)
{
    const Line& l = s.lines[line];
    std::vector<LONG> p = caretPositions(controlFont(hwnd).font, s.edit.text(), l.start, l.end);
    return p[std::min(pos, l.end) - l.start];
}

size_t offsetIn(HWND hwnd, const MleState& s, size_t line, LONG x)
{
    const Line& l = s.lines[line];
    std::vector<LONG> p = caretPositions(controlFont(hwnd).font, s.edit.text(), l.start, l.end);
    return offsetAtX(p, l.start, l.end, x);
}

void updateBars(HWND hwnd, const MleState& s, const Layout& l)
{
    if (HWND v = WinWindowFromID(hwnd, FID_VERTSCROLL)) {
        LONG total = static_cast<LONG>(s.lines.size());
        LONG rows = static_cast<LONG>(l.rows);
        WinSendMsg(v, SBM_SETSCROLLBAR, MPFROMSHORT(s.top), MPFROM2SHORT(0, std::max<LONG>(0, total - rows)));
        WinSendMsg(v, SBM_SETTHUMBSIZE, MPFROM2SHORT(rows, total), 0);
        WinEnableWindow(v, total > rows);
    }
    if (HWND h = WinWindowFromID(hwnd, FID_HORZSCROLL)) {
        LONG width = l.text.xRight - l.text.xLeft;
        LONG most = s.wrap ? 0 : std::max<LONG>(0, s.widest - width + 1);
        WinSendMsg(h, SBM_SETSCROLLBAR, MPFROMSHORT(s.scroll), MPFROM2SHORT(0, most));
        WinSendMsg(h, SBM_SETTHUMBSIZE, MPFROM2SHORT(width, s.widest + 1), 0);
        WinEnableWindow(h, most > 0);
    }
}

void placeBars(HWND hwnd, const MleState& s)
{
    Layout l = layoutOf(hwnd, s);
    if (HWND v = WinWindowFromID(hwnd, FID_VERTSCROLL))
        WinSetWindowPos(v, 0, l.vbar.xLeft, l.vbar.yBottom, l.vbar.xRight - l.vbar.xLeft,
                        l.vbar.yTop - l.vbar.yBottom, SWP_MOVE | SWP_SIZE);
    if (HWND h = WinWindowFromID(hwnd, FID_HORZSCROLL))
        WinSetWindowPos(h, 0, l.hbar.xLeft, l.hbar.yBottom, l.hbar.xRight - l.hbar.xLeft,
                        l.hbar.yTop - l.hbar.yBottom, SWP_MOVE | SWP_SIZE);
}

// Scrolls so the caret is in view, sets the bars and repaints.
void showCaret(HWND hwnd, MleState& s)
{
    Layout l = layoutOf(hwnd, s);
    size_t line = lineOf(s, s.edit.caret());
    if (line < s.top)
        s.top = line;
    if (line >= s.top + l.rows)
        s.top = line + 1 - l.rows;
    size_t most = s.lines.size() > l.rows ? s.lines.size() - l.rows : 0;
    s.top = std::min(s.top, most);
    LONG width = l.text.xRight - l.text.xLeft;
    if (s.wrap) {
        s.scroll = 0;
    } else {
        LONG x = xOf(hwnd, s, line, s.edit.caret());
        if (x - s.scroll > width - 1)
            s.scroll = x - width + 1 + width / 4;
        if (x < s.scroll)
            s.scroll = std::max<LONG>(0, x - width / 4);
    }
    s.caret.wake();
    updateBars(hwnd, s, l);
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void textChanged(HWND hwnd, MleState& s)
{
    if (Window* w = findWindow(hwnd))
        w->text = s.edit.text();
    relayout(hwnd, s);
    s.goalX = -1;
    showCaret(hwnd, s);
    notifyControl(hwnd, MLN_CHANGE);
}

MRESULT onCreate(HWND hwnd, const CREATESTRUCT* cs)
{
    auto s = std::make_unique<MleState>();
    s->style = cs ? (cs->flStyle & 0xFFFF) : 0;
    s->wrap = (s->style & MLS_WORDWRAP) != 0;
    s->edit.setReadOnly(s->style & MLS_READONLY);
    s->edit.setLimit(std::numeric_limits<size_t>::max());
    Window* w = findWindow(hwnd);
    if (!w)
        return 1;
    w->style |= WS_CLIPCHILDREN;
    s->edit.setText(w->text);
    MleState* state = installControlState(hwnd, std::move(s));
    struct Bar { ULONG flag; ULONG style; ULONG id; };
    for (Bar b : {Bar{MLS_VSCROLL, SBS_VERT, FID_VERTSCROLL}, Bar{MLS_HSCROLL, SBS_HORZ, FID_HORZSCROLL}}) {
        if ((state->style & b.flag) &&
            !WinCreateWindow(hwnd, WC_SCROLLBAR, nullptr, b.style | WS_VISIBLE, 0, 0, 0, 0, hwnd, HWND_TOP, b.id,
                             nullptr, nullptr))
            return 1;
    }
    if (!(state = controlState<MleState>(hwnd)))
        return 1;
    placeBars(hwnd, *state);
    relayout(hwnd, *state);
    updateBars(hwnd, *state, layoutOf(hwnd, *state));
    return 0;
}

// Up, Down, PageUp, PageDown, Ctrl+Home, Ctrl+End.
bool lineKey(HWND hwnd, MleState& s, ULONG vk, bool shift, bool ctrl)
{
    Layout l = layoutOf(hwnd, s);
    size_t line = lineOf(s, s.edit.caret());
    size_t last = s.lines.size() - 1;
    if (ctrl && (vk == VK_HOME || vk == VK_END)) {
        s.edit.moveCaret(vk == VK_HOME ? 0 : s.edit.text().size(), shift);
        s.goalX = -1;
        return true;
    }
    size_t target = line;
    switch (vk) {
    case VK_UP: target = line > 0 ? line - 1 : 0; break;
    case VK_DOWN: target = std::min(last, line + 1); break;
    case VK_PAGEUP: target = line > l.rows ? line - l.rows : 0; break;
    case VK_PAGEDOWN: target = std::min(last, line + l.rows); break;
    default: return false;
    }
    if (s.goalX < 0)
        s.goalX = xOf(hwnd, s, line, s.edit.caret());
    LONG goal = s.goalX;
    if (vk == VK_PAGEUP || vk == VK_PAGEDOWN) {
        long delta = static_cast<long>(target) - static_cast<long>(line);
        long top = static_cast<long>(s.top) + delta;
        s.top = static_cast<size_t>(std::max(0L, top));
    }
    s.edit.moveCaret(offsetIn(hwnd, s, target, goal), shift);
    s.goalX = goal;
    return true;
}

MRESULT onChar(HWND hwnd, MleState& s, MPARAM mp1, MPARAM mp2)
{
    ULONG flags = USHORT1FROMMP(mp1);
    ULONG vk = (flags & KC_VIRTUALKEY) ? USHORT2FROMMP(mp2) : 0;
    bool shift = flags & KC_SHIFT, ctrl = flags & KC_CTRL;
    if (!(flags & KC_ALT) && (vk == VK_UP || vk == VK_DOWN || vk == VK_PAGEUP || vk == VK_PAGEDOWN ||
                              (ctrl && (vk == VK_HOME || vk == VK_END)))) {
        if (!(flags & KC_KEYUP) && lineKey(hwnd, s, vk, shift, ctrl)) {
            LONG goal = s.goalX;
            showCaret(hwnd, s);
            s.goalX = goal;
        }
        return TRUE;
    }
    if (vk == VK_TAB && (s.style & MLS_IGNORETAB))
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    const Line& line = s.lines[lineOf(s, s.edit.caret())];
    EditKeyContext c;
    c.hwnd = hwnd;
    c.home = line.start;
    c.end = line.end;
    c.multiLine = true;
    switch (editKey(s.edit, c, mp1, mp2)) {
    case EditKey::NotMine:
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    case EditKey::Used:
        s.goalX = -1;
        showCaret(hwnd, s);
        return TRUE;
    case EditKey::Edited:
        textChanged(hwnd, s);
        return TRUE;
    }
    return TRUE;
}

size_t offsetAtPoint(HWND hwnd, const MleState& s, LONG x, LONG y)
{
    Layout l = layoutOf(hwnd, s);
    LONG row = (l.text.yTop - 1 - y) / l.lineHeight;
    if (y >= l.text.yTop)
        row = -1;
    long line = static_cast<long>(s.top) + row;
    line = std::clamp(line, 0L, static_cast<long>(s.lines.size()) - 1);
    return offsetIn(hwnd, s, static_cast<size_t>(line), x - l.text.xLeft + s.scroll);
}

MRESULT onPress(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (WinQueryFocus(HWND_DESKTOP) != hwnd)
        WinSetFocus(HWND_DESKTOP, hwnd);
    MleState* s = controlState<MleState>(hwnd);
    if (!s)
        return TRUE;
    s->selecting = pressText(hwnd, s->edit, offsetAtPoint(hwnd, *s, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)), msg, mp2);
    s->goalX = -1;
    showCaret(hwnd, *s);
    return TRUE;
}

void scrollTo(HWND hwnd, MleState& s, long top, LONG scroll)
{
    Layout l = layoutOf(hwnd, s);
    long most = std::max(0L, static_cast<long>(s.lines.size()) - static_cast<long>(l.rows));
    s.top = static_cast<size_t>(std::clamp(top, 0L, most));
    LONG width = l.text.xRight - l.text.xLeft;
    s.scroll = s.wrap ? 0 : std::clamp<LONG>(scroll, 0, std::max<LONG>(0, s.widest - width + 1));
    updateBars(hwnd, s, l);
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

MRESULT onScroll(HWND hwnd, MleState& s, ULONG msg, MPARAM mp2)
{
    Layout l = layoutOf(hwnd, s);
    LONG pos = SHORT1FROMMP(mp2);
    ULONG cmd = USHORT2FROMMP(mp2);
    if (msg == WM_VSCROLL) {
        long top = static_cast<long>(s.top), page = static_cast<long>(l.rows);
        switch (cmd) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= page; break;
        case SB_PAGEDOWN: top += page; break;
        case SB_SLIDERTRACK:
        case SB_SLIDERPOSITION: top = pos; break;
        default: return 0;
        }
        scrollTo(hwnd, s, top, s.scroll);
        return 0;
    }
    LONG step = std::max<LONG>(1, textWidth(controlFont(hwnd).font, "n"));
    LONG page = std::max<LONG>(1, l.text.xRight - l.text.xLeft - step);
    LONG x = s.scroll;
    switch (cmd) {
    case SB_LINELEFT: x -= step; break;
    case SB_LINERIGHT: x += step; break;
    case SB_PAGELEFT: x -= page; break;
    case SB_PAGERIGHT: x += page; break;
    case SB_SLIDERTRACK:
    case SB_SLIDERPOSITION: x = pos; break;
    default: return 0;
    }
    scrollTo(hwnd, s, static_cast<long>(s.top), x);
    return 0;
}

uint32_t indexColor(LONG index, bool back)
{
    return resolveColor(false, index, back);
}

FieldColors colorsOf(HWND hwnd, const MleState& s)
{
    FieldColors c = fieldColors(hwnd, !s.edit.readOnly());
    if (s.textIndex != kNoIndex && WinIsWindowEnabled(hwnd))
        c.text = indexColor(s.textIndex, false);
    if (s.backIndex != kNoIndex)
        c.back = indexColor(s.backIndex, true);
    return c;
}

void paint(HWND hwnd, const MleState& s)
{
    Painter p(hwnd);
    if (!p.ok())
        return;
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    Layout l = layoutOf(hwnd, s);
    FieldColors colors = colorsOf(hwnd, s);
    p.fill(l.text, colors.back);
    ControlFont f = controlFont(hwnd);
    if (f.font) {
        LinePaint lp;
        lp.font = f.font;
        lp.x0 = l.text.xLeft - s.scroll;
        lp.lineHeight = l.lineHeight;
        lp.showSelection = s.caret.focused();
        lp.caretShown = s.caret.shown();
        LONG descent = f.font->descent();
        for (size_t i = s.top; i < s.lines.size() && i < s.top + l.rows + 1; ++i) {
            LONG rowTop = l.text.yTop - static_cast<LONG>(i - s.top) * l.lineHeight;
            lp.baseline = rowTop - l.lineHeight + descent;
            LinePaint one = lp;
            // The caret at a wrap point shows at the start of the next line.
            one.caretShown = lp.caretShown && lineOf(s, s.edit.caret()) == i;
            paintLine(p, s.edit, s.lines[i].start, s.lines[i].end, one, colors);
        }
    }
    // The padding and the frame are painted last: they cut off what the
    // lines drew beyond the text area.
    LONG b = (s.style & MLS_BORDER) ? kBorder : 0;
    RECTL inner{b, b, swp.cx - b, swp.cy - b};
    p.fill({inner.xLeft, l.text.yTop, inner.xRight, inner.yTop}, colors.back);
    p.fill({inner.xLeft, inner.yBottom, inner.xRight, l.text.yBottom}, colors.back);
    p.fill({inner.xLeft, inner.yBottom, l.text.xLeft, inner.yTop}, colors.back);
    p.fill({l.text.xRight, inner.yBottom, inner.xRight, inner.yTop}, colors.back);
    if (l.hasV && l.hasH)
        p.fill({l.vbar.xLeft, l.hbar.yBottom, l.vbar.xRight, l.hbar.yTop}, sysColorRGB(SYSCLR_SCROLLBAR));
    if (b)
        p.edge({0, 0, swp.cx, swp.cy}, false, kBorder);
}

void onFocus(HWND hwnd, MleState& s, bool gained)
{
    s.caret.setFocus(hwnd, gained);
    notifyControl(hwnd, gained ? MLN_SETFOCUS : MLN_KILLFOCUS);
}

LONG setIndex(HWND hwnd, LONG* slot, LONG index)
{
    LONG old = *slot == kNoIndex ? CLR_DEFAULT : *slot;
    *slot = index == CLR_FALSE || !validColor(false, index) ? kNoIndex : index;
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return old;
}

bool onMleMessage(HWND hwnd, MleState& s, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* result)
{
    *result = TRUE;
    EditCommand command;
    if (editCommandOf(msg, &command)) {
        if (editCommand(hwnd, s.edit, command, false, true))
            textChanged(hwnd, s);
        return true;
    }
    switch (msg) {
    case MLM_SETSEL:
        s.edit.select(static_cast<size_t>(std::max<LONG>(0, LONGFROMMP(mp1))),
                      static_cast<size_t>(std::max<LONG>(0, LONGFROMMP(mp2))));
        s.goalX = -1;
        showCaret(hwnd, s);
        return true;
    case MLM_QUERYSEL:
        switch (USHORT1FROMMP(mp1)) {
        case MLFQS_MINSEL: *result = static_cast<MRESULT>(s.edit.selMin()); break;
        case MLFQS_MAXSEL: *result = static_cast<MRESULT>(s.edit.selMax()); break;
        case MLFQS_ANCHORSEL: *result = static_cast<MRESULT>(s.edit.anchor()); break;
        case MLFQS_CURSORSEL: *result = static_cast<MRESULT>(s.edit.caret()); break;
        default: *result = MRFROM2SHORT(s.edit.selMin(), s.edit.selMax()); break;
        }
        return true;
    case MLM_SETTEXTLIMIT:
        s.edit.setLimit(LONGFROMMP(mp1) > 0 ? static_cast<size_t>(LONGFROMMP(mp1))
                                            : std::numeric_limits<size_t>::max());
        return true;
    case MLM_QUERYTEXTLIMIT:
        *result = s.edit.limit() > 0x7FFFFFFF ? 0 : static_cast<MRESULT>(s.edit.limit());
        return true;
    case MLM_SETREADONLY:
        *result = s.edit.readOnly() ? TRUE : FALSE;
        s.edit.setReadOnly(SHORT1FROMMP(mp1) != 0);
        return true;
    case MLM_QUERYREADONLY:
        *result = s.edit.readOnly() ? TRUE : FALSE;
        return true;
    case MLM_SETWRAP:
        *result = s.wrap ? TRUE : FALSE;
        s.wrap = SHORT1FROMMP(mp1) != 0;
        relayout(hwnd, s);
        showCaret(hwnd, s);
        return true;
    case MLM_QUERYWRAP:
        *result = s.wrap ? TRUE : FALSE;
        return true;
    case MLM_SETTEXTCOLOR:
        *result = setIndex(hwnd, &s.textIndex, LONGFROMMP(mp1));
        return true;
    case MLM_SETBACKCOLOR:
        *result = setIndex(hwnd, &s.backIndex, LONGFROMMP(mp1));
        return true;
    case MLM_QUERYTEXTCOLOR:
        *result = s.textIndex == kNoIndex ? CLR_DEFAULT : s.textIndex;
        return true;
    case MLM_QUERYBACKCOLOR:
        *result = s.backIndex == kNoIndex ? CLR_DEFAULT : s.backIndex;
        return true;
    default:
        return false;
    }
}

} // namespace

MRESULT mleWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE)
        return onCreate(hwnd, static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2)));
    MleState* s = controlState<MleState>(hwnd);
    if (!s)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    MRESULT r = 0;
    if (onMleMessage(hwnd, *s, msg, mp1, mp2, &r))
        return r;
    switch (msg) {
    case WM_SETWINDOWPARAMS:
        if (takeWindowText(hwnd, mp1, mp2, &r)) {
            s->edit.setText(findWindow(hwnd)->text);
            s->top = 0;
            s->scroll = 0;
            textChanged(hwnd, *s);
        }
        return r;
    case WM_CHAR:
        return onChar(hwnd, *s, mp1, mp2);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        return onPress(hwnd, msg, mp1, mp2);
    case WM_MOUSEMOVE:
        if (s->selecting) {
            s->edit.moveCaret(offsetAtPoint(hwnd, *s, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)), true);
            showCaret(hwnd, *s);
        }
        WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE));
        return TRUE;
    case WM_BUTTON1UP:
        s->selecting = false;
        if (WinQueryCapture(HWND_DESKTOP) == hwnd)
            WinSetCapture(HWND_DESKTOP, 0);
        return TRUE;
    case WM_VSCROLL:
    case WM_HSCROLL:
        return onScroll(hwnd, *s, msg, mp2);
    case WM_SETFOCUS:
        onFocus(hwnd, *s, SHORT1FROMMP(mp2) != 0);
        return 0;
    case WM_TIMER:
        if (!s->caret.tick(hwnd, mp1))
            break;
        return 0;
    case WM_SIZE:
        placeBars(hwnd, *s);
        relayout(hwnd, *s);
        showCaret(hwnd, *s);
        return 0;
    case WM_ENABLE:
    case WM_PRESPARAMCHANGED:
        relayout(hwnd, *s);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_PAINT:
        paint(hwnd, *s);
        return 0;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace os2
