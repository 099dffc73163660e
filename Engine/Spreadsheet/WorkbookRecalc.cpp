// Workbook: clearing after an edit only what the edit can change, through
// the dependency graph.

#include "Engine/Spreadsheet/Workbook.h"

#include "Engine/Spreadsheet/Formula/DependencyGraph.h"
#include "Engine/Spreadsheet/Worksheet.h"

namespace kelmo {

DependencyGraph& Workbook::GetDependencyGraph()
{
    if (!m_pDependencyGraph)
        m_pDependencyGraph = std::make_unique<DependencyGraph>(*this);
    if (!m_pDependencyGraph->IsBuilt() && !m_pDependencyGraph->Build()) {
        // A name parsed on first use changed the workbook under the walk;
        // the second walk finds it parsed.
        m_pDependencyGraph->Build();
    }
    return *m_pDependencyGraph;
}

void Workbook::MarkDependencyGraphStale_()
{
    m_lookupIndex.Clear();
    m_areaFormulaCells.Clear();
    if (m_pDependencyGraph)
        m_pDependencyGraph->MarkStale();
}

void Workbook::NoteCellsChanged(Worksheet* sheet, int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    if (!sheet || col2 < col1 || row2 < row1)
        return;
    m_lookupIndex.CellsChanged(sheet, col1, row1, col2, row2);
    m_areaFormulaCells.CellsChanged(sheet, col1, row1, col2, row2);
    bool current = m_pDependencyGraph && m_pDependencyGraph->IsBuilt();
    if (!current && m_bEvaluatedSinceClear)
        current = GetDependencyGraph().IsBuilt();
    if (!current) {
        // Nothing cached worth keeping, or no graph to say what: all goes.
        ClearCache();
        return;
    }
    sheet->DoClearCache();
    m_pDependencyGraph->CellsChanged(sheet, col1, row1, col2, row2);
    if (!m_pDependencyGraph->IsBuilt()) {
        ClearCache();
        return;
    }
    // Conditional formats judge values of any sheet: the dependants cleared
    // above may stand anywhere.
    for (uint32_t i = 0; i < GetWorksheetCount(); ++i) {
        if (Worksheet* other = FindWorksheetByIndex(i); other && other != sheet)
            other->ConditionalValuesChanged();
    }
}

void Workbook::NoteFormulaReferencesChanged(Worksheet* sheet, int32_t col, int32_t row)
{
    // The place's entry is dropped and read again from the tree it holds
    // now, exactly as after typing the same formula there.
    NoteCellsChanged(sheet, col, row, col, row);
}

} // namespace kelmo
