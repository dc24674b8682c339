#include "tez/base/Spool.h"

#include "tez/base/NewArray.h"

#include <cstdint>
#include <cstring>

#include <sys/mman.h>

namespace {

const size_t kFirstCapacity = 256;

// Past this size a buffer grows at once to kLargeStep, and from there eight
// times at a step, instead of doubling: a page written into a growing
// buffer is copied at every step, and each new buffer is fresh memory the
// system faults in page by page. Room the text never reaches is never
// touched, so it costs address space only.
const size_t kLargeCapacity = 256 * 1024;
const size_t kLargeStep = 16 * 1024 * 1024;
// The whole huge pages of such a buffer are asked to be backed by huge
// pages: a megabyte of text written then faults a few times, not hundreds.
const size_t kHugePage = 2 * 1024 * 1024;

void adviseHugePages(char* buffer, size_t size)
{
    uintptr_t from = (reinterpret_cast<uintptr_t>(buffer) + kHugePage - 1) & ~(uintptr_t(kHugePage) - 1);
    uintptr_t to = (reinterpret_cast<uintptr_t>(buffer) + size) & ~(uintptr_t(kHugePage) - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);   // a hint: without it, small pages
}

} // namespace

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
        wanted = wanted < kLargeCapacity ? wanted * 2 : wanted < kLargeStep ? kLargeStep : wanted * 8;
    if (buffer && wanted == capacity)
        return;
    char* fresh = newArrayOrDie<char>(wanted);
    if (wanted >= kLargeStep)
        adviseHugePages(fresh, wanted);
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
