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

// Most records are a few dozen bytes: padding each to 16 would cost a
// fifth of a large deck's records, so blocks are cut in steps of 8.
static_assert(BlockArena::kAlignment == sizeof(BlockArena*) && alignof(std::max_align_t) >= BlockArena::kAlignment);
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

std::vector<std::pair<void*, size_t>> TakeKeptSlabs() noexcept
{
    KeptSlabs& kept = Kept();
    std::lock_guard<std::mutex> hold(kept.lock);
    kept.bytes = 0;
    return std::exchange(kept.slabs, {});
}

// Blocks a scope may cut before it takes the count again.
constexpr size_t kCredit = 4096;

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

size_t BlockArena::ReleaseKeptSlabs() noexcept
{
    size_t bytes = 0;
    for (const auto& [slab, size] : TakeKeptSlabs()) {
        ::operator delete(slab);
        bytes += size;
    }
    return bytes;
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

constinit thread_local BlockArena* BlockArena::t_pCutting = nullptr;
constinit thread_local BlockArena* BlockArena::t_pBatchArena = nullptr;
constinit thread_local size_t BlockArena::t_batchBlocks = 0;
constinit thread_local uint32_t BlockArena::t_releaseDepth = 0;

BlockArena::Scope::Scope(BlockArena* arena) noexcept : m_pPrevious(t_pCutting)
{
    t_pCutting = arena && arena->m_bCutsSlabs ? arena : nullptr;
}

BlockArena::Scope::~Scope()
{
    // The credit goes back unless the scope around this one cuts from the
    // same arena.
    if (t_pCutting && t_pCutting != m_pPrevious)
        t_pCutting->ReturnCredit();
    t_pCutting = m_pPrevious;
}

void BlockArena::NewSlab(size_t bytes)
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
    if (m_credit == 0) {
        // The blocks hold the arena from the first taken to the last freed.
        if (m_blocks.fetch_add(kCredit, std::memory_order_relaxed) == 0)
            ref();
        m_credit = kCredit;
    }
}

void BlockArena::ReturnCredit() noexcept
{
    size_t credit = m_credit;
    m_credit = 0;
    if (credit)
        ReleaseBlocks(credit);
}

void BlockArena::ReleaseBlocks(size_t count) noexcept
{
    if (m_blocks.fetch_sub(count, std::memory_order_acq_rel) == count)
        deref();
}

void* BlockArena::AllocateSlowly(size_t size)
{
    BlockArena* arena = t_pCutting;
    if (arena && size <= kLargestCut) {
        size_t bytes = CutBytes(size);
        arena->NewSlab(bytes);
        return arena->Cut(bytes);
    }
    if (size > SIZE_MAX - kBlockPrefix)
        throw std::bad_alloc();
    auto* block = static_cast<uint8_t*>(::operator new(kBlockPrefix + size));
    *static_cast<BlockArena**>(static_cast<void*>(block)) = nullptr;
    return block + kBlockPrefix;
}

void BlockArena::FreeSlowly(void* p, BlockArena* arena) noexcept
{
    if (!arena) {
        ::operator delete(static_cast<uint8_t*>(p) - kBlockPrefix);
        return;
    }
    if (t_releaseDepth == 0) {
        arena->ReleaseBlocks(1);
        return;
    }
    // Another arena's blocks in the same release: the first's go back now.
    if (t_pBatchArena)
        EndBatch();
    t_pBatchArena = arena;
    t_batchBlocks = 1;
}

void BlockArena::EndBatch() noexcept
{
    BlockArena* arena = t_pBatchArena;
    size_t count = t_batchBlocks;
    t_pBatchArena = nullptr;
    t_batchBlocks = 0;
    arena->ReleaseBlocks(count);
}

} // namespace kelmo
