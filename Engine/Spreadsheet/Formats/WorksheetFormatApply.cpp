// Carrying a format modifier to cells, rows, columns and the whole sheet:
// each format in force is copied, changed by the modifier and replaced by
// the index of the matching format in the workbook's lists.

#include "Engine/Spreadsheet/Worksheet.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormatModifier.h"
#include "Engine/Spreadsheet/Workbook.h"

#include <algorithm>

namespace kelmo {

namespace {

constexpr int64_t kFormatLastCol = SpreadsheetLimits::kMaxSheetCols - 1;
constexpr int64_t kFormatLastRow = SpreadsheetLimits::kMaxSheetRows - 1;

} // namespace

void Worksheet::ModifyRegionCellFormat(const WorksheetRegion& region, CellFormatModifier* modifier)
{
    if (region.m_colsSelected && region.m_rowsSelected)
        return ModifySheetCellFormat(modifier);
    if (region.m_colsSelected)
        return ModifyColsCellFormat(region.m_col, region.m_colExtent, modifier);
    if (region.m_rowsSelected)
        return ModifyRowsCellFormat(region.m_row, region.m_rowExtent, modifier);
    ModifyRangeCellFormat(region.m_col, region.m_row, int64_t(region.m_col) + region.m_colExtent - 1,
        int64_t(region.m_row) + region.m_rowExtent - 1, modifier);
}

void Worksheet::ModifyCellCellFormat(int32_t col, int32_t row, CellFormatModifier* modifier)
{
    if (!modifier || !IsInsideGrid(col, row))
        return;
    RefPtr<Cell> cell = GetOrCreateCell(col, row);
    if (!cell)
        return;
    Ref<MutableCellFormat> copy = MutableCellFormat::Create(GetCellFormat(col, row));
    modifier->Modify(cell.get(), *copy);
    cell->SetFormat(copy.get());
    SetDirty();
}

void Worksheet::ModifyRangeCellFormat(
    int64_t col1, int64_t row1, int64_t col2, int64_t row2, CellFormatModifier* modifier)
{
    if (!modifier || col1 < 0 || row1 < 0 || col2 < col1 || row2 < row1 || col1 > kFormatLastCol
        || row1 > kFormatLastRow)
        return;
    col2 = std::min(col2, kFormatLastCol);
    row2 = std::min(row2, kFormatLastRow);
    // A rectangle across the whole grid in one direction is whole rows or
    // whole columns: their default formats carry it, not a cell per
    // position.
    const bool allCols = col1 == 0 && col2 == kFormatLastCol;
    const bool allRows = row1 == 0 && row2 == kFormatLastRow;
    if (allCols && allRows)
        return ModifySheetCellFormat(modifier);
    if (allCols)
        return ModifyRowsCellFormat(row1, row2 - row1 + 1, modifier);
    if (allRows)
        return ModifyColsCellFormat(col1, col2 - col1 + 1, modifier);
    const uint64_t positions = uint64_t(col2 - col1 + 1) * uint64_t(row2 - row1 + 1);
    if (positions > SpreadsheetLimits::kMaxFormatRangeCells) {
        // Too many positions to give each a cell: the cells that exist take
        // the change.
        const int64_t lastRow = std::min<int64_t>(row2, GetRowExtent() - 1);
        for (int64_t r = row1; r <= lastRow; ++r) {
            RefPtr<WorksheetRow> rowObject = GetRow(int32_t(r));
            if (!rowObject)
                continue;
            std::vector<int32_t> cols;
            for (const auto& slot : rowObject->GetOccupiedCells()) {
                if (int64_t(slot.first) >= col1 && int64_t(slot.first) <= col2)
                    cols.push_back(int32_t(slot.first));
            }
            for (int32_t c : cols)
                ModifyCellCellFormat(c, int32_t(r), modifier);
        }
        return;
    }
    for (int64_t r = row1; r <= row2; ++r) {
        for (int64_t c = col1; c <= col2; ++c)
            ModifyCellCellFormat(int32_t(c), int32_t(r), modifier);
    }
}

void Worksheet::ModifyColsCellFormat(int64_t col, int64_t count, CellFormatModifier* modifier)
{
    if (!modifier || count < 1 || col < 0 || col > kFormatLastCol)
        return;
    const int64_t end = std::min(col + count, kFormatLastCol + 1);
    if (col == 0 && end == kFormatLastCol + 1)
        return ModifySheetCellFormat(modifier);
    for (int64_t c = col; c < end; ++c) {
        RefPtr<WorksheetColInfo> info = GetOrCreateColInfo(int32_t(c));
        if (!info)
            continue;
        Ref<MutableCellFormat> copy = MutableCellFormat::Create(GetColDefaultFormat(int32_t(c)));
        modifier->Modify(nullptr, *copy);
        info->SetFormat(this, int32_t(c), copy.get());
    }
    // A default format change alone must reach the file too.
    SetDirty();
    // One pass over the rows: their cells inside the columns, and in a
    // formatted row the positions of the columns without a cell, which
    // take the row's format with the change on top.
    const int32_t rows = GetRowExtent();
    std::vector<int32_t> cols;
    for (int32_t r = 0; r < rows; ++r) {
        WorksheetRow* rowObject = GetRow_(r);
        if (!rowObject)
            continue;
        cols.clear();
        if (rowObject->HasFormatting()) {
            for (int64_t c = col; c < end; ++c)
                cols.push_back(int32_t(c));
        } else {
            for (const auto& slot : rowObject->GetOccupiedCells()) {
                if (int64_t(slot.first) >= col && int64_t(slot.first) < end)
                    cols.push_back(int32_t(slot.first));
            }
        }
        for (int32_t c : cols)
            ModifyCellCellFormat(c, r, modifier);
    }
    for (int64_t c = col; c < end; ++c)
        ResetColDisplayFormats(int32_t(c));
}

void Worksheet::ModifyRowsCellFormat(int64_t row, int64_t count, CellFormatModifier* modifier)
{
    if (!modifier || count < 1 || row < 0 || row > kFormatLastRow)
        return;
    const int64_t end = std::min(row + count, kFormatLastRow + 1);
    if (row == 0 && end == kFormatLastRow + 1)
        return ModifySheetCellFormat(modifier);
    std::vector<int32_t> formattedCols;
    for (int32_t c = 0; c < int32_t(m_pColInfo.size()); ++c) {
        if (m_pColInfo[size_t(c)] && m_pColInfo[size_t(c)]->HasFormatting())
            formattedCols.push_back(c);
    }
    std::vector<int32_t> cols;
    for (int64_t r = row; r < end; ++r) {
        RefPtr<WorksheetRow> rowObject = GetOrCreateRow(int32_t(r));
        if (!rowObject)
            continue;
        // The cells first, while the row's old format is in force: a cell
        // made where a formatted column crosses the row keeps what that
        // position showed (the column's format, when the row had none) and
        // takes the change on top.
        cols.clear();
        for (const auto& slot : rowObject->GetOccupiedCells())
            cols.push_back(int32_t(slot.first));
        for (int32_t c : formattedCols) {
            if (!rowObject->GetCell(c))
                cols.push_back(c);
        }
        for (int32_t c : cols)
            ModifyCellCellFormat(c, int32_t(r), modifier);
        Ref<MutableCellFormat> copy = MutableCellFormat::Create(GetRowDefaultFormat(int32_t(r)));
        modifier->Modify(nullptr, *copy);
        rowObject->SetFormat(this, int32_t(r), copy.get());
        ResetRowDisplayFormats(int32_t(r));
    }
    SetDirty();
}

void Worksheet::ModifySheetCellFormat(CellFormatModifier* modifier)
{
    if (!modifier || !m_pWorkbook)
        return;
    // The sheet's default format takes the change for every position that
    // nothing else formats; formatted rows and columns and the cells take
    // it on their own formats. A formatted row wins over a column where
    // both cross, and both carry the change, so no cell needs making.
    Ref<MutableCellFormat> copy = MutableCellFormat::Create(GetDefaultCellFormat());
    modifier->Modify(nullptr, *copy);
    m_pWorkbook->IndexesForFormat(*copy, m_sheetDefaultFormatIndex, m_sheetDefaultNewFormatIndex);
    for (int32_t c = 0; c < int32_t(m_pColInfo.size()); ++c) {
        WorksheetColInfo* info = m_pColInfo[size_t(c)].get();
        if (!info || !info->HasFormatting())
            continue;
        Ref<MutableCellFormat> colCopy = MutableCellFormat::Create(GetColDefaultFormat(c));
        modifier->Modify(nullptr, *colCopy);
        info->SetFormat(this, c, colCopy.get());
    }
    std::vector<int32_t> cols;
    for (int32_t r = 0; r < GetRowExtent(); ++r) {
        WorksheetRow* rowObject = GetRow_(r);
        if (!rowObject)
            continue;
        if (rowObject->HasFormatting()) {
            Ref<MutableCellFormat> rowCopy = MutableCellFormat::Create(GetRowDefaultFormat(r));
            modifier->Modify(nullptr, *rowCopy);
            rowObject->SetFormat(this, r, rowCopy.get());
        }
        cols.clear();
        for (const auto& slot : rowObject->GetOccupiedCells())
            cols.push_back(int32_t(slot.first));
        for (int32_t c : cols)
            ModifyCellCellFormat(c, r, modifier);
    }
    // Every position's display format may have changed.
    m_pDisplayFormatFactory = nullptr;
    SetDirty();
}

void Worksheet::SetSheetDefaultFormat(MutableCellFormat& format)
{
    if (!m_pWorkbook)
        return;
    m_pWorkbook->IndexesForFormat(format, m_sheetDefaultFormatIndex, m_sheetDefaultNewFormatIndex);
    m_pDisplayFormatFactory = nullptr;
    SetDirty();
}

// ---- Borders

namespace {

// The opposite side's modifier, run on the neighbour target.
RefPtr<CellBorderFormatModifier> OppositeBorderModifier(CellBorderFormatModifier* modifier)
{
    return modifier ? modifier->CreateOppositeBorderModifier() : nullptr;
}

} // namespace

void Worksheet::ModifyCellBorder(int32_t side, int32_t col, int32_t row, CellBorderFormatModifier* modifier)
{
    if (!modifier || !IsInsideGrid(col, row))
        return;
    ModifyCellCellFormat(col, row, modifier);
    int64_t c = col, r = row;
    switch (side) {
    case CellBorderFormat::kTop:
        --r;
        break;
    case CellBorderFormat::kBottom:
        ++r;
        break;
    case CellBorderFormat::kLeft:
        --c;
        break;
    case CellBorderFormat::kRight:
        ++c;
        break;
    default:
        return;
    }
    // No neighbour past the grid's edge: a cell there would be written as a
    // reference no reader accepts.
    if (!IsInsideGrid(c, r))
        return;
    RefPtr<CellBorderFormatModifier> opposite = OppositeBorderModifier(modifier);
    ModifyCellCellFormat(int32_t(c), int32_t(r), opposite.get());
}

void Worksheet::ModifyRangeBorder(
    int32_t side, int64_t col1, int64_t row1, int64_t col2, int64_t row2, CellBorderFormatModifier* modifier)
{
    if (!modifier || col1 < 0 || row1 < 0 || col2 < col1 || row2 < row1 || col1 > kFormatLastCol
        || row1 > kFormatLastRow)
        return;
    col2 = std::min(col2, kFormatLastCol);
    row2 = std::min(row2, kFormatLastRow);
    ModifyRangeCellFormat(col1, row1, col2, row2, modifier);
    RefPtr<CellBorderFormatModifier> opposite = OppositeBorderModifier(modifier);
    switch (side) {
    case CellBorderFormat::kTop:
        if (row2 > 0)
            ModifyRangeCellFormat(col1, std::max<int64_t>(row1 - 1, 0), col2, row2 - 1, opposite.get());
        break;
    case CellBorderFormat::kBottom:
        if (row1 < kFormatLastRow)
            ModifyRangeCellFormat(col1, row1 + 1, col2, std::min(row2 + 1, kFormatLastRow), opposite.get());
        break;
    case CellBorderFormat::kLeft:
        if (col2 > 0)
            ModifyRangeCellFormat(std::max<int64_t>(col1 - 1, 0), row1, col2 - 1, row2, opposite.get());
        break;
    case CellBorderFormat::kRight:
        if (col1 < kFormatLastCol)
            ModifyRangeCellFormat(col1 + 1, row1, std::min(col2 + 1, kFormatLastCol), row2, opposite.get());
        break;
    default:
        break;
    }
}

void Worksheet::ModifyColsBorder(int32_t side, int64_t col, int64_t count, CellBorderFormatModifier* modifier)
{
    if (!modifier || count < 1 || col < 0 || col > kFormatLastCol)
        return;
    count = std::min(count, kFormatLastCol + 1 - col);
    ModifyColsCellFormat(col, count, modifier);
    RefPtr<CellBorderFormatModifier> opposite = OppositeBorderModifier(modifier);
    switch (side) {
    case CellBorderFormat::kTop:
    case CellBorderFormat::kBottom:
        ModifyColsCellFormat(col, count, opposite.get());
        break;
    case CellBorderFormat::kLeft:
        if (col > 0)
            ModifyColsCellFormat(col - 1, count, opposite.get());
        else if (count > 1)
            ModifyColsCellFormat(0, count - 1, opposite.get());
        break;
    case CellBorderFormat::kRight:
        // ModifyColsCellFormat cuts the count at the grid's edge.
        if (col < kFormatLastCol)
            ModifyColsCellFormat(col + 1, count, opposite.get());
        break;
    default:
        break;
    }
}

void Worksheet::ModifyRowsBorder(int32_t side, int64_t row, int64_t count, CellBorderFormatModifier* modifier)
{
    if (!modifier || count < 1 || row < 0 || row > kFormatLastRow)
        return;
    count = std::min(count, kFormatLastRow + 1 - row);
    ModifyRowsCellFormat(row, count, modifier);
    RefPtr<CellBorderFormatModifier> opposite = OppositeBorderModifier(modifier);
    switch (side) {
    case CellBorderFormat::kLeft:
    case CellBorderFormat::kRight:
        ModifyRowsCellFormat(row, count, opposite.get());
        break;
    case CellBorderFormat::kTop:
        if (row > 0)
            ModifyRowsCellFormat(row - 1, count, opposite.get());
        else if (count > 1)
            ModifyRowsCellFormat(0, count - 1, opposite.get());
        break;
    case CellBorderFormat::kBottom:
        if (row < kFormatLastRow)
            ModifyRowsCellFormat(row + 1, count, opposite.get());
        break;
    default:
        break;
    }
}

void Worksheet::ModifyRegionBorder(int32_t side, const WorksheetRegion& region, CellBorderFormatModifier* modifier)
{
    if (region.m_colsSelected && region.m_rowsSelected) {
        // Every cell of the sheet shows the side; the neighbours across it
        // are cells of the sheet too, so they take the opposite side.
        ModifySheetCellFormat(modifier);
        RefPtr<CellBorderFormatModifier> opposite = OppositeBorderModifier(modifier);
        ModifySheetCellFormat(opposite.get());
        return;
    }
    if (region.m_colsSelected)
        return ModifyColsBorder(side, region.m_col, region.m_colExtent, modifier);
    if (region.m_rowsSelected)
        return ModifyRowsBorder(side, region.m_row, region.m_rowExtent, modifier);
    ModifyRangeBorder(side, region.m_col, region.m_row, int64_t(region.m_col) + region.m_colExtent - 1,
        int64_t(region.m_row) + region.m_rowExtent - 1, modifier);
}

} // namespace kelmo
