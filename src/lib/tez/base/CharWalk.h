// CharWalk: steps through text by whole characters of the process code
// page (qlmCharLength), asking for the code page once per walk rather than
// once per byte: the single-byte page needs no look at the bytes at all.
#ifndef QLM_TEZ_BASE_CHARWALK_H
#define QLM_TEZ_BASE_CHARWALK_H

#include <os2nls.h>

#include <cstddef>

struct CharWalk {
    bool doubleByte = qlmIsDbcs();

    // The length of the character at p, which lies before end: 1 or 2, or
    // -1 for a byte that begins no valid character (0 for a NUL byte).
    int Length(const char* p, const char* end) const
    {
        if (!doubleByte)
            return *p ? 1 : 0;
        return qlmCharLength(p, static_cast<size_t>(end - p));
    }
};

#endif
