/*
 * Connects the grid's selection, the formula bar and the workbook controller. A tapped region
 * takes one of two paths: while a formula is being typed it becomes a reference in that formula,
 * otherwise the bar's text is committed, the selection moves and the bar is loaded from the new
 * cell. A commit writes to the column and row stored in the bar, so it must come before the bar is
 * reloaded. m_prevEditString holds the text last loaded or committed, and comparing it with the
 * bar tells whether there is anything to write. Undo, redo and the full-screen formula editor end
 * in the same refresh of the bar.
 */
#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "Engine/Spreadsheet/SpreadsheetHyperlink.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/SheetLimits.h"
#include "Engine/SpreadsheetBase/WorksheetSelection.h"
#include "App/Classes/UI/Worksheet/EditFormulaViewController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIAlertView.h"

#include <algorithm>
#include <string>

namespace kelmo {

Ref<String> WorkSheetViewController::columnTitleAtIndex(int32_t index)
{
    return ColumnTitleAtIndex(index);
}

Ref<String> WorkSheetViewController::rowTitleAtIndex(int32_t index)
{
    return RowTitleAtIndex(index);
}

WorkSheetViewController::WorkSheetViewController(GridController* controller, GridView* grid)
    : m_controller(controller),
      m_grid(grid)
{
}

// The bar is released only if it still points here; another screen may have taken it over, and its
// link must survive.
WorkSheetViewController::~WorkSheetViewController()
{
    unRegisterForKeyboardNotifications();
    detachFunctionChooser();
    if (m_formulaBar && m_formulaBar->viewController() == this)
        m_formulaBar->setViewController(nullptr);
}

Ref<WorkSheetViewController> WorkSheetViewController::Create(GridController* controller, GridView* grid)
{
    return adoptRef(new WorkSheetViewController(controller, grid));
}

namespace {

std::u16string TitleText(const Ref<String>& text)
{
    return std::u16string(text->View());
}

std::u16string CellReferenceText(int32_t col, int32_t row)
{
    return TitleText(ColumnTitleAtIndex(col)) + TitleText(RowTitleAtIndex(row));
}

// A1 form, relative, no sheet name. Whole rows are "5:5" or "3:7", whole
// columns "C:C" or "C:E": the reference covers what was tapped, which the
// formula reader takes back as rows or columns.
std::u16string FormulaReferenceOf(const Region& region)
{
    // The ends are computed in 64 bits and held inside the sheet, and an extent below 1 counts as
    // 1. Row index 2 with extent 3 ends at index 4, so a whole-row region reads "3:5".
    const int64_t lastRow
        = std::clamp<int64_t>(int64_t(region.row) + std::max(region.rowExtent, 1) - 1, 0, GridView::kMaxRows - 1);
    const int64_t lastCol
        = std::clamp<int64_t>(int64_t(region.col) + std::max(region.colExtent, 1) - 1, 0, GridView::kMaxColumns - 1);
    // Rows are tested before columns, so a region with both flags set is written as rows.
    if (region.rowSelected)
        return TitleText(RowTitleAtIndex(region.row)) + u":" + TitleText(RowTitleAtIndex(int32_t(lastRow)));
    if (region.colSelected)
        return TitleText(ColumnTitleAtIndex(region.col)) + u":" + TitleText(ColumnTitleAtIndex(int32_t(lastCol)));
    if (region.rowExtent <= 1 && region.colExtent <= 1)
        return CellReferenceText(region.col, region.row);
    return CellReferenceText(region.col, region.row) + u":" + CellReferenceText(int32_t(lastCol), int32_t(lastRow));
}

std::u16string WorksheetMessageText(std::u16string_view key)
{
    return std::u16string(Bundle::LocalizedString(key, u"Quv_Localizable")->View());
}

} // namespace

// The old bar is let go before the new one is taken, and only if it still points here. Passing the
// same bar again simply links it anew.
void WorkSheetViewController::setFormulaBarView(FormulaBar* bar)
{
    if (m_formulaBar && m_formulaBar->viewController() == this)
        m_formulaBar->setViewController(nullptr);
    m_formulaBar = bar;
    if (bar)
        bar->setViewController(this);
}

bool WorkSheetViewController::updatingFormula() const
{
    return m_updatingFormula || (m_formulaBar && m_formulaBar->cellClickWillUpdateFormula());
}

// In formula mode the grid's ordinary selection is left alone, so the cell being edited stays
// selected and only the formula region moves.
void WorkSheetViewController::doSelectRegion(const Region& region)
{
    if (!m_grid)
        return;
    if (updatingFormula()) {
        m_grid->setSelectedFormulaRegion(region);
        m_grid->setSelectedFormulaRegionVisible(true);
        updateFormulaFromCellTap();
        m_grid->redraw();
        return;
    }
    // The order matters. The commit needs the bar's old cell and may itself move the selection one
    // row down; setting the region afterwards overrides that move, and the bar is loaded last from
    // the final selection.
    willChangeCellSelection();
    m_grid->setSelectedRegion(region);
    didChangeCellSelection();
}

// Moves the selection without committing: text typed in the bar but not yet written is replaced
// when the bar is reloaded. A caller that wants it kept must go through doSelectRegion.
void WorkSheetViewController::setSelectedRegion(const Region& region)
{
    if (!m_grid)
        return;
    m_grid->setSelectedRegion(region);
    didChangeCellSelection();
}

// Loads the bar from the top left cell of the selection. The stored column and row are where the
// next commit will write, so they change together with the text. A cell outside the sheet's grid,
// or no sheet at all, gives an empty text and keyboard type 0.
void WorkSheetViewController::didChangeCellSelection()
{
    if (!m_grid)
        return;
    const Region& region = m_grid->selectedRegion();
    const int32_t col = std::clamp(region.col, 0, GridView::kMaxColumns - 1);
    const int32_t row = std::clamp(region.row, 0, GridView::kMaxRows - 1);
    Worksheet* sheet = m_controller ? m_controller->currentWorksheet() : nullptr;
    std::u16string text;
    int64_t keyboard = 0;
    if (sheet && sheet->IsInsideGrid(col, row)) {
        text = std::u16string(sheet->GetEditString(col, row)->View());
        keyboard = sheet->GetCellDataType(col, row) == 2 ? 2 : 0;
    }
    if (m_formulaBar) {
        m_formulaBar->setKeyboardType(keyboard);
        m_formulaBar->setCoord(CellReferenceText(col, row));
        m_formulaBar->setCol(col);
        m_formulaBar->setRow(row);
        m_formulaBar->setFormula(text);
    }
    // From here on, a bar text equal to this one means the cell has no pending edit.
    m_prevEditString = text;
    enableButtons();
}

// Commits only when the bar's text differs from what was loaded, so walking over cells writes
// nothing to the sheet. With nothing recorded yet the text is always committed. While taps feed a
// formula the edit is still going on and must not be closed.
void WorkSheetViewController::willChangeCellSelection()
{
    if (!m_formulaBar || m_formulaBar->cellClickWillUpdateFormula())
        return;
    if (!m_prevEditString || *m_prevEditString != m_formulaBar->formulaField().text())
        cellFormulaChanged(true);
}

void WorkSheetViewController::updateFormulaFromCellTap()
{
    if (!m_grid || !m_formulaBar)
        return;
    // With "=SUM(" in the bar and A1:B2 tapped, the piece handed over is "A1:B2)", which completes
    // the call.
    std::u16string reference = FormulaReferenceOf(m_grid->selectedFormulaRegion());
    if (formulaNeedsCloseParenthesis(m_formulaBar->currentFormula()))
        reference += u")";
    m_formulaBar->appendFormula(std::move(reference));
}

size_t WorkSheetViewController::getCountOfCharacter(char16_t character, std::u16string_view text)
{
    return size_t(std::count(text.begin(), text.end(), character));
}

// True only when exactly one parenthesis is open: "=SUM(" has one against none, while "=IF(SUM("
// has two against none and is left for the person to close. The count is plain, so parentheses
// inside quoted text are included.
bool WorkSheetViewController::formulaNeedsCloseParenthesis(std::u16string_view text)
{
    const size_t open = getCountOfCharacter(u'(', text);
    return open > 0 && open == getCountOfCharacter(u')', text) + 1;
}

// Writes the bar's text to the cell recorded in the bar, which need not be the grid's current
// selection. Each refusal returns false before the selection moves or the document is marked as
// changed.
bool WorkSheetViewController::cellFormulaChanged(bool moveDown)
{
    if (!m_formulaBar || !m_grid)
        return false;
    // The calls below reach the grid, the bar and the host, which could drop the last reference to
    // this screen while the method is still running.
    Ref<WorkSheetViewController> keep(*this);
    const std::u16string text = m_formulaBar->formulaField().text();
    const int32_t row = m_formulaBar->row();
    const int32_t col = m_formulaBar->col();
    Worksheet* sheet = m_controller ? m_controller->currentWorksheet() : nullptr;
    if (!sheet || !sheet->IsInsideGrid(col, row))
        return false;
    // Any verdict but 0 refuses the edit. Here the bar goes back to the cell's own content,
    // because a cell that may not be edited has no use for the typed text; the two refusals
    // further down keep it.
    if (const int32_t verdict = sheet->CanEditCell(col, row)) {
        const char16_t* key = MessageKeyForAllowedState(verdict);
        showMessage(key && *key ? WorksheetMessageText(key) : std::u16string());
        m_formulaBar->setFormula(std::u16string(sheet->GetEditString(col, row)->View()));
        return false;
    }
    if (text.size() > SheetLimits::kMaxCellTextLength) {
        // Refused rather than cut: the person's text stays in the bar.
        showMessage(u"A cell holds at most 32,767 characters.");
        return false;
    }
    Ref<String> value = String::Create(text);
    if (!m_controller->SetCellValue(col, row, value.get())) {
        // The sheet could not keep the entry: the text stays in the bar
        // for the person to mend, and the selection stays on the cell.
        showMessage(u"The cell cannot hold this entry.");
        return false;
    }
    m_prevEditString = text;
    collapseFormulaRegion();
    ensureColumnWidthAfterCellChange();
    m_grid->recalculateContentSize();
    // Taken as a copy, since the selection is replaced below. Only a selection of one cell steps
    // down; a larger block stays where it is, so Return does not collapse it.
    const Region selected = m_grid->selectedRegion();
    if (selected.rowExtent == 1 && selected.colExtent == 1 && moveDown) {
        // The last row keeps the selection: there is no row below it.
        const int32_t below = std::min(selected.row + 1, GridView::kMaxRows - 1);
        m_grid->setSelectedRegion(RegionMake(below, selected.col, 1, 1, selected.rowSelected, selected.colSelected));
    }
    // Reloads the bar even when the selection did not move, so it shows the edit string the sheet
    // now gives for the entry.
    didChangeCellSelection();
    m_grid->scrollToSelection();
    documentChanged();
    if (moveDown)
        returnKeysToGrid();
    return true;
}

void WorkSheetViewController::collapseFormulaRegion()
{
    if (!m_grid)
        return;
    m_grid->setSelectedFormulaRegionVisible(false);
    enableButtons();
    m_grid->redraw();
}

void WorkSheetViewController::ensureColumnWidthAfterCellChange()
{
    if (m_grid)
        m_grid->ensureColumnWidthAfterCellChange(m_grid->selectedRegion());
}

void WorkSheetViewController::ensureColumnHeightAfterCellChange()
{
    if (m_grid)
        m_grid->ensureColumnHeightAfterCellChange(m_grid->selectedRegion());
}

// The bar's present text becomes the recorded one, so text left from the previous sheet does not
// look like a pending edit and the next selection change does not write it into the new sheet.
void WorkSheetViewController::worksheetDidChange()
{
    if (m_grid)
        m_grid->worksheetDidChange();
    if (m_formulaBar)
        m_prevEditString = m_formulaBar->formulaField().text();
    forgetGoneClipboardSource();
    collapseFormulaRegion();
    handleNameChange();
}

// Falls back to the single cell A1 when there is no sheet, no selection or no range area. With
// several range areas the last one wins, as each overwrites the one before.
Region WorkSheetViewController::getRegionForSelectedWorksheet() const
{
    Region region = RegionMake(0, 0, 1, 1, false, false);
    Worksheet* sheet = m_controller ? m_controller->currentWorksheet() : nullptr;
    WorksheetSelection* selection = sheet ? sheet->GetSelectedCells() : nullptr;
    if (!selection)
        return region;
    for (uint32_t i = 0; i < selection->CountAreas(); ++i) {
        const WorksheetSelectionArea* area = selection->GetAreaAt(i);
        if (!area || area->GetSelectionType() != WorksheetSelectionArea::kRange)
            continue;
        // A stored range outside the sheet is brought within it.
        const int32_t top = std::clamp(area->GetTopRow(), 0, GridView::kMaxRows - 1);
        const int32_t left = std::clamp(area->GetLeftCol(), 0, GridView::kMaxColumns - 1);
        // The lower bound is the top row already clamped, so the extent is at least 1: a stored
        // top of 5 with a bottom of 3 gives bottom 5 and one row.
        const int32_t bottom = std::clamp(area->GetBottomRow(), top, GridView::kMaxRows - 1);
        const int32_t right = std::clamp(area->GetRightCol(), left, GridView::kMaxColumns - 1);
        region = RegionMake(top, left, bottom - top + 1, right - left + 1, false, false);
    }
    return region;
}

// Answers true whether or not there was a step to undo. The grid is refreshed only after a
// successful undo: floating items are matched to the sheet first, then the content size is
// recomputed and the grid redrawn.
bool WorkSheetViewController::performUndo()
{
    Workbook* workbook = m_controller ? m_controller->workbook() : nullptr;
    if (workbook && workbook->Undo() && m_grid) {
        m_grid->syncFloatingItemsWithSheet();
        m_grid->recalculateContentSize();
        m_grid->redraw();
        // The bar shows what the cell holds now, so Return cannot write
        // the undone text back.
        didChangeCellSelection();
        documentChanged();
    }
    return true;
}

// Mirrors performUndo, including the reload of the bar, without which a later commit could write
// the old text over the redone value.
bool WorkSheetViewController::performRedo()
{
    Workbook* workbook = m_controller ? m_controller->workbook() : nullptr;
    if (workbook && workbook->Redo() && m_grid) {
        m_grid->syncFloatingItemsWithSheet();
        m_grid->recalculateContentSize();
        m_grid->redraw();
        didChangeCellSelection();
        documentChanged();
    }
    return true;
}

// The editor starts from the bar's text, including typing not yet committed, and reports back
// through formulaUpdatedFromController. A view-only screen or a read-only bar opens nothing.
void WorkSheetViewController::editFormula()
{
    if (m_viewOnly || !m_formulaBar || m_formulaBar->readOnly())
        return;
    Ref<EditFormulaViewController> editor = EditFormulaViewController::initWithNibName();
    editor->setFormulaText(m_formulaBar->formulaField().text());
    editor->setDelegate(this);
    presentFormulaEditor(*editor);
}

void WorkSheetViewController::formulaUpdatedFromController(EditFormulaViewController& controller)
{
    if (!m_formulaBar)
        return;
    // The text must be in the bar first, because cellFormulaChanged reads it from there. Passing
    // false keeps the selection on the edited cell.
    m_formulaBar->setFormula(controller.editedText());
    cellFormulaChanged(false);
}

// The alert has no delegate, as nothing waits for the answer; the text is also kept in
// m_lastMessage.
void WorkSheetViewController::showMessage(const std::u16string& message)
{
    m_lastMessage = message;
    const std::string ok = Bundle::LocalizedString(u"OK", u"Quv_Localizable")->UTF8();
    UIAlertView::alertWithTitle(std::string(), String::Create(message)->UTF8(), nullptr, &ok, {})->show();
}

int32_t WorkSheetViewController::perform(GridCommand command, bool perform, const Region& region)
{
    Worksheet* sheet = m_controller ? m_controller->currentWorksheet() : nullptr;
    if (!sheet)
        return 0;
    // An insert goes to the controller before the bounds check below, which guards only the delete
    // and clear commands.
    if (command == GridCommand::kInsert)
        return m_controller->perform(perform, region);
    if (region.row < 0 || region.col < 0 || region.row >= GridView::kMaxRows || region.col >= GridView::kMaxColumns)
        return 0;
    // Extents are clamped by the controller, so a huge region neither
    // overflows nor walks past the sheet's end. Clear empties the values
    // and keeps the formats.
    if (command == GridCommand::kDelete && (region.rowSelected || region.colSelected))
        return m_controller->deleteCellsAtRegion(perform, region);
    // Reached by every remaining command, including a delete on a plain block: deleting B2:C3
    // empties the four cells, while deleting the whole of row 5 goes through deleteCellsAtRegion
    // above.
    return m_controller->emptyCellsAtRegion(perform, region);
}

} // namespace kelmo
