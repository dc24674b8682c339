// The tag-name table: the one list of the element kinds' names.
#include "tez/base/ElemBase.h"

#include "tez/base/Ascii.h"

#include <cstdint>
#include <cstring>

namespace {

#define QLM_TAG_NAME(name, attrs) #name,
constexpr const char* kTagNames[kElemKindCount] = {
    QLM_ELEMENT_KINDS(QLM_TAG_NAME)
    "CDATA", "COMMENT", "UNKNOWN",
};
#undef QLM_TAG_NAME


// A name of up to ten bytes as two words, its bytes in order from the low
// end, with ASCII letters in upper case: equal names (without regard to
// case) give equal keys, and a tag name is looked up by its key, hashed
// into a table of open addressing, with one or two comparisons of words.
// Built by the compiler for the table.
struct NameKey {
    uint64_t low = 0;    // the first eight bytes
    uint64_t high = 0;   // the rest
    int length = 0;

    constexpr bool operator==(const NameKey& o) const { return low == o.low && high == o.high && length == o.length; }
};

constexpr uint64_t upperWord(uint64_t w)
{
    // Per byte: a byte from 'a' to 'z' (its top bit clear) loses 0x20.
    const uint64_t ones = 0x0101010101010101ull;
    uint64_t seven = w & (0x7F * ones);
    uint64_t aboveA = seven + (0x80 - 'a') * ones;
    uint64_t aboveZ = seven + (0x80 - 'z' - 1) * ones;
    uint64_t lower = (aboveA ^ aboveZ) & ~w & (0x80 * ones);
    return w ^ (lower >> 2);
}

constexpr uint64_t byteAt(const char* p, int i) { return uint64_t(static_cast<unsigned char>(p[i])) << (8 * (i & 7)); }

// The n bytes at p (1 <= n <= 8) as a word: a few loads, however long.
inline uint64_t loadWord(const char* p, int n)
{
    if (n >= 4) {
        uint32_t head, tail;
        std::memcpy(&head, p, 4);
        std::memcpy(&tail, p + n - 4, 4);
        return head | (uint64_t(tail) << (8 * (n - 4)));
    }
    return byteAt(p, 0) | byteAt(p, n / 2) | byteAt(p, n - 1);
}

inline NameKey keyOf(const char* name, int n)
{
    NameKey key;
    key.length = n;
    key.low = upperWord(loadWord(name, n < 8 ? n : 8));
    if (n > 8)
        key.high = upperWord(loadWord(name + 8, n - 8));
    return key;
}

constexpr NameKey constantKeyOf(const char* name)
{
    NameKey key;
    while (name[key.length]) {
        uint64_t b = byteAt(name, key.length);
        if (key.length < 8)
            key.low |= b;
        else
            key.high |= b;
        ++key.length;
    }
    key.low = upperWord(key.low);
    key.high = upperWord(key.high);
    return key;
}

const unsigned kSlots = 256;

constexpr unsigned slotOf(const NameKey& key)
{
    uint64_t h = (key.low ^ (key.high * 0x9E3779B97F4A7C15ull)) * 0xFF51AFD7ED558CCDull;
    return static_cast<unsigned>(h >> 56) % kSlots;
}

struct KindsByKey {
    signed char kinds[kSlots] = {};
    NameKey keys[kElemKindCount] = {};

    constexpr KindsByKey()
    {
        for (unsigned s = 0; s < kSlots; ++s)
            kinds[s] = -1;
        for (int kind = 0; kind < kElemKindCount; ++kind) {
            keys[kind] = constantKeyOf(kTagNames[kind]);
            unsigned s = slotOf(keys[kind]);
            while (kinds[s] >= 0)
                s = (s + 1) % kSlots;
            kinds[s] = static_cast<signed char>(kind);
        }
    }
};

constexpr KindsByKey kByKey;

// Built by the compiler.
struct Spellings : TagSpellings {
    constexpr Spellings()
    {
        for (int kind = 0; kind <= kElemKindCount; ++kind) {
            const char* name = kind < kElemKindCount ? kTagNames[kind] : "";
            TagSpelling& t = of[kind];
            int n = 0;
            t.start[n++] = '<';
            for (const char* c = name; *c; ++c)
                t.start[n++] = *c;
            t.startLength = static_cast<unsigned char>(n);
            n = 0;
            t.end[n++] = '<';
            t.end[n++] = '/';
            for (const char* c = name; *c; ++c)
                t.end[n++] = *c;
            t.end[n++] = '>';
            t.endLength = static_cast<unsigned char>(n);
        }
    }
};

} // namespace

extern constexpr TagSpellings kTagSpellings = Spellings();

const char* ElemBase::TagName(int kind)
{
    if (kind < 0 || kind >= kElemKindCount)
        return "";
    return kTagNames[kind];
}

int elemKindOfName(const char* name, int n)
{
    if (!name || n <= 0 || n > 10)
        return -1;
    NameKey key = keyOf(name, n);
    for (unsigned s = slotOf(key);; s = (s + 1) % kSlots) {
        int kind = kByKey.kinds[s];
        if (kind < 0 || kByKey.keys[kind] == key)
            return kind;
    }
}
