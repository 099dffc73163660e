#pragma once

// Blocks for the many small objects one reader makes, such as the records
// of a document. While a Scope is open on a thread, the blocks that thread
// asks for are cut front to back from the arena's slabs and never given
// back one by one: the slabs go back together once the arena's holder and
// the last of its blocks have let go (each block holds the arena). The
// general allocator sorts and merges every small block freed, which for the
// tens of thousands of records of a large deck costs more than reading them.
//
// An arena of plain blocks (the build's default with KELMO_RECORD_ARENA
// off, as in the address sanitizer build) gives each block a heap block of
// its own, so a block used after it was freed is still caught. Blocks asked
// for with no Scope open, or larger than kLargestCut, are heap blocks too.
//
// A class takes its blocks from here by declaring
//     static void* operator new(size_t size) { return BlockArena::Allocate(size); }
//     static void* operator new(size_t, std::align_val_t) = delete;
//     static void operator delete(void* p) noexcept { BlockArena::Free(p); }
// Blocks are aligned to kAlignment (8) only: such a class and its
// subclasses hold no member aligned more strictly (no long double, no
// alignas); the deleted aligned form refuses an over-aligned one.

#include "Platform/Foundation/Object.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace kelmo {

class BlockArena final : public Object {
public:
    static constexpr size_t kLargestCut = 4096;
    static constexpr size_t kAlignment = 8;

    // Cutting slabs unless the build keeps plain blocks.
    static Ref<BlockArena> Create();
    static Ref<BlockArena> Create(bool cutsSlabs) { return adoptRef(new BlockArena(cutsSlabs)); }
    static bool CutsSlabsByDefault() noexcept;
    ~BlockArena() override;

    // Slabs of arenas gone are kept for the next arenas (up to 16 MB):
    // this gives them back to the system (on a low-memory warning, or
    // before a measure of what one read holds). The bytes given back.
    static size_t ReleaseKeptSlabs() noexcept;

    bool CutsSlabs() const noexcept { return m_bCutsSlabs; }
    // The slabs' bytes (0 for plain blocks).
    size_t GetSlabBytes() const noexcept { return m_slabBytes; }
    // Blocks cut and not yet freed, with no scope open on the arena (a
    // scope holds a count for the blocks it has still to cut).
    size_t GetLiveBlocks() const noexcept { return m_blocks.load(std::memory_order_acquire) - m_credit; }

    // The arena this thread's blocks come from until the scope closes (the
    // one open before it is restored then); null for the heap. The arena
    // must outlive the scope, and only one thread at a time may hold it
    // open (blocks may be freed from any thread).
    class Scope {
    public:
        explicit Scope(BlockArena* arena) noexcept;
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BlockArena* m_pPrevious;
    };

    // While one is open on a thread (a record's release opens one), the
    // blocks freed there to one arena are counted and handed back to it in
    // one step when the outermost closes: a tree's release frees tens of
    // thousands of blocks of one arena, and each hand-back is an atomic
    // step. The arena lives until then.
    class ReleaseBatch {
    public:
        ReleaseBatch() noexcept { ++t_releaseDepth; }
        ~ReleaseBatch()
        {
            if (--t_releaseDepth == 0 && t_pBatchArena)
                EndBatch();
        }
        ReleaseBatch(const ReleaseBatch&) = delete;
        ReleaseBatch& operator=(const ReleaseBatch&) = delete;
    };

    // Never null: throws std::bad_alloc as operator new does. Aligned to
    // kAlignment. A block cut from the open scope's slab is taken inline.
    [[gnu::always_inline]] static void* Allocate(size_t size)
    {
        BlockArena* arena = t_pCutting;
        if (arena && size <= kLargestCut) {
            size_t bytes = CutBytes(size);
            if (arena->m_carveLeft >= bytes && arena->m_credit)
                return arena->Cut(bytes);
        }
        return AllocateSlowly(size);
    }
    // p from Allocate, or null; from any thread.
    static void Free(void* p) noexcept
    {
        if (!p)
            return;
        BlockArena* arena = *static_cast<BlockArena**>(static_cast<void*>(static_cast<uint8_t*>(p) - kBlockPrefix));
        if (arena && arena == t_pBatchArena) {
            ++t_batchBlocks;
            return;
        }
        FreeSlowly(p, arena);
    }

    // Destroys a polymorphic object whose block came from Allocate and frees
    // the block, in a release batch (its children's blocks go back with it
    // in one step): for a class's destroying operator delete.
    template <typename T> static void DestroyInBatch(T* object) noexcept
    {
        ReleaseBatch batch;
        void* block = dynamic_cast<void*>(object);
        PrefetchAfter(block);
        object->~T();
        Free(block);
    }

    // Asks for the cache lines that follow a block about to be released:
    // a tree is released in about the order its blocks were cut, and
    // each release begins with an atomic step on the next block, which
    // waits for its line.
    static void PrefetchAfter(const void* block) noexcept
    {
        __builtin_prefetch(static_cast<const char*>(block) + 256, 1);
        __builtin_prefetch(static_cast<const char*>(block) + 512, 1);
    }

private:
    // Each block starts with the arena it was cut from (null for a heap
    // block); blocks are cut in steps of the prefix, so each is aligned to
    // 8 bytes.
    static constexpr size_t kBlockPrefix = kAlignment;

    explicit BlockArena(bool cutsSlabs) noexcept : m_bCutsSlabs(cutsSlabs) { }
    // The slab bytes a block of size takes, its prefix included.
    static constexpr size_t CutBytes(size_t size) noexcept
    {
        return kBlockPrefix + (size + kBlockPrefix - 1) / kBlockPrefix * kBlockPrefix;
    }
    // Cuts bytes from the slab, which has them and a credit left; the block
    // after its prefix.
    uint8_t* Cut(size_t bytes) noexcept
    {
        uint8_t* block = m_pCarve;
        m_pCarve += bytes;
        m_carveLeft -= bytes;
        --m_credit;
        *static_cast<BlockArena**>(static_cast<void*>(block)) = this;
        return block + kBlockPrefix;
    }
    static void* AllocateSlowly(size_t size);
    static void FreeSlowly(void* p, BlockArena* arena) noexcept;
    static void EndBatch() noexcept;
    void NewSlab(size_t bytes);
    // The blocks' count goes down by count; the last lets go of the arena.
    void ReleaseBlocks(size_t count) noexcept;
    void ReturnCredit() noexcept;

    // The open scope's arena when it cuts slabs, else null.
    static constinit thread_local BlockArena* t_pCutting;
    static constinit thread_local BlockArena* t_pBatchArena;
    static constinit thread_local size_t t_batchBlocks;
    static constinit thread_local uint32_t t_releaseDepth;

    bool m_bCutsSlabs;
    uint8_t* m_pCarve = nullptr;
    size_t m_carveLeft = 0;
    size_t m_slabBytes = 0;
    // Live blocks plus the credit: blocks the open scope may still cut
    // without touching the count, taken in advance many at a time. While
    // it is above 0 the blocks hold one reference to the arena.
    std::atomic<size_t> m_blocks { 0 };
    // Only the thread holding the arena open changes it.
    size_t m_credit = 0;
    std::vector<void*> m_slabs;
};

// A list's storage from the same blocks, so that the lists a record holds
// are cut with it while a read holds an arena open (and are heap blocks
// otherwise). The lists grow and shrink as std::vector's do; a block freed
// in a slab is not reused, so a reader gives such a list its exact size.
template <typename T> struct BlockAllocator {
    using value_type = T;

    BlockAllocator() noexcept = default;
    template <typename U> BlockAllocator(const BlockAllocator<U>&) noexcept { }

    T* allocate(size_t count)
    {
        static_assert(alignof(T) <= BlockArena::kAlignment, "blocks are aligned to 8 bytes only");
        if (count > SIZE_MAX / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(BlockArena::Allocate(count * sizeof(T)));
    }
    void deallocate(T* block, size_t) noexcept { BlockArena::Free(block); }

    template <typename U> bool operator==(const BlockAllocator<U>&) const noexcept { return true; }
};

template <typename T> using BlockVector = std::vector<T, BlockAllocator<T>>;

} // namespace kelmo
