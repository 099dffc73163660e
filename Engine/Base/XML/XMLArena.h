#pragma once

// The memory of one document's tree: its UTF-16 text, the tags and
// attributes the reader makes from it and their sub-tag and attribute lists
// come from 4 KiB chunks handed out front to back, so a parse makes no heap
// block per node and takes no lock, and the whole tree goes back to the heap
// chunk by chunk.
//
// An arena lives while its document or any node made in it does: the count
// is one for the document plus one per live node. A node that outlives its
// document (a removed sub-tree, a tag given to another document, a clone)
// keeps the text its slices point into alive that way. Lists and text are
// not counted; they go with the arena.
//
// Allocation is not locked: a tree is built and edited on one thread at a
// time. Releases are atomic, so a tree may be freed on another thread.

#include "Platform/Foundation/Data.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelmo {

class XMLArena {
public:
    // A new arena with the document's count; its chunks are made on demand.
    static XMLArena* Create();
    XMLArena(const XMLArena&) = delete;
    XMLArena& operator=(const XMLArena&) = delete;

    // Chunks are this size and aligned to it, so a node finds its arena from
    // its own address. They are cut from slabs that double up to
    // kMaxSlabSize: a small document (a part's relationships, a short slide)
    // takes one small heap block, a large one few large ones (aligned
    // allocation of each chunk would cost the heap a block of twice the
    // size, or a mapping, per chunk).
    static constexpr size_t kChunkSize = 4 * 1024;
    static constexpr size_t kMaxSlabSize = 4 * 1024 * 1024;
    static constexpr size_t kMappedSlabFrom = 1024 * 1024;
    // Blocks are aligned to this (the tree's classes need no more).
    static constexpr size_t kAlignment = alignof(void*);

    // A node's memory; the node counts toward the arena's life until
    // ReleaseNode. Sizes up to kMaxNodeSize.
    static constexpr size_t kMaxNodeSize = 256;
    void* AllocateNode(size_t size);
    // A list's or text's memory, freed with the arena; never freed alone.
    void* AllocateBytes(size_t size);
    // Takes a std::malloc block (the document's text), freed with the arena.
    void AdoptBlock(void* block, size_t size);
    // The same for a block (the document's text in 2 MiB pages).
    void AdoptBlock(ByteBlock&& block);
    // The arena of a node made by AllocateNode.
    static XMLArena* Of(const void* node) noexcept
    {
        auto chunk = reinterpret_cast<uintptr_t>(node) & ~static_cast<uintptr_t>(kChunkSize - 1);
        return *reinterpret_cast<XMLArena* const*>(chunk);
    }

    // The document's hold, and a node's, given up; the last frees the arena.
    void Release() noexcept { ReleaseCount(1); }
    // A node is gone (see TeardownScope).
    static void ReleaseNode(XMLArena* arena) noexcept;
    // A node whose construction failed, on the thread that allocated it.
    void ForgetNode() noexcept
    {
        if (m_uiBuildDepth)
            --m_uiPending;
        else
            ReleaseCount(1);
    }

    // Within a build scope node counts are gathered without atomics and
    // added when the scope ends: nothing made in the scope may be freed
    // before then (the reader holds the only reference to what it builds).
    class BuildScope {
    public:
        explicit BuildScope(XMLArena* arena) noexcept : m_pArena(arena)
        {
            if (m_pArena)
                ++m_pArena->m_uiBuildDepth;
        }
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        XMLArena* m_pArena;
    };

    // Within a teardown scope (on this thread) the nodes released are
    // counted per arena and subtracted in one step when the scope ends.
    class TeardownScope {
    public:
        TeardownScope() noexcept;
        ~TeardownScope();
        TeardownScope(const TeardownScope&) = delete;
        TeardownScope& operator=(const TeardownScope&) = delete;
    };

    // Heap held now (chunks, large blocks), for tests and benchmarks.
    size_t GetReservedBytes() const noexcept { return m_uiReservedBytes; }

private:
    XMLArena() = default;
    ~XMLArena();
    void ReleaseCount(uint64_t count) noexcept;
    void* AllocateInChunk(size_t size);

    std::atomic<uint64_t> m_uiCount { 1 };
    uint64_t m_uiPending = 0; // nodes made in the current build scope
    uint32_t m_uiBuildDepth = 0;
    char* m_pCursor = nullptr; // the free part of the current chunk
    char* m_pLimit = nullptr;
    char* m_pSlabEnd = nullptr; // the end of the current slab's chunks
    size_t m_uiReservedBytes = 0;
    std::vector<void*> m_slabs; // heap slabs
    // Slabs from kMappedSlabFrom on: mappings of their own in 2 MiB pages,
    // so a large tree takes one page fault per 2 MiB, not per 4 KiB.
    std::vector<ByteBlock> m_mappedSlabs;
    std::vector<ByteBlock> m_adoptedBlocks;
    std::vector<void*> m_largeBlocks;
};

} // namespace kelmo
