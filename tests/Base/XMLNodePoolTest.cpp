/*
 * Stresses the pool by keeping tens of thousands of blocks of mixed sizes live at once, each
 * filled with its own byte. Half are freed in shuffled order and the holes refilled before the
 * fills are checked, so blocks that overlap show up as wrong bytes. Free needs the size given to
 * Allocate, which is why it is kept beside each pointer.
 */
#include "Engine/Base/XML/XMLNodePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace kelmo;

TEST(XMLNodePool, BlocksStayDistinctAndSlabsGoBackWhenEmpty)
{
    size_t before = XMLNodePool::GetSlabCount();
    struct Block {
        void* p;
        size_t size;
        uint8_t fill;
    };
    std::vector<Block> blocks;
    // The fixed seed repeats the same sizes and fills on each run.
    std::mt19937 random(7);
    const size_t sizes[] = { 1, 16, 40, 64, 96, 128, 129, 4096 };
    for (int i = 0; i < 60000; ++i) {
        size_t size = sizes[random() % std::size(sizes)];
        auto fill = static_cast<uint8_t>(random());
        void* p = XMLNodePool::Allocate(size);
        ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        std::memset(p, fill, size);
        blocks.push_back({ p, size, fill });
    }
    EXPECT_GT(XMLNodePool::GetSlabCount(), before + 8);
    std::shuffle(blocks.begin(), blocks.end(), random);
    // Free half, allocate again into the holes, then free everything.
    for (size_t i = 0; i < blocks.size() / 2; ++i)
        XMLNodePool::Free(blocks[i].p, blocks[i].size);
    // Drops the freed half, so the checks below touch live blocks only.
    blocks.erase(blocks.begin(), blocks.begin() + static_cast<long>(blocks.size() / 2));
    for (int i = 0; i < 20000; ++i) {
        void* p = XMLNodePool::Allocate(96);
        std::memset(p, 0xAB, 96);
        blocks.push_back({ p, 96, 0xAB });
    }
    for (const Block& b : blocks) {
        const auto* bytes = static_cast<const uint8_t*>(b.p);
        ASSERT_TRUE(std::all_of(bytes, bytes + b.size, [&](uint8_t v) { return v == b.fill; }));
    }
    for (const Block& b : blocks)
        XMLNodePool::Free(b.p, b.size);
    // Only the current slab of each size class is kept.
    EXPECT_LE(XMLNodePool::GetSlabCount(), 8u);
}
