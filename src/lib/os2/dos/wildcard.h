// Wildcard names as the platform matches them in directory searches.
#ifndef QLM_OS2_DOS_WILDCARD_H
#define QLM_OS2_DOS_WILDCARD_H

namespace os2 {

// TRUE when name matches pattern: "*" stands for any run of characters, "?"
// for one character; single-byte letters compare without regard to ASCII
// case; double-byte characters of the process code page are whole
// characters and compare exactly. Against a pattern with a dot, a name
// without one also matches as if it ended in one, so "*.*" matches every
// name and "*." the names without an extension.
bool matchWildcard(const char* pattern, const char* name);

} // namespace os2

#endif
