#pragma once

// The back-end record of one model cell read from (or written to) an XLSX
// worksheet part: its "c" element. The model takes the cell's value from it
// on first use, and the formula again when the record's update count moved
// (the package rewrote the formula's references).

#include "Engine/Spreadsheet/Formula/CellContentBase.h"
#include "Engine/Spreadsheet/LowLevelCell.h"
#include "Engine/XLSX/XLSXCell.h"
#include "Platform/Foundation/PooledBlocks.h"

namespace kelmo {

class LowLevelXLSXCell final : public LowLevelCell {
public:
    // One per cell: blocks without the general allocator's header.
    static void* operator new(size_t size) { return PooledBlocks::Allocate(size); }
    static void operator delete(void* p, size_t size) noexcept { PooledBlocks::Free(p, size); }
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
    // The runs of a rich shared string (made once per entry) or inline
    // string, over the text the cell shows of it.
    RefPtr<CellTextRuns> GetTextRuns() const override;

    // A shared formula's follower, columns and rows away from its master's
    // record: the master's parsed form (parsed once and kept on its
    // formula) copied with its relative parts moved; none where that could
    // differ from moving the text and parsing it, or the master holds no
    // formula.
    static RefPtr<CellContentBase> MoveMasterForm(XLSXCell& master, Worksheet& sheet, int32_t columns, int32_t rows);
    // The same follower through the text: the master's text with its
    // relative parts moved (#REF! for a part moved off the sheet), parsed;
    // none when the master holds no text.
    static RefPtr<Cell> ParseMovedMasterText(
        XLSXCell& master, Worksheet& sheet, const Cell& target, int32_t columns, int32_t rows);

private:
    // The cell set up from a formula text of its own (array: an array
    // formula's master).
    void SetupFromFormulaText(const String* text, bool array);
    LowLevelXLSXCell(LowLevelWorksheet* worksheet, Cell* cell, XLSXCell* record);

    RefPtr<XLSXCell> m_pXLSXCell;
};

} // namespace kelmo
