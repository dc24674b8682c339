#include "tez/vv/vDir.h"

#include "tez/vv/vPath.h"

#include <os2files.h>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

vDir::vDir(const char* path) : dirPath(path) {}

vDir::~vDir() { close(); }

int vDir::mkdir(int mode)
{
    if (dirPath.Length() == 0) {
        errno = ENOENT;
        return -1;
    }
    if (qlmMkdir(dirPath, static_cast<mode_t>(mode)) == 0)
        return 0;
    // Each component's end closes a prefix; the first component keeps its
    // leading separator and drive. Prefixes are as long as the path is.
    const char* start = dirPath.Text();
    const char* end = nullptr;
    for (const char* p = start; nextPathComponent(p, &end); p = end) {
        Str prefix(start, static_cast<int>(end - start));
        if (qlmAccess(prefix, F_OK) != 0 && qlmMkdir(prefix, static_cast<mode_t>(mode)) != 0)
            return -1;
        if (!*end)
            break;
    }
    return 0;
}

int vDir::rmdir(int) { return qlmRmdir(dirPath); }
