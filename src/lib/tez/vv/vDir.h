// vDir: a directory path that can create all of its missing components.
// Results as the C library gives them: 0, or -1 with errno set. Each object
// is used by one thread at a time.
#ifndef QLM_TEZ_VV_VDIR_H
#define QLM_TEZ_VV_VDIR_H

#include "tez/base/Str.h"

class vDir {
public:
    vDir(const char* path = "");
    ~vDir();

    // Creates the directory and every missing directory above it, each with
    // the permission bits given (the process's creation mask still applies).
    // 0 when the whole path exists afterwards (also when it already did),
    // -1 at the first component that cannot be created; for an empty path
    // -1 with ENOENT. Directories made before a failure stay.
    int mkdir(int mode);
    // Removes the (empty) directory.
    int rmdir(int unused = 0);
    // A directory holds no descriptor: both are no-ops returning 0.
    int open() { return 0; }
    int close() { return 0; }

    const Str& path() const { return dirPath; }

private:
    Str dirPath;
};

#endif
