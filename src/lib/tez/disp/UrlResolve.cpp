#include "tez/disp/UrlResolve.h"

#include "tez/w3/uri.h"

#include <cstring>

#include <strings.h>

Str replacePrefix(const char* text, const char* from, const char* to)
{
    const char* t = text ? text : "";
    const char* f = from ? from : "";
    const char* replacement = to ? to : "";
    size_t n = std::strlen(f);
    if (std::strcmp(f, replacement) == 0 || (n > 0 && strncasecmp(t, f, n) != 0))
        return Str(t);
    const char* rest = t + n;
    Str result(replacement);
    size_t m = std::strlen(replacement);
    if (m > 0 && replacement[m - 1] != '/' && *rest != '/')
        result += "/";
    result += rest;
    return result;
}

Str resolveUrl(const char* url, const char* base, const char* documentRoot)
{
    const char* root = documentRoot ? documentRoot : "";
    const char* separator = *root ? "/" : "";
    Str pageBase = *root ? replacePrefix(base, root, "/") : Str(base);
    Str reference = replacePrefix(url, root, separator);
    if (strncasecmp(reference, "file:", 5) != 0) {
        uri record(reference);
        record.makeAbsolute(pageBase);
        reference = record.source;
    }
    return replacePrefix(reference, separator, root);
}
