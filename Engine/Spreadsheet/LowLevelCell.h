#pragma once

// The back-end's record of one cell. Every operation answers a neutral value
// here; a file back-end overrides what it stores. The model takes a cell's
// value from it on first access, and its formula again whenever the
// back-end's formula update count for the cell has changed.

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellTextRuns.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class FormulaInfo;
class LowLevelWorksheet;

class LowLevelCell : public Object {
public:
    // A new record for the same stored cell serving the given model cell
    // (this one's cell when none), owned by the caller; none here.
    virtual RefPtr<LowLevelCell> Clone(Cell*) const { return nullptr; }
    virtual bool IsFormula() const { return false; }
    // The stored formula record, borrowed, or none.
    virtual FormulaInfo* GetFormulaInfo() const { return nullptr; }
    // The stored text, owned by the caller, or none.
    virtual RefPtr<String> GetTextValue() const { return nullptr; }
    virtual uint32_t GetFormulaUpdateCount() const { return 0; }
    // Puts the stored value (or formula) into the model cell.
    virtual void SetupCellFromLowLevelCell() { }
    // Puts the stored formula into the model cell again.
    virtual void SetupCellFromLowLevelFormula() { }
    // The result the file stores for a formula cell, as a free cell of the
    // model cell's sheet, place and format (owned by the caller); none when
    // the back-end keeps no result or the cell holds no formula.
    virtual RefPtr<Cell> CreateStoredResultCell() const { return nullptr; }
    // The formatted runs of the text the record stores (shared by the
    // cells that show the same stored text); none for plain text or any
    // other value.
    virtual RefPtr<CellTextRuns> GetTextRuns() const { return nullptr; }

    // The update count the cell last took its content at (first, where it
    // packs beside the object's count: a record per cell of a sheet).
    uint32_t m_ulCachedFormulaUpdateCount = 0;
    LowLevelWorksheet* m_pLowLevelWorksheet;
    Cell* m_pCell;

protected:
    LowLevelCell(LowLevelWorksheet* worksheet, Cell* cell) : m_pLowLevelWorksheet(worksheet), m_pCell(cell) { }
};

} // namespace kelmo
