/*
 * Hands out small blocks from 64 KiB slabs, with one size class per 16 bytes, and passes larger or
 * zero sizes to the global heap. Each class allocates from its current slab; when that is full it
 * takes a listed slab with free blocks, and only then a new one. Free finds the slab from the
 * block's address and either keeps, lists or releases it. One spin lock guards all classes and the
 * slab count.
 */
#include "Engine/Base/XML/XMLNodePool.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace kelmo {

namespace {

// 64 KiB slabs, aligned to their size so a block finds its slab by masking
// its address.
constexpr size_t kSlabSize = 64 * 1024;
constexpr size_t kGranule = 16;
constexpr size_t kClassCount = XMLNodePool::kMaxSize / kGranule;

// The link is stored inside the freed block itself, so free blocks need no extra memory; the
// smallest block, 16 bytes, has room for it.
struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass;

struct Slab {
    SizeClass* owner;
    // Links in the owner's list of slabs that have free blocks (the current
    // slab is not in it).
    Slab* previous;
    Slab* next;
    FreeBlock* freeBlocks;
    uint32_t live;
    // Offset of the first block never handed out.
    uint32_t untouched;
    bool listed;
};

// Rounded up to the granule so that the first block, and each one after it, starts on a 16-byte
// boundary.
constexpr size_t kHeaderSize = (sizeof(Slab) + kGranule - 1) / kGranule * kGranule;

struct SizeClass {
    size_t blockSize = 0;
    Slab* current = nullptr;
    Slab* withFree = nullptr;
};

struct Pool {
    std::atomic_flag busy = ATOMIC_FLAG_INIT;
    SizeClass classes[kClassCount];
    size_t slabs = 0;

    Pool()
    {
        for (size_t i = 0; i < kClassCount; ++i)
            classes[i].blockSize = (i + 1) * kGranule;
    }
};

// Never destroyed: blocks may be freed while the program exits.
Pool& ThePool()
{
    static Pool* const pool = new Pool();
    return *pool;
}

// Holds the pool's lock for a scope, so it is also released when Allocate throws. The lock is not
// recursive: taking it twice on one thread would spin forever.
class Locked {
public:
    explicit Locked(Pool& pool) : m_pool(pool)
    {
        while (m_pool.busy.test_and_set(std::memory_order_acquire)) { }
    }
    ~Locked() { m_pool.busy.clear(std::memory_order_release); }

private:
    Pool& m_pool;
};

void Link(SizeClass& owner, Slab* slab)
{
    slab->previous = nullptr;
    slab->next = owner.withFree;
    if (owner.withFree)
        owner.withFree->previous = slab;
    owner.withFree = slab;
    slab->listed = true;
}

void Unlink(SizeClass& owner, Slab* slab)
{
    if (slab->previous)
        slab->previous->next = slab->next;
    else
        owner.withFree = slab->next;
    if (slab->next)
        slab->next->previous = slab->previous;
    slab->listed = false;
}

bool IsFull(const SizeClass& owner, const Slab* slab)
{
    // Full means that no freed block waits and the untouched tail is too short for one more block.
    return !slab->freeBlocks && slab->untouched + owner.blockSize > kSlabSize;
}

} // namespace

void* XMLNodePool::Allocate(size_t size)
{
    if (size > kMaxSize || size == 0)
        return ::operator new(size);
    Pool& pool = ThePool();
    // Sizes 1 to 16 give class 0, and 17 to 32 give class 1.
    SizeClass& owner = pool.classes[(size - 1) / kGranule];
    Locked locked(pool);
    Slab* slab = owner.current;
    if (!slab || IsFull(owner, slab)) {
        if (owner.withFree) {
            slab = owner.withFree;
            Unlink(owner, slab);
        } else {
            slab = static_cast<Slab*>(std::aligned_alloc(kSlabSize, kSlabSize));
            if (!slab)
                throw std::bad_alloc();
            ++pool.slabs;
            *slab = Slab { &owner, nullptr, nullptr, nullptr, 0, static_cast<uint32_t>(kHeaderSize), false };
        }
        // A full current slab is in no list until one of its blocks is freed.
        owner.current = slab;
    }
    void* block;
    // Freed blocks are reused before the untouched tail is cut further.
    if (slab->freeBlocks) {
        block = slab->freeBlocks;
        slab->freeBlocks = slab->freeBlocks->next;
    } else {
        block = reinterpret_cast<char*>(slab) + slab->untouched;
        slab->untouched += static_cast<uint32_t>(owner.blockSize);
    }
    ++slab->live;
    return block;
}

void XMLNodePool::Free(void* block, size_t size) noexcept
{
    if (!block)
        return;
    // The size must be the one given to Allocate, since it alone tells a heap block from a slab
    // block.
    if (size > kMaxSize || size == 0) {
        ::operator delete(block);
        return;
    }
    Pool& pool = ThePool();
    // Clearing the low 16 bits gives the slab's start: 0x52340 becomes 0x50000.
    auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(block) & ~(uintptr_t(kSlabSize) - 1));
    Locked locked(pool);
    SizeClass& owner = *slab->owner;
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = slab->freeBlocks;
    slab->freeBlocks = freed;
    --slab->live;
    // The current slab stays even when empty, so alternating one allocation and one free does not
    // create and release a slab each time.
    if (slab == owner.current)
        return;
    if (!slab->live) {
        if (slab->listed)
            Unlink(owner, slab);
        std::free(slab);
        --pool.slabs;
    } else if (!slab->listed) {
        // The first block freed in a full, retired slab makes it available to Allocate again.
        Link(owner, slab);
    }
}

size_t XMLNodePool::GetSlabCount()
{
    Pool& pool = ThePool();
    Locked locked(pool);
    return pool.slabs;
}

} // namespace kelmo
