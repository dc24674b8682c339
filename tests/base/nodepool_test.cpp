// The memory of element nodes.
#include <gtest/gtest.h>

#include "tez/base/Elem.h"
#include "tez/base/NodePool.h"
#include "tez/base/Str.h"

#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace {

TEST(NodePool, BlocksAreDistinctAndCounted)
{
    long long before = NodePool::BytesInUse();
    std::vector<void*> blocks;
    for (size_t size : {1, 8, 9, 80, 96, 176, 512, 513, 4000}) {
        void* block = NodePool::Allocate(size);
        ASSERT_NE(block, nullptr);
        std::memset(block, 0xAB, size);   // the sanitizer build checks the bounds
        blocks.push_back(block);
    }
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t j = i + 1; j < blocks.size(); ++j)
            EXPECT_NE(blocks[i], blocks[j]);
    EXPECT_GT(NodePool::BytesInUse(), before);
    size_t sizes[] = {1, 8, 9, 80, 96, 176, 512, 513, 4000};
    for (size_t i = 0; i < blocks.size(); ++i)
        NodePool::Free(blocks[i], sizes[i]);
    NodePool::Free(nullptr, 8);
    EXPECT_EQ(NodePool::BytesInUse(), before);
}

TEST(NodePool, BlocksTakenAndGivenOnSeveralThreads)
{
    long long before = NodePool::BytesInUse();
    auto work = [](int seed) {
        for (int round = 0; round < 50; ++round) {
            std::vector<std::pair<void*, size_t>> blocks;
            for (int i = 0; i < 200; ++i) {
                size_t size = 8 + static_cast<size_t>((i * 37 + seed) % 300);
                void* block = NodePool::Allocate(size);
                std::memset(block, seed, size);
                blocks.push_back({block, size});
            }
            for (auto& b : blocks) {
                EXPECT_EQ(static_cast<unsigned char*>(b.first)[b.second - 1], static_cast<unsigned char>(seed));
                NodePool::Free(b.first, b.second);
            }
        }
    };
    std::thread a(work, 1), b(work, 2), c(work, 3);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(NodePool::BytesInUse(), before);
}

// Blocks made on one thread may be freed on another: the strings a page's
// tree holds may end their life with the object of a transfer thread.
TEST(NodePool, BlocksFreedOnAnotherThreadComeBack)
{
    long long before = NodePool::BytesInUse();
    std::vector<void*> blocks;
    for (int i = 0; i < 300; ++i) {
        void* block = NodePool::Allocate(24);
        std::memset(block, 0x5A, 24);
        blocks.push_back(block);
    }
    std::thread other([&blocks] {
        for (void* block : blocks)
            NodePool::Free(block, 24);
        // And blocks of its own, made and freed there.
        void* own = NodePool::Allocate(40);
        NodePool::Free(own, 40);
    });
    other.join();
    EXPECT_EQ(NodePool::BytesInUse(), before);
    Str text("made again after the other thread freed the old blocks");
    EXPECT_STREQ(text, "made again after the other thread freed the old blocks");
}

TEST(NodePool, FreedBlocksAreHandedOutAgainLowestAddressFirst)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer build takes nodes from the heap";
#endif
    // A size no element class has, so that these blocks have a slab of
    // their own and nothing else takes from it.
    const size_t size = 472;
    void* first = NodePool::Allocate(size);
    NodePool::Free(first, size);
    EXPECT_EQ(NodePool::Allocate(size), first);   // the block just given back
    NodePool::Free(first, size);

    std::vector<char*> made;
    for (int i = 0; i < 40; ++i)
        made.push_back(static_cast<char*>(NodePool::Allocate(size)));
    for (size_t i = 1; i < made.size(); ++i)
        EXPECT_LT(made[i - 1], made[i]);
    // Freed in a scrambled order, the blocks come back in address order,
    // so the next tree lies in memory as it is made.
    for (size_t i = 0; i < made.size(); ++i)
        NodePool::Free(made[(i * 7) % made.size()], size);
    for (char* block : made)
        EXPECT_EQ(NodePool::Allocate(size), block);
    for (char* block : made)
        NodePool::Free(block, size);
}

// A slab hands out blocks never used in order and blocks given back by
// their bits; whatever the mix, no block is handed out twice and a block
// keeps what was written into it until it is given back.
TEST(NodePool, BlocksNeverOverlapWhateverTheOrderOfTakesAndGives)
{
    long long before = NodePool::BytesInUse();
    struct Live { unsigned char* block; size_t size; unsigned char fill; };
    std::vector<Live> live;
    unsigned seed = 12345;
    auto random = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFF; };
    // Sizes that fill slabs quickly, so that the slabs fill up, empty and
    // fill again many times over.
    const size_t sizes[] = {8, 24, 176, 464, 512};
    for (int step = 0; step < 60000; ++step) {
        bool give = !live.empty() && (random() % 100 < (step % 20000 < 12000 ? 40u : 60u));
        if (give) {
            size_t i = random() % live.size();
            Live l = live[i];
            for (size_t b = 0; b < l.size; ++b)
                ASSERT_EQ(l.block[b], l.fill) << "block " << static_cast<void*>(l.block) << " overwritten";
            NodePool::Free(l.block, l.size);
            live[i] = live.back();
            live.pop_back();
        } else {
            size_t size = sizes[random() % (sizeof sizes / sizeof sizes[0])];
            Live l = {static_cast<unsigned char*>(NodePool::Allocate(size)), size,
                      static_cast<unsigned char>(random() | 1)};
            std::memset(l.block, l.fill, size);
            live.push_back(l);
        }
    }
    for (const Live& l : live) {
        for (size_t b = 0; b < l.size; ++b)
            ASSERT_EQ(l.block[b], l.fill);
        NodePool::Free(l.block, l.size);
    }
    EXPECT_EQ(NodePool::BytesInUse(), before);
}

TEST(NodePool, ElementNodesComeFromThePool)
{
    long long before = NodePool::BytesInUse();
    ElemBase* node = makeElement(TezELM_TD, "TD ALIGN=left");
    EXPECT_GE(NodePool::BytesInUse() - before, static_cast<long long>(sizeof(ElemTD)));
    delete node;
    EXPECT_EQ(NodePool::BytesInUse(), before);
}

} // namespace
