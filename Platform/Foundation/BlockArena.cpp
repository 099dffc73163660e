#include "Platform/Foundation/BlockArena.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>

#ifndef KELMO_RECORD_ARENA
#define KELMO_RECORD_ARENA 1
#endif

namespace kelmo {

namespace {

// Each block starts with the arena it was cut from (null for a heap block);
// blocks are cut in steps of the prefix, so each is aligned to 8 bytes.
// Most records are a few dozen bytes: padding each to 16 would cost a
// fifth of a large deck's records.
constexpr size_t kBlockPrefix = BlockArena::kAlignment;
static_assert(kBlockPrefix == sizeof(BlockArena*) && alignof(std::max_align_t) >= kBlockPrefix);
constexpr size_t kFirstSlab = 64 * 1024;
constexpr size_t kLargestSlab = 4 * 1024 * 1024;

// Slabs of arenas gone, kept for the next (up to kKeptSlabBytes in all):
// a reader that reads deck after deck would otherwise map and fault in
// fresh pages for each, and each large free makes the general allocator
// gather its small freed blocks.
constexpr size_t kKeptSlabBytes = 16 * 1024 * 1024;

struct KeptSlabs {
    std::mutex lock;
    std::vector<std::pair<void*, size_t>> slabs;
    size_t bytes = 0;
};

KeptSlabs& Kept()
{
    // Left at process end: arenas may be released by static destructors.
    static KeptSlabs* kept = new KeptSlabs();
    return *kept;
}

void* TakeSlab(size_t size)
{
    KeptSlabs& kept = Kept();
    {
        std::lock_guard<std::mutex> hold(kept.lock);
        for (size_t i = 0; i < kept.slabs.size(); ++i) {
            if (kept.slabs[i].second == size) {
                void* slab = kept.slabs[i].first;
                kept.slabs[i] = kept.slabs.back();
                kept.slabs.pop_back();
                kept.bytes -= size;
                return slab;
            }
        }
    }
    return ::operator new(size);
}

void GiveBackSlab(void* slab, size_t size) noexcept
{
    KeptSlabs& kept = Kept();
    {
        std::lock_guard<std::mutex> hold(kept.lock);
        if (kept.bytes + size <= kKeptSlabBytes) {
            try {
                kept.slabs.emplace_back(slab, size);
                kept.bytes += size;
                return;
            } catch (const std::bad_alloc&) {
            }
        }
    }
    ::operator delete(slab);
}

thread_local BlockArena* t_blockArena = nullptr;

constexpr size_t RoundedToPrefix(size_t size)
{
    return (size + kBlockPrefix - 1) / kBlockPrefix * kBlockPrefix;
}

BlockArena** PrefixOf(void* block)
{
    return static_cast<BlockArena**>(static_cast<void*>(static_cast<uint8_t*>(block) - kBlockPrefix));
}

// Each slab is twice the size of all before it, up to the largest.
size_t BlockArenaSlabSize(size_t bytesBefore)
{
    return bytesBefore == 0 ? kFirstSlab : std::min(kLargestSlab, 2 * bytesBefore);
}

} // namespace

Ref<BlockArena> BlockArena::Create()
{
    return Create(CutsSlabsByDefault());
}

bool BlockArena::CutsSlabsByDefault() noexcept
{
    return KELMO_RECORD_ARENA != 0;
}

BlockArena::~BlockArena()
{
    size_t before = 0;
    for (void* slab : m_slabs) {
        size_t size = BlockArenaSlabSize(before);
        GiveBackSlab(slab, size);
        before += size;
    }
}

BlockArena::Scope::Scope(BlockArena* arena) noexcept : m_pPrevious(t_blockArena)
{
    t_blockArena = arena;
}

BlockArena::Scope::~Scope()
{
    t_blockArena = m_pPrevious;
}

void* BlockArena::Cut(size_t bytes)
{
    if (m_carveLeft < bytes) {
        // Slabs double, so a large read makes few; the rest of the old one
        // (less than a largest block) goes unused.
        size_t size = BlockArenaSlabSize(m_slabBytes);
        m_slabs.reserve(m_slabs.size() + 1);
        m_pCarve = static_cast<uint8_t*>(TakeSlab(size));
        m_slabs.push_back(m_pCarve);
        m_carveLeft = size;
        m_slabBytes += size;
    }
    void* block = m_pCarve;
    m_pCarve += bytes;
    m_carveLeft -= bytes;
    return block;
}

void* BlockArena::Allocate(size_t size)
{
    BlockArena* arena = t_blockArena;
    uint8_t* block;
    if (arena && arena->m_bCutsSlabs && size <= kLargestCut) {
        block = static_cast<uint8_t*>(arena->Cut(kBlockPrefix + RoundedToPrefix(size)));
        arena->ref();
    } else {
        if (size > SIZE_MAX - kBlockPrefix)
            throw std::bad_alloc();
        block = static_cast<uint8_t*>(::operator new(kBlockPrefix + size));
        arena = nullptr;
    }
    *static_cast<BlockArena**>(static_cast<void*>(block)) = arena;
    return block + kBlockPrefix;
}

void BlockArena::Free(void* p) noexcept
{
    if (!p)
        return;
    BlockArena** prefix = PrefixOf(p);
    if (BlockArena* arena = *prefix)
        arena->deref();
    else
        ::operator delete(prefix);
}

} // namespace kelmo
