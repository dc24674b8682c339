/*
 * Stateless helpers that turn a parsed URL into request text and read the answers a response head
 * gives. Input that yields no answer comes back as -1 or an empty string, which callers have to
 * test for.
 */
#include "tez/disp/HttpImage.h"

#include "tez/base/Ascii.h"
#include "tez/disp/MimeTypes.h"
#include "tez/w3/httpHeader.h"
#include "tez/w3/uri.h"

#include <cstdint>
#include <cstring>

#include <strings.h>

bool isHttpRecord(const uri& record)
{
    return Str::CompareNoCase(record.scheme, "http") == 0 && record.host.Length() > 0;
}

Str requestUriOf(const uri& record)
{
    Str text = record.path;
    if (record.query.Length())
        text += Str("?") + record.query;
    return uri::escape(text);
}

long long bodyLength(const char* text)
{
    if (!text || !*text)
        return -1;
    size_t value = 0;
    for (const char* p = text; *p; ++p) {
        if (!isAsciiDigit(*p))
            return -1;
        size_t digit = static_cast<size_t>(*p - '0');
        // Tested before multiplying, by dividing the limit, because an unsigned product would wrap
        // silently and pass as a small length.
        if (value > (SIZE_MAX - digit) / 10)
            return -1;
        value = value * 10 + digit;
    }
    return value > static_cast<size_t>(INT64_MAX) ? -1 : static_cast<long long>(value);
}

Str proxyPrefixOf(const uri& record)
{
    if (record.source.Length() == 0 || record.url.Compare(record.source) == 0)
        return Str();
    // For url "abcd" and source "cd" the match starts at 2, which gives "ab".
    const char* at = std::strstr(record.url, record.source);
    return at ? Str(record.url, static_cast<int>(at - record.url.Text())) : Str();
}

Str redirectLocation(const httpHeader& head)
{
    Str location = head.field("Location");
    if (location.Length())
        return location;
    Str old = head.field("URI-header");
    const char* open = std::strchr(old, '<');
    // Searching from the opening bracket ignores an earlier ">"; without a closing one the result
    // is empty.
    const char* close = open ? std::strchr(open, '>') : nullptr;
    return close ? Str(open + 1, static_cast<int>(close - open - 1)) : Str();
}

int imageFormatOfResponse(const char* contentType, const char* suffix)
{
    // A content type that is present wins over the suffix: "text/html" for a .gif URL yields -1.
    const char* type = contentType && *contentType ? contentType : mimeTypeForSuffix(suffix);
    if (strncasecmp(type, "image", 5) != 0)
        return -1;
    return imageFormatForMime(type);
}
