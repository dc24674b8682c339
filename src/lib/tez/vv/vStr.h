// C-string utilities of the system layer: copies on the heap and a step
// over white space. Copies are arrays (new[]) that the caller frees with
// delete[]; they are null only when memory is exhausted. No state: callable
// from any thread.
#ifndef QLM_TEZ_VV_VSTR_H
#define QLM_TEZ_VV_VSTR_H

// n + 1 bytes: the first n bytes of text (stopping at its NUL, the rest
// zero) and a NUL at position n. A null text copies as ""; n < 0 as 0.
char* vStrndup(const char* text, int n);
// A copy of text; a null text copies as "".
char* vStrdup(const char* text);
// The first byte of text that is not white space (space, tab, line feed,
// vertical tab, form feed, carriage return); null when only white space or
// nothing is left, and for a null text.
const char* vStrSkipSpace(const char* text);
char* vStrSkipSpace(char* text);

#endif
