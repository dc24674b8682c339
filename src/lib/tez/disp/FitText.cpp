#include "tez/disp/FitText.h"

#include "tez/base/CharWalk.h"
#include "tez/disp/TextNormalize.h"
#include "w2/wFont.h"
#include "w2/wFontEntry.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

int selector = kKinsokuUnchosen;

// The kinsoku lists: fixed-width entries (one byte, or two with the lead
// byte first), each list ended by a NUL. The two double-byte code sets hold
// the same characters in the same order: the ideographic comma and full
// stop, the fullwidth comma and full stop, the right angle bracket, the
// fullwidth question and exclamation marks, the right double angle bracket,
// the right corner bracket, the fullwidth colon and semicolon, the katakana
// middle dot and the fullwidth solidus may not begin a line; the left angle,
// double angle and corner brackets may not end one.
const char kSingleNoBegin[] = "])";
const char kSingleNoEnd[] = "[(";
const char kEucNoBegin[] = "\xA1\xA2\xA1\xA3\xA1\xA4\xA1\xA5\xA1\xD3\xA1\xA9\xA1\xAA\xA1\xD5\xA1\xD7\xA1\xA7\xA1\xA8"
                           "\xA1\xA6\xA1\xBF";
const char kEucNoEnd[] = "\xA1\xD2\xA1\xD4\xA1\xD6";
const char kSjisNoBegin[] = "\x81\x41\x81\x42\x81\x43\x81\x44\x81\x72\x81\x48\x81\x49\x81\x74\x81\x76\x81\x46\x81\x47"
                            "\x81\x45\x81\x5E";
const char kSjisNoEnd[] = "\x81\x71\x81\x73\x81\x75";

bool listed(const char* list, const char* c, int n)
{
    for (const char* p = list; *p; p += n) {
        if (std::memcmp(p, c, size_t(n)) == 0)
            return true;
    }
    return false;
}

// Whether the character of n bytes at c may not begin (noBegin) or may not
// end a line.
bool forbidden(const char* c, int n, bool noBegin)
{
    if (n == 1)
        return listed(noBegin ? kSingleNoBegin : kSingleNoEnd, c, 1);
    if (n != 2)
        return false;
    if (selector == kKinsokuEucJp)
        return listed(noBegin ? kEucNoBegin : kEucNoEnd, c, 2);
    if (selector == kKinsokuShiftJis)
        return listed(noBegin ? kSjisNoBegin : kSjisNoEnd, c, 2);
    return false;
}

// The text of one call, with the character lengths of the bytes walked so
// far: each byte of a character of k bytes holds k, so the character that
// ends at any boundary is known without walking from the start again. The
// marks grow with the walk, one per byte walked, and never reach past the
// text.
class Line {
public:
    Line(const wFont* font, const char* text, int length) : font_(font), text_(text), length_(length) {}

    int length() const { return length_; }
    char at(int i) const { return text_[i]; }
    int width(int bytes) const { return shownTextWidth(font_, text_, bytes); }

    // The length of the character that starts at i (i < length); a mark
    // goes with the character after it.
    int charAt(int i) const
    {
        if (isAmpersandMark(text_[i]) && i + 1 < length_)
            return 1 + charAt(i + 1);
        const int n = walk_.Length(text_ + i, text_ + length_);
        return n < 1 ? 1 : n;
    }
    // Whether the character of k bytes at i is a double-byte one.
    bool isDouble(int i, int k) const { return k - (isAmpersandMark(text_[i]) ? 1 : 0) == 2; }
    // The length of the character that ends at boundary i (0 < i): i must
    // have been reached by mark().
    int charBefore(int i) const { return i <= kLocal ? local_[i - 1] : heap_[size_t(i - 1 - kLocal)]; }
    bool isDoubleBefore(int i) const
    {
        const int k = charBefore(i);
        return isDouble(i - k, k);
    }

    // Marks the characters from the last mark up to at least `upTo` bytes
    // (or the length); returns the bytes marked.
    int mark(int upTo)
    {
        upTo = std::min(upTo, length_);
        while (marked_ < upTo) {
            const int k = charAt(marked_);
            for (int j = 0; j < k; ++j, ++marked_) {
                if (marked_ < kLocal)
                    local_[marked_] = static_cast<unsigned char>(k);
                else
                    heap_.push_back(static_cast<unsigned char>(k));
            }
        }
        return marked_;
    }

    // The end of the word-mode unit that starts at i: single-byte characters
    // other than a blank extend it, a blank ends it and belongs to it, a
    // double-byte character ends it before itself unless it is the unit's
    // only character.
    int unitEnd(int i)
    {
        int q = i;
        while (q < length_) {
            const int k = charAt(q);
            if (isDouble(q, k)) {
                if (q == i)
                    q += k;
                break;
            }
            q += k;
            if (text_[q - k] == ' ')
                break;
        }
        mark(q);
        return q;
    }

    // One backtracking step of word mode: a double-byte character alone, or
    // the single-byte characters back to the preceding blank or double-byte
    // character (a blank at the very end going with them).
    int wordBack(int r) const
    {
        if (r <= 0)
            return 0;
        if (isDoubleBefore(r))
            return r - charBefore(r);
        if (text_[r - 1] == ' ')
            --r;
        while (r > 0 && !isDoubleBefore(r) && text_[r - 1] != ' ')
            r -= charBefore(r);
        return r;
    }

private:
    const wFont* font_;
    const char* text_;
    int length_;
    CharWalk walk_;
    // The first bytes' marks live here, the rest (for lines longer than
    // most) on the heap.
    static constexpr int kLocal = 256;
    unsigned char local_[kLocal];
    std::vector<unsigned char> heap_;
    int marked_ = 0;
};

void report(int* usedWidth, int width)
{
    if (usedWidth)
        *usedWidth = width;
}

// Pulls a character that may not begin a line onto it, or else pushes one
// that may not end it to the next; only one character moves. Returns the
// new end.
int applyKinsoku(Line& line, int r)
{
    const int next = line.charAt(r);
    char c[2] = {line.at(r), next == 2 ? line.at(r + 1) : '\0'};
    if (forbidden(c, next, true))
        return r + next;
    if (r == 0)
        return r;
    line.mark(r);
    const int last = line.charBefore(r);
    char p[2] = {line.at(r - last), last == 2 ? line.at(r - 1) : '\0'};
    if (forbidden(p, last, false))
        return r - last;
    return r;
}

} // namespace

int kinsokuCodeSet() { return selector; }

void setKinsokuCodeSet(int codeSet) { selector = codeSet; }

int fitText(const wFont* font, const char* text, int length, int width, int* usedWidth, int wordMode, int kinsoku)
{
    report(usedWidth, 0);
    if (!font || !text || length < 1 || width < 2)
        return 0;
    const wFontEntry* entry = font->entry();
    const int widest = font->maxCharWidth();
    const int n = entry ? entry->nWidth() : 0;
    if (widest < 1 || n < 1)
        return 0;
    Line line(font, text, length);
    if (length < width / widest / 2) {
        report(usedWidth, line.width(length));
        return length;
    }

    // Estimate from the width of "n", then measure once.
    int r = line.mark(width / n);
    int e = line.width(r);
    bool overflow = e > width || (wordMode && width - e < 2 && r < length);

    if (r < length && width - e > 1) {
        if (!wordMode) {
            while (r < length) {
                const int k = line.charAt(r);
                const int w = line.width(r + k);
                if (w > width)
                    break;
                line.mark(r + k);
                r += k;
                e = w;
            }
        } else {
            int pos = r > 0 ? r - line.charBefore(r) : 0;
            bool accepted = false;
            while (pos < length) {
                const int end = line.unitEnd(pos);
                const int w = line.width(end);
                if (w > width)
                    break;
                r = end;
                e = w;
                accepted = true;
                pos = end;
            }
            overflow = !accepted;
        }
    }

    if (overflow && r > 0) {
        do {
            r = wordMode ? line.wordBack(r) : r - line.charBefore(r);
            e = line.width(r);
        } while (e > width && r > 0);
    }

    if (wordMode && kinsoku && r < length) {
        const int moved = applyKinsoku(line, r);
        if (moved != r) {
            r = moved;
            e = std::min(line.width(r), width);
        }
    }
    report(usedWidth, e);
    return r;
}

int firstBreakUnit(const wFont* font, const char* text, int length, int* usedWidth)
{
    report(usedWidth, 0);
    if (!text || length < 1)
        return 0;
    int n = 0;
    while (n < length) {
        const int at = n;
        n = nextCaretStop(text, length, n);
        const int k = n - at - (isAmpersandMark(text[at]) ? 1 : 0);
        if (k == 2 || text[n - 1] == ' ')
            break;
    }
    report(usedWidth, shownTextWidth(font, text, n));
    return n;
}

int shownTextWidth(const wFont* font, const char* text, int length)
{
    if (!font || !text || length <= 0)
        return 0;
    const char* end = text + length;
    const char* mark = static_cast<const char*>(std::memchr(text, ElemBase::kAmpersandMark, size_t(length)));
    if (!mark)
        return font->textWidth(text, length);
    int width = 0;
    for (const char* p = text; p < end;) {
        if (!mark)
            mark = end;
        if (mark > p)
            width += font->textWidth(p, int(mark - p));
        p = mark + 1;
        mark = p < end ? static_cast<const char*>(std::memchr(p, ElemBase::kAmpersandMark, size_t(end - p))) : nullptr;
    }
    return width;
}
