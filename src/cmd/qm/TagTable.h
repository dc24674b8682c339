// The tag names of the element kinds, found by a perfect hash.
#ifndef QLM_CMD_QM_TAGTABLE_H
#define QLM_CMD_QM_TAGTABLE_H

#include "tez/base/ElemKind.h"

struct TagEntry {
    const char* name;   // upper case; "" in an empty slot
    ElemKind kind;
};

// The hash of a name of 1 to 10 bytes: its slot in the table of 321.
// Bytes outside the tag names' letters and digits weigh more than any
// slot, so such a name hashes past the table.
int hashTag(const char* name, int length);

// The entry of the tag whose upper-case name is exactly the length bytes at
// name ("HR", not "hr"); null for any other name or a length outside 1 to 10.
const TagEntry* lookupTag(const char* name, int length);

#endif
