#include "tez/disp/CacheFiles.h"

#include "tez/base/Ascii.h"
#include "tez/vv/vDir.h"
#include "tez/vv/vFile.h"

#include "os2dos.h"

#include <os2files.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name taken by a file of someone else is skipped; this many in a row
// means something is wrong with the directory.
const int kNameTries = 1000;

Str withoutTrailingSlash(const char* path)
{
    Str text(path);
    int n = text.Length();
    while (n > 1 && text.At(n - 1) == '/')
        --n;
    return Str(text, n);
}

unsigned long processId()
{
    static unsigned long pid = 0;   // asked once per run
    if (pid == 0) {
        PPIB pib = nullptr;
        DosGetInfoBlocks(nullptr, &pib);
        pid = pib ? pib->pib_ulpid : 0;
    }
    return pid;
}

// The base directory: made when missing (1777 for the built-in one, which
// every user's runs share, else 0700); one that exists must be a directory,
// and the user's or sticky.
bool prepareBase(const Str& base)
{
    struct stat status;
    if (qlmStat(base, &status) != 0) {
        if (errno != ENOENT || vDir(base).mkdir(0700) != 0)
            return false;
        if (std::strcmp(base, withoutTrailingSlash(CacheFiles::builtInDirectory)) == 0)
            qlmChmod(base, 01777);   // the creation mask must not narrow it
        return qlmStat(base, &status) == 0 && S_ISDIR(status.st_mode);
    }
    return S_ISDIR(status.st_mode) && (status.st_uid == geteuid() || (status.st_mode & S_ISVTX));
}

// A directory the run may keep its files in: a real directory (no link) of
// the user's that nobody else may open.
bool isPrivateDirectory(const char* path)
{
    struct stat status;
    return qlmLstat(path, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
           (status.st_mode & 077) == 0;
}

} // namespace

const char* const CacheFiles::builtInDirectory = "/tmp/QLG";

CacheFiles::CacheFiles(const char* directory) : baseDir(withoutTrailingSlash(directory)) {}

CacheFiles::~CacheFiles()
{
    for (const std::string& name : madeFiles)
        qlmUnlink(name.c_str());
    for (auto dir = madeDirs.rbegin(); dir != madeDirs.rend(); ++dir)
        qlmRmdir(dir->c_str());
}

int CacheFiles::setDirectory(const char* directory)
{
    if (!directory || !*directory)
        return -1;
    baseDir = withoutTrailingSlash(directory);
    runDirReady = false;
    return 0;
}

int CacheFiles::prepareRunDirectory()
{
    if (runDirReady)
        return 0;
    if (baseDir.Length() == 0 || !prepareBase(baseDir))
        return -1;
    char pid[32];
    std::snprintf(pid, sizeof pid, "%lu", processId());
    runDir = baseDir + (baseDir.At(baseDir.Length() - 1) == '/' ? "" : "/") + pid;
    if (qlmMkdir(runDir, 0700) == 0)
        madeDirs.push_back(runDir.Text());
    else if (errno != EEXIST)
        return -1;
    if (!isPrivateDirectory(runDir))
        return -1;
    runDirReady = true;
    return 0;
}

Str CacheFiles::cacheFileName(const char* url)
{
    if (prepareRunDirectory() != 0)
        return Str();
    Str suffix = suffixOf(url);
    for (int tries = 0; tries < kNameTries; ++tries) {
        char number[32];
        std::snprintf(number, sizeof number, "/%08lu", ++counter);
        Str name = runDir + number + suffix;
        vFile file(name);
        if (file.open(O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_BINARY, 0600) >= 0) {
            file.close();
            madeFiles.push_back(name.Text());
            return name;
        }
        if (errno != EEXIST)
            return Str();
    }
    return Str();
}

Str CacheFiles::suffixOf(const char* url)
{
    const char* dot = url ? std::strrchr(url, '.') : nullptr;
    if (!dot)
        return Str();
    int length = static_cast<int>(std::strlen(dot));
    int kept = length < 5 ? length : 3;
    int n = 1;
    while (n < kept && isAsciiAlnum(dot[n]))
        ++n;
    return Str(dot, n);
}
