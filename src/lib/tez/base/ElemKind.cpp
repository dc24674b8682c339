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


// The kinds by the first letter of their names, each list ended by -1, and
// the length of every name, so that a tag name is compared only with the
// names of its length. Built by the compiler.
struct KindsByLetter {
    signed char kinds[26][12] = {};
    unsigned char lengths[kElemKindCount] = {};

    constexpr KindsByLetter()
    {
        int used[26] = {};
        for (int kind = 0; kind < kElemKindCount; ++kind) {
            const char* name = kTagNames[kind];
            int n = 0;
            while (name[n])
                ++n;
            lengths[kind] = static_cast<unsigned char>(n);
            int letter = name[0] - 'A';
            kinds[letter][used[letter]++] = static_cast<signed char>(kind);
        }
        for (int letter = 0; letter < 26; ++letter)
            kinds[letter][used[letter]] = -1;
    }
};

constexpr KindsByLetter kByLetter;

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
    char first = asciiUpper(name[0]);
    if (first < 'A' || first > 'Z')
        return -1;
    for (const signed char* k = kByLetter.kinds[first - 'A']; *k >= 0; ++k) {
        if (kByLetter.lengths[*k] != n)
            continue;
        const char* candidate = kTagNames[*k];
        int i = 1;
        while (i < n && candidate[i] == asciiUpper(name[i]))
            ++i;
        if (i == n)
            return *k;
    }
    return -1;
}
