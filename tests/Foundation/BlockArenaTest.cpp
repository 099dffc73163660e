#include "Platform/Foundation/BlockArena.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

using namespace kelmo;

namespace {

struct ArenaBlock {
    uint8_t* bytes;
    size_t size;
    uint8_t mark;
};

bool ArenaBlockIntact(const ArenaBlock& block)
{
    for (size_t i = 0; i < block.size; ++i)
        if (block.bytes[i] != block.mark)
            return false;
    return true;
}

} // namespace

// Blocks of mixed sizes, some past the largest cut and some past a slab,
// taken in a scope of an arena of each kind: aligned to 8 bytes,
// none overlapping another, each holding the arena until it is freed (from
// another thread for half of them), so the arena outlives its holder.
TEST(BlockArena, BlocksHoldTheArenaUntilFreed)
{
    const size_t sizes[]
        = { 1, 8, 24, 40, 104, 129, 1000, BlockArena::kLargestCut, BlockArena::kLargestCut + 1, 70000 };
    for (bool slabs : { true, false }) {
        SCOPED_TRACE(slabs ? "slabs" : "plain blocks");
        Ref<BlockArena> arena = BlockArena::Create(slabs);
        EXPECT_EQ(arena->CutsSlabs(), slabs);
        std::vector<ArenaBlock> blocks;
        uint8_t mark = 1;
        {
            BlockArena::Scope scope(arena.get());
            for (int round = 0; round < 60; ++round) {
                for (size_t size : sizes) {
                    ArenaBlock block { static_cast<uint8_t*>(BlockArena::Allocate(size)), size, mark++ };
                    EXPECT_EQ(reinterpret_cast<uintptr_t>(block.bytes) % BlockArena::kAlignment, 0u);
                    std::memset(block.bytes, block.mark, block.size);
                    blocks.push_back(block);
                }
            }
        }
        for (const ArenaBlock& block : blocks)
            ASSERT_TRUE(ArenaBlockIntact(block));
        // Two per round are larger than a cut: heap blocks of their own.
        const uint32_t cut = slabs ? static_cast<uint32_t>(blocks.size() - 2 * 60) : 0;
        EXPECT_EQ(arena->GetLiveBlocks(), cut);
        // The holder's reference, and one the live blocks hold together.
        EXPECT_EQ(arena->RefCount(), slabs ? 2u : 1u);
        EXPECT_EQ(arena->GetSlabBytes() > 0, slabs);
        // The holder lets go first; the blocks keep it.
        BlockArena* held = arena.get();
        const size_t slabBytes = held->GetSlabBytes();
        {
            Ref<BlockArena> gone = std::move(arena);
        }
        if (slabs) {
            EXPECT_EQ(held->RefCount(), 1u);
            EXPECT_EQ(held->GetLiveBlocks(), cut);
        }
        std::thread other([&] {
            for (size_t i = 0; i < blocks.size(); i += 2)
                BlockArena::Free(blocks[i].bytes);
        });
        other.join();
        if (slabs) {
            // The odd half is left, less its heap blocks (one per round).
            EXPECT_EQ(held->GetLiveBlocks(), cut / 2);
            EXPECT_EQ(held->GetSlabBytes(), slabBytes);
        }
        for (size_t i = 1; i < blocks.size(); i += 2) {
            ASSERT_TRUE(ArenaBlockIntact(blocks[i]));
            BlockArena::Free(blocks[i].bytes);
        }
        BlockArena::Free(nullptr);
    }
}

// Small blocks cut one after another sit their size, rounded up to 8, and
// one pointer apart: a record of 40 or 44 bytes costs 48, not 64.
TEST(BlockArena, SmallBlocksArePackedTightly)
{
    struct Case {
        size_t size;
        ptrdiff_t step;
    };
    const Case cases[] = { { 1, 16 }, { 8, 16 }, { 40, 48 }, { 44, 56 }, { 48, 56 }, { 72, 80 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Ref<BlockArena> arena = BlockArena::Create(true);
        BlockArena::Scope scope(arena.get());
        uint8_t* first = static_cast<uint8_t*>(BlockArena::Allocate(c.size));
        uint8_t* second = static_cast<uint8_t*>(BlockArena::Allocate(c.size));
        EXPECT_EQ(second - first, c.step);
        BlockArena::Free(first);
        BlockArena::Free(second);
    }
}

// A list's storage comes from the scope open when it grows: cut from the
// slabs (holding the arena) inside one, a heap block outside; its items
// survive each move to a larger block, and a copy made outside the scope
// holds nothing of the arena.
TEST(BlockArena, ListsTakeTheirStorageFromTheOpenScope)
{
    Ref<BlockArena> arena = BlockArena::Create(true);
    BlockVector<uint32_t> grown;
    {
        BlockArena::Scope scope(arena.get());
        for (uint32_t i = 0; i < 500; ++i)
            grown.push_back(i * 7);
        // Only the current block is live; those outgrown are freed.
        EXPECT_EQ(arena->GetLiveBlocks(), 1u);
    }
    const size_t slabBytes = arena->GetSlabBytes();
    EXPECT_GT(slabBytes, 500 * sizeof(uint32_t));
    BlockVector<uint32_t> copy = grown;
    EXPECT_EQ(arena->GetLiveBlocks(), 1u);
    EXPECT_EQ(arena->GetSlabBytes(), slabBytes);
    for (uint32_t i = 0; i < 500; ++i) {
        ASSERT_EQ(grown[i], i * 7);
        ASSERT_EQ(copy[i], i * 7);
    }
    grown = BlockVector<uint32_t>();
    EXPECT_EQ(arena->GetLiveBlocks(), 0u);
    EXPECT_EQ(arena->RefCount(), 1u);
}

// Outside every scope, and in a scope of none, blocks are the heap's; a
// nested scope gives way to the one around it when it closes.
TEST(BlockArena, ScopesNestAndTheHeapIsTheDefault)
{
    Ref<BlockArena> outer = BlockArena::Create(true);
    Ref<BlockArena> inner = BlockArena::Create(true);
    void* before = BlockArena::Allocate(32);
    std::vector<void*> blocks;
    {
        BlockArena::Scope first(outer.get());
        blocks.push_back(BlockArena::Allocate(32));
        EXPECT_EQ(outer->GetLiveBlocks(), 1u);
        {
            BlockArena::Scope second(inner.get());
            blocks.push_back(BlockArena::Allocate(32));
            EXPECT_EQ(inner->GetLiveBlocks(), 1u);
            {
                BlockArena::Scope none(nullptr);
                blocks.push_back(BlockArena::Allocate(32));
            }
            blocks.push_back(BlockArena::Allocate(32));
        }
        blocks.push_back(BlockArena::Allocate(32));
    }
    blocks.push_back(BlockArena::Allocate(32));
    EXPECT_EQ(outer->GetLiveBlocks(), 2u);
    EXPECT_EQ(inner->GetLiveBlocks(), 2u);
    // A scope is the thread's own.
    std::thread other([&] { blocks.push_back(BlockArena::Allocate(32)); });
    {
        BlockArena::Scope first(outer.get());
        other.join();
    }
    EXPECT_EQ(outer->GetLiveBlocks(), 2u);
    for (void* block : blocks)
        BlockArena::Free(block);
    BlockArena::Free(before);
    EXPECT_EQ(outer->GetLiveBlocks(), 0u);
    EXPECT_EQ(inner->GetLiveBlocks(), 0u);
    EXPECT_EQ(outer->RefCount(), 1u);
    EXPECT_EQ(inner->RefCount(), 1u);
}

namespace {

// An object that says when it is gone, cut from the open scope's arena.
struct Watched final : Object {
    static void* operator new(size_t size) { return BlockArena::Allocate(size); }
    static void operator delete(void* p) noexcept { BlockArena::Free(p); }
    explicit Watched(bool& gone) : m_gone(gone) { }
    ~Watched() override { m_gone = true; }
    bool& m_gone;
};

} // namespace

// Blocks freed in a release batch go back to their arena when the
// outermost batch closes: the arena, its holder gone, lives until then;
// blocks of another arena freed in between hand the first arena's back at
// once, and a free outside every batch at once too.
TEST(BlockArena, ABatchHandsBackItsBlocksWhenItCloses)
{
    Ref<BlockArena> first = BlockArena::Create(true);
    Ref<BlockArena> second = BlockArena::Create(true);
    std::vector<void*> ofFirst;
    std::vector<void*> ofSecond;
    {
        BlockArena::Scope scope(first.get());
        for (int i = 0; i < 10; ++i)
            ofFirst.push_back(BlockArena::Allocate(24));
    }
    {
        BlockArena::Scope scope(second.get());
        for (int i = 0; i < 4; ++i)
            ofSecond.push_back(BlockArena::Allocate(24));
    }
    // The watched object holds the first arena's slabs alive by one block.
    bool gone = false;
    RefPtr<Watched> watched;
    {
        BlockArena::Scope scope(first.get());
        watched = adoptRef(new Watched(gone));
    }
    EXPECT_EQ(first->GetLiveBlocks(), 11u);
    BlockArena* held = first.get();
    {
        BlockArena::ReleaseBatch outer;
        for (int i = 0; i < 5; ++i)
            BlockArena::Free(ofFirst[i]);
        {
            BlockArena::ReleaseBatch inner;
            BlockArena::Free(ofFirst[5]);
        }
        // Still counted in the batch.
        EXPECT_EQ(held->GetLiveBlocks(), 11u);
        BlockArena::Free(ofSecond[0]);
        EXPECT_EQ(held->GetLiveBlocks(), 5u);
        EXPECT_EQ(second->GetLiveBlocks(), 4u);
        BlockArena::Free(ofSecond[1]);
    }
    EXPECT_EQ(second->GetLiveBlocks(), 2u);
    BlockArena::Free(ofSecond[2]);
    EXPECT_EQ(second->GetLiveBlocks(), 1u);
    {
        Ref<BlockArena> let = std::move(first);
    }
    EXPECT_EQ(held->RefCount(), 1u);
    {
        BlockArena::ReleaseBatch batch;
        for (int i = 6; i < 10; ++i)
            BlockArena::Free(ofFirst[i]);
        watched = nullptr;
        EXPECT_TRUE(gone);
        // The blocks' reference still holds the arena.
        EXPECT_EQ(held->RefCount(), 1u);
        EXPECT_EQ(held->GetLiveBlocks(), 5u);
    }
    BlockArena::Free(ofSecond[3]);
    EXPECT_EQ(second->GetLiveBlocks(), 0u);
    EXPECT_EQ(second->RefCount(), 1u);
}

// The build's choice reaches the arena: plain blocks where the address
// sanitizer watches.
TEST(BlockArena, TheSanitizerBuildKeepsPlainBlocks)
{
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_FALSE(BlockArena::CutsSlabsByDefault());
    EXPECT_FALSE(BlockArena::Create()->CutsSlabs());
#else
    GTEST_SKIP() << "not a sanitizer build";
#endif
}

// An arena's slabs outlive it for the next arena, until they are asked
// back: then every one goes, and arenas after it cut fresh ones.
TEST(BlockArena, KeptSlabsGoBackWhenAsked)
{
    BlockArena::ReleaseKeptSlabs();
    size_t slabBytes = 0;
    {
        Ref<BlockArena> arena = BlockArena::Create(true);
        BlockArena::Scope scope(arena.get());
        for (int i = 0; i < 100; ++i)
            BlockArena::Free(BlockArena::Allocate(BlockArena::kLargestCut));
        slabBytes = arena->GetSlabBytes();
    }
    ASSERT_GT(slabBytes, 100 * BlockArena::kLargestCut);
    EXPECT_EQ(BlockArena::ReleaseKeptSlabs(), slabBytes);
    EXPECT_EQ(BlockArena::ReleaseKeptSlabs(), 0u);
    Ref<BlockArena> after = BlockArena::Create(true);
    BlockArena::Scope scope(after.get());
    void* block = BlockArena::Allocate(40);
    std::memset(block, 0x5A, 40);
    EXPECT_EQ(after->GetLiveBlocks(), 1u);
    BlockArena::Free(block);
}
