#include "tez/w3/httpHeader.h"

#include <climits>
#include <cstring>

#include <strings.h>

namespace {

// The number at the start of [p, end) as atoi reads it (blanks, a sign,
// digits; 0 without digits), but -1 when it does not fit an int: a code no
// server sends, which atoi would turn into garbage.
int statusNumber(const char* p, const char* end)
{
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    long long value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > INT_MAX)
            return -1;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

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
    return statusNumber(blank + 1, head + length);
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
        while (valueEnd > p && (valueEnd[-1] == ' ' || valueEnd[-1] == '\t'))
            --valueEnd;
        return Str(p, static_cast<int>(valueEnd - p));
    }
    return Str();
}
