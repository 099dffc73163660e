// The sheet's selection and active cell, table look-up across the
// workbook and the functions its formulas use.

#include "Engine/Spreadsheet/Worksheet.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellFunctionContent.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"
#include "Engine/Spreadsheet/Workbook.h"

#include <algorithm>

namespace kelmo {

// Keeps the sheet's selection and active cell, and answers two queries: which table has a name and
// which functions the formulas call. Setters ending in an underscore change only the model. Their
// counterparts call them first and then pass the outcome to the low-level sheet, if there is one.
// The selection object is cleared or replaced but not set to null, because the active cell setter
// uses it unchecked.
void Worksheet::SetSelectedCells_(RefPtr<WorksheetSelection> selection)
{
    if (!selection) {
        m_pWorksheetSelection->Clear();
        return;
    }
    if (selection.get() != m_pWorksheetSelection.get())
        m_pWorksheetSelection = selection.releaseNonNull();
}

void Worksheet::SetSelectedCells(RefPtr<WorksheetSelection> selection)
{
    SetSelectedCells_(std::move(selection));
    // The member is passed on because the argument has been moved from, and a null argument means
    // the selection was cleared.
    if (m_pLowLevelWorksheet)
        m_pLowLevelWorksheet->SetSelectedCells(m_pWorksheetSelection.get());
}

void Worksheet::GetActiveCell(int32_t* col, int32_t* row) const
{
    if (col)
        *col = m_ActiveCol;
    if (row)
        *row = m_ActiveRow;
}

void Worksheet::SetActiveCell_(int32_t col, int32_t row)
{
    // A rejected position leaves the previous active cell and the selection as they were.
    if (col < 0 || row < 0 || col == WorksheetSelectionArea::kOpenEnd || row == WorksheetSelectionArea::kOpenEnd)
        return;
    m_ActiveCol = col;
    m_ActiveRow = row;
    // The active cell always lies in the selection.
    if (!m_pWorksheetSelection->FindAreaContaining(col, row))
        m_pWorksheetSelection->AddCell(col, row);
}

void Worksheet::SetActiveCell(int32_t col, int32_t row)
{
    SetActiveCell_(col, row);
    // SetActiveCell_ returns nothing, so a refusal shows in the members. With (2, 5) active, a
    // request for (-1, 5) leaves m_ActiveCol at 2 and nothing is passed on.
    if (m_pLowLevelWorksheet && m_ActiveCol == col && m_ActiveRow == row)
        m_pLowLevelWorksheet->SetActiveCell(col, row);
}

SpreadsheetTable* Worksheet::FindTable(const String* name, Worksheet** outSheet) const
{
    // This sheet is searched first, so its own table wins over one of the same name elsewhere.
    // outSheet is written only on a hit.
    if (SpreadsheetTable* table = DoFindTable(name)) {
        if (outSheet)
            *outSheet = const_cast<Worksheet*>(this);
        return table;
    }
    if (!m_pWorkbook)
        return nullptr;
    for (uint32_t i = 0, n = m_pWorkbook->GetWorksheetCount(); i < n; ++i) {
        Worksheet* other = m_pWorkbook->FindWorksheetByIndex(i);
        if (!other || other == this)
            continue;
        if (SpreadsheetTable* table = other->DoFindTable(name)) {
            if (outSheet)
                *outSheet = other;
            return table;
        }
    }
    return nullptr;
}

// Appends to the caller's vector and skips numbers already in it, so one vector can gather several
// sheets.
void Worksheet::GetFunctionsUsed(std::vector<int32_t>& functions) const
{
    // A worklist, so a deep formula does not recurse.
    std::vector<CellContentBase*> pending;
    for (WorksheetRow* row : m_pRows__) {
        if (!row)
            continue;
        for (const auto& slot : row->GetOccupiedCells()) {
            if (!slot.second->IsFormula())
                continue;
            if (CellContentBase* content = slot.second->GetCellContentEx(false))
                pending.push_back(content);
            while (!pending.empty()) {
                CellContentBase* node = pending.back();
                // The node is popped before its children are added to the same vector, otherwise
                // the pop would remove a child.
                pending.pop_back();
                if (auto* call = DynamicCast<CellFunctionContent>(node)) {
                    const int32_t number = call->GetFunction();
                    if (number >= 0 && std::find(functions.begin(), functions.end(), number) == functions.end())
                        functions.push_back(number);
                }
                // Children are gathered from every kind of node, so a call nested under an
                // operator is found too.
                node->GetChildContents(pending);
            }
        }
    }
}

} // namespace kelmo
