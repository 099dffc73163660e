#pragma once

// What the grid view reads the spreadsheet through: the workbook, its
// current worksheet and that sheet's displayed cell values. The editor's
// own controller grows from this one; the grid needs no more of it.

#include "App/Classes/UI/Grid/Region.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class Worksheet;

// "A" to "Z" for 0 to 25, then "AA" for 26 on, "XFD" for 16383; empty for
// a negative index.
Ref<String> ColumnTitleAtIndex(int32_t index);
// The one-based row number.
Ref<String> RowTitleAtIndex(int32_t index);

class GridController : public Object {
public:
    static Ref<GridController> Create(Workbook* workbook);

    Workbook* workbook() const { return m_workbook.get(); }
    // Borrowed, or none.
    Worksheet* currentWorksheet() const;
    int32_t currentWorksheetIndex() const { return m_worksheetIndex; }
    // No notification to the grid view; an index out of range leaves no
    // current worksheet.
    void setWorksheetIndex(int32_t index) { m_worksheetIndex = index; }
    // Holds the workbook and starts on its active worksheet, or on the
    // first visible one when the active one is hidden (a hidden sheet
    // cannot be reached from the tabs).
    void setWorkbook(Workbook* workbook);
    // An empty text empties the cell's value and keeps its format; any
    // other text (or none) is the worksheet's to read. False when the
    // worksheet refused the entry: no current worksheet, a cell outside
    // the sheet, or a text it could not keep.
    bool SetCellValue(int32_t col, int32_t row, const String* text);
    // The displayed value; empty without a worksheet.
    Ref<String> GetCellValue(int32_t col, int32_t row) const;
    // Inserts (or with perform NO only checks) the region's whole rows or
    // whole columns at its place; a plain range does nothing. Answers the
    // sheet's refusal code, 0 allowed.
    int32_t perform(bool perform, const Region& region);
    // Text units; the region's columns, every column for whole rows. Sizes
    // are clamped to what a sheet holds.
    void setColWidths(uint32_t width, const Region& region);
    // The region's rows, every used row for whole columns.
    void setRowHeights(uint32_t height, const Region& region);
    // 255 characters of the fallback 7-unit digit, and 409 points.
    static constexpr uint32_t kMaxColumnWidth = 255 * 7;
    static constexpr uint32_t kMaxRowHeight = 409;

protected:
    explicit GridController(Workbook* workbook);

private:
    RefPtr<Workbook> m_workbook;
    int32_t m_worksheetIndex = 0;
};

} // namespace kelmo
