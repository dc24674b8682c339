// Internal to the platform layer: the code pages' characters as Unicode.
//
// The program's text is bytes in the process code page; Unicode is met only
// at the edges (glyph lookup, window titles, the clipboard, typed text, file
// names on disk). These are the only conversions between the two.
//
// The tables behind them are built once on first use and only read after
// that, so every function here may be called from any thread.
#ifndef QLM_OS2_TEXT_CPCONVERT_H
#define QLM_OS2_TEXT_CPCONVERT_H

#include "os2def.h"

#include <cstddef>
#include <string>

namespace os2 {

// The byte ranges of Shift-JIS: a lead byte and the trail that must follow.
inline bool isSjisLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool isSjisTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// The Unicode value of the character at s in code page cp (932 or the
// single-byte page), looking at no more than n bytes. Returns the length of
// the character (1 or 2; 0 when n is 0) and stores its value in *out. The
// length follows the byte ranges alone, as qlmCharLength does: a lead byte
// without a valid trail is one byte, a lead and trail pair is two. A code
// the page does not assign gives U+FFFD.
int decodeChar(ULONG cp, const char* s, size_t n, char32_t* out);

// The same in the process code page.
int decodeChar(const char* s, size_t n, char32_t* out);

// The bytes of a Unicode value in code page cp, appended to *out; false (and
// nothing appended) when the page has no such character.
bool encodeChar(ULONG cp, char32_t c, std::string* out);

// Converts n bytes of code-page text to UTF-8 into *out (replacing it).
// Returns false when a byte starts no character of the page; such bytes are
// written as U+FFFD and the rest is converted.
bool codePageToUtf8(ULONG cp, const char* s, size_t n, std::string* out);
bool codePageToUtf8(const char* s, size_t n, std::string* out);

// Converts n bytes of UTF-8 to code-page text into *out (replacing it).
// Returns false when the text holds a character the page lacks or bytes that
// are not UTF-8. Such characters become `replacement`, or, when it is 0,
// the conversion stops there and *out is left empty: a name that cannot be
// written in the code page is refused rather than changed.
bool utf8ToCodePage(ULONG cp, const char* s, size_t n, std::string* out, char replacement);
bool utf8ToCodePage(const char* s, size_t n, std::string* out, char replacement);

// Decodes one UTF-8 character at s (at most n bytes): its length, and its
// value in *out. An ill-formed sequence gives U+FFFD and its length
// negated: the bytes that began it well (at least one), as one character.
int decodeUtf8(const char* s, size_t n, char32_t* out);

// Appends the UTF-8 form of c (a scalar value; others become U+FFFD).
void appendUtf8(char32_t c, std::string* out);

} // namespace os2

#endif
