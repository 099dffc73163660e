/*
 * Serves small blocks from per-size free lists, falling back to carving the current slab, all
 * under one mutex. Free pushes a block onto the list that Allocate pops first, so the latest freed
 * block of a size is the next one handed out.
 */
#include "Platform/Foundation/PooledBlocks.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace kelmo {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
#else
constexpr bool kPooling = true;
#endif

constexpr size_t kGrain = 8;
constexpr size_t kSlabBytes = 64 * 1024;

// The link lives inside the freed block itself, so a grain must be large enough to hold a pointer.
struct FreeBlock {
    FreeBlock* next;
};

// One list per size in grains; slabs are carved front to back.
struct BlockLists {
    std::mutex lock;
    // Indexed by grain count: 128 / 8 + 1 gives 17 entries, and entry 0 stays empty because size 0
    // never reaches the lists.
    FreeBlock* free[PooledBlocks::kLargest / kGrain + 1] = {};
    uint8_t* carve = nullptr;
    size_t carveLeft = 0;
    std::vector<void*> slabs;
};

BlockLists& Lists()
{
    // Left at process end: blocks may be freed by static destructors.
    static BlockLists* lists = new BlockLists();
    return *lists;
}

// Rounds up: 20 bytes give 27 / 8 = 3 grains, a 24-byte block.
constexpr size_t Grains(size_t size)
{
    return (size + kGrain - 1) / kGrain;
}

} // namespace

void* PooledBlocks::Allocate(size_t size)
{
    if (!kPooling || size == 0 || size > kLargest)
        return ::operator new(size);
    const size_t grains = Grains(size);
    const size_t bytes = grains * kGrain;
    BlockLists& lists = Lists();
    std::lock_guard<std::mutex> hold(lists.lock);
    if (FreeBlock* block = lists.free[grains]) {
        lists.free[grains] = block->next;
        return block;
    }
    if (lists.carveLeft < bytes) {
        // The rest of the old slab goes to waste: at most one largest block.
        void* slab = ::operator new(kSlabBytes);
        lists.slabs.push_back(slab);
        lists.carve = static_cast<uint8_t*>(slab);
        lists.carveLeft = kSlabBytes;
    }
    void* block = lists.carve;
    lists.carve += bytes;
    lists.carveLeft -= bytes;
    return block;
}

void PooledBlocks::Free(void* p, size_t size) noexcept
{
    if (!p)
        return;
    // Must stay the same test as in Allocate, or a block would go back to the wrong allocator.
    if (!kPooling || size == 0 || size > kLargest) {
        ::operator delete(p);
        return;
    }
    BlockLists& lists = Lists();
    std::lock_guard<std::mutex> hold(lists.lock);
    auto* block = static_cast<FreeBlock*>(p);
    block->next = lists.free[Grains(size)];
    lists.free[Grains(size)] = block;
}

} // namespace kelmo
