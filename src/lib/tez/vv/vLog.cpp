/*
 * Builds a complete line in memory, prefix first and formatted message after it, and hands it to
 * stderr in a single fwrite. The two public functions differ only in their prefix.
 */
#include "tez/vv/vLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

void writeLine(const char* prefix, const char* method, const char* format, va_list arguments)
{
    char head[64];
    // The prefix is itself a format; at most 5 + 30 + 2 characters result, which fits head.
    std::snprintf(head, sizeof head, prefix, method ? method : "");
    std::string line(head);
    va_list copy;
    // Measuring uses up a va_list, so it works on a copy and leaves the original for the real
    // formatting.
    va_copy(copy, arguments);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0) {
        std::string text(static_cast<size_t>(length) + 1, '\0');
        std::vsnprintf(&text[0], text.size(), format, arguments);
        text.resize(static_cast<size_t>(length));
        line += text;
    }
    if (line.empty() || line.back() != '\n')
        line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace

void vLogInfo(const char* method, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    writeLine("     %.30s: ", method, format, arguments);
    va_end(arguments);
}

void vLogError(const char* method, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    writeLine("ERR: %.30s: ", method, format, arguments);
    va_end(arguments);
}
