#include "tez/w3/uri.h"

#include "tez/base/Ascii.h"

#include "os2nls.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const size_t npos = std::string::npos;

bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// ASCII only: the text is in the process code page, whatever the locale.

bool isSchemeChar(char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '+' || c == '-' || c == '.'; }

// The length of "scheme://" at the start of text, or 0. Only a scheme at the
// start makes a URL absolute: "://" further on (in a query, say) is data.
size_t schemePrefixLength(const std::string& text)
{
    if (text.empty() || !isAsciiLetter(text[0]))
        return 0;
    size_t i = 1;
    while (i < text.size() && isSchemeChar(text[i]))
        ++i;
    return text.compare(i, 3, "://") == 0 ? i + 3 : 0;
}

// Where the path of an absolute URL begins (the "/" after the host and
// port; in the proxy form, after the host of the URL inside), or 0 for any
// other text. A URL without a path is all root.
size_t siteRootLength(const std::string& text)
{
    size_t scheme = schemePrefixLength(text);
    if (!scheme)
        return 0;
    size_t hostEnd = text.find('/', scheme);
    if (hostEnd == npos)
        return text.size();
    size_t inner = schemePrefixLength(text.substr(hostEnd + 1));
    if (!inner)
        return hostEnd;
    size_t innerHostEnd = text.find('/', hostEnd + 1 + inner);
    return innerHostEnd == npos ? text.size() : innerHostEnd;
}

int decimal(const std::string& text)
{
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Splits a reference into path, query and fragment: the fragment is what
// follows the first "#", the query what lies between a "?" before it and
// the "#".
void splitReference(const std::string& text, std::string& path, std::string& query,
                    std::string& fragment)
{
    size_t hash = text.find('#');
    std::string beforeFragment = text.substr(0, hash);
    if (hash != npos)
        fragment = text.substr(hash + 1);
    size_t question = beforeFragment.find('?');
    if (question != npos)
        query = beforeFragment.substr(question + 1);
    path = beforeFragment.substr(0, question);
}

// Takes "/../" out of a path, as the program always has, until nothing
// changes; then every "/./" becomes "/".
std::string withoutDotSegments(std::string p)
{
    for (;;) {
        size_t k = p.find("/../");
        if (k == npos)
            break;
        std::string next;
        if (k == 0) {
            next = p.substr(3);
        } else {
            size_t j = p.rfind('/', k - 1);
            if (j == npos) {
                const char* front = startsWith(p, "../") ? "../../" : startsWith(p, "./") ? "../" : "";
                next = front + p.substr(k + 4);
            } else if ((j > 0 && p.rfind('/', j - 1) != npos) || !startsWith(p, "../")) {
                next = p.substr(0, j + 1) + p.substr(k + 4);
            } else {
                next = p.substr(k + 4);
            }
        }
        if (next == p)
            break;
        p = next;
    }
    for (size_t d; (d = p.find("/./")) != npos;)
        p.replace(d, 3, "/");
    return p;
}

std::string siteRoot(const uri& page)
{
    std::string root = std::string(page.scheme) + "://" + std::string(page.host);
    if (page.port > 0)
        root += ":" + std::to_string(page.port);
    return root + "/";
}

bool isSafe(char c) { return isAsciiLetter(c) || isAsciiDigit(c) || std::strchr("@#$&'*,-./:;=?_", c) != nullptr; }

// A local path: everything after a "#" is the fragment, the rest the path
// as it stands; the suffix follows the path's last dot when no "/" does.
void setLocalParts(uri& record, std::string text)
{
    size_t hash = text.find('#');
    if (hash != npos) {
        record.fragment = text.substr(hash + 1).c_str();
        text.erase(hash);
    }
    record.scheme = "file";
    record.host = "localhost";
    record.path = text.c_str();
    size_t dot = text.rfind('.');
    if (dot != npos && dot != 0 && text[dot + 1] != '.' && text.find('/', dot) == npos)
        record.suffix = text.substr(dot + 1).c_str();
}

} // namespace

uri::uri(const char* text) : source(text), url(text) {}

uri::uri(const Str& text) : source(text), url(text) {}

int uri::parse()
{
    scheme = host = path = query = suffix = fragment = mailto = "";
    port = 0;
    std::string text(url);
    std::string partPath, partQuery, partFragment;

    if (size_t prefix = schemePrefixLength(text)) {
        scheme = text.substr(0, prefix - 3).c_str();
        std::string rest = text.substr(prefix);
        size_t hostEnd = rest.find_first_of(":/");
        host = rest.substr(0, hostEnd).c_str();
        port = -1;
        if (hostEnd != npos && rest[hostEnd] == ':') {
            size_t slash = rest.find('/', hostEnd + 1);
            port = decimal(rest.substr(hostEnd + 1, slash == npos ? npos : slash - hostEnd - 1));
            hostEnd = slash;
        }
        if (hostEnd == npos) {
            partPath = "/";
        } else {
            std::string reference = rest.substr(hostEnd + 1);
            splitReference(reference, partPath, partQuery, partFragment);
            // The proxy form: the path is the target URL itself.
            if (!schemePrefixLength(reference))
                partPath = "/" + partPath;
        }
    } else if (startsWith(text, "file:")) {
        setLocalParts(*this, text.substr(5));
        return 0;
    } else if (startsWith(text, "mailto:")) {
        mailto = text.substr(7).c_str();
        return 0;
    } else {
        static const char* const kRelativeSchemes[] = {"http", "gopher", "ftp", "news", "wais"};
        const char* named = nullptr;
        for (const char* s : kRelativeSchemes)
            if (text.compare(0, std::strlen(s), s) == 0 && text[std::strlen(s)] == ':')
                named = s;
        if (!named) {
            setLocalParts(*this, text);
            return 0;
        }
        scheme = named;
        port = -1;
        partPath = "/" + text.substr(std::strlen(named) + 1);
    }

    path = partPath.c_str();
    query = partQuery.c_str();
    fragment = partFragment.c_str();
    size_t dot = text.rfind('.');
    if (dot != npos && text.find('/', dot) == npos)
        suffix = text.substr(dot + 1).c_str();
    return 0;
}

void uri::setBase(const char* base)
{
    if (base && *base)
        url = join(base, source);
}

void uri::setHttpBase(const char* base)
{
    if (!base || !*base)
        return;
    if (Str::CompareNoCase(Str(base, 7), "http://") == 0) {
        setBase(base);
        return;
    }
    setBase(Str("http://") + base);
}

Str uri::join(const char* base, const char* relative)
{
    std::string b = base ? base : "";
    std::string r = relative ? relative : "";
    std::string joined;
    size_t root = siteRootLength(b);
    if (!r.empty() && r[0] == '/' && root > 0)
        joined = b.substr(0, root) + r;
    else if (!b.empty() && b.back() == '/')
        joined = b + (!r.empty() && r[0] == '/' ? r.substr(1) : r);
    else
        joined = b + (!r.empty() && r[0] == '/' ? r : "/" + r);

    uri parts(joined.c_str());
    parts.parse();
    std::string p(parts.path);
    std::string cleaned = withoutDotSegments(p);
    // The path is looked for after the host, where it begins, never in the
    // host itself ("http://a/a").
    size_t from = schemePrefixLength(joined) ? schemePrefixLength(joined) + parts.host.Length() : 0;
    size_t at = p.empty() ? npos : joined.find(p, from);
    if (at == npos || cleaned.empty())
        return Str(joined.c_str());
    std::string result = joined.substr(0, at) + cleaned;
    if (parts.query.Length())
        result += "?" + std::string(parts.query);
    if (parts.fragment.Length())
        result += "#" + std::string(parts.fragment);
    return Str(result.c_str());
}

void uri::makeAbsolute(const char* base)
{
    std::string s(source);
    std::string q = base ? base : "";
    if (!s.empty() && s[0] == '#') {
        s = join(q.c_str(), s.c_str()).Text();
    } else {
        uri page(q.c_str());
        page.parse();
        std::string root = siteRoot(page);
        std::string pagePath(page.path);
        bool drivePath = s.size() > 2 && s[1] == ':' && (s[2] == '/' || s[2] == '\\');
        if (schemePrefixLength(pagePath)) {
            // The page came through a proxy: resolve against the URL inside.
            if (schemePrefixLength(s)) {
                s = join(root.c_str(), s.c_str()).Text();
            } else if (!s.empty() && s[0] == '/') {
                uri inner(pagePath.c_str());
                inner.parse();
                s = join((root + siteRoot(inner)).c_str(), s.c_str()).Text();
            } else {
                Str innerDirectory = join(root.c_str(), directory(pagePath.c_str()));
                s = join(innerDirectory, s.c_str()).Text();
            }
        } else if (schemePrefixLength(s)) {
            // already absolute
        } else if ((!s.empty() && (s[0] == '/' || s[0] == '\\')) || drivePath) {
            if (schemePrefixLength(q))
                s = join(root.c_str(), s.c_str()).Text();
        } else if (startsWith(s, "http:")) {
            std::string rest = s.substr(5);
            s = root + (!rest.empty() && rest[0] == '/' ? rest.substr(1) : rest);
        } else {
            Str dir = directory(q.c_str());
            if (dir.Length())
                s = join(dir, s.c_str()).Text();
        }
    }
    source = s.c_str();
    url = source;
}

Str uri::directory(const char* text)
{
    if (!text || !*text)
        return Str();
    // The directory is the path's: a "/" in the query or the fragment
    // ("r.cgi?u=http://x/y") is none of it.
    std::string t(text, std::strcspn(text, "?#"));
    if (t.empty())
        return Str();
    if (t.back() == '/')
        return Str(t.c_str());
    size_t last = t.rfind('/');
    if (size_t prefix = schemePrefixLength(t))
        return Str(last != npos && last >= prefix ? t.substr(0, last + 1).c_str() : t.c_str());
    return last == npos ? Str() : Str(t.substr(0, last + 1).c_str());
}

Str uri::escape(const char* text)
{
    std::string out;
    static const char kHex[] = "0123456789ABCDEF";
    for (const char* s = text ? text : ""; *s;) {
        if (qlmCharLength(s, 2) == 2) {
            out.append(s, 2);
            s += 2;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(*s);
        if (c == '%' && isAsciiHexDigit(s[1]) && isAsciiHexDigit(s[2])) {
            out.append(s, 3);   // already escaped
            s += 3;
            continue;
        }
        if (c > ' ' && c < 128 && isSafe(static_cast<char>(c))) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        ++s;
    }
    return Str(out.c_str());
}
