// Spool: the growable output text into which element nodes and the HTML
// writer write markup.
//
// The buffer starts at 256 bytes and doubles whenever an append would not
// fit (one byte always stays for the NUL); past 256 KiB it grows to 16 MiB
// at once and from there eightfold, so writing a whole document costs a
// logarithmic number of copies. The text is always NUL-terminated and never
// holds a NUL of its own: NUL bytes given to Append are dropped.
#ifndef QLM_TEZ_BASE_SPOOL_H
#define QLM_TEZ_BASE_SPOOL_H

#include "tez/base/SmallCopy.h"

#include <cstddef>
#include <cstring>

class Spool {
public:
    Spool();
    ~Spool();
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    void Append(char c)
    {
        if (!c)
            return;
        if (used() + 1 >= capacity)
            reserve(1);
        *end++ = c;
        *end = 0;
    }
    // The appends are inline: the writers make several small ones per tag
    // and per word, and a call each would cost more than the copy.
    void Append(const char* s)
    {
        if (s)
            Append(s, static_cast<int>(std::strlen(s)));
    }
    // The n bytes at s (which hold no NUL).
    void Append(const char* s, int n)
    {
        if (!s || n <= 0)
            return;
        if (used() + static_cast<size_t>(n) >= capacity)
            reserve(static_cast<size_t>(n));
        copyBytes(end, s, static_cast<size_t>(n));
        end += n;
        *end = 0;
    }

    // The text so far; "" after Detach.
    const char* Text() const { return buffer ? buffer : ""; }
    int Length() const { return static_cast<int>(used()); }
    int Capacity() const { return static_cast<int>(capacity); }

    // Empties the text; the buffer stays for what is appended next.
    void Clear()
    {
        if (buffer) {
            end = buffer;
            *end = 0;
        }
    }

    // Hands the buffer to the caller, who frees it with delete[]. A detached
    // Spool that is appended to again starts a new buffer.
    char* Detach();

private:
    // Sizes are size_t throughout: a doubling int overflows long before
    // memory runs out.
    size_t used() const { return static_cast<size_t>(end - buffer); }
    void reserve(size_t n);

    char* buffer;
    char* end;       // the NUL that ends the text
    size_t capacity;
};

#endif
