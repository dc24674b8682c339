#include "tez/base/NodePool.h"

#include "tez/base/NewArray.h"

#include <atomic>
#include <new>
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
const size_t kSlabBytes = 256 * 1024;

size_t roundedSize(size_t size) { return (size + kGrain - 1) / kGrain * kGrain; }

// The freed blocks of one size, handed out again first in, first out: a
// tree freed in document order is reused in the same order, so the next
// tree again lies in memory as it is walked. The list is an array, so
// taking a block reads nothing of the block itself.
struct FreeBlocks {
    std::vector<void*> blocks;
    size_t head = 0;

    void* take()
    {
        if (head == blocks.size())
            return nullptr;
        void* block = blocks[head++];
        if (head == blocks.size()) {
            blocks.clear();
            head = 0;
        }
        return block;
    }
};

struct Pool {
    std::atomic_flag busy = ATOMIC_FLAG_INIT;
    FreeBlocks freed[kClasses];
    char* slabNext = nullptr;   // the unused rest of the newest slab
    char* slabEnd = nullptr;
    long long inUse = 0;   // under the lock

    void lock()
    {
        while (busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    void unlock() { busy.clear(std::memory_order_release); }

    void* take(size_t rounded)
    {
        if (void* block = freed[rounded / kGrain - 1].take())
            return block;
        if (static_cast<size_t>(slabEnd - slabNext) < rounded) {
            // The rest of the old slab is too small for this size; it is
            // left unused (less than one largest node per slab).
            slabNext = newArrayOrDie<char>(kSlabBytes);
            slabEnd = slabNext + kSlabBytes;
        }
        void* block = slabNext;
        slabNext += rounded;
        return block;
    }

    void give(void* block, size_t rounded) { freed[rounded / kGrain - 1].blocks.push_back(block); }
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
    void* block = p.take(rounded);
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
    p.give(block, rounded);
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
