// The grid controller's formatting attributes: one pattern over the
// worksheet's getters for a cell, a range, rows and columns, and its region
// setters; the UI cell types and the currency symbols.

#include "App/Classes/UI/Grid/GridController.h"

#include "Engine/Base/Helpers/MobileHelperCurrency.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/Bundle.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kelmo {

namespace {

// One row per choice in the cell type list. code is the number the UI uses, key the text looked up
// for its label, and written the display type stored in the worksheet. The two numberings part
// after 2: UI code 3 is written as 4, and UI code 7 as 9.
struct UICellType {
    int32_t code;
    const char16_t* key;
    int32_t written;
};

// Both directions of the conversion search this table, so a new type needs only a row here. Codes
// 3 and 5 share the written value 4, which makes the way back ambiguous;
// UIDisplayCellTypeFromDisplayType settles it by skipping code 5.
constexpr UICellType kUICellTypes[] = {
    { 0, u"General", 0 },
    { 1, u"Number", 1 },
    { 2, u"Currency", 2 },
    { 3, u"Date", 4 },
    { 4, u"Time", 5 },
    { 5, u"Date / Time", 4 },
    { 6, u"Percentage", 6 },
    { 7, u"Text", 9 },
};

bool s_scratchIdentical = true;

// The region's place and counts within the sheet (a count at least 1).
struct Span {
    // Zero-based place of the first cell, then the counts. The counts are at least 1, so first +
    // count - 1 never falls before the first cell.
    int32_t col, row, cols, rows;
};

Span SpanOf(const Region& region)
{
    // The fields come from the converted worksheet region, not from the UI region itself. An
    // extent of 0 is raised to 1 here: a region with colExtent 0 still spans one column.
    const WorksheetRegion r = ToWorksheetRegion(region);
    return { r.m_col, r.m_row, std::max(r.m_colExtent, 1), std::max(r.m_rowExtent, 1) };
}

// The four shapes: whole rows, whole columns, a range, one cell.
template <typename Type, typename Rows, typename Cols, typename Range, typename Cell>
Type GetAttribute(Worksheet* sheet, const Region& region, bool* cellsIdentical, Type none, Rows rows, Cols cols,
    Range range, Cell cell)
{
    // Must run before anything else: it redirects a null pointer to the scratch flag and sets the
    // flag to true. The early return without a sheet and the single-cell branch both rely on that
    // true, as neither writes the flag again.
    InitCellsIdentical(&cellsIdentical);
    if (!sheet)
        return none;
    // Order matters in the tests that follow: rowSelected is asked before colSelected, so a region
    // with both flags set is read as whole rows. The range getter takes inclusive corners, so a
    // start column of 2 with 3 columns ends at 4.
    const Span s = SpanOf(region);
    Type value = none;
    if (region.rowSelected)
        *cellsIdentical = rows(*sheet, s.row, s.rows, &value);
    else if (region.colSelected)
        *cellsIdentical = cols(*sheet, s.col, s.cols, &value);
    else if (region.colExtent > 1 || region.rowExtent > 1)
        *cellsIdentical = range(*sheet, s.col, s.row, s.col + s.cols - 1, s.row + s.rows - 1, &value);
    else
        value = cell(*sheet, s.col, s.row);
    // When the cells differ, this is whatever the worksheet left in value, so a caller has to look
    // at cellsIdentical before taking it as shared.
    return value;
}

} // namespace

// Maps a UI code to the display type to store, by a linear search of the table. Codes 3 and 5 both
// give 4, and a code outside the table gives -1.
int32_t CellTypeFromUIDisplayCellType(int32_t code)
{
    for (const UICellType& each : kUICellTypes)
        if (each.code == code)
            return each.written;
    return -1;
}

// The reverse search, from stored display type to UI code: 9 gives 7 and 4 gives 3. A stored type
// with no row in the table, such as 3, gives -3, which no row uses as a code.
int32_t UIDisplayCellTypeFromDisplayType(int32_t displayType)
{
    // "Date / Time" is never read back: a Date display type is "Date".
    for (const UICellType& each : kUICellTypes)
        if (each.written == displayType && each.code != 5)
            return each.code;
    return -3;
}

// Gives the untranslated key, or an empty string for a code outside the table. The result is never
// null, so StringFromCellType can test it with IsEmpty directly.
Ref<String> StringKeyFromCellType(int32_t code)
{
    for (const UICellType& each : kUICellTypes)
        if (each.code == code)
            return String::Create(each.key);
    return String::Create();
}

// The label to show for a UI code: the key is found first and then looked up in the string table
// named here. An unknown code returns its empty key and skips the lookup.
Ref<String> StringFromCellType(int32_t code)
{
    Ref<String> key = StringKeyFromCellType(code);
    if (key->IsEmpty())
        return key;
    return Bundle::LocalizedString(key->View(), u"Quv_Localizable");
}

// Takes the address of the caller's pointer so it can replace a null one. After the call the
// caller can write through its own pointer without a test, and the flag starts as true, the answer
// for one cell or for no sheet.
void InitCellsIdentical(bool** cellsIdentical)
{
    if (!*cellsIdentical)
        *cellsIdentical = &s_scratchIdentical;
    **cellsIdentical = true;
}

// Writes one getter and one setter for an attribute. Engine is pasted onto GetRows, GetCols,
// GetRange, GetCell and SetRegion, so the worksheet must have all five under that name. ToStored
// and FromStored are expressions, not functions, and both must use the name value: in the setter
// it is the parameter, in the getter the stored result. Without a sheet the getter converts Stored
// {}, that is false or 0, and the setter does nothing.
#define KELMO_GRID_ATTRIBUTE_BODY(Getter, Setter, Type, Engine, Stored, ToStored, FromStored)                          \
    Type GridController::Getter(const Region& region, bool* cellsIdentical) const                                      \
    {                                                                                                                  \
        const Stored value = GetAttribute<Stored>(                                                                     \
            currentWorksheet(), region, cellsIdentical, Stored {},                                                     \
            [](Worksheet& w, int32_t r, int32_t n, Stored* out) { return w.GetRows##Engine(r, n, out); },              \
            [](Worksheet& w, int32_t c, int32_t n, Stored* out) { return w.GetCols##Engine(c, n, out); },              \
            [](Worksheet& w, int32_t c1, int32_t r1, int32_t c2, int32_t r2, Stored* out) {                            \
                return w.GetRange##Engine(c1, r1, c2, r2, out);                                                        \
            },                                                                                                         \
            [](Worksheet& w, int32_t c, int32_t r) { return w.GetCell##Engine(c, r); });                               \
        return FromStored;                                                                                             \
    }                                                                                                                  \
    void GridController::Setter(Type value, const Region& region)                                                      \
    {                                                                                                                  \
        if (Worksheet* sheet = currentWorksheet())                                                                     \
            sheet->SetRegion##Engine(ToWorksheetRegion(region), ToStored);                                             \
    }

// Most uses pass value through unchanged; two convert. The cell type goes through the table above
// in both directions. The font size is stored as a double and read as an integer: 10.9 reads as
// 10, a value beyond the int32_t range is clamped, and NaN or infinity reads as 0, since
// converting those directly would be undefined behaviour.
KELMO_GRID_ATTRIBUTE_BODY(cellBoldAtRegion, setCellBold, bool, Bold, bool, value, value)
KELMO_GRID_ATTRIBUTE_BODY(cellItalicAtRegion, setCellItalic, bool, Italic, bool, value, value)
KELMO_GRID_ATTRIBUTE_BODY(
    cellBackgroundColorAtRegion, setCellBackgroundColor, uint32_t, BackgroundColor, uint32_t, value, value)
KELMO_GRID_ATTRIBUTE_BODY(cellTextColorAtRegion, setCellTextColor, uint32_t, TextColor, uint32_t, value, value)
KELMO_GRID_ATTRIBUTE_BODY(cellTypeAtRegion, setCellType, int32_t, DisplayType, int32_t,
    CellTypeFromUIDisplayCellType(value), UIDisplayCellTypeFromDisplayType(value))
KELMO_GRID_ATTRIBUTE_BODY(
    cellThousandSeparatorAtRegion, setCellThousandSeparator, bool, ThousandSeparator, bool, value, value)
KELMO_GRID_ATTRIBUTE_BODY(
    cellDecimalPlacesAtRegion, setCellDecimalPlaces, int32_t, DecimalPlaces, int32_t, value, value)
KELMO_GRID_ATTRIBUTE_BODY(cellsWrapAtRegion, setCellsWrap, bool, Wrap, bool, value, value)
KELMO_GRID_ATTRIBUTE_BODY(cellHAlignAtRegion, setCellHAlign, int32_t, HAlign, int32_t, value, value)
KELMO_GRID_ATTRIBUTE_BODY(cellVAlignAtRegion, setCellVAlign, int32_t, VAlign, int32_t, value, value)
KELMO_GRID_ATTRIBUTE_BODY(fontSizeAtRegion, setFontSize, int32_t, FontSize, double, double(value),
    std::isfinite(value) ? int32_t(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0)) : 0)
#undef KELMO_GRID_ATTRIBUTE_BODY

int32_t GridController::dateFormatTypeAtRegion(const Region& region, bool* cellsIdentical, bool) const
{
    // Written out by hand because the signature carries an extra bool, which is ignored. The
    // answer is 0 without a sheet, and the stored number is returned with no conversion.
    return GetAttribute<int32_t>(
        currentWorksheet(), region, cellsIdentical, 0,
        [](Worksheet& w, int32_t r, int32_t n, int32_t* out) { return w.GetRowsDateFormatType(r, n, out); },
        [](Worksheet& w, int32_t c, int32_t n, int32_t* out) { return w.GetColsDateFormatType(c, n, out); },
        [](Worksheet& w, int32_t c1, int32_t r1, int32_t c2, int32_t r2, int32_t* out) {
            return w.GetRangeDateFormatType(c1, r1, c2, r2, out);
        },
        [](Worksheet& w, int32_t c, int32_t r) { return w.GetCellDateFormatType(c, r); });
}

// Changes the date format alone; setDateTimeFormatType is the one to use when a time format goes
// with it.
void GridController::setDateFormatType(int32_t type, const Region& region)
{
    if (Worksheet* sheet = currentWorksheet())
        sheet->SetRegionDateFormatType(ToWorksheetRegion(region), type);
}

int32_t GridController::timeFormatTypeAtRegion(const Region& region, bool* cellsIdentical, bool) const
{
    // The same four-way read as for dates, on the worksheet's separate time format getters; again
    // 0 without a sheet and the bool ignored.
    return GetAttribute<int32_t>(
        currentWorksheet(), region, cellsIdentical, 0,
        [](Worksheet& w, int32_t r, int32_t n, int32_t* out) { return w.GetRowsTimeFormatType(r, n, out); },
        [](Worksheet& w, int32_t c, int32_t n, int32_t* out) { return w.GetColsTimeFormatType(c, n, out); },
        [](Worksheet& w, int32_t c1, int32_t r1, int32_t c2, int32_t r2, int32_t* out) {
            return w.GetRangeTimeFormatType(c1, r1, c2, r2, out);
        },
        [](Worksheet& w, int32_t c, int32_t r) { return w.GetCellTimeFormatType(c, r); });
}

void GridController::setTimeFormatType(int32_t type, const Region& region)
{
    if (Worksheet* sheet = currentWorksheet())
        sheet->SetRegionTimeFormatType(ToWorksheetRegion(region), type);
}

// Hands both formats to the worksheet in a single call instead of calling the two setters above in
// turn.
void GridController::setDateTimeFormatType(int32_t dateType, int32_t timeType, const Region& region)
{
    if (Worksheet* sheet = currentWorksheet())
        sheet->SetRegionDateTimeFormatType(ToWorksheetRegion(region), dateType, timeType);
}

// Reads the stored currency code as cellCurrencyCodeAtRegion does, then reduces it to one
// character for display.
char16_t GridController::cellCurrencySymbolAtRegion(const Region& region, bool* cellsIdentical) const
{
    const int32_t code = GetAttribute<int32_t>(
        currentWorksheet(), region, cellsIdentical, -1,
        [](Worksheet& w, int32_t r, int32_t n, int32_t* out) { return w.GetRowsCurrencyCode(r, n, out); },
        [](Worksheet& w, int32_t c, int32_t n, int32_t* out) { return w.GetColsCurrencyCode(c, n, out); },
        [](Worksheet& w, int32_t c1, int32_t r1, int32_t c2, int32_t r2, int32_t* out) {
            return w.GetRangeCurrencyCode(c1, r1, c2, r2, out);
        },
        [](Worksheet& w, int32_t c, int32_t r) { return w.GetCellCurrencyCode(c, r); });
    // Three codes have a symbol of their own. Every other code falls to the dollar sign, and so
    // does the -1 that stands for no sheet, so the symbol alone cannot tell those cases apart;
    // cellCurrencyCodeAtRegion keeps the number.
    switch (code) {
    case 47:
        return u'\u00A3';
    case 51:
        return u'\u00A5';
    case 68:
        return u'\u20AC';
    default:
        return u'$';
    }
}

// The sheet stores a code, not a symbol. The helper picks the code from the symbol together with
// its side, so isPrefix affects the write only through that choice.
void GridController::setCellCurrencySymbol(char16_t symbol, const Region& region, bool isPrefix)
{
    if (Worksheet* sheet = currentWorksheet())
        sheet->SetRegionCurrencyCode(
            ToWorksheetRegion(region), MobileHelperCurrency::CurrencyCodeFromCurrencySymbol(symbol, isPrefix));
}

// The answer is a constant that depends on neither the region nor the sheet. The flag is still
// initialised, so a caller may read it here as after any other getter.
bool GridController::cellPrefixCurrencyAtRegion(const Region&, bool* cellsIdentical) const
{
    InitCellsIdentical(&cellsIdentical);
    return true;
}

// The raw code, with -1 when there is no sheet. No symbol mapping is applied, so codes that
// cellCurrencySymbolAtRegion shows alike stay distinct.
int32_t GridController::cellCurrencyCodeAtRegion(const Region& region, bool* cellsIdentical) const
{
    return GetAttribute<int32_t>(
        currentWorksheet(), region, cellsIdentical, -1,
        [](Worksheet& w, int32_t r, int32_t n, int32_t* out) { return w.GetRowsCurrencyCode(r, n, out); },
        [](Worksheet& w, int32_t c, int32_t n, int32_t* out) { return w.GetColsCurrencyCode(c, n, out); },
        [](Worksheet& w, int32_t c1, int32_t r1, int32_t c2, int32_t r2, int32_t* out) {
            return w.GetRangeCurrencyCode(c1, r1, c2, r2, out);
        },
        [](Worksheet& w, int32_t c, int32_t r) { return w.GetCellCurrencyCode(c, r); });
}

// Unlike the getters built on GetAttribute, this passes the converted region to one worksheet call
// that covers every selection shape. The style starts as 1, which is also the answer without a
// sheet.
int32_t GridController::cellNegativeStyleAtRegion(const Region& region, bool* cellsIdentical) const
{
    InitCellsIdentical(&cellsIdentical);
    int32_t style = 1;
    Worksheet* sheet = currentWorksheet();
    // Cells that share no style are reported as such: a panel that took the
    // 1 for a shared style would write it over every cell on Save.
    if (sheet)
        *cellsIdentical = sheet->GetRegionNegativeStyle(ToWorksheetRegion(region), &style);
    return style;
}

void GridController::setCellNegativeStyle(int32_t style, const Region& region)
{
    if (Worksheet* sheet = currentWorksheet())
        sheet->SetRegionNegativeStyle(ToWorksheetRegion(region), style);
}

// Answers for the region's first cell only; the extents play no part, and cellsIdentical is left
// true.
bool GridController::cellsMergedAtRegion(const Region& region, bool* cellsIdentical) const
{
    InitCellsIdentical(&cellsIdentical);
    Worksheet* sheet = currentWorksheet();
    // A region with a negative column or row is answered as not merged before the sheet is asked.
    if (!sheet || region.col < 0 || region.row < 0)
        return false;
    bool covered = false;
    int32_t cols = 0, rows = 0, col = 0, row = 0;
    sheet->GetCellMergeInfo(region.col, region.row, false, &covered, &cols, &rows, &col, &row);
    // Either count is enough: a block one row high has no merged rows to report but is still a
    // block.
    return cols > 0 || rows > 0;
}

// Replaces the blocks under the selection in three steps: find those it touches, free them, then
// merge if asked. Whole rows and whole columns are left alone, as is a region with a negative
// start or an empty extent.
void GridController::setCellsMerged(bool merged, const Region& region)
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet || region.rowSelected || region.colSelected)
        return;
    const WorksheetRegion r = ToWorksheetRegion(region);
    if (r.m_col < 0 || r.m_row < 0 || r.m_colExtent < 1 || r.m_rowExtent < 1)
        return;
    // A single cell makes no block, and leaves the blocks around it.
    if (merged && r.m_colExtent == 1 && r.m_rowExtent == 1)
        return;
    // No two blocks may overlap (other programs refuse or repair such
    // files): every block the selection touches goes first, its top-left
    // value kept as unmerging keeps it, then the selection is one block.
    // Unmerging likewise frees every block the selection touches, not
    // only one starting at its top-left.
    const int64_t lastCol = int64_t(r.m_col) + r.m_colExtent - 1;
    // The inclusive last row: a start of 4 with 3 rows gives 6. The sum is made in 64 bits so a
    // start and extent near the int32_t limit cannot overflow.
    const int64_t lastRow = int64_t(r.m_row) + r.m_rowExtent - 1;
    // The corners are gathered before any block is freed, so the sheet's own list is not being
    // walked while UnMergeCell works on it.
    std::vector<std::pair<int32_t, int32_t>> touched;
    // A null list means nothing to free. The merged counts leave out the first cell, just as
    // MergeCells is given the extent less one, so column plus count is the block's last column. A
    // block at column 2 with a count of 1 covers 2 and 3: a selection starting at 3 touches it,
    // one starting at 4 does not.
    if (const std::vector<CellHolder>* blocks = sheet->GetMergeInfo())
        for (const CellHolder& block : *blocks)
            if (block.m_uiCol <= lastCol && int64_t(block.m_uiCol) + block.m_uiColsMerged >= r.m_col
                && block.m_uiRow <= lastRow && int64_t(block.m_uiRow) + block.m_uiRowsMerged >= r.m_row)
                touched.emplace_back(block.m_uiCol, block.m_uiRow);
    for (const auto& [col, row] : touched)
        sheet->UnMergeCell(col, row);
    // For a selection of 3 columns and 2 rows, the sheet is passed 2 and 1.
    if (merged)
        sheet->MergeCells(r.m_col, r.m_row, r.m_colExtent - 1, r.m_rowExtent - 1);
}

// Always gives a usable name. The worksheet getters work with a nullable pointer, and the null or
// empty case is replaced before the result becomes a non-null Ref.
Ref<String> GridController::fontNameAtRegion(const Region& region, bool* cellsIdentical) const
{
    RefPtr<String> name = GetAttribute<RefPtr<String>>(
        currentWorksheet(), region, cellsIdentical, RefPtr<String>(),
        [](Worksheet& w, int32_t r, int32_t n, RefPtr<String>* out) { return w.GetRowsFontName(r, n, out); },
        [](Worksheet& w, int32_t c, int32_t n, RefPtr<String>* out) { return w.GetColsFontName(c, n, out); },
        [](Worksheet& w, int32_t c1, int32_t r1, int32_t c2, int32_t r2, RefPtr<String>* out) {
            return w.GetRangeFontName(c1, r1, c2, r2, out);
        },
        [](Worksheet& w, int32_t c, int32_t r) { return w.GetCellFontName(c, r); });
    // This covers no sheet, a cell with no name of its own, and a mixed selection for which the
    // sheet wrote no name. In the last case only cellsIdentical tells the caller that the default
    // is not really shared.
    if (!name || name->IsEmpty())
        return defaultFontName();
    return name->Copy();
}

// The form for callers without a flag: null means the cells differ. Without a sheet the flag stays
// true, so the result is the default font name and not null.
RefPtr<String> GridController::fontNameAtRegion(const Region& region) const
{
    bool identical = true;
    Ref<String> name = fontNameAtRegion(region, &identical);
    if (!identical)
        return nullptr;
    return name;
}

// The pointer is passed on unchecked, so a null name reaches the worksheet as null.
void GridController::setFontName(const String* name, const Region& region)
{
    if (Worksheet* sheet = currentWorksheet())
        sheet->SetRegionFontName(ToWorksheetRegion(region), name);
}

// Folds the flag into the result: -1 when the cells differ, 0 when there is no sheet, otherwise
// the truncated size.
int32_t GridController::fontSizeAtRegion(const Region& region) const
{
    bool identical = true;
    const int32_t size = fontSizeAtRegion(region, &identical);
    return identical ? size : -1;
}

namespace {

// A region's corners, both inclusive, kept with its counts, because the border calls take corners
// for ranges but a start and a count for rows and columns.
struct Edges {
    int32_t col, row, lastCol, lastRow, cols, rows;
};

// A region at column 1, row 4 with 3 columns and 2 rows gives lastCol 3 and lastRow 5. As SpanOf
// keeps the counts at 1 or more, an empty extent gives a last cell equal to the first.
Edges EdgesOf(const Region& region)
{
    const Span s = SpanOf(region);
    return { s.col, s.row, s.col + s.cols - 1, s.row + s.rows - 1, s.cols, s.rows };
}

// The same test that sends GetAttribute to its single-cell getter. Extents of 0 count as one cell,
// and a whole row or column never does.
bool IsOneCell(const Region& region)
{
    return !region.rowSelected && !region.colSelected && region.colExtent <= 1 && region.rowExtent <= 1;
}

// The shared value, 0 when the cells differ. The value is taken by
// reference so it is read after the getter beside it has written it (the
// order in which a call's arguments are evaluated is unspecified).
int32_t Shared(bool agree, const int32_t& value)
{
    return agree ? value : 0;
}

} // namespace

// Reads only the cells lying on the region's left side: column 0 for whole rows, the first column
// otherwise. The result is 0 both without a sheet and when those cells differ, so the two cannot
// be told apart.
int32_t GridController::leftBorderStyleAtRegion(const Region& region) const
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet)
        return 0;
    const Edges e = EdgesOf(region);
    // One cell reads its own edge (the range getters answer for blocks).
    if (IsOneCell(region))
        return sheet->GetCellLeftBorderStyle(e.col, e.row);
    int32_t style = 0;
    if (region.rowSelected)
        return Shared(sheet->GetRangeLeftBorderStyle(0, e.row, 0, e.lastRow, &style), style);
    if (region.colSelected)
        return Shared(sheet->GetColsLeftBorderStyle(e.col, 1, &style), style);
    return Shared(sheet->GetRangeLeftBorderStyle(e.col, e.row, e.col, e.lastRow, &style), style);
}

// Reads the last column's right edge. Whole rows have no last column to name, so the worksheet's
// row getter is asked about all the selected rows instead.
int32_t GridController::rightBorderStyleAtRegion(const Region& region) const
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet)
        return 0;
    const Edges e = EdgesOf(region);
    // One cell reads its own edge (the range getters answer for blocks).
    if (IsOneCell(region))
        return sheet->GetCellRightBorderStyle(e.lastCol, e.row);
    int32_t style = 0;
    if (region.rowSelected)
        return Shared(sheet->GetRowsRightBorderStyle(e.row, e.rows, &style), style);
    if (region.colSelected)
        return Shared(sheet->GetColsRightBorderStyle(e.lastCol, 1, &style), style);
    return Shared(sheet->GetRangeRightBorderStyle(e.lastCol, e.row, e.lastCol, e.lastRow, &style), style);
}

// Reads the first row's top edge. For whole columns that is row 0, across the selected columns
// only. outlineBorderStyleAtRegion returns this result, so a change here changes how a frame is
// read.
int32_t GridController::topBorderStyleAtRegion(const Region& region) const
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet)
        return 0;
    const Edges e = EdgesOf(region);
    // One cell reads its own edge (the range getters answer for blocks).
    if (IsOneCell(region))
        return sheet->GetCellTopBorderStyle(e.col, e.row);
    int32_t style = 0;
    if (region.rowSelected)
        return Shared(sheet->GetRowsTopBorderStyle(e.row, 1, &style), style);
    if (region.colSelected)
        return Shared(sheet->GetRangeTopBorderStyle(e.col, 0, e.lastCol, 0, &style), style);
    return Shared(sheet->GetRangeTopBorderStyle(e.col, e.row, e.lastCol, e.row, &style), style);
}

// Reads the last row's bottom edge. Whole columns have no last row to name, so the column getter
// is asked about all the selected columns.
int32_t GridController::bottomBorderStyleAtRegion(const Region& region) const
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet)
        return 0;
    const Edges e = EdgesOf(region);
    // One cell reads its own edge (the range getters answer for blocks).
    if (IsOneCell(region))
        return sheet->GetCellBottomBorderStyle(e.col, e.lastRow);
    int32_t style = 0;
    if (region.rowSelected)
        return Shared(sheet->GetRowsBottomBorderStyle(e.lastRow, 1, &style), style);
    if (region.colSelected)
        return Shared(sheet->GetColsBottomBorderStyle(e.col, e.cols, &style), style);
    return Shared(sheet->GetRangeBottomBorderStyle(e.col, e.lastRow, e.lastCol, e.lastRow, &style), style);
}

int32_t GridController::outlineBorderStyleAtRegion(const Region& region) const
{
    // The region's top edge stands for its frame and for its every line:
    // the inner cells' tops are no part of a frame, so reading them would
    // keep a framed range from ever reading as framed.
    return topBorderStyleAtRegion(region);
}

// Writes the same cells that leftBorderStyleAtRegion reads. A single cell needs no branch of its
// own here: its range simply has equal corners.
void GridController::setLeftBorderStyle(int32_t style, const Region& region)
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet)
        return;
    const Edges e = EdgesOf(region);
    if (region.rowSelected)
        sheet->SetRangeLeftBorderStyle(0, e.row, 0, e.lastRow, style);
    else if (region.colSelected)
        sheet->SetColsLeftBorderStyle(e.col, 1, style);
    else
        sheet->SetRangeLeftBorderStyle(e.col, e.row, e.col, e.lastRow, style);
}

// Whole rows have no right-hand column to draw on, so the call does nothing for them. For columns
// 2 to 4 only column 4 is written.
void GridController::setRightBorderStyle(int32_t style, const Region& region)
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet || region.rowSelected)
        return;
    const Edges e = EdgesOf(region);
    if (region.colSelected)
        sheet->SetColsRightBorderStyle(e.lastCol, 1, style);
    else
        sheet->SetRangeRightBorderStyle(e.lastCol, e.row, e.lastCol, e.lastRow, style);
}

// Writes the first row of the selection only: rows 3 to 5 get a line above row 3 and none between
// them. Whole columns take it on row 0.
void GridController::setTopBorderStyle(int32_t style, const Region& region)
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet)
        return;
    const Edges e = EdgesOf(region);
    if (region.rowSelected)
        sheet->SetRowsTopBorderStyle(e.row, 1, style);
    else if (region.colSelected)
        sheet->SetRangeTopBorderStyle(e.col, 0, e.lastCol, 0, style);
    else
        sheet->SetRangeTopBorderStyle(e.col, e.row, e.lastCol, e.row, style);
}

// Whole columns have no bottom row, so nothing is written for them. The test lets a region with
// both flags set through, since rows take precedence over columns throughout.
void GridController::setBottomBorderStyle(int32_t style, const Region& region)
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet || (region.colSelected && !region.rowSelected))
        return;
    const Edges e = EdgesOf(region);
    if (region.rowSelected)
        sheet->SetRowsBottomBorderStyle(e.lastRow, 1, style);
    else
        sheet->SetRangeBottomBorderStyle(e.col, e.lastRow, e.lastCol, e.lastRow, style);
}

// Draws the frame and leaves the inner lines as they are. Whole rows get no right edge and whole
// columns no bottom edge, matching the cases the single-edge setters skip. A plain range goes
// through those four setters, each of which finds the sheet and the corners again.
void GridController::setOutlineBorderStyle(int32_t style, const Region& region)
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet)
        return;
    const Edges e = EdgesOf(region);
    if (region.rowSelected) {
        sheet->SetRowsTopBorderStyle(e.row, 1, style);
        sheet->SetRowsBottomBorderStyle(e.lastRow, 1, style);
        sheet->SetRangeLeftBorderStyle(0, e.row, 0, e.lastRow, style);
    } else if (region.colSelected) {
        sheet->SetRangeTopBorderStyle(e.col, 0, e.lastCol, 0, style);
        sheet->SetColsLeftBorderStyle(e.col, 1, style);
        sheet->SetColsRightBorderStyle(e.lastCol, 1, style);
    } else {
        setTopBorderStyle(style, region);
        setBottomBorderStyle(style, region);
        setRightBorderStyle(style, region);
        setLeftBorderStyle(style, region);
    }
}

// Writes all four edges of every selected cell, so it passes full counts where the outline passes
// 1. For rows 3 to 5, the outline puts a top edge on row 3 alone, while this puts one on each of
// the three rows.
void GridController::setAllBorderStyle(int32_t style, const Region& region)
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet)
        return;
    const Edges e = EdgesOf(region);
    if (region.rowSelected) {
        sheet->SetRowsTopBorderStyle(e.row, e.rows, style);
        sheet->SetRowsBottomBorderStyle(e.row, e.rows, style);
        sheet->SetRowsLeftBorderStyle(e.row, e.rows, style);
        sheet->SetRowsRightBorderStyle(e.row, e.rows, style);
    } else if (region.colSelected) {
        sheet->SetColsTopBorderStyle(e.col, e.cols, style);
        sheet->SetColsBottomBorderStyle(e.col, e.cols, style);
        sheet->SetColsRightBorderStyle(e.col, e.cols, style);
        sheet->SetColsLeftBorderStyle(e.col, e.cols, style);
    } else {
        // The region setters work on the whole block, unlike the range calls above that are given
        // a single row or column of it.
        const WorksheetRegion r = ToWorksheetRegion(region);
        sheet->SetRegionTopBorderStyle(r, style);
        sheet->SetRegionBottomBorderStyle(r, style);
        sheet->SetRegionRightBorderStyle(r, style);
        sheet->SetRegionLeftBorderStyle(r, style);
    }
}

} // namespace kelmo
