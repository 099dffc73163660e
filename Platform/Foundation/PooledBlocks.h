#pragma once

// Small blocks of a few fixed sizes for the objects a sheet holds one of per
// cell (the cell, its context, its record and the link between them): carved
// from 64 KiB slabs and, once freed, kept on a free list of their size for
// the next. The general allocator gives every block a header of its own,
// which on a sheet of a few hundred thousand cells is megabytes. Slabs are
// never returned, only reused. Under the address sanitizer every block is
// the general allocator's, so misuse is still caught.
//
// A class takes its blocks from here by declaring
//     static void* operator new(size_t size) { return PooledBlocks::Allocate(size); }
//     static void operator delete(void* p, size_t size) { PooledBlocks::Free(p, size); }
// Sizes past kLargest go to the general allocator.

#include <cstddef>

namespace kelmo {

class PooledBlocks {
public:
    static constexpr size_t kLargest = 128;

    // Never null: throws std::bad_alloc as operator new does.
    static void* Allocate(size_t size);
    // p from Allocate(size) with the same size, or null.
    static void Free(void* p, size_t size) noexcept;
};

} // namespace kelmo
