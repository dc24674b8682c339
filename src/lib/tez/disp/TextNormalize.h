// The text of a run as the engine keeps it, and steps through it: shared by
// the text runs and the editing inside them.
//
// Text is bytes in the process code page, NUL-terminated. Blanks, tabs and
// line feeds are never trail bytes of a Shift-JIS character (those start
// at 0x40), so they are found by looking at single bytes;
// every other step goes by whole characters, a byte that begins no valid
// character counting as one.
//
// Every byte of a page's text is kept: half-width katakana in code page 932
// and the signs and accented letters from 0xA1 to 0xDF in the single-byte
// page are characters of the page and must survive the next save.
#ifndef QLM_TEZ_DISP_TEXTNORMALIZE_H
#define QLM_TEZ_DISP_TEXTNORMALIZE_H

#include "tez/base/ElemBase.h"

// Removes, in place, every blank that directly follows a blank; line feeds
// and tabs stay. Returns the new length.
int collapseSpaces(char* text);

// Preformatted text: every tab becomes blanks up to the next multiple of 8
// columns, counted from the character after the last line feed before it
// (a double-byte character takes two columns). A new array (delete[])
// holding the result with its length in *newLength, or null when the text
// has no tab (or when the result would not fit in memory or in an int: the
// tabs then stay).
char* expandTabs(const char* text, int length, int* newLength);

// Normalises a run's text held in a new[] array of *length bytes and a NUL:
// preformatted, tabs are expanded; otherwise blanks are collapsed in place.
// Null when the result is in text itself; else a new array replacing it (the
// caller frees both). *length becomes the result's length.
char* normalizeText(char* text, int* length, int preformatted);

// The position after a run of half-width katakana that starts at p; p
// itself when none starts there or the code page has none (only code page
// 932 has them); null for a null p.
const char* skipHalfwidthKana(const char* p);

// The start of the last character that begins before p, walking from start;
// null when p is not after start.
const char* previousChar(const char* start, const char* p);
inline char* previousChar(char* start, char* p)
{
    return const_cast<char*>(previousChar(static_cast<const char*>(start), static_cast<const char*>(p)));
}

// Caret stops: the character boundaries of a run's text, where a caret,
// a selection end, a match or a deletion may fall. The ampersand mark of
// the document model (ElemBase::kAmpersandMark) is no character: it belongs
// to the character after it, so there is never a stop between the two. The
// mark byte is never a trail byte (those start at 0x40), so it is seen by
// looking at single bytes.
//
// The stop after the one at p (p < length): p plus the character's length,
// at least 1, a mark taking the character after it along.
int nextCaretStop(const char* text, int length, int p);
// The stop before p (0 < p), walking from the text's start in a double-byte
// page; -1 when p is 0.
int previousCaretStop(const char* text, int p);
// The last stop at or before p (p clamped into 0 to length).
int caretStopAtOrBefore(const char* text, int length, int p);
// Whether the byte is the ampersand mark.
inline bool isAmpersandMark(char c) { return c == ElemBase::kAmpersandMark; }

#endif
