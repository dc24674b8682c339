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

TEST(NodePool, ElementNodesComeFromThePool)
{
    long long before = NodePool::BytesInUse();
    ElemBase* node = makeElement(TezELM_TD, "TD ALIGN=left");
    EXPECT_GE(NodePool::BytesInUse() - before, static_cast<long long>(sizeof(ElemTD)));
    delete node;
    EXPECT_EQ(NodePool::BytesInUse(), before);
}

} // namespace
