#pragma once

// An index over the contents of one of the workbook's format lists, so
// finding the first format that matches a changed copy costs a hash probe
// and a few Match calls, not a walk of thousands of formats.
//
// Formats are bucketed by a key of attributes that any two matching formats
// share (which components are present, whether borders are drawn, the
// font's main settings, the fill colour, alignment, locked flag). Candidates
// in a bucket are kept in list order and confirmed with Match, so the
// answer is the one a walk of the list would give. Entries appended to the
// list are picked up on the next look-up; any other change must call
// Invalidate.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kelmo {

class CellFormat;
class MutableCellFormat;

class CellFormatIndex final {
public:
    CellFormat* FindFirstMatch(const std::vector<RefPtr<CellFormat>>& list, const MutableCellFormat& format);
    CellFormat* FindFirstMatch(const std::vector<RefPtr<CellFormat>>& list, const CellFormat& format);
    void Invalidate();

    static uint64_t KeyOf(const MutableCellFormat& format);
    static uint64_t KeyOf(const CellFormat& format);

private:
    void CatchUp(const std::vector<RefPtr<CellFormat>>& list);
    template <typename Format> CellFormat* Find(const std::vector<RefPtr<CellFormat>>& list, const Format& format);

    std::unordered_map<uint64_t, std::vector<uint32_t>> m_buckets;
    size_t m_indexed = 0;
};

} // namespace kelmo
