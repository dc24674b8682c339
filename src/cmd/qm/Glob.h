// File-name patterns expanded over the file system.
//
// The C library has a glob of its own; ours lives in the namespace qlm so
// that no call reaches that one by accident.
#ifndef QLM_CMD_QM_GLOB_H
#define QLM_CMD_QM_GLOB_H

#include "tez/base/Str.h"

#include <vector>

namespace qlm {

struct GlobResult {
    std::vector<Str> names;   // ascending byte order
};

typedef int (*GlobErrorFunction)(const char* path, int error);

// The result glob gives when nothing matches.
const int kGlobNoMatch = 4096;

// The names that the pattern's last component matches ("*" and "?",
// without regard to case), each after the pattern's directory part with
// "/" separators: files, read-only files and directories, "." and ".."
// among them; names beginning with a dot, devices, pipes and sockets are
// not matched. 0, or kGlobNoMatch with an empty result when nothing
// matches or the directory cannot be read. The flags and the error
// function are not used.
int glob(const char* pattern, int flags, GlobErrorFunction error, GlobResult* result);
// Leaves the result empty.
void globfree(GlobResult* result);

} // namespace qlm

#endif
