#include "tez/base/FileText.h"

bool readStreamText(std::FILE* stream, std::string* text)
{
    char chunk[4096];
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
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    bool ok = readStreamText(file, text);
    std::fclose(file);
    return ok;
}
