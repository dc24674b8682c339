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

int elemKindOfName(const char* name, int n)
{
    if (!name || n <= 0 || n > 10)
        return -1;
    for (int kind = 0; kind < kElemKindCount; ++kind) {
        const char* candidate = kTagNames[kind];
        int i = 0;
        while (i < n && candidate[i] && candidate[i] == upper(name[i]))
            ++i;
        if (i == n && !candidate[i])
            return kind;
    }
    return -1;
}
