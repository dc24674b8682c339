#include "cmd/qm/Paths.h"

#include "tez/base/Ascii.h"
#include "tez/base/CharWalk.h"

#include <os2files.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

Str environmentPath(const char* name)
{
    Str value(qlmPathFromDisk(std::getenv(name)).c_str());
    toForwardSlashes(value);
    return value;
}

// A cached directory: computed again while it is still empty.
const Str& cached(Str& slot, Str (*compute)())
{
    if (slot.Length() == 0)
        slot = compute();
    return slot;
}

Str workingDirectory()
{
    Str path(qlmWorkingDirectory().c_str());
    toForwardSlashes(path);
    return path;
}

} // namespace

bool hasDriveLetter(const char* text)
{
    return text && isAsciiLetter(text[0]) && text[1] == ':';
}

bool hasScheme(const char* text)
{
    if (!text || !isAsciiLetter(text[0]) || text[1] == ':')
        return false;
    int n = 0;
    while (isAsciiLetter(text[n]))
        ++n;
    return n >= 2 && text[n] == ':';
}

bool isAbsolutePath(const char* text)
{
    if (!text || !*text)
        return false;
    if (isSeparator(text[0]))
        return true;
    return hasDriveLetter(text) && isSeparator(text[2]);
}

char* toForwardSlashes(char* text)
{
    if (!text)
        return text;
    char* end = text + std::strlen(text);
    CharWalk walk;
    for (char* p = text; p < end;) {
        int n = walk.Length(p, end);
        if (n == 2) {
            p += 2;
            continue;
        }
        if (*p == '\\')
            *p = '/';
        ++p;
    }
    return text;
}

void toForwardSlashes(Str& text)
{
    // Only "\" becomes "/": the length stays, so the text can change in place.
    if (text.Length() > 0)
        toForwardSlashes(text.Text());
}

bool startsWithNoCase(const char* text, const char* prefix)
{
    if (!text)
        return false;
    // Read no further than the prefix reaches: the writer's checks ask this
    // at every place of a whole page. The text's end differs from any
    // letter of the prefix, so it ends the walk too.
    for (; *prefix; ++text, ++prefix) {
        if (asciiUpper(*text) != asciiUpper(*prefix))
            return false;
    }
    return true;
}

bool endsWithNoCase(const char* text, const char* suffix)
{
    const size_t n = text ? std::strlen(text) : 0;
    const size_t m = std::strlen(suffix);
    return text && n >= m && Str::CompareNoCase(text + n - m, suffix) == 0;
}

const char* lastSeparator(const char* path)
{
    if (!path)
        return nullptr;
    const char* end = path + std::strlen(path);
    const char* last = nullptr;
    CharWalk walk;
    for (const char* p = path; p < end;) {
        int n = walk.Length(p, end);
        if (n == 2) {
            p += 2;
            continue;
        }
        if (isSeparator(*p))
            last = p;
        ++p;
    }
    return last;
}

bool directoryExists(const char* path)
{
    struct stat info;
    return path && *path && qlmStat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

namespace {

Str topSlot;
Str topDirectorySlot;
Str homeSlot;

} // namespace

void forgetDirectories()
{
    topSlot = "";
    topDirectorySlot = "";
    homeSlot = "";
}

const Str& qlmTop()
{
    Str& slot = topSlot;
    return cached(slot, [] { return environmentPath("QLM_TOP"); });
}

const Str& topDirectory()
{
    Str& slot = topDirectorySlot;
    return cached(slot, [] {
        if (std::getenv("RUV"))
            return environmentPath("PREFIX");
        return qlmTop() + Str("/QM");
    });
}

const Str& homeDirectory()
{
    Str& slot = homeSlot;
    return cached(slot, [] { return qlmTop() + Str("/HOME"); });
}

const Str& currentDirectory()
{
    static Str slot;
    return cached(slot, workingDirectory);
}

Str fileAddress(const char* path)
{
    Str full(path);
    if (full[0] != '/' && full[0] != '\\' && !hasDriveLetter(full))
        full = currentDirectory() + Str("/") + full;
    // "file://" and the path: one more "/" only where the path has none.
    return Str(full[0] == '/' || full[0] == '\\' ? "file://" : "file:///") + full;
}

const Str& emptyDirectory()
{
    static const Str empty;
    return empty;
}

int makeDirectories(const char* path)
{
    if (!isAbsolutePath(path))
        return -1;
    const char* first = std::strchr(path, '/');
    if (!first)
        return -1;
    // Each prefix that ends before a "/" after the first, then the whole path.
    // A byte search is safe: "/" is never the trail byte of a character.
    std::string prefix;
    const char* end = path + std::strlen(path);
    for (const char* slash = std::strchr(first + 1, '/');; slash = std::strchr(slash + 1, '/')) {
        const char* stop = slash ? slash : end;
        prefix.assign(path, static_cast<size_t>(stop - path));
        struct stat info;
        if (qlmStat(prefix.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                return -1;
        } else if (qlmMkdir(prefix.c_str(), 0777) != 0 && !directoryExists(prefix.c_str())) {
            return -1;
        }
        if (!slash)
            return 0;
    }
}
