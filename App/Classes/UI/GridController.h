#pragma once

// What the grid view reads the spreadsheet through: the workbook, its
// current worksheet and that sheet's displayed cell values. The editor's
// own controller grows from this one; the grid needs no more of it.

#include "Engine/Spreadsheet/Workbook.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class Worksheet;

class GridController : public Object {
public:
    static Ref<GridController> Create(Workbook* workbook);

    Workbook* workbook() const { return m_workbook.get(); }
    // Borrowed, or none.
    Worksheet* currentWorksheet() const;
    int32_t currentWorksheetIndex() const { return m_worksheetIndex; }
    // No notification to the grid view.
    void setWorksheetIndex(int32_t index) { m_worksheetIndex = index; }
    // The displayed value; empty without a worksheet.
    Ref<String> GetCellValue(int32_t col, int32_t row) const;

protected:
    explicit GridController(Workbook* workbook);

private:
    RefPtr<Workbook> m_workbook;
    int32_t m_worksheetIndex = 0;
};

} // namespace kelmo
