#pragma once

// Slide tables edited as steps of the deck's undo history. Each step writes
// the table frame in the slide's package, then the model's table is read
// again from what was written, so the slide shows what the file holds; the
// step keeps the frame as it stood before and after, and undo puts it back
// whole (a new table is taken out). A deck without a package that keeps
// tables refuses with a reason and changes nothing.

#include "Engine/Presentation/PresentationMirror.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelmo {

class KelmoTable;
class Slide;

// The cells one step edits.
class PresentationTableCells {
public:
    PresentationTableCells(PresentationPPTXMirror& mirror, Object& part, Object& frame, std::vector<uint32_t> columns)
        : m_mirror(mirror),
          m_part(part),
          m_frame(frame),
          m_columns(std::move(columns))
    {
    }
    uint32_t rows() const { return static_cast<uint32_t>(m_columns.size()); }
    // Cells in the row, counting those merged away; 0 past the last row.
    uint32_t columns(uint32_t row) const { return row < m_columns.size() ? m_columns[row] : 0; }
    // False when the cell is not there.
    bool edit(const PresentationTableCellEdit& edit) { return m_mirror.EditTableCell(&m_part, &m_frame, edit); }

private:
    PresentationPPTXMirror& m_mirror;
    Object& m_part;
    Object& m_frame;
    std::vector<uint32_t> m_columns;
};

class PresentationTableEdits {
public:
    PresentationTableEdits() = delete;
    // The edits of a step; false (with the reason) undoes what they wrote.
    using Edits = std::function<bool(PresentationTableCells&, std::string* reason)>;

    // A new table of rows × columns empty cells on the slide, in the
    // rectangle (inches), with the edits, as one step; the model's new table
    // (borrowed: the slide holds it), none with the reason.
    static KelmoTable* InsertTable(Slide& slide, uint32_t rows, uint32_t columns, double left, double top, double width,
        double height, const Edits& edits, std::string* reason);
    // The slide's table edited as one step; the model's table read again
    // (the one given is gone from the slide), none with the reason and the
    // table unchanged.
    static KelmoTable* EditTable(Slide& slide, KelmoTable& table, const Edits& edits, std::string* reason);
    // The table's cells per row, as its model holds them.
    static std::vector<uint32_t> CellCounts(const KelmoTable& table);
};

} // namespace kelmo
