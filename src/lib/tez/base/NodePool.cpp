#include "tez/base/NodePool.h"

#include "tez/base/NewArray.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/mman.h>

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

// One slab of blocks of one size. Its header lies at the start of the slab,
// the blocks after it. The blocks from fresh on were never handed out; of
// those before it, a bit per block says which are free again. A new slab
// hands out its blocks one after another, without a look at its bits, and
// a block freed before fresh is handed out again before it, as it lies
// lower.
struct Slab {
    char* blocks;
    size_t blockSize;
    size_t index;           // in its size's list of slabs
    size_t freeCount;       // free blocks: those freed again and those from fresh on
    size_t freedCount;      // of them, those freed again
    size_t firstFreeWord;   // no word before it has a free bit
    char* fresh;
    bool ofOwner;           // a slab of the owner's pool (below)
    uint64_t freeBits[kMaxBlocksPerSlab / kBitsPerWord];

    // The free block with the lowest address; the slab has one.
    void* take()
    {
        --freeCount;
        if (freedCount == 0) {
            void* block = fresh;
            fresh += blockSize;
            return block;
        }
        --freedCount;
        size_t w = firstFreeWord;
        while (freeBits[w] == 0)
            ++w;
        firstFreeWord = w;
        int bit = lowestBit(freeBits[w]);
        freeBits[w] &= freeBits[w] - 1;
        return blocks + (w * kBitsPerWord + static_cast<size_t>(bit)) * blockSize;
    }

    void give(void* block)
    {
        size_t i = static_cast<uint32_t>(static_cast<char*>(block) - blocks) / static_cast<uint32_t>(blockSize);
        freeBits[i / kBitsPerWord] |= uint64_t(1) << (i % kBitsPerWord);
        if (i / kBitsPerWord < firstFreeWord)
            firstFreeWord = i / kBitsPerWord;
        ++freedCount;
        ++freeCount;
    }
};

static_assert(sizeof(Slab) < kSlabBytes / 2, "the header leaves room for blocks");

Slab* slabOf(void* block)
{
    return reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(block) & ~(uintptr_t(kSlabBytes) - 1));
}

// Slabs are cut from arenas of 2 MiB, aligned to their size, that the
// system is asked to back with huge pages: a page's tree is megabytes of
// nodes, and touching them a small page at a time costs more in faults than
// building the tree. Arenas, like slabs, are kept for the life of the
// process; both pools (below) cut their slabs from them.
const size_t kArenaBytes = 2 * 1024 * 1024;

char* arenaNext = nullptr;   // under arenaBusy
char* arenaEnd = nullptr;
std::atomic_flag arenaBusy = ATOMIC_FLAG_INIT;

bool newArena()
{
    // Twice the size, so that an aligned arena lies inside; the rest goes back.
    void* mapped = mmap(nullptr, 2 * kArenaBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return false;
    uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    uintptr_t aligned = (start + kArenaBytes - 1) & ~(uintptr_t(kArenaBytes) - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    uintptr_t tail = aligned + kArenaBytes;
    if (start + 2 * kArenaBytes > tail)
        munmap(reinterpret_cast<void*>(tail), start + 2 * kArenaBytes - tail);
    arenaNext = reinterpret_cast<char*>(aligned);
    arenaEnd = arenaNext + kArenaBytes;
    madvise(arenaNext, kArenaBytes, MADV_HUGEPAGE);   // a hint: without it, small pages
    return true;
}

void* newSlabMemory()
{
    while (arenaBusy.test_and_set(std::memory_order_acquire)) {
    }
    void* slab = nullptr;
    if (arenaNext != arenaEnd || newArena()) {
        slab = arenaNext;
        arenaNext += kSlabBytes;
    }
    arenaBusy.clear(std::memory_order_release);
    return slab ? slab : std::aligned_alloc(kSlabBytes, kSlabBytes);
}

// The slabs of one block size, and a bit per slab that has a free block.
struct SizeClass {
    std::vector<Slab*> slabs;
    std::vector<uint64_t> withFree;
    size_t firstWithFree = 0;   // no word of withFree before it has a bit set
    Slab* first = nullptr;      // the earliest slab with a free block, when known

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

    bool ofOwner = false;

    Slab* addSlab(size_t blockSize)
    {
        void* memory = newSlabMemory();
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
        slab->freedCount = 0;
        slab->firstFreeWord = 0;
        slab->fresh = slab->blocks;
        slab->ofOwner = ofOwner;
        std::memset(slab->freeBits, 0, (count + kBitsPerWord - 1) / kBitsPerWord * sizeof(uint64_t));
        slabs.push_back(slab);
        if (withFree.size() * kBitsPerWord < slabs.size())
            withFree.push_back(0);
        markFree(slab->index, true);
        return slab;
    }

    // Most takes come one after another from the same slab: it is kept at
    // hand until it is full or an earlier slab gets a free block.
    __attribute__((always_inline)) void* take(size_t blockSize)
    {
        Slab* slab = first ? first : findFirst(blockSize);
        void* block = slab->take();
        if (slab->freeCount == 0)
            filled(slab);
        return block;
    }

    // The earliest slab with a free block, a new one when there is none.
    __attribute__((noinline)) Slab* findFirst(size_t blockSize)
    {
        int w = firstSetWord(withFree.data(), withFree.size(), &firstWithFree);
        first = w < 0 ? addSlab(blockSize)
                      : slabs[static_cast<size_t>(w) * kBitsPerWord +
                              static_cast<size_t>(lowestBit(withFree[static_cast<size_t>(w)]))];
        return first;
    }

    __attribute__((noinline)) void filled(Slab* slab)
    {
        markFree(slab->index, false);
        first = nullptr;
    }

    void give(void* block)
    {
        Slab* slab = slabOf(block);
        slab->give(block);
        if (slab->freeCount == 1)
            freeAgain(slab);
    }

    __attribute__((noinline)) void freeAgain(Slab* slab)
    {
        markFree(slab->index, true);
        if (first && slab->index < first->index)
            first = slab;
    }
};

// Blocks are handed out lowest address first, from the earliest slab that
// has a free one. A tree is made in document order, so it lies in memory in
// the order it is walked, and stays so when it reuses the blocks of a tree
// freed before it; a token freed right after it was made (an end tag, a
// text merged into another) gives its block to the next node.
//
// There are two pools. The thread that takes the first block owns the first
// pool and uses it without a lock: it is the user-interface thread, which
// makes the trees and almost every string, and a lock taken and given for
// every node and string costs as much as making them. Every other thread
// takes its blocks from the second pool, under its lock. A block of the
// owner's pool freed on another thread waits on a list of its own (pushed
// without a lock) until the owner next takes or gives a block.
struct Pool {
    std::atomic_flag busy = ATOMIC_FLAG_INIT;   // the guests' pool only
    SizeClass classes[kClasses];
    // Changed only by the pool's user (the owner, or a guest holding the
    // lock), read by anyone: loads and stores, never a locked add.
    std::atomic<long long> inUse{0};

    explicit Pool(bool ofOwner)
    {
        for (SizeClass& c : classes)
            c.ofOwner = ofOwner;
    }
    void lock()
    {
        while (busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    void unlock() { busy.clear(std::memory_order_release); }
    void count(long long bytes) { inUse.store(inUse.load(std::memory_order_relaxed) + bytes, std::memory_order_relaxed); }

    SizeClass& classOf(size_t rounded) { return classes[rounded / kGrain - 1]; }
};

// Made on first use and never destroyed: nodes may be freed by static
// destructors that run after the pools' would have. The owner's pool is
// made by the thread that becomes its owner.
std::atomic<Pool*> theOwnerPool{nullptr};

Pool& guestPool()
{
    static Pool* p = new Pool(false);
    return *p;
}

// The owner's blocks freed on other threads, linked through their first
// word.
std::atomic<void*> freedElsewhere{nullptr};

std::atomic<bool> ownerTaken{false};
// The library is linked into programs, never loaded later: the thread's
// own storage is reached directly.
__attribute__((tls_model("initial-exec"))) thread_local signed char role = 0;   // 0 not asked yet, 1 the owner, 2 a guest

bool becomeOwnerOrGuest()
{
    bool expected = false;
    if (ownerTaken.compare_exchange_strong(expected, true)) {
        theOwnerPool.store(new Pool(true), std::memory_order_release);
        role = 1;
    } else {
        role = 2;
    }
    return role == 1;
}

inline bool onOwnerThread() { return role == 1 || (role == 0 && becomeOwnerOrGuest()); }

// Only on the owner's thread.
inline Pool& ownerPool() { return *theOwnerPool.load(std::memory_order_relaxed); }

// On the owner's thread: gives back what other threads freed.
void takeBackAll(Pool& owner);

__attribute__((always_inline)) inline void takeBackFreedElsewhere(Pool& owner)
{
    if (freedElsewhere.load(std::memory_order_relaxed))
        takeBackAll(owner);
}

__attribute__((noinline)) void takeBackAll(Pool& owner)
{
    void* block = freedElsewhere.exchange(nullptr, std::memory_order_acquire);
    while (block) {
        void* next = *static_cast<void**>(block);
        size_t blockSize = slabOf(block)->blockSize;
        owner.classOf(blockSize).give(block);
        owner.count(-static_cast<long long>(blockSize));
        block = next;
    }
}

} // namespace

namespace {

// What Allocate does but on the owner's thread for a pooled size: the heap
// for large blocks and the sanitizer build, the guests' pool, and the first
// block of a thread, which decides its role.
__attribute__((noinline)) void* allocateElsewhere(size_t rounded)
{
#ifdef QLM_NODE_POOL_USES_HEAP
    void* block = newArrayOrDie<char>(rounded);
    Pool& p = guestPool();
    p.lock();
    p.count(static_cast<long long>(rounded));
    p.unlock();
    return block;
#else
    if (rounded > kLargestPooled)
        return newArrayOrDie<char>(rounded);
    if (onOwnerThread())
        return NodePool::Allocate(rounded);
    Pool& p = guestPool();
    p.lock();
    void* block = p.classOf(rounded).take(rounded);
    p.count(static_cast<long long>(rounded));
    p.unlock();
    return block;
#endif
}

// The same for Free.
__attribute__((noinline)) void freeElsewhere(void* block, size_t rounded)
{
#ifdef QLM_NODE_POOL_USES_HEAP
    Pool& p = guestPool();
    p.lock();
    p.count(-static_cast<long long>(rounded));
    p.unlock();
    delete[] static_cast<char*>(block);
#else
    if (rounded > kLargestPooled) {
        delete[] static_cast<char*>(block);
        return;
    }
    if (!slabOf(block)->ofOwner) {
        Pool& p = guestPool();
        p.lock();
        p.count(-static_cast<long long>(rounded));
        p.classOf(rounded).give(block);
        p.unlock();
        return;
    }
    if (onOwnerThread()) {
        NodePool::Free(block, rounded);
        return;
    }
    void* head = freedElsewhere.load(std::memory_order_relaxed);
    do
        *static_cast<void**>(block) = head;
    while (!freedElsewhere.compare_exchange_weak(head, block, std::memory_order_release, std::memory_order_relaxed));
#endif
}

#ifdef QLM_NODE_POOL_USES_HEAP
const bool kPooled = false;
#else
const bool kPooled = true;
#endif

} // namespace

// The owner's thread takes and gives its blocks with a few instructions and
// no call; everything else goes the longer way.
void* NodePool::Allocate(size_t size)
{
    size_t rounded = roundedSize(size ? size : 1);
    if (!kPooled || rounded > kLargestPooled || role != 1)
        return allocateElsewhere(rounded);
    Pool& p = ownerPool();
    takeBackFreedElsewhere(p);
    void* block = p.classOf(rounded).take(rounded);
    p.count(static_cast<long long>(rounded));
    return block;
}

void NodePool::Free(void* block, size_t size)
{
    if (!block)
        return;
    size_t rounded = roundedSize(size ? size : 1);
    if (!kPooled || rounded > kLargestPooled || role != 1 || !slabOf(block)->ofOwner)
        return freeElsewhere(block, rounded);
    Pool& p = ownerPool();
    takeBackFreedElsewhere(p);
    p.count(-static_cast<long long>(rounded));
    p.classOf(rounded).give(block);
}

long long NodePool::BytesInUse()
{
    // Blocks freed on another thread count as in use until the owner takes
    // them back.
    if (onOwnerThread())
        takeBackFreedElsewhere(ownerPool());
    Pool& guests = guestPool();
    guests.lock();
    long long bytes = guests.inUse.load(std::memory_order_relaxed);
    guests.unlock();
    Pool* owner = theOwnerPool.load(std::memory_order_acquire);
    return bytes + (owner ? owner->inUse.load(std::memory_order_relaxed) : 0);
}
