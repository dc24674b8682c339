// Copying a few bytes: most texts the readers and writers copy are a tag
// name, an attribute value or a word, a few bytes long, and a few loads and
// stores copy them faster than a call to the C library.
#ifndef QLM_TEZ_BASE_SMALLCOPY_H
#define QLM_TEZ_BASE_SMALLCOPY_H

#include <cstddef>
#include <cstdint>
#include <cstring>

// The n bytes at from to to (the two do not overlap; n may be 0).
inline void copyBytes(char* to, const char* from, size_t n)
{
    if (n > 16) {
        std::memcpy(to, from, n);
    } else if (n >= 8) {
        uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4) {
        uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

#endif
