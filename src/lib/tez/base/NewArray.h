// Array allocation for the base classes.
//
// Nothing in the program throws, so the throwing form of new[] is not used.
// newArrayOrDie serves buffers without which the caller cannot keep its
// invariants (a Str's text, a Spool's buffer): out of memory ends the
// program with a message. newArrayOrNull lets the caller refuse the request.
#ifndef QLM_TEZ_BASE_NEWARRAY_H
#define QLM_TEZ_BASE_NEWARRAY_H

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

template <class T>
T* newArrayOrNull(size_t n)
{
    return new (std::nothrow) T[n];
}

template <class T>
T* newArrayOrDie(size_t n)
{
    T* p = new (std::nothrow) T[n];
    if (!p) {
        std::fprintf(stderr, "ERR: %.30s: out of memory (%zu bytes)\n", "newArrayOrDie", n * sizeof(T));
        std::abort();
    }
    return p;
}

#endif
