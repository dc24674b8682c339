#include "os2/dos/wildcard.h"

#include "os2nls.h"

#include <cstring>
#include <string>

namespace {

// A byte that does not begin a valid character counts as one character, so
// broken text is still walked to its end.
int charLength(const char* s)
{
    int n = qlmCharLength(s, 2);
    return n > 0 ? n : 1;
}

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameChar(const char* a, int alen, const char* b, int blen)
{
    if (alen != blen)
        return false;
    if (alen == 1)
        return foldAscii(*a) == foldAscii(*b);
    return std::memcmp(a, b, static_cast<size_t>(alen)) == 0;
}

// The classic greedy walk: on a mismatch after a "*", let the star take one
// more character of the name and try again.
bool match(const char* p, const char* n)
{
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*n) {
        if (*p == '*') {
            starPattern = ++p;
            starName = n;
            continue;
        }
        int nlen = charLength(n);
        if (*p == '?') {
            ++p;
            n += nlen;
            continue;
        }
        if (*p) {
            int plen = charLength(p);
            if (sameChar(p, plen, n, nlen)) {
                p += plen;
                n += nlen;
                continue;
            }
        }
        if (!starPattern)
            return false;
        starName += charLength(starName);
        n = starName;
        p = starPattern;
    }
    while (*p == '*')
        ++p;
    return *p == 0;
}

} // namespace

namespace os2 {

bool matchWildcard(const char* pattern, const char* name)
{
    if (!pattern || !name)
        return false;
    if (match(pattern, name))
        return true;
    // Only a pattern that asks for a dot gets the implied one. "." is below
    // every trail byte, so plain byte searches are safe here.
    if (!std::strchr(pattern, '.') || std::strchr(name, '.'))
        return false;
    std::string dotted = std::string(name) + ".";
    return match(pattern, dotted.c_str());
}

} // namespace os2
