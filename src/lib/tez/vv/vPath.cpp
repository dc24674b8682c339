#include "tez/vv/vPath.h"

#include "os2nls.h"

#include <cstring>

namespace {

// The byte sequence of c, lowest byte first, up to its first zero byte.
int sequenceOf(int c, char bytes[4])
{
    int n = 0;
    unsigned value = static_cast<unsigned>(c);
    while (n < 4 && (value & 0xFF)) {
        bytes[n++] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
    return n;
}

// The length of the character at s (0 at the end), or -1 where no valid
// character begins.
int characterAt(const char* s) { return qlmCharLength(s, static_cast<size_t>(qlmMaxCharLength())); }

// Walks text by characters, calling found(position) at every character that
// begins with the sequence; stops at the end or at an invalid byte sequence.
template <typename Found>
void walkMatches(const char* text, const char* sequence, int n, Found found)
{
    for (const char* s = text; *s;) {
        if (std::strncmp(s, sequence, static_cast<size_t>(n)) == 0 && !found(s))
            return;
        int length = characterAt(s);
        if (length <= 0)
            return;
        s += length;
    }
}

} // namespace

const char* mbStrchr(const char* text, int c)
{
    if (!text)
        return nullptr;
    if (qlmMaxCharLength() == 1)
        return std::strchr(text, c & 0xFF);
    char sequence[4];
    int n = sequenceOf(c, sequence);
    if (n == 0)
        return nullptr;
    const char* match = nullptr;
    walkMatches(text, sequence, n, [&match](const char* s) {
        match = s;
        return false;
    });
    return match;
}

const char* mbStrrchr(const char* text, int c)
{
    if (!text || !*text)
        return nullptr;
    char sequence[4];
    int n = sequenceOf(c, sequence);
    if (n == 0)
        return text + std::strlen(text);
    const char* match = nullptr;
    walkMatches(text, sequence, n, [&match](const char* s) {
        match = s;
        return true;
    });
    return match;
}

const char* nextPathComponent(const char* p, const char** end)
{
    if (!p || !*p)
        return nullptr;
    if (*p == '/')
        ++p;
    if (*p == '\\')
        ++p;
    if (p[0] && p[1] == ':' && (p[2] == '/' || p[2] == '\\'))
        p += 3;
    const char* slash = mbStrchr(p, '/');
    const char* backslash = mbStrchr(p, '\\');
    const char* result = p + std::strlen(p);
    if (slash && slash < result)
        result = slash;
    if (backslash && backslash < result)
        result = backslash;
    if (end)
        *end = result;
    return result;
}
