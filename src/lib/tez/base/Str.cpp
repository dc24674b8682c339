#include "tez/base/Str.h"

#include "tez/base/Ascii.h"
#include "tez/base/NodePool.h"
#include "tez/base/SmallCopy.h"

#include <os2nls.h>

#include <cstdio>
#include <cstring>

Str::EmptyBlock Str::emptyBlock = {0, 0, {0, 0, 0, 0}};

namespace {

// A block {int size; int length; char text[length + 1]} for n bytes of
// text, from the node pool: strings are made and freed by the ten thousand
// with the nodes that hold them, and the pool makes and frees small blocks
// faster than the heap, next to the nodes, without faulting fresh pages in
// a small page at a time. size is what the pool was asked for, which
// freeing needs (Truncate may shorten the length). Returns the text.
const size_t kHeader = 2 * sizeof(int);

char* newText(int n)
{
    size_t bytes = kHeader + static_cast<size_t>(n) + 1;
    char* block = static_cast<char*>(NodePool::Allocate(bytes));
    reinterpret_cast<int*>(block)[0] = static_cast<int>(bytes);
    reinterpret_cast<int*>(block)[1] = n;
    block[kHeader + static_cast<size_t>(n)] = 0;
    return block + kHeader;
}


int signedByteDifference(unsigned char a, unsigned char b)
{
    return static_cast<signed char>(static_cast<unsigned char>(a - b));
}

int boundedLength(const char* s, int n)
{
    const void* nul = std::memchr(s, 0, static_cast<size_t>(n));
    return nul ? static_cast<int>(static_cast<const char*>(nul) - s) : n;
}

int compareNoCase(const char* a, int lengthA, const char* b, int lengthB)
{
    int common = lengthA < lengthB ? lengthA : lengthB;
    for (int i = 0; i < common; ++i) {
        if (a[i] == b[i])
            continue;
        char fa = asciiUpper(a[i]), fb = asciiUpper(b[i]);
        if (fa != fb)
            return signedByteDifference(static_cast<unsigned char>(fa), static_cast<unsigned char>(fb));
    }
    return lengthA - lengthB;
}

// Changes the case of single-byte characters, stepping over double-byte ones.
void mapCase(char* text, int length, char (*map)(char))
{
    int i = 0;
    while (i < length) {
        int n = qlmCharLength(text + i, static_cast<size_t>(length - i));
        if (n <= 0)
            return;
        if (n == 1)
            text[i] = map(text[i]);
        i += n;
    }
}

} // namespace

Str::Str(const char* s) : text(emptyBlock.text)
{
    if (s)
        assign(s, static_cast<int>(std::strlen(s)));
}

Str::Str(const char* s, int n) : text(emptyBlock.text)
{
    if (s && n > 0)
        assign(s, boundedLength(s, n));
}

Str Str::FromBytes(const char* s, int n)
{
    Str text;
    if (s && n > 0) {
        text.text = newText(n);
        copyBytes(text.text, s, static_cast<size_t>(n));
    }
    return text;
}

Str::Str(const Str& other) : text(emptyBlock.text) { assign(other.text, other.Length()); }

Str::Str(int value) : text(emptyBlock.text)
{
    char digits[16];
    int n = std::snprintf(digits, sizeof digits, "%d", value);
    assign(digits, n);
}

void Str::release()
{
    if (text != emptyBlock.text) {
        char* block = text - kHeader;
        NodePool::Free(block, static_cast<size_t>(reinterpret_cast<int*>(block)[0]));
    }
    text = emptyBlock.text;
}

// Copies first, then frees: s may point into the old text.
void Str::assign(const char* s, int n)
{
    char* fresh = emptyBlock.text;
    if (n > 0) {
        fresh = newText(n);
        copyBytes(fresh, s, static_cast<size_t>(n));
    }
    release();
    text = fresh;
}

void Str::append(const char* s, int n)
{
    if (n <= 0)
        return;
    int length = Length();
    char* fresh = newText(length + n);
    std::memcpy(fresh, text, static_cast<size_t>(length));
    std::memcpy(fresh + length, s, static_cast<size_t>(n));
    release();
    text = fresh;
}

Str& Str::operator=(const Str& other)
{
    if (this != &other)
        assign(other.text, other.Length());
    return *this;
}

Str& Str::operator=(const char* s)
{
    if (!s)
        assign(nullptr, 0);
    else if (s != text)
        assign(s, static_cast<int>(std::strlen(s)));
    return *this;
}

void Str::Truncate(int n)
{
    if (n < 0 || n >= Length())
        return;
    if (n == 0) {
        release();
        return;
    }
    text[n] = 0;
    setLength(n);
}

Str& Str::operator+=(char c)
{
    if (c)
        append(&c, 1);
    return *this;
}

Str& Str::operator+=(const char* s)
{
    if (s)
        append(s, static_cast<int>(std::strlen(s)));
    return *this;
}

Str& Str::operator+=(const Str& other)
{
    // Appending a string to itself reads the old text before it is freed.
    append(other.text, other.Length());
    return *this;
}

Str operator+(const Str& a, const Str& b)
{
    Str sum(a);
    sum += b;
    return sum;
}

Str Str::SubStr(int pos, int count) const
{
    if (pos < 0 || count < 0 || pos > Length() - count)
        return Str();
    return Str(text + pos, count);
}

int Str::Compare(const char* s) const
{
    if (!s)
        return Length() ? 1 : 0;
    const unsigned char* a = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(s);
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return signedByteDifference(*a, *b);
}

int Str::Compare(const Str& other) const { return Compare(other.text); }

int Str::CompareNoCase(const char* s) const
{
    if (!s)
        return Length() ? 1 : 0;
    return compareNoCase(text, Length(), s, static_cast<int>(std::strlen(s)));
}

int Str::CompareNoCase(const Str& other) const
{
    return compareNoCase(text, Length(), other.text, other.Length());
}

int Str::CompareNoCase(const char* a, const char* b)
{
    if (!a || !b) {
        const char* present = a ? a : b;
        return (present && *present) ? 1 : 0;
    }
    return compareNoCase(a, static_cast<int>(std::strlen(a)), b, static_cast<int>(std::strlen(b)));
}

void Str::ToLower() { mapCase(text, Length(), asciiLower); }

void Str::ToUpper() { mapCase(text, Length(), asciiUpper); }
