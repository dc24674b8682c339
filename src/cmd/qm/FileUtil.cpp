#include "cmd/qm/FileUtil.h"

#include "cmd/qm/Glob.h"
#include "cmd/qm/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <os2files.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const size_t kBlock = 4096;
const char kCtrlZ = 0x1A;

// Closes a descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    // The result of close, which reports a write the system could not keep.
    int close()
    {
        int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// A regular file opened for reading, its status in *info; -1 for anything
// else. Opening does not wait: a pipe without a writer would hold it.
int openRegularFile(const char* path, struct stat* info)
{
    if (!path || !*path)
        return -1;
    int fd = qlmOpen(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Opens for writing, made with 0644 when missing; -1 on failure, also for a
// pipe without a reader.
int openForWriting(const char* path, bool append)
{
    return qlmOpen(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0644);
}

// The count bytes read whole into buffer (fewer only at the end of the
// file); -1 on a read error.
long readFully(int fd, char* buffer, size_t count)
{
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::read(fd, buffer + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<long>(done);
}

bool writeFully(int fd, const char* data, size_t count)
{
    while (count > 0) {
        ssize_t n = ::write(fd, data, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

// Writes the text with every line feed preceded by a carriage return and a
// final CR LF, converting through a buffer of bounded size.
bool writeWithCrLf(int fd, const char* text, size_t length)
{
    std::string buffer;
    buffer.reserve(2 * kBlock + 2);
    char previous = 0;
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c == '\n' && previous != '\r')
            buffer += '\r';
        buffer += c;
        previous = c;
        if (buffer.size() >= 2 * kBlock) {
            if (!writeFully(fd, buffer.data(), buffer.size()))
                return false;
            buffer.clear();
        }
    }
    if (length == 0 || text[length - 1] != '\n')
        buffer += "\r\n";
    return writeFully(fd, buffer.data(), buffer.size());
}

bool statOf(const char* path, struct stat* info) { return path && qlmStat(path, info) == 0; }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

const char* lastComponent(const char* path)
{
    const char* separator = lastSeparator(path);
    return separator ? separator + 1 : path;
}

bool isDotEntry(const Str& name)
{
    const char* last = lastComponent(name);
    return std::strcmp(last, ".") == 0 || std::strcmp(last, "..") == 0;
}

// What a directory walk does with one name: links are followed to files
// only, so a link to a directory can neither loop nor lead out of the tree.
enum class EntryKind { skip, file, directory };

EntryKind entryKind(const char* name, struct stat* info)
{
    if (qlmLstat(name, info) != 0)
        return EntryKind::skip;
    if (S_ISLNK(info->st_mode)) {
        if (qlmStat(name, info) != 0 || !S_ISREG(info->st_mode))
            return EntryKind::skip;
        return EntryKind::file;
    }
    if (S_ISDIR(info->st_mode))
        return EntryKind::directory;
    return S_ISREG(info->st_mode) ? EntryKind::file : EntryKind::skip;
}

// The names below a directory, without "." and ".."; false when it cannot
// be listed or lists nothing.
bool listDirectory(const char* directory, qlm::GlobResult* entries)
{
    Str pattern = Str(directory) + Str("/*");
    return qlm::glob(pattern, 0, nullptr, entries) == 0;
}

} // namespace

bool namesOneFile(const char* a, const char* b)
{
    struct stat first, second;
    return statOf(a, &first) && statOf(b, &second) && sameFile(first, second);
}

char* readTextFile(const char* path, int* lineEnd)
{
    struct stat info;
    Descriptor file(openRegularFile(path, &info));
    if (file.get() < 0)
        return nullptr;
    size_t size = static_cast<size_t>(info.st_size);
    char* text = new (std::nothrow) char[size + 2];
    if (!text)
        return nullptr;
    if (readFully(file.get(), text, size) != static_cast<long>(size)) {
        delete[] text;
        return nullptr;
    }

    return finishText(text, size, lineEnd);
}

char* finishText(char* text, size_t size, int* lineEnd)
{
    const void* feed = size > 1 ? std::memchr(text + 1, '\n', size - 1) : nullptr;
    int style = !feed ? -1 : static_cast<const char*>(feed)[-1] == '\r' ? 1 : 0;
    if (lineEnd)
        *lineEnd = style;

    size_t n = size;
    if (n > 0 && text[n - 1] == kCtrlZ)
        --n;
    if (n == 0 || text[n - 1] != '\n')
        text[n++] = '\n';
    text[n] = '\0';
    // A NUL byte would end the text there and lose the rest: NULs go, as
    // the carriage returns of CR LF lines do.
    if (style == 1 || std::memchr(text, '\0', n)) {
        char* out = text;
        for (size_t i = 0; i < n; ++i) {
            if (text[i] != '\0' && (style != 1 || text[i] != '\r'))
                *out++ = text[i];
        }
        *out = '\0';
    }
    return text;
}

int forEachLine(const char* path, int maxLength, void (*take)(const Str& piece, void* data), void* data)
{
    struct stat info;
    Descriptor file(openRegularFile(path, &info));
    if (file.get() < 0 || maxLength < 1 || !take)
        return 0;
    std::string piece;
    // A CR is held back until the next byte shows whether it ends the line.
    bool heldReturn = false;
    auto flush = [&]() {
        take(Str(piece.c_str(), static_cast<int>(piece.size())), data);
        piece.clear();
    };
    auto add = [&](char c) {
        if (static_cast<int>(piece.size()) == maxLength)
            flush();
        piece += c;
    };
    char block[kBlock];
    for (;;) {
        long n = readFully(file.get(), block, sizeof block);
        if (n <= 0)
            break;
        for (long i = 0; i < n; ++i) {
            const char c = block[i];
            if (heldReturn && c != '\n')
                add('\r');
            heldReturn = false;
            if (c == '\n')
                flush();
            else if (c == '\r')
                heldReturn = true;
            else if (c != '\0')
                add(c);
        }
    }
    if (heldReturn)
        add('\r');
    if (!piece.empty())
        flush();
    return 1;
}

int writeTextFile(const char* path, const char* text, int backup, int lineEnds, int append)
{
    if (!path || !*path)
        return 0;
    struct stat info;
    if (backup && !append && statOf(path, &info)) {
        if (!S_ISREG(info.st_mode))
            return 0;
        Str old = backupName(path);
        if (qlmUnlink(old) != 0 && errno != ENOENT)
            return 0;
        // Without its backup the old text would be lost to the truncation.
        if (qlmRename(path, old) != 0)
            return 0;
    }
    Descriptor file(openForWriting(path, append));
    if (file.get() < 0)
        return 0;
    size_t length = text ? std::strlen(text) : 0;
    bool written = true;
    if (length > 0)
        written = lineEnds == 0 ? writeFully(file.get(), text, length) : writeWithCrLf(file.get(), text, length);
    if (file.close() != 0)
        written = false;
    return written ? 1 : 0;
}

Str backupName(const char* path)
{
    if (!path || !*path)
        return Str();
    return Str(path) + Str(".bak");
}

Str autoSaveName(const char* path)
{
    if (!path || !*path)
        return Str();
    return Str(path) + Str("#");
}

namespace {

// replaceTextFile, and with throughLinks false the same for a name the
// editor chose: a link there is replaced, never written through.
int replaceFile(const char* path, const char* header, const char* text, int backup, int lineEnds, bool throughLinks)
{
    if (!path || !*path)
        return 0;
    Str target(path);
    struct stat info;
    bool exists = false;
    if (qlmLstat(path, &info) == 0) {
        // A link is saved through to its file, so the link stays a link.
        // Under a name of the editor's own the rename replaces the link
        // itself, and the new file gets the usual permissions, not those of
        // what the link names.
        const bool replaceLink = S_ISLNK(info.st_mode) && !throughLinks;
        if (S_ISLNK(info.st_mode) && throughLinks) {
            const std::string resolved = qlmRealPath(path);
            if (!resolved.empty())
                target = resolved.c_str();
        }
        exists = !replaceLink && qlmStat(target, &info) == 0;
        if (exists && !S_ISREG(info.st_mode))
            return 0;
    }
    // The temporary file is named on disk beside the target's disk name.
    const std::string onDisk = qlmDiskPath(target);
    const size_t separator = onDisk.rfind('/');
    std::string temporary = separator != std::string::npos ? onDisk.substr(0, separator + 1) : std::string();
    temporary += ".";
    temporary += separator != std::string::npos ? onDisk.substr(separator + 1) : onDisk;
    temporary += ".XXXXXX";
    Descriptor file(mkstemp(&temporary[0]));
    if (file.get() < 0)
        return 0;
    bool written = true;
    for (const char* part : {header, text}) {
        const size_t length = part ? std::strlen(part) : 0;
        if (written && length > 0)
            written = lineEnds == 0 ? writeFully(file.get(), part, length) : writeWithCrLf(file.get(), part, length);
    }
    // The new file keeps the old one's permission bits; a new one gets the
    // usual 0644 less the umask.
    mode_t mode = 0644;
    if (exists) {
        mode = info.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode &= ~mask;
    }
    if (written)
        written = fchmod(file.get(), mode) == 0 && fsync(file.get()) == 0;
    if (file.close() != 0)
        written = false;
    if (written && exists && backup) {
        // The backup is a second name of the old file: the old file itself
        // stays where it is until the rename replaces it.
        Str old = backupName(target);
        written = qlmUnlink(old) == 0 || errno == ENOENT;
        if (written && link(onDisk.c_str(), qlmDiskPath(old).c_str()) != 0)
            written = copyFile(target, old) == 0;
    }
    if (written)
        written = rename(temporary.c_str(), onDisk.c_str()) == 0;
    if (!written) {
        unlink(temporary.c_str());
        return 0;
    }
    return 1;
}

} // namespace

int replaceTextFile(const char* path, const char* header, const char* text, int backup, int lineEnds)
{
    return replaceFile(path, header, text, backup, lineEnds, true);
}

int replaceOwnTextFile(const char* path, const char* header, const char* text, int lineEnds)
{
    return replaceFile(path, header, text, 0, lineEnds, false);
}

long long directorySize(const char* directory)
{
    if (!directoryExists(directory))
        return -1;
    // Directories still to list, walked without recursion; the count of
    // entries looked at ends a walk of a huge tree such as "/".
    std::vector<Str> pending{Str(directory)};
    long long total = 0;
    long entries = 0;
    bool first = true;
    while (!pending.empty() && entries < kDirectorySizeEntries) {
        const Str next = pending.back();
        pending.pop_back();
        qlm::GlobResult listed;
        if (!listDirectory(next, &listed)) {
            if (first)
                return -1;
            continue;
        }
        first = false;
        for (const Str& name : listed.names) {
            if (isDotEntry(name))
                continue;
            if (++entries > kDirectorySizeEntries)
                break;
            struct stat info;
            const EntryKind kind = entryKind(name, &info);
            if (kind == EntryKind::file)
                total += static_cast<long long>(info.st_size);
            else if (kind == EntryKind::directory)
                pending.push_back(name);
        }
    }
    return total;
}

namespace {

// Copies the tree below from into to. The directory the whole copy goes
// into (copyRoot; null at the top) is never copied again, so a copy into a
// folder of its own source ends.
int copyTreeInto(const char* from, const char* to, const struct stat* copyRoot)
{
    if (namesOneFile(from, to))
        return 0;
    if (!directoryExists(from))
        return -1;
    if (!directoryExists(to) && makeDirectories(to) != 0)
        return -1;
    struct stat top;
    if (!copyRoot) {
        if (!statOf(to, &top))
            return -1;
        copyRoot = &top;
    }
    qlm::GlobResult entries;
    if (!listDirectory(from, &entries))
        return 0;
    for (const Str& name : entries.names) {
        if (isDotEntry(name))
            continue;
        struct stat info;
        EntryKind kind = entryKind(name, &info);
        if (kind == EntryKind::skip || sameFile(info, *copyRoot))
            continue;
        Str destination = Str(to) + Str("/") + Str(lastComponent(name));
        if (kind == EntryKind::directory)
            copyTreeInto(name, destination, copyRoot);
        else if (copyFile(name, destination) < 0)
            return -1;
    }
    return 0;
}

} // namespace

int copyTree(const char* from, const char* to)
{
    if (!from || !to)
        return -1;
    return copyTreeInto(from, to, nullptr);
}

int copyFile(const char* from, const char* to)
{
    if (!from || !*from)
        return -1;
    if (!to || !*to)
        return -2;
    Str target(to);
    if (target.Length() > 1 && target[target.Length() - 1] == '/')
        target.Truncate(target.Length() - 1);
    if (directoryExists(target))
        target = target + Str("/") + Str(lastComponent(from));
    if (namesOneFile(from, target))
        return 1;

    struct stat info;
    Descriptor source(openRegularFile(from, &info));
    if (source.get() < 0)
        return -1;
    Descriptor out(openForWriting(target, false));
    if (out.get() < 0)
        return -2;
    char block[kBlock];
    for (;;) {
        long n = readFully(source.get(), block, sizeof block);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        if (!writeFully(out.get(), block, static_cast<size_t>(n)))
            return -2;
    }
    return out.close() == 0 ? 0 : -2;
}

int filesEqual(const char* a, const char* b)
{
    struct stat first, second;
    Descriptor one(openRegularFile(a, &first));
    Descriptor two(openRegularFile(b, &second));
    if (one.get() < 0 || two.get() < 0 || first.st_size != second.st_size)
        return 0;
    char left[kBlock], right[kBlock];
    for (;;) {
        long n = readFully(one.get(), left, sizeof left);
        long m = readFully(two.get(), right, sizeof right);
        if (n < 0 || n != m || std::memcmp(left, right, static_cast<size_t>(n)) != 0)
            return 0;
        if (n == 0)
            return 1;
    }
}
