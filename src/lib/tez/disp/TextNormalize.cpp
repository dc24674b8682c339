/*
 * Brings a run's text into its stored form and finds the character boundaries in it. normalizeText
 * picks between collapsing blanks in place and expanding tabs into a new array. The stepping
 * functions keep no state: each makes a fresh CharWalk, and in a double-byte page the backward
 * steps are forward walks from the start of the text.
 */
#include "tez/disp/TextNormalize.h"

#include "tez/base/CharWalk.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <new>

int collapseSpaces(char* text)
{
    if (!text)
        return 0;
    char* out = text;
    for (const char* p = text; *p; ++p) {
        if (*p == ' ' && out > text && out[-1] == ' ')
            continue;
        *out++ = *p;
    }
    *out = '\0';
    return static_cast<int>(out - text);
}

char* expandTabs(const char* text, int length, int* newLength)
{
    if (!text || length <= 0)
        return nullptr;
    size_t tabs = 0;
    for (int i = 0; i < length; ++i)
        tabs += text[i] == '\t';
    if (tabs == 0)
        return nullptr;
    // A tab becomes at most 8 blanks.
    const size_t room = size_t(length) + 7 * tabs + 1;
    if (room > size_t(INT_MAX))
        return nullptr;
    char* out = new (std::nothrow) char[room];
    if (!out)
        return nullptr;
    size_t n = 0;
    size_t column = 0;
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '\t') {
            // At column 3 this gives 5 blanks, at column 8 a full 8, so a tab is never dropped.
            const size_t blanks = 8 - column % 8;
            std::memset(out + n, ' ', blanks);
            n += blanks;
            column += blanks;
            continue;
        }
        out[n++] = c;
        // Columns are bytes since the line's start: a double-byte character
        // takes two of them as it takes two bytes.
        column = c == '\n' ? 0 : column + 1;
    }
    out[n] = '\0';
    if (newLength)
        *newLength = static_cast<int>(n);
    return out;
}

char* normalizeText(char* text, int* length, int preformatted)
{
    if (!text || !length)
        return nullptr;
    if (!preformatted) {
        *length = collapseSpaces(text);
        return nullptr;
    }
    // The length goes in by value and is overwritten only on success; without a new array it still
    // fits the unchanged text.
    return expandTabs(text, *length, length);
}

const char* skipHalfwidthKana(const char* p)
{
    if (!p || !CharWalk().doubleByte)
        return p;
    while (static_cast<unsigned char>(*p) >= 0xA1 && static_cast<unsigned char>(*p) <= 0xDF)
        ++p;   // single bytes of their own in code page 932
    return p;
}

const char* previousChar(const char* start, const char* p)
{
    if (!start || !p || p <= start)
        return nullptr;
    CharWalk walk;
    const char* last = start;
    // The walk has to run forward: a byte seen from behind could be a trail byte or a character of
    // its own.
    for (const char* q = start; q < p;) {
        last = q;
        const int n = walk.Length(q, p);
        q += n < 1 ? 1 : n;
    }
    return last;
}

int nextCaretStop(const char* text, int length, int p)
{
    if (p >= length)
        return length;
    const int start = p;
    if (isAmpersandMark(text[p]) && p + 1 < length)
        ++p;
    const int n = CharWalk().Length(text + p, text + length);
    p += n < 1 ? 1 : n;
    return p > start ? p : start + 1;
}

int previousCaretStop(const char* text, int p)
{
    if (!text || p <= 0)
        return -1;
    const int q = CharWalk().doubleByte ? static_cast<int>(previousChar(text, text + p) - text) : p - 1;
    // Steps over the mark too: with a mark at 1 and its character at 2, the stop before 3 is 1.
    return q > 0 && isAmpersandMark(text[q - 1]) ? q - 1 : q;
}

int caretStopAtOrBefore(const char* text, int length, int p)
{
    if (p <= 0 || !text)
        return 0;
    if (p >= length)
        p = length;
    if (CharWalk().doubleByte) {
        int stop = 0;
        while (stop < p) {
            const int after = nextCaretStop(text, length, stop);
            // The next stop lies beyond p, so p is inside a character or between a mark and its
            // character; the stop before it is the answer.
            if (after > p)
                break;
            stop = after;
        }
        return stop;
    }
    return isAmpersandMark(text[p - 1]) ? p - 1 : p;
}
