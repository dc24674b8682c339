// The pieces every standard control shares: colours, fonts, labels with
// mnemonics, painting and notifications.
#include "os2/controls/controls.h"

#include "os2/gpi/ps.h"
#include "os2/text/fonttable.h"
#include "os2/text/pstext.h"

#include "os2nls.h"

#include <cctype>
#include <initializer_list>

namespace os2 {

uint32_t sysColorRGB(LONG sysColor)
{
    // The mask clears the top byte, so the value can be compared with, and used in place of, the
    // 0x00RRGGBB that presColor builds.
    return static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, sysColor, 0)) & 0xFFFFFF;
}

namespace {

// A colour parameter of the window itself (inherit false) or of the window
// or its parents; false when none is set.
bool presColor(HWND hwnd, ULONG ppId, bool inherit, uint32_t* rgb)
{
    BYTE bgr[3] = {0, 0, 0};
    // Only a value of exactly three bytes counts as a colour; a missing or differently sized one
    // returns false and leaves *rgb untouched, so the caller's fallback stands. The bytes come
    // blue first: 80 00 00 (hex) becomes 0x000080.
    if (WinQueryPresParam(hwnd, ppId, 0, nullptr, sizeof bgr, bgr, inherit ? 0 : QPF_NOINHERIT) != sizeof bgr)
        return false;
    *rgb = (uint32_t(bgr[2]) << 16) | (uint32_t(bgr[1]) << 8) | bgr[0];
    return true;
}

} // namespace

uint32_t controlColor(HWND hwnd, ULONG ppId, LONG sysColor)
{
    uint32_t rgb = 0;
    return presColor(hwnd, ppId, true, &rgb) ? rgb : sysColorRGB(sysColor);
}

FieldColors fieldColors(HWND hwnd, bool takesInput)
{
    FieldColors c;
    const bool enabled = WinIsWindowEnabled(hwnd);
    const bool onDialog = !takesInput || !enabled;
    // The field's own parameters first, then (on its dialog) its parents'.
    auto first = [&](std::initializer_list<ULONG> ids, uint32_t* rgb) {
        // All the ids are tried on the window itself before any is tried with inheritance. A
        // disabled field's own PP_BACKGROUNDCOLOR therefore beats a PP_DISABLEDBACKGROUNDCOLOR set
        // on its parent, although the latter comes first in the list.
        for (bool inherit : {false, true}) {
            // A field that takes input stops after its own parameters, so the dialog's colours
            // never reach it.
            if (inherit && !onDialog)
                return false;
            for (ULONG id : ids)
                if (presColor(hwnd, id, inherit, rgb))
                    return true;
        }
        return false;
    };
    if (enabled ? !first({PP_FOREGROUNDCOLOR}, &c.text) : !first({PP_DISABLEDFOREGROUNDCOLOR}, &c.text))
        c.text = sysColorRGB(enabled ? SYSCLR_WINDOWTEXT : SYSCLR_MENUDISABLEDTEXT);
    const bool back = enabled ? first({PP_BACKGROUNDCOLOR}, &c.back)
                              : first({PP_DISABLEDBACKGROUNDCOLOR, PP_BACKGROUNDCOLOR}, &c.back);
    if (!back)
        c.back = sysColorRGB(onDialog ? SYSCLR_DIALOGBACKGROUND : SYSCLR_ENTRYFIELD);
    // Unlike text and back, the highlight colours are inherited in every state, also by a field
    // that takes input.
    c.hiliteText = controlColor(hwnd, PP_HILITEFOREGROUNDCOLOR, SYSCLR_HILITEFOREGROUND);
    c.hiliteBack = controlColor(hwnd, PP_HILITEBACKGROUNDCOLOR, SYSCLR_HILITEBACKGROUND);
    return c;
}

ControlFont controlFont(HWND hwnd)
{
    ControlFont f;
    char spec[256] = {};
    // One byte is held back from the query so that the terminator below fits even when the name
    // fills the buffer.
    ULONG n = WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, nullptr, sizeof spec - 1, spec, 0);
    if (n > 0) {
        spec[n] = '\0';
        // A name that gives no font is not an error: control falls through to the default font.
        if ((f.font = fontFromNameSize(spec)) != nullptr) {
            // An outline font is as high as its point size asks; a bitmap
            // font as high as its line.
            const FONTMETRICS& m = f.font->metrics();
            f.height = (m.fsDefn & FM_DEFN_OUTLINE) ? m.lEmHeight : m.lMaxBaselineExt;
            return f;
        }
    }
    const FontEntry* entry = FontTable::get().defaultFont();
    if (!entry)
        return f;
    // The window layer's default font is the default font at the height of
    // its line; the controls use the same so that their sizes agree.
    TextFont* base = TextFont::get(*entry, FontTable::kDefaultEmHeight, FontTable::kDefaultEmHeight, false, false);
    // The base font is fetched only to measure its line. If that line is 16 pixels high, the font
    // handed out is requested again with an em height of 16, and 16 is also the height reported.
    int height = base ? base->metrics().lMaxBaselineExt : FontTable::kDefaultEmHeight;
    f.font = TextFont::get(*entry, height, height, false, false);
    f.height = height;
    return f;
}

char Label::mnemonic() const
{
    // The offset can equal the text's length: in "File~\tF3" the marker is followed by the tab, so
    // mnemonicAt is 4 while the text is only "File". Such a label has no mnemonic.
    if (mnemonicAt < 0 || mnemonicAt >= static_cast<int>(text.size()))
        return 0;
    unsigned char c = static_cast<unsigned char>(text[static_cast<size_t>(mnemonicAt)]);
    // A double-byte character does not fit the single char returned, so it answers 0; label still
    // underlines it.
    if (qlmIsLeadByte(c))
        return 0;
    return static_cast<char>(std::tolower(c));
}

// Walks the string one character at a time, so i is at the start of a character at each test.
// "E~xit\tF3" gives the text "Exit", mnemonicAt 1 and right "F3".
Label parseLabel(const std::string& marked)
{
    Label l;
    size_t i = 0;
    while (i < marked.size()) {
        char c = marked[i];
        if (c == '\t') {
            l.right = marked.substr(i + 1);
            break;
        }
        int n = qlmCharLength(marked.data() + i, marked.size() - i);
        // Stepping at least one byte keeps the loop from standing still on a character whose
        // length cannot be told.
        if (n <= 0)
            n = 1;
        // Only the first "~" with something after it is a marker. A later one, or one at the very
        // end, is kept as text, so "~~" gives the text "~" with itself as the mnemonic.
        if (n == 1 && c == '~' && l.mnemonicAt < 0 && i + 1 < marked.size()) {
            l.mnemonicAt = static_cast<int>(l.text.size());
            ++i;
            continue;
        }
        l.text.append(marked, i, static_cast<size_t>(n));
        i += static_cast<size_t>(n);
    }
    return l;
}

LONG textWidth(TextFont* font, const std::string& s)
{
    return font ? font->advance(s.data(), s.size()) : 0;
}

namespace {

// Fills each line with as many words as fit. With 10 pixels a character and a width of 70, "one
// two six" gives "one two" (exactly 70, which still fits) and "six".
void wrapLine(TextFont* font, const std::string& text, LONG width, std::vector<std::string>* lines)
{
    std::string line;
    size_t i = 0;
    for (;;) {
        size_t blank = text.find(' ', i);
        std::string word = text.substr(i, blank == std::string::npos ? std::string::npos : blank - i);
        std::string tried = line.empty() ? word : line + " " + word;
        // An empty line takes its word whatever the width, so a word that is too wide stands alone
        // and runs over instead of being split.
        if (!line.empty() && textWidth(font, tried) > width) {
            lines->push_back(line);
            line = word;
        } else {
            line = tried;
        }
        if (blank == std::string::npos)
            break;
        i = blank + 1;
    }
    // The last line is pushed even when empty, which keeps a blank line of the source text as a
    // row of its own.
    lines->push_back(line);
}

} // namespace

std::vector<std::string> wrapText(TextFont* font, const std::string& text, LONG width)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        // Each line feed starts another line, so "a\n" gives "a" and an empty line, and an empty
        // text gives one empty line.
        size_t lf = text.find('\n', start);
        std::string part = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
        if (!part.empty() && part.back() == '\r')
            part.pop_back();
        wrapLine(font, part, width, &lines);
        if (lf == std::string::npos)
            return lines;
        start = lf + 1;
    }
}

Painter::Painter(HWND hwnd) : hwnd_(hwnd)
{
    hps_ = WinBeginPaint(hwnd, 0, &update_);
    // In RGB mode a colour index is the RGB value itself; text relies on this when it passes rgb
    // straight to GpiSetColor.
    if (hps_)
        GpiCreateLogColorTable(hps_, 0, LCOLF_RGB, 0, 0, nullptr);
}

Painter::~Painter()
{
    if (hps_)
        WinEndPaint(hps_);
}

void Painter::fill(const RECTL& r, uint32_t rgb)
{
    PresentationSpace* ps = presentationSpace(hps_);
    // Empty and inverted rectangles are dropped here, so callers may pass computed ones without
    // checking them first.
    if (ps && r.xRight > r.xLeft && r.yTop > r.yBottom)
        paintRect(*ps, r, rgb);
}

void Painter::outline(const RECTL& r, uint32_t rgb)
{
    fill({r.xLeft, r.yBottom, r.xRight, r.yBottom + 1}, rgb);
    fill({r.xLeft, r.yTop - 1, r.xRight, r.yTop}, rgb);
    fill({r.xLeft, r.yBottom, r.xLeft + 1, r.yTop}, rgb);
    fill({r.xRight - 1, r.yBottom, r.xRight, r.yTop}, rgb);
}

void Painter::edge(const RECTL& r, bool raised, int width)
{
    uint32_t light = sysColorRGB(SYSCLR_BUTTONLIGHT);
    uint32_t dark = sysColorRGB(SYSCLR_BUTTONDARK);
    uint32_t topLeft = raised ? light : dark;
    uint32_t bottomRight = raised ? dark : light;
    for (int i = 0; i < width; ++i) {
        RECTL in{r.xLeft + i, r.yBottom + i, r.xRight - i, r.yTop - i};
        // A rectangle too small for the full width gets only the rings that fit.
        if (in.xRight <= in.xLeft || in.yTop <= in.yBottom)
            return;
        fill({in.xLeft, in.yTop - 1, in.xRight, in.yTop}, topLeft);
        fill({in.xLeft, in.yBottom, in.xLeft + 1, in.yTop}, topLeft);
        // The bottom row starts one pixel in and the right column ends one pixel short of the top,
        // which leaves the lower left and upper right corners in the top-left colour.
        fill({in.xLeft + 1, in.yBottom, in.xRight, in.yBottom + 1}, bottomRight);
        fill({in.xRight - 1, in.yBottom, in.xRight, in.yTop - 1}, bottomRight);
    }
}

void Painter::text(TextFont* font, LONG x, LONG baseline, const std::string& s, uint32_t rgb)
{
    PresentationSpace* ps = presentationSpace(hps_);
    if (!ps || !font || s.empty())
        return;
    GpiSetColor(hps_, static_cast<LONG>(rgb));
    drawString(*ps, *font, TextPoint{x, baseline}, s.data(), s.size(), 0);
}

void Painter::label(TextFont* font, LONG x, LONG baseline, const Label& l, uint32_t rgb)
{
    text(font, x, baseline, l.text, rgb);
    if (!font || l.mnemonicAt < 0 || l.mnemonicAt >= static_cast<int>(l.text.size()))
        return;
    std::vector<LONG> pos;
    // The loop below can carry next to the text's length, so pos must have an entry for the end of
    // the text as well as one for each byte.
    font->layout(l.text.data(), l.text.size(), &pos);
    size_t at = static_cast<size_t>(l.mnemonicAt);
    size_t next = at + 1;
    while (next < l.text.size() && pos[next] == pos[at])
        ++next;   // a trail byte shares its lead byte's position
    LONG x0 = x + pos[at];
    LONG x1 = x + pos[next];
    LONG y = baseline - 1;
    // A character without any advance still gets an underline one pixel wide.
    fill({x0, y, x1 > x0 ? x1 : x0 + 1, y + 1}, rgb);
}

// Draws one column at a time from the tip leftwards. Size 4 covers columns x - 3 to x, the
// leftmost 7 rows high.
void Painter::rightTriangle(LONG x, LONG y, LONG size, uint32_t rgb)
{
    for (LONG k = 0; k < size; ++k) {
        // Column k from the tip spans 2k + 1 rows.
        fill({x - k, y - k, x - k + 1, y + k + 1}, rgb);
    }
}

void Painter::checkMark(LONG x, LONG y, LONG size, uint32_t rgb)
{
    // A tick: down from the left third to the bottom, then up to the right.
    LONG low = size / 3;
    // The second pass repeats both strokes one row higher to thicken them. With size 9, low is 3:
    // the strokes meet at (x + 3, y + 2), and the long one ends at column x + 7.
    for (LONG thick = 0; thick < 2; ++thick) {
        for (LONG i = 0; i <= low; ++i)
            fill({x + i, y + low - i + 2 + thick, x + i + 1, y + low - i + 3 + thick}, rgb);
        for (LONG i = 0; i < size - low - 1; ++i)
            fill({x + low + i, y + 2 + i + thick, x + low + i + 1, y + 3 + i + thick}, rgb);
    }
}

void Painter::focusRect(const RECTL& r, uint32_t rgb)
{
    for (LONG x = r.xLeft; x < r.xRight; x += 2) {
        fill({x, r.yBottom, x + 1, r.yBottom + 1}, rgb);
        fill({x, r.yTop - 1, x + 1, r.yTop}, rgb);
    }
    for (LONG y = r.yBottom; y < r.yTop; y += 2) {
        fill({r.xLeft, y, r.xLeft + 1, y + 1}, rgb);
        fill({r.xRight - 1, y, r.xRight, y + 1}, rgb);
    }
}

MRESULT notifyOwner(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    return owner ? WinSendMsg(owner, msg, mp1, mp2) : 0;
}

void notifyControl(HWND hwnd, ULONG code, MPARAM mp2)
{
    // The id is read from the live window, so nothing is sent once the window is gone. It travels
    // in the low half of mp1 and the code in the high half, as the combo box unpacks them.
    if (Window* w = findWindow(hwnd))
        notifyOwner(hwnd, WM_CONTROL, MPFROM2SHORT(w->id, code), mp2);
}

void notifyControl(HWND hwnd, ULONG code)
{
    // The handle lets an owner tell controls with equal ids apart; the combo box checks both
    // before it accepts a notice from its list.
    notifyControl(hwnd, code, MPFROMHWND(hwnd));
}

} // namespace os2
