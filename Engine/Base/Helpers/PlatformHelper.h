#pragma once

// Memory operations on typed buffers at offsets, and the quicksort of an
// index permutation. Offsets and counts are in the buffer's element unit;
// every copy is overlap-safe and a count of 0 touches nothing. No bounds
// checks: callers pass ranges inside their buffers.

#include "Engine/Base/Helpers/SortHelper.h"
#include "Platform/Foundation/Array.h"

#include <cstdint>

namespace kelmo {

class PlatformHelper final {
public:
    PlatformHelper() = delete;

    static void MemCpy(void* destination, const void* source, uint32_t count);
    static void MemCpyEx(
        void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset, uint32_t count);
    static void MemCpyChars(
        void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset, uint32_t count);
    static void MemCpyTChars(char16_t* destination, uint32_t destinationOffset, const char16_t* source,
        uint32_t sourceOffset, uint32_t count);
    static void MemCpyShorts(
        int16_t* destination, uint32_t destinationOffset, const int16_t* source, uint32_t sourceOffset, uint32_t count);
    static void MemCpyUShorts(uint16_t* destination, uint32_t destinationOffset, const uint16_t* source,
        uint32_t sourceOffset, uint32_t count);
    static void MemCpyLongs(
        int32_t* destination, uint32_t destinationOffset, const int32_t* source, uint32_t sourceOffset, uint32_t count);
    static void MemCpyULongs(uint32_t* destination, uint32_t destinationOffset, const uint32_t* source,
        uint32_t sourceOffset, uint32_t count);

    // Zero fills: MemSetBytes at a byte offset, the others from the start.
    static void MemSetBytes(void* buffer, uint32_t offset, uint32_t count);
    static void MemSetTChars(char16_t* buffer, uint32_t count);
    static void MemSetUShorts(uint16_t* buffer, uint32_t count);
    static void MemSetULongs(uint32_t* buffer, uint32_t count);

    // Byte-wise comparison: 0 when equal, otherwise -1 or 1 as the first
    // differing byte pair (unsigned) orders. MemCmpTChars compares the
    // 2 * count bytes of count code units the same way.
    static int32_t MemCmp(const void* first, const void* second, uint32_t count);
    static int32_t MemCmpChars(const void* first, const void* second, uint32_t count);
    static int32_t MemCmpTChars(const char16_t* first, const char16_t* second, uint32_t count);

    // Sorts indexes[low..high] (both inclusive), entries that index objects,
    // so that the objects they name come in the comparator's order; the
    // objects are not moved. Not stable. The comparator is asked
    // Compare(element, pivot) while partitioning. Every index in the range
    // must be below objects->Count() (kRangeError otherwise); a null
    // comparator finds everything equal.
    static void QuickSortArray(
        const Array* objects, uint32_t* indexes, SortHelper* comparator, uint32_t low, uint32_t high);
};

} // namespace kelmo
