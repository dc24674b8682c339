/*
 * Copies strings into nothrow new[] arrays, treating null as empty, and steps over leading white
 * space.
 */
#include "tez/vv/vStr.h"

#include "tez/base/Ascii.h"

#include <cstring>
#include <new>

namespace {
}

char* vStrndup(const char* text, int n)
{
    if (n < 0)
        n = 0;
    char* copy = new (std::nothrow) char[static_cast<size_t>(n) + 1];
    if (!copy)
        return nullptr;
    size_t length = text ? strnlen(text, static_cast<size_t>(n)) : 0;
    std::memcpy(copy, text ? text : "", length);
    // Clears the tail and the final byte: "ab" with n = 5 copies 2 bytes and zeroes 4.
    std::memset(copy + length, 0, static_cast<size_t>(n) + 1 - length);
    return copy;
}

char* vStrdup(const char* text)
{
    size_t length = text ? std::strlen(text) : 0;
    char* copy = new (std::nothrow) char[length + 1];
    if (!copy)
        return nullptr;
    // The extra byte is the NUL, taken from "" when text is null.
    std::memcpy(copy, text ? text : "", length + 1);
    return copy;
}

const char* vStrSkipSpace(const char* text)
{
    if (!text)
        return nullptr;
    while (isAsciiSpace(*text))
        ++text;
    return *text ? text : nullptr;
}

char* vStrSkipSpace(char* text)
{
    return const_cast<char*>(vStrSkipSpace(static_cast<const char*>(text)));
}
