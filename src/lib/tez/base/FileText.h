// Reading a whole file (or stream) into memory, for the readers of
// settings, map files and pages.
#ifndef QLM_TEZ_BASE_FILETEXT_H
#define QLM_TEZ_BASE_FILETEXT_H

#include <cstdio>
#include <string>

// Appends everything the stream holds to *text; false on a read error (what
// was read so far stays).
bool readStreamText(std::FILE* stream, std::string* text);
// The whole file in *text; false when it cannot be opened or read.
bool readFileText(const char* path, std::string* text);

#endif
