// Files by name: the one conversion of names between the process code page
// and the file system's UTF-8, and the C library's calls made through it.
#include "os2files.h"

#include "os2/text/cpconvert.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool isAscii(const std::string& s)
{
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

std::string componentToDisk(const std::string& name)
{
    std::string out;
    return os2::codePageToUtf8(name.data(), name.size(), &out) ? out : name;
}

std::string componentFromDisk(const std::string& name)
{
    std::string out;
    return os2::utf8ToCodePage(name.data(), name.size(), &out, 0) ? out : name;
}

// A path's components and the "/" runs between them, in order. Neither
// encoding has "/" inside a character, so the split is safe in both.
std::vector<std::string> pieces(const std::string& path)
{
    std::vector<std::string> out;
    for (size_t start = 0; start < path.size();) {
        const bool slash = path[start] == '/';
        size_t end = start;
        while (end < path.size() && (path[end] == '/') == slash)
            ++end;
        out.push_back(path.substr(start, end - start));
        start = end;
    }
    return out;
}

// The path with each component converted and the "/" runs kept.
std::string eachComponent(const std::string& path, std::string (*convert)(const std::string&))
{
    std::string out;
    for (const std::string& piece : pieces(path))
        out += piece[0] == '/' ? piece : convert(piece);
    return out;
}

bool named(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// Component by component: the converted form where it names something, else
// the bytes as they stand where those do, else the converted form.
std::string resolveOnDisk(const std::string& path)
{
    std::string out;
    bool found = true;   // every component so far names something
    for (const std::string& piece : pieces(path)) {
        const std::string converted = piece[0] == '/' ? piece : componentToDisk(piece);
        if (converted == piece || !found) {
            out += converted;
            found = found && named(out);
            continue;
        }
        if (named(out + converted)) {
            out += converted;
        } else if (named(out + piece)) {
            out += piece;
        } else {
            out += converted;
            found = false;
        }
    }
    return out;
}

std::string fromDisk(const std::string& path)
{
    return isAscii(path) ? path : eachComponent(path, componentFromDisk);
}

} // namespace

std::string qlmDiskPath(const char* path)
{
    if (!path)
        return std::string();
    const std::string raw = path;
    if (isAscii(raw))
        return raw;
    const std::string converted = eachComponent(raw, componentToDisk);
    if (converted == raw || named(converted))
        return converted;
    const int saved = errno;
    std::string resolved = resolveOnDisk(raw);
    errno = saved;
    return resolved;
}

std::string qlmPathFromDisk(const char* name) { return name ? fromDisk(name) : std::string(); }

FILE* qlmFopen(const char* path, const char* mode) { return std::fopen(qlmDiskPath(path).c_str(), mode); }

int qlmOpen(const char* path, int flags, mode_t mode) { return ::open(qlmDiskPath(path).c_str(), flags, mode); }

int qlmStat(const char* path, struct stat* info) { return ::stat(qlmDiskPath(path).c_str(), info); }

int qlmLstat(const char* path, struct stat* info) { return ::lstat(qlmDiskPath(path).c_str(), info); }

int qlmAccess(const char* path, int mode) { return ::access(qlmDiskPath(path).c_str(), mode); }

int qlmRename(const char* from, const char* to)
{
    return std::rename(qlmDiskPath(from).c_str(), qlmDiskPath(to).c_str());
}

int qlmUnlink(const char* path) { return ::unlink(qlmDiskPath(path).c_str()); }

int qlmMkdir(const char* path, mode_t mode) { return ::mkdir(qlmDiskPath(path).c_str(), mode); }

int qlmRmdir(const char* path) { return ::rmdir(qlmDiskPath(path).c_str()); }

int qlmChmod(const char* path, mode_t mode) { return ::chmod(qlmDiskPath(path).c_str(), mode); }

std::string qlmRealPath(const char* path)
{
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(qlmDiskPath(path).c_str(), nullptr), &std::free);
    return real ? fromDisk(real.get()) : std::string();
}

std::string qlmWorkingDirectory()
{
    std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    return cwd ? fromDisk(cwd.get()) : std::string();
}
