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

// The number-format types the panels offer, both ways: a UI code to the
// display type written (-1 for an unknown code), a display type to its UI
// code (-3, no type's code, for the others).
int32_t CellTypeFromUIDisplayCellType(int32_t code);
int32_t UIDisplayCellTypeFromDisplayType(int32_t displayType);
// The localisation key of a UI code (empty for an unknown one), and its
// text in "Quv_Localizable".
Ref<String> StringKeyFromCellType(int32_t code);
Ref<String> StringFromCellType(int32_t code);
// Points a null flag pointer at a scratch flag, then sets the flag.
void InitCellsIdentical(bool** cellsIdentical);
// The verdict of an insert that would push held rows or columns off the
// sheet's end (beside the engine's 1 to 4).
inline constexpr int32_t kVerdictCellsLeaveSheet = 6;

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
    // ---- Formatting attributes of the region. Each getter sets
    // *cellsIdentical (which may be null) to whether every cell agrees; the
    // value carries nothing when they do not. Without a worksheet: 0 and
    // false, the font name "Helvetica".
#define KELMO_GRID_ATTRIBUTE(Getter, Setter, Type)                                                                     \
    Type Getter(const Region& region, bool* cellsIdentical) const;                                                     \
    void Setter(Type value, const Region& region);
    KELMO_GRID_ATTRIBUTE(cellBoldAtRegion, setCellBold, bool)
    KELMO_GRID_ATTRIBUTE(cellItalicAtRegion, setCellItalic, bool)
    KELMO_GRID_ATTRIBUTE(cellBackgroundColorAtRegion, setCellBackgroundColor, uint32_t)
    KELMO_GRID_ATTRIBUTE(cellTextColorAtRegion, setCellTextColor, uint32_t)
    KELMO_GRID_ATTRIBUTE(cellTypeAtRegion, setCellType, int32_t)
    KELMO_GRID_ATTRIBUTE(cellThousandSeparatorAtRegion, setCellThousandSeparator, bool)
    KELMO_GRID_ATTRIBUTE(cellDecimalPlacesAtRegion, setCellDecimalPlaces, int32_t)
    KELMO_GRID_ATTRIBUTE(cellsWrapAtRegion, setCellsWrap, bool)
    KELMO_GRID_ATTRIBUTE(cellHAlignAtRegion, setCellHAlign, int32_t)
    KELMO_GRID_ATTRIBUTE(cellVAlignAtRegion, setCellVAlign, int32_t)
    KELMO_GRID_ATTRIBUTE(fontSizeAtRegion, setFontSize, int32_t)
#undef KELMO_GRID_ATTRIBUTE
    // The custom-format check is the engine's own here: its getters take
    // no flag.
    int32_t dateFormatTypeAtRegion(const Region& region, bool* cellsIdentical, bool customDateTimeCheck) const;
    void setDateFormatType(int32_t type, const Region& region);
    int32_t timeFormatTypeAtRegion(const Region& region, bool* cellsIdentical, bool customDateTimeCheck) const;
    void setTimeFormatType(int32_t type, const Region& region);
    void setDateTimeFormatType(int32_t dateType, int32_t timeType, const Region& region);
    // "$" for none and for codes without a symbol of their own.
    char16_t cellCurrencySymbolAtRegion(const Region& region, bool* cellsIdentical) const;
    void setCellCurrencySymbol(char16_t symbol, const Region& region, bool isPrefix);
    // Always prefixed.
    bool cellPrefixCurrencyAtRegion(const Region& region, bool* cellsIdentical) const;
    void setCellPrefixCurrency(bool, const Region&) { }
    // The cell format's currency code (-1 none), so a panel can tell the
    // currencies it offers from those it would only misread as "$".
    int32_t cellCurrencyCodeAtRegion(const Region& region, bool* cellsIdentical) const;
    // The worksheet's negative-number style code (1 to 4 as the panels
    // offer them); 1 with *cellsIdentical false when the cells share none.
    int32_t cellNegativeStyleAtRegion(const Region& region, bool* cellsIdentical) const;
    void setCellNegativeStyle(int32_t style, const Region& region);
    // Whether the region's top-left cell starts a merged block (always
    // definite); the setter merges the region, or unmerges the block that
    // starts at its top-left cell. Whole rows or columns are not merged.
    bool cellsMergedAtRegion(const Region& region, bool* cellsIdentical) const;
    void setCellsMerged(bool merged, const Region& region);
    static Ref<String> defaultFontName()
    {
        return String::Create(u"Helvetica");
    }
    // A new text; "Helvetica" when there is no worksheet or no name.
    Ref<String> fontNameAtRegion(const Region& region, bool* cellsIdentical) const;
    // The name when the cells agree, none when they differ.
    RefPtr<String> fontNameAtRegion(const Region& region) const;
    void setFontName(const String* name, const Region& region);
    // The size when the cells agree, -1 when they differ.
    int32_t fontSizeAtRegion(const Region& region) const;

    // ---- Borders: the style the cells along one edge share (0 when they
    // differ or have none); a setter sets one side of the cells along an
    // edge. Whole rows have no right edge and whole columns no bottom one.
    int32_t leftBorderStyleAtRegion(const Region& region) const;
    int32_t rightBorderStyleAtRegion(const Region& region) const;
    int32_t topBorderStyleAtRegion(const Region& region) const;
    int32_t bottomBorderStyleAtRegion(const Region& region) const;
    // The style of the region's top edge (the frame and all-borders
    // commands step through it).
    int32_t outlineBorderStyleAtRegion(const Region& region) const;
    int32_t allBorderStyleAtRegion(const Region& region) const
    {
        return outlineBorderStyleAtRegion(region);
    }
    void setLeftBorderStyle(int32_t style, const Region& region);
    void setRightBorderStyle(int32_t style, const Region& region);
    void setTopBorderStyle(int32_t style, const Region& region);
    void setBottomBorderStyle(int32_t style, const Region& region);
    // The outer edges only.
    void setOutlineBorderStyle(int32_t style, const Region& region);
    // Every side of every cell, inner edges too.
    void setAllBorderStyle(int32_t style, const Region& region);
    void setNoneBorderStyleAtRegion(const Region& region)
    {
        setAllBorderStyle(0, region);
    }

    // ---- Structural edits: with perform NO only the verdict (0 allowed);
    // with YES the edit, then 0 (or the verdict when refused). The move and
    // copy read the region's worksheet (none: the current one).
    int32_t moveCellsAtRegion(bool perform, const Region& region, int32_t toCol, int32_t toRow);
    int32_t copyCellsAtRegion(bool perform, const Region& region, int32_t toCol, int32_t toRow);
    // Values emptied, formats kept.
    int32_t emptyCellsAtRegion(bool perform, const Region& region);
    // Whole rows or columns deleted; a block is emptied, nothing shifts.
    int32_t deleteCellsAtRegion(bool perform, const Region& region);
    // ---- Clipboard
    // The cell clipboard form of the region's cells, or none.
    RefPtr<Data> clipboardDataForRegion(const Region& region) const;
    // Pastes with the data's top-left cell at the region's: with perform
    // NO the verdict, with YES 1 when pasted, 0 when not.
    int32_t pasteClipboardData(bool perform, const Region& region, const Data* data, bool sameWorkbook);
    // ---- Copies without a verdict, formats with the values. One cell onto
    // whole columns fills the rows the grid shows and every used one (not a
    // fixed top part), onto whole rows the columns likewise.
    void copyCellsAtRegion(const Region& from, const Region& to);
    void CopyCellsAtRegionEx(const Region& from, const Region& to, Worksheet* worksheet);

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
