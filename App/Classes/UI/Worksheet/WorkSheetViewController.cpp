#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "Engine/Spreadsheet/SpreadsheetHyperlink.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include <algorithm>
#include <string>

namespace kelmo {

Ref<String> WorkSheetViewController::columnTitleAtIndex(int32_t index)
{
    if (index < 0)
        return String::Create();
    return SpreadsheetBaseHelper::GetColumnString(index);
}

Ref<String> WorkSheetViewController::rowTitleAtIndex(int32_t index)
{
    const std::string digits = std::to_string(int64_t(index) + 1);
    return String::Create(std::u16string(digits.begin(), digits.end()));
}

WorkSheetViewController::WorkSheetViewController(GridController* controller, GridView* grid)
    : m_controller(controller),
      m_grid(grid)
{
}

WorkSheetViewController::~WorkSheetViewController() = default;

Ref<WorkSheetViewController> WorkSheetViewController::Create(GridController* controller, GridView* grid)
{
    return adoptRef(new WorkSheetViewController(controller, grid));
}

void WorkSheetViewController::doSelectRegion(const Region& region)
{
    if (!m_grid)
        return;
    if (m_updatingFormula) {
        m_grid->setSelectedFormulaRegion(region);
        m_grid->setSelectedFormulaRegionVisible(true);
        return;
    }
    m_grid->setSelectedRegion(region);
}

int32_t WorkSheetViewController::perform(GridCommand command, bool perform, const Region& region)
{
    Worksheet* sheet = m_controller ? m_controller->currentWorksheet() : nullptr;
    if (!sheet)
        return 0;
    if (command == GridCommand::kInsert)
        return m_controller->perform(perform, region);
    // Extents are clamped to the sheet, so a huge region neither overflows
    // nor walks past its end.
    const int32_t rows = int32_t(std::clamp<int64_t>(region.rowExtent, 1, GridView::kMaxRows - int64_t(region.row)));
    const int32_t cols = int32_t(std::clamp<int64_t>(region.colExtent, 1, GridView::kMaxColumns - int64_t(region.col)));
    if (region.row < 0 || region.col < 0 || region.row >= GridView::kMaxRows || region.col >= GridView::kMaxColumns)
        return 0;
    if (command == GridCommand::kDelete) {
        if (region.rowSelected)
            return QuvAdaptors::perform(*sheet, perform, QuvAdaptors::deleteRowsAt { region.row, rows });
        if (region.colSelected)
            return QuvAdaptors::perform(*sheet, perform, QuvAdaptors::deleteColsAt { region.col, cols });
    }
    if (region.rowSelected)
        return QuvAdaptors::perform(*sheet, perform, QuvAdaptors::emptyRowsAt { region.row, rows, 0 });
    if (region.colSelected)
        return QuvAdaptors::perform(*sheet, perform, QuvAdaptors::emptyColsAt { region.col, cols, 0 });
    return QuvAdaptors::perform(*sheet, perform,
        QuvAdaptors::emptyCellsFromCol { region.col, region.row, region.col + cols - 1, region.row + rows - 1, 0 });
}

bool WorkSheetViewController::isHyperlinkSupported(const SpreadsheetHyperlink* link) const
{
    return link && link->GetHyperlinkType() == SpreadsheetHyperlink::kTypePlaceInWorkbook;
}

void WorkSheetViewController::launchHyperlink(SpreadsheetHyperlink*) { }

} // namespace kelmo
