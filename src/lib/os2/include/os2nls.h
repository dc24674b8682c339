// The process code page and its double-byte ranges.
//
// The program's text is bytes in the process code page: Shift-JIS (932) when
// it runs in Japanese, else a single-byte Windows-1252 compatible page. Every
// walk through text steps with qlmCharLength, never the C library's mblen:
// the C locale knows neither page.
#ifndef QLM_OS2NLS_H
#define QLM_OS2NLS_H

#include "os2def.h"

#define QLM_CP_SBCS 1252   // single-byte, Windows-1252 compatible
#define QLM_CP_SJIS 932    // Shift-JIS

typedef struct _COUNTRYCODE {
    ULONG country;   // 0: the current country
    ULONG codepage;  // 0: the process code page
} COUNTRYCODE, *PCOUNTRYCODE;

// The process code page, chosen once from QLM_LANG or else LANG (a value
// beginning with "ja" or "Ja" is Japanese) unless the program set one.
ULONG qlmCodePage();
// Sets the process code page (932 or the single-byte page; anything else
// gives the single-byte page). For the message catalogue and for tests.
void qlmSetCodePage(ULONG codepage);
// TRUE when the process code page has double-byte characters.
BOOL qlmIsDbcs();
// TRUE when the byte starts a double-byte character in the process code page.
BOOL qlmIsLeadByte(unsigned char byte);
// The longest character of the process code page in bytes (1 or 2).
int qlmMaxCharLength();
// Length of the character at s, looking at no more than n bytes: 0 for a
// NUL byte, 1 or 2, and -1 for a lead byte without a valid trail byte
// (a NUL trail, a byte outside the trail ranges, or no byte left).
int qlmCharLength(const char* s, size_t n);

// The platform's queries. DosQueryCp writes the process code page into
// arCP[0] (when cb holds a ULONG) and the number of bytes written into *pcCP.
APIRET DosQueryCp(ULONG cb, PULONG arCP, PULONG pcCP);
// Writes the double-byte lead-byte ranges as pairs of bytes (first, last),
// ended by a pair of zeros; a single-byte page writes only the zeros.
APIRET DosQueryDBCSEnv(ULONG cb, PCOUNTRYCODE pcc, PCHAR pBuf);

#define ERROR_NLS_NO_COUNTRY_FILE 468

#endif
