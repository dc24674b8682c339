// ASCII character classes and case, for the names and the syntax the
// program reads and writes: tags, attributes, references, settings, URLs,
// colours. Never <cctype>, which follows the C library's locale. A byte
// above 0x7F is in no class and keeps its case, so the lead and trail bytes
// of double-byte text are never taken for letters or changed.
#ifndef QLM_TEZ_BASE_ASCII_H
#define QLM_TEZ_BASE_ASCII_H

inline bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool isAsciiAlnum(char c) { return isAsciiLetter(c) || isAsciiDigit(c); }
inline bool isAsciiHexDigit(char c) { return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Blank, tab, line feed, vertical tab, form feed and carriage return.
inline bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

inline char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
inline char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// The value of a hexadecimal digit in either case; -1 for any other byte.
inline int hexDigitValue(char c)
{
    if (isAsciiDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

#endif
