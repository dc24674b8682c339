// The perfect-hash table of the tag names, laid out by the compiler.
#include "cmd/qm/TagTable.h"

#include <cstring>

namespace {

const int kSlots = 321;
const int kLongestName = 10;

// The weight of each character in the hash; characters that no tag name
// holds weigh kSlots, which sends a name past the table at once.
struct Weights {
    int of[128] = {};

    constexpr Weights()
    {
        for (int& w : of)
            w = kSlots;
        const char letters[] = "123456ABCDEFGHIKLMNOPRSTUVWXY";
        const int values[] = {10, 20, 25, 30, 55, 50, 0,  55, 120, 35, 0,  40,  25, 80, 5,
                              15, 15, 15, 60, 45, 35, 119, 15, 0,  30, 10, 5, 15, 5};
        for (int i = 0; letters[i]; ++i)
            of[static_cast<int>(letters[i])] = values[i];
    }

    constexpr int operator[](char c) const
    {
        unsigned char byte = static_cast<unsigned char>(c);
        return byte < 128 ? of[byte] : kSlots;
    }
};

constexpr Weights kWeights;

constexpr int hashOf(const char* name, int length)
{
    int hash = length;
    if (length >= 3)
        hash += kWeights[name[2]];
    if (length >= 2)
        hash += kWeights[name[1]];
    return hash + kWeights[name[0]] + kWeights[name[length - 1]];
}

constexpr int lengthOf(const char* name)
{
    int n = 0;
    while (name[n])
        ++n;
    return n;
}

// The same list the element kinds are made from, so the names cannot drift.
#define QLM_TAG_NAME(name, attrs) #name,
constexpr const char* kNames[kElemKindCount] = {
    QLM_ELEMENT_KINDS(QLM_TAG_NAME)
    "CDATA", "COMMENT", "UNKNOWN",
};
#undef QLM_TAG_NAME

struct Table {
    TagEntry slots[kSlots] = {};
    bool perfect = true;   // every name in a slot of its own within the table

    constexpr Table()
    {
        for (TagEntry& slot : slots)
            slot = TagEntry{"", TezELM_END};
        for (int kind = 0; kind < kElemKindCount; ++kind) {
            int hash = hashOf(kNames[kind], lengthOf(kNames[kind]));
            if (hash >= kSlots || slots[hash].kind != TezELM_END) {
                perfect = false;
                continue;
            }
            slots[hash] = TagEntry{kNames[kind], static_cast<ElemKind>(kind)};
        }
    }
};

constexpr Table kTable;
static_assert(kTable.perfect, "the tag hash must give every name a slot of its own");

} // namespace

int hashTag(const char* name, int length)
{
    if (!name || length < 1 || length > kLongestName)
        return kSlots;
    return hashOf(name, length);
}

const TagEntry* lookupTag(const char* name, int length)
{
    if (!name || length < 1 || length > kLongestName)
        return nullptr;
    int hash = hashOf(name, length);
    if (hash >= kSlots)
        return nullptr;
    const TagEntry& entry = kTable.slots[hash];
    if (entry.kind == TezELM_END || std::strncmp(entry.name, name, static_cast<size_t>(length)) != 0 ||
        entry.name[length] != '\0')
        return nullptr;
    return &entry;
}
