// How much of a text fits a width in a font: the line breaking of the text
// runs, the hit testing inside them, and the image and text-area boxes.
//
// Text is bytes in the process code page. A character is never split: its
// length comes from the code page (a byte that begins no valid character,
// such as a lead byte without its trail byte, counts as one character).
// Two break modes: at word boundaries (after a blank, and between
// double-byte characters), or after any character. Word mode can apply the
// Japanese line-breaking rule (kinsoku): a few punctuation marks and
// closing brackets may not begin a line, a few opening brackets may not
// end one.
//
// Widths are always measured on whole prefixes from the start of the text,
// never summed per character, so kerning and rounding come out as the
// canvas draws them. The document model's ampersand mark is no character:
// it has no width and is never separated from the "&" after it.
//
// User-interface thread only (the code-set selector is process-wide).
#ifndef QLM_TEZ_DISP_FITTEXT_H
#define QLM_TEZ_DISP_FITTEXT_H

class wFont;

// Which double-byte kinsoku lists apply.
enum KinsokuCodeSet {
    kKinsokuEucJp = 0,
    kKinsokuShiftJis = 1,
    kKinsokuUnchosen = 3,   // no double-byte list applies
};
// The selector starts unchosen; the first text run chooses Shift-JIS.
int kinsokuCodeSet();
void setKinsokuCodeSet(int codeSet);

// The number of bytes from the start of text (length bytes; the text need
// not end there) that go on a line width pixels wide; *usedWidth (may be
// null) receives their width, which never exceeds width. wordMode 1 breaks
// at word boundaries, 0 after any character; kinsoku 1 applies the rule
// (word mode only). A width below 2 or a font that cannot measure gives 0.
// In word mode a word wider than the line gives 0: the caller places
// firstBreakUnit alone then.
int fitText(const wFont* font, const char* text, int length, int width, int* usedWidth = nullptr,
            int wordMode = 0, int kinsoku = 0);

// The byte length of the first unit of the text that may not be broken: a
// word with its trailing blank, a word with the double-byte character that
// ends it, one double-byte character, or the whole text. *usedWidth (may
// be null) receives its width.
int firstBreakUnit(const wFont* font, const char* text, int length, int* usedWidth);

// The width of length bytes of text as the canvas shows them: the
// ampersand marks left out. 0 without a font.
int shownTextWidth(const wFont* font, const char* text, int length);

#endif
