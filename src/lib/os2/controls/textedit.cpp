// The text-editing engine of the text controls, their shared keys, the
// clipboard commands and the painting of a line.
#include "os2/controls/textedit.h"

#include "os2dos.h"
#include "os2nls.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace os2 {

namespace {

// A length of zero or less counts as one byte, so the loops here that step by this result move
// forward whatever the bytes are. pos may equal s.size() but must not exceed it, since the
// remaining length is an unsigned difference.
int charLengthAt(const std::string& s, size_t pos)
{
    int n = qlmCharLength(s.data() + pos, s.size() - pos);
    return n <= 0 ? 1 : n;
}

// The word functions pass the first byte of a character, reached through snap, nextChar or
// prevChar, so a trail byte that looks like a letter or a comma is not tested by itself.
bool isWordByte(unsigned char c)
{
    // Blanks and punctuation of the single-byte range end a word; a
    // double-byte character is a word of its own kind.
    return c >= 0x80 || std::isalnum(c) || c == '_';
}

// The whole characters of bytes that fit into room bytes.
size_t fittingPrefix(const std::string& bytes, size_t room)
{
    // With room 5 and bytes made of "ab" and two double-byte characters, n goes 1, 2, 4 and stops
    // there, because 4 + 2 exceeds 5. Half a character is not let in.
    size_t n = 0;
    while (n < bytes.size()) {
        size_t len = static_cast<size_t>(charLengthAt(bytes, n));
        if (n + len > room)
            break;
        n += len;
    }
    return n;
}

} // namespace

// The text is taken whole, without a look at limit_ or readOnly_, so it may be longer than the
// limit; replaceSelection allows for that. The caret and the anchor must go back to 0 because the
// old offsets may lie past the new end or inside a character.
void TextEdit::setText(std::string text)
{
    text_ = std::move(text);
    caret_ = anchor_ = 0;
}

// A line feed at pos itself still belongs to the line that it ends. In "ab\ncd", pos 2 gives 0 and
// pos 3 gives 3. The test for 0 keeps pos - 1 from wrapping.
size_t TextEdit::lineStartBefore(size_t pos) const
{
    size_t lf = pos == 0 ? std::string::npos : text_.rfind('\n', pos - 1);
    return lf == std::string::npos ? 0 : lf + 1;
}

// Moves an offset back to the start of the character it falls in, and an offset past the end to
// the end. caret_ and anchor_ are set through this or from its results, which keeps edits from
// splitting a double-byte character.
size_t TextEdit::snap(size_t pos) const
{
    pos = std::min(pos, text_.size());
    if (!qlmIsDbcs())
        return pos;
    // A trail byte can't be told from a single byte by its value, so the characters are counted
    // from a known boundary, the line start. For 'a', lead, trail, 'b' and pos 2, at goes 0, 1,
    // and the next step to 3 passes pos, so the answer is 1. The cost grows with the distance from
    // the line start.
    size_t at = lineStartBefore(pos);
    while (at < pos) {
        size_t next = at + static_cast<size_t>(charLengthAt(text_, at));
        if (next > pos)
            return at;
        at = next;
    }
    return pos;
}

size_t TextEdit::nextChar(size_t pos) const
{
    pos = snap(pos);
    if (pos >= text_.size())
        return text_.size();
    // The minimum matters when the text ends in a lead byte without its trail byte: the
    // character's length could then reach past the end.
    return std::min(text_.size(), pos + static_cast<size_t>(charLengthAt(text_, pos)));
}

size_t TextEdit::prevChar(size_t pos) const
{
    pos = snap(pos);
    if (pos == 0)
        return 0;
    // One byte back may land on a trail byte; snap then takes it to the lead byte.
    return snap(pos - 1);
}

// Goes to the start of a word: first back over blanks and punctuation, then over the word before
// them. In "foo, bar", offset 5 goes back to 3 and then to 0. Line feeds count as blanks here, so
// the move can cross into an earlier line.
size_t TextEdit::prevWord(size_t pos) const
{
    pos = snap(pos);
    while (pos > 0 && !isWordByte(static_cast<unsigned char>(text_[prevChar(pos)])))
        pos = prevChar(pos);
    while (pos > 0 && isWordByte(static_cast<unsigned char>(text_[prevChar(pos)])))
        pos = prevChar(pos);
    return pos;
}

// Goes to the start of the next word: in "foo, bar", offset 0 runs to 3 and then over the comma
// and the blank to 5. The second loop stops at a line feed, so blanks at the end of a line don't
// carry the caret into the next one.
size_t TextEdit::nextWord(size_t pos) const
{
    pos = snap(pos);
    while (pos < text_.size() && isWordByte(static_cast<unsigned char>(text_[pos])))
        pos = nextChar(pos);
    while (pos < text_.size() && !isWordByte(static_cast<unsigned char>(text_[pos])) && text_[pos] != '\n')
        pos = nextChar(pos);
    return pos;
}

// Gives the half-open range that a double click selects. In "foo, bar", offset 1 gives 0 to 3, and
// the blank at 4 gives just itself, 4 to 5.
void TextEdit::wordAround(size_t pos, size_t* from, size_t* to) const
{
    pos = snap(pos);
    size_t a = pos, b = pos;
    bool word = pos < text_.size() && isWordByte(static_cast<unsigned char>(text_[pos]));
    // An offset right behind a word, such as 3 in "foo, bar", counts as being in that word, so a
    // click at its right edge still selects it.
    if (!word && pos > 0 && isWordByte(static_cast<unsigned char>(text_[prevChar(pos)]))) {
        word = true;
        a = b = prevChar(pos);
    }
    if (word) {
        while (a > 0 && isWordByte(static_cast<unsigned char>(text_[prevChar(a)])))
            a = prevChar(a);
        while (b < text_.size() && isWordByte(static_cast<unsigned char>(text_[b])))
            b = nextChar(b);
    } else if (b < text_.size() && text_[b] != '\n') {
        // Off any word a single character is taken, but not a line feed: there, and at the end of
        // the text, the range stays empty.
        b = nextChar(b);
    }
    *from = a;
    *to = b;
}

// The two ends may come in either order and past the end of the text; snap brings each into range.
void TextEdit::select(size_t anchor, size_t caret)
{
    anchor_ = snap(anchor);
    caret_ = snap(caret);
}

void TextEdit::moveCaret(size_t pos, bool extend)
{
    caret_ = snap(pos);
    if (!extend)
        anchor_ = caret_;
}

// Typing, deleting, cutting and pasting all come down to this call, so read-only and the limit are
// enforced here. Truncated means that part of bytes was left out, yet the text may have changed;
// Refused means that it did not.
TextEdit::Result TextEdit::replaceSelection(const std::string& bytes)
{
    if (readOnly_)
        return Refused;
    size_t from = selMin(), to = selMax();
    if (bytes.empty() && from == to)
        return Unchanged;
    // The selected bytes give their room back first. With a limit of 10, 9 bytes of text and 2
    // selected, kept is 7 and room 3, so a paste of 5 single bytes puts in 3 and answers
    // Truncated.
    size_t kept = text_.size() - (to - from);
    // The comparison comes before the subtraction because setText can leave more text than the
    // limit, and the unsigned difference would wrap to a huge room.
    size_t room = kept >= limit_ ? 0 : limit_ - kept;
    size_t n = fittingPrefix(bytes, room);
    if (n == 0 && from == to)
        return Refused;
    text_.replace(from, to - from, bytes, 0, n);
    caret_ = anchor_ = from + n;
    return n < bytes.size() ? Truncated : Changed;
}

TextEdit::Result TextEdit::typeChar(const std::string& ch)
{
    if (readOnly_)
        return Refused;
    // In overtype mode the next character is selected, so that replaceSelection puts ch in its
    // place. At a line feed or the end of the text nothing is selected and ch is inserted, which
    // keeps typing from joining two lines.
    if (!insertMode_ && !hasSelection() && caret_ < text_.size() && text_[caret_] != '\n')
        anchor_ = nextChar(caret_);
    return replaceSelection(ch);
}

TextEdit::Result TextEdit::deleteBackward()
{
    if (readOnly_)
        return Refused;
    if (!hasSelection()) {
        if (caret_ == 0)
            return Unchanged;
        // Without a selection the character to delete becomes one, and replaceSelection with no
        // bytes removes it.
        anchor_ = prevChar(caret_);
    }
    return replaceSelection(std::string());
}

TextEdit::Result TextEdit::deleteForward()
{
    if (readOnly_)
        return Refused;
    if (!hasSelection()) {
        if (caret_ >= text_.size())
            return Unchanged;
        anchor_ = nextChar(caret_);
    }
    return replaceSelection(std::string());
}

bool copyToClipboard(HWND hwnd, const std::string& text)
{
    HAB hab = WinQueryAnchorBlock(hwnd);
    if (!WinOpenClipbrd(hab))
        return false;
    bool ok = false;
    PVOID block = nullptr;
    // The extra byte is for the closing zero that CF_TEXT needs. The block must be giveable, as
    // other processes read it through the clipboard. Allocating before WinEmptyClipbrd means that
    // a failed allocation leaves the old contents in place.
    if (DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(text.size() + 1),
                          OBJ_GIVEABLE | PAG_COMMIT | PAG_WRITE) == NO_ERROR) {
        std::memcpy(block, text.c_str(), text.size() + 1);
        WinEmptyClipbrd(hab);
        ok = WinSetClipbrdData(hab, reinterpret_cast<uintptr_t>(block), CF_TEXT, CFI_POINTER);
        // Once WinSetClipbrdData succeeds the block belongs to the system and must not be freed
        // here; it is still ours after a failure.
        if (!ok)
            DosFreeMem(block);
    }
    WinCloseClipbrd(hab);
    return ok;
}

std::string clipboardText(HWND hwnd)
{
    HAB hab = WinQueryAnchorBlock(hwnd);
    std::string text;
    if (!WinOpenClipbrd(hab))
        return text;
    // The data belongs to the clipboard, so it is copied into text before WinCloseClipbrd. A
    // clipboard that can't be opened and one without text both give an empty string.
    if (const char* p = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT)))
        text = p;
    WinCloseClipbrd(hab);
    return text;
}

namespace {

// Pasted text in a single-line control: its first line.
std::string firstLine(const std::string& s)
{
    size_t end = s.find_first_of("\r\n");
    return end == std::string::npos ? s : s.substr(0, end);
}

} // namespace

bool copySelection(HWND hwnd, const TextEdit& edit, bool secret)
{
    if (!edit.hasSelection())
        return false;
    if (secret) {
        // A password never leaves its field.
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        return false;
    }
    return copyToClipboard(hwnd, edit.selectedText());
}

// True means that the edit's text changed. A read-only text answers false even though its
// selection was copied, so callers don't report a change.
bool cutSelection(HWND hwnd, TextEdit& edit, bool secret)
{
    if (!edit.hasSelection())
        return false;
    if (secret || edit.readOnly()) {
        // A read-only text still gives a copy; a password gives nothing.
        if (!secret)
            copyToClipboard(hwnd, edit.selectedText());
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        return false;
    }
    // The copy has to succeed before anything is removed, or the cut text would be lost.
    if (!copyToClipboard(hwnd, edit.selectedText()))
        return false;
    return edit.replaceSelection(std::string()) == TextEdit::Changed;
}

bool paste(HWND hwnd, TextEdit& edit, bool multiLine)
{
    std::string text = clipboardText(hwnd);
    if (!multiLine)
        text = firstLine(text);
    // Without this test an empty paste would go on to replaceSelection and delete the selection.
    // In a single-line control that includes text beginning with a line break.
    if (text.empty())
        return false;
    TextEdit::Result r = edit.replaceSelection(text);
    if (r == TextEdit::Refused || r == TextEdit::Truncated)
        WinAlarm(HWND_DESKTOP, WA_WARNING);
    return r == TextEdit::Changed || r == TextEdit::Truncated;
}

bool clearSelection(HWND, TextEdit& edit)
{
    if (!edit.hasSelection())
        return false;
    TextEdit::Result r = edit.replaceSelection(std::string());
    if (r == TextEdit::Refused)
        WinAlarm(HWND_DESKTOP, WA_WARNING);
    return r == TextEdit::Changed;
}

namespace {

// A refused edit still counts as Used: the key was meant for the text, so it gets the alarm and is
// not passed on. A truncated one gets the alarm and counts as Edited.
EditKey outcome(TextEdit::Result r)
{
    if (r == TextEdit::Refused || r == TextEdit::Truncated)
        WinAlarm(HWND_DESKTOP, WA_WARNING);
    return r == TextEdit::Changed || r == TextEdit::Truncated ? EditKey::Edited : EditKey::Used;
}

// With offsets 2 to 5 selected, Left goes to 2 and Right to 5, without a further step. With Ctrl
// the move starts from the caret's end of the selection instead. The caller works out home and
// end, since only it knows how its lines are laid out.
EditKey moveKey(TextEdit& e, const EditKeyContext& c, ULONG vk, bool shift, bool ctrl)
{
    size_t pos = e.caret();
    switch (vk) {
    case VK_LEFT:
        // Without Shift a selection collapses to its start.
        pos = ctrl ? e.prevWord(pos) : (!shift && e.hasSelection()) ? e.selMin() : e.prevChar(pos);
        break;
    case VK_RIGHT:
        pos = ctrl ? e.nextWord(pos) : (!shift && e.hasSelection()) ? e.selMax() : e.nextChar(pos);
        break;
    case VK_HOME:
        pos = c.home;
        break;
    case VK_END:
        pos = c.end;
        break;
    default:
        return EditKey::NotMine;
    }
    e.moveCaret(pos, shift);
    return EditKey::Used;
}

// The order of the tests matters: Delete and Insert with Shift or Ctrl are cut, copy and paste,
// and must be caught before the plain keys, which delete and switch the insert mode.
EditKey commandKey(TextEdit& e, const EditKeyContext& c, ULONG vk, ULONG chr, bool shift, bool ctrl)
{
    HWND h = c.hwnd;
    if (vk == VK_DELETE && shift)
        return cutSelection(h, e, c.secret) ? EditKey::Edited : EditKey::Used;
    if (vk == VK_INSERT && ctrl) {
        copySelection(h, e, c.secret);
        return EditKey::Used;
    }
    if (vk == VK_INSERT && shift)
        return paste(h, e, c.multiLine) ? EditKey::Edited : EditKey::Used;
    if (vk == VK_INSERT) {
        e.setInsertMode(!e.insertMode());
        return EditKey::Used;
    }
    if (vk == VK_DELETE)
        return outcome(e.deleteForward());
    if (vk == VK_BACKSPACE)
        return outcome(e.deleteBackward());
    if (ctrl && !vk) {
        switch (chr) {
        case 'x': case 'X':
            return cutSelection(h, e, c.secret) ? EditKey::Edited : EditKey::Used;
        case 'c': case 'C':
            copySelection(h, e, c.secret);
            return EditKey::Used;
        case 'v': case 'V':
            return paste(h, e, c.multiLine) ? EditKey::Edited : EditKey::Used;
        default:
            return EditKey::NotMine;
        }
    }
    return EditKey::NotMine;
}

// The bytes of a typed character: the lead byte in the low byte of chr,
// a trail byte in the next.
std::string typedBytes(ULONG chr)
{
    std::string s(1, static_cast<char>(chr & 0xFF));
    unsigned char trail = static_cast<unsigned char>((chr >> 8) & 0xFF);
    // A chr of 0xA082 gives the bytes 82 A0 if 82 is a lead byte in the current code page;
    // otherwise the upper byte is dropped.
    if (trail && qlmIsLeadByte(static_cast<unsigned char>(chr & 0xFF)))
        s += static_cast<char>(trail);
    return s;
}

} // namespace

// Tries movement first, then commands, then typing. NotMine leaves the key to the caller, which
// should redraw for Used as well as for Edited, since the caret or the selection may have moved.
EditKey editKey(TextEdit& e, const EditKeyContext& c, MPARAM mp1, MPARAM mp2)
{
    ULONG flags = USHORT1FROMMP(mp1);
    ULONG chr = USHORT1FROMMP(mp2);
    ULONG vk = (flags & KC_VIRTUALKEY) ? USHORT2FROMMP(mp2) : 0;
    bool shift = flags & KC_SHIFT, ctrl = flags & KC_CTRL, alt = flags & KC_ALT;
    bool up = flags & KC_KEYUP;
    if (alt)
        return EditKey::NotMine;
    // A key the text uses is used on its release too; the release of a
    // typed character carries no key at all.
    bool textKey = vk == VK_LEFT || vk == VK_RIGHT || vk == VK_HOME || vk == VK_END ||
                   vk == VK_DELETE || vk == VK_INSERT || vk == VK_BACKSPACE || vk == VK_SPACE ||
                   (c.multiLine && (vk == VK_NEWLINE || vk == VK_ENTER || vk == VK_TAB) && !ctrl);
    bool ctrlLetter = ctrl && !vk && (chr == 'x' || chr == 'X' || chr == 'c' || chr == 'C' || chr == 'v' ||
                                      chr == 'V');
    // Releases must be sorted out before moveKey and commandKey, which don't look at KC_KEYUP and
    // would act a second time.
    if (up)
        return textKey || ctrlLetter ? EditKey::Used : EditKey::NotMine;
    EditKey r = moveKey(e, c, vk, shift, ctrl);
    if (r != EditKey::NotMine)
        return r;
    r = commandKey(e, c, vk, chr, shift, ctrl);
    if (r != EditKey::NotMine)
        return r;
    if (c.multiLine && (vk == VK_NEWLINE || vk == VK_ENTER) && !ctrl)
        return outcome(e.typeChar("\n"));
    // Shift+Tab and Ctrl+Tab fall through to NotMine, so they remain free for moving between
    // controls.
    if (c.multiLine && vk == VK_TAB && !ctrl && !shift)
        return outcome(e.typeChar("\t"));
    if (!(flags & KC_CHAR) || ctrl)
        return EditKey::NotMine;
    // Some virtual keys carry a character too. Of those that get this far, only the space bar
    // types one.
    if (vk && vk != VK_SPACE)
        return EditKey::NotMine;
    unsigned char lead = static_cast<unsigned char>(chr & 0xFF);
    if (lead < 0x20 || lead == 0x7F)
        return EditKey::NotMine;
    return outcome(e.typeChar(typedBytes(chr)));
}

// Gives n + 1 positions for n bytes: entry k is the x of offset from + k, counted from the start
// of the range, and the last one is the end. The vector is not empty even for an empty range,
// which offsetAtX and scrollToCaret rely on. Without a font all positions are 0.
std::vector<LONG> caretPositions(TextFont* font, const std::string& text, size_t from, size_t to, char echo)
{
    to = std::min(to, text.size());
    from = std::min(from, to);
    size_t n = to - from;
    std::vector<LONG> pos(n + 1, 0);
    if (!font)
        return pos;
    // Each character takes one echo width, whatever its own. With a width of 7, the bytes 'a',
    // lead, trail give 0, 7, 7, 14.
    if (echo) {
        LONG w = font->advance(&echo, 1);
        LONG x = 0;
        for (size_t i = 0; i < n;) {
            int len = charLengthAt(text, from + i);
            for (int k = 0; k < len && i + k < n; ++k)
                pos[i + k] = x;
            i += static_cast<size_t>(len);
            x += w;
            if (i <= n)
                pos[std::min(i, n)] = x;
        }
        return pos;
    }
    // Tab stops lie eight blanks apart, counted from the start of the range, so from should be a
    // line start. The minimum of 1 prevents a division by zero.
    LONG tabWidth = 8 * std::max<LONG>(1, font->advance(" ", 1));
    LONG x = 0;
    size_t i = 0;
    while (i < n) {
        size_t tab = text.find('\t', from + i);
        size_t runEnd = tab == std::string::npos || tab >= to ? n : tab - from;
        if (runEnd > i) {
            std::vector<LONG> run;
            font->layout(text.data() + from + i, runEnd - i, &run);
            // The position behind the run's last byte is copied as well, so layout must supply one
            // more entry than there are bytes.
            for (size_t k = 0; k <= runEnd - i; ++k)
                pos[i + k] = x + run[k];
            x += run.back();
            i = runEnd;
        }
        if (i < n && text[from + i] == '\t') {
            pos[i] = x;
            // Moves to the next stop strictly to the right: with stops every 48 pixels, an x of 50
            // goes to 96, and so does an x of exactly 48.
            x = (x / tabWidth + 1) * tabWidth;
            pos[++i] = x;
        }
    }
    return pos;
}

// Finds the character boundary nearest to x, which must be measured from the same origin as
// positions. With 0, 10, 20, an x of 4 gives offset 0 and an x of 5 gives 1, as the middle counts
// to the right. An x outside the line gives its nearer end.
size_t offsetAtX(const std::vector<LONG>& positions, size_t from, size_t to, LONG x)
{
    size_t n = std::min(to - from, positions.size() - 1);
    size_t best = 0;
    for (size_t i = 1; i <= n; ++i) {
        // A trail byte shares its lead byte's position: never stop inside.
        if (positions[i] == positions[i - 1] && i < n)
            continue;
        LONG mid = (positions[best] + positions[i]) / 2;
        if (x < mid)
            break;
        best = i;
    }
    return from + best;
}

// Shortens from the front, a whole character at a time, so the end of the text stays readable. If
// nothing fits, the dots come back alone, even when they are wider than width.
std::string fitEnd(TextFont* font, const std::string& text, LONG width)
{
    if (textWidth(font, text) <= width)
        return text;
    const std::string dots = "...";
    for (size_t at = 0; at < text.size(); at += static_cast<size_t>(charLengthAt(text, at))) {
        std::string shown = dots + text.substr(at);
        if (textWidth(font, shown) <= width)
            return shown;
    }
    return dots;
}

namespace {

// The shown bytes of [from, to): the text, or one echo character for each
// character of it. Tabs are left out: they only move the pen.
void drawRun(Painter& p, const TextEdit& e, size_t from, size_t to, const std::vector<LONG>& pos,
             size_t base, const LinePaint& lp, uint32_t rgb)
{
    const std::string& t = e.text();
    size_t i = from;
    while (i < to) {
        if (lp.echo) {
            std::string stars;
            // One echo character per whole character, as in caretPositions; counting bytes would
            // make the run longer than the positions say.
            for (size_t k = i; k < to; k += static_cast<size_t>(charLengthAt(t, k)))
                stars += lp.echo;
            p.text(lp.font, lp.x0 + pos[i - base], lp.baseline, stars, rgb);
            return;
        }
        size_t stop = t.find_first_of("\t\r\n", i);
        if (stop == std::string::npos || stop > to)
            stop = to;
        // Each piece starts at its own position, which puts the text behind a tab at its stop.
        // base is the offset that pos[0] stands for, and differs from the start when just a
        // selection is drawn.
        if (stop > i)
            p.text(lp.font, lp.x0 + pos[i - base], lp.baseline, t.substr(i, stop - i), rgb);
        i = stop < to ? stop + 1 : to;
    }
}

} // namespace

void paintLine(Painter& p, const TextEdit& e, size_t from, size_t to, const LinePaint& lp, const FieldColors& colors)
{
    std::vector<LONG> pos = caretPositions(lp.font, e.text(), from, to, lp.echo);
    LONG descent = lp.font ? lp.font->descent() : 0;
    LONG bottom = lp.baseline - descent;
    drawRun(p, e, from, to, pos, from, lp, colors.text);
    // Cuts the selection to this line. For a line from 10 to 20 and a selection from 2 to 5, s0 is
    // 10 and s1 is 5, so nothing is highlighted.
    size_t s0 = std::max(e.selMin(), from), s1 = std::min(e.selMax(), to);
    if (lp.showSelection && s0 < s1) {
        // The selected part is filled and drawn again over the plain line, so this has to follow
        // the first drawRun, and the caret comes last to stay on top.
        RECTL r{lp.x0 + pos[s0 - from], bottom, lp.x0 + pos[s1 - from], bottom + lp.lineHeight};
        p.fill(r, colors.hiliteBack);
        drawRun(p, e, s0, s1, pos, from, lp, colors.hiliteText);
    }
    // The caret may stand at to, behind the last character; pos has an entry for that.
    if (lp.caretShown && e.caret() >= from && e.caret() <= to) {
        LONG x = lp.x0 + pos[e.caret() - from];
        LONG width = e.insertMode() ? 1 : 2;
        p.fill({x, bottom, x + width, bottom + lp.lineHeight}, colors.text);
    }
}

// Moves the scroll no further than needed. With a width of 101 the room is 100: a caret at 180 and
// a scroll of 0 give 80. If the text then shrinks to 120, the last step lowers the scroll to 20.
// That step can't hide the caret, as it lies no further right than the end of the text.
LONG scrollToCaret(TextFont* font, const TextEdit& e, char echo, LONG scroll, LONG width)
{
    std::vector<LONG> pos = caretPositions(font, e.text(), 0, e.text().size(), echo);
    LONG caretX = pos[e.caret()];
    LONG room = std::max<LONG>(1, width - 1);   // the caret's own pixel stays inside
    if (caretX - scroll > room)
        scroll = caretX - room;
    if (caretX < scroll)
        scroll = caretX;
    // No empty space at the end while text lies before the start.
    if (pos.back() - scroll < room)
        scroll = std::max<LONG>(0, pos.back() - room);
    return std::max<LONG>(0, scroll);
}

namespace {

constexpr ULONG kCaretTimer = kControlTimerFirst + 1;

} // namespace

void CaretBlink::setFocus(HWND hwnd, bool gained)
{
    // The caret shows at once when the focus comes, without waiting for the first tick, and goes
    // at once when it leaves.
    focused_ = on_ = gained;
    if (gained)
        WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, kCaretTimer,
                      static_cast<ULONG>(WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE)));
    else
        WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, kCaretTimer);
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

bool CaretBlink::tick(HWND hwnd, MPARAM mp1)
{
    // False tells the control that the tick belongs to another of its timers.
    if (USHORT1FROMMP(mp1) != kCaretTimer)
        return false;
    // A tick still queued when the focus was lost leaves the caret off.
    on_ = !on_ && focused_;
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return true;
}

// The result is set to TRUE even for a message that isn't handled, so it counts only when the
// function returns true.
bool entryMessage(TextEdit& edit, ULONG msg, MPARAM mp1, MRESULT* result)
{
    *result = TRUE;
    switch (msg) {
    case EM_SETSEL:
        // Negative offsets become 0 before the cast, which would turn them into huge ones; select
        // cuts those past the end.
        edit.select(static_cast<size_t>(std::max<LONG>(0, SHORT1FROMMP(mp1))),
                    static_cast<size_t>(std::max<LONG>(0, SHORT2FROMMP(mp1))));
        return true;
    case EM_QUERYSEL:
        *result = MRFROM2SHORT(edit.selMin(), edit.selMax());
        return true;
    case EM_SETTEXTLIMIT:
        edit.setLimit(USHORT1FROMMP(mp1));
        return true;
    default:
        return false;
    }
}

// True means that a drag has begun and the mouse is captured, so the caller has to follow the
// moves and release the capture. A double click selects a word and captures nothing.
bool pressText(HWND hwnd, TextEdit& edit, size_t at, ULONG msg, MPARAM mp2)
{
    if (msg == WM_BUTTON1DBLCLK) {
        size_t from, to;
        edit.wordAround(at, &from, &to);
        edit.select(from, to);
        return false;
    }
    edit.moveCaret(at, (USHORT2FROMMP(mp2) & KC_SHIFT) != 0);
    WinSetCapture(HWND_DESKTOP, hwnd);
    return true;
}

bool editCommandOf(ULONG msg, EditCommand* command)
{
    switch (msg) {
    case EM_CUT: case MLM_CUT: *command = EditCommand::Cut; return true;
    case EM_COPY: case MLM_COPY: *command = EditCommand::Copy; return true;
    case EM_PASTE: case MLM_PASTE: *command = EditCommand::Paste; return true;
    case EM_CLEAR: case MLM_CLEAR: *command = EditCommand::Clear; return true;
    default: return false;
    }
}

// Returns whether the text changed, which is why a copy answers false even when it succeeds.
bool editCommand(HWND hwnd, TextEdit& edit, EditCommand command, bool secret, bool multiLine)
{
    switch (command) {
    case EditCommand::Cut: return cutSelection(hwnd, edit, secret);
    case EditCommand::Copy: copySelection(hwnd, edit, secret); return false;
    case EditCommand::Paste: return paste(hwnd, edit, multiLine);
    case EditCommand::Clear: return clearSelection(hwnd, edit);
    }
    return false;
}

bool takeWindowText(HWND hwnd, MPARAM mp1, MPARAM mp2, MRESULT* result)
{
    *result = WinDefWindowProc(hwnd, WM_SETWINDOWPARAMS, mp1, mp2);
    const WNDPARAMS* wp = static_cast<const WNDPARAMS*>(PVOIDFROMMP(mp1));
    // True tells the control that the message carried a new text, so that it can load its own
    // TextEdit; the default procedure has already run by then.
    return wp && (wp->fsStatus & WPM_TEXT) && findWindow(hwnd);
}

} // namespace os2
