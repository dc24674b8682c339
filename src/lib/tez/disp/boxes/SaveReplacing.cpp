#include "tez/disp/boxes/SaveReplacing.h"

#include <climits>
#include <cstdlib>
#include <string>

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The mode a file written in place would have had: the target's, or what
// the creation mask leaves of 0666 for a new one.
mode_t modeFor(const char* target)
{
    struct stat status;
    if (stat(target, &status) == 0)
        return status.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

int saveReplacing(const char* target, const std::function<int(const char* file)>& write)
{
    if (!target || !*target)
        return write(target);
    std::string destination = target;
    struct stat status;
    char resolved[PATH_MAX];
    if (lstat(target, &status) == 0 && S_ISLNK(status.st_mode) && realpath(target, resolved))
        destination = resolved;

    std::string fresh = destination + ".saving-XXXXXX";
    int fd = mkstemp(&fresh[0]);
    if (fd < 0)
        return write(destination.c_str());
    fchmod(fd, modeFor(destination.c_str()));
    close(fd);
    int result = write(fresh.c_str());
    if (result != 0) {
        unlink(fresh.c_str());
        return result;
    }
    if (rename(fresh.c_str(), destination.c_str()) != 0) {
        unlink(fresh.c_str());
        return -1;
    }
    return 0;
}
