// The tag-name table: the one list of the element kinds' names.
#include "tez/base/ElemBase.h"

#include <cstring>

namespace {

#define QLM_TAG_NAME(name, attrs) #name,
const char* const kTagNames[kElemKindCount] = {
    QLM_ELEMENT_KINDS(QLM_TAG_NAME)
    "CDATA", "COMMENT", "UNKNOWN",
};
#undef QLM_TAG_NAME

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

} // namespace

const char* ElemBase::TagName(int kind)
{
    if (kind < 0 || kind >= kElemKindCount)
        return "";
    return kTagNames[kind];
}

namespace {

// The kinds by the first letter of their names, each list ended by -1.
struct KindsByLetter {
    signed char kinds[26][12];

    KindsByLetter()
    {
        int used[26] = {};
        for (int kind = 0; kind < kElemKindCount; ++kind) {
            int letter = kTagNames[kind][0] - 'A';
            kinds[letter][used[letter]++] = static_cast<signed char>(kind);
        }
        for (int letter = 0; letter < 26; ++letter)
            kinds[letter][used[letter]] = -1;
    }
};

} // namespace

int elemKindOfName(const char* name, int n)
{
    if (!name || n <= 0 || n > 10)
        return -1;
    char first = upper(name[0]);
    if (first < 'A' || first > 'Z')
        return -1;
    static const KindsByLetter byLetter;
    for (const signed char* k = byLetter.kinds[first - 'A']; *k >= 0; ++k) {
        const char* candidate = kTagNames[*k];
        int i = 1;
        while (i < n && candidate[i] && candidate[i] == upper(name[i]))
            ++i;
        if (i == n && !candidate[i])
            return *k;
    }
    return -1;
}
