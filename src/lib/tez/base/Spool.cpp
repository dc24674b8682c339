#include "tez/base/Spool.h"

#include "tez/base/NewArray.h"

#include <cstring>

namespace {
const size_t kFirstCapacity = 256;
}

Spool::Spool() : buffer(newArrayOrDie<char>(kFirstCapacity)), end(buffer), capacity(kFirstCapacity)
{
    *end = 0;
}

Spool::~Spool() { delete[] buffer; }

// Past this size a buffer grows eight times at a step instead of two: a
// page written into a growing buffer is copied at every step, and each new
// buffer is fresh memory the system faults in page by page. Room the text
// never reaches is never touched, so it costs address space only.
const size_t kLargeCapacity = 256 * 1024;

// Makes room for n more bytes and the NUL.
void Spool::reserve(size_t n)
{
    size_t length = buffer ? used() : 0;
    size_t wanted = capacity > 0 ? capacity : kFirstCapacity;
    while (wanted - length - 1 < n)
        wanted *= wanted < kLargeCapacity ? 2 : 8;
    if (buffer && wanted == capacity)
        return;
    char* fresh = newArrayOrDie<char>(wanted);
    if (length)
        std::memcpy(fresh, buffer, length);
    fresh[length] = 0;
    delete[] buffer;
    buffer = fresh;
    end = fresh + length;
    capacity = wanted;
}

char* Spool::Detach()
{
    char* text = buffer;
    buffer = nullptr;
    end = nullptr;
    capacity = 0;
    return text;
}
