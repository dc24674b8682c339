// The tag-name table: the one list of the element kinds' names.
#include "tez/base/ElemBase.h"

#include "tez/base/Ascii.h"

namespace {

#define QLM_TAG_NAME(name, attrs) #name,
constexpr const char* kTagNames[kElemKindCount] = {
    QLM_ELEMENT_KINDS(QLM_TAG_NAME)
    "CDATA", "COMMENT", "UNKNOWN",
};
#undef QLM_TAG_NAME


// The kinds by a hash of their names, in a table of open addressing, and
// the length of every name: a tag name is looked up with one hash and
// compared with the one or two names found there. Built by the compiler.
const unsigned kSlots = 256;

// Folds ASCII case (and more, which the comparison after it sorts out).
constexpr unsigned nameHash(const char* name, int n)
{
    unsigned h = 0;
    for (int i = 0; i < n; ++i)
        h = h * 31 + (static_cast<unsigned char>(name[i]) & 0xDF);
    return (h ^ (h >> 7)) % kSlots;
}

struct KindsByHash {
    signed char kinds[kSlots] = {};
    unsigned char lengths[kElemKindCount] = {};

    constexpr KindsByHash()
    {
        for (unsigned s = 0; s < kSlots; ++s)
            kinds[s] = -1;
        for (int kind = 0; kind < kElemKindCount; ++kind) {
            const char* name = kTagNames[kind];
            int n = 0;
            while (name[n])
                ++n;
            lengths[kind] = static_cast<unsigned char>(n);
            unsigned s = nameHash(name, n);
            while (kinds[s] >= 0)
                s = (s + 1) % kSlots;
            kinds[s] = static_cast<signed char>(kind);
        }
    }
};

constexpr KindsByHash kByHash;

// The spellings of every kind, and the last entry for no kind. Built by the
// compiler.
struct Spellings {
    TagSpelling of[kElemKindCount + 1] = {};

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

constexpr Spellings kSpellings;

} // namespace

const TagSpelling& tagSpelling(int kind)
{
    return kSpellings.of[kind >= 0 && kind < kElemKindCount ? kind : kElemKindCount];
}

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
    for (unsigned s = nameHash(name, n);; s = (s + 1) % kSlots) {
        int kind = kByHash.kinds[s];
        if (kind < 0)
            return -1;
        if (kByHash.lengths[kind] != n)
            continue;
        const char* candidate = kTagNames[kind];
        int i = 0;
        while (i < n && candidate[i] == asciiUpper(name[i]))
            ++i;
        if (i == n)
            return kind;
    }
}
