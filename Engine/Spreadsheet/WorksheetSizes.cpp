// Row and column sizes and hidden states over runs of columns or rows.

#include "Engine/Spreadsheet/Worksheet.h"

#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Sizes are points that went through unit conversions; two that differ by
// less than this agree.
bool SheetSizesAgree(double a, double b)
{
    // The tolerance is relative for sizes above 1 and absolute below: sizes near 100 may differ by
    // about 1e-7, sizes near 0.5 by 1e-9.
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

// The end (exclusive) of a run, cut at the grid's edge; the first index when
// the run is empty or starts outside the grid.
int64_t SheetRunEnd(int32_t first, int32_t count, bool cols)
{
    const int64_t limit = cols ? SpreadsheetLimits::kMaxSheetCols : SpreadsheetLimits::kMaxSheetRows;
    // Returning first makes a loop from first to the end run zero times, and callers detect an
    // empty run by end <= first.
    if (first < 0 || first >= limit || count <= 0)
        return first;
    // The sum is taken in 64 bits so a huge count cannot overflow. A run of 5 starting 2 before
    // the limit ends at the limit and covers 2 indexes.
    return std::min<int64_t>(int64_t(first) + count, limit);
}

// Compares each later index with the first one, not with its neighbour, so small differences
// cannot add up along the run. The first value is written to out before comparing: widths 10, 10,
// 12 give 10 and false.
template <typename Value, typename Read, typename Same>
bool SheetRunAgrees(int32_t first, int32_t count, bool cols, Value* out, Read read, Same same)
{
    // An empty run agrees trivially and leaves out untouched.
    if (count <= 0)
        return true;
    const Value value = read(first);
    if (out)
        *out = value;
    const int64_t end = SheetRunEnd(first, count, cols);
    for (int64_t i = int64_t(first) + 1; i < end; ++i) {
        if (!same(value, read(int32_t(i))))
            return false;
    }
    return true;
}

} // namespace

// A column without a record counts as best fit. With a record, the answer is false only when the
// width is custom and the best fit flag is off.
bool Worksheet::GetColBestFit(int32_t col) const
{
    WorksheetColInfo* info = GetColInfo_(col);
    if (!info || info->GetBestFit())
        return true;
    return !info->GetCustomWidth();
}

// A row that has no record has no custom height, and asking does not create one.
bool Worksheet::GetRowCustomHeight(int32_t row) const
{
    WorksheetRow* rowObject = GetRow_(row);
    return rowObject && rowObject->GetCustomHeight();
}

bool Worksheet::GetColWidths(int32_t col, int32_t count, double* width) const
{
    return SheetRunAgrees<double>(
        col, count, true, width, [this](int32_t i) { return GetColWidth(i); }, SheetSizesAgree);
}

bool Worksheet::GetRowHeights(int32_t row, int32_t count, double* height) const
{
    return SheetRunAgrees<double>(
        row, count, false, height, [this](int32_t i) { return GetRowHeight(i); }, SheetSizesAgree);
}

bool Worksheet::GetHideCols(int32_t col, int32_t count, bool* hidden) const
{
    return SheetRunAgrees<bool>(
        col, count, true, hidden, [this](int32_t i) { return GetHideCol(i); }, [](bool a, bool b) { return a == b; });
}

bool Worksheet::GetHideRows(int32_t row, int32_t count, bool* hidden) const
{
    return SheetRunAgrees<bool>(
        row, count, false, hidden, [this](int32_t i) { return GetHideRow(i); }, [](bool a, bool b) { return a == b; });
}

// A run that starts inside the grid but reaches past its edge is accepted here and cut later by
// DoSetRowColSizes. The isfinite test is what stops infinity, since NaN already fails size >= 0.
bool Worksheet::CheckSetRowColSizesArguments(int32_t first, int32_t count, bool cols, double size) const
{
    // A size is stored and handed to the file: it must be a finite,
    // non-negative number of points.
    return count > 0 && SheetRunEnd(first, count, cols) > first && std::isfinite(size) && size >= 0;
}

bool Worksheet::CheckSetHideRowColsArguments(int32_t first, int32_t count, bool cols, bool) const
{
    // Any negative first is refused as well, because SheetRunEnd returns it unchanged.
    return count > 0 && first != -1 && SheetRunEnd(first, count, cols) > first;
}

void Worksheet::SetColWidths(int32_t col, int32_t count, double width, int32_t fit)
{
    InternalCallsScope<Worksheet> scope(*this);
    if (!CheckSetRowColSizesArguments(col, count, true, width))
        return;
    // A zero width hides the columns instead of being stored, so their recorded width stays for
    // when they are shown again. The fit argument plays no part in that case.
    if (width == 0)
        DoSetHideRowCols(col, count, true, true, false);
    else
        DoSetRowColSizes(col, count, true, width, false, fit);
}

void Worksheet::SetRowHeights(int32_t row, int32_t count, double height, int32_t fit)
{
    InternalCallsScope<Worksheet> scope(*this);
    if (!CheckSetRowColSizesArguments(row, count, false, height))
        return;
    if (height == 0)
        DoSetHideRowCols(row, count, false, true, false);
    else
        DoSetRowColSizes(row, count, false, height, false, fit);
}

void Worksheet::SetHideCols(int32_t col, int32_t count, bool hidden)
{
    InternalCallsScope<Worksheet> scope(*this);
    if (CheckSetHideRowColsArguments(col, count, true, hidden))
        DoSetHideRowCols(col, count, true, hidden, false);
}

void Worksheet::SetHideRows(int32_t row, int32_t count, bool hidden)
{
    InternalCallsScope<Worksheet> scope(*this);
    if (CheckSetHideRowColsArguments(row, count, false, hidden))
        DoSetHideRowCols(row, count, false, hidden, false);
}

// Updates the model first, then the low-level sheet unless modelOnly is set, and marks the sheet
// dirty last.
void Worksheet::DoSetRowColSizes(int32_t first, int32_t count, bool cols, double size, bool modelOnly, int32_t fit)
{
    const int64_t end = SheetRunEnd(first, count, cols);
    if (end <= first)
        return;
    // The count is cut to the grid once here, so the model and the low-level sheet cover the same
    // run.
    count = int32_t(end - first);
    HighLevelSetRowColSizes(first, count, cols, fit, size);
    if (!modelOnly)
        LowLevelSetRowColSizes(first, count, cols, size, fit);
    SetDirty();
}

void Worksheet::HighLevelSetRowColSizes(int32_t first, int32_t count, bool cols, int32_t fit, double size)
{
    // The undo step is created while the old sizes are still in place; after the loop they would
    // be gone.
    CreateRowColSizesUndo(cols, first, count);
    const int64_t end = SheetRunEnd(first, count, cols);
    for (int64_t i = first; i < end; ++i)
        DoSetRowColSize(int32_t(i), cols, size, fit);
}

// Here fit has three cases: -1 leaves the flag alone, 1 sets it and any other value clears it. For
// a column the flag is best fit, and custom width is set regardless; for a row the flag is custom
// height.
void Worksheet::DoSetRowColSize(int32_t index, bool cols, double size, int32_t fit)
{
    if (cols) {
        RefPtr<WorksheetColInfo> info = GetOrCreateColInfo(index);
        // An index whose record cannot be had is skipped, and the caller's loop goes on with the
        // next.
        if (!info)
            return;
        info->SetWidth(size);
        info->SetCustomWidth(true);
        if (fit != -1)
            info->SetBestFit(fit == 1);
        return;
    }
    RefPtr<WorksheetRow> row = GetOrCreateRow(index);
    if (!row)
        return;
    row->SetHeight(size);
    if (fit != -1)
        row->SetCustomHeight(fit == 1);
}

void Worksheet::LowLevelSetRowColSizes(int32_t first, int32_t count, bool cols, double size, int32_t fit)
{
    if (!m_pLowLevelWorksheet)
        return;
    // The back-end takes (first, count, size, fit).
    if (cols)
        m_pLowLevelWorksheet->SetColWidth(first, count, size, fit);
    else
        m_pLowLevelWorksheet->SetRowHeight(first, count, size, fit);
}

// Follows the same steps as DoSetRowColSizes but changes only hidden flags, not sizes. The sheet
// becomes dirty even if each flag already had the requested value.
void Worksheet::DoSetHideRowCols(int32_t first, int32_t count, bool cols, bool hidden, bool modelOnly)
{
    const int64_t end = SheetRunEnd(first, count, cols);
    if (end <= first)
        return;
    count = int32_t(end - first);
    HighLevelSetHideRowCols(first, count, cols, hidden);
    if (!modelOnly)
        LowLevelSetHideRowCols(first, count, cols, hidden);
    SetDirty();
}

void Worksheet::HighLevelSetHideRowCols(int32_t first, int32_t count, bool cols, bool hidden)
{
    // Hiding shares the undo step used for sizes, and it too must come before the loop.
    CreateRowColSizesUndo(cols, first, count);
    const int64_t end = SheetRunEnd(first, count, cols);
    for (int64_t i = first; i < end; ++i)
        DoSetHideRowCol(int32_t(i), cols, hidden);
}

// Showing a row or column also goes through the creating getters, so it can add a record where
// there was none.
void Worksheet::DoSetHideRowCol(int32_t index, bool cols, bool hidden)
{
    if (cols) {
        if (RefPtr<WorksheetColInfo> info = GetOrCreateColInfo(index))
            info->SetHidden(hidden);
        return;
    }
    if (RefPtr<WorksheetRow> row = GetOrCreateRow(index))
        row->SetHidden(hidden);
}

void Worksheet::LowLevelSetHideRowCols(int32_t first, int32_t count, bool cols, bool hidden)
{
    if (!m_pLowLevelWorksheet)
        return;
    if (cols)
        m_pLowLevelWorksheet->SetHideCol(first, count, hidden);
    else
        m_pLowLevelWorksheet->SetHideRow(first, count, hidden);
}

// Resets only records that exist, since the plain getters create none. A cleared column reports
// best fit again, because GetColBestFit returns true once custom width is off.
void Worksheet::ClearRowColSizes(int32_t first, int32_t count, bool cols)
{
    InternalCallsScope<Worksheet> scope(*this);
    const int64_t end = SheetRunEnd(first, count, cols);
    if (end <= first)
        return;
    for (int64_t i = first; i < end; ++i) {
        if (cols) {
            if (WorksheetColInfo* info = GetColInfo_(int32_t(i))) {
                info->SetWidth(0);
                info->SetCustomWidth(false);
                info->SetBestFit(false);
            }
        } else if (WorksheetRow* row = GetRow_(int32_t(i))) {
            row->SetHeight(0);
            row->SetCustomHeight(false);
        }
    }
    // The low-level sheet is given the default size for the whole cut run, including indexes that
    // have no record in the model.
    if (m_pLowLevelWorksheet)
        m_pLowLevelWorksheet->ClearRowColSizes(
            first, int32_t(end - first), cols, cols ? m_defaultColWidth : m_defaultRowHeight);
    SetDirty();
}

// Changes the default width and overwrites the columns that have a record; no records are added
// for the others. The recorded ones become custom with best fit off, so GetColBestFit turns false
// for them while columns without a record still give true.
void Worksheet::SetAllColWidths(double width)
{
    if (!std::isfinite(width) || width < 0)
        return;
    m_defaultColWidth = width;
    for (RefPtr<WorksheetColInfo>& info : m_pColInfo) {
        // The list may hold empty slots for columns without a record.
        if (!info)
            continue;
        info->SetWidth(width);
        info->SetCustomWidth(true);
        info->SetBestFit(false);
    }
}

void Worksheet::SetAllRowHeights(double height)
{
    // A refused height leaves both the default and the rows unchanged.
    if (!std::isfinite(height) || height < 0)
        return;
    m_defaultRowHeight = height;
    for (WorksheetRow* row : m_pRows__) {
        if (!row)
            continue;
        row->SetHeight(height);
        // GetRowCustomHeight is true afterwards for each row that has a record, and stays false
        // for the rest.
        row->SetCustomHeight(true);
    }
}

} // namespace kelmo
