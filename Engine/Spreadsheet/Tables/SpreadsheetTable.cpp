/*
 * Turns a table's loaded texts into numeric bounds and row counts, and keeps its column list
 * numbered. The bound and count getters run Setup first, so the first read fixes the numbers; the
 * texts must all be set before it. The data row range and Contains build on those getters and so
 * follow later changes to the bounds. Column edits touch only the list: the caller moves the
 * bounds separately.
 */
#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace kelmo {

namespace {

// The count a loaded text gives: empty or none gives the default; a text
// that is not a whole number gives 0; a negative one 0; anything else is
// capped by the caller.
int64_t SpreadsheetTableCountOf(const String* text, int64_t missing)
{
    if (!text || text->IsEmpty())
        return missing;
    std::string digits = text->UTF8();
    int64_t value = 0;
    const char* first = digits.data();
    const char* last = first + digits.size();
    // from_chars does not skip leading white space itself.
    while (first < last && *first == ' ')
        ++first;
    auto [end, error] = std::from_chars(first, last, value);
    // On overflow from_chars leaves value untouched, so the text's sign decides: a huge positive
    // count becomes INT64_MAX, which the caller cuts to the table's height, and a huge negative
    // one 0.
    if (error == std::errc::result_out_of_range)
        return digits.find('-') == std::string::npos ? INT64_MAX : 0;
    if (error != std::errc() || end == first)
        return 0;
    return std::max<int64_t>(value, 0);
}

} // namespace

Ref<SpreadsheetTableColumn> SpreadsheetTableColumn::Create(const String* id, const String* name, uint32_t offset,
    const String* totalsRowFunction, const String* totalsRowLabel, const String* dataDxfId,
    const String* totalsRowDxfId, const String* calculatedColumnFormula)
{
    Ref<SpreadsheetTableColumn> column = adoptRef(new SpreadsheetTableColumn());
    column->Setid(id);
    column->Setname(name);
    column->m_uiOffset = offset;
    column->SettotalsRowFunction(totalsRowFunction);
    column->SettotalsRowLabel(totalsRowLabel);
    column->SetdataDxfId(dataDxfId);
    column->SettotalsRowDxfId(totalsRowDxfId);
    column->SetcalculatedColumnFormula(calculatedColumnFormula);
    return column;
}

Ref<SpreadsheetTable> SpreadsheetTable::Create(SpreadsheetTableStyle* style)
{
    // m_pStyle is a Ref and cannot be null, so a missing style is replaced before construction.
    Ref<SpreadsheetTableStyle> held
        = style ? Ref<SpreadsheetTableStyle>(*style) : SpreadsheetTableStyle::Create(nullptr);
    return adoptRef(new SpreadsheetTable(std::move(held)));
}

void SpreadsheetTable::Setup()
{
    if (m_bSetup)
        return;
    // Set before parsing, so an empty or unreadable range is not tried again, and later changes to
    // the texts no longer reach the numbers. Bounds stored through the setters before this point
    // are overwritten when the range parses.
    m_bSetup = true;
    if (MobileHelper::IsEmptySafe(m_psref.get()))
        return;
    int32_t col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    if (SpreadsheetBaseHelper::GetRangeIndexes(m_psref.get(), &col1, &row1, &col2, &row2)) {
        // The corners may come in either order; the rest of the class relies on left <= right and
        // top <= bottom.
        m_uiLeftColumn = std::min(col1, col2);
        m_uiRightColumn = std::max(col1, col2);
        m_uiTopRow = std::min(row1, row2);
        m_uiBottomRow = std::max(row1, row2);
    }
    // Header and totals rows never reach past the table: a count from the
    // file is trusted only up to the table's height.
    const int64_t height = int64_t(m_uiBottomRow) - m_uiTopRow + 1;
    // The header is clamped first and totals get only what remains. With rows 0 to 4, no header
    // count and a totals count of "9", height is 5, header 1 and totals min(9, 4) = 4.
    const int64_t header = std::min(SpreadsheetTableCountOf(m_psheaderRowCount.get(), 1), height);
    const int64_t totals = std::min(SpreadsheetTableCountOf(m_pstotalsRowCount.get(), 0), height - header);
    m_uiHeaderRows = uint32_t(header);
    m_uiTotalsRows = uint32_t(totals);
}

int32_t SpreadsheetTable::GetTopRow()
{
    Setup();
    return m_uiTopRow;
}

int32_t SpreadsheetTable::GetLeftColumn()
{
    Setup();
    return m_uiLeftColumn;
}

int32_t SpreadsheetTable::GetBottomRow()
{
    Setup();
    return m_uiBottomRow;
}

int32_t SpreadsheetTable::GetRightColumn()
{
    Setup();
    return m_uiRightColumn;
}

uint32_t SpreadsheetTable::GetHeaderRowsCount()
{
    Setup();
    return m_uiHeaderRows;
}

uint32_t SpreadsheetTable::GetTotalsRowsCount()
{
    Setup();
    return m_uiTotalsRows;
}

SpreadsheetTableStyle* SpreadsheetTable::GetStyle()
{
    Setup();
    return m_pStyle.get();
}

// When header and totals rows fill the table, this is one more than GetLastDataRow: rows 0 to 4
// with 1 header and 4 totals rows give first 1 and last 0, so a loop from first to last runs zero
// times.
int64_t SpreadsheetTable::GetFirstDataRow()
{
    return int64_t(GetTopRow()) + GetHeaderRowsCount();
}

int64_t SpreadsheetTable::GetLastDataRow()
{
    return int64_t(GetBottomRow()) - GetTotalsRowsCount();
}

bool SpreadsheetTable::Contains(int32_t col, int32_t row)
{
    return col >= GetLeftColumn() && col <= GetRightColumn() && row >= GetTopRow() && row <= GetBottomRow();
}

void SpreadsheetTable::AddTableColumn(const String* id, const String* name, const String* totalsRowFunction,
    const String* totalsRowLabel, const String* dataDxfId, const String* totalsRowDxfId,
    const String* calculatedColumnFormula)
{
    // The size before the push is the new column's offset, which keeps offsets equal to list
    // positions.
    m_tableColumns.push_back(SpreadsheetTableColumn::Create(id, name, uint32_t(m_tableColumns.size()),
        totalsRowFunction, totalsRowLabel, dataDxfId, totalsRowDxfId, calculatedColumnFormula));
}

void SpreadsheetTable::InsertTableColumnAtIndex(uint32_t index, const String* id, const String* name,
    const String* totalsRowFunction, const String* totalsRowLabel, const String* dataDxfId,
    const String* totalsRowDxfId, const String* calculatedColumnFormula)
{
    if (index > m_tableColumns.size())
        return;
    // Shifts the old columns before the new one goes in, so the new one is not counted up too.
    // Inserting at 1 into three columns turns offsets 1 and 2 into 2 and 3; an index equal to the
    // size appends.
    for (size_t i = index; i < m_tableColumns.size(); ++i)
        m_tableColumns[i]->IncrementOffset();
    m_tableColumns.insert(m_tableColumns.begin() + index,
        SpreadsheetTableColumn::Create(
            id, name, index, totalsRowFunction, totalsRowLabel, dataDxfId, totalsRowDxfId, calculatedColumnFormula));
}

void SpreadsheetTable::RemoveTableColumns(uint32_t index, uint32_t count)
{
    if (index >= m_tableColumns.size())
        return;
    // A count reaching past the end is cut to the list's size.
    const size_t last = std::min<size_t>(m_tableColumns.size(), size_t(index) + count);
    m_tableColumns.erase(m_tableColumns.begin() + index, m_tableColumns.begin() + last);
    for (size_t i = index; i < m_tableColumns.size(); ++i) {
        // The columns behind the gap are replaced by renumbered copies, so pointers borrowed
        // earlier no longer refer to the table's columns. The local reference keeps the old
        // column's texts alive while they are copied. Removing 2 at index 1 from five columns
        // gives old offsets 3 and 4 the offsets 1 and 2.
        Ref<SpreadsheetTableColumn> old = *m_tableColumns[i];
        m_tableColumns[i] = SpreadsheetTableColumn::Create(old->Getid(), old->Getname(), uint32_t(i),
            old->GettotalsRowFunction(), old->GettotalsRowLabel(), old->GetdataDxfId(), old->GettotalsRowDxfId(),
            old->GetcalculatedColumnFormula());
    }
}

SpreadsheetTableColumn* SpreadsheetTable::FindTableColumn(const String* name) const
{
    if (!name)
        return nullptr;
    // With duplicate names the column earliest in the list wins.
    for (const RefPtr<SpreadsheetTableColumn>& column : m_tableColumns) {
        if (MobileHelper::MatchString(column->Getname(), name))
            return column.get();
    }
    return nullptr;
}

} // namespace kelmo
