#include "Engine/Base/XML/XMLArena.h"

#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KELMO_XML_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define KELMO_XML_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace kelmo {

namespace {

// The nodes released in the innermost teardown scope of this thread, not yet
// subtracted from their arena.
struct TeardownBatch {
    XMLArena* arena = nullptr;
    uint64_t count = 0;
    uint32_t depth = 0;
};

thread_local TeardownBatch t_teardown;

constexpr size_t RoundUp(size_t size)
{
    return (size + XMLArena::kAlignment - 1) & ~(XMLArena::kAlignment - 1);
}

// Each chunk starts with its arena, padded to the alignment.
constexpr size_t kChunkHeader = RoundUp(sizeof(XMLArena*));

} // namespace

XMLArena* XMLArena::Create()
{
    return new XMLArena();
}

XMLArena::~XMLArena()
{
    // Freed items are poisoned (XMLItem::FreeItem); the heap clears that
    // when it reuses a block, but a mapping given back keeps its poison for
    // whatever is mapped there next.
    for (const ByteBlock& slab : m_mappedSlabs)
        KELMO_XML_UNPOISON(slab.Bytes(), slab.Length());
    for (void* slab : m_slabs)
        std::free(slab);
    for (void* block : m_largeBlocks)
        std::free(block);
}

void XMLArena::ReleaseCount(uint64_t count) noexcept
{
    if (m_uiCount.fetch_sub(count, std::memory_order_acq_rel) == count)
        delete this;
}

void XMLArena::ReleaseNode(XMLArena* arena) noexcept
{
    TeardownBatch& batch = t_teardown;
    if (!batch.depth) {
        arena->ReleaseCount(1);
        return;
    }
    if (batch.arena != arena) {
        if (batch.arena)
            batch.arena->ReleaseCount(batch.count);
        batch.arena = arena;
        batch.count = 0;
    }
    ++batch.count;
}

XMLArena::BuildScope::~BuildScope()
{
    if (!m_pArena || --m_pArena->m_uiBuildDepth)
        return;
    m_pArena->m_uiCount.fetch_add(m_pArena->m_uiPending, std::memory_order_relaxed);
    m_pArena->m_uiPending = 0;
}

XMLArena::TeardownScope::TeardownScope() noexcept
{
    ++t_teardown.depth;
}

XMLArena::TeardownScope::~TeardownScope()
{
    TeardownBatch& batch = t_teardown;
    if (--batch.depth)
        return;
    if (batch.arena)
        batch.arena->ReleaseCount(batch.count);
    batch.arena = nullptr;
    batch.count = 0;
}

namespace {

// A heap block (aligned to alignment, a power of two that divides size, when
// given) listed for release with the arena; a failed listing frees it.
void* MallocListed(std::vector<void*>& list, size_t size, size_t alignment = 0)
{
    void* block = alignment ? std::aligned_alloc(alignment, size) : std::malloc(size);
    if (!block)
        EngineException::RaiseOutOfMemory();
    try {
        list.push_back(block);
    } catch (...) {
        std::free(block);
        throw;
    }
    return block;
}

} // namespace

void* XMLArena::AllocateInChunk(size_t size)
{
    size = RoundUp(size);
    if (static_cast<size_t>(m_pLimit - m_pCursor) < size) {
        if (m_pLimit == m_pSlabEnd) {
            // A new slab, twice the last.
            size_t slabs = m_slabs.size() + m_mappedSlabs.size();
            size_t slabSize = std::min(kChunkSize << std::min<size_t>(slabs, 16), kMaxSlabSize);
            if (slabSize >= kMappedSlabFrom) {
                // A mapping of whole 2 MiB pages, its own size: the system
                // aligns it to them, so to the chunk size too; otherwise its
                // first partial chunk goes unused. No page is faulted in
                // beyond the slab.
                ByteBlock block = ByteBlock::Allocate(slabSize);
                if (!block.Bytes())
                    EngineException::RaiseOutOfMemory();
                auto base = reinterpret_cast<uintptr_t>(block.Bytes());
                auto first = (base + kChunkSize - 1) & ~static_cast<uintptr_t>(kChunkSize - 1);
                m_pLimit = reinterpret_cast<char*>(first);
                m_pSlabEnd = m_pLimit + ((base + slabSize - first) & ~static_cast<uintptr_t>(kChunkSize - 1));
                m_mappedSlabs.push_back(std::move(block));
                m_uiReservedBytes += slabSize;
            } else {
                // A heap block aligned to the chunk size: the heap keeps what
                // lies before it for other blocks, where a block with room to
                // align in would leave a chunk's worth unused in every slab.
                void* slab = MallocListed(m_slabs, slabSize, kChunkSize);
                m_pLimit = static_cast<char*>(slab);
                m_pSlabEnd = m_pLimit + slabSize;
                m_uiReservedBytes += slabSize;
            }
        }
        char* chunk = m_pLimit;
        *reinterpret_cast<XMLArena**>(chunk) = this;
        m_pCursor = chunk + kChunkHeader;
        m_pLimit = chunk + kChunkSize;
    }
    void* block = m_pCursor;
    m_pCursor += size;
    return block;
}

void* XMLArena::AllocateNode(size_t size)
{
    void* block = AllocateInChunk(size);
    if (m_uiBuildDepth)
        ++m_uiPending;
    else
        m_uiCount.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void* XMLArena::AllocateBytes(size_t size)
{
    // Small blocks share the chunks; a large one would waste the rest of one.
    if (size <= kChunkSize / 8)
        return AllocateInChunk(size);
    void* block = MallocListed(m_largeBlocks, size);
    m_uiReservedBytes += size;
    return block;
}

void XMLArena::AdoptBlock(ByteBlock&& block)
{
    size_t size = block.Length();
    m_adoptedBlocks.push_back(std::move(block));
    m_uiReservedBytes += size;
}

void XMLArena::AdoptBlock(void* block, size_t size)
{
    try {
        m_largeBlocks.push_back(block);
    } catch (...) {
        std::free(block);
        throw;
    }
    m_uiReservedBytes += size;
}

} // namespace kelmo
