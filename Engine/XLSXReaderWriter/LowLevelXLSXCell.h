#pragma once

// The back-end record of one model cell read from (or written to) an XLSX
// worksheet part: its "c" element. The model takes the cell's value from it
// on first use, and the formula again when the record's update count moved
// (the package rewrote the formula's references).

#include "Engine/Spreadsheet/LowLevelCell.h"
#include "Engine/XLSX/XLSXCell.h"

namespace kelmo {

class LowLevelXLSXCell final : public LowLevelCell {
public:
    // record is kept (one reference).
    static Ref<LowLevelXLSXCell> Create(LowLevelWorksheet* worksheet, Cell* cell, XLSXCell* record)
    {
        return adoptRef(new LowLevelXLSXCell(worksheet, cell, record));
    }

    RefPtr<LowLevelCell> Clone(Cell* cell) const override;
    bool IsFormula() const override;
    FormulaInfo* GetFormulaInfo() const override;
    RefPtr<String> GetTextValue() const override;
    uint32_t GetFormulaUpdateCount() const override;
    void SetupCellFromLowLevelCell() override;
    void SetupCellFromLowLevelFormula() override;

    XLSXCell* GetXLSXCell() const { return m_pXLSXCell.get(); }

    // The record's "v" typed by "t"; a cell an array formula covers stores
    // its part of the result too.
    RefPtr<Cell> CreateStoredResultCell() const override;

private:
    LowLevelXLSXCell(LowLevelWorksheet* worksheet, Cell* cell, XLSXCell* record);

    RefPtr<XLSXCell> m_pXLSXCell;
};

} // namespace kelmo
