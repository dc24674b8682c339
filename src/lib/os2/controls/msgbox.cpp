// The message box: a modal dialog with the text, the caption as its title
// and the buttons its style asks for (MB_OK, MB_OKCANCEL, MB_RETRYCANCEL,
// MB_ABORTRETRYIGNORE, MB_YESNO, MB_YESNOCANCEL, MB_CANCEL, MB_ENTER,
// MB_ENTERCANCEL), the first one the default. It answers the MBID_* of the
// button pressed; Esc and the close request answer the box's cancel button
// (or No, Abort, OK or Enter where it has none), and so does a box that the
// program's quit ends. Icons are not shown.
//
// Without a window system (before WinInitialize, or when it could not
// start) there is nobody to ask: the caption and the text go to the
// standard error stream and the box answers its first button. On the
// headless desktop nobody sees the box either: the text goes to standard
// error as well, the host records it, and the box still runs, so that a
// test can press its buttons.
#include "os2/controls/dialog.h"

#include "os2/app/resources.h"
#include "os2/host/headless.h"
#include "os2/text/cpconvert.h"

#include <algorithm>
#include <cstdio>

namespace os2 {

namespace {

constexpr LONG kMargin = 16;
constexpr LONG kGap = 8;
constexpr LONG kTextWidth = 360;

struct Button {
    ULONG answer;
    ULONG label;
};

std::vector<Button> buttonsOf(ULONG style)
{
    switch (style & 0x000F) {
    case MB_OKCANCEL: return {{MBID_OK, kStrOk}, {MBID_CANCEL, kStrCancel}};
    case MB_RETRYCANCEL: return {{MBID_RETRY, kStrRetry}, {MBID_CANCEL, kStrCancel}};
    case MB_ABORTRETRYIGNORE: return {{MBID_ABORT, kStrAbort}, {MBID_RETRY, kStrRetry}, {MBID_IGNORE, kStrIgnore}};
    case MB_YESNO: return {{MBID_YES, kStrYes}, {MBID_NO, kStrNo}};
    case MB_YESNOCANCEL: return {{MBID_YES, kStrYes}, {MBID_NO, kStrNo}, {MBID_CANCEL, kStrCancel}};
    case MB_CANCEL: return {{MBID_CANCEL, kStrCancel}};
    case MB_ENTER: return {{MBID_ENTER, kStrEnter}};
    case MB_ENTERCANCEL: return {{MBID_ENTER, kStrEnter}, {MBID_CANCEL, kStrCancel}};
    default: return {{MBID_OK, kStrOk}};
    }
}

// What a box answers when it is dismissed without a button.
ULONG escapeAnswer(ULONG style)
{
    std::vector<Button> b = buttonsOf(style);
    for (ULONG wanted : {MBID_CANCEL, MBID_NO}) {
        for (const Button& x : b) {
            if (x.answer == wanted)
                return wanted;
        }
    }
    return b.front().answer;
}

// The string resources are UTF-8; the template wants them so.
std::string utf8Of(ULONG id)
{
    std::string cp = resourceString(id), utf8;
    codePageToUtf8(cp.data(), cp.size(), &utf8);
    return utf8;
}

DialogTemplate boxTemplate(const std::string& textUtf8, const std::string& captionUtf8, ULONG style)
{
    DialogTemplate t;
    t.title = captionUtf8;
    t.cancelId = escapeAnswer(style);
    ControlFont f = controlFont(HWND_DESKTOP);
    TextFont* font = f.font;
    // A static shows its lines from ascender to descender.
    LONG lineHeight = std::max(1, font ? font->ascent() + font->descent() : f.height);
    std::string text;
    utf8ToCodePage(textUtf8.data(), textUtf8.size(), &text, '?');
    std::vector<std::string> lines = wrapText(font, text, kTextWidth);
    LONG textWidthPx = 0;
    for (const std::string& l : lines)
        textWidthPx = std::max(textWidthPx, textWidth(font, l));
    LONG textHeight = lineHeight * static_cast<LONG>(lines.size());

    std::vector<Button> buttons = buttonsOf(style);
    LONG buttonHeight = f.height + 12;
    std::vector<LONG> widths;
    LONG row = 0;
    for (const Button& b : buttons) {
        LONG w = std::max<LONG>(80, textWidth(font, parseLabel(resourceString(b.label)).text) + 24);
        widths.push_back(w);
        row += w;
    }
    row += kGap * static_cast<LONG>(buttons.size() - 1);
    t.cx = std::max(textWidthPx + 1, row) + 2 * kMargin;
    t.cy = kMargin + textHeight + kMargin + buttonHeight + 12;
    t.items.push_back({WC_STATIC, 1, textUtf8, "", SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK | WS_VISIBLE, kMargin,
                       12 + buttonHeight + kMargin, textWidthPx + 1, textHeight});
    LONG x = (t.cx - row) / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
        ULONG s = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE | (i == 0 ? BS_DEFAULT | WS_GROUP : 0);
        t.items.push_back({WC_BUTTON, buttons[i].answer, utf8Of(buttons[i].label), "", s, x, 12, widths[i],
                           buttonHeight});
        x += widths[i] + kGap;
    }
    return t;
}

// The first button of a box that is not shown.
ULONG firstAnswer(ULONG style)
{
    return buttonsOf(style).front().answer;
}

} // namespace

} // namespace os2

using namespace os2;

ULONG WinMessageBox(HWND, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG, ULONG flStyle)
{
    const char* text = pszText ? pszText : "";
    const char* caption = pszCaption ? pszCaption : "Error";
    if (!core()) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
        return firstAnswer(flStyle);
    }
    std::string t, c;
    codePageToUtf8(text, std::char_traits<char>::length(text), &t);
    codePageToUtf8(caption, std::char_traits<char>::length(caption), &c);
    if (headless::active()) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
        currentHost()->showMessageBox(c, t);   // the headless host records it
    }
    HWND box = createDialog(HWND_DESKTOP, hwndOwner, WinDefDlgProc, boxTemplate(t, c, flStyle), nullptr);
    if (!box)
        return MBID_ERROR;
    ULONG answer = WinProcessDlg(box);
    WinDestroyWindow(box);
    return answer == DID_ERROR ? escapeAnswer(flStyle) : answer;
}
