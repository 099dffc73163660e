#pragma once

// In-place quicksort of an inclusive index range under a three-way
// comparison (negative, zero, positive), shared by the numeric sorts and the
// index sort of object arrays.
//
// The partition is the classic one: the pivot sits at the first position,
// the upward scan stops at an element not less than the pivot (never past
// the last), the downward scan at one not greater (never below the first),
// and the two are exchanged until the scans cross; elements equal to the
// pivot stop both scans, so runs of equal values split evenly. On top of it:
//   - the pivot is first swapped in from a median of samples across the
//     range, so presorted and reversed input split in halves;
//   - the smaller side is sorted by recursion and the larger by looping, so
//     the stack holds O(log n) frames whatever the input;
//   - a range still being split after 2·log2(n) rounds is heap-sorted, so no
//     input costs more than O(n log n) comparisons;
//   - short ranges are finished by insertion.
// Every scan is bounded by the range, so a comparator that is not a strict
// order (NaN, a faulty object comparator) gives some order but never reads
// outside [first, last]. The sort is not stable.

#include <cstddef>
#include <cstdint>
#include <utility>

namespace kelmo::QuickSort {

// Below this many elements a range is finished by insertion.
inline constexpr size_t kInsertionThreshold = 16;

template <typename T, typename Compare> void InsertionSortRange(T* values, size_t first, size_t last, Compare& compare)
{
    for (size_t i = first + 1; i <= last; ++i) {
        T value = std::move(values[i]);
        size_t j = i;
        while (j > first && compare(value, values[j - 1]) < 0) {
            values[j] = std::move(values[j - 1]);
            --j;
        }
        values[j] = std::move(value);
    }
}

template <typename T, typename Compare> void SiftDown(T* base, size_t root, size_t count, Compare& compare)
{
    for (;;) {
        size_t child = 2 * root + 1;
        if (child >= count)
            return;
        if (child + 1 < count && compare(base[child], base[child + 1]) < 0)
            ++child;
        if (compare(base[root], base[child]) >= 0)
            return;
        std::swap(base[root], base[child]);
        root = child;
    }
}

template <typename T, typename Compare> void HeapSortRange(T* values, size_t first, size_t last, Compare& compare)
{
    T* base = values + first;
    size_t count = last - first + 1;
    for (size_t i = count / 2; i-- > 0;)
        SiftDown(base, i, count, compare);
    for (size_t end = count - 1; end > 0; --end) {
        std::swap(base[0], base[end]);
        SiftDown(base, 0, end, compare);
    }
}

template <typename T, typename Compare> size_t MedianOfThree(T* values, size_t a, size_t b, size_t c, Compare& compare)
{
    if (compare(values[a], values[b]) < 0)
        return compare(values[b], values[c]) < 0 ? b : (compare(values[a], values[c]) < 0 ? c : a);
    return compare(values[a], values[c]) < 0 ? a : (compare(values[b], values[c]) < 0 ? c : b);
}

// Puts a pivot candidate at first: the median of three samples, or for long
// ranges the median of three such medians spread over the range. The first
// element is left out of the samples: a range whose largest element leads
// ("20 1 2 ... 19", what partitioning a reversed run leaves behind) would
// otherwise give the second largest as pivot, level after level.
template <typename T, typename Compare> void MoveMedianToFirst(T* values, size_t first, size_t last, Compare& compare)
{
    size_t middle = first + (last - first) / 2;
    size_t count = last - first + 1;
    size_t median;
    if (count > 128) {
        size_t s = count / 8;
        median = MedianOfThree(values, MedianOfThree(values, first + 1, first + 1 + s, first + 1 + 2 * s, compare),
            MedianOfThree(values, middle - s, middle, middle + s, compare),
            MedianOfThree(values, last - 2 * s, last - s, last, compare), compare);
    } else {
        median = MedianOfThree(values, first + 1, middle, last, compare);
    }
    std::swap(values[first], values[median]);
}

// Partitions [first, last] around the element at first; answers its final
// place j: nothing after j sorts before the pivot, nothing before j after it.
template <typename T, typename Compare> size_t PartitionRange(T* values, size_t first, size_t last, Compare& compare)
{
    const T pivot = values[first];
    size_t i = first;
    size_t j = last + 1;
    for (;;) {
        ++i;
        while (i < last && compare(values[i], pivot) < 0)
            ++i;
        --j;
        while (j > first && compare(values[j], pivot) > 0)
            --j;
        if (j <= i)
            break;
        std::swap(values[i], values[j]);
    }
    std::swap(values[first], values[j]);
    return j;
}

template <typename T, typename Compare>
void SortRangeWithBudget(T* values, size_t first, size_t last, Compare& compare, uint32_t budget)
{
    while (last > first) {
        if (last - first < kInsertionThreshold) {
            InsertionSortRange(values, first, last, compare);
            return;
        }
        if (budget == 0) {
            HeapSortRange(values, first, last, compare);
            return;
        }
        --budget;
        MoveMedianToFirst(values, first, last, compare);
        size_t j = PartitionRange(values, first, last, compare);
        if (j - first < last - j) {
            if (j > first)
                SortRangeWithBudget(values, first, j - 1, compare, budget);
            first = j + 1;
        } else {
            if (j < last)
                SortRangeWithBudget(values, j + 1, last, compare, budget);
            if (j == first)
                return;
            last = j - 1;
        }
    }
}

// Sorts values[first..last] (both inclusive); nothing when last <= first.
// compare(a, b) answers negative, zero or positive as a sorts before, equal
// to or after b.
template <typename T, typename Compare> void SortRange(T* values, size_t first, size_t last, Compare compare)
{
    if (!values || last <= first)
        return;
    uint32_t budget = 0;
    for (size_t n = last - first + 1; n > 1; n >>= 1)
        budget += 2;
    SortRangeWithBudget(values, first, last, compare, budget);
}

} // namespace kelmo::QuickSort
