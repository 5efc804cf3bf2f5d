/*
 * Checks the block pool through its allocate and free calls: reuse, separation of live blocks,
 * growth and large sizes. The caller supplies the size again on freeing, so each test carries it
 * with the pointer. The growth counter is compared only with an earlier reading, since previous
 * tests in the process may have raised it.
 */
#include "platform/engine/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace
{

TEST(BlockPoolTest, AFreedBlockIsTheNextOneOfItsSizeClass)
{
    void* first = ks::AllocateBlock(200);
    ks::FreeBlock(first, 200);
    // 200 and 208 bytes round to the same 16-byte class; 216 does not.
    void* again = ks::AllocateBlock(208);
    EXPECT_EQ(again, first);
    void* other = ks::AllocateBlock(216);
    EXPECT_NE(other, first);
    ks::FreeBlock(again, 208);
    ks::FreeBlock(other, 216);
}

TEST(BlockPoolTest, LiveBlocksAreDistinctAlignedAndWholeAcrossGrowths)
{
    constexpr std::size_t SIZE = 48;
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 500; ++i)  // several slabs' worth
    {
        auto* block = static_cast<unsigned char*>(ks::AllocateBlock(SIZE));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u);
        // The fill is the low byte of the index: block 255 holds 255 and block 256 starts again at
        // 0. Neighbours therefore differ, and an overlap or a later growth that writes into a live
        // block shows when the bytes are read back.
        std::memset(block, i & 0xff, SIZE);
        blocks.push_back(block);
    }
    EXPECT_EQ(std::set<unsigned char*>(blocks.begin(), blocks.end()).size(), blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        ASSERT_EQ(blocks[i][0], static_cast<unsigned char>(i & 0xff)) << "block " << i;
        ASSERT_EQ(blocks[i][SIZE - 1], static_cast<unsigned char>(i & 0xff)) << "block " << i;
    }
    for (unsigned char* block : blocks)
    {
        ks::FreeBlock(block, SIZE);
    }
}

TEST(BlockPoolTest, ChurnWithinWhatThePoolHoldsTakesNothingFromTheHeap)
{
    std::vector<void*> held;
    for (int i = 0; i < 64; ++i)
    {
        held.push_back(ks::AllocateBlock(96));
    }
    for (void* block : held)
    {
        ks::FreeBlock(block, 96);
    }
    // Read only after the first round has left 64 blocks of this class in the pool; an earlier
    // reading would count the growth that round may need.
    const std::size_t growths = ks::BlockPoolGrowths();
    for (int round = 0; round < 100; ++round)
    {
        held.clear();
        for (int i = 0; i < 64; ++i)
        {
            held.push_back(ks::AllocateBlock(96));
        }
        for (void* block : held)
        {
            ks::FreeBlock(block, 96);
        }
    }
    EXPECT_EQ(ks::BlockPoolGrowths(), growths);
}

TEST(BlockPoolTest, BlocksAboveThePooledSizeComeFromTheHeap)
{
    const std::size_t growths = ks::BlockPoolGrowths();
    void* big = ks::AllocateBlock(ks::MAX_POOLED_BLOCK + 1);
    std::memset(big, 1, ks::MAX_POOLED_BLOCK + 1);
    ks::FreeBlock(big, ks::MAX_POOLED_BLOCK + 1);
    EXPECT_EQ(ks::BlockPoolGrowths(), growths);
}

struct Base : ks::PooledObject
{
    virtual ~Base() = default;
    int tag = 0;
};

struct Larger : Base
{
    explicit Larger(int* destroyed) : counter(destroyed) {}
    ~Larger() override { ++*counter; }
    int* counter;
    // Makes Larger far bigger than Base, so a block returned with the size of Base would land in
    // another class and the next Larger would not get the same address.
    char payload[300] = {};
};

TEST(BlockPoolTest, PooledObjectsAndSharedRecordsGoBackWithTheirOwnSize)
{
    int destroyed = 0;
    std::unique_ptr<Base> first = std::make_unique<Larger>(&destroyed);
    const void* where = first.get();
    first.reset();  // through the base: the derived size goes back
    EXPECT_EQ(destroyed, 1);
    std::unique_ptr<Base> second = std::make_unique<Larger>(&destroyed);
    EXPECT_EQ(second.get(), where) << "the same class of blocks";

    struct Record
    {
        std::int64_t a = 1;
        std::int64_t b = 2;
    };
    // Outlives the last shared_ptr, so the control block is released only when this goes at the
    // end of the test, after the record itself has been destroyed.
    std::weak_ptr<Record> weak;
    {
        const std::shared_ptr<Record> shared = ks::MakePooledShared<Record>();
        EXPECT_EQ(shared->a + shared->b, 3);
        weak = shared;
    }
    EXPECT_TRUE(weak.expired());
}

}  // namespace
