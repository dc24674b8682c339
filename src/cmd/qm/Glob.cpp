/*
 * Expands a file pattern through the OS/2 directory search, collecting one name per search step
 * into a sorted list that replaces the result's earlier contents.
 */
#include "cmd/qm/Glob.h"

#include "cmd/qm/Paths.h"

#include <os2dos.h>

#include <algorithm>
#include <cstring>

namespace qlm {

namespace {

// Inserted after the equal names already there, in ascending byte order.
void insertSorted(std::vector<Str>& names, Str name)
{
    auto after = std::upper_bound(names.begin(), names.end(), name,
                                  [](const Str& a, const Str& b) { return std::strcmp(a, b) < 0; });
    names.insert(after, std::move(name));
}

} // namespace

int glob(const char* pattern, int, GlobErrorFunction, GlobResult* result)
{
    if (!result)
        return kGlobNoMatch;
    result->names.clear();
    if (!pattern || !*pattern)
        return kGlobNoMatch;
    // The directory part, its separators made "/", goes before every name.
    const char* separator = lastSeparator(pattern);
    // The + 1 keeps the separator: "docs\*.htm" gives the prefix "docs/", needed because the
    // search returns bare names.
    Str prefix = separator ? Str(pattern, static_cast<int>(separator - pattern + 1)) : Str();
    toForwardSlashes(prefix);

    // HDIR_CREATE asks for a search handle of our own, which must be closed after the loop.
    HDIR handle = HDIR_CREATE;
    FILEFINDBUF3 found;
    ULONG count = 1;
    if (DosFindFirst(pattern, &handle, FILE_DIRECTORY | FILE_READONLY, &found, sizeof found, &count,
                     FIL_STANDARD) != NO_ERROR)
        return kGlobNoMatch;
    do {
        insertSorted(result->names, prefix + Str(found.achName));
        // The search writes the number of entries found back into count, so it is set to 1 again
        // before each step.
        count = 1;
    } while (DosFindNext(handle, &found, sizeof found, &count) == NO_ERROR);
    DosFindClose(handle);
    return 0;
}

void globfree(GlobResult* result)
{
    if (result)
        result->names.clear();
}

} // namespace qlm
