// htmlround: reads an HTML page, parses it as the editor does and writes
// the tree back, so that what the editor makes of a page can be checked.
//
//   htmlround [-f] [-k] [file]
//
// Without a file (or with "-") the page is read from standard input. -f
// parses it as a fragment instead of a document; -k keeps unknown tags.
// The page goes to standard output, the parser's messages to standard
// error. Exits 0, or 1 when the input cannot be read (2 for bad usage).
#include "tez/base/FileText.h"
#include "tez/base/Gardener.h"
#include "tez/base/Parser.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The tree, reachable until the process ends (see main).
ElemBase* volatile keptUntilExit = nullptr;

// The page of a regular file, mapped into memory with a NUL after it: read
// where the system keeps the file, neither zeroed nor copied first. The
// mapping is private, so taking NUL bytes out of the page changes no file.
// Null when the file is no regular file, is empty or cannot be mapped; it
// is then read the ordinary way, which also says why it cannot be read.
char* mapPage(const char* path, size_t* size)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat status;
    char* page = nullptr;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        *size = static_cast<size_t>(status.st_size);
        // Zeroed memory a byte longer than the file, the file mapped over
        // its start: the byte after the page is a NUL whatever the size.
        size_t length = *size + 1;
        void* room = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (room != MAP_FAILED) {
            void* mapped = mmap(room, *size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0);
            if (mapped == MAP_FAILED)
                munmap(room, length);
            else
                page = static_cast<char*>(mapped);
        }
    }
    close(fd);
    return page;
}

int usage()
{
    std::fprintf(stderr, "usage: htmlround [-f] [-k] [file]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool fragment = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-f") == 0)
            fragment = true;
        else if (std::strcmp(argv[i], "-k") == 0)
            Parser::keepUnknownTags = 1;
        else if (argv[i][0] == '-' && argv[i][1])
            return usage();
        else if (path)
            return usage();
        else
            path = argv[i];
    }

    std::string text;
    bool fromInput = !path || std::strcmp(path, "-") == 0;
    size_t size = 0;
    char* page = fromInput ? nullptr : mapPage(path, &size);
    bool ok = page || (fromInput ? readStreamText(stdin, &text) : readFileText(path, &text));
    if (!ok) {
        std::fprintf(stderr, "htmlround: %s: %s\n", fromInput ? "standard input" : path, std::strerror(errno));
        return 1;
    }
    if (!page) {
        page = &text[0];
        size = text.size();
    }
    // A NUL byte would end the page early; the editor never holds one.
    if (std::memchr(page, 0, size)) {
        size = static_cast<size_t>(std::remove(page, page + size, '\0') - page);
        page[size] = 0;
    }

    Parser parser;
    ElemBase* tree = fragment ? parser.ParseFragment(page) : parser.ParseDocument(page);
    Gardener gardener;
    std::unique_ptr<char[]> html(gardener.Write(tree));
    std::fwrite(html.get(), 1, std::strlen(html.get()), stdout);
    std::fputs(parser.MessageLog(), stderr);
    // The end of the process frees the tree (and unmaps the page) at once;
    // node by node it would take longer than writing it. It stays reachable
    // until then, so leak checkers see no leak.
    keptUntilExit = tree;
    return 0;
}
