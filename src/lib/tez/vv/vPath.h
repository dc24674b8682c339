// Searches in paths that may hold double-byte characters: a separator is
// found only where a character begins, so a trail byte that happens to
// equal "\" is never taken for one. Characters are stepped with the process
// code page (qlmCharLength).
#ifndef QLM_TEZ_VV_VPATH_H
#define QLM_TEZ_VV_VPATH_H

// c is an int whose non-zero bytes, lowest first, are the byte sequence
// searched for ("/" and "\" in practice).
// The first occurrence of c that begins a character, or null. For c = 0:
// null in a double-byte code page; the terminating NUL in a single-byte one.
const char* mbStrchr(const char* text, int c);
// The last such occurrence, or null; null for a null or empty text; for
// c = 0 the terminating NUL.
const char* mbStrrchr(const char* text, int c);
// The end of the path component that starts at p: one leading "/" and then
// one leading "\" are skipped, then a drive ("C:" and a separator), and the
// result is the next "/" or "\" or the end of the text. Also stored in *end
// when end is not null. Null when p is null or empty.
const char* nextPathComponent(const char* p, const char** end);

#endif
