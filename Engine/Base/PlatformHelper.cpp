#include "Engine/Base/PlatformHelper.h"

#include "Platform/Foundation/Exception.h"
#include "Platform/Foundation/Null.h"

#include <bit>
#include <cstring>
#include <utility>

namespace kelmo {

namespace {

template<typename T>
void MoveUnits(T* destination, uint32_t destinationOffset, const T* source, uint32_t sourceOffset, uint32_t count)
{
    if (!count)
        return;
    std::memmove(destination + destinationOffset, source + sourceOffset, size_t(count) * sizeof(T));
}

template<typename T>
void ZeroUnits(T* buffer, uint32_t count)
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

// The quicksort of an index permutation. Each partition step takes the entry
// at the low end as pivot and asks Compare(element, pivot); an element equal
// to the pivot stops both scans, so runs of equal elements split evenly.
// Against inputs that defeat a fixed pivot (presorted, reversed) a median of
// samples across the range is moved to the low end first; the smaller side
// is sorted by recursion and the larger by the loop (stack depth at most
// log2 n); and a range that keeps splitting badly is finished by heapsort,
// so the worst case stays n log n. Small ranges are finished by insertion.
class IndexSorter {
public:
    IndexSorter(const Array& objects, uint32_t* indexes, SortHelper& comparator)
        : m_elements(objects.Elements())
        , m_indexes(indexes)
        , m_comparator(comparator)
        , m_null(Null::Get())
    {
    }

    void Sort(int64_t low, int64_t high)
    {
        uint64_t n = uint64_t(high - low + 1);
        Sort(low, high, 2 * (static_cast<int>(std::bit_width(n)) - 1));
    }

private:
    // Ranges this small are finished by insertion.
    static constexpr int64_t kInsertionCutoff = 16;
    // Ranges longer than this take their pivot from nine samples.
    static constexpr int64_t kNintherThreshold = 128;

    Object* ObjectAt(int64_t entry) const
    {
        Object* object = m_elements[m_indexes[entry]].get();
        return object == m_null ? nullptr : object;
    }
    int32_t CompareEntries(int64_t a, int64_t b) { return m_comparator.Compare(ObjectAt(a), ObjectAt(b)); }
    void Exchange(int64_t a, int64_t b) { std::swap(m_indexes[a], m_indexes[b]); }

    void Sort(int64_t low, int64_t high, int depthBudget)
    {
        while (high - low + 1 > kInsertionCutoff) {
            if (depthBudget-- <= 0) {
                HeapSort(low, high);
                return;
            }
            MoveMedianToLow(low, high);
            int64_t j = Partition(low, high);
            if (j - low < high - j) {
                Sort(low, j - 1, depthBudget);
                low = j + 1;
            } else {
                Sort(j + 1, high, depthBudget);
                high = j - 1;
            }
        }
        InsertionSort(low, high);
    }

    // Orders the entries a, b, c so that b holds their median.
    void SortThree(int64_t a, int64_t b, int64_t c)
    {
        if (CompareEntries(b, a) < 0)
            Exchange(b, a);
        if (CompareEntries(c, b) < 0) {
            Exchange(c, b);
            if (CompareEntries(b, a) < 0)
                Exchange(b, a);
        }
    }

    // The pivot: the median of the second, middle and last entries, or for a
    // long range the median of three such medians spread over it. The first
    // entry is left out of the samples because a partition ends by moving
    // its last small entry to the front: a sorted run comes back as the
    // rotation [k, 1, 2, ... k-1], whose first entry is its largest.
    void MoveMedianToLow(int64_t low, int64_t high)
    {
        int64_t n = high - low + 1;
        int64_t middle = low + n / 2;
        if (n > kNintherThreshold) {
            int64_t step = n / 8;
            SortThree(low + 1, low + step, low + 2 * step);
            SortThree(middle - step, middle, middle + step);
            SortThree(high - 2 * step, high - step, high);
            SortThree(low + step, middle, high - step);
        } else {
            SortThree(low + 1, middle, high);
        }
        Exchange(low, middle);
    }

    int64_t Partition(int64_t low, int64_t high)
    {
        Object* pivot = ObjectAt(low);
        int64_t i = low;
        int64_t j = high + 1;
        for (;;) {
            ++i;
            while (i < high && m_comparator.Compare(ObjectAt(i), pivot) < 0)
                ++i;
            --j;
            while (j > low && m_comparator.Compare(ObjectAt(j), pivot) > 0)
                --j;
            if (j <= i)
                break;
            Exchange(i, j);
        }
        Exchange(low, j);
        return j;
    }

    void InsertionSort(int64_t low, int64_t high)
    {
        for (int64_t k = low + 1; k <= high; ++k) {
            uint32_t entry = m_indexes[k];
            Object* object = ObjectAt(k);
            int64_t m = k;
            while (m > low && m_comparator.Compare(ObjectAt(m - 1), object) > 0) {
                m_indexes[m] = m_indexes[m - 1];
                --m;
            }
            m_indexes[m] = entry;
        }
    }

    void HeapSort(int64_t low, int64_t high)
    {
        int64_t n = high - low + 1;
        for (int64_t root = n / 2 - 1; root >= 0; --root)
            SiftDown(low, root, n);
        for (int64_t end = n - 1; end > 0; --end) {
            Exchange(low, low + end);
            SiftDown(low, 0, end);
        }
    }

    void SiftDown(int64_t base, int64_t root, int64_t n)
    {
        for (;;) {
            int64_t child = 2 * root + 1;
            if (child >= n)
                return;
            if (child + 1 < n && CompareEntries(base + child, base + child + 1) < 0)
                ++child;
            if (CompareEntries(base + root, base + child) >= 0)
                return;
            Exchange(base + root, base + child);
            root = child;
        }
    }

    const std::vector<RefPtr<Object>>& m_elements;
    uint32_t* m_indexes;
    SortHelper& m_comparator;
    Object* m_null;
};

} // namespace

void PlatformHelper::MemCpy(void* destination, const void* source, uint32_t count)
{
    MoveUnits(static_cast<uint8_t*>(destination), 0, static_cast<const uint8_t*>(source), 0, count);
}

void PlatformHelper::MemCpyEx(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset, uint32_t count)
{
    MoveUnits(static_cast<uint8_t*>(destination), destinationOffset, static_cast<const uint8_t*>(source), sourceOffset, count);
}

void PlatformHelper::MemCpyChars(void* destination, uint32_t destinationOffset, const void* source, uint32_t sourceOffset, uint32_t count)
{
    MemCpyEx(destination, destinationOffset, source, sourceOffset, count);
}

void PlatformHelper::MemCpyTChars(char16_t* destination, uint32_t destinationOffset, const char16_t* source, uint32_t sourceOffset, uint32_t count)
{
    MoveUnits(destination, destinationOffset, source, sourceOffset, count);
}

void PlatformHelper::MemCpyShorts(int16_t* destination, uint32_t destinationOffset, const int16_t* source, uint32_t sourceOffset, uint32_t count)
{
    MoveUnits(destination, destinationOffset, source, sourceOffset, count);
}

void PlatformHelper::MemCpyUShorts(uint16_t* destination, uint32_t destinationOffset, const uint16_t* source, uint32_t sourceOffset, uint32_t count)
{
    MoveUnits(destination, destinationOffset, source, sourceOffset, count);
}

void PlatformHelper::MemCpyLongs(int32_t* destination, uint32_t destinationOffset, const int32_t* source, uint32_t sourceOffset, uint32_t count)
{
    MoveUnits(destination, destinationOffset, source, sourceOffset, count);
}

void PlatformHelper::MemCpyULongs(uint32_t* destination, uint32_t destinationOffset, const uint32_t* source, uint32_t sourceOffset, uint32_t count)
{
    MoveUnits(destination, destinationOffset, source, sourceOffset, count);
}

void PlatformHelper::MemSetBytes(void* buffer, uint32_t offset, uint32_t count)
{
    if (!count)
        return;
    ZeroUnits(static_cast<uint8_t*>(buffer) + offset, count);
}

void PlatformHelper::MemSetTChars(char16_t* buffer, uint32_t count) { ZeroUnits(buffer, count); }
void PlatformHelper::MemSetUShorts(uint16_t* buffer, uint32_t count) { ZeroUnits(buffer, count); }
void PlatformHelper::MemSetULongs(uint32_t* buffer, uint32_t count) { ZeroUnits(buffer, count); }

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

void PlatformHelper::QuickSortArray(const Array* objects, uint32_t* indexes, SortHelper* comparator, uint32_t low, uint32_t high)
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
    IndexSorter(*objects, indexes, *comparator).Sort(low, high);
}

} // namespace kelmo
