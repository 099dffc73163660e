// The results of formulas written into their Formula records at save.

#include "Engine/XLSReaderWriter/XLSReaderWriter.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellContentBase.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/WorksheetRow.h"
#include "Engine/XLS/XLSCellTable.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "Engine/XLSReaderWriter/LowLevelXLSWorksheet.h"
#include "Engine/XLSReaderWriter/XLSSpreadsheetModifier.h"

#include <map>
#include <set>
#include <vector>

namespace kelmo {

namespace {

// Ties a model formula cell to the record table and position where its result goes. The pointers
// are borrowed and serve a single refresh; the record itself is looked up again by position when
// the result is written.
struct FormulaCell {
    XLSWorksheet* records;
    Cell* cell;
    uint16_t col;
    uint16_t row;
};

} // namespace

// Works in three passes: collect the formula cells, find those an edit reaches, write their
// results. Returns true when there is nothing to do and false when a result that had to be fresh
// could not be written.
bool XLSReaderWriter::RefreshFormulaResults(Workbook& workbook, bool all)
{
    auto* modifier = dynamic_cast<XLSSpreadsheetModifier*>(workbook.GetSpreadsheetModifier());
    if (!modifier || (!all && modifier->GetEditedCells().empty()))
        return true;
    // Results computed from the cells, not the ones the file stores.
    const bool stored = workbook.GetShowStoredResults();
    if (all)
        workbook.SetShowStoredResults(false);
    workbook.ClearCache();
    std::vector<FormulaCell> formulas;
    for (uint32_t i = 0; i < workbook.GetWorksheetCount(); ++i) {
        Worksheet* sheet = workbook.FindWorksheetByIndex(i);
        auto* backing = sheet ? dynamic_cast<LowLevelXLSWorksheet*>(sheet->GetLowLevelWorksheet()) : nullptr;
        if (!backing)
            continue;
        XLSWorksheet* records = backing->GetXLSWorksheet();
        // Positions are narrowed to 16 bits below, so rows stop at 0xFFFF; row 65536 would
        // otherwise wrap to row 0 and write into the wrong record.
        for (int32_t r = 0; r < sheet->GetRowExtent() && r <= 0xFFFF; ++r) {
            WorksheetRow* row = sheet->GetRow_(r);
            if (!row)
                continue;
            for (const auto& slot : row->GetOccupiedCells()) {
                Cell* cell = slot.second.get();
                if (!cell || slot.first > XLSWorksheet::kMaxCol)
                    continue;
                // Both sides must agree: the record has to be a formula record, which has room for
                // a result, and the model cell must still hold a formula.
                const XLSCell* record = records->GetCell(uint16_t(slot.first), uint16_t(r));
                if (record && record->GetCellType() == XLSCell::FormulaValue && cell->GetCellContent_()
                    && cell->IsFormula())
                    formulas.push_back({ records, cell, uint16_t(slot.first), uint16_t(r) });
            }
        }
    }
    // Formulas reading an edited cell, and those reading them in turn;
    // without edits (all formulas written) no formula's inputs are walked.
    std::map<const Cell*, std::vector<const Cell*>> readers;
    if (!modifier->GetEditedCells().empty()) {
        for (const FormulaCell& formula : formulas) {
            CellStack stack;
            CellContentBase* content = formula.cell->GetCellContent_();
            // The map runs from input to reader. With B1 = A1*2 and C1 = B1+1 it holds A1 -> B1
            // and B1 -> C1, so an edit of A1 reaches B1 and then C1.
            for (const RefPtr<Cell>& input : content->GetDependantCells(formula.cell->GetContext(), &stack, nullptr))
                readers[input.get()].push_back(formula.cell);
        }
    }
    std::set<const Cell*> affected;
    std::vector<const Cell*> pending;
    for (const auto& edited : modifier->GetEditedCells()) {
        if (Cell* cell = edited.worksheet ? edited.worksheet->GetCell(edited.col, edited.row) : nullptr) {
            pending.push_back(cell);
            // The edited cell counts as affected itself, so a formula that was just typed in gets
            // its result too. An edit noted twice does no harm, as the set keeps one entry.
            affected.insert(cell);
        }
    }
    while (!pending.empty()) {
        const Cell* cell = pending.back();
        pending.pop_back();
        auto found = readers.find(cell);
        if (found == readers.end())
            continue;
        for (const Cell* reader : found->second) {
            // A cell is queued only on its first insertion, which lets the walk end when formulas
            // refer to each other in a circle.
            if (affected.insert(reader).second)
                pending.push_back(reader);
        }
    }
    bool written = true;
    for (const FormulaCell& formula : formulas) {
        if (!all && !affected.count(formula.cell))
            continue;
        XLSCell* record = formula.records->GetCell(formula.col, formula.row);
        const bool wrote = record && LowLevelXLSWorksheet::WriteFormulaResult(*record, *formula.cell);
        // An edited formula's stale result is never kept; an unedited one's
        // stored result stands where this engine gives none.
        if (!wrote && (!all || affected.count(formula.cell)))
            written = false;
    }
    modifier->ClearEditedCells();
    // Put back as found, since a full run may have switched it off above.
    workbook.SetShowStoredResults(stored);
    return written;
}

} // namespace kelmo
