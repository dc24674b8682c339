// Directory search: DosFindFirst, DosFindNext, DosFindClose.
//
// A search reads the whole directory at DosFindFirst, keeps the entries that
// match, sorted by name in byte order, and hands them out one per call. The
// searches live in one table guarded by a mutex, so handles may be used from
// any thread (each search by one thread at a time).
#include "os2dos.h"
#include "os2files.h"
#include "os2nls.h"

#include "os2/dos/wildcard.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace {

struct FoundEntry {
    std::string name;
    struct stat info;
    ULONG attributes;
};

struct Search {
    std::vector<FoundEntry> entries;
    size_t next = 0;
};

std::mutex g_mutex;
std::map<HDIR, Search>& searches()
{
    static std::map<HDIR, Search> table;
    return table;
}
HDIR g_nextHandle = 2;   // 1 is HDIR_SYSTEM

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Splits the pattern at its last separator, found at character boundaries so
// that a trail byte equal to "\" is never taken for one. The directory gets
// "/" separators; "" means the current directory.
void splitPattern(const char* pattern, std::string& directory, std::string& namePattern)
{
    const char* lastSeparator = nullptr;
    for (const char* s = pattern; *s;) {
        if (isSeparator(*s))
            lastSeparator = s;
        int n = qlmCharLength(s, 2);
        s += n > 0 ? n : 1;
    }
    if (!lastSeparator) {
        directory.clear();
        namePattern = pattern;
        return;
    }
    directory.clear();
    for (const char* s = pattern; s < lastSeparator;) {
        int n = qlmCharLength(s, 2);
        n = n > 0 ? n : 1;
        if (n == 1 && *s == '\\')
            directory += '/';
        else
            directory.append(s, static_cast<size_t>(n));
        s += n;
    }
    if (directory.empty())
        directory = "/";
    namePattern = lastSeparator + 1;
}

// Which entries a search with these attribute bits lists, and the bits an
// entry reports. Linux knows no hidden or system attributes: names that begin
// with a dot (other than "." and "..") count as hidden, and anything that is
// neither a file nor a directory (devices, pipes, sockets) as system.
bool classify(const std::string& name, const struct stat& info, ULONG wanted, ULONG& attributes)
{
    attributes = 0;
    if (!(info.st_mode & S_IWUSR))
        attributes |= FILE_READONLY;
    bool dots = name == "." || name == "..";
    if (!dots && name[0] == '.')
        attributes |= FILE_HIDDEN;
    if (S_ISDIR(info.st_mode))
        attributes |= FILE_DIRECTORY;
    else if (!S_ISREG(info.st_mode))
        attributes |= FILE_SYSTEM;
    ULONG mustBeWanted = attributes & (FILE_HIDDEN | FILE_DIRECTORY | FILE_SYSTEM);
    return (mustBeWanted & ~wanted) == 0;
}

std::vector<FoundEntry> readMatches(const std::string& directory, const std::string& namePattern,
                                    ULONG wanted, APIRET& rc)
{
    std::vector<FoundEntry> found;
    // The directory and the names on disk are UTF-8; the entries and the
    // pattern are in the code page.
    std::string prefix = qlmDiskPath(directory.c_str());
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    DIR* dir = opendir(prefix.empty() ? "." : prefix.c_str());
    if (!dir) {
        rc = ERROR_PATH_NOT_FOUND;
        return found;
    }
    while (dirent* d = readdir(dir)) {
        FoundEntry entry{qlmPathFromDisk(d->d_name), {}, 0};
        if (!os2::matchWildcard(namePattern.c_str(), entry.name.c_str()))
            continue;
        // A dangling link has nothing to describe: leave it out.
        if (stat((prefix + d->d_name).c_str(), &entry.info) != 0)
            continue;
        if (classify(entry.name, entry.info, wanted, entry.attributes))
            found.push_back(std::move(entry));
    }
    closedir(dir);
    std::sort(found.begin(), found.end(),
              [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
    rc = found.empty() ? ERROR_NO_MORE_FILES : NO_ERROR;
    return found;
}

void toFdate(time_t t, FDATE& date, FTIME& time)
{
    struct tm local;
    localtime_r(&t, &local);
    int year = local.tm_year + 1900 - 1980;
    date.year = static_cast<USHORT>(std::clamp(year, 0, 127));
    date.month = static_cast<USHORT>(local.tm_mon + 1);
    date.day = static_cast<USHORT>(local.tm_mday);
    time.hours = static_cast<USHORT>(local.tm_hour);
    time.minutes = static_cast<USHORT>(local.tm_min);
    time.twosecs = static_cast<USHORT>(local.tm_sec / 2);
}

// Fills one FILEFINDBUF3 with the search's next entry.
APIRET handOut(Search& search, PVOID buffer, ULONG size, PULONG count)
{
    if (!buffer || !count || *count == 0)
        return ERROR_INVALID_PARAMETER;
    if (search.next >= search.entries.size())
        return ERROR_NO_MORE_FILES;
    const FoundEntry& entry = search.entries[search.next];
    if (size < offsetof(FILEFINDBUF3, achName) + entry.name.size() + 1)
        return ERROR_BUFFER_OVERFLOW;
    FILEFINDBUF3* out = static_cast<FILEFINDBUF3*>(buffer);
    std::memset(out, 0, offsetof(FILEFINDBUF3, achName));
    toFdate(entry.info.st_mtime, out->fdateCreation, out->ftimeCreation);
    toFdate(entry.info.st_atime, out->fdateLastAccess, out->ftimeLastAccess);
    toFdate(entry.info.st_mtime, out->fdateLastWrite, out->ftimeLastWrite);
    unsigned long long bytes = static_cast<unsigned long long>(entry.info.st_size);
    out->cbFile = bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<ULONG>(bytes);
    unsigned long long allocated = static_cast<unsigned long long>(entry.info.st_blocks) * 512;
    out->cbFileAlloc = allocated > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<ULONG>(allocated);
    out->attrFile = entry.attributes;
    out->cchName = static_cast<UCHAR>(entry.name.size());
    std::memcpy(out->achName, entry.name.c_str(), entry.name.size() + 1);
    ++search.next;
    *count = 1;
    return NO_ERROR;
}

} // namespace

APIRET DosFindFirst(PCSZ pszFileSpec, PHDIR phdir, ULONG flAttribute, PVOID pfindbuf, ULONG cbBuf,
                    PULONG pcFileNames, ULONG ulInfoLevel)
{
    if (ulInfoLevel != FIL_STANDARD)
        return ERROR_INVALID_LEVEL;
    if (!pszFileSpec || !phdir || !pfindbuf || !pcFileNames || *pcFileNames == 0)
        return ERROR_INVALID_PARAMETER;

    std::string directory, namePattern;
    splitPattern(pszFileSpec, directory, namePattern);
    if (namePattern.empty())
        return ERROR_INVALID_NAME;

    std::lock_guard<std::mutex> lock(g_mutex);
    HDIR handle = *phdir;
    if (handle != HDIR_CREATE && handle != HDIR_SYSTEM && !searches().count(handle))
        return ERROR_INVALID_HANDLE;
    // A search restarted on an old handle forgets what it had.
    if (handle != HDIR_CREATE)
        searches().erase(handle);

    APIRET rc = NO_ERROR;
    Search search;
    search.entries = readMatches(directory, namePattern, flAttribute, rc);
    if (rc != NO_ERROR)
        return rc;
    rc = handOut(search, pfindbuf, cbBuf, pcFileNames);
    if (rc != NO_ERROR)
        return rc;
    if (handle == HDIR_CREATE)
        handle = g_nextHandle++;
    searches()[handle] = std::move(search);
    *phdir = handle;
    return NO_ERROR;
}

APIRET DosFindNext(HDIR hDir, PVOID pfindbuf, ULONG cbfindbuf, PULONG pcFilenames)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = searches().find(hDir);
    if (it == searches().end())
        return ERROR_INVALID_HANDLE;
    return handOut(it->second, pfindbuf, cbfindbuf, pcFilenames);
}

APIRET DosFindClose(HDIR hDir)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return searches().erase(hDir) ? NO_ERROR : ERROR_INVALID_HANDLE;
}
