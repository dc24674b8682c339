#include "tez/w3/httpHeader.h"

#include <cstdlib>
#include <cstring>

#include <strings.h>

httpHeader::httpHeader() : httpVersion("HTTP/1.0") { std::memset(head, 0, sizeof head); }

int httpHeader::status() const
{
    const char* end = std::strchr(head, '\n');
    size_t length = end ? static_cast<size_t>(end - head) : std::strlen(head);
    if (length > 0 && head[length - 1] == '\r')
        --length;
    if (length > 255)
        length = 255;
    const char* blank = static_cast<const char*>(std::memchr(head, ' ', length));
    if (!blank)
        return -1;
    return std::atoi(Str(blank + 1, static_cast<int>(head + length - blank - 1)));
}

Str httpHeader::field(const char* name) const
{
    size_t n = name ? std::strlen(name) : 0;
    if (n == 0)
        return Str();
    // Fields begin lines; the status line is none. A name found elsewhere
    // ("Location" inside "Content-Location") is not the field.
    for (const char* lineEnd = std::strchr(head, '\n'); lineEnd; lineEnd = std::strchr(lineEnd + 1, '\n')) {
        const char* line = lineEnd + 1;
        if (strncasecmp(line, name, n) != 0)
            continue;
        const char* p = line + n;
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p != ':')
            continue;
        ++p;
        while (*p == ' ' || *p == '\t')
            ++p;
        const char* valueEnd = p + std::strcspn(p, "\r\n");
        return Str(p, static_cast<int>(valueEnd - p));
    }
    return Str();
}
