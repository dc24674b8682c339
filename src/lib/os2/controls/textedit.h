// Internal to the controls: the text-editing engine of the entry field, the
// combo box's entry and the multi-line edit, and the painting of one line of
// it.
//
// TextEdit holds the bytes (process code page), the caret and the anchor of
// the selection (the selection runs between them), the text limit and the
// insert or overtype mode. Every position it keeps lies on a character
// boundary: a double-byte character is stepped over, selected, deleted and
// limited whole. A line feed is never a trail byte, so a walk back starts at
// the last one before a position instead of at the start of the text.
//
// editKey gives a control the keys every text control shares: moving and
// selecting (with Shift) along a line, deleting, the insert key, the
// clipboard keys of the platform (Shift+Delete cut, Ctrl+Insert copy,
// Shift+Insert paste) and the usual Ctrl+X, Ctrl+C, Ctrl+V, and typed
// characters. What it does not use the control passes on to its owner.
//
// User-interface thread only.
#ifndef QLM_OS2_CONTROLS_TEXTEDIT_H
#define QLM_OS2_CONTROLS_TEXTEDIT_H

#include "os2/controls/controls.h"

#include <string>
#include <vector>

namespace os2 {

class TextEdit {
public:
    // The outcome of an edit: changed, nothing to do, refused (read-only,
    // the limit reached), or changed with only part of the new text taken
    // (the limit reached on the way). The control beeps for the last two.
    enum Result { Unchanged, Changed, Refused, Truncated };

    const std::string& text() const { return text_; }
    // Replaces the text; the caret and the anchor go to the start.
    void setText(std::string text);

    size_t caret() const { return caret_; }
    size_t anchor() const { return anchor_; }
    size_t selMin() const { return caret_ < anchor_ ? caret_ : anchor_; }
    size_t selMax() const { return caret_ < anchor_ ? anchor_ : caret_; }
    bool hasSelection() const { return caret_ != anchor_; }
    std::string selectedText() const { return text_.substr(selMin(), selMax() - selMin()); }

    // Positions are taken to the character boundary at or before them.
    void select(size_t anchor, size_t caret);
    void moveCaret(size_t pos, bool extend);

    // Character boundaries: the one after the character at pos, the one
    // before pos, the one at or before pos.
    size_t nextChar(size_t pos) const;
    size_t prevChar(size_t pos) const;
    size_t snap(size_t pos) const;
    // The starts of the word before pos and of the word after it, and the
    // word around pos (double click) as [from, to).
    size_t prevWord(size_t pos) const;
    size_t nextWord(size_t pos) const;
    void wordAround(size_t pos, size_t* from, size_t* to) const;

    // Replaces the selection by bytes. Whole characters only go in while the
    // limit allows; when not all of them fit, those that fit go in.
    Result replaceSelection(const std::string& bytes);
    // A typed character (one or two bytes): inserted, or in overtype mode
    // put in place of the character at the caret.
    Result typeChar(const std::string& ch);
    Result deleteBackward();
    Result deleteForward();

    size_t limit() const { return limit_; }
    void setLimit(size_t limit) { limit_ = limit; }
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on) { readOnly_ = on; }
    bool insertMode() const { return insertMode_; }
    void setInsertMode(bool on) { insertMode_ = on; }

private:
    size_t lineStartBefore(size_t pos) const;

    std::string text_;
    size_t caret_ = 0;
    size_t anchor_ = 0;
    size_t limit_ = 32;        // the platform's default text limit
    bool readOnly_ = false;
    bool insertMode_ = true;
};

// What a text control tells editKey about itself.
struct EditKeyContext {
    HWND hwnd = 0;
    size_t home = 0;           // where Home and End go on the caret's line
    size_t end = 0;
    bool multiLine = false;    // Enter and Tab are text
    bool secret = false;       // a password: nothing leaves it for the clipboard
};

// What editKey did with a WM_CHAR.
enum class EditKey {
    NotMine,    // a key the text does not use: it goes to the owner
    Used,       // moved or selected
    Edited,     // the text changed
};

// Handles a WM_CHAR for the text (a release of a key it uses is used too).
EditKey editKey(TextEdit& edit, const EditKeyContext& context, MPARAM mp1, MPARAM mp2);

// The clipboard of the text controls: the selection copied, and the text
// the clipboard holds (empty when none).
bool copyToClipboard(HWND hwnd, const std::string& text);
std::string clipboardText(HWND hwnd);

// Clipboard and edit commands shared by EM_CUT, EM_COPY, EM_PASTE, EM_CLEAR
// and their keys; a refused edit beeps. Answers TRUE when the text changed.
bool cutSelection(HWND hwnd, TextEdit& edit, bool secret);
bool copySelection(HWND hwnd, const TextEdit& edit, bool secret);
bool paste(HWND hwnd, TextEdit& edit, bool multiLine);
bool clearSelection(HWND hwnd, TextEdit& edit);

// The pixel position of every byte offset 0..n of a line (a trail byte
// repeats its lead byte's), the text shown as itself or, for a password,
// as one echo character per character; tabs advance to the next multiple
// of eight spaces.
std::vector<LONG> caretPositions(TextFont* font, const std::string& text, size_t from, size_t to,
                                 char echo = 0);
// The boundary in [from, to] nearest to pixel x of such positions.
size_t offsetAtX(const std::vector<LONG>& positions, size_t from, size_t to, LONG x);

// One line of text in a painter: [from, to) of edit with its baseline at y,
// starting at pixel x0 (its first byte drawn at x0 + positions[from]),
// with the selection highlighted and, when caretShown, the caret drawn
// lineHeight pixels high above baseline - descent.
struct LinePaint {
    TextFont* font = nullptr;
    LONG x0 = 0;
    LONG baseline = 0;
    LONG lineHeight = 0;
    char echo = 0;
    bool showSelection = true;
    bool caretShown = false;
};
void paintLine(Painter& p, const TextEdit& edit, size_t from, size_t to, const LinePaint& lp,
               const FieldColors& colors);

// A text as it fits into width pixels: whole, or "..." and as much of its
// end as fits after it (whole characters), which keeps the last names of a
// long path in view and says that its start is cut off.
std::string fitEnd(TextFont* font, const std::string& text, LONG width);

// The scroll offset of one line of text shown width pixels wide that keeps
// its caret in view, starting from scroll.
LONG scrollToCaret(TextFont* font, const TextEdit& edit, char echo, LONG scroll, LONG width);

// The caret of a text control: shown while the control has the focus,
// blinking by a window timer of the control's, and on again after every
// move or edit.
class CaretBlink {
public:
    bool focused() const { return focused_; }
    bool shown() const { return focused_ && on_; }
    // WM_SETFOCUS: starts or stops the blinking and repaints.
    void setFocus(HWND hwnd, bool gained);
    void wake() { on_ = focused_; }
    // WM_TIMER: TRUE when it was the caret's timer (the caret then turned
    // on or off and the control repaints).
    bool tick(HWND hwnd, MPARAM mp1);

private:
    bool focused_ = false;
    bool on_ = false;
};

// EM_SETSEL (MPFROM2SHORT(anchor, caret)), EM_QUERYSEL and EM_SETTEXTLIMIT
// of the single-line texts; answers whether it was one of them (the control
// repaints after EM_SETSEL).
bool entryMessage(TextEdit& edit, ULONG msg, MPARAM mp1, MRESULT* result);

// A press of button 1 on a text at offset at: a double click selects the
// word there; a press puts the caret there (Shift extends the selection)
// and takes the mouse capture for a drag. Answers whether a drag began.
bool pressText(HWND hwnd, TextEdit& edit, size_t at, ULONG msg, MPARAM mp2);

// The clipboard commands a text control takes as messages (EM_CUT ...,
// MLM_CUT ...); answers whether the text changed.
enum class EditCommand { Cut, Copy, Paste, Clear };
// The command of a message, if it is one.
bool editCommandOf(ULONG msg, EditCommand* command);
bool editCommand(HWND hwnd, TextEdit& edit, EditCommand command, bool secret, bool multiLine);

// WM_SETWINDOWPARAMS of a text control: the default processing keeps the
// window's text; answers whether the text was what was set (the control
// then takes it from the window record).
bool takeWindowText(HWND hwnd, MPARAM mp1, MPARAM mp2, MRESULT* result);

} // namespace os2

#endif
