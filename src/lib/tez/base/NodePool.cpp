#include "tez/base/NodePool.h"

#include "tez/base/NewArray.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QLM_NODE_POOL_USES_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QLM_NODE_POOL_USES_HEAP 1
#endif
#endif

namespace {

const size_t kGrain = 8;
const size_t kLargestPooled = 512;
const size_t kClasses = kLargestPooled / kGrain;
// Slabs are aligned to their size, so a block finds its slab by masking its
// address.
const size_t kSlabBytes = 32 * 1024;
const size_t kMaxBlocksPerSlab = kSlabBytes / kGrain;
const size_t kBitsPerWord = 64;

size_t roundedSize(size_t size) { return (size + kGrain - 1) / kGrain * kGrain; }

int lowestBit(uint64_t word) { return __builtin_ctzll(word); }

// The first word at or after *from that has a bit set, moving *from to it;
// -1 when there is none. *from only ever passes words that are all clear.
int firstSetWord(const uint64_t* words, size_t count, size_t* from)
{
    while (*from < count && words[*from] == 0)
        ++*from;
    return *from < count ? static_cast<int>(*from) : -1;
}

// One slab of blocks of one size, with a bit per block that is free. Its
// header lies at the start of the slab, the blocks after it.
struct Slab {
    char* blocks;
    size_t blockSize;
    size_t index;           // in its size's list of slabs
    size_t freeCount;
    size_t words;           // of freeBits in use
    size_t firstFreeWord;   // no word before it has a free bit
    uint64_t freeBits[kMaxBlocksPerSlab / kBitsPerWord];

    // The free block with the lowest address.
    void* take()
    {
        int w = firstSetWord(freeBits, words, &firstFreeWord);
        int bit = lowestBit(freeBits[w]);
        freeBits[w] &= freeBits[w] - 1;
        --freeCount;
        return blocks + (static_cast<size_t>(w) * kBitsPerWord + static_cast<size_t>(bit)) * blockSize;
    }

    void give(void* block)
    {
        size_t i = static_cast<size_t>(static_cast<char*>(block) - blocks) / blockSize;
        freeBits[i / kBitsPerWord] |= uint64_t(1) << (i % kBitsPerWord);
        if (i / kBitsPerWord < firstFreeWord)
            firstFreeWord = i / kBitsPerWord;
        ++freeCount;
    }
};

static_assert(sizeof(Slab) < kSlabBytes / 2, "the header leaves room for blocks");

Slab* slabOf(void* block)
{
    return reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(block) & ~(uintptr_t(kSlabBytes) - 1));
}

// The slabs of one block size, and a bit per slab that has a free block.
struct SizeClass {
    std::vector<Slab*> slabs;
    std::vector<uint64_t> withFree;
    size_t firstWithFree = 0;   // no word of withFree before it has a bit set

    void markFree(size_t slab, bool hasFree)
    {
        uint64_t bit = uint64_t(1) << (slab % kBitsPerWord);
        if (hasFree) {
            withFree[slab / kBitsPerWord] |= bit;
            if (slab / kBitsPerWord < firstWithFree)
                firstWithFree = slab / kBitsPerWord;
        } else {
            withFree[slab / kBitsPerWord] &= ~bit;
        }
    }

    Slab* addSlab(size_t blockSize)
    {
        void* memory = std::aligned_alloc(kSlabBytes, kSlabBytes);
        if (!memory) {
            std::fprintf(stderr, "ERR: %.30s: out of memory (%zu bytes)\n", "NodePool", kSlabBytes);
            std::abort();
        }
        Slab* slab = static_cast<Slab*>(memory);
        size_t header = roundedSize(sizeof(Slab));
        size_t count = (kSlabBytes - header) / blockSize;
        slab->blocks = static_cast<char*>(memory) + header;
        slab->blockSize = blockSize;
        slab->index = slabs.size();
        slab->freeCount = count;
        slab->words = (count + kBitsPerWord - 1) / kBitsPerWord;
        slab->firstFreeWord = 0;
        for (size_t w = 0; w < slab->words; ++w) {
            size_t bits = count - w * kBitsPerWord;
            slab->freeBits[w] = bits >= kBitsPerWord ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
        }
        slabs.push_back(slab);
        if (withFree.size() * kBitsPerWord < slabs.size())
            withFree.push_back(0);
        markFree(slab->index, true);
        return slab;
    }

    void* take(size_t blockSize)
    {
        int w = firstSetWord(withFree.data(), withFree.size(), &firstWithFree);
        Slab* slab = w < 0 ? addSlab(blockSize)
                           : slabs[static_cast<size_t>(w) * kBitsPerWord +
                                   static_cast<size_t>(lowestBit(withFree[static_cast<size_t>(w)]))];
        void* block = slab->take();
        if (slab->freeCount == 0)
            markFree(slab->index, false);
        return block;
    }

    void give(void* block)
    {
        Slab* slab = slabOf(block);
        slab->give(block);
        if (slab->freeCount == 1)
            markFree(slab->index, true);
    }
};

// Blocks are handed out lowest address first, from the earliest slab that
// has a free one. A tree is made in document order, so it lies in memory in
// the order it is walked, and stays so when it reuses the blocks of a tree
// freed before it; a token freed right after it was made (an end tag, a
// text merged into another) gives its block to the next node.
struct Pool {
    std::atomic_flag busy = ATOMIC_FLAG_INIT;
    SizeClass classes[kClasses];
    long long inUse = 0;   // under the lock

    void lock()
    {
        while (busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    void unlock() { busy.clear(std::memory_order_release); }

    SizeClass& classOf(size_t rounded) { return classes[rounded / kGrain - 1]; }
};

Pool& pool()
{
    // Made on first use and never destroyed: nodes may be freed by static
    // destructors that run after the pool's would have.
    static Pool* p = new Pool();
    return *p;
}

} // namespace

void* NodePool::Allocate(size_t size)
{
    size_t rounded = roundedSize(size ? size : 1);
    Pool& p = pool();
#ifdef QLM_NODE_POOL_USES_HEAP
    void* block = newArrayOrDie<char>(rounded);
    p.lock();
#else
    if (rounded > kLargestPooled)
        return newArrayOrDie<char>(rounded);
    p.lock();
    void* block = p.classOf(rounded).take(rounded);
#endif
    p.inUse += static_cast<long long>(rounded);
    p.unlock();
    return block;
}

void NodePool::Free(void* block, size_t size)
{
    if (!block)
        return;
    size_t rounded = roundedSize(size ? size : 1);
    Pool& p = pool();
#ifdef QLM_NODE_POOL_USES_HEAP
    p.lock();
    p.inUse -= static_cast<long long>(rounded);
    p.unlock();
    delete[] static_cast<char*>(block);
#else
    if (rounded > kLargestPooled) {
        delete[] static_cast<char*>(block);
        return;
    }
    p.lock();
    p.inUse -= static_cast<long long>(rounded);
    p.classOf(rounded).give(block);
    p.unlock();
#endif
}

long long NodePool::BytesInUse()
{
    Pool& p = pool();
    p.lock();
    long long bytes = p.inUse;
    p.unlock();
    return bytes;
}
