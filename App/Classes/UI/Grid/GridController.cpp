/*
 * Turns grid regions and typed entries into calls on the workbook's current worksheet. The sheet
 * is looked up from the held workbook and index on each call, and without one an operation does
 * nothing or gives an empty, null, zero or false answer. Structural edits and pastes go through
 * QuvAdaptors with a flag that tells a check from an edit, while sizes and the copies without a
 * verdict go straight to the sheet. Typed entries are the one operation here that adds its own
 * undo step to the workbook.
 */
#include "App/Classes/UI/Grid/GridController.h"

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/OfficeDocument/Undo/UndoAction.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include <algorithm>
#include <string>

namespace kelmo {

GridController::GridController(Workbook* workbook) : m_workbook(workbook)
{
    // Takes the active index as it is; the search for a visible sheet and the switching on of undo
    // happen in setWorkbook. Without a workbook the index stays 0 and currentWorksheet still
    // answers none.
    if (workbook)
        m_worksheetIndex = int32_t(workbook->GetActiveWorksheetIndex());
}

namespace {

// One typed entry as a workbook step: the cell's edit text before and
// after, put back through the sheet's own entry path (so the saved file
// sees an ordinary edit). A sheet no longer in the workbook is left alone.
class CellEntryUndo final : public UndoAction {
public:
    static Ref<CellEntryUndo> Create(
        Workbook& book, Worksheet& sheet, int32_t col, int32_t row, Ref<String> before, Ref<String> after)
    {
        return adoptRef(new CellEntryUndo(book, sheet, col, row, std::move(before), std::move(after)));
    }
    // Undo and redo share one path and differ only in the text they write. Either answers false,
    // changing nothing, when the sheet has left the workbook or the cell is outside the grid.
    bool ApplyUndo(UndoCookie*) override { return apply(*m_before); }
    bool ApplyRedo(UndoCookie*) override { return apply(*m_after); }

private:
    CellEntryUndo(Workbook& book, Worksheet& sheet, int32_t col, int32_t row, Ref<String> before, Ref<String> after)
        : m_book(&book),
          m_sheet(&sheet),
          m_col(col),
          m_row(row),
          m_before(std::move(before)),
          m_after(std::move(after))
    {
    }
    bool apply(const String& text)
    {
        // The sheet pointer is only compared until the workbook vouches
        // for it.
        if (m_book->FindWorksheetIndex(m_sheet) < 0 || !m_sheet->IsInsideGrid(m_col, m_row))
            return false;
        // Mirrors the two branches of GridController::SetCellValue, down to the same EmptyCell
        // argument, so that undoing back to an empty cell treats its format as typing an empty
        // text does.
        if (text.IsEmpty()) {
            m_sheet->EmptyCell(m_col, m_row, 3);
        } else {
            Ref<WorksheetError> errors = WorksheetError::Create();
            m_sheet->SetCellValue(m_col, m_row, &text, errors.get());
        }
        return true;
    }
    // Kept as a plain pointer: a counted reference would close an ownership cycle through the undo
    // stack.
    Workbook* m_book; // owns the undo stack that owns this step
    Worksheet* m_sheet;
    int32_t m_col, m_row;
    Ref<String> m_before, m_after;
};

} // namespace

Ref<String> ColumnTitleAtIndex(int32_t index)
{
    if (index < 0)
        return String::Create();
    return SpreadsheetBaseHelper::GetColumnString(index);
}

Ref<String> RowTitleAtIndex(int32_t index)
{
    // Widened before the addition, so the largest 32-bit index gives "2147483648" instead of
    // overflowing. Index 0 gives "1".
    const std::string digits = std::to_string(int64_t(index) + 1);
    return String::Create(std::u16string(digits.begin(), digits.end()));
}

void GridController::setWorkbook(Workbook* workbook)
{
    m_workbook = workbook;
    // The editor's entries are undoable steps.
    if (workbook)
        workbook->EnableUndo(true);
    int32_t index = workbook ? int32_t(workbook->GetActiveWorksheetIndex()) : 0;
    if (workbook) {
        Worksheet* active = index >= 0 ? workbook->FindWorksheetByIndex(uint32_t(index)) : nullptr;
        // A missing or hidden active sheet gives way to the first visible one: with sheet 2 active
        // but hidden and sheet 0 visible, the index becomes 0. If no sheet is visible, a hidden
        // active sheet is kept, and index 0 is used only when there is no active sheet at all.
        if (!active || active->GetVisibleState() != 0) {
            const int32_t visible = workbook->GetFirstVisibleTabIndex();
            if (visible >= 0)
                index = visible;
            else if (!active)
                index = 0;
        }
    }
    setWorksheetIndex(index);
}

bool GridController::SetCellValue(int32_t col, int32_t row, const String* text)
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet || !sheet->IsInsideGrid(col, row))
        return false;
    // Read before the write, because it is the only record of the old content that the undo step
    // can restore.
    Ref<String> before = sheet->GetEditString(col, row);
    bool kept = true;
    if (text && text->IsEmpty()) {
        sheet->EmptyCell(col, row, 3);
    } else {
        Ref<WorksheetError> errors = WorksheetError::Create();
        // A null text is passed on to the sheet as well, and counts as kept whatever the cell then
        // holds.
        sheet->SetCellValue(col, row, text, errors.get());
        // A text the sheet kept shows again as the cell's edit text; one
        // that left the cell empty was refused.
        kept = !text || !sheet->GetEditString(col, row)->IsEmpty();
    }
    Ref<String> after = sheet->GetEditString(col, row);
    // Compares edit texts, so retyping the same entry adds no step. A refused text can still add
    // one: if the cell held 5 and is now empty, undo brings the 5 back.
    if (!after->Equals(*before))
        m_workbook->AddUndo(CellEntryUndo::Create(*m_workbook, *sheet, col, row, std::move(before), std::move(after)));
    return kept;
}

Ref<GridController> GridController::Create(Workbook* workbook)
{
    return adoptRef(new GridController(workbook));
}

Worksheet* GridController::currentWorksheet() const
{
    // The negative test must come before the cast, which would turn -1 into 4294967295.
    if (!m_workbook || m_worksheetIndex < 0)
        return nullptr;
    return m_workbook->FindWorksheetByIndex(uint32_t(m_worksheetIndex));
}

Ref<String> GridController::GetCellValue(int32_t col, int32_t row) const
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet || !sheet->IsInsideGrid(col, row))
        return String::Create(std::u16string_view());
    return sheet->GetCellValue(col, row);
}

int32_t GridController::perform(bool perform, const Region& region)
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet)
        return 0;
    // Rows or columns held at the sheet's end would be pushed off it: the
    // insert is refused rather than losing them.
    if (region.rowSelected && region.row >= 0 && region.row < SpreadsheetLimits::kMaxSheetRows) {
        // The count is cut to the rows left from the insertion point: 5 rows asked for 2 rows
        // before the sheet's end become 2.
        const int32_t count
            = int32_t(std::clamp<int64_t>(region.rowExtent, 1, SpreadsheetLimits::kMaxSheetRows - int64_t(region.row)));
        // Inserting 3 rows needs the used extent to stop at least 3 rows short of the limit. The
        // test runs for a check and for an edit alike, so both give the same verdict and a refused
        // edit leaves the sheet untouched.
        if (int64_t(sheet->GetRowExtent()) > SpreadsheetLimits::kMaxSheetRows - int64_t(count))
            return kVerdictCellsLeaveSheet;
        return QuvAdaptors::perform(*sheet, perform, QuvAdaptors::insertRowsAt { region.row, count });
    }
    // Reached when no whole rows are selected, or when their start lies outside the sheet. A plain
    // range passes both tests and answers 0.
    if (region.colSelected && region.col >= 0 && region.col < SpreadsheetLimits::kMaxSheetCols) {
        const int32_t count
            = int32_t(std::clamp<int64_t>(region.colExtent, 1, SpreadsheetLimits::kMaxSheetCols - int64_t(region.col)));
        if (int64_t(sheet->GetColExtent()) > SpreadsheetLimits::kMaxSheetCols - int64_t(count))
            return kVerdictCellsLeaveSheet;
        return QuvAdaptors::perform(*sheet, perform, QuvAdaptors::insertColsAt { region.col, count });
    }
    return 0;
}

void GridController::setColWidths(uint32_t width, const Region& region)
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet)
        return;
    // Only the upper end is capped, at 1785 units; a width of 0 goes through to the sheet.
    const double size = std::min(width, kMaxColumnWidth);
    if (region.rowSelected) {
        sheet->SetColWidths(0, SpreadsheetLimits::kMaxSheetCols, size, 0);
        return;
    }
    // With first at most the last column, at least one column remains, so the next clamp always
    // has a valid range. The same holds for the rows in setRowHeights.
    const int64_t first = std::clamp<int64_t>(region.col, 0, SpreadsheetLimits::kMaxSheetCols - 1);
    const int64_t count = std::clamp<int64_t>(region.colExtent, 1, SpreadsheetLimits::kMaxSheetCols - first);
    sheet->SetColWidths(int32_t(first), int32_t(count), size, 0);
}

void GridController::setRowHeights(uint32_t height, const Region& region)
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet)
        return;
    const double size = std::min(height, kMaxRowHeight);
    // Whole columns set the rows in use, never rows past the sheet's end.
    if (region.colSelected && !region.rowSelected) {
        // At least one row is set even when the sheet reports none in use. With both flags set,
        // the region's own rows are used instead.
        const int32_t used = std::clamp(sheet->GetRowCount(), 1, int32_t(SpreadsheetLimits::kMaxSheetRows));
        sheet->SetRowHeights(0, used, size, 1);
        return;
    }
    const int64_t first = std::clamp<int64_t>(region.row, 0, SpreadsheetLimits::kMaxSheetRows - 1);
    const int64_t count = std::clamp<int64_t>(region.rowExtent, 1, SpreadsheetLimits::kMaxSheetRows - first);
    sheet->SetRowHeights(int32_t(first), int32_t(count), size, 1);
}

namespace {

// A cell rectangle as a start and a count on each axis, the form in which the edits below take a
// region.
struct Block {
    int32_t col, row, cols, rows;
};

// The region within the sheet, a count at least 1.
Block BlockOf(const Region& region)
{
    const WorksheetRegion r = ToWorksheetRegion(region);
    // With counts of at least 1, the inclusive ends worked out as start + count - 1 never fall
    // before the start.
    return { r.m_col, r.m_row, std::max(r.m_colExtent, 1), std::max(r.m_rowExtent, 1) };
}

} // namespace

int32_t GridController::moveCellsAtRegion(bool perform, const Region& region, int32_t toCol, int32_t toRow)
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet)
        return 0;
    const Block b = BlockOf(region);
    // Only the destination's first cell is clamped; whether the whole block fits there is not
    // tested here.
    const int32_t col = std::clamp(toCol, 0, int32_t(SpreadsheetLimits::kMaxSheetCols) - 1);
    const int32_t row = std::clamp(toRow, 0, int32_t(SpreadsheetLimits::kMaxSheetRows) - 1);
    // Source start, destination start and count are all plain integers matched by position, so a
    // swapped pair would still compile. The edit runs on the current sheet, while the region's
    // worksheet names where the cells come from.
    if (region.rowSelected)
        return QuvAdaptors::perform(
            *sheet, perform, QuvAdaptors::moveRowsFrom { b.row, row, b.rows, region.worksheet });
    if (region.colSelected)
        return QuvAdaptors::perform(
            *sheet, perform, QuvAdaptors::moveColsFrom { b.col, col, b.cols, region.worksheet });
    return QuvAdaptors::perform(
        *sheet, perform, QuvAdaptors::moveCellsFromCol { b.col, b.row, col, row, b.cols, b.rows, region.worksheet });
}

int32_t GridController::copyCellsAtRegion(bool perform, const Region& region, int32_t toCol, int32_t toRow)
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet)
        return 0;
    const Block b = BlockOf(region);
    const int32_t col = std::clamp(toCol, 0, int32_t(SpreadsheetLimits::kMaxSheetCols) - 1);
    const int32_t row = std::clamp(toRow, 0, int32_t(SpreadsheetLimits::kMaxSheetRows) - 1);
    if (region.rowSelected)
        return QuvAdaptors::perform(
            *sheet, perform, QuvAdaptors::copyRowsFrom { b.row, row, b.rows, region.worksheet });
    if (region.colSelected)
        return QuvAdaptors::perform(
            *sheet, perform, QuvAdaptors::copyColsFrom { b.col, col, b.cols, region.worksheet });
    return QuvAdaptors::perform(
        *sheet, perform, QuvAdaptors::copyCellsFromCol { b.col, b.row, col, row, b.cols, b.rows, region.worksheet });
}

int32_t GridController::emptyCellsAtRegion(bool perform, const Region& region)
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet)
        return 0;
    const Block b = BlockOf(region);
    if (region.rowSelected)
        return QuvAdaptors::perform(*sheet, perform, QuvAdaptors::emptyRowsAt { b.row, b.rows, 3 });
    if (region.colSelected)
        return QuvAdaptors::perform(*sheet, perform, QuvAdaptors::emptyColsAt { b.col, b.cols, 3 });
    // This request takes inclusive last cells rather than counts: column 2 with 3 columns ends at
    // 4. deleteCellsAtRegion does the same for a block, while whole rows and columns take counts.
    return QuvAdaptors::perform(
        *sheet, perform, QuvAdaptors::emptyCellsFromCol { b.col, b.row, b.col + b.cols - 1, b.row + b.rows - 1, 3 });
}

int32_t GridController::deleteCellsAtRegion(bool perform, const Region& region)
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet)
        return 0;
    const Block b = BlockOf(region);
    if (region.rowSelected)
        return QuvAdaptors::perform(*sheet, perform, QuvAdaptors::deleteRowsAt { b.row, b.rows });
    if (region.colSelected)
        return QuvAdaptors::perform(*sheet, perform, QuvAdaptors::deleteColsAt { b.col, b.cols });
    return QuvAdaptors::perform(
        *sheet, perform, QuvAdaptors::deleteCellsFromCol { b.col, b.row, b.col + b.cols - 1, b.row + b.rows - 1 });
}

RefPtr<Data> GridController::clipboardDataForRegion(const Region& region) const
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet)
        return nullptr;
    // Whole rows start at column 0 and whole columns at row 0, whatever the region's other
    // coordinate is. The collected errors are not passed to the caller.
    const Block b = BlockOf(region);
    Ref<WorksheetError> errors = WorksheetError::Create();
    // 2147483647 stands for every column or row; the sheet clips it.
    if (region.rowSelected)
        return sheet->GetClipboardData(0, b.row, 2147483647, b.rows, errors.get());
    if (region.colSelected)
        return sheet->GetClipboardData(b.col, 0, b.cols, 2147483647, errors.get());
    return sheet->GetClipboardData(b.col, b.row, b.cols, b.rows, errors.get());
}

int32_t GridController::pasteClipboardData(bool perform, const Region& region, const Data* data, bool sameWorkbook)
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet || !data)
        return 0;
    const Block b = BlockOf(region);
    // Each flag opens the opposite axis, so a region with both set is unbounded both ways. The
    // start cell still comes from the region.
    const int32_t cols = region.rowSelected ? 2147483647 : b.cols;
    const int32_t rows = region.colSelected ? 2147483647 : b.rows;
    return QuvAdaptors::perform(
        *sheet, perform, QuvAdaptors::setClipboardData { data, sameWorkbook, b.col, b.row, cols, rows });
}

void GridController::copyCellsAtRegion(const Region& from, const Region& to)
{
    CopyCellsAtRegionEx(from, to, nullptr);
}

void GridController::CopyCellsAtRegionEx(const Region& from, const Region& to, Worksheet* worksheet)
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet)
        return;
    // The source's shape picks the kind of copy. For rows, columns or a block of several cells,
    // only the target's start is used and its size is ignored; the size matters only when a single
    // cell is copied.
    const Block f = BlockOf(from);
    const Block t = BlockOf(to);
    if (from.rowSelected) {
        if (worksheet)
            sheet->CopyRowsEx(worksheet, f.row, t.row, f.rows, true);
        else
            sheet->CopyRows(f.row, t.row, f.rows, true);
        return;
    }
    if (from.colSelected) {
        if (worksheet)
            sheet->CopyColsEx(worksheet, f.col, t.col, f.cols, true);
        else
            sheet->CopyCols(f.col, t.col, f.cols, true);
        return;
    }
    // Tests the region's own extents, so an extent of 0 or less counts as a single cell, just as
    // BlockOf raises it to 1.
    if (from.colExtent > 1 || from.rowExtent > 1) {
        if (worksheet)
            sheet->CopyCellsEx(worksheet, f.col, f.row, t.col, t.row, f.cols, f.rows, true);
        else
            sheet->CopyCells(f.col, f.row, t.col, t.row, f.cols, f.rows, true);
        return;
    }
    // One cell into every cell of the target. Whole columns run over the
    // rows the grid shows (its used rows and 200 more, at least 999), whole
    // rows over its columns (used and 200 more, at least 78).
    int32_t rows = t.rows, cols = t.cols;
    int32_t row = t.row, col = t.col;
    // Here the column flag is tested first, the reverse of the source above. With 50 used rows the
    // fill covers 999 rows, and with 2000 it covers 2200, always from row 0 whatever row the
    // target names.
    if (to.colSelected) {
        row = 0;
        rows = int32_t(std::clamp<int64_t>(
            int64_t(std::max(sheet->GetRowCount(), 0)) + 200, 999, SpreadsheetLimits::kMaxSheetRows));
    } else if (to.rowSelected) {
        col = 0;
        cols = int32_t(std::clamp<int64_t>(
            int64_t(std::max(sheet->GetColCount(), 0)) + 200, 78, SpreadsheetLimits::kMaxSheetCols));
    }
    // The range call takes inclusive last cells: column 3 with 4 columns ends at 6. The sum is
    // done in 64 bits and cut to the sheet's last column, so a target reaching past the edge is
    // filled only as far as the sheet goes.
    const int32_t lastCol = int32_t(std::min<int64_t>(int64_t(col) + cols - 1, SpreadsheetLimits::kMaxSheetCols - 1));
    const int32_t lastRow = int32_t(std::min<int64_t>(int64_t(row) + rows - 1, SpreadsheetLimits::kMaxSheetRows - 1));
    if (worksheet)
        sheet->CopyCellToRangeEx(worksheet, f.col, f.row, col, row, lastCol, lastRow, true);
    else
        sheet->CopyCellToRange(f.col, f.row, col, row, lastCol, lastRow, true);
}

} // namespace kelmo
