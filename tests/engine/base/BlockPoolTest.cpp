/*
 * Checks the block pool by the addresses it hands out and by its count of free blocks, then a
 * small vector that moves from inline storage to the heap. The pool is static and shared by the
 * tests, so they compare counts taken before and after an action and do not expect fixed totals.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/BlockPool.h"
#include "engine/base/SmallVector.h"

using engine::BlockPool;

namespace {

bool Aligned(void* p) {
    return reinterpret_cast<uintptr_t>(p) % 16 == 0;
}

TEST(BlockPool, AFreedBlockIsTakenBackByTheNextRequestOfItsClass) {
    if (!BlockPool::reuses()) GTEST_SKIP() << "blocks go back to the heap under a sanitizer";
    // Sizes at the edges of the classes and past the largest one.
    for (size_t bytes : {size_t{1}, size_t{16}, size_t{17}, size_t{1000}, size_t{100000}}) {
        SCOPED_TRACE(bytes);
        void* a = BlockPool::Allocate(bytes);
        ASSERT_TRUE(Aligned(a));
        std::memset(a, 0xAB, bytes);  // the whole request is usable
        // Counted after the allocation, which may itself have taken a block off the free list.
        const size_t before = BlockPool::freeBlocks();
        BlockPool::Free(a);
        EXPECT_EQ(BlockPool::freeBlocks(), before + 1);
        void* b = BlockPool::Allocate(bytes);
        EXPECT_EQ(b, a);
        BlockPool::Free(b);
    }
    // A block far past every class goes straight back to the heap.
    void* huge = BlockPool::Allocate(1 << 20);
    ASSERT_TRUE(Aligned(huge));
    const size_t before = BlockPool::freeBlocks();
    BlockPool::Free(huge);
    EXPECT_EQ(BlockPool::freeBlocks(), before);
    BlockPool::Free(nullptr);
}

TEST(BlockPool, BlocksOutAtOnceAreDistinctAndAReserveIsMetWithoutTheHeap) {
    if (!BlockPool::reuses()) GTEST_SKIP() << "blocks go back to the heap under a sanitizer";
    BlockPool::Reserve(200, 300);
    const size_t reserved = BlockPool::freeBlocks();
    std::vector<void*> out;
    for (int i = 0; i < 300; ++i) {
        out.push_back(BlockPool::Allocate(200));
        // Each block is filled with its index cut to a byte, so block 299 holds 43. Blocks that
        // overlapped would spoil each other's pattern, and the check below reads the last
        // requested byte.
        std::memset(out.back(), i, 200);
    }
    EXPECT_EQ(BlockPool::freeBlocks(), reserved - 300) << "all 300 came from the reserve";
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(static_cast<unsigned char*>(out[i])[199], static_cast<unsigned char>(i));
    for (void* p : out)
        BlockPool::Free(p);
    EXPECT_EQ(BlockPool::freeBlocks(), reserved);
}

TEST(SmallVector, KeepsItsItemsInPlaceUpToItsSizeThenOnTheHeapInOrder) {
    engine::SmallVector<int, 4> v;
    for (int i = 0; i < 4; ++i)
        v.push_back(i);
    EXPECT_TRUE(v.inPlace());
    for (int i = 4; i < 11; ++i)
        v.push_back(i);
    EXPECT_FALSE(v.inPlace());
    ASSERT_EQ(v.size(), 11u);
    // Counting up from 0 shows that the move to the heap at the fifth item kept the first four in
    // order.
    int want = 0;
    for (int x : v)
        EXPECT_EQ(x, want++);
    v.clear();
    EXPECT_TRUE(v.empty());
}

}  // namespace
