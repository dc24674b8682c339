#include "tez/disp/boxes/SaveReplacing.h"

#include <os2files.h>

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
    if (qlmStat(target, &status) == 0)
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
    if (qlmLstat(target, &status) == 0 && S_ISLNK(status.st_mode) && !qlmRealPath(target).empty())
        destination = qlmRealPath(target);

    // The new file keeps the target's ending: writers that choose the
    // format by the name must see the target's.
    const size_t slash = destination.rfind('/');
    const size_t dot = destination.rfind('.');
    const bool ending = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string suffix = ending ? destination.substr(dot) : std::string();
    std::string fresh = destination.substr(0, destination.size() - suffix.size()) + ".saving-XXXXXX" + suffix;
    std::string freshOnDisk = qlmDiskPath(fresh.c_str());
    int fd = mkstemps(&freshOnDisk[0], static_cast<int>(suffix.size()));
    if (fd < 0)
        return write(destination.c_str());
    fresh = qlmPathFromDisk(freshOnDisk.c_str());
    fchmod(fd, modeFor(destination.c_str()));
    close(fd);
    int result = write(fresh.c_str());
    if (result != 0) {
        qlmUnlink(fresh.c_str());
        return result;
    }
    if (qlmRename(fresh.c_str(), destination.c_str()) != 0) {
        qlmUnlink(fresh.c_str());
        return -1;
    }
    return 0;
}
