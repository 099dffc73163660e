#pragma once

// A set of unsigned indexes kept as sorted, disjoint, non-touching ranges,
// so a range of any length costs one entry ("every paragraph" is the range
// from 0 of length 0x7FFFFFFF). Ends are computed in 64 bits: no range
// wraps past the top of the 32-bit index space.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kelmo {

class IndexSet {
public:
    struct Range {
        uint64_t start = 0; // first index
        uint64_t end = 0; // one past the last
        bool operator==(const Range&) const = default;
    };

    IndexSet() = default;
    IndexSet(uint64_t start, uint64_t length) { addIndexesInRange(start, length); }

    bool containsIndex(uint64_t index) const
    {
        auto it = std::upper_bound(m_ranges.begin(), m_ranges.end(), index,
            [](uint64_t value, const Range& range) { return value < range.start; });
        return it != m_ranges.begin() && index < std::prev(it)->end;
    }
    void addIndex(uint64_t index) { addIndexesInRange(index, 1); }
    void removeIndex(uint64_t index) { removeIndexesInRange(index, 1); }

    void addIndexesInRange(uint64_t start, uint64_t length)
    {
        if (length == 0)
            return;
        const uint64_t end = length > kMaxEnd - std::min(start, kMaxEnd) ? kMaxEnd : start + length;
        if (start >= end)
            return;
        Range merged { start, end };
        std::vector<Range> out;
        out.reserve(m_ranges.size() + 1);
        bool placed = false;
        for (const Range& range : m_ranges) {
            if (range.end < merged.start) {
                out.push_back(range);
            } else if (merged.end < range.start) {
                if (!placed) {
                    out.push_back(merged);
                    placed = true;
                }
                out.push_back(range);
            } else {
                merged.start = std::min(merged.start, range.start);
                merged.end = std::max(merged.end, range.end);
            }
        }
        if (!placed)
            out.push_back(merged);
        m_ranges = std::move(out);
    }

    void removeIndexesInRange(uint64_t start, uint64_t length)
    {
        if (length == 0)
            return;
        const uint64_t end = length > kMaxEnd - std::min(start, kMaxEnd) ? kMaxEnd : start + length;
        if (start >= end)
            return;
        std::vector<Range> out;
        out.reserve(m_ranges.size() + 1);
        for (const Range& range : m_ranges) {
            if (range.end <= start || range.start >= end) {
                out.push_back(range);
                continue;
            }
            if (range.start < start)
                out.push_back({ range.start, start });
            if (range.end > end)
                out.push_back({ end, range.end });
        }
        m_ranges = std::move(out);
    }

    // The number of indexes held.
    uint64_t count() const
    {
        uint64_t n = 0;
        for (const Range& range : m_ranges)
            n += range.end - range.start;
        return n;
    }
    bool empty() const { return m_ranges.empty(); }
    const std::vector<Range>& ranges() const { return m_ranges; }
    bool operator==(const IndexSet&) const = default;

    // Indexes live below 2^32 (+ one past the last).
    static constexpr uint64_t kMaxEnd = uint64_t(1) << 32;

private:
    std::vector<Range> m_ranges;
};

} // namespace kelmo
