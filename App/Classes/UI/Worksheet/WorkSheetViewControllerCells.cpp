// The editor's commands on cells: sum, insert, clear, delete, copy, cut and
// paste, with their action sheets and refusals. Structural edits are asked
// first with perform NO; only a verdict of 0 leads to the edit.

#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/WordProcessor/Block.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIPasteboard.h"

#include <algorithm>

namespace kelmo {

namespace {

// Carries a command from the grid's selection to the controller through a marked formula region, a
// command code and, for insert and clear, a sheet the user answers. insertCells and cutCells mark
// the region, set m_lastCommand (1 copy, 2 insert, 3 cut or clear) and raise the sheet;
// actionSheet later reads both back and runs the edit. Copy and cut fill the pasteboard, then
// clipboardFilledFrom records the source sheet, region and change count. performPasteCells
// compares these with the pasteboard to choose between moving, copying and reading the stored
// bytes. A cut leaves its cells in place until the paste moves them.
std::string CellText(std::u16string_view key)
{
    return Unicode::EncodeUTF8(Bundle::LocalizedString(key, u"Quv_Localizable")->View());
}

// Copies the bytes without a terminating zero, so an empty string gives empty data.
Ref<Data> DataOfUTF8(const std::string& text)
{
    return Data::Create(std::vector<uint8_t>(text.begin(), text.end()));
}

// The region brought within the sheet, at least one cell each way.
Region WithinSheet(const Region& region)
{
    Region r = region;
    // The start is clamped before the extent: with row at most kMaxRows - 1, the upper bound
    // kMaxRows - row below is at least 1, and std::clamp needs its upper bound not to fall under
    // its lower one.
    r.row = std::clamp(r.row, 0, GridView::kMaxRows - 1);
    r.col = std::clamp(r.col, 0, GridView::kMaxColumns - 1);
    // A region starting on the last row with an extent of 5 comes out with an extent of 1, and an
    // extent of 0 becomes 1. The row and column flags pass through unchanged.
    r.rowExtent = int32_t(std::clamp<int64_t>(r.rowExtent, 1, int64_t(GridView::kMaxRows) - r.row));
    r.colExtent = int32_t(std::clamp<int64_t>(r.colExtent, 1, int64_t(GridView::kMaxColumns) - r.col));
    return r;
}

// Compares by address, so a sheet counts as held only while the workbook still lists that very
// object. A null workbook or sheet counts as not held.
bool WorkbookHolds(const Workbook* workbook, const Worksheet* sheet)
{
    if (!workbook || !sheet)
        return false;
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i)
        if (workbook->FindWorksheetByIndex(i) == sheet)
            return true;
    return false;
}

} // namespace

void WorkSheetViewController::showDisallowedError(int32_t verdict)
{
    const char16_t* key = MessageKeyForAllowedState(verdict);
    // A verdict without a message key is refused silently; the caller still stops, since it
    // returns on the verdict and not on whether a message appeared.
    if (!key || !*key)
        return;
    showMessage(std::u16string(Bundle::LocalizedString(key, u"Quv_Localizable")->View()));
}

// ---- Sum ----

void WorkSheetViewController::sumCells()
{
    if (!m_grid || m_viewOnly)
        return;
    // Acts only on one plain cell, the one that is to take the formula. A larger block or a whole
    // row or column is ignored without a message.
    const Region& selected = m_grid->selectedRegion();
    if (selected.rowExtent != 1 || selected.colExtent != 1 || selected.rowSelected || selected.colSelected)
        return;
    // The range has to be chosen before the function is applied, because applyFunction is given
    // only the name and no region.
    selectSuitableFormulaRange();
    applyFunction(u"SUM", 0);
}

// ---- Insert ----

int32_t WorkSheetViewController::canInsertCells()
{
    // With no grid or controller the answer is 0, the same as permission, so callers have to check
    // for the objects they use themselves.
    if (!m_grid || !m_controller)
        return 0;
    return m_controller->perform(false, m_grid->selectedRegion());
}

void WorkSheetViewController::presentCellSheet(UIAlertView& sheet)
{
    // The handler holds a strong reference, so the controller outlives the wait for an answer. As
    // m_cellSheet in turn holds the sheet, actionSheet has to clear that member to let the two go.
    Ref<WorkSheetViewController> self(*this);
    sheet.setHandler([self](UIAlertView& dismissed, long index) { self->actionSheet(dismissed, index); });
    sheet.show();
}

void WorkSheetViewController::insertCells()
{
    if (!m_grid || m_viewOnly)
        return;
    if (const int32_t verdict = canInsertCells()) {
        showDisallowedError(verdict);
        return;
    }
    // The region is stored as the formula region because the answer arrives later, when the
    // selection may be elsewhere; doInsertCells reads it from there.
    Region region = WithinSheet(m_grid->selectedRegion());
    region.worksheet = nullptr;
    m_grid->setSelectedFormulaRegion(region);
    m_grid->setSelectedFormulaRegionVisible(true);
    m_formulaRangeFound = false;
    const std::string cancel = CellText(u"Cancel");
    const std::string rows = CellText(u"Insert row(s)");
    const std::string cols = CellText(u"Insert column(s)");
    // Whole rows or whole columns leave one choice, placed as the destructive button. A block of
    // cells offers columns as the destructive button and rows as the other one, and actionSheet
    // relies on that placing to tell them apart.
    Ref<UIAlertView> sheet = region.rowSelected
        ? UIAlertView::sheetWithTitle(std::string(), nullptr, &cancel, &rows, {})
        : region.colSelected ? UIAlertView::sheetWithTitle(std::string(), nullptr, &cancel, &cols, {})
                             : UIAlertView::sheetWithTitle(std::string(), nullptr, &cancel, &cols, { rows });
    sheet->setTag(kInsertSheetTag);
    m_lastCommand = 2;
    // Set before the sheet is shown: actionSheet ignores an answer from any sheet that is not
    // m_cellSheet.
    m_cellSheet = sheet;
    enableButtons();
    m_grid->redraw();
    presentCellSheet(*sheet);
}

void WorkSheetViewController::doInsertCells()
{
    if (!m_grid || !m_controller)
        return;
    // For a block of cells, actionSheet has by now set the row or column flag on this region, so
    // the controller can tell which way to insert.
    const Region region = m_grid->selectedFormulaRegion();
    // Asked again: the sheet may have changed while the sheet was up.
    if (const int32_t verdict = m_controller->perform(false, region)) {
        collapseFormulaRegion();
        showDisallowedError(verdict);
        return;
    }
    m_controller->perform(true, region);
    if (m_formulaBar)
        m_formulaBar->setFormula(std::u16string());
    // The marked region is dropped before the size and selection are refreshed, as its coordinates
    // were those of the sheet before the insert.
    collapseFormulaRegion();
    m_grid->recalculateContentSize();
    didChangeCellSelection();
    documentChanged();
}

// ---- Copy ----

RefPtr<Data> WorkSheetViewController::workbookClipboardFormatFromSelection(const Region& region)
{
    return m_controller ? m_controller->clipboardDataForRegion(region) : nullptr;
}

// Builds a word processor table with one cell for each sheet position, so that a document can take
// the selection with its text, bold, italic, text colour and fill. Returns null when there is no
// current sheet.
RefPtr<Data> WorkSheetViewController::docClipboardFormatWithSelection(const Region& given)
{
    Worksheet* sheet = m_controller ? m_controller->currentWorksheet() : nullptr;
    if (!sheet)
        return nullptr;
    const Region region = WithinSheet(given);
    // Whole columns are cut to 1024 rows and whole rows to 20 columns; a plain block starts from
    // its own extent.
    int64_t rows = region.colSelected ? 1024 : region.rowExtent;
    int64_t cols = region.rowSelected ? 20 : region.colExtent;
    // Never past the sheet, and never past its used area beyond the whole
    // rows' and columns' own counts: a selection of the whole sheet as cells
    // would otherwise build billions of empty table cells.
    rows = std::min<int64_t>(rows, GridView::kMaxRows - int64_t(region.row));
    cols = std::min<int64_t>(cols, GridView::kMaxColumns - int64_t(region.col));
    // With 5000 rows in use and a block starting at row 10, the bound is 4990. With 3 rows in use
    // the difference is negative, and the bound stays at 1024.
    rows = std::min<int64_t>(rows, std::max<int64_t>(1024, int64_t(sheet->GetRowExtent()) - region.row));
    cols = std::min<int64_t>(cols, std::max<int64_t>(20, int64_t(sheet->GetColExtent()) - region.col));
    rows = std::max<int64_t>(rows, 1);
    cols = std::max<int64_t>(cols, 1);

    Ref<wp::Document> document = wp::Document::Create();
    Ref<wp::Table> table = wp::Table::Create();
    for (int64_t r = 0; r < rows; ++r) {
        wp::TableRow& tableRow = table->addRow();
        const int32_t row = region.row + int32_t(r);
        for (int64_t c = 0; c < cols; ++c) {
            const int32_t col = region.col + int32_t(c);
            wp::TableCell& cell = tableRow.addCell();
            wp::Paragraph& paragraph = cell.makeParagraph();
            Ref<String> value = sheet->GetCellValue(col, row);
            // A position without a format skips the bold, italic and text colour reads and takes
            // fixed values instead; the fill is read either way.
            const bool formatted = sheet->DoGetCellFormat_(col, row) != nullptr;
            const uint32_t fill = sheet->GetCellBackgroundColor_(col, row);
            cell.SetCellBackgroundColor(fill);
            const bool bold = formatted && sheet->GetCellBold(col, row);
            const bool italic = formatted && sheet->GetCellItalic(col, row);
            const uint32_t color = formatted ? sheet->GetCellTextColor_(col, row) : 0x000000FFu;
            Ref<wp::StyleChange> style
                = wp::StyleChange::initWithBold(bold, italic, false, wp::DefaultFontIndex(), 12.0, color, 0xFFFFFF00u);
            // The mask limits the style to bold, italic and colour, so the font index and size
            // passed above are not among the attributes it marks as set.
            style->setMask(wp::StyleChange::kBold | wp::StyleChange::kItalic | wp::StyleChange::kColor);
            // The paragraph's first text block takes the text and style.
            if (auto* first = dynamic_cast<wp::TextBlock*>(paragraph.objectAtIndex(0))) {
                first->setText(value->View());
                first->setStyle(style);
            } else {
                paragraph.addTextBlockWithText(value->View(), style, true);
            }
        }
    }
    std::vector<Ref<wp::DocumentObject>> list { table };
    return document->dataFromDocumentObjects(list);
}

// Offers the same selection in up to four forms within one pasteboard item, so the receiver can
// take the one it understands. A form whose data could not be made is left out.
void WorkSheetViewController::copyCells()
{
    if (!m_grid || !m_controller)
        return;
    Worksheet* sheet = m_controller->currentWorksheet();
    if (!sheet)
        return;
    Region region = WithinSheet(m_grid->selectedRegion());
    region.worksheet = sheet;
    m_grid->setSelectedFormulaRegion(region);
    m_grid->setSelectedFormulaRegionVisible(true);
    m_formulaRangeFound = false;
    m_lastCommand = 1;
    enableButtons();

    UIPasteboard::Item item;
    if (RefPtr<Data> cells = workbookClipboardFormatFromSelection(region))
        item.emplace(kSheetClipboardType, *cells);
    if (RefPtr<Data> doc = docClipboardFormatWithSelection(region))
        item.emplace(kDocClipboardType, *doc);
    const std::u16string file = clipboardFileName();
    if (!file.empty())
        item.emplace(kFileClipboardType, DataOfUTF8(Unicode::EncodeUTF8(file)));
    // The plain text holds the value of the top left cell only, whatever the size of the region.
    Ref<String> top = sheet->GetCellValue(region.col, region.row);
    item.emplace(UIPasteboard::kTypeUTF8PlainText, DataOfUTF8(top->UTF8()));
    UIPasteboard::generalPasteboard().setItems({ std::move(item) });
    // Has to follow setItems, since it records the change count which that write produces.
    clipboardFilledFrom(*sheet, region);
}

// Shared by copy and cut. It uses m_grid unchecked, so callers must have tested it.
void WorkSheetViewController::clipboardFilledFrom(Worksheet& sheet, const Region& region)
{
    m_clipboardSource = &sheet;
    m_clipboardRegion = region;
    // If filling the pasteboard brought the count to 8, a paste that still finds 8 knows the
    // content is this screen's own. Anything copied elsewhere moves the count on, and the paste
    // then reads the bytes instead of using the remembered region.
    m_clipboardChangeCount = UIPasteboard::generalPasteboard().changeCount();
    // Paste follows the pasteboard just filled.
    enableButtons();
    m_grid->redraw();
}

// ---- Cut, clear and delete ----

int32_t WorkSheetViewController::canCutCells()
{
    if (!m_grid || !m_controller)
        return 0;
    return m_controller->emptyCellsAtRegion(false, m_grid->selectedRegion());
}

// With cut true the first call fills the pasteboard, while a second call with that cut still
// pending raises the sheet. With cut false the sheet comes up at once.
void WorkSheetViewController::cutCells(bool cut)
{
    if (!m_grid || !m_controller || m_viewOnly)
        return;
    Worksheet* sheet = m_controller->currentWorksheet();
    if (!sheet)
        return;
    if (const int32_t verdict = canCutCells()) {
        showDisallowedError(verdict);
        return;
    }
    Region region = WithinSheet(m_grid->selectedRegion());
    region.worksheet = sheet;
    m_grid->setSelectedFormulaRegion(region);
    m_grid->setSelectedFormulaRegionVisible(true);
    m_formulaRangeFound = false;
    if (!cut)
        m_lastCommand = 3;
    if (m_lastCommand == 3) {
        const std::string cancel = CellText(u"Cancel");
        std::string destructive;
        std::vector<std::string> others;
        if (region.rowSelected) {
            destructive = CellText(u"Delete row(s)");
            others.push_back(CellText(u"Clear row(s)"));
        } else if (region.colSelected) {
            destructive = CellText(u"Delete column(s)");
            others.push_back(CellText(u"Clear column(s)"));
        } else {
            destructive = CellText(u"Clear cells");
        }
        // Deleting whole rows or columns is offered only on the cut path; otherwise their sheet
        // holds just the clear. A block of cells has no delete, so its clear takes the destructive
        // place on both paths.
        const bool withDestructive = cut || (!region.rowSelected && !region.colSelected);
        Ref<UIAlertView> prompt = UIAlertView::sheetWithTitle(
            std::string(), nullptr, &cancel, withDestructive ? &destructive : nullptr, others);
        prompt->setTag(kClearSheetTag);
        m_cellSheet = prompt;
        enableButtons();
        m_grid->redraw();
        presentCellSheet(*prompt);
        return;
    }
    // From here the command is a pending cut: performPasteCells reads 3 as a move of the source
    // instead of a copy.
    m_lastCommand = 3;
    UIPasteboard& board = UIPasteboard::generalPasteboard();
    if (RefPtr<Data> cells = workbookClipboardFormatFromSelection(region))
        board.setData(*cells, kSheetClipboardType);
    else
        board.setItems({});
    // Runs even when no data could be made and the board was emptied. A paste then finds no sheet
    // data and moves nothing.
    clipboardFilledFrom(*sheet, region);
}

int32_t WorkSheetViewController::canClearCells()
{
    if (!m_grid || !m_controller)
        return 0;
    Worksheet* sheet = m_controller->currentWorksheet();
    if (!sheet)
        return 0;
    const Region r = WithinSheet(m_grid->selectedRegion());
    // The end positions are inclusive: column 2 with an extent of 3 asks about columns 2 to 4. The
    // sheet's refusal comes before the grid command is asked at all.
    if (const int32_t verdict = sheet->CanEditCells(r.col, r.row, r.col + r.colExtent - 1, r.row + r.rowExtent - 1))
        return verdict;
    return perform(GridCommand::kClear, false, r);
}

void WorkSheetViewController::clearCells()
{
    if (!m_grid || !m_controller || m_viewOnly)
        return;
    // This question is about the current selection, not the formula region, which is why
    // actionSheet selects its region before calling here.
    if (const int32_t verdict = canClearCells()) {
        showDisallowedError(verdict);
        return;
    }
    // Delete from the keys clears the selection; the sheets' clear acts on
    // the formula region they were raised for.
    const Region region = m_cellSheet && m_grid->selectedFormulaRegionVisible() ? m_grid->selectedFormulaRegion()
                                                                                : m_grid->selectedRegion();
    perform(GridCommand::kClear, true, region);
    if (m_formulaBar)
        m_formulaBar->setFormula(std::u16string());
    collapseFormulaRegion();
    m_grid->recalculateContentSize();
    didChangeCellSelection();
    documentChanged();
}

void WorkSheetViewController::deleteCells()
{
    if (!m_grid || !m_controller || m_viewOnly)
        return;
    // Takes the region cutCells marked when it raised the sheet, so a selection moved since then
    // does not change what is deleted.
    const Region region = m_grid->selectedFormulaRegion();
    if (const int32_t verdict = perform(GridCommand::kDelete, false, region)) {
        showDisallowedError(verdict);
        return;
    }
    perform(GridCommand::kDelete, true, region);
    collapseFormulaRegion();
    forgetGoneClipboardSource();
    didChangeCellSelection();
    m_grid->recalculateContentSize();
    documentChanged();
}

// Returns true for a sheet with one of the two tags, even when the answer is ignored, and false
// for others so that the caller can handle them.
bool WorkSheetViewController::actionSheet(UIAlertView& sheet, long buttonIndex)
{
    const long tag = sheet.tag();
    if (tag != kInsertSheetTag && tag != kClearSheetTag)
        return false;
    // Both references last until the return: clearing m_cellSheet below may drop the last other
    // reference to the sheet.
    Ref<WorkSheetViewController> keep(*this);
    Ref<UIAlertView> hold(sheet);
    // A sheet answered twice (its handler and its delegate) acts once.
    if (m_cellSheet.get() != &sheet)
        return true;
    // A negative index counts as cancel, so it can never match the destructive button, even on a
    // sheet that has none.
    const bool cancel = buttonIndex < 0 || buttonIndex == sheet.cancelButtonIndex();
    const bool destructive = !cancel && buttonIndex == sheet.destructiveButtonIndex();
    if (!m_grid) {
        m_cellSheet = nullptr;
        return true;
    }
    Region region = m_grid->selectedFormulaRegion();
    if (tag == kInsertSheetTag && m_lastCommand == 2) {
        if (cancel) {
            collapseFormulaRegion();
        } else {
            if (!region.rowSelected && !region.colSelected) {
                if (destructive)
                    region.colSelected = true;
                else
                    region.rowSelected = true;
                m_grid->setSelectedFormulaRegion(region);
                m_grid->setSelectedFormulaRegionVisible(true);
            }
            doInsertCells();
        }
    } else if (tag == kClearSheetTag && m_lastCommand == 3) {
        // Reset before the edit runs, so a later cut starts afresh and fills the pasteboard
        // instead of raising this sheet again.
        m_lastCommand = 0;
        if (cancel) {
            collapseFormulaRegion();
        } else if (destructive && (region.rowSelected || region.colSelected)) {
            deleteCells();
        } else {
            // The clear acts on the sheet's cells even when the selection
            // moved meanwhile.
            const Region selection = m_grid->selectedRegion();
            // m_cellSheet is still set here, and clearCells needs that to pick the formula region.
            // The user's selection is put back afterwards and announced again, because clearCells
            // has already announced the temporary one.
            m_grid->setSelectedRegion(region);
            clearCells();
            m_grid->setSelectedRegion(selection);
            didChangeCellSelection();
        }
        // A pending cut is forgotten whatever was chosen.
        m_clipboardSource = nullptr;
    }
    m_cellSheet = nullptr;
    enableButtons();
    return true;
}

// ---- Paste ----

void WorkSheetViewController::forgetGoneClipboardSource()
{
    // Without a controller there is no workbook, so any remembered source is forgotten.
    Workbook* workbook = m_controller ? m_controller->workbook() : nullptr;
    if (!m_clipboardSource || WorkbookHolds(workbook, m_clipboardSource.get()))
        return;
    m_clipboardSource = nullptr;
    // Only a pending copy or cut owns the marked region here; an insert waiting for its answer
    // keeps both its code and its region.
    if (m_lastCommand == 1 || m_lastCommand == 3) {
        m_lastCommand = 0;
        if (m_grid && m_grid->selectedFormulaRegionVisible())
            collapseFormulaRegion();
    }
}

void WorkSheetViewController::pasteCells()
{
    if (!m_grid || !m_controller || m_viewOnly)
        return;
    // Keeps the controller alive through both passes. The first only asks, and a verdict other
    // than 0 is shown and ends the paste before anything is written.
    Ref<WorkSheetViewController> keep(*this);
    if (const int32_t verdict = performPasteCells(false)) {
        showDisallowedError(verdict);
        return;
    }
    performPasteCells(true);
}

// Both passes take the same branches, so the verdict is about the edit that follows. A pasteboard
// without sheet data gives 0: the pass with perform true then only refreshes the view and does not
// mark the document changed.
int32_t WorkSheetViewController::performPasteCells(bool perform)
{
    if (!m_grid || !m_controller)
        return 0;
    int32_t result = 0;
    UIPasteboard& board = UIPasteboard::generalPasteboard();
    RefPtr<Data> data = board.dataForPasteboardType(kSheetClipboardType);
    const Region selection = WithinSheet(m_grid->selectedRegion());
    bool changed = false;
    if (data) {
        forgetGoneClipboardSource();
        // From this workbook only when this screen put the item there and
        // its source sheet is still one of the workbook's: a file name is
        // no token (two workbooks may share one, or have none).
        const bool fromHere = m_clipboardSource && board.changeCount() == m_clipboardChangeCount;
        Region source = m_clipboardRegion;
        source.worksheet = m_clipboardSource.get();
        if (fromHere && m_lastCommand == 3) {
            // Only the top left of the selection matters for a move or copy; the size comes from
            // the source region.
            result = m_controller->moveCellsAtRegion(perform, source, selection.col, selection.row);
            if (perform) {
                // The cut ends here whether or not the move succeeded.
                m_lastCommand = 0;
                // The cut cells have moved: a later paste takes the bytes.
                m_clipboardSource = nullptr;
                changed = result == 0;
            }
        } else if (fromHere) {
            result = m_controller->copyCellsAtRegion(perform, source, selection.col, selection.row);
            changed = perform && result == 0;
        } else {
            result = m_controller->pasteClipboardData(perform, selection, data.get(), false);
            // Pasting bytes reports a change with 1, while the move and copy above report it with
            // 0, so the tests are not interchangeable.
            changed = perform && result == 1;
            if (perform && m_lastCommand == 3)
                m_lastCommand = 0;
        }
    }
    if (perform) {
        m_grid->setM_b3AnyBorders(-1);
        ensureColumnWidthAfterCellChange();
        ensureColumnHeightAfterCellChange();
        collapseFormulaRegion();
        m_grid->recalculateContentSize();
        Worksheet* sheet = m_controller->currentWorksheet();
        // The bar is refilled from the target's top left cell, and m_prevEditString is given the
        // same text so that the two agree after the paste.
        if (m_formulaBar && sheet && sheet->IsInsideGrid(selection.col, selection.row)) {
            const std::u16string text(sheet->GetEditString(selection.col, selection.row)->View());
            m_formulaBar->setFormula(text);
            m_prevEditString = text;
        }
        if (changed)
            documentChanged();
    }
    return result;
}

} // namespace kelmo
