// Worksheet: setting and emptying cell values, typed entry, and the shared
// formula split that precedes a change of a shared formula's anchor.

#include "Engine/Spreadsheet/Worksheet.h"

#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/SpreadsheetBase/FormulaInfo.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include <algorithm>

namespace kelmo {

namespace {

// Whether a parsed value's number format replaces the position's: only a
// General position, or one whose type a typed value naturally changes, takes
// the new type; Number, Currency, Time, Text and Custom are kept.
bool WorksheetNumberFormatReplaced(int32_t oldType, int32_t newType)
{
    switch (oldType) {
    case 0:
        // A position of type 0 takes the type of what was parsed, unless that is 0 too. In that
        // case there is nothing to replace.
        return newType != 0;
    case 1:
    case 2:
    case 5:
    case 9:
    case 11:
        return false;
    default:
        // For the remaining old types the new one must lie in 2 to 9 and differ. Old 3 with new 5
        // is replaced. Old 3 with new 0 keeps 3, so an entry that brings no type of its own leaves
        // the position's format alone.
        return newType >= 2 && newType <= 9 && newType != oldType;
    }
}

// A null format and a format without a number format both count as type 0, so callers can compare
// types without testing pointers first.
int32_t WorksheetDisplayTypeOf(const CellFormat* format)
{
    return format && format->GetNumberFormat() ? format->GetNumberFormat()->GetDisplayType() : 0;
}

} // namespace

// Guards the public entry against kNoIndex, which stands for "no position", as well as against
// positions outside the grid.
bool Worksheet::CheckSetCellArguments(int32_t col, int32_t row) const
{
    return col != SpreadsheetLimits::kNoIndex && row != SpreadsheetLimits::kNoIndex && IsInsideGrid(col, row);
}

void Worksheet::SetCellValue(int32_t col, int32_t row, const String* text, WorksheetError* errors)
{
    InternalCallsScope<Worksheet> scope(*this);
    if (!CheckSetCellArguments(col, row))
        return;
    // Value type -1 asks HighLevelSetCellValue to work out the type from the text. The display
    // type 0 passed here is only a starting value, which the position's own format may override.
    DoSetCellValue(col, row, text, errors, -1, 0, false);
}

void Worksheet::DoSetCellValue(int32_t col, int32_t row, const String* text, WorksheetError* errors, int32_t valueType,
    int32_t displayType, bool fromReader)
{
    if (!IsInsideGrid(col, row))
        return;
    // This must come before the new value is stored: if the position anchors a shared formula, the
    // other members' texts are still read through it. A reader fills the sheet from the back end,
    // so for it neither this split nor the write down to the low-level sheet is done.
    if (!fromReader)
        ExplodeSharedFormula(col, row);
    DoDoSetCellValue(col, row, text, errors, valueType, displayType, fromReader);
    SetDirty();
    NoteCellsChanged(col, row, col, row);
}

void Worksheet::DoDoSetCellValue(int32_t col, int32_t row, const String* text, WorksheetError* errors,
    int32_t valueType, int32_t displayType, bool fromReader)
{
    // The cell object is settled first, then mirrored to the low-level sheet. A null result means
    // the position was outside the grid or the value was refused, and then no content edit is
    // noted.
    RefPtr<Cell> cell = HighLevelSetCellValue(col, row, text, errors, valueType, displayType);
    if (fromReader)
        return;
    LowLevelSetCellValue(col, row, cell.get());
    // A typed value always changes its cell's record.
    if (cell && m_pWorkbook)
        m_pWorkbook->NoteContentEdit();
}

RefPtr<Cell> Worksheet::HighLevelSetCellValue(
    int32_t col, int32_t row, const String* text, WorksheetError* errors, int32_t valueType, int32_t displayType)
{
    if (!IsInsideGrid(col, row))
        return nullptr;
    // With -1 the text is parsed, using the position's number format as a guide. With any other
    // value type the text goes to SetValue with the caller's types.
    bool parse = valueType == -1;
    RefPtr<CellNumberFormat> guide;
    if (parse) {
        // An existing cell's number format decides the display type, overriding the caller's. If
        // that cell has no number format, the caller's type stands.
        if (Cell* existing = GetCell(col, row)) {
            CellFormat* format = existing->GetFormat();
            guide = format ? format->GetNumberFormat() : nullptr;
            if (guide)
                displayType = guide->GetDisplayType();
        } else if (displayType != 9) {
            // With no cell yet, the default format of the position takes the same role, unless the
            // caller already asked for type 9. The guide is a copy made from that default.
            CellFormat* format = GetDefaultFormat(col, row);
            if (format && format->GetNumberFormat()) {
                guide = CellNumberFormat::Create(*format->GetNumberFormat());
                displayType = guide->GetDisplayType();
            }
        }
        // Display type 9 turns parsing off whether it came from the caller or from the format. For
        // example, "0012" typed into a cell of type 9 skips CellFromText and goes to SetValue with
        // value type 1 and display type 9.
        if (displayType == 9)
            parse = false;
    }
    RefPtr<Cell> result;
    if (parse) {
        Ref<Cell> parsed = BNFHelper::CellFromText(this, text, guide.get(), true);
        // Parsing yields a new cell rather than changing the old one, so AddOrReplaceCell has to
        // carry the position's format over to it.
        AddOrReplaceCell(col, row, parsed.get());
        result = std::move(parsed);
    } else {
        result = GetOrCreateCell(col, row);
        // valueType is still -1 here when parsing was turned off above, hence the substitution of
        // 1. A refused value is reported to the caller as a null cell.
        if (result && !result->SetValue(text, errors, valueType == -1 ? 1 : valueType, displayType))
            result = nullptr;
    }
    // The conditional-format rule manager's reset joins with conditional
    // formats.
    return result;
}

void Worksheet::AddOrReplaceCell(int32_t col, int32_t row, Cell* cell)
{
    if (!IsInsideGrid(col, row))
        return;
    if (cell) {
        // The cell needs its sheet and position before its format is worked out and before it
        // enters the row.
        cell->SetContext(CellContext::Create(this, col, row));
        // The position's format has to be read before SetCell below, which puts the new cell in
        // the old one's place.
        CellFormat* current = DoGetCellFormat_(col, row);
        int32_t oldType = WorksheetDisplayTypeOf(current);
        CellFormat* own = cell->GetFormat_();
        int32_t newType = WorksheetDisplayTypeOf(own);
        if (current || own) {
            // The merged format starts from the position's, so its other formatting survives the
            // new value and only the number format may change. With current type 0 and parsed type
            // 5, the parsed number format is taken. With current type 2 and parsed type 5, the
            // position's stays.
            Ref<MutableCellFormat> format = MutableCellFormat::Create(current);
            if (WorksheetNumberFormatReplaced(oldType, newType))
                format->SetNumberFormat(own ? own->GetNumberFormat() : nullptr);
            cell->SetFormatEx(format.get(), false);
        }
    }
    RefPtr<WorksheetRow> rowObject = GetOrCreateRow(row);
    rowObject->SetCell(cell, col);
    // m_uiRows goes back to kNoIndex because the set of stored cells may have changed. ClearCell
    // does the same when it removes a cell.
    m_uiRows = SpreadsheetLimits::kNoIndex;
    if (cell)
        RaiseColumns(col);
}

// Mirrors one cell to the low-level sheet: value first, then format index, then merge state. A
// null cell passes a null value down and stops there. Without a low-level sheet nothing happens.
void Worksheet::LowLevelSetCellValue(int32_t col, int32_t row, Cell* cell)
{
    if (!m_pLowLevelWorksheet)
        return;
    Ref<LowLevelWorksheet> lowLevel = *m_pLowLevelWorksheet;
    lowLevel->SetCellValue(col, row, cell);
    if (!cell)
        return;
    // 0xFFFFFFFF means the cell has no format index, so the format recorded below is left as it
    // is.
    if (cell->GetFormatIndex() != 0xFFFFFFFF)
        LowLevelSetCellFormatIndex(col, row, cell->GetFormatIndex());
    int32_t cols = 0, rows = 0;
    // The merge state is written again with each value so that both layers agree. The counts are
    // the extra columns and rows, so 0 and 0 mean the cell is not merged and any merge recorded
    // below is undone.
    GetCellMergeCounts(col, row, &cols, &rows);
    if (cols > 0 || rows > 0)
        lowLevel->MergeCells(col, row, cols, rows);
    else
        lowLevel->UnMergeCell(col, row);
}

void Worksheet::SetCellNumericValue(int32_t col, int32_t row, double number, int32_t valueType, int32_t displayType)
{
    InternalCallsScope<Worksheet> scope(*this);
    DoSetCellNumericValue(col, row, number, valueType, displayType, false);
}

void Worksheet::DoSetCellNumericValue(
    int32_t col, int32_t row, double number, int32_t valueType, int32_t displayType, bool skipBackEnd)
{
    // The number is set on the cell already there, if there is one, instead of replacing it as
    // parsed text does. When no cell can be had, the method leaves before marking anything
    // changed.
    RefPtr<Cell> cell = GetOrCreateCell(col, row);
    if (!cell)
        return;
    cell->SetNumericValue_(number, valueType, displayType);
    // skipBackEnd keeps the change out of the low-level sheet and out of the content edits. The
    // dirty mark and the change note still follow.
    if (!skipBackEnd) {
        LowLevelSetCellValue(col, row, cell.get());
        if (m_pWorkbook)
            m_pWorkbook->NoteContentEdit();
    }
    SetDirty();
    NoteCellsChanged(col, row, col, row);
}

// ---- Emptying

void Worksheet::EmptyCell(int32_t col, int32_t row, int32_t clearType)
{
    InternalCallsScope<Worksheet> scope(*this);
    DoEmptyCell(col, row, clearType, false);
}

void Worksheet::EmptyCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2, int32_t clearType)
{
    InternalCallsScope<Worksheet> scope(*this);
    // A rectangle with its corners reversed is ignored, not turned round.
    if (col2 < col1 || row2 < row1)
        return;
    DoEmptyCells(col1, row1, col2, row2, clearType, false);
}

void Worksheet::EmptyRows(int32_t row, int32_t count, int32_t clearType)
{
    InternalCallsScope<Worksheet> scope(*this);
    // The last row is computed in 64 bits so a large count cannot overflow. Row 5 with count 3
    // gives rows 5 to 7, and count 0 gives a last row before the first, so no cell is visited.
    DoEmptyCells(0, row, int64_t(GetColExtent()) - 1, int64_t(row) + count - 1, clearType, false);
}

void Worksheet::EmptyCols(int32_t col, int32_t count, int32_t clearType)
{
    InternalCallsScope<Worksheet> scope(*this);
    DoEmptyCells(col, 0, int64_t(col) + count - 1, int64_t(GetRowCount()) - 1, clearType, false);
}

void Worksheet::DoEmptyCell(int32_t col, int32_t row, int32_t clearType, bool skipBackEnd)
{
    // Both layers are emptied before the position is reported as changed and the low-level sheet
    // is told through EmptiedCells.
    DoEmptyCell_(col, row, clearType, skipBackEnd);
    SetDirty();
    NoteCellsChanged(col, row, col, row);
    if (!skipBackEnd && m_pLowLevelWorksheet)
        m_pLowLevelWorksheet->EmptiedCells(col, row, col, row);
}

void Worksheet::DoEmptyCell_(int32_t col, int32_t row, int32_t clearType, bool skipBackEnd)
{
    HighLevelEmptyCell(col, row, clearType);
    if (!skipBackEnd)
        LowLevelEmptyCell(col, row, clearType);
}

void Worksheet::DoEmptyCells(
    int64_t col1, int64_t row1, int64_t col2, int64_t row2, int32_t clearType, bool skipBackEnd)
{
    // Only cells that exist can be emptied: the rectangle is cut to the rows
    // and cells the store holds, and walked over them alone, so its size
    // (up to the whole grid) costs nothing.
    int64_t firstRow = std::max<int64_t>(row1, 0);
    // With ten stored rows, a request reaching the grid's last row stops at row 9. With none, the
    // limit is -1 and the loop does not run.
    int64_t lastRow = std::min<int64_t>(row2, int64_t(m_pRows__.size()) - 1);
    for (int64_t r = firstRow; r <= lastRow; ++r) {
        WorksheetRow* row = m_pRows__.Get(size_t(r));
        if (!row)
            continue;
        // The columns are gathered first because ClearCell can take cells out of the very row
        // whose occupied cells are being walked.
        std::vector<uint32_t> columns;
        for (const auto& slot : row->GetOccupiedCells()) {
            if (int64_t(slot.first) >= col1 && int64_t(slot.first) <= col2)
                columns.push_back(slot.first);
        }
        for (uint32_t c : columns) {
            ClearCell(int32_t(c), int32_t(r), clearType);
            if (!skipBackEnd)
                LowLevelEmptyCell(int32_t(c), int32_t(r), clearType);
        }
    }
    // ClearCell leaves shrinking to its callers, so here it is done once for the whole rectangle
    // and after the walk, not once per cell.
    Shrink();
    SetDirty();
    // The 64-bit bounds are brought back into index range for the calls below. EmptyCols on a
    // sheet without rows, for example, arrives with row2 = -1, which becomes 0.
    auto clamp = [](int64_t value) { return int32_t(std::clamp<int64_t>(value, 0, SpreadsheetLimits::kNoIndex)); };
    NoteCellsChanged(clamp(col1), clamp(row1), clamp(col2), clamp(row2));
    if (!skipBackEnd && m_pLowLevelWorksheet) {
        m_pLowLevelWorksheet->EmptiedCells(clamp(col1), clamp(row1), clamp(col2), clamp(row2));
    }
}

void Worksheet::HighLevelEmptyCell(int32_t col, int32_t row, int32_t clearType)
{
    ClearCell(col, row, clearType);
    Shrink();
}

void Worksheet::LowLevelEmptyCell(int32_t col, int32_t row, int32_t clearType)
{
    if (!m_pLowLevelWorksheet)
        return;
    m_pLowLevelWorksheet->SetCellValue(col, row, nullptr);
    // The low-level format is dropped only for clear type 0, matching ClearCell, which removes the
    // whole cell for that type and keeps it for the others.
    if (clearType == 0)
        m_pLowLevelWorksheet->ClearCellFormat(col, row);
}

// Clear type 0 removes the cell itself, 3 empties only its value, and any other type empties the
// value and passes the type to ResetNonDataFormatting. The position is marked changed even if it
// held no cell.
void Worksheet::ClearCell(int32_t col, int32_t row, int32_t clearType)
{
    // The split has to precede the clearing, as the other members of a shared formula draw their
    // text from its anchor.
    ExplodeSharedFormula(col, row);
    WorksheetRow* rowObject = GetRow_(row);
    if (Cell* cell = rowObject ? rowObject->GetCell(col) : nullptr) {
        if (clearType == 0) {
            rowObject->SetCell(nullptr, col);
            m_uiRows = SpreadsheetLimits::kNoIndex;
        } else {
            cell->SetEmptyValue();
            if (clearType != 3)
                cell->ResetNonDataFormatting(clearType);
        }
    }
    SetDirty();
    NoteCellsChanged(col, row, col, row);
}

void Worksheet::NoteCellsChanged(int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    if (!m_bCacheEnabled) {
        // Caches stay as they are until caching is on again, which clears
        // them all; the graph no longer matches the formulas.
        if (m_pWorkbook)
            m_pWorkbook->MarkDependencyGraphStale_();
        return;
    }
    if (!m_pWorkbook) {
        // Without a workbook there is nothing to work out which cached results depend on the
        // changed cells, so the sheet's whole cache goes.
        ClearCache();
        return;
    }
    m_pWorkbook->NoteCellsChanged(this, col1, row1, col2, row2);
}

// ---- Shared formulas

void Worksheet::ExplodeSharedFormula(int32_t col, int32_t row)
{
    if (!m_pLowLevelWorksheet)
        return;
    Ref<LowLevelWorksheet> lowLevel = *m_pLowLevelWorksheet;
    FormulaInfo* info = lowLevel->GetCellFormulaInfo(col, row);
    // Only the anchor has work to do: its record is of type 3 and names its own position as
    // master. Changing another member leaves the shared formula in place for the rest.
    if (!info || info->Gettype() != 3 || info->GetmasterCol() != col || info->GetmasterRow() != row)
        return;
    int32_t col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    if (SpreadsheetBaseHelper::GetRangeIndexes(info->Getref(), &col1, &row1, &col2, &row2)) {
        // The members are cells the store holds: they are visited column by
        // column, row by row within a column, without walking the range's
        // empty positions.
        std::vector<std::pair<int32_t, int32_t>> members;
        // The min and max calls accept a range whose corners come in either order, and the limits
        // keep the walk within the stored rows.
        int64_t lastRow = std::min<int64_t>(std::max(row1, row2), int64_t(m_pRows__.size()) - 1);
        for (int64_t r = std::max(0, std::min(row1, row2)); r <= lastRow; ++r) {
            WorksheetRow* rowObject = m_pRows__.Get(size_t(r));
            if (!rowObject)
                continue;
            for (const auto& slot : rowObject->GetOccupiedCells()) {
                int64_t c = slot.first;
                if (c >= std::min(col1, col2) && c <= std::max(col1, col2) && !(c == col && r == row))
                    members.push_back({ int32_t(c), int32_t(r) });
            }
        }
        // The walk collects row by row, while pairs sort by column first. Members (2,1) and (1,2)
        // therefore end up as (1,2), (2,1).
        std::sort(members.begin(), members.end());
        for (const auto& [memberCol, memberRow] : members) {
            FormulaInfo* member = lowLevel->GetCellFormulaInfo(memberCol, memberRow);
            // The range may also cover cells with a formula of their own or one shared from
            // another anchor. Those are left untouched.
            if (!member || member->Gettype() != 3 || member->GetmasterCol() != col || member->GetmasterRow() != row)
                continue;
            // The member's own formula text is taken while the shared formula still exists. The
            // first character is then cut off, so "=A2*2" is stored as "A2*2". The empty check
            // protects that cut.
            Ref<String> text = GetEditString(memberCol, memberRow);
            if (text->IsEmpty())
                continue;
            Ref<FormulaInfo> single = FormulaInfo::Create();
            Ref<String> formula = String::Create(text->View().substr(1));
            single->SetformulaText(formula.get());
            lowLevel->SetCellFormulaInfo(memberCol, memberRow, single.get());
        }
    }
    // Deletion comes last because the texts gathered in the loop depend on the shared record.
    lowLevel->DeleteSharedFormula(col, row);
}

} // namespace kelmo
