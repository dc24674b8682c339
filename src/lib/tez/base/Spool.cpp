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

// Makes room for n more bytes and the NUL.
void Spool::reserve(size_t n)
{
    size_t length = buffer ? used() : 0;
    size_t wanted = capacity > 0 ? capacity : kFirstCapacity;
    while (wanted - length - 1 < n)
        wanted *= 2;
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
