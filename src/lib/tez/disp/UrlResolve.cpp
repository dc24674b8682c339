/*
 * Turns references found in pages into full URLs, cache file names and redirect targets. With a
 * document root, resolveUrl strips the root from page and reference, resolves the two as site
 * paths, and puts the root back in front. The other resolve functions supply its base and root or
 * look up its result in the cache; redirectTarget works apart from them.
 */
#include "tez/disp/UrlResolve.h"

#include "tez/base/Ascii.h"
#include "tez/disp/Box.h"
#include "tez/disp/Display.h"
#include "tez/disp/ImgCache.h"
#include "tez/w3/uri.h"

#include <cstring>
#include <string>

#include <strings.h>

Str replacePrefix(const char* text, const char* from, const char* to)
{
    const char* t = text ? text : "";
    const char* f = from ? from : "";
    const char* replacement = to ? to : "";
    size_t n = std::strlen(f);
    // An empty prefix matches every text, so the replacement is then put in front of it. The
    // comparison ignores case.
    if (std::strcmp(f, replacement) == 0 || (n > 0 && strncasecmp(t, f, n) != 0))
        return Str(t);
    const char* rest = t + n;
    Str result(replacement);
    size_t m = std::strlen(replacement);
    // Adds a slash only where neither side has one: "/x.htm" with "/" replaced by "/docs" gives
    // "/docs/x.htm".
    if (m > 0 && replacement[m - 1] != '/' && *rest != '/')
        result += "/";
    result += rest;
    return result;
}

Str resolveUrl(const char* url, const char* base, const char* documentRoot)
{
    const char* root = documentRoot ? documentRoot : "";
    const char* separator = *root ? "/" : "";
    // With root "/docs/" and base "/docs/a/b.htm" the page counts as "/a/b.htm"; "c.htm" resolves
    // to "/a/c.htm" and comes back as "/docs/a/c.htm".
    Str pageBase = *root ? replacePrefix(base, root, "/") : Str(base);
    Str reference = replacePrefix(url, root, separator);
    if (strncasecmp(reference, "file:", 5) != 0) {
        uri record(reference);
        record.makeAbsolute(pageBase);
        reference = record.source;
    }
    return replacePrefix(reference, separator, root);
}

Str resolveUrlFor(const char* url, const Display* display, const Element* canvasBox)
{
    // The kind is checked before the cast, as only an IML element is taken to be a Box; other
    // elements fall back to the display.
    const Box* box = canvasBox && canvasBox->kind == TezELM_IML ? static_cast<const Box*>(canvasBox) : nullptr;
    if (box)
        return resolveUrl(url, box->baseUrl(), box->documentRoot());
    return display ? resolveUrl(url, display->baseUrl(), display->documentRoot()) : resolveUrl(url, "", "");
}

Str resolveToCachedFile(const char* url, const char* base, const char* documentRoot)
{
    uri record(resolveUrl(url, base, documentRoot));
    record.parse();
    return findCachedFile(record);
}

namespace {

// Where "scheme:" ends in text (the colon), or npos when it begins with no
// scheme.
size_t schemeEnd(const std::string& text)
{
    if (text.empty() || !isAsciiLetter(text[0]))
        return std::string::npos;
    size_t i = 1;
    // A slash stops the scan, so a colon later in a path, as in "a/b:c", is not taken for a
    // scheme.
    while (i < text.size() && (isAsciiAlnum(text[i]) || text[i] == '+' || text[i] == '-' || text[i] == '.'))
        ++i;
    return i < text.size() && text[i] == ':' ? i : std::string::npos;
}

} // namespace

Str redirectTarget(const char* from, const char* location, const char* proxy)
{
    std::string target(location ? location : "");
    if (target.compare(0, 2, "//") == 0)
        target = "http:" + target;   // a network path: another host, same scheme
    size_t colon = schemeEnd(target);
    if (colon != std::string::npos) {
        // Every scheme but http, https included, gives an empty result.
        if (colon != 4 || strncasecmp(target.c_str(), "http", 4) != 0)
            return Str();
        if (target.compare(colon + 1, 2, "//") == 0) {
            uri record(target.c_str());
            record.setHttpBase(proxy);
            return record.url;
        }
        // "http:" with a path of the same site.
        target = target.substr(colon + 1);
        // "http:a.htm" becomes "/a.htm", counted from the site's root and not from the directory
        // of the redirecting page.
        if (target.empty() || target[0] != '/')
            target = "/" + target;
    }
    if (!target.empty() && target[0] == '/')
        return uri::join(from, target.c_str());
    return uri::join(uri::directory(from), target.c_str());
}
