#include "Engine/Base/Helpers/PlatformHelper.h"

#include "Engine/Base/Helpers/QuickSortRange.h"
#include "Platform/Foundation/Exception.h"
#include "Platform/Foundation/Null.h"

#include <cstring>
#include <vector>

namespace kelmo {

namespace {

template <typename T>
void MoveUnits(T* destination, uint32_t destinationOffset, const T* source, uint32_t sourceOffset, uint32_t count)
{
    if (!count)
        return;
    std::memmove(destination + destinationOffset, source + sourceOffset, size_t(count) * sizeof(T));
}

template <typename T> void ZeroUnits(T* buffer, uint32_t count)
{
    if (!count)
        return;
    std::memset(buffer, 0, size_t(count) * sizeof(T));
}

int32_t CompareBytes(const void* first, const void* second, size_t count)
{
    if (!count)
        return 0;
    int r = std::memcmp(first, second, count);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

} // namespace

void PlatformHelper::MemCpy(void* destination, const void* source, uint32_t count)
{
    MoveUnits(static_cast<uint8_t*>(destination), 0, static_cast<const uint8_t*>(source), 0, count);
}

void PlatformHelper::MemCpyEx(
    void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset, uint32_t count)
{
    MoveUnits(static_cast<uint8_t*>(destination), destinationOffset, static_cast<const uint8_t*>(source), sourceOffset,
        count);
}

void PlatformHelper::MemCpyChars(
    void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset, uint32_t count)
{
    MemCpyEx(destination, destinationOffset, source, sourceOffset, count);
}

void PlatformHelper::MemCpyTChars(
    char16_t* destination, uint32_t destinationOffset, const char16_t* source, uint32_t sourceOffset, uint32_t count)
{
    MoveUnits(destination, destinationOffset, source, sourceOffset, count);
}

void PlatformHelper::MemCpyShorts(
    int16_t* destination, uint32_t destinationOffset, const int16_t* source, uint32_t sourceOffset, uint32_t count)
{
    MoveUnits(destination, destinationOffset, source, sourceOffset, count);
}

void PlatformHelper::MemCpyUShorts(
    uint16_t* destination, uint32_t destinationOffset, const uint16_t* source, uint32_t sourceOffset, uint32_t count)
{
    MoveUnits(destination, destinationOffset, source, sourceOffset, count);
}

void PlatformHelper::MemCpyLongs(
    int32_t* destination, uint32_t destinationOffset, const int32_t* source, uint32_t sourceOffset, uint32_t count)
{
    MoveUnits(destination, destinationOffset, source, sourceOffset, count);
}

void PlatformHelper::MemCpyULongs(
    uint32_t* destination, uint32_t destinationOffset, const uint32_t* source, uint32_t sourceOffset, uint32_t count)
{
    MoveUnits(destination, destinationOffset, source, sourceOffset, count);
}

void PlatformHelper::MemSetBytes(void* buffer, uint32_t offset, uint32_t count)
{
    if (!count)
        return;
    ZeroUnits(static_cast<uint8_t*>(buffer) + offset, count);
}

void PlatformHelper::MemSetTChars(char16_t* buffer, uint32_t count)
{
    ZeroUnits(buffer, count);
}
void PlatformHelper::MemSetUShorts(uint16_t* buffer, uint32_t count)
{
    ZeroUnits(buffer, count);
}
void PlatformHelper::MemSetULongs(uint32_t* buffer, uint32_t count)
{
    ZeroUnits(buffer, count);
}

int32_t PlatformHelper::MemCmp(const void* first, const void* second, uint32_t count)
{
    return CompareBytes(first, second, count);
}

int32_t PlatformHelper::MemCmpChars(const void* first, const void* second, uint32_t count)
{
    return CompareBytes(first, second, count);
}

int32_t PlatformHelper::MemCmpTChars(const char16_t* first, const char16_t* second, uint32_t count)
{
    return CompareBytes(first, second, size_t(count) * 2);
}

void PlatformHelper::QuickSortArray(
    const Array* objects, uint32_t* indexes, SortHelper* comparator, uint32_t low, uint32_t high)
{
    if (high <= low || !objects || !indexes || !comparator)
        return;
    uint32_t count = objects->Count();
    for (uint32_t k = low;; ++k) {
        if (indexes[k] >= count)
            EngineException::RaiseRange("sort index outside the object array");
        if (k == high)
            break;
    }
    // The engine's one quicksort (QuickSortRange.h) over the entries; the
    // pivot is an entry, so the comparator is asked Compare(element, pivot).
    const std::vector<RefPtr<Object>>& elements = objects->Elements();
    Object* null = Null::Get();
    auto objectAt = [&elements, null](uint32_t index) {
        Object* object = elements[index].get();
        return object == null ? nullptr : object;
    };
    QuickSort::SortRange(indexes, low, high,
        [comparator, &objectAt](uint32_t a, uint32_t b) { return comparator->Compare(objectAt(a), objectAt(b)); });
}

} // namespace kelmo
