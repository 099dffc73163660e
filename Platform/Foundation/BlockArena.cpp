#include "Platform/Foundation/BlockArena.h"

#include <algorithm>
#include <new>

#ifndef KELMO_RECORD_ARENA
#define KELMO_RECORD_ARENA 1
#endif

namespace kelmo {

namespace {

// Each block starts with the arena it was cut from (null for a heap block),
// padded to keep the block itself aligned as operator new's are.
constexpr size_t kBlockPrefix = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
static_assert(kBlockPrefix >= sizeof(BlockArena*));
constexpr size_t kFirstSlab = 64 * 1024;
constexpr size_t kLargestSlab = 4 * 1024 * 1024;

thread_local BlockArena* t_blockArena = nullptr;

constexpr size_t RoundedToPrefix(size_t size)
{
    return (size + kBlockPrefix - 1) / kBlockPrefix * kBlockPrefix;
}

BlockArena** PrefixOf(void* block)
{
    return static_cast<BlockArena**>(static_cast<void*>(static_cast<uint8_t*>(block) - kBlockPrefix));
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
    for (void* slab : m_slabs)
        ::operator delete(slab);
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
        size_t size = m_slabs.empty() ? kFirstSlab : std::min(kLargestSlab, 2 * m_slabBytes);
        m_slabs.reserve(m_slabs.size() + 1);
        m_pCarve = static_cast<uint8_t*>(::operator new(size));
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
