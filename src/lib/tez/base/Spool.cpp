#include "tez/base/Spool.h"

#include "tez/base/NewArray.h"

#include <cstring>

namespace {
const int kFirstCapacity = 256;
}

Spool::Spool() : buffer(newArrayOrDie<char>(kFirstCapacity)), end(buffer), capacity(kFirstCapacity)
{
    *end = 0;
}

Spool::~Spool() { delete[] buffer; }

// Makes room for n more bytes and the NUL.
void Spool::reserve(int n)
{
    int used = buffer ? static_cast<int>(end - buffer) : 0;
    int wanted = capacity > 0 ? capacity : kFirstCapacity;
    while (wanted - used - 1 < n)
        wanted *= 2;
    if (buffer && wanted == capacity)
        return;
    char* fresh = newArrayOrDie<char>(static_cast<size_t>(wanted));
    if (used)
        std::memcpy(fresh, buffer, static_cast<size_t>(used));
    fresh[used] = 0;
    delete[] buffer;
    buffer = fresh;
    end = fresh + used;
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
