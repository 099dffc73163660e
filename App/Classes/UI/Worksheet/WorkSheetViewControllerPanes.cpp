// The sheet's frozen panes, its links into the workbook, and the sort of a
// block: narrowing whole columns or rows to what the sheet uses, and the
// checks a sort must pass before it moves cells.

#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"
#include "Engine/Spreadsheet/ExistingCellWalk.h"
#include "Engine/Spreadsheet/SpreadsheetHyperlink.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/WorksheetRegion.h"

#include <algorithm>

namespace kelmo {

// ---- Frozen panes ----

void WorkSheetViewController::freezePanes()
{
    Worksheet* sheet = m_controller ? m_controller->currentWorksheet() : nullptr;
    if (!sheet || !m_grid)
        return;
    const GraphicsPoint offset = m_grid->GetContentOffset();
    const bool frozen = sheet->GetFrozenRows() != 0 || sheet->GetFrozenCols() != 0 || sheet->GetFrozenRowStart() != 0
        || sheet->GetFrozenColStart() != 0;
    if (!frozen) {
        // The first row (column) of the panes: the top (left) visible one
        // when more than half of it shows, else the one after it. Sizes are
        // the grid's own, in the units its positions are in.
        const double y = offset.y + m_grid->getHeaderRowHeight();
        const int32_t top = m_grid->rowFromY(y);
        const double nextY = m_grid->YFromRow(top + 1);
        const int32_t rowStart
            = nextY > y + m_grid->getRowHeight(top) / 2 ? top : std::min(top + 1, GridView::kMaxRows - 1);
        const double x = offset.x + m_grid->getHeaderColumnWidth();
        const int32_t left = m_grid->colFromX(x);
        const double nextX = m_grid->XFromCol(left + 1);
        const int32_t colStart
            = nextX > x + m_grid->getColumnWidth(left) / 2 ? left : std::min(left + 1, GridView::kMaxColumns - 1);
        const Region& selected = m_grid->selectedRegion();
        const int32_t rows = std::clamp(selected.row, 0, GridView::kMaxRows - 1);
        const int32_t cols = std::clamp(selected.col, 0, GridView::kMaxColumns - 1);
        // Nothing would freeze (A1 selected): nothing is stored, or the
        // sheet would count as frozen with no pane to show.
        if (rows == 0 && cols == 0)
            return;
        sheet->SetFrozenState(rows, cols, rowStart, colStart);
        m_grid->recalculateContentSize();
        m_grid->SetContentOffset({ 0, 0 });
        m_grid->redraw();
        documentChanged();
        return;
    }
    const int32_t rowStart = sheet->GetFrozenRowStart();
    const int32_t colStart = sheet->GetFrozenColStart();
    sheet->SetFrozenState(0, 0, 0, 0);
    m_grid->recalculateContentSize();
    // With the panes gone the former first row and column come to the top
    // left, the scrolled part kept.
    const double x = m_grid->XFromCol(colStart) - m_grid->getHeaderColumnWidth() + offset.x;
    const double y = m_grid->YFromRow(rowStart) - m_grid->getHeaderRowHeight() + offset.y;
    m_grid->SetContentOffset({ std::max(0.0, x), std::max(0.0, y) });
    m_grid->redraw();
    documentChanged();
}

// ---- Links ----

bool WorkSheetViewController::isHyperlinkSupported(const SpreadsheetHyperlink* link) const
{
    if (!link)
        return false;
    switch (link->GetHyperlinkType()) {
    case SpreadsheetHyperlink::kTypePlaceInWorkbook:
        return true;
    case SpreadsheetHyperlink::kTypeDefinedName:
        return false;
    default:
        return isOtherHyperlinkSupported(*link);
    }
}

bool WorkSheetViewController::showWorksheetForLink(int32_t index)
{
    Workbook* book = m_controller ? m_controller->workbook() : nullptr;
    Worksheet* target = book && index >= 0 ? book->FindWorksheetByIndex(uint32_t(index)) : nullptr;
    if (!target || target->GetVisibleState() != 0 || !m_grid)
        return false;
    willChangeCellSelection();
    if (m_formulaBar)
        m_formulaBar->setFormula(std::u16string());
    m_controller->setWorksheetIndex(index);
    worksheetDidChange();
    m_grid->redraw();
    handleNameChange();
    return true;
}

void WorkSheetViewController::launchHyperlink(SpreadsheetHyperlink* link)
{
    if (!link)
        return;
    const int32_t type = link->GetHyperlinkType();
    if (type == SpreadsheetHyperlink::kTypeDefinedName)
        return;
    if (type != SpreadsheetHyperlink::kTypePlaceInWorkbook) {
        launchOtherHyperlink(*link);
        return;
    }
    SpreadsheetReference* reference = link->GetCell();
    Workbook* book = m_controller ? m_controller->workbook() : nullptr;
    if (!reference || !reference->IsValid() || !book || !m_grid)
        return;
    // A reference from a file may name any place: one outside the sheet's
    // grid is not followed.
    const int64_t rowMin = reference->GetRowMin(), rowMax = reference->GetRowMax();
    const int64_t colMin = reference->GetColMin(), colMax = reference->GetColMax();
    if (rowMin < 0 || colMin < 0 || rowMax < rowMin || colMax < colMin || rowMax >= GridView::kMaxRows
        || colMax >= GridView::kMaxColumns)
        return;
    Ref<SpreadsheetHyperlink> keepLink(*link);
    Ref<WorkSheetViewController> keep(*this);
    // A sheet the reference names and the workbook lacks: followed here.
    if (String* name = reference->GetWorksheetName(); name && !name->IsEmpty()) {
        Worksheet* target = book->FindWorksheetByName(name);
        if (target && target != m_controller->currentWorksheet()) {
            const int32_t index = book->FindWorksheetIndex(target);
            // A hidden sheet has no tab to show it in: not followed.
            if (index < 0 || target->GetVisibleState() != 0 || !showWorksheetForLink(index))
                return;
        }
    }
    Region region = RegionMake(int32_t(rowMin), int32_t(colMin), int32_t(rowMax - rowMin + 1),
        int32_t(colMax - colMin + 1), reference->IsRows(), reference->IsColumns());
    m_grid->selectRegion(region);
    m_grid->scrollToSelection();
    m_grid->redraw();
}

// ---- Sort ----

void WorkSheetViewController::adjustSortRegion(Region& region) const
{
    Worksheet* sheet = m_controller ? m_controller->currentWorksheet() : nullptr;
    if (!sheet || !m_grid)
        return;
    const Region& selected = m_grid->selectedRegion();
    if (!selected.colSelected && !selected.rowSelected)
        return;
    // The used rows (columns) of the selected columns (rows), through the
    // cells the sheet holds: a value anywhere in the sheet is seen. The
    // whole sheet is narrowed both ways.
    const bool wholeSheet = selected.colSelected && selected.rowSelected;
    const bool columns = selected.colSelected && !wholeSheet;
    const bool rows = selected.rowSelected && !wholeSheet;
    const int32_t left = columns ? std::max(selected.col, 0) : 0;
    const int32_t right = columns
        ? int32_t(std::min<int64_t>(int64_t(selected.col) + selected.colExtent - 1, GridView::kMaxColumns - 1))
        : GridView::kMaxColumns - 1;
    const int32_t top = rows ? std::max(selected.row, 0) : 0;
    const int32_t bottom = rows
        ? int32_t(std::min<int64_t>(int64_t(selected.row) + selected.rowExtent - 1, GridView::kMaxRows - 1))
        : GridView::kMaxRows - 1;
    int64_t firstRow = -1, lastRow = -1, firstCol = -1, lastCol = -1;
    ForEachExistingCell(sheet, top, left, bottom, right, [&](int32_t r, int32_t c, Cell*) {
        if (sheet->GetCellValue(left + c, top + r)->IsEmpty())
            return true;
        if (firstRow < 0 || top + r < firstRow)
            firstRow = top + r;
        lastRow = std::max<int64_t>(lastRow, top + r);
        if (firstCol < 0 || left + c < firstCol)
            firstCol = left + c;
        lastCol = std::max<int64_t>(lastCol, left + c);
        return true;
    });
    if (selected.colSelected) {
        region.row = firstRow < 0 ? 0 : int32_t(firstRow);
        region.rowExtent = firstRow < 0 ? 1 : int32_t(lastRow - firstRow + 1);
        region.colSelected = false;
    }
    if (selected.rowSelected) {
        region.col = firstCol < 0 ? 0 : int32_t(firstCol);
        region.colExtent = firstCol < 0 ? 1 : int32_t(lastCol - firstCol + 1);
        region.rowSelected = false;
    }
}

bool WorkSheetViewController::sortRegion(const Region& block, int32_t sortType, int32_t keyOffset, bool ascending)
{
    Worksheet* sheet = m_controller ? m_controller->currentWorksheet() : nullptr;
    if (!sheet || !m_grid || m_viewOnly)
        return false;
    const int64_t left = std::max(block.col, 0);
    const int64_t top = std::max(block.row, 0);
    const int64_t right = std::min<int64_t>(int64_t(block.col) + block.colExtent - 1, GridView::kMaxColumns - 1);
    const int64_t bottom = std::min<int64_t>(int64_t(block.row) + block.rowExtent - 1, GridView::kMaxRows - 1);
    if (right < left || bottom < top)
        return false;
    const int64_t keys = sortType == 1 ? bottom - top + 1 : right - left + 1;
    if (keyOffset < 0 || keyOffset >= keys)
        return false;
    // Merged blocks would be torn apart by a reorder.
    if (const std::vector<CellHolder>* merges = sheet->GetMergeInfo()) {
        for (const CellHolder& merge : *merges) {
            const int64_t lastCol = int64_t(merge.m_uiCol) + merge.m_uiColsMerged;
            const int64_t lastRow = int64_t(merge.m_uiRow) + merge.m_uiRowsMerged;
            if (merge.m_uiCol <= right && lastCol >= left && merge.m_uiRow <= bottom && lastRow >= top) {
                showMessage(u"A block holding merged cells cannot be sorted.");
                return false;
            }
        }
    }
    if (const int32_t verdict = sheet->CanEditCells(int32_t(left), int32_t(top), int32_t(right), int32_t(bottom))) {
        showDisallowedError(verdict);
        return false;
    }
    Ref<WorkSheetViewController> keep(*this);
    const bool sorted = sortType == 1
        ? sheet->SortRangeByRow(int32_t(left), int32_t(top), int32_t(right), int32_t(bottom), keyOffset, ascending)
        : sheet->SortRangeByCol(int32_t(left), int32_t(top), int32_t(right), int32_t(bottom), keyOffset, ascending);
    if (!sorted)
        return false;
    m_grid->recalculateContentSize();
    m_grid->redraw();
    documentChanged();
    return true;
}

} // namespace kelmo
