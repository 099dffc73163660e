#pragma once

// The formula cells of a rectangle of one sheet, kept by the workbook for
// the walk that looks for cycles before a formula evaluates. That walk
// needs only the formulas a range covers (a plain value reads nothing and
// closes no cycle); listing every cell of the range for every formula
// reading it made a column of n formulas over an n-row range cost n
// squared. An area's list is made once and dropped with the cells it
// covers (an edit meeting it) or with any cache clear.

#include "Platform/Foundation/Object.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kelmo {

class Cell;
class Worksheet;

class AreaFormulaCells {
public:
    // Cells held over all areas; past this the lists are dropped before a
    // new one is made.
    static constexpr size_t kMaxCells = size_t(1) << 22;

    // The formula cells that exist in the rectangle (corners inclusive),
    // row by row; the generation is the workbook's cache generation, and a
    // change of it drops every list first.
    const std::vector<RefPtr<Cell>>& For(
        Worksheet* sheet, int32_t col1, int32_t row1, int32_t col2, int32_t row2, uint32_t generation);

    // The cells of the rectangle changed: lists of areas meeting it go.
    void CellsChanged(Worksheet* sheet, int32_t col1, int32_t row1, int32_t col2, int32_t row2);
    void Clear();
    size_t GetAreaCount() const { return m_areas.size(); }

private:
    struct AreaKey {
        Worksheet* sheet;
        int32_t col1;
        int32_t row1;
        int32_t col2;
        int32_t row2;
        bool operator==(const AreaKey&) const = default;
    };
    struct AreaKeyHash {
        size_t operator()(const AreaKey& key) const;
    };

    std::unordered_map<AreaKey, std::vector<RefPtr<Cell>>, AreaKeyHash> m_areas;
    size_t m_uiCells = 0;
    uint32_t m_uiGeneration = 0;
};

} // namespace kelmo
