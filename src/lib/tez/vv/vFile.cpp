/*
 * Sorts a path by one stat at construction and splits it into a directory part and a name part.
 * Opening, writing and removing then branch on the stored type, and a missing file gets its
 * directories through vDir just before it is created. The descriptor is held here and is -1
 * whenever nothing is open.
 */
#include "tez/vv/vFile.h"

#include "tez/vv/vPath.h"

#include <os2files.h>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

unsigned char typeFromMode(mode_t mode)
{
    if (S_ISREG(mode))
        return vFile::typeRegular;
    if (S_ISDIR(mode))
        return vFile::typeDirectory;
    if (S_ISCHR(mode))
        return vFile::typeCharDevice;
    return vFile::typeOther;
}

// The last separator of path ("/" or "\", whichever comes later), or null.
const char* lastSeparator(const char* path)
{
    const char* slash = mbStrrchr(path, '/');
    const char* backslash = mbStrrchr(path, '\\');
    if (!slash)
        return backslash;
    if (!backslash)
        return slash;
    // Both point into the same string, so the greater address is the later separator: in "a/b\c"
    // the backslash at 3 wins over the slash at 1.
    return slash > backslash ? slash : backslash;
}

bool endsWithSeparator(const char* path)
{
    const char* separator = lastSeparator(path);
    return separator && separator[1] == 0;
}

} // namespace

vFile::vFile(const char* path) : filePath(path)
{
    if (qlmStat(filePath, &status) != 0) {
        // errno must be read before another call can change it. Failures such as a denied search
        // become typeOther, so open does not try to create directories for them.
        typeCode = errno == ENOENT ? typeMissing : typeOther;
        std::memset(&status, 0, sizeof status);
    } else {
        typeCode = typeFromMode(status.st_mode);
    }
    if (typeCode == typeDirectory || endsWithSeparator(filePath)) {
        dirPart = vDir(filePath);
        return;
    }
    const char* separator = lastSeparator(filePath);
    if (!separator) {
        namePart = filePath;
        return;
    }
    // For "a/b/c.txt" the separator is at 3, giving directory "a/b" and name "c.txt".
    dirPart = vDir(Str(filePath, static_cast<int>(separator - filePath.Text())));
    namePart = separator + 1;
}

vFile::~vFile() { close(); }

int vFile::open(int flags, int mode)
{
    close();   // a second open must not leak the first descriptor
    if (typeCode != typeMissing) {
        if (typeCode == typeDirectory) {
            fd = -1;
            return 0;
        }
        fd = qlmOpen(filePath, flags, static_cast<mode_t>(mode));
        return fd;
    }
    if (endsWithSeparator(filePath))
        typeCode = typeDirectory;
    if (dirPart.path().Length() > 0 && (flags & O_CREAT)) {
        if (dirPart.mkdir(directoryMode) != 0)
            return -1;
        if (typeCode == typeDirectory)
            return 0;
    }
    fd = qlmOpen(filePath, flags, static_cast<mode_t>(mode));
    return fd;
}

int vFile::close()
{
    if (fd == -1)
        return 0;
    int result = ::close(fd);
    // Forgotten even when the close failed, so a later close cannot hit a reused number.
    fd = -1;
    return result;
}

long vFile::write(const void* buffer, unsigned long count)
{
    if (fd == -1 || typeCode == typeDirectory) {
        errno = EBADF;
        return -1;
    }
    return ::write(fd, buffer, count);
}

long vFile::size()
{
    if (fd != -1 && fstat(fd, &status) != 0)
        return -1;
    // Without a descriptor this is the size seen at construction, 0 if the stat failed.
    return static_cast<long>(status.st_size);
}

int vFile::remove(int unused)
{
    if (typeCode == typeDirectory) {
        // A directory that is not empty stays, and so does its type.
        if (dirPart.rmdir(unused) != 0)
            return -1;
        typeCode = typeMissing;
        return 0;
    }
    close();
    if (qlmUnlink(filePath) != 0)
        return -1;
    typeCode = typeMissing;
    return 0;
}
