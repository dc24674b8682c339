// A page's text kept valid in the character set the page declares.
//
// The element nodes hold a character reference such as "&nbsp;" or
// "&copy;" decoded to its byte in the process code page, and the writer puts
// such bytes out raw: right for a page in that code page, but in a page that
// declares UTF-8 a lone byte 160 or 169 is no character at all. Before such
// a page is saved, each byte that is no part of a UTF-8 character goes back
// to its reference; the UTF-8 text of the page stays as it is.
#ifndef QLM_CMD_QM_DECLAREDCHARSET_H
#define QLM_CMD_QM_DECLAREDCHARSET_H

// True when a META element of the markup declares the character set UTF-8
// (CONTENT="text/html; charset=utf-8" or CHARSET="utf-8", any case).
bool declaresUtf8(const char* markup);

// The markup with every byte that begins no UTF-8 character written as its
// character reference (by name where the writers have one, else by
// number), outside comments and the content of SCRIPT and STYLE, which stay
// as they stood. Only in a single-byte process code page: in code page 932
// no reference decodes to a byte above 127, and nothing changes. Returns
// the markup itself when nothing changes, else a new text (delete[]) and
// the markup is freed. Null gives null.
char* referenceStrayBytes(char* markup);

#endif
