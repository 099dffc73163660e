/*
 * Turns the two written corners of a range into an ordered rectangle and answers reads from the
 * sheet's cells under it. Coordinates are zero-based with both ends included, and the constructor
 * and MakeAbsolute finish with Order, so later code takes the first corner as the top left. The
 * scalar getters pass through IntersectionValue and GetIntersectionCell to the evaluated value of
 * one cell; block reads go through the used counts and GetCellValue, or walk the existing cells.
 * The sheet pointer is borrowed and can be cleared by InvalidateReferenceToWorksheet, so reads of
 * cells first test GetValid. A relative range has to pass MakeAbsolute before its coordinates name
 * real cells.
 */
#include "Engine/Spreadsheet/Formula/CellRange.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/ExistingCellWalk.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include <algorithm>
#include <utility>

namespace kelmo {

CellRange::CellRange(Object* parent, Worksheet* worksheet, bool worksheetSpecified, int32_t type, int32_t col1,
    int32_t row1, int32_t col2, int32_t row2, bool col1Fixed, bool row1Fixed, bool col2Fixed, bool row2Fixed,
    bool relative)
    : CellContentBase(parent),
      m_pWorksheet(worksheet),
      m_type(type),
      m_col1(col1),
      m_row1(row1),
      m_col2(col2),
      m_row2(row2),
      m_bWorksheetSpecified(worksheetSpecified),
      m_bCol1Fixed(col1Fixed),
      m_bRow1Fixed(row1Fixed),
      m_bCol2Fixed(col2Fixed),
      m_bRow2Fixed(row2Fixed),
      m_bRelative(relative)
{
    // The open axis of whole columns or rows is filled with the sheet's full span, whatever was
    // passed for it. On a sheet of 1048576 rows A:C becomes columns 0 to 2 and rows 0 to 1048575,
    // and the walks need no special case.
    if (m_type == kColumns) {
        m_row1 = 0;
        m_row2 = CellReference::GetSheetRows(worksheet) - 1;
    } else if (m_type == kRows) {
        m_col1 = 0;
        m_col2 = CellReference::GetSheetCols(worksheet) - 1;
    }
    // The test reads the arguments, not the members, so a negative value counts even on the axis
    // just overwritten.
    if (col1 < 0 || row1 < 0 || col2 < 0 || row2 < 0)
        m_bValid = false;
    Order();
}

// Each axis is ordered alone: B1:A3 swaps its columns and leaves its rows. The "$" flag travels
// with its coordinate, and the reversed flag is toggled rather than set, because MakeAbsolute may
// order a range that was already reversed; a second swap brings the ends back to written order and
// must clear the flag.
void CellRange::Order()
{
    if (m_col1 > m_col2) {
        std::swap(m_col1, m_col2);
        // The flags are bit-fields, which std::swap cannot bind to, hence the copy by hand.
        const bool fixed = m_bCol1Fixed;
        m_bCol1Fixed = m_bCol2Fixed;
        m_bCol2Fixed = fixed;
        m_bColsReversed = !m_bColsReversed;
    }
    if (m_row1 > m_row2) {
        std::swap(m_row1, m_row2);
        const bool fixed = m_bRow1Fixed;
        m_bRow1Fixed = m_bRow2Fixed;
        m_bRow2Fixed = fixed;
        m_bRowsReversed = !m_bRowsReversed;
    }
}

void CellRange::MakeAbsolute(CellContext* context)
{
    // The flag is cleared below, so a second call changes nothing; resolving twice would apply the
    // context's position to coordinates that are already absolute.
    if (!m_bRelative)
        return;
    // Each written corner resolves on its own; the wrap may change which
    // one is the top or the left.
    if (m_type != kRows) {
        m_col1 = CellReference::ResolveIndex(m_col1, m_bCol1Fixed, true, context, false);
        m_col2 = CellReference::ResolveIndex(m_col2, m_bCol2Fixed, true, context, false);
    }
    if (m_type != kColumns) {
        m_row1 = CellReference::ResolveIndex(m_row1, m_bRow1Fixed, true, context, true);
        m_row2 = CellReference::ResolveIndex(m_row2, m_bRow2Fixed, true, context, true);
    }
    m_bRelative = false;
    if (m_col1 < 0 || m_row1 < 0 || m_col2 < 0 || m_row2 < 0)
        m_bValid = false;
    // Say columns 2 and 5 resolve to 7 and 1: they are stored as 1 and 7 with the reversed flag
    // toggled, and the edit text still starts with column 7.
    Order();
    ClearCache();
}

// The copy shares the borrowed sheet and takes the corners as already ordered, so Order is not run
// again. A converted array held by the source is not carried over.
CellRange::CellRange(Object* parent, const CellRange* source)
    : CellContentBase(parent, source),
      m_pWorksheet(source->m_pWorksheet),
      m_type(source->m_type),
      m_col1(source->m_col1),
      m_row1(source->m_row1),
      m_col2(source->m_col2),
      m_row2(source->m_row2),
      m_bWorksheetSpecified(source->m_bWorksheetSpecified),
      m_bCol1Fixed(source->m_bCol1Fixed),
      m_bRow1Fixed(source->m_bRow1Fixed),
      m_bCol2Fixed(source->m_bCol2Fixed),
      m_bRow2Fixed(source->m_bRow2Fixed),
      m_bRelative(source->m_bRelative),
      m_bValid(source->m_bValid),
      m_bColsReversed(source->m_bColsReversed),
      m_bRowsReversed(source->m_bRowsReversed)
{
}

// Counts from the range's own left edge, so 0 to count - 1 are valid offsets for GetCellValue.
// With columns 2 to 9 on a sheet of extent 5, right is 4 and the count is 3; a range starting at
// column 6 lies past the extent and gives 0.
int32_t CellRange::GetUsedColumnCount() const
{
    if (!GetValid())
        return 0;
    const int32_t right = std::min(m_col2, m_pWorksheet->GetColExtent() - 1);
    return right < m_col1 ? 0 : right - m_col1 + 1;
}

int32_t CellRange::GetUsedRowCount() const
{
    if (!GetValid())
        return 0;
    const int32_t bottom = std::min(m_row2, m_pWorksheet->GetRowExtent() - 1);
    return bottom < m_row1 ? 0 : bottom - m_row1 + 1;
}

Cell* CellRange::GetCellInRangeAbsolute(int32_t col, int32_t row, CellContext*, WorksheetError* errors) const
{
    if (!GetValid() || col < m_col1 || col > m_col2 || row < m_row1 || row > m_row2) {
        if (errors)
            errors->SetInvalidReference();
        return nullptr;
    }
    return m_pWorksheet->GetCell(col, row);
}

Cell* CellRange::GetCellInRangeRelative(int32_t col, int32_t row, CellContext* context, WorksheetError* errors) const
{
    // The sum is formed in 64 bits because a signed 32-bit overflow would be undefined; the bounds
    // are checked by the call.
    return GetCellInRangeAbsolute(int32_t(int64_t(m_col1) + col), int32_t(int64_t(m_row1) + row), context, errors);
}

Cell* CellRange::GetCellInRangeByIndex(int64_t index, CellContext* context, WorksheetError* errors) const
{
    // An invalid range gets 0 columns, and that test stands first below so that the division is
    // never by zero. For B2:D3 there are 3 columns and 2 rows: index 4 is row offset 1, column
    // offset 1, which is C3, while index 6 gives row 2 and is refused. The comparison is in 64
    // bits, before the narrowing casts.
    const int64_t columns = GetValid() ? int64_t(m_col2) - m_col1 + 1 : 0;
    const int64_t rows = GetValid() ? int64_t(m_row2) - m_row1 + 1 : 0;
    if (columns <= 0 || index < 0 || index / columns >= rows) {
        if (errors)
            errors->SetInvalidReference();
        return nullptr;
    }
    return GetCellInRangeRelative(int32_t(index % columns), int32_t(index / columns), context, errors);
}

bool CellRange::GetCellsInRange(std::vector<RefPtr<CellContentBase>>& out, CellContext*, WorksheetError* errors) const
{
    if (!GetValid()) {
        if (errors)
            errors->SetInvalidReference();
        return false;
    }
    const int32_t columns = GetUsedColumnCount();
    const int32_t rows = GetUsedRowCount();
    // The product needs 64 bits: 16384 columns by 1048576 rows is 17179869184 places. Up to the
    // limit empty places get a reference too; above it only existing cells do.
    if (int64_t(columns) * rows > int64_t(SpreadsheetLimits::kMaxRangeArrayCells)) {
        // Whole rows or columns over a sheet with a far cell: a reference
        // per cell that exists, in the same order; the places between hold
        // nothing to walk.
        ForEachExistingCell(m_pWorksheet, m_row1, m_col1, m_row1 + rows - 1, m_col1 + columns - 1,
            [&](int32_t row, int32_t col, Cell*) {
                out.push_back(adoptRef(
                    new CellReference(nullptr, m_pWorksheet, true, m_col1 + col, m_row1 + row, false, false, false)));
                return true;
            });
        return true;
    }
    // The references are appended, so what the caller already holds in out counts towards the
    // reserve.
    out.reserve(out.size() + size_t(columns) * size_t(rows));
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c)
            out.push_back(
                adoptRef(new CellReference(nullptr, m_pWorksheet, true, m_col1 + c, m_row1 + r, false, false, false)));
    }
    return true;
}

CellContentBase* CellRange::GetCellValue(int32_t col, int32_t row, CellStack* stack, WorksheetError* errors) const
{
    Cell* cell = GetCellInRangeRelative(col, row, nullptr, errors);
    if (!cell)
        return nullptr;
    // A caller in the middle of an evaluation should pass its own stack, since the local one
    // starts empty and knows nothing of the cells already being evaluated.
    CellStack local;
    return cell->GetEvaluatedValue(stack ? stack : &local);
}

void CellRange::ForEachExistingValue(CellStack* stack, const std::function<void(CellContentBase*)>& visit) const
{
    if (!GetValid())
        return;
    // One local stack serves the whole walk when the caller gives none.
    CellStack local;
    ForEachExistingCell(m_pWorksheet, m_row1, m_col1, m_row2, m_col2, [&](int32_t, int32_t, Cell* cell) {
        visit(cell->GetEvaluatedValue(stack ? stack : &local));
        return true;
    });
}

bool CellRange::GetIntersectionCell(CellContext* context, bool strict, Cell** cell, WorksheetError* errors) const
{
    *cell = nullptr;
    if (!GetValid()) {
        if (errors)
            errors->SetInvalidReference();
        return false;
    }
    // Tested before the context, so a one-cell range can be read without one. A true result with
    // no cell means the place is empty, which is not an error.
    if (m_col1 == m_col2 && m_row1 == m_row2) {
        *cell = m_pWorksheet->GetCell(m_col1, m_row1);
        return true;
    }
    if (!context) {
        if (errors)
            errors->SetInvalidValue();
        return false;
    }
    const int32_t col = context->GetAbsCol();
    const int32_t row = context->GetAbsRow();
    // The column is tried before the row, which matters when strict is false: for A1:C3 read from
    // B2 both lie inside, and the answer is B1, not A2. When strict, A1:A5 read from C3 skips this
    // test and gives A3 through the next one; read from C9 it gives #VALUE!.
    if ((m_row1 == m_row2 || !strict) && col >= m_col1 && col <= m_col2) {
        *cell = m_pWorksheet->GetCell(col, m_row1);
        return true;
    }
    if ((m_col1 == m_col2 || !strict) && row >= m_row1 && row <= m_row2) {
        *cell = m_pWorksheet->GetCell(m_col1, row);
        return true;
    }
    if (errors)
        errors->SetInvalidValue();
    return false;
}

CellContentBase* CellRange::GetCellContent(int32_t col, int32_t row, CellContext*, WorksheetError* errors)
{
    return GetCellValue(col, row, nullptr, errors);
}

RefPtr<CellContentBase> CellRange::GetEvaluatedCellContent(
    int32_t col, int32_t row, CellContext*, CellStack* stack, WorksheetError* errors)
{
    return GetCellValue(col, row, stack, errors);
}

// No value has two causes, a failed intersection and an empty cell, and only the error record
// tells them apart. A missing context is replaced by that of the cell holding the range.
CellContentBase* CellRange::IntersectionValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    Cell* cell = nullptr;
    if (!GetIntersectionCell(context ? context : ParentContext(), true, &cell, errors) || !cell)
        return nullptr;
    CellStack local;
    return cell->GetEvaluatedValue(stack ? stack : &local);
}

int32_t CellRange::DoGetCellType(CellContext* context, CellStack* stack)
{
    // The method has no error parameter, so a local record separates a failed intersection (7)
    // from an empty cell (0).
    Ref<WorksheetError> errors = WorksheetError::Create();
    CellContentBase* value = IntersectionValue(context, stack, errors.get());
    if (errors->HasError())
        return 7;
    return value ? value->GetCellType(context, stack) : 0;
}

double CellRange::DoGetNumberValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    CellContentBase* value = IntersectionValue(context, stack, errors);
    // Both an empty cell and a failed intersection read as 0, so the caller has to look at errors
    // to know which it was.
    return value ? value->GetNumberValue(context, stack, errors) : 0;
}

RefPtr<String> CellRange::DoGetTextValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    CellContentBase* value = IntersectionValue(context, stack, errors);
    // No text is returned for an empty cell, not an empty string.
    return value ? value->GetTextValue(context, stack, errors) : nullptr;
}

bool CellRange::DoGetLogicalValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    CellContentBase* value = IntersectionValue(context, stack, errors);
    return value && value->GetLogicalValue(context, stack, errors);
}

int32_t CellRange::DoGetErrorValue(CellContext* context, CellStack* stack)
{
    Ref<WorksheetError> errors = WorksheetError::Create();
    CellContentBase* value = IntersectionValue(context, stack, errors.get());
    // A failed intersection reports its own code, matching the 7 from DoGetCellType; otherwise the
    // cell's value is asked.
    if (errors->HasError())
        return errors->GetErrorType();
    return value ? value->GetErrorValue(context, stack) : 0;
}

RefPtr<CellContentBase> CellRange::EvaluateToValueArrayOrRange(CellContext*, CellStack* stack)
{
    if (GetValid() && m_col1 == m_col2 && m_row1 == m_row2) {
        // An empty single cell falls through and the range itself is returned, so the caller still
        // gets an object and not null.
        if (CellContentBase* value = GetCellValue(0, 0, stack, nullptr))
            return value;
    }
    return this;
}

RefPtr<CellContentBase> CellRange::DoEvaluateToValue(CellContext* context, CellStack* stack, WorksheetError*)
{
    Ref<WorksheetError> errors = WorksheetError::Create();
    CellContentBase* value = IntersectionValue(context, stack, errors.get());
    // A failure comes back as an error value and is not recorded with the caller. An empty cell
    // gives a null result.
    if (errors->HasError())
        return adoptRef(new CellErrorContent(nullptr, errors->GetErrorType()));
    return value;
}

RefPtr<CellNumberFormat> CellRange::GetPreferredNumberFormat(CellContext*) const
{
    return GetValid() ? CellReference::PreferredNumberFormatAt(m_pWorksheet, m_col1, m_row1) : nullptr;
}

RefPtr<String> CellRange::DoGetEditString(bool) const
{
    // Only the flag is tested here, not the sheet; a range without one is left to AppendSheetName
    // to accept or refuse.
    if (!m_bValid)
        return WorksheetError::GetInvalidReferenceString();
    Ref<MutableString> text = MutableString::Create();
    if (!CellReference::AppendSheetName(*text, m_pWorksheet, m_bWorksheetSpecified))
        return WorksheetError::GetInvalidReferenceString();
    // The corners in the order they were written.
    const int32_t col1 = m_bColsReversed ? m_col2 : m_col1, col2 = m_bColsReversed ? m_col1 : m_col2;
    // Order moved the flags along with the coordinates, so each is read from the same stored end
    // as its coordinate. $B3:A1 is stored as column 0 free and column 1 fixed; reversed, the text
    // takes column 1 with its "$" first and comes out as $B3:A1 again.
    const bool col1Fixed = m_bColsReversed ? m_bCol2Fixed : m_bCol1Fixed;
    const bool col2Fixed = m_bColsReversed ? m_bCol1Fixed : m_bCol2Fixed;
    const int32_t row1 = m_bRowsReversed ? m_row2 : m_row1, row2 = m_bRowsReversed ? m_row1 : m_row2;
    const bool row1Fixed = m_bRowsReversed ? m_bRow2Fixed : m_bRow1Fixed;
    const bool row2Fixed = m_bRowsReversed ? m_bRow1Fixed : m_bRow2Fixed;
    if (m_type == kColumns) {
        text->Append(*SpreadsheetBaseHelper::GetColumnStringEx(col1, col1Fixed));
        text->AppendChar(u':');
        text->Append(*SpreadsheetBaseHelper::GetColumnStringEx(col2, col2Fixed));
    } else if (m_type == kRows) {
        text->Append(*SpreadsheetBaseHelper::GetRowStringEx(row1, row1Fixed));
        text->AppendChar(u':');
        text->Append(*SpreadsheetBaseHelper::GetRowStringEx(row2, row2Fixed));
    } else {
        text->Append(*SpreadsheetBaseHelper::GetReferenceStringEx(row1, col1, row1Fixed, col1Fixed));
        text->AppendChar(u':');
        text->Append(*SpreadsheetBaseHelper::GetReferenceStringEx(row2, col2, row2Fixed, col2Fixed));
    }
    return text;
}

void CellRange::DoGetDependantCells(std::vector<RefPtr<Cell>>& cells, CellContext*, CellStack*, WorksheetError*)
{
    // Only the cells that exist: A:XFD over a sheet with one far cell costs
    // the sheet's rows and cells, not the rectangle's places.
    if (!GetValid())
        return;
    // A range too large to be read as an array leaves out the cell holding
    // it: functions taking arrays refuse it (#VALUE!) before reading any
    // cell, and those walking it meet the cell on the evaluation stack.
    Cell* own
        = int64_t(GetColumnCount(nullptr)) * GetRowCount(nullptr) > int64_t(SpreadsheetLimits::kMaxRangeArrayCells)
        ? GetParentCell()
        : nullptr;
    // The short lists serve only the walk under FormulaCellsOnlyScope, and need a workbook and a
    // sheet with caching enabled; otherwise the full walk at the end runs and lists plain values
    // too.
    Workbook* book = m_pWorksheet->GetWorkbook();
    if (s_bFormulaCellsOnly && book && m_pWorksheet->GetCachingEnabled()) {
        // A small range is walked again each time: keeping its list would
        // cost more than the walk (a row sum on every row of a long sheet).
        if (int64_t(GetColumnCount(nullptr)) * GetRowCount(nullptr) <= kWalkedAreaCells) {
            ForEachExistingCell(m_pWorksheet, m_row1, m_col1, m_row2, m_col2, [&](int32_t, int32_t, Cell* cell) {
                if (cell != own && cell->IsFormula())
                    cells.emplace_back(cell);
                return true;
            });
            return;
        }
        // The lists are kept by the workbook for an area, not for one formula, so the holding cell
        // is filtered out here. When own is null nothing is left out, and a formula inside its own
        // range is listed, which lets the cycle be found.
        for (const RefPtr<Cell>& cell :
            book->GetAreaFormulaCells().For(m_pWorksheet, m_col1, m_row1, m_col2, m_row2, book->GetCacheGeneration())) {
            if (cell.get() != own)
                cells.push_back(cell);
        }
        return;
    }
    ForEachExistingCell(m_pWorksheet, m_row1, m_col1, m_row2, m_col2, [&](int32_t, int32_t, Cell* cell) {
        if (cell != own)
            cells.emplace_back(cell);
        return true;
    });
}

// Each thread has its own flag, so a scope opened on one thread leaves walks on the others alone.
thread_local bool CellRange::s_bFormulaCellsOnly = false;

void CellRange::InvalidateReferenceToWorksheet(Worksheet* worksheet)
{
    if (CellReference::IsSameWorksheet(m_pWorksheet, worksheet)) {
        // The borrowed pointer is dropped so that it cannot outlive the sheet. The valid flag
        // falls as well: setting a new sheet with SetRefWorksheet does not raise it again, and the
        // edit text stays the invalid reference string until SetValid_ is called.
        m_pWorksheet = nullptr;
        m_bWorksheetSpecified = false;
        m_bValid = false;
        ClearCache();
    }
}

CellContext* CellRange::ParentContext() const
{
    Cell* cell = GetParentCell();
    return cell ? cell->GetContext() : nullptr;
}

RefPtr<CellArray> CellRange::DoConvertToArray(CellStack* stack, WorksheetError* errors)
{
    // An invalid range counts 0 by 0 here and gives an array without rows, with no error recorded.
    const int32_t columns = GetUsedColumnCount();
    const int32_t rows = GetUsedRowCount();
    if (int64_t(columns) * rows > int64_t(SpreadsheetLimits::kMaxRangeArrayCells)) {
        if (errors)
            errors->SetInvalidValue();
        return nullptr;
    }
    std::vector<CellArray::Row> lines(size_t(rows > 0 ? rows : 0));
    for (int32_t r = 0; r < rows; ++r) {
        CellArray::Row& line = lines[size_t(r)];
        line.reserve(size_t(columns));
        for (int32_t c = 0; c < columns; ++c) {
            // The offsets stay within the used part, so the lookup cannot fall outside the range
            // and needs no error record.
            CellContentBase* value = GetCellValue(c, r, stack, nullptr);
            // The array owns its elements: a value that is a cell's own
            // content is copied.
            line.push_back(value ? value->Clone_() : nullptr);
        }
    }
    // The array gets the range's parent, not the range, because it is meant to stand in the
    // range's place.
    return adoptRef(new CellArray(GetParent(), std::move(lines)));
}

CellContentBase* CellRange::ConvertRangesToArrays(CellContext*, CellStack* stack, WorksheetError* errors)
{
    // The returned pointer is borrowed from this member. The next call replaces the array, so a
    // caller that keeps it must hold its own reference; after a refused conversion the member and
    // the result are null.
    m_pConverted = DoConvertToArray(stack, errors);
    return m_pConverted.get();
}

} // namespace kelmo
