// The screen's formatting commands on the grid's selection: bold and
// italic toggles, the border cycle, horizontal alignment, and the font and
// colours the choosers hand over. Each asks the sheet first whether its
// protection allows formatting (the refusal is shown and nothing changes),
// then writes through the grid controller, refits what the change can
// outgrow and marks the document changed.

#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

int32_t WorkSheetViewController::canFormatSelection()
{
    Worksheet* sheet = m_controller ? m_controller->currentWorksheet() : nullptr;
    if (!sheet || !m_grid || m_viewOnly)
        return -1;
    const WorksheetRegion r = ToWorksheetRegion(m_grid->selectedRegion());
    int32_t verdict = 0;
    if (r.m_colsSelected && r.m_rowsSelected)
        verdict = sheet->CanFormatCells(0, 0, 0, 0);
    else if (r.m_colsSelected)
        verdict = sheet->CanFormatCols(r.m_col, r.m_colExtent);
    else if (r.m_rowsSelected)
        verdict = sheet->CanFormatRows(r.m_row, r.m_rowExtent);
    else
        verdict = sheet->CanFormatCells(r.m_col, r.m_row, r.m_col + r.m_colExtent - 1, r.m_row + r.m_rowExtent - 1);
    if (verdict != 0)
        showDisallowedError(verdict);
    return verdict;
}

void WorkSheetViewController::formatted(bool widen, bool refitRows)
{
    if (widen)
        ensureColumnWidthAfterCellChange();
    if (refitRows)
        ensureColumnHeightAfterCellChange();
    m_grid->redraw();
    documentChanged();
}

void WorkSheetViewController::setBoldStyle()
{
    if (canFormatSelection() != 0)
        return;
    const Region region = m_grid->selectedRegion();
    // A mixed selection reads as not bold, so it becomes wholly bold.
    bool identical = true;
    const bool bold = m_controller->cellBoldAtRegion(region, &identical) && identical;
    m_controller->setCellBold(!bold, region);
    formatted(true, false);
}

void WorkSheetViewController::setItalicStyle()
{
    if (canFormatSelection() != 0)
        return;
    const Region region = m_grid->selectedRegion();
    bool identical = true;
    const bool italic = m_controller->cellItalicAtRegion(region, &identical) && identical;
    m_controller->setCellItalic(!italic, region);
    formatted(true, false);
}

void WorkSheetViewController::stepBorder(int32_t (GridController::*read)(const Region&) const,
    void (GridController::*write)(int32_t, const Region&), bool bottom)
{
    if (canFormatSelection() != 0)
        return;
    const Region region = m_grid->selectedRegion();
    m_grid->setM_b3AnyBorders(1);
    const int32_t style = (m_controller.get()->*read)(region);
    if (style == 0) {
        (m_controller.get()->*write)(1, region);
    } else if (style == 1) {
        (m_controller.get()->*write)(2, region);
    } else if (!bottom || style == 2) {
        (m_controller.get()->*write)(0, region);
        m_grid->setM_b3AnyBorders(-1);
    } else {
        // A bottom border of a style the toolbar does not write stays.
        m_grid->redraw();
        return;
    }
    formatted(false, false);
}

void WorkSheetViewController::borderLeft()
{
    stepBorder(&GridController::leftBorderStyleAtRegion, &GridController::setLeftBorderStyle, false);
}

void WorkSheetViewController::borderRight()
{
    stepBorder(&GridController::rightBorderStyleAtRegion, &GridController::setRightBorderStyle, false);
}

void WorkSheetViewController::borderTop()
{
    stepBorder(&GridController::topBorderStyleAtRegion, &GridController::setTopBorderStyle, false);
}

void WorkSheetViewController::borderBottom()
{
    stepBorder(&GridController::bottomBorderStyleAtRegion, &GridController::setBottomBorderStyle, true);
}

void WorkSheetViewController::borderAll()
{
    stepBorder(&GridController::allBorderStyleAtRegion, &GridController::setAllBorderStyle, false);
}

void WorkSheetViewController::borderFrame()
{
    stepBorder(&GridController::outlineBorderStyleAtRegion, &GridController::setOutlineBorderStyle, false);
}

void WorkSheetViewController::borderNone()
{
    if (canFormatSelection() != 0)
        return;
    m_controller->setNoneBorderStyleAtRegion(m_grid->selectedRegion());
    m_grid->setM_b3AnyBorders(-1);
    formatted(false, false);
}

void WorkSheetViewController::setHAlign(int32_t code)
{
    if (canFormatSelection() != 0)
        return;
    m_controller->setCellHAlign(code, m_grid->selectedRegion());
    formatted(false, false);
}

bool WorkSheetViewController::setSelectionFont(const String* name, int32_t size)
{
    if (canFormatSelection() != 0)
        return false;
    const Region region = m_grid->selectedRegion();
    // Only what the user picked is stored: an empty name or a size outside
    // what a cell keeps leaves that attribute as it was.
    const bool nameKept = name && !name->IsEmpty() && name->Length() <= kMaxFontNameLength;
    const bool sizeKept = size >= 1 && size <= kMaxFontSize;
    if (!nameKept && !sizeKept)
        return true;
    if (std::optional<bool> sent = sendFontToHost(nameKept ? name : nullptr, sizeKept ? size : 0)) {
        if (!*sent)
            return false;
    } else {
        if (nameKept)
            m_controller->setFontName(name, region);
        if (sizeKept)
            m_controller->setFontSize(size, region);
    }
    formatted(true, true);
    return true;
}

bool WorkSheetViewController::setSelectionColor(int32_t kind, uint32_t color)
{
    if (canFormatSelection() != 0)
        return false;
    if (std::optional<bool> sent = sendColorToHost(kind, color)) {
        if (!*sent)
            return false;
    } else {
        const Region region = m_grid->selectedRegion();
        if (kind == kTextColorKind)
            m_controller->setCellTextColor(color, region);
        else
            m_controller->setCellBackgroundColor(color, region);
    }
    formatted(false, false);
    return true;
}

} // namespace kelmo
