// Inserting and deleting rows, columns and blocks of cells; copying and
// moving cells, rows and columns within a sheet and between sheets.
//
// Counts and positions come from users and scripts: every end is computed
// in 64 bits and cut to the sheet's grid, so a count near INT_MAX neither
// wraps nor walks positions that hold nothing. Work is bounded by the cells
// the store holds, not by the size of the rectangle named.

#include "Engine/Spreadsheet/ConditionalFormats/CFRuleManager.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"

#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/Spreadsheet/Formula/ShiftReferencesContext.h"
#include "Engine/Spreadsheet/Tables/SpreadsheetTableStyleManager.h"

#include <algorithm>
#include <tuple>

namespace kelmo {

namespace {

using WorksheetPlacedCell = std::tuple<int32_t, int32_t, RefPtr<Cell>>; // row, col, cell

// The number of positions from first that fit in a grid of size slots.
int64_t WorksheetFitting(int64_t first, int64_t count, int64_t size)
{
    // A negative first gives 0 instead of being clamped, so callers treat such a position as
    // refused. With a grid of 100 slots, first 98 and count INT_MAX give min(2147483647, 2) = 2;
    // first 100 gives 0.
    if (first < 0 || first >= size || count <= 0)
        return 0;
    return std::min(count, size - first);
}

// Sorts row by row, column by column; of entries for one position the
// first added stays.
void WorksheetSortPlaced(std::vector<WorksheetPlacedCell>& entries)
{
    // The key leaves out the cell pointer, so a placed cell and an emptying of the same position
    // compare equal.
    auto at = [](const WorksheetPlacedCell& entry) { return std::make_pair(std::get<0>(entry), std::get<1>(entry)); };
    // The sort has to be stable: unique keeps the first entry of each run, and callers add cells
    // before emptyings so that the cell wins.
    std::stable_sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) { return at(a) < at(b); });
    entries.erase(
        std::unique(entries.begin(), entries.end(), [&](const auto& a, const auto& b) { return at(a) == at(b); }),
        entries.end());
}

} // namespace

// ---- Inserting and deleting rows and columns

void Worksheet::InsertRows(int32_t row, int32_t count)
{
    InternalCallsScope<Worksheet> scope(*this);
    if (!CheckInsertRowsArguments(row, count))
        return;
    // The undo step is created before the sheet changes, and with the count as asked; DoInsertRows
    // cuts the count to the grid only afterwards.
    CreateInsertRowsColsUndo(true, row, count);
    DoInsertRows(row, count);
}

// Follows InsertRows step for step; the false passed to the undo step selects columns where
// InsertRows passes true.
void Worksheet::InsertCols(int32_t col, int32_t count)
{
    InternalCallsScope<Worksheet> scope(*this);
    if (!CheckInsertColsArguments(col, count))
        return;
    CreateInsertRowsColsUndo(false, col, count);
    DoInsertCols(col, count);
}

void Worksheet::DeleteRows(int32_t row, int32_t count)
{
    InternalCallsScope<Worksheet> scope(*this);
    // A refused row deletion leaves at once, without an undo step and without marking the sheet
    // dirty.
    if (!CheckDeleteRowsArguments(row, count))
        return;
    CreateDeleteRowsColsUndo(true, row, count);
    DoDeleteRows(row, count);
}

void Worksheet::DeleteCols(int32_t col, int32_t count)
{
    InternalCallsScope<Worksheet> scope(*this);
    if (CheckDeleteColsArguments(col, count)) {
        // As with insertion, the undo step comes first, while the columns about to go still hold
        // their cells.
        CreateDeleteRowsColsUndo(false, col, count);
        DoDeleteCols(col, count);
    }
    // A refused column deletion still marks the document dirty.
    SetDirty();
    ClearCache();
}

// Collects positions created while an insertion is still running in the model. LowLevelInsertRows
// or LowLevelInsertCols drains the list after the back-end has shifted, and DoInsertRows and
// DoInsertCols clear what remains.
void Worksheet::QueueStructureCellMirror(int32_t col, int32_t row)
{
    // The pair is column first, the reverse of the row-first pairs that InsertCells collects.
    m_structureCellMirrors.push_back({ col, row });
}

// Runs an insertion without checks or undo. The model changes first, then the back-end, then the
// references in formulas, and the caches and conditional format rules are reset last, once cells
// and references agree.
void Worksheet::DoInsertRows(int32_t row, int32_t count)
{
    m_readLineFields.clear();
    // The back-end is told what the model inserted: no more than fits
    // below row.
    count = int32_t(WorksheetFitting(row, count, SpreadsheetLimits::kMaxSheetRows));
    // Formulas follow even an insertion below the last stored row: they
    // may point further down.
    if (count > 0) {
        // HighLevelInsertRows returns false when row lies past the last stored row. There is then
        // nothing to shift, and the back-end is not called.
        if (HighLevelInsertRows(row, count))
            LowLevelInsertRows(row, count);
        ShiftModelReferencesForStructure(true, row, count, true);
        ClearCache();
        ResetCFRules();
    }
    // Positions still queued here, for instance because the sheet has no back-end, must not leak
    // into the next insertion, where they would name cells that have since moved.
    m_structureCellMirrors.clear();
    SetDirty();
}

void Worksheet::DoInsertCols(int32_t col, int32_t count)
{
    m_readLineFields.clear();
    // The count is cut twice, by the room right of col and by GetMaxCols(). HighLevelInsertCols
    // repeats the same cut, so the two must be changed together or model and back-end shift by
    // different amounts.
    count = int32_t(std::min<int64_t>(WorksheetFitting(col, count, SpreadsheetLimits::kMaxSheetCols), GetMaxCols()));
    if (count > 0) {
        // A true result does not mean that cells moved: HighLevelInsertCols also returns true when
        // no row reaches col, and the back-end still shifts.
        if (HighLevelInsertCols(col, count))
            LowLevelInsertCols(col, count);
        ShiftModelReferencesForStructure(false, col, count, true);
        ClearCache();
        ResetCFRules();
    }
    m_structureCellMirrors.clear();
    SetDirty();
}

// Deletes without checks or undo. Unlike DoInsertRows it hands on the count uncut, and
// HighLevelDeleteRows limits it to the stored rows itself. The back-end and the references are
// shifted even when the model holds no row at that position.
void Worksheet::DoDeleteRows(int32_t row, int32_t count)
{
    m_readLineFields.clear();
    // The model goes first because it splits the shared formulas of the doomed rows while their
    // cells are still present.
    HighLevelDeleteRows(row, count);
    LowLevelDeleteRows(row, count);
    ShiftModelReferencesForStructure(true, row, count, false);
    SetDirty();
    ClearCache();
    ResetCFRules();
}

// The column counterpart of DoDeleteRows, with the same order of steps and the count again handed
// on uncut.
void Worksheet::DoDeleteCols(int32_t col, int32_t count)
{
    m_readLineFields.clear();
    HighLevelDeleteCols(col, count);
    LowLevelDeleteCols(col, count);
    ShiftModelReferencesForStructure(false, col, count, false);
    SetDirty();
    ClearCache();
    ResetCFRules();
}

bool Worksheet::HighLevelInsertRows(int32_t row, int32_t count)
{
    // A row equal to the store's size is refused too: nothing is stored at or below it, so nothing
    // would move.
    if (row < 0 || size_t(row) >= m_pRows__.size())
        return false;
    const int64_t n = WorksheetFitting(row, count, SpreadsheetLimits::kMaxSheetRows);
    // Empty slots read as rows without cells; rows pushed past the grid's
    // last row are dropped.
    m_pRows__.Insert(size_t(row), size_t(n));
    // Inserting can make the store longer than the grid; the surplus at the bottom is cut off
    // before positions are written, so no cell is given a row outside the grid.
    if (m_pRows__.size() > size_t(SpreadsheetLimits::kMaxSheetRows))
        m_pRows__.Resize(size_t(SpreadsheetLimits::kMaxSheetRows));
    // The count is reset instead of raised by n, which would be wrong whenever rows were cut off
    // at the grid's end.
    m_uiRows = SpreadsheetLimits::kNoIndex;
    // Each cell carries its own position, so cells in shifted rows must be told the new one.
    // Inserting 2 rows at row 3 puts the old row 3 at index 5, and the walk starts at 3 + 2 = 5.
    // Rows above the insertion did not move and are not visited.
    for (auto it = m_pRows__.From(size_t(row + n)); it != m_pRows__.end(); ++it) {
        for (const auto& slot : (*it)->GetOccupiedCells())
            slot.second->SetPosition(int32_t(slot.first), int32_t(it.Index()));
    }
    // Merged ranges, display formats and tables are adjusted after the cells have moved, so cells
    // that a table adds land in the gap that was opened.
    RowsInserted(row, int32_t(n));
    GetTableStyleManager()->InsertRows(row, int32_t(n));
    return true;
}

bool Worksheet::HighLevelInsertCols(int32_t col, int32_t count)
{
    // A column past the used width has nothing to its right to shift; the false result keeps the
    // back-end from being called.
    if (col < 0 || col >= GetColCount())
        return false;
    const int32_t rows = GetRowCount();
    if (rows == 0)
        return true;
    // The same cut as in DoInsertCols; for a count that has already been cut it changes nothing.
    const int32_t n
        = int32_t(std::min<int64_t>(WorksheetFitting(col, count, SpreadsheetLimits::kMaxSheetCols), GetMaxCols()));
    // Set once a row was really shifted. Column info, merged ranges and tables are adjusted once
    // after the loop, not once per row.
    bool changed = false;
    for (int32_t r = 0; r < rows; ++r) {
        WorksheetRow* rowObject = m_pRows__.Get(size_t(r));
        // A row with as many slots as col, or fewer, ends left of the insertion: with 4 slots
        // (columns 0 to 3), an insertion at column 4 leaves it alone.
        if (!rowObject || rowObject->GetCellCount() <= uint32_t(col))
            continue;
        // The grid's width goes along as the limit for the row's slots.
        rowObject->InsertSlots(col, uint32_t(n), SpreadsheetLimits::kMaxSheetCols);
        // Cells left of col keep their column, so just those from col on get a new position.
        for (const auto& slot : rowObject->GetOccupiedCells()) {
            if (slot.first >= uint32_t(col))
                slot.second->SetPosition(int32_t(slot.first), r);
        }
        changed = true;
    }
    if (changed) {
        ColsInserted(col, n);
        GetTableStyleManager()->InsertCols(col, n);
    }
    return true;
}

void Worksheet::HighLevelDeleteRows(int32_t row, int32_t count)
{
    // The stored extent, not the grid, bounds the walks below, so deleting a huge count costs no
    // more than the rows present.
    const int64_t extent = int64_t(m_pRows__.size());
    if (row < 0 || row >= extent || count <= 0)
        return;
    // Computed in 64 bits, as row + count can exceed INT32_MAX. With 10 stored rows, row 7 and
    // count 100, end is 107 and last is 10: rows 7 to 9 are erased, while table styles and rules
    // are cleaned up for the whole band asked for.
    const int64_t end = int64_t(row) + count;
    const int64_t last = std::min(extent, end);
    if (!m_pTables.empty())
        GetTableStyleManager()->CleanupTableStyles(-1, -1, row, end);
    // Cached rules lying wholly in the deleted rows go; the last deleted
    // row is the span's end, so a rule reaching the row below stays.
    if (m_pCFRuleManager)
        m_pCFRuleManager->CleanupCFRules(-1, -1, row, int32_t(std::min<int64_t>(end - 1, INT32_MAX)));
    // All shared formulas in the band are split before any row is emptied; in a single pass, a row
    // already emptied could hold the anchor that a remaining member needs.
    for (int64_t r = last - 1; r >= row; --r) {
        WorksheetRow* rowObject = m_pRows__.Get(size_t(r));
        if (!rowObject)
            continue;
        // The columns are copied out first, so the walk does not depend on the row's store staying
        // unchanged while formulas are split.
        std::vector<uint32_t> columns;
        for (const auto& slot : rowObject->GetOccupiedCells())
            columns.push_back(slot.first);
        for (auto it = columns.rbegin(); it != columns.rend(); ++it)
            ExplodeSharedFormula(int32_t(*it), int32_t(r));
    }
    for (int64_t r = last - 1; r >= row; --r) {
        if (WorksheetRow* rowObject = m_pRows__.Get(size_t(r)))
            rowObject->Empty();
    }
    // The range is half open: last is the first row that stays. It is cut to the stored extent, so
    // the erase never runs past the end.
    m_pRows__.Erase(size_t(row), size_t(last));
    m_uiRows = SpreadsheetLimits::kNoIndex;
    // Rows that moved up get their new index written into their cells. Deleting 2 rows at row 3
    // brings the old row 5 to index 3, where this walk begins.
    for (auto it = m_pRows__.From(size_t(row)); it != m_pRows__.end(); ++it) {
        for (const auto& slot : (*it)->GetOccupiedCells())
            slot.second->SetPosition(int32_t(slot.first), int32_t(it.Index()));
    }
    // The deleted rows may have been the widest ones, so the used width has to be worked out
    // again.
    RecalculateColumns();
    RowsDeleted(row, count);
}

void Worksheet::HighLevelDeleteCols(int32_t col, int32_t count)
{
    if (col < 0 || count <= 0)
        return;
    // One past the last deleted column, in 64 bits for the same reason as in HighLevelDeleteRows.
    // It is not cut here; each row cuts it to its own slots further down.
    const int64_t end = int64_t(col) + count;
    if (!m_pTables.empty())
        GetTableStyleManager()->CleanupTableStyles(col, end, -1, -1);
    if (m_pCFRuleManager)
        m_pCFRuleManager->CleanupCFRules(col, int32_t(std::min<int64_t>(end - 1, INT32_MAX)), -1, -1);
    const int32_t rows = GetRowCount();
    // Every shared formula of the band is split before any cell goes, so a
    // member in a later row still finds its anchor.
    for (int32_t r = 0; r < rows; ++r) {
        WorksheetRow* rowObject = m_pRows__.Get(size_t(r));
        if (!rowObject || rowObject->GetCellCount() <= uint32_t(col))
            continue;
        // Collected before splitting, as in HighLevelDeleteRows, and limited to the band from col
        // up to but not including end.
        std::vector<uint32_t> columns;
        for (const auto& slot : rowObject->GetOccupiedCells()) {
            if (slot.first >= uint32_t(col) && int64_t(slot.first) < end)
                columns.push_back(slot.first);
        }
        for (uint32_t c : columns)
            ExplodeSharedFormula(int32_t(c), r);
    }
    // A second pass over the rows, begun when no shared formula in the band is left to split.
    for (int32_t r = 0; r < rows; ++r) {
        WorksheetRow* rowObject = m_pRows__.Get(size_t(r));
        if (!rowObject || rowObject->GetCellCount() <= uint32_t(col))
            continue;
        // Rows differ in length, so the number of slots to remove is worked out per row. With 6
        // slots, col 4 and count 5, end is 9 and min(6, 9) - 4 = 2 slots go. The check above
        // guarantees at least one.
        const int64_t removed = std::min<int64_t>(rowObject->GetCellCount(), end) - col;
        rowObject->RemoveSlots(col, uint32_t(removed));
        // Slots right of the band have closed up to col, and their cells must learn the new
        // column.
        for (const auto& slot : rowObject->GetOccupiedCells()) {
            if (slot.first >= uint32_t(col))
                slot.second->SetPosition(int32_t(slot.first), r);
        }
    }
    ColsDeleted(col, count);
}

void Worksheet::LowLevelInsertRows(int32_t row, int32_t count)
{
    if (!m_pLowLevelWorksheet)
        return;
    // The back-end shifts before the queued cells are written; the other way round, the new values
    // would be pushed down along with the old rows.
    m_pLowLevelWorksheet->InsertRows(row, count);
    // Cells a table gave the new rows reach the back-end only now, over
    // rows it has already shifted.
    std::vector<std::pair<int32_t, int32_t>> mirrors;
    // Swapping empties the member before the loop, so positions queued while cells are being
    // written cannot disturb the list being walked.
    mirrors.swap(m_structureCellMirrors);
    for (const auto& [col, r] : mirrors)
        LowLevelSetCellValue(col, r, GetCell(col, r));
}

void Worksheet::LowLevelInsertCols(int32_t col, int32_t count)
{
    if (!m_pLowLevelWorksheet)
        return;
    m_pLowLevelWorksheet->InsertCols(col, count);
    std::vector<std::pair<int32_t, int32_t>> mirrors;
    // Taken over by swap as in LowLevelInsertRows, and again after the back-end has shifted.
    mirrors.swap(m_structureCellMirrors);
    for (const auto& [c, row] : mirrors)
        LowLevelSetCellValue(c, row, GetCell(c, row));
}

void Worksheet::LowLevelDeleteRows(int32_t row, int32_t count)
{
    if (m_pLowLevelWorksheet)
        m_pLowLevelWorksheet->DeleteRows(row, count);
}

void Worksheet::LowLevelDeleteCols(int32_t col, int32_t count)
{
    if (m_pLowLevelWorksheet)
        m_pLowLevelWorksheet->DeleteCols(col, count);
}

// Tells the structures that keep row positions of their own. The cells already carry their new
// rows when this runs.
void Worksheet::RowsInserted(int32_t row, int32_t count)
{
    MergedCellsRowsInserted(row, count);
    if (m_pDisplayFormatFactory)
        m_pDisplayFormatFactory->RowsInserted(row, count);
}

void Worksheet::RowsDeleted(int32_t row, int32_t count)
{
    MergedCellsRowsDeleted(row, count);
    if (m_pDisplayFormatFactory)
        m_pDisplayFormatFactory->RowsDeleted(row, count);
}

void Worksheet::ColsInserted(int32_t col, int32_t count)
{
    // Added in 64 bits and capped at the grid's width, because columns pushed past the edge no
    // longer exist.
    m_uiColumns = int32_t(std::min<int64_t>(int64_t(m_uiColumns) + count, SpreadsheetLimits::kMaxSheetCols));
    // The column info list may be shorter than the used width. An insertion at or past its end has
    // no entries to move, so the list and the size epoch stay as they are.
    if (size_t(col) < m_pColInfo.size()) {
        SheetSizesEpoch::NoteChange();
        // The new columns get empty references, meaning no info of their own, and the entries from
        // col on move right together with their columns.
        m_pColInfo.insert(m_pColInfo.begin() + col, size_t(count), RefPtr<WorksheetColInfo>());
        if (m_pColInfo.size() > size_t(SpreadsheetLimits::kMaxSheetCols))
            m_pColInfo.resize(size_t(SpreadsheetLimits::kMaxSheetCols));
    }
    MergedCellsColsInserted(col, count);
    if (m_pDisplayFormatFactory)
        m_pDisplayFormatFactory->ColsInserted(col, count);
}

void Worksheet::ColsDeleted(int32_t col, int32_t count)
{
    // A floor of 0 is needed because count is not cut to the columns present. With 5 columns,
    // deleting 10 at column 3 gives max(5 - 10, 0) = 0 although 3 columns remain, which is why the
    // stale flag is raised with it.
    m_uiColumns = int32_t(std::max<int64_t>(int64_t(m_uiColumns) - count, 0));
    m_bColumnsStale = true;
    DeleteColInfo(col, count);
    MergedCellsColsDeleted(col, count);
    if (m_pDisplayFormatFactory)
        m_pDisplayFormatFactory->ColsDeleted(col, count);
}

void Worksheet::DeleteColInfo(int32_t col, int32_t count)
{
    if (col < 0 || count <= 0 || size_t(col) >= m_pColInfo.size())
        return;
    // Cuts the erase to the entries present: with 8 entries, col 6 and count 5, last is min(8, 11)
    // = 8, and entries 6 and 7 go.
    const int64_t last = std::min<int64_t>(int64_t(m_pColInfo.size()), int64_t(col) + count);
    m_pColInfo.erase(m_pColInfo.begin() + col, m_pColInfo.begin() + last);
    SheetSizesEpoch::NoteChange();
}

// ---- Inserting a block of cells

void Worksheet::InsertCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2, bool shiftDown)
{
    // A reversed rectangle or a first corner outside the grid is refused. The far corner may lie
    // outside and is cut below.
    if (col2 < col1 || row2 < row1 || !IsInsideGrid(col1, row1))
        return;
    col2 = std::min(col2, SpreadsheetLimits::kMaxSheetCols - 1);
    row2 = std::min(row2, SpreadsheetLimits::kMaxSheetRows - 1);
    // Every position whose cell changed, to be mirrored afterwards: the
    // back-end has no operation that shifts part of a row or column.
    std::vector<std::pair<int32_t, int32_t>> touched; // row, col
    // Moves one cell and records both places. The local reference keeps the cell alive between
    // clearing the old slot and filling the new one. A cell whose target is outside the grid is
    // let go after its old place has been recorded, so the back-end still learns of the removal.
    auto move = [&](int32_t col, int32_t row, int64_t toCol, int64_t toRow) {
        RefPtr<Cell> cell = GetCell(col, row);
        SetCell(col, row, nullptr);
        touched.push_back({ row, col });
        if (!IsInsideGrid(toCol, toRow))
            return; // pushed past the grid's end
        SetCell(int32_t(toCol), int32_t(toRow), cell.get());
        touched.push_back({ int32_t(toRow), int32_t(toCol) });
    };
    if (shiftDown) {
        // Both ends are included: rows 2 to 4 give a height of 3.
        const int64_t h = int64_t(row2) - row1 + 1;
        // The walk goes from the bottom up so that each target is vacated before it is filled.
        // With a height of 1 and cells in rows 5 and 6, row 6 moves to 7 first and then 5 to 6;
        // from the top down, the cell in row 6 would be overwritten.
        for (int64_t r = int64_t(m_pRows__.size()) - 1; r >= row1; --r) {
            WorksheetRow* rowObject = m_pRows__.Get(size_t(r));
            if (!rowObject)
                continue;
            // move clears slots of this very row, so the columns are listed before the first cell
            // is moved.
            std::vector<uint32_t> columns;
            for (const auto& slot : rowObject->GetOccupiedCells()) {
                if (slot.first >= uint32_t(col1) && slot.first <= uint32_t(col2))
                    columns.push_back(slot.first);
            }
            for (uint32_t c : columns)
                move(int32_t(c), int32_t(r), c, r + h);
        }
        m_uiRows = SpreadsheetLimits::kNoIndex;
    } else {
        const int64_t w = int64_t(col2) - col1 + 1;
        // Only rows of the block take part, and of those only the stored ones; rows below keep
        // their cells in place.
        for (int64_t r = row1; r <= row2 && r < int64_t(m_pRows__.size()); ++r) {
            WorksheetRow* rowObject = m_pRows__.Get(size_t(r));
            if (!rowObject)
                continue;
            std::vector<uint32_t> columns;
            for (const auto& slot : rowObject->GetOccupiedCells()) {
                if (slot.first >= uint32_t(col1))
                    columns.push_back(slot.first);
            }
            // Right to left, for the same reason that rows go from the bottom up: with a width of
            // 2 and cells in columns 3 and 5, 5 moves to 7 before 3 moves to 5.
            for (auto it = columns.rbegin(); it != columns.rend(); ++it)
                move(int32_t(*it), int32_t(r), int64_t(*it) + w, r);
        }
        m_bColumnsStale = true;
    }
    // The shifted block reaches from the insertion to the grid's edge, not just across the
    // inserted rectangle. Inserting columns 1 to 2, rows 3 to 4 downwards shifts references to
    // columns 1 to 2 from row 3 to the last row by 0 columns and 2 rows.
    if (shiftDown)
        ShiftModelReferencesForBlock(col1, row1, col2, SpreadsheetLimits::kMaxSheetRows - 1, 0, row2 - row1 + 1);
    else
        ShiftModelReferencesForBlock(col1, row1, SpreadsheetLimits::kMaxSheetCols - 1, row2, col2 - col1 + 1, 0);
    // A position that one cell left and another entered is recorded twice. Since the loop below
    // reads the final state of the sheet, mirroring it once is enough.
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (const auto& [row, col] : touched)
        LowLevelSetCellValue(col, row, GetCell(col, row));
    SetDirty();
    ClearCache();
    ResetCFRules();
}

// ---- Copying

void Worksheet::DoCopyCells(int32_t shiftType, Worksheet* source, int32_t srcCol, int32_t srcRow, int32_t dstCol,
    int32_t dstRow, int32_t colCount, int32_t rowCount, bool copyFormat)
{
    // A null source means a copy within this sheet.
    Worksheet& from = source ? *source : *this;
    // Only what fits at the destination is copied.
    const int64_t cols = std::min<int64_t>(WorksheetFitting(dstCol, colCount, SpreadsheetLimits::kMaxSheetCols),
        WorksheetFitting(srcCol, colCount, SpreadsheetLimits::kMaxSheetCols));
    // The block must fit at both ends, so the smaller room counts. In a grid of 100 rows, copying
    // 20 rows from row 10 to row 95 copies min(5, 20) = 5. A negative start at either end gives 0,
    // and nothing is copied.
    const int64_t rows = std::min<int64_t>(WorksheetFitting(dstRow, rowCount, SpreadsheetLimits::kMaxSheetRows),
        WorksheetFitting(srcRow, rowCount, SpreadsheetLimits::kMaxSheetRows));
    if (cols <= 0 || rows <= 0)
        return;
    const int64_t dx = int64_t(dstCol) - srcCol, dy = int64_t(dstRow) - srcRow;
    // Every copy is made before anything is written, so overlapping source
    // and destination rectangles copy what the source held before.
    std::vector<WorksheetPlacedCell> entries;
    // Rows beyond the source's stored extent hold no cells; the positions they map to are handled
    // by the emptying pass below.
    const int64_t srcRowEnd = std::min<int64_t>(int64_t(srcRow) + rows, from.GetRowExtent());
    for (int64_t r = srcRow; r < srcRowEnd; ++r) {
        WorksheetRow* rowObject = from.GetRow_(int32_t(r));
        if (!rowObject)
            continue;
        for (const auto& slot : rowObject->GetOccupiedCells()) {
            if (int64_t(slot.first) < srcCol || int64_t(slot.first) >= srcCol + cols)
                continue;
            // The copy is created for this sheet, not for the source sheet, and is kept in the
            // list until the writing loop.
            Ref<Cell> copy = Cell::Create(this, *slot.second, copyFormat);
            entries.push_back({ int32_t(r + dy), int32_t(slot.first + dx), std::move(copy) });
        }
    }
    // A source position without a cell empties its destination: only
    // destinations that hold a cell need it.
    std::vector<WorksheetPlacedCell> emptied;
    // This extent is the destination's own and can differ from the source's when two sheets are
    // involved.
    const int64_t dstRowEnd = std::min<int64_t>(int64_t(dstRow) + rows, GetRowExtent());
    for (int64_t r = dstRow; r < dstRowEnd; ++r) {
        WorksheetRow* rowObject = GetRow_(int32_t(r));
        if (!rowObject)
            continue;
        for (const auto& slot : rowObject->GetOccupiedCells()) {
            if (int64_t(slot.first) >= dstCol && int64_t(slot.first) < dstCol + cols)
                emptied.push_back({ int32_t(r), int32_t(slot.first), nullptr });
        }
    }
    // Copies first, so an emptying of the same position is dropped.
    entries.insert(entries.end(), emptied.begin(), emptied.end());
    // Relies on the order of insertion above: for a position that is in both lists, the copy comes
    // first and is the one kept.
    WorksheetSortPlaced(entries);
    // The rectangle in the context is the destination, already cut to the grid, and the shift is
    // destination minus source. Copying from row 5 to row 2 gives a vertical shift of -3.
    ShiftReferencesContext context;
    context.SetBeforeShift(false);
    context.SetShiftType(shiftType);
    context.SetTopRow(dstRow);
    context.SetBottomRow(int32_t(dstRow + rows - 1));
    context.SetLeftCol(dstCol);
    context.SetRightCol(int32_t(dstCol + cols - 1));
    context.SetShiftX(int32_t(dx));
    context.SetShiftY(int32_t(dy));
    context.SetSrcWorksheet(&from);
    context.SetDstWorksheet(this);

    // The order inside the loop matters: references are adjusted before the cell goes to the
    // back-end, which thus receives the formula as it reads at the new place. An entry without a
    // cell empties its position in both stores.
    for (auto& [row, col, cell] : entries) {
        SetCell(col, row, cell.get());
        if (cell)
            cell->ShiftReferences(&context);
        LowLevelSetCellValue(col, row, cell.get());
    }
    // Merged ranges are copied last, with the same context, when the cells are in place.
    MergedCellsCopy(context);
}

void Worksheet::CopyCells(
    int32_t srcCol, int32_t srcRow, int32_t dstCol, int32_t dstRow, int32_t colCount, int32_t rowCount, bool copyFormat)
{
    InternalCallsScope<Worksheet> scope(*this);
    // Copying a block onto itself returns before the sheet is marked dirty, unlike CopyCellsEx,
    // which marks it in either case.
    if ((srcCol == dstCol && srcRow == dstRow) || colCount <= 0 || rowCount <= 0)
        return;
    DoCopyCells(0, this, srcCol, srcRow, dstCol, dstRow, colCount, rowCount, copyFormat);
    SetDirty();
    ClearCache();
}

void Worksheet::CopyCellsEx(Worksheet* source, int32_t srcCol, int32_t srcRow, int32_t dstCol, int32_t dstRow,
    int32_t colCount, int32_t rowCount, bool copyFormat)
{
    InternalCallsScope<Worksheet> scope(*this);
    Worksheet* from = source ? source : this;
    // Equal coordinates are a no-op only within one sheet; between two sheets they name different
    // cells and are copied.
    if ((from != this || srcCol != dstCol || srcRow != dstRow) && colCount >= 1 && rowCount >= 1)
        DoCopyCells(0, from, srcCol, srcRow, dstCol, dstRow, colCount, rowCount, copyFormat);
    SetDirty();
    ClearCache();
}

void Worksheet::CopyCellToRange(
    int32_t srcCol, int32_t srcRow, int32_t col1, int32_t row1, int32_t col2, int32_t row2, bool copyFormat)
{
    InternalCallsScope<Worksheet> scope(*this);
    CopyCellToRangeEx(this, srcCol, srcRow, col1, row1, col2, row2, copyFormat);
}

void Worksheet::CopyCellToRangeEx(Worksheet* source, int32_t srcCol, int32_t srcRow, int32_t col1, int32_t row1,
    int32_t col2, int32_t row2, bool copyFormat)
{
    Worksheet* from = source ? source : this;
    // The two corners may come in any order and may lie outside the grid: columns 7 and -2 give
    // left 0 and, in a wide enough grid, right 7. A rectangle wholly outside ends up with left
    // above right or top above bottom, and nothing is written.
    const int64_t left = std::max(std::min(col1, col2), 0);
    const int64_t right = std::min(std::max(col1, col2), SpreadsheetLimits::kMaxSheetCols - 1);
    const int64_t top = std::max(std::min(row1, row2), 0);
    int64_t bottom = std::min(std::max(row1, row2), SpreadsheetLimits::kMaxSheetRows - 1);
    if (!from->GetCell(srcCol, srcRow)) {
        // An empty source only empties the cells that exist.
        bottom = std::min<int64_t>(bottom, int64_t(GetRowExtent()) - 1);
        for (int64_t r = top; r <= bottom; ++r) {
            WorksheetRow* rowObject = GetRow_(int32_t(r));
            if (!rowObject)
                continue;
            // DoCopyCells empties cells in this same row, so the columns are listed first.
            std::vector<uint32_t> columns;
            for (const auto& slot : rowObject->GetOccupiedCells()) {
                if (int64_t(slot.first) >= left && int64_t(slot.first) <= right
                    && !(from == this && int64_t(slot.first) == srcCol && r == srcRow))
                    columns.push_back(slot.first);
            }
            // A copy of one position from an empty source takes the emptying path of DoCopyCells,
            // which clears the model and the back-end alike.
            for (uint32_t c : columns)
                DoCopyCells(0, from, srcCol, srcRow, int32_t(c), int32_t(r), 1, 1, copyFormat);
        }
    } else if (left <= right && top <= bottom) {
        // Every position of the rectangle gets a cell: the rows are cut so
        // that a fill creates at most kMaxFillCells of them.
        const int64_t width = right - left + 1;
        // With a limit of 100 cells and a width of 30, 100 / 30 = 3 rows are filled and bottom is
        // at most top + 2. If the width alone exceeds the limit, the quotient is 0, bottom falls
        // below top and no cell is written.
        bottom = std::min<int64_t>(bottom, top + int64_t(SpreadsheetLimits::kMaxFillCells / uint64_t(width)) - 1);
        // Held by reference for the whole fill, so the source cell outlives any change to the slot
        // it came from.
        Ref<Cell> sourceCell = *from->GetCell(srcCol, srcRow);
        // Decided once before the loop: when neither sheet has merged cells, the call per position
        // is left out.
        const bool merges = m_pMergedCells || from->m_pMergedCells;
        for (int64_t r = top; r <= bottom; ++r) {
            for (int64_t c = left; c <= right; ++c) {
                // When the source lies inside the rectangle it keeps its own cell and is not
                // replaced by a copy.
                if (from == this && c == srcCol && r == srcRow)
                    continue;
                // Every position needs its own context, as the shift grows with the distance from
                // the source. From column 2, row 5, the copy in column 4, row 6 shifts references
                // by 2 and 1.
                ShiftReferencesContext context;
                context.SetShiftType(0);
                context.SetTopRow(int32_t(r));
                context.SetBottomRow(int32_t(r));
                context.SetLeftCol(int32_t(c));
                context.SetRightCol(int32_t(c));
                context.SetShiftX(int32_t(c - srcCol));
                context.SetShiftY(int32_t(r - srcRow));
                context.SetSrcWorksheet(from);
                context.SetDstWorksheet(this);
                Ref<Cell> copy = Cell::Create(this, *sourceCell.get(), copyFormat);
                SetCell(int32_t(c), int32_t(r), copy.get());
                copy->ShiftReferences(&context);
                LowLevelSetCellValue(int32_t(c), int32_t(r), copy.get());
                if (merges)
                    MergedCellsCopy(context);
            }
        }
    }
    SetDirty();
    ClearCache();
}

void Worksheet::CopyRows(int32_t srcRow, int32_t dstRow, int32_t count, bool copyFormat)
{
    InternalCallsScope<Worksheet> scope(*this);
    const int32_t colCount = GetColCount();
    if (colCount > 0 && dstRow != srcRow && count > 0) {
        // The first argument is the shift type handed to the references: 1 for whole rows here, 2
        // for whole columns in CopyCols, 0 for blocks of cells. The block starts at column 0 and
        // is as wide as the sheet's used columns.
        DoCopyCells(1, this, 0, srcRow, 0, dstRow, colCount, count, copyFormat);
        SetDirty();
        ClearCache();
    }
}

void Worksheet::CopyRowsEx(Worksheet* source, int32_t srcRow, int32_t dstRow, int32_t count, bool copyFormat)
{
    Worksheet* from = source ? source : this;
    const int32_t colCount = from->GetColCount();
    if (colCount < 1 || (srcRow == dstRow && from == this) || count < 1)
        return;
    // Bounds the search below by the source's row count; the copy itself gets the count as given
    // and is cut in DoCopyCells.
    const int64_t end = std::min<int64_t>(from->GetRowCount(), int64_t(srcRow) + count);
    bool any = false;
    // Stops at the first row with slots. If none of the source rows has slots, no copy takes place
    // and the destination keeps its cells. A negative srcRow is searched from row 0, but
    // DoCopyCells then copies nothing, as it refuses a negative start.
    for (int64_t r = std::max(srcRow, 0); r < end && !any; ++r) {
        WorksheetRow* rowObject = from->GetRow_(int32_t(r));
        any = rowObject && rowObject->GetCellCount() > 0;
    }
    if (any)
        DoCopyCells(1, from, 0, srcRow, 0, dstRow, colCount, count, copyFormat);
    SetDirty();
    ClearCache();
}

void Worksheet::CopyCols(int32_t srcCol, int32_t dstCol, int32_t count, bool copyFormat)
{
    InternalCallsScope<Worksheet> scope(*this);
    const int32_t rowCount = GetRowCount();
    if (rowCount > 0 && dstCol != srcCol && count > 0) {
        // The height is the sheet's used rows, so the columns are copied from row 0 down to the
        // last of them.
        DoCopyCells(2, this, srcCol, 0, dstCol, 0, count, rowCount, copyFormat);
        SetDirty();
        ClearCache();
    }
}

void Worksheet::CopyColsEx(Worksheet* source, int32_t srcCol, int32_t dstCol, int32_t count, bool copyFormat)
{
    InternalCallsScope<Worksheet> scope(*this);
    Worksheet* from = source ? source : this;
    // The height comes from the source sheet, not from the sheet being written.
    const int32_t rowCount = from->GetRowCount();
    if (rowCount >= 1 && (srcCol != dstCol || from != this) && count >= 1) {
        DoCopyCells(2, from, srcCol, 0, dstCol, 0, count, rowCount, copyFormat);
        SetDirty();
        ClearCache();
    }
}

// ---- Moving

void Worksheet::DoMoveCells(Worksheet* source, int32_t srcCol, int32_t srcRow, int32_t dstCol, int32_t dstRow,
    int32_t colCount, int32_t rowCount)
{
    Worksheet& from = source ? *source : *this;
    // Cut to the room at both ends, exactly as in DoCopyCells.
    const int64_t cols = std::min<int64_t>(WorksheetFitting(dstCol, colCount, SpreadsheetLimits::kMaxSheetCols),
        WorksheetFitting(srcCol, colCount, SpreadsheetLimits::kMaxSheetCols));
    const int64_t rows = std::min<int64_t>(WorksheetFitting(dstRow, rowCount, SpreadsheetLimits::kMaxSheetRows),
        WorksheetFitting(srcRow, rowCount, SpreadsheetLimits::kMaxSheetRows));
    if (rows >= 1 && cols >= 1) {
        const int64_t dx = int64_t(dstCol) - srcCol, dy = int64_t(dstRow) - srcRow;
        std::vector<WorksheetPlacedCell> entries;
        const int64_t srcRowEnd = std::min<int64_t>(int64_t(srcRow) + rows, from.GetRowExtent());
        for (int64_t r = srcRow; r < srcRowEnd; ++r) {
            WorksheetRow* rowObject = from.GetRow_(int32_t(r));
            if (!rowObject)
                continue;
            // ClearCell changes the row being read, so its cells are listed first. The list holds
            // references, which keep each cell alive after its slot has been cleared.
            std::vector<std::pair<uint32_t, RefPtr<Cell>>> taken;
            for (const auto& slot : rowObject->GetOccupiedCells()) {
                if (int64_t(slot.first) >= srcCol && int64_t(slot.first) < srcCol + cols)
                    taken.push_back(slot);
            }
            for (auto& [c, cell] : taken) {
                // The cell object itself is carried over, not a copy, so it must leave its old
                // slot before it is stored again.
                entries.push_back({ int32_t(r + dy), int32_t(c + dx), cell });
                // Emptied at once and mirrored to the source's back-end;
                // the store is trimmed once at the end.
                from.ClearCell(int32_t(c), int32_t(r), 0);
                // The back-end in question is the source sheet's, which is not this sheet's when
                // moving between sheets.
                if (from.m_pLowLevelWorksheet) {
                    from.LowLevelEmptyCell(int32_t(c), int32_t(r), 0);
                    from.m_pLowLevelWorksheet->EmptiedCells(int32_t(c), int32_t(r), int32_t(c), int32_t(r));
                }
            }
        }
        from.Shrink();
        // Destination positions that hold a cell and receive none are
        // emptied.
        const int64_t dstRowEnd = std::min<int64_t>(int64_t(dstRow) + rows, GetRowExtent());
        // The source has been emptied by now. In an overlapping move within one sheet, the cells
        // found here are those that were not part of the moved block.
        for (int64_t r = dstRow; r < dstRowEnd; ++r) {
            WorksheetRow* rowObject = GetRow_(int32_t(r));
            if (!rowObject)
                continue;
            for (const auto& slot : rowObject->GetOccupiedCells()) {
                if (int64_t(slot.first) >= dstCol && int64_t(slot.first) < dstCol + cols)
                    entries.push_back({ int32_t(r), int32_t(slot.first), nullptr });
            }
        }
        // Placed cells first, so an emptying of the same position is
        // dropped.
        WorksheetSortPlaced(entries);
        // The cell is assigned to this sheet before it is stored; after a move between sheets it
        // would otherwise still belong to the source.
        for (auto& [row, col, cell] : entries) {
            if (cell)
                cell->SetWorksheet_(this);
            SetCell(col, row, cell.get());
        }
        // A separate pass, so that the back-end is written when all cells stand at their new
        // places.
        for (auto& [row, col, cell] : entries)
            LowLevelSetCellValue(col, row, cell.get());
        // References into the block follow it (a move to another sheet
        // leaves them: they would have to change sheet).
        if (&from == this)
            ShiftModelReferencesForBlock(
                srcCol, srcRow, int32_t(srcCol + cols - 1), int32_t(srcRow + rows - 1), int32_t(dx), int32_t(dy));
    }
    // Comes after the single cells have been mirrored, and only for a move within this sheet.
    if (&from == this && m_pLowLevelWorksheet)
        m_pLowLevelWorksheet->MovedCells(srcCol, srcRow, dstCol, dstRow, colCount, rowCount);
}

void Worksheet::MoveCells(
    int32_t srcCol, int32_t srcRow, int32_t dstCol, int32_t dstRow, int32_t colCount, int32_t rowCount)
{
    InternalCallsScope<Worksheet> scope(*this);
    DoMoveCells(this, srcCol, srcRow, dstCol, dstRow, colCount, rowCount);
    SetDirty();
    ClearCache();
}

void Worksheet::MoveCellsEx(Worksheet* source, int32_t srcCol, int32_t srcRow, int32_t dstCol, int32_t dstRow,
    int32_t colCount, int32_t rowCount)
{
    // Moving cells onto another sheet marks this sheet, the destination, as dirty; the source is
    // changed inside DoMoveCells.
    DoMoveCells(source ? source : this, srcCol, srcRow, dstCol, dstRow, colCount, rowCount);
    SetDirty();
    ClearCache();
}

void Worksheet::MoveRows(int32_t srcRow, int32_t dstRow, int32_t count)
{
    InternalCallsScope<Worksheet> scope(*this);
    MoveRowsEx(this, srcRow, dstRow, count);
}

void Worksheet::MoveRowsEx(Worksheet* source, int32_t srcRow, int32_t dstRow, int32_t count)
{
    Worksheet* from = source ? source : this;
    const int64_t end = std::min<int64_t>(from->GetRowCount(), int64_t(srcRow) + count);
    if (srcRow >= 0 && srcRow < end) {
        // The width is that of the widest row being moved, not of the whole sheet: rows with 3, 8
        // and 0 slots give 8.
        uint32_t colCount = 0;
        for (int64_t r = srcRow; r < end; ++r) {
            if (WorksheetRow* rowObject = from->GetRow_(int32_t(r)))
                colCount = std::max(colCount, rowObject->GetCellCount());
        }
        // Without any slots in the rows there is no width to move, so DoMoveCells is skipped; the
        // sheet is still marked dirty below.
        if (colCount > 0)
            DoMoveCells(from, 0, srcRow, 0, dstRow, int32_t(colCount), count);
    }
    SetDirty();
    ClearCache();
}

void Worksheet::MoveCols(int32_t srcCol, int32_t dstCol, int32_t count)
{
    InternalCallsScope<Worksheet> scope(*this);
    MoveColsEx(this, srcCol, dstCol, count);
}

void Worksheet::MoveColsEx(Worksheet* source, int32_t srcCol, int32_t dstCol, int32_t count)
{
    Worksheet* from = source ? source : this;
    const int32_t rowCount = from->GetRowCount();
    // A source without rows leaves this sheet unmarked, whereas MoveRowsEx marks it in every case.
    if (rowCount > 0) {
        DoMoveCells(from, srcCol, 0, dstCol, 0, count, rowCount);
        SetDirty();
        ClearCache();
    }
}

} // namespace kelmo
