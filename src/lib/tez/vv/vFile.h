// vFile: a file path whose kind and status are examined once, at
// construction, and whose descriptor is opened only when asked; creating a
// file creates its missing directories. Paths may use "/" or "\", begin
// with a drive, and hold double-byte characters (separators are found at
// character boundaries). Results as the C library gives them: 0 (or a count
// or descriptor), or -1 with errno set; nothing is written to any stream.
// Each object is used by one thread at a time.
#ifndef QLM_TEZ_VV_VFILE_H
#define QLM_TEZ_VV_VFILE_H

#include "tez/base/Str.h"
#include "tez/vv/vDir.h"

#include <fcntl.h>
#include <sys/stat.h>

// Callers ask for binary files as on the platform the program was written
// for; Linux makes no difference.
#ifndef O_BINARY
#define O_BINARY 0
#endif

class vFile {
public:
    // Type codes.
    enum : unsigned char {
        typeMissing = 0,
        typeOther = 1,
        typeDirectory = 3,
        typeCharDevice = 4,
        typeRegular = 6,
    };

    // Directories that opening with O_CREAT makes get these bits: they live
    // in the user's own cache, which nobody else has to read.
    static const int directoryMode = 0700;

    explicit vFile(const char* path);
    ~vFile();

    vFile(const vFile&) = delete;
    vFile& operator=(const vFile&) = delete;

    unsigned char type() const { return typeCode; }
    // The descriptor; 0 for a directory (nothing is opened); -1 on failure.
    // The mode is handed to the C library as it is: the process's
    // file-creation mask applies.
    int open(int flags, int mode);
    // 0 without a descriptor, else the C library's close result.
    int close();
    // -1 (EBADF) without a descriptor or for a directory.
    long write(const void* buffer, unsigned long count);
    // The size in bytes; refreshed from an open descriptor first (-1 when
    // that fails).
    long size();
    // A directory: removed (vDir::rmdir). A file: closed and deleted. Type 0
    // afterwards when the removal worked; -1 and the type unchanged when it
    // did not (a directory that is not empty).
    int remove(int unused = 0);

    const Str& path() const { return filePath; }
    const vDir& directory() const { return dirPart; }
    const Str& name() const { return namePart; }
    int descriptor() const { return fd; }

private:
    Str filePath;
    unsigned char typeCode = typeMissing;
    vDir dirPart;
    Str namePart;
    struct stat status {};
    int fd = -1;
};

#endif
