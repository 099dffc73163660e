#include "Platform/Foundation/PooledBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

using namespace kelmo;

namespace {

struct Placed {
    uint8_t* bytes;
    size_t size;
    uint8_t mark;
};

void Fill(const Placed& p)
{
    std::memset(p.bytes, p.mark, p.size);
}

bool Intact(const Placed& p)
{
    for (size_t i = 0; i < p.size; ++i)
        if (p.bytes[i] != p.mark)
            return false;
    return true;
}

} // namespace

// Blocks of every size, mixed, across several slabs, freed in part and taken
// again: each is aligned for a pointer and none overlaps another, so what
// one holds survives writes to all the others.
TEST(PooledBlocks, BlocksOfMixedSizesNeverOverlapAndSurviveReuse)
{
    const size_t sizes[] = { 1, 8, 12, 24, 40, 41, 104, 128, 129, 4000 };
    std::vector<Placed> live;
    uint8_t mark = 1;
    for (int round = 0; round < 3000; ++round) {
        for (size_t size : sizes) {
            Placed p { static_cast<uint8_t*>(PooledBlocks::Allocate(size)), size, mark++ };
            ASSERT_NE(p.bytes, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p.bytes) % alignof(void*), 0u) << size;
            Fill(p);
            live.push_back(p);
        }
        if (round % 3 == 2) {
            // Every other block goes back, to be handed out again.
            std::vector<Placed> kept;
            for (size_t i = 0; i < live.size(); ++i) {
                if (i % 2)
                    PooledBlocks::Free(live[i].bytes, live[i].size);
                else
                    kept.push_back(live[i]);
            }
            live.swap(kept);
        }
    }
    size_t broken = 0;
    for (const Placed& p : live)
        broken += !Intact(p);
    EXPECT_EQ(broken, 0u);
    for (const Placed& p : live)
        PooledBlocks::Free(p.bytes, p.size);
    PooledBlocks::Free(nullptr, 40);
}

// Blocks cross threads: made on one and freed on another, and freed on a
// thread that then ends, they are handed out again without overlapping
// what is live.
TEST(PooledBlocks, BlocksFreedOnOtherThreadsAreReusedWhole)
{
    std::vector<Placed> made;
    uint8_t mark = 7;
    for (int i = 0; i < 5000; ++i) {
        Placed p { static_cast<uint8_t*>(PooledBlocks::Allocate(40)), 40, mark++ };
        Fill(p);
        made.push_back(p);
    }
    std::thread([&] {
        for (const Placed& p : made)
            PooledBlocks::Free(p.bytes, p.size);
        // Made and freed here, so the ending thread leaves them behind.
        for (int i = 0; i < 5000; ++i)
            PooledBlocks::Free(PooledBlocks::Allocate(104), 104);
    }).join();
    std::vector<Placed> again;
    for (int i = 0; i < 20000; ++i) {
        const size_t size = i % 2 ? 104 : 40;
        Placed p { static_cast<uint8_t*>(PooledBlocks::Allocate(size)), size, mark++ };
        ASSERT_NE(p.bytes, nullptr);
        Fill(p);
        again.push_back(p);
    }
    size_t broken = 0;
    for (const Placed& p : again)
        broken += !Intact(p);
    EXPECT_EQ(broken, 0u);
    for (const Placed& p : again)
        PooledBlocks::Free(p.bytes, p.size);
}
