#pragma once

// The memory of the XML tree's small objects (tags, attributes and their
// arrays): a parsed part makes one or more of them per element, millions for
// a large worksheet, so they come from 64 KiB slabs of equal-sized blocks
// instead of one heap block each. A slab goes back to the heap when its last
// block is freed, so a freed tree gives its memory back.
//
// One lock guards the pool: trees may be freed on another thread than the
// one that read them.

#include <cstddef>

namespace kelmo {

class XMLNodePool {
public:
    XMLNodePool() = delete;

    // Sizes up to kMaxSize; larger ones go to the heap.
    static constexpr size_t kMaxSize = 128;
    static void* Allocate(size_t size);
    static void Free(void* block, size_t size) noexcept;
    // Slabs held now (for tests): each size class keeps its current slab.
    static size_t GetSlabCount();
};

// Allocation of each of these classes through the pool, for the tree's classes. Under
// the address sanitizer each object keeps its own heap block, so that a use
// after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define KELMO_XML_POOLED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELMO_XML_POOLED
#endif
#endif
#ifndef KELMO_XML_POOLED
#define KELMO_XML_POOLED                                                                                               \
    static void* operator new(size_t size)                                                                             \
    {                                                                                                                  \
        return ::kelmo::XMLNodePool::Allocate(size);                                                                   \
    }                                                                                                                  \
    static void operator delete(void* block, size_t size) noexcept                                                     \
    {                                                                                                                  \
        ::kelmo::XMLNodePool::Free(block, size);                                                                       \
    }
#endif

} // namespace kelmo
