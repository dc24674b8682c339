#include "tez/base/FileText.h"

#include <os2files.h>

#include <sys/stat.h>

bool readStreamText(std::FILE* stream, std::string* text)
{
    // A regular file says how much it holds: the text is read in one piece,
    // without growing through copies. What else there is (a pipe, a file
    // that grows) is read on in chunks.
    struct stat status;
    if (fstat(fileno(stream), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        size_t start = text->size();
        size_t wanted = static_cast<size_t>(status.st_size);
        text->resize(start + wanted);
        size_t got = std::fread(&(*text)[start], 1, wanted, stream);
        text->resize(start + got);
        if (got < wanted)
            return !std::ferror(stream);
    }
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0)
        text->append(chunk, got);
    return !std::ferror(stream);
}

bool readFileText(const char* path, std::string* text)
{
    text->clear();
    if (!path || !*path)
        return false;
    std::FILE* file = qlmFopen(path, "rb");
    if (!file)
        return false;
    bool ok = readStreamText(file, text);
    std::fclose(file);
    return ok;
}
