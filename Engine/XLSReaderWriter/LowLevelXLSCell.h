#pragma once

// The back-end record of one model cell read from (or written to) an XLS
// worksheet: the place of its value record in the sheet's cell table. The
// model takes the cell's value from it on first use. The record is looked
// up at each use: the cell table holds its cells by value.

#include "Engine/Spreadsheet/LowLevelCell.h"

namespace kelmo {

class Worksheet;
class XLSCell;

class LowLevelXLSCell final : public LowLevelCell {
public:
    static Ref<LowLevelXLSCell> Create(LowLevelWorksheet* worksheet, Cell* cell, uint16_t col, uint16_t row)
    {
        return adoptRef(new LowLevelXLSCell(worksheet, cell, col, row));
    }

    RefPtr<LowLevelCell> Clone(Cell* cell) const override;
    bool IsFormula() const override;
    FormulaInfo* GetFormulaInfo() const override;
    RefPtr<String> GetTextValue() const override;
    void SetupCellFromLowLevelCell() override;
    // A formula cell's model content: its formula text parsed by the
    // model's grammar; a formula without one keeps the result the file
    // stores as a constant.
    void SetupCellFromLowLevelFormula() override;
    RefPtr<Cell> CreateStoredResultCell() const override;
    // A LabelSst's shared string's formatting runs.
    RefPtr<CellTextRuns> GetTextRuns() const override;

    // The record (borrowed; valid until its row next changes), or none.
    const XLSCell* GetXLSCell() const;
    uint16_t GetCol() const { return m_col; }
    uint16_t GetRow() const { return m_row; }
    // A structural edit moved the record with its model cell.
    void SetPosition(uint16_t col, uint16_t row)
    {
        m_col = col;
        m_row = row;
    }
    // The workbook's structural edits so far, for a formula cell: each one
    // may have moved the formula's references.
    uint32_t GetFormulaUpdateCount() const override;

private:
    bool TakeFormula(FormulaInfo& info, Worksheet& sheet);
    // The formula decoded from its tokens without the text road; false
    // when they do not decode (the cell keeps its stored result).
    bool TakeDecodedFormula(Worksheet& sheet);
    LowLevelXLSCell(LowLevelWorksheet* worksheet, Cell* cell, uint16_t col, uint16_t row)
        : LowLevelCell(worksheet, cell),
          m_col(col),
          m_row(row)
    {
    }

    uint16_t m_col;
    uint16_t m_row;
};

} // namespace kelmo
