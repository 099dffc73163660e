#pragma once

// One row of a sheet: its cells by column number and its own properties
// (height, hidden flag, default format).
//
// The cells are kept sparse: a slot array indexed by column would cost a
// row with one cell at column 16,383 sixteen thousand slots. The row keeps
// the occupied slots in column order beside its slot count, and answers
// exactly as a slot array would: empty slots read as null, the slot count
// includes empty slots up to the last one made, inserting and removing a
// slot moves the later slots.

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/SheetSizesEpoch.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace kelmo {

class CellFormat;
class MutableCellFormat;
class Worksheet;
class WorksheetRow;

// Makes a row's cells from what its file holds when the row is first asked
// for them, and again after a reader let them go: a sheet opened only to be
// read then holds its model cells a row at a time.
class WorksheetRowSource : public Object {
public:
    // Puts the cells into the row (WorksheetRow::PutMadeCell), in column
    // order, one per column.
    virtual void MakeCells(WorksheetRow& row) = 0;
};

class WorksheetRow final : public Object {
public:
    static Ref<WorksheetRow> Create(Worksheet* sheet, uint32_t capacity = 0)
    {
        return adoptRef(new WorksheetRow(sheet, capacity));
    }
    ~WorksheetRow() override;

    Worksheet* GetParentWorksheet() const { return m_pParentWorksheet; }
    double GetHeight() const { return m_Height; }
    void SetHeight(double height)
    {
        m_Height = height;
        SheetSizesEpoch::NoteChange();
    }
    bool GetCustomHeight() const { return m_CustomHeight; }
    void SetCustomHeight(bool custom) { m_CustomHeight = custom; }
    bool GetHidden() const { return m_Hidden; }
    void SetHidden(bool hidden)
    {
        m_Hidden = hidden;
        SheetSizesEpoch::NoteChange();
    }
    uint32_t GetDefaultFormatIndex() const { return m_DefaultFormatIndex; }
    void SetDefaultFormatIndex(uint32_t index) { m_DefaultFormatIndex = index; }
    uint32_t GetNewFormatIndex() const { return m_NewFormatIndex; }
    void SetNewFormatIndex(uint32_t index) { m_NewFormatIndex = index; }
    bool HasFormatting() const { return m_DefaultFormatIndex != 0xFFFFFFFF || m_NewFormatIndex != 0xFFFFFFFF; }

    // Slots, empty ones included. A row whose source has not made its cells
    // answers from the source's extent, making none.
    uint32_t GetCellCount() const { return Unmade() ? m_uiSourceSlots : m_uiSlotCount; }
    // The last slot that holds a cell, plus 1; 0 when none does.
    uint32_t GetActualCellCount() const
    {
        if (Unmade())
            return m_uiSourceSlots;
        return m_cells.empty() ? 0 : m_cells.back().first + 1;
    }
    // The number of cells held.
    uint32_t GetOccupiedCount() const
    {
        MakeCells();
        return uint32_t(m_cells.size());
    }
    // The cell, borrowed, or null.
    Cell* GetCell(int32_t col) const;
    // Stores the cell (null empties the slot), growing the slots to col.
    void SetCell(Cell* cell, int32_t col);
    // Inserts a slot at col (appends past the end), moving later slots right.
    void InsertCell(Cell* cell, int32_t col);
    // Replaces an existing slot's content.
    void ReplaceCell(int32_t col, Cell* cell);
    // Removes the slot, moving later slots left.
    void RemoveCell(int32_t col);
    // Room for count occupied slots in all, so a reader that knows its
    // row's cells grows the list once.
    void ReserveCells(uint32_t count)
    {
        OwnCells();
        m_cells.reserve(count);
    }
    // Drops the trailing empty slots.
    void TrimTrailingEmptySlots()
    {
        // A source's cells end at their last slot.
        if (!m_pSource)
            m_uiSlotCount = GetActualCellCount();
    }
    void Empty();

    // sheetshape (WorksheetRowStructure.cpp): inserts count empty slots at
    // col (nothing at or past the slot count), dropping slots pushed to or
    // past limit; removes up to count slots at col. Cells keep their
    // objects; the caller gives them their new positions.
    void InsertSlots(int32_t col, uint32_t count, uint32_t limit);
    void RemoveSlots(int32_t col, uint32_t count);

    // The occupied slots in column order (column, cell).
    const std::vector<std::pair<uint32_t, RefPtr<Cell>>>& GetOccupiedCells() const
    {
        MakeCells();
        return m_cells;
    }

    // The row's cells come from source when first asked for (a row holding
    // no cell yet); slots is the slot past the last cell it makes. Any change
    // to the slots makes them first and ends that: the row's cells are the
    // model's from then on.
    void SetSource(Ref<WorksheetRowSource> source, uint32_t slots);
    bool HasSource() const { return bool(m_pSource); }
    // Whether a row with a source holds its made cells.
    bool CellsMade() const { return m_bCellsMade; }
    // For the source: puts the cell at col, in its column's place; a second
    // cell for a column replaces the first.
    void PutMadeCell(int32_t col, Ref<Cell> cell);
    // The made cells go, to be made again when next asked for, when each is
    // as made (Cell::IsAsMade_); false, keeping them, otherwise.
    bool LetMadeCellsGo();

    // Gives the row a format: an equal file format's index (mirrored into the
    // back-end), else a new-list index.
    void SetFormat(Worksheet* sheet, int32_t row, MutableCellFormat* format);

private:
    WorksheetRow(Worksheet* sheet, uint32_t capacity) : m_pParentWorksheet(sheet)
    {
        if (capacity)
            m_cells.reserve(capacity);
    }
    std::vector<std::pair<uint32_t, RefPtr<Cell>>>::iterator Find(uint32_t col);
    std::vector<std::pair<uint32_t, RefPtr<Cell>>>::const_iterator Find(uint32_t col) const;
    // Reading: the source's cells made if not yet. Changing: made, and the
    // source dropped.
    bool Unmade() const { return m_pSource && !m_bCellsMade; }
    void MakeCells() const
    {
        if (Unmade())
            const_cast<WorksheetRow*>(this)->MakeSourceCells();
    }
    void MakeSourceCells();
    void OwnCells()
    {
        MakeCells();
        m_pSource = nullptr;
        m_bCellsMade = false;
    }

    Worksheet* m_pParentWorksheet;
    std::vector<std::pair<uint32_t, RefPtr<Cell>>> m_cells;
    RefPtr<WorksheetRowSource> m_pSource;
    uint32_t m_uiSlotCount = 0;
    uint32_t m_uiSourceSlots = 0;
    double m_Height = 0;
    bool m_CustomHeight = false;
    bool m_Hidden = false;
    bool m_bCellsMade = false;
    uint32_t m_DefaultFormatIndex = 0xFFFFFFFF;
    uint32_t m_NewFormatIndex = 0xFFFFFFFF;
};

} // namespace kelmo
