#pragma once

// The allocation guard for the engine's raw buffers: a failed allocation
// raises EngineException "Out of memory" instead of answering null.

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace kelmo {

// A block of size bytes from the C allocator, released with std::free.
// Raises "Out of memory" when the allocator fails or the size is one no
// allocator can satisfy. A size of 0 still answers a distinct block.
void* malloc_safe(size_t size);

// Owner of a block from malloc_safe: frees it with std::free.
struct MallocFree {
    void operator()(void* block) const noexcept { std::free(block); }
};
template <typename T> using MallocPtr = std::unique_ptr<T, MallocFree>;

} // namespace kelmo
