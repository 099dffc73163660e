// Merged regions: the list of CellHolder rectangles, merging and unmerging,
// the queries of the grid and the cursor, and how the list follows
// inserted, deleted and copied rows and columns. Regions may overlap (files
// carry such lists); a region is found by its top-left cell.

#include "Engine/Spreadsheet/Worksheet.h"

#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/Spreadsheet/Formula/ShiftReferencesContext.h"

#include <algorithm>

namespace kelmo {

namespace {

// The merged count is the number of extra columns after the first, so column 2 with a count of 3
// covers columns 2 to 5. The sum is done in 64 bits because MergeCells_ stores counts without
// cutting them to the grid.
int64_t MergeLastCol(const CellHolder& region)
{
    return int64_t(region.m_uiCol) + region.m_uiColsMerged;
}

int64_t MergeLastRow(const CellHolder& region)
{
    return int64_t(region.m_uiRow) + region.m_uiRowsMerged;
}

// Both ends are inclusive, and a region with counts 0 and 0 still covers its own cell.
bool MergeCovers(const CellHolder& region, int64_t col, int64_t row)
{
    return col >= region.m_uiCol && col <= MergeLastCol(region) && row >= region.m_uiRow && row <= MergeLastRow(region);
}

// One axis of a region following an insertion of n slots at f.
void MergeFollowInsert(int32_t& first, int32_t& extra, int64_t f, int64_t n, int64_t limit)
{
    // Take a region on slots 3 to 5 (first 3, extra 2) and two new slots. Inserted at 4 they widen
    // it to 3 to 7, at 3 they move it to 5 to 7, and at 6 they leave it alone.
    const int64_t last = int64_t(first) + extra;
    if (last < f)
        return;
    // An insertion exactly at the first slot moves the region instead of widening it, since the
    // new slots come before its top-left cell.
    if (first >= f)
        first = int32_t(std::min(int64_t(first) + n, limit - 1));
    else
        extra = int32_t(std::min(int64_t(extra) + n, limit - 1 - first));
    // A region pushed to the grid's end keeps inside it.
    extra = int32_t(std::min<int64_t>(extra, limit - 1 - first));
}

// One axis following a deletion of n slots at f; false when the region
// lay wholly inside the deleted band.
bool MergeFollowDelete(int32_t& first, int32_t& extra, int64_t f, int64_t n)
{
    // Take a region on slots 3 to 7. Deleting 5 and 6 overlaps two slots and leaves 3 to 5.
    // Deleting 2 to 4 also overlaps two, and the survivors 5 to 7 become 2 to 4.
    const int64_t last = int64_t(first) + extra;
    const int64_t bandLast = f + n - 1;
    if (last < f)
        return true;
    if (first > bandLast) {
        first = int32_t(first - n);
        return true;
    }
    if (first >= f && last <= bandLast)
        return false;
    // Only the slots shared by the band and the region shorten it; the part of the band outside
    // the region does not count towards extra.
    const int64_t overlap = std::min(bandLast, last) - std::max<int64_t>(f, first) + 1;
    extra = int32_t(extra - overlap);
    // The region's start was deleted but its tail survives, so the tail closes up to the slot
    // where the deletion began.
    if (first > f)
        first = int32_t(f);
    return true;
}

} // namespace

// Answers for a region's top-left cell. A cell that is merely covered gets false and counts of 0,
// the same as an unmerged one; GetCellMergeInfo tells the two apart.
bool Worksheet::GetCellMergeCounts(int32_t col, int32_t row, int32_t* cols, int32_t* rows) const
{
    *cols = *rows = 0;
    if (!m_pMergedCells)
        return false;
    for (const CellHolder& region : *m_pMergedCells) {
        if (region.m_uiCol == col && region.m_uiRow == row) {
            *cols = region.m_uiColsMerged;
            *rows = region.m_uiRowsMerged;
            return true;
        }
    }
    return false;
}

void Worksheet::MergeCells(int32_t col, int32_t row, int32_t cols, int32_t rows)
{
    InternalCallsScope<Worksheet> scope(*this);
    if (!CheckMergeCellsArguments(col, row, cols, rows))
        return;
    DoMergeCells(col, row, cols, rows);
}

// Does the whole merge: the list and the cell values first, then the back-end, then the formats.
// The counts are extra columns and rows, so 0 and 0 describe a single cell.
void Worksheet::DoMergeCells(int32_t col, int32_t row, int32_t cols, int32_t rows)
{
    // A region is kept inside the grid: negative counts mean nothing, and
    // counts past the grid's end are cut to it.
    if (!IsInsideGrid(col, row) || cols < 0 || rows < 0)
        return;
    // The largest extra count is what remains after col itself: on a grid of 100 columns, column
    // 97 could take 2 more. Everything below receives the cut counts, so the list and the back-end
    // get the same region.
    cols = int32_t(std::min<int64_t>(cols, SpreadsheetLimits::kMaxSheetCols - 1 - col));
    rows = int32_t(std::min<int64_t>(rows, SpreadsheetLimits::kMaxSheetRows - 1 - row));
    HighLevelMergeCells(col, row, cols, rows);
    LowLevelMergeCells(col, row, cols, rows);
    // This step may create cells throughout the region. Coming after the emptying walk, it does
    // not give that walk new, already empty cells to visit.
    MergedCellsUpdateCellFormats(col, row, cols, rows);
    SetDirty();
    ClearCache();
}

void Worksheet::HighLevelMergeCells(int32_t col, int32_t row, int32_t cols, int32_t rows)
{
    MergedCellsAdd(col, row, cols, rows);
    // Only covered cells that exist are emptied; the walk goes over the
    // cells the store holds, not over the region's positions.
    const int64_t lastRow = std::min<int64_t>(int64_t(row) + rows, int64_t(m_pRows__.size()) - 1);
    // With no stored rows lastRow is -1 and the loop does not run. A row inside the store may
    // still be null and is skipped.
    for (int64_t r = row; r <= lastRow; ++r) {
        WorksheetRow* rowObject = m_pRows__.Get(size_t(r));
        if (!rowObject)
            continue;
        for (const auto& slot : rowObject->GetOccupiedCells()) {
            const int64_t c = slot.first;
            // The top-left cell is left out because its value is the one the merged region keeps.
            if (c < col || c > int64_t(col) + cols || (c == col && r == row))
                continue;
            slot.second->SetEmptyValue();
        }
    }
}

void Worksheet::LowLevelMergeCells(int32_t col, int32_t row, int32_t cols, int32_t rows)
{
    if (m_pLowLevelWorksheet)
        m_pLowLevelWorksheet->MergeCells(col, row, cols, rows);
}

// Records the region in the list and nothing else: no values are emptied, no formats change and
// the back-end is not told. Unlike DoMergeCells, it stores the counts as given.
void Worksheet::MergeCells_(int32_t col, int32_t row, int32_t cols, int32_t rows)
{
    if (!IsInsideGrid(col, row) || cols < 0 || rows < 0)
        return;
    MergedCellsAdd(col, row, cols, rows);
}

void Worksheet::UnMergeCell(int32_t col, int32_t row)
{
    InternalCallsScope<Worksheet> scope(*this);
    if (!CheckUnMergeCellArguments(col, row))
        return;
    DoUnMergeCell(col, row);
}

// Takes the region away from the list and the back-end. The values emptied and the formats spread
// by an earlier merge are not put back here.
void Worksheet::DoUnMergeCell(int32_t col, int32_t row)
{
    HighLevelUnMergeCell(col, row);
    LowLevelUnMergeCell(col, row);
    SetDirty();
    ClearCache();
}

void Worksheet::HighLevelUnMergeCell(int32_t col, int32_t row)
{
    MergedCellsRemove(col, row);
    Shrink();
}

void Worksheet::LowLevelUnMergeCell(int32_t col, int32_t row)
{
    if (m_pLowLevelWorksheet)
        m_pLowLevelWorksheet->UnMergeCell(col, row);
}

// Keeps the top-left cell as the key of a region: merging again from the same cell replaces the
// old size instead of adding a second entry. Overlap with other regions is not checked. The list
// is created on first use, which is why the other methods test it for null.
void Worksheet::MergedCellsAdd(int32_t col, int32_t row, int32_t cols, int32_t rows)
{
    if (!m_pMergedCells)
        m_pMergedCells = std::make_unique<std::vector<CellHolder>>();
    for (CellHolder& region : *m_pMergedCells) {
        if (region.m_uiCol == col && region.m_uiRow == row) {
            region.m_uiColsMerged = cols;
            region.m_uiRowsMerged = rows;
            return;
        }
    }
    m_pMergedCells->push_back(CellHolder(col, row, cols, rows));
}

// A position that is not the top-left of a region matches nothing and leaves the list unchanged,
// even if a region covers it.
void Worksheet::MergedCellsRemove(int32_t col, int32_t row)
{
    if (!m_pMergedCells)
        return;
    auto it = std::find_if(m_pMergedCells->begin(), m_pMergedCells->end(),
        [&](const CellHolder& region) { return region.m_uiCol == col && region.m_uiRow == row; });
    if (it != m_pMergedCells->end())
        m_pMergedCells->erase(it);
}

// Adjusts the list alone; the back-end gets no call from here. The same holds for the three
// methods that follow.
void Worksheet::MergedCellsColsInserted(int32_t col, int32_t count)
{
    if (!m_pMergedCells)
        return;
    for (CellHolder& region : *m_pMergedCells)
        MergeFollowInsert(region.m_uiCol, region.m_uiColsMerged, col, count, SpreadsheetLimits::kMaxSheetCols);
}

void Worksheet::MergedCellsRowsInserted(int32_t row, int32_t count)
{
    if (!m_pMergedCells)
        return;
    for (CellHolder& region : *m_pMergedCells)
        MergeFollowInsert(region.m_uiRow, region.m_uiRowsMerged, row, count, SpreadsheetLimits::kMaxSheetRows);
}

void Worksheet::MergedCellsColsDeleted(int32_t col, int32_t count)
{
    // A negative count must not reach MergeFollowDelete, where subtracting it would push later
    // regions away from the deleted position instead of towards it.
    if (!m_pMergedCells || count <= 0)
        return;
    std::erase_if(*m_pMergedCells,
        [&](CellHolder& region) { return !MergeFollowDelete(region.m_uiCol, region.m_uiColsMerged, col, count); });
}

void Worksheet::MergedCellsRowsDeleted(int32_t row, int32_t count)
{
    if (!m_pMergedCells || count <= 0)
        return;
    std::erase_if(*m_pMergedCells,
        [&](CellHolder& region) { return !MergeFollowDelete(region.m_uiRow, region.m_uiRowsMerged, row, count); });
}

// Repeats the source block's regions at the shifted place, after clearing the regions that start
// in the target block. A region is chosen by its top-left cell and keeps its full size, even where
// it reaches past the source block. With a shift of 5 columns, a region at column 2 with 3 extra
// columns lands at column 7, still with 3.
void Worksheet::MergedCellsCopy(const ShiftReferencesContext& context)
{
    const int64_t top = context.SrcTopRow(), bottom = context.SrcBottomRow();
    const int64_t left = context.SrcLeftCol(), right = context.SrcRightCol();
    const int64_t dx = context.GetShiftX(), dy = context.GetShiftY();
    MergedCellsClear(left + dx, top + dy, right + dx, bottom + dy);
    // The regions are those of the source sheet; the duplicates go to this
    // one. Regions appended during the walk are not visited again.
    Worksheet* source = context.GetSrcWorksheet() ? context.GetSrcWorksheet() : this;
    if (!source->m_pMergedCells)
        return;
    // The walk needs its own copy: when source and target are the same sheet, MergedCellsAdd may
    // grow the very vector being read and invalidate its iterators.
    const std::vector<CellHolder> regions = *source->m_pMergedCells;
    for (const CellHolder& region : regions) {
        if (region.m_uiCol < left || region.m_uiCol > right || region.m_uiRow < top || region.m_uiRow > bottom)
            continue;
        const int64_t col = region.m_uiCol + dx, row = region.m_uiRow + dy;
        // A shift can take the top-left cell off the grid, and such a region is dropped. The test
        // runs on the 64-bit values, before they are narrowed.
        if (!IsInsideGrid(col, row))
            continue;
        MergedCellsAdd(int32_t(col), int32_t(row), region.m_uiColsMerged, region.m_uiRowsMerged);
        LowLevelMergeCells(int32_t(col), int32_t(row), region.m_uiColsMerged, region.m_uiRowsMerged);
    }
}

// Removes the regions whose top-left cell lies in the rectangle, bounds included. One that starts
// outside and merely reaches in stays.
void Worksheet::MergedCellsClear(int64_t col1, int64_t row1, int64_t col2, int64_t row2)
{
    if (!m_pMergedCells)
        return;
    std::vector<CellHolder> removed;
    std::erase_if(*m_pMergedCells, [&](const CellHolder& region) {
        const bool inside
            = region.m_uiCol >= col1 && region.m_uiCol <= col2 && region.m_uiRow >= row1 && region.m_uiRow <= row2;
        if (inside)
            removed.push_back(region);
        return inside;
    });
    // The back-end is called after the list has been compacted, so no outside call runs while
    // erase_if is still moving entries.
    for (const CellHolder& region : removed)
        LowLevelUnMergeCell(region.m_uiCol, region.m_uiRow);
}

namespace {

// A side's line of a format, none for no line (style 0 counts as none).
CellBorderLineInfo* MergeSideLine(const CellFormat* format, CellBorderFormat::Side side)
{
    const CellBorderFormat* border = format ? format->GetBorderFormat() : nullptr;
    CellBorderLineInfo* line = border ? border->GetBorder(side) : nullptr;
    return line && line->GetBorderStyle() != 0 ? line : nullptr;
}

// Two missing lines agree, while a line and a missing one do not; only two real lines are compared
// with Match.
bool MergeLinesAgree(const CellBorderLineInfo* a, const CellBorderLineInfo* b)
{
    return (!a && !b) || (a && b && a->Match(b));
}

} // namespace

RefPtr<CellBorderLineInfo> Worksheet::MergedRegionEdgeLine(
    int32_t side, int64_t col1, int64_t row1, int64_t col2, int64_t row2)
{
    // The positions of one edge; past the stored rows every position of a
    // column has the same format, so one of them stands for the rest and a
    // whole-sheet edge costs what the store holds.
    const auto borderSide = CellBorderFormat::Side(side);
    const int64_t storedRows = int64_t(m_pRows__.size());
    // With 10 stored rows (0 to 9) and an edge on rows 5 to 100, the walk ends at row 10, which
    // speaks for rows 10 to 100. An edge on rows 50 to 100 is judged by row 50 alone, and one
    // ending at row 8 is walked in full.
    const int64_t lastRow = row2 < storedRows ? row2 : std::max(row1, storedRows);
    bool first = true;
    RefPtr<CellBorderLineInfo> common;
    for (int64_t r = row1; r <= lastRow; ++r) {
        for (int64_t c = col1; c <= col2; ++c) {
            CellBorderLineInfo* line = MergeSideLine(DoGetCellFormat_(int32_t(c), int32_t(r)), borderSide);
            // A separate flag is needed because null is a valid common value: if the first
            // position has no line, a later one that has a line must count as a difference.
            if (first) {
                common = line;
                first = false;
            } else if (!MergeLinesAgree(common.get(), line)) {
                return nullptr;
            }
        }
    }
    return common;
}

// Sets one side on the existing cells of an edge; a null line removes that side. Callers pass a
// strip one row or one column wide.
void Worksheet::MergedRegionSetEdge(
    int32_t side, int64_t col1, int64_t row1, int64_t col2, int64_t row2, CellBorderLineInfo* line)
{
    const auto borderSide = CellBorderFormat::Side(side);
    auto setOn = [&](Cell* cell) {
        CellFormat* format = cell->GetFormat();
        // With nothing to set and nothing to remove, the cell keeps its format object, and no
        // edited copy is made for it.
        if (!line && !MergeSideLine(format, borderSide))
            return;
        Ref<MutableCellFormat> edited = MutableCellFormat::Create(format);
        edited->GetMutableBorderFormat()->SetBorder(borderSide, line);
        cell->SetFormat(edited.get());
    };
    // The cells of the edge: all of them once the spreading made them,
    // else those the store holds.
    const int64_t lastRow = std::min<int64_t>(row2, int64_t(m_pRows__.size()) - 1);
    for (int64_t r = row1; r <= lastRow; ++r) {
        WorksheetRow* rowObject = m_pRows__.Get(size_t(r));
        if (!rowObject)
            continue;
        for (const auto& slot : rowObject->GetOccupiedCells()) {
            if (slot.first >= col1 && slot.first <= col2)
                setOn(slot.second.get());
        }
    }
}

// Gives the region the look of its top-left cell while keeping its outline. The order matters: the
// edge lines are read, the top-left loses its border, its format is spread over the region, and
// the lines are set again. Reading them any later would find borders already overwritten.
void Worksheet::MergedCellsUpdateCellFormats(int32_t col, int32_t row, int32_t cols, int32_t rows)
{
    const int64_t lastCol = int64_t(col) + cols;
    const int64_t lastRow = int64_t(row) + rows;
    // The region's outer borders, taken before anything changes: the line
    // every cell of an edge shares, none where they differ.
    const RefPtr<CellBorderLineInfo> top = MergedRegionEdgeLine(CellBorderFormat::kTop, col, row, lastCol, row);
    const RefPtr<CellBorderLineInfo> bottom
        = MergedRegionEdgeLine(CellBorderFormat::kBottom, col, lastRow, lastCol, lastRow);
    const RefPtr<CellBorderLineInfo> left = MergedRegionEdgeLine(CellBorderFormat::kLeft, col, row, col, lastRow);
    const RefPtr<CellBorderLineInfo> right
        = MergedRegionEdgeLine(CellBorderFormat::kRight, lastCol, row, lastCol, lastRow);

    // Without a top-left cell there is no format to spread, so the remaining formats stay as they
    // are.
    RefPtr<Cell> topLeft = GetOrCreateCell(col, row);
    if (!topLeft)
        return;
    // The top-left's own lines would otherwise run through the region.
    if (CellFormat* own = topLeft->GetFormat(); own && own->GetBorderFormat()) {
        // The border is removed from an edited format before the spreading, so the other cells
        // receive the remaining formatting without it.
        Ref<MutableCellFormat> withoutBorder = MutableCellFormat::Create(own);
        withoutBorder->SetBorderFormat(nullptr);
        topLeft->SetFormat(withoutBorder.get());
    }
    // The counts leave out the first column and row, so 2 and 1 mean 3 by 2, or 6 cells. The
    // product is taken in 64 bits because a region may span the whole grid.
    const uint64_t area = (uint64_t(cols) + 1) * (uint64_t(rows) + 1);
    if (area <= SpreadsheetLimits::kMaxMergeFormatCells) {
        for (int64_t r = row; r <= lastRow; ++r) {
            for (int64_t c = col; c <= lastCol; ++c) {
                if (c == col && r == row)
                    continue;
                // Missing cells are created here, so that the format and later the edge lines have
                // a cell to sit on at every position. The cap above bounds how many one merge can
                // create.
                RefPtr<Cell> cell = GetOrCreateCell(int32_t(c), int32_t(r));
                if (cell)
                    cell->CopyFormatFromCell(topLeft.get(), true);
            }
        }
    } else {
        // A region past the cap formats the cells that exist only.
        const int64_t storedLast = std::min<int64_t>(lastRow, int64_t(m_pRows__.size()) - 1);
        // Walks stored cells instead of positions, so a huge region costs what the store holds and
        // creates no further cells.
        for (int64_t r = row; r <= storedLast; ++r) {
            WorksheetRow* rowObject = m_pRows__.Get(size_t(r));
            if (!rowObject)
                continue;
            for (const auto& slot : rowObject->GetOccupiedCells()) {
                const int64_t c = slot.first;
                if (c >= col && c <= lastCol && !(c == col && r == row))
                    slot.second->CopyFormatFromCell(topLeft.get(), true);
            }
        }
    }
    // The shared lines go back on the region's edges.
    MergedRegionSetEdge(CellBorderFormat::kTop, col, row, lastCol, row, top.get());
    // A corner cell lies on two edges and receives both lines, each call changing its own side. In
    // a region one row high, the same cells take the top and the bottom line.
    MergedRegionSetEdge(CellBorderFormat::kBottom, col, lastRow, lastCol, lastRow, bottom.get());
    MergedRegionSetEdge(CellBorderFormat::kLeft, col, row, col, lastRow, left.get());
    MergedRegionSetEdge(CellBorderFormat::kRight, lastCol, row, lastCol, lastRow, right.get());
}

bool Worksheet::IsCellMerged(int32_t col, int32_t row, bool excludeTopLeft)
{
    if (!m_pMergedCells)
        return false;
    for (const CellHolder& region : *m_pMergedCells) {
        if (!MergeCovers(region, col, row))
            continue;
        // The search goes on instead of answering false, because regions may overlap and another
        // one can still cover this cell.
        if (excludeTopLeft && region.m_uiCol == col && region.m_uiRow == row)
            continue;
        return true;
    }
    return false;
}

// Answers two questions in turn: which region covers the cell from elsewhere, asked only with
// wantCovered, and otherwise how large a region starts at it. Each output pointer may be null. For
// a covered cell cols and rows are not written, so the caller must look at covered first.
void Worksheet::GetCellMergeInfo(int32_t col, int32_t row, bool wantCovered, bool* covered, int32_t* cols,
    int32_t* rows, int32_t* topLeftCol, int32_t* topLeftRow)
{
    bool isCovered = false;
    if (covered)
        *covered = false;
    if (topLeftCol)
        *topLeftCol = 0;
    // Row 0 and column 0 are also a real position, so the top-left outputs mean something only
    // when covered is true.
    if (topLeftRow)
        *topLeftRow = 0;
    if (wantCovered) {
        Cell* cell = GetCell(col, row);
        int32_t byCol = -1, byRow = -1;
        // The cell can hold the answer of an earlier search, which saves walking the list. Without
        // a cell, or without a held answer, the regions are searched.
        if (!cell || !cell->GetCoveredBy_(&byCol, &byRow)) {
            // -2 means searched and not covered. It is stored as well, so an uncovered cell need
            // not be searched again while it keeps that answer.
            byCol = byRow = -2;
            if (m_pMergedCells) {
                for (const CellHolder& region : *m_pMergedCells) {
                    // The region's own top-left cell is not counted as covered by it. With
                    // overlapping regions, the first match in list order wins.
                    if (MergeCovers(region, col, row) && !(region.m_uiCol == col && region.m_uiRow == row)) {
                        byCol = region.m_uiCol;
                        byRow = region.m_uiRow;
                        break;
                    }
                }
            }
            if (cell)
                cell->SetCoveredBy_(byCol, byRow);
        }
        if (byCol != -2) {
            isCovered = true;
            if (covered)
                *covered = true;
            if (topLeftCol)
                *topLeftCol = byCol;
            if (topLeftRow)
                *topLeftRow = byRow;
        }
    }
    // Reached for a covered cell too when wantCovered is false; it then reports 0 and 0 unless a
    // region also starts there.
    if (!isCovered) {
        int32_t mergedCols = 0, mergedRows = 0;
        GetCellMergeCounts(col, row, &mergedCols, &mergedRows);
        if (cols)
            *cols = mergedCols;
        if (rows)
            *rows = mergedRows;
    }
}

} // namespace kelmo
