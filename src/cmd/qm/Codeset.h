// The editor's entry points to the Japanese code sets: pages are read into
// the internal set, Shift-JIS, and written in the set the options ask for.
#ifndef QLM_CMD_QM_CODESET_H
#define QLM_CMD_QM_CODESET_H

// The code set of the texts inside the editor: Shift-JIS (2).
int internalCodeset();

// Detects the set of the text and converts it to target (1 JIS, 2
// Shift-JIS, 3 EUC-JP). The result is a new text that the caller frees with
// delete[] when a conversion took place; otherwise it is the text itself
// (a target of 4 or 0, nothing telling in the text, the text already in the
// target set, or a first telling position that is no code set, such as a
// half-width katakana byte). The detected class goes to *detected when
// detected is not null: 1 to 3 for a set, 0 when nothing decided, 4 to 7
// for the katakana and single-byte escape classes. Null gives null.
char* convertCodeset(char* text, int target, int* detected);

#endif
