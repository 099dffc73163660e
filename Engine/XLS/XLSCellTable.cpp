/*
 * Keeps a sheet's cells by row. A cell joins its value record with the records that came after it,
 * such as a shared formula or a string result, and writes them out again in that order. A row
 * holds its cells in a vector sorted by column, one cell to a column, and lookups depend on that
 * order. Row and column numbers live in the value records alone, so whoever changes a column there
 * has to restore the order. The bulk column operations also refresh the bounds in the row record,
 * while inserting or removing a single cell leaves them as they were.
 */
#include "Engine/XLS/XLSCellTable.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/XLS/XLSCellValueRecords.h"
#include "Engine/XLS/XLSDocHelper.h"
#include "Engine/XLS/XLSFormulaRecords.h"
#include "Engine/XLS/XLSRowColumnRecords.h"

#include <algorithm>

namespace kelmo {

// The number is kept beside the record because one class may serve several: Label stands for both
// kRecordNumber and kRStringRecordNumber, and writing needs the one that applies.
XLSCell::XLSCell(uint16_t recordNumber, Ref<XLSCellValue> record)
    : m_pRecord(std::move(record)),
      m_usRecordNumber(recordNumber)
{
}

XLSCell::XLSCell(XLSCell&&) noexcept = default;
XLSCell& XLSCell::operator=(XLSCell&&) noexcept = default;
XLSCell::~XLSCell() = default;

uint16_t XLSCell::GetRow() const
{
    return m_pRecord->Getrw();
}

uint16_t XLSCell::GetCol() const
{
    return m_pRecord->Getcol();
}

uint16_t XLSCell::Getixfe() const
{
    return m_pRecord->Getixfe();
}

XLSCell::Type XLSCell::GetCellType() const
{
    // Decides by record number alone, without looking into the record; any number not listed
    // counts as Empty.
    switch (m_usRecordNumber) {
    case BoolErr::kRecordNumber:
        return BoolOrError;
    case LabelSst::kRecordNumber:
    case Label::kRecordNumber:
    case Label::kRStringRecordNumber:
        return Text;
    case XLS_Number::kRecordNumber:
        return NumberValue;
    case RK::kRecordNumber:
        return RKNumberValue;
    case Formula::kRecordNumber:
        return FormulaValue;
    default:
        return Empty;
    }
}

// The flag in the formula itself is tested first, then the following records, where the first
// array or table record decides. A cell that holds no formula gives -1.
int32_t XLSCell::GetFormulaType() const
{
    auto* formula = DynamicCast<Formula>(m_pRecord.get());
    if (!formula)
        return -1;
    if (formula->GetwFlags() & Formula::kfShrFmla)
        return SharedFormula;
    for (auto& record : GetFollowingRecords()) {
        if (DynamicCast<XLS_Array>(record->GetXLSRecord()))
            return ArrayFormula;
        if (DynamicCast<Table_>(record->GetXLSRecord()))
            return TableFormula;
    }
    return NormalFormula;
}

// On false the four outputs are left untouched. Normal and shared formulas have no bounds here.
bool XLSCell::GetFormulaBounds(uint16_t& colFirst, uint16_t& rwFirst, uint16_t& colLast, uint16_t& rwLast) const
{
    int32_t type = GetFormulaType();
    if (type != ArrayFormula && type != TableFormula)
        return false;
    for (auto& record : GetFollowingRecords()) {
        XLSRecord* object = record->GetXLSRecord();
        if (auto* array = DynamicCast<XLS_Array>(object); array && type == ArrayFormula) {
            colFirst = array->GetcolFirst();
            rwFirst = array->GetrwFirst();
            colLast = array->GetcolLast();
            rwLast = array->GetrwLast();
            return true;
        }
        if (auto* table = DynamicCast<Table_>(object); table && type == TableFormula) {
            colFirst = table->GetcolFirst();
            rwFirst = table->GetrwFirst();
            colLast = table->GetcolLast();
            rwLast = table->GetrwLast();
            return true;
        }
    }
    return false;
}

// Looks at the records kept with this cell, not at the flag GetFormulaType tests, so a cell of
// type SharedFormula can still give null. The cell's list keeps the record alive.
ShrFmla* XLSCell::GetSharedFormula() const
{
    for (auto& record : GetFollowingRecords())
        if (auto* shared = DynamicCast<ShrFmla>(record->GetXLSRecord()))
            return shared;
    return nullptr;
}

RefPtr<String> XLSCell::GetStringResult(const XLSRecordReadWriteHelper* helper) const
{
    // Without a helper the BIFF8 form is assumed.
    if (helper && !helper->IsBiff8()) {
        // Before BIFF8: a 16-bit count, then bytes in the code page; a
        // Continue carries more of them.
        std::vector<uint8_t> joined;
        bool inString = false;
        for (auto& record : GetFollowingRecords()) {
            uint16_t number = record->GetRecordNumber();
            // A Continue counts only while it extends a String. In the sequence String, Continue,
            // other, Continue the first two are taken and the last is not.
            inString = number == XLSDocHelper::kString || (inString && number == XLSDocHelper::kContinue);
            if (!inString || record->GetXLSRecord())
                continue;
            const std::vector<uint8_t>& body = record->GetRawData();
            joined.insert(joined.end(), body.begin(), body.end());
        }
        if (joined.size() < 2)
            return nullptr;
        // Low byte first: the bytes 05 01 give 5 + 256 = 261 characters, one byte each.
        const uint32_t cch = joined[0] | joined[1] << 8;
        // Fewer bytes than the count asks for give no string at all; extra bytes after it are
        // ignored.
        if (joined.size() - 2 < cch)
            return nullptr;
        return String::Create(helper->DecodeByteString({ joined.data() + 2, cch }));
    }
    // The String record and its continuations as they were read, each
    // behind its header again.
    Ref<MemoryOutputStream> bytes = MemoryOutputStream::Create(64);
    bool inString = false;
    for (auto& record : GetFollowingRecords()) {
        uint16_t number = record->GetRecordNumber();
        if (number == XLSDocHelper::kString)
            inString = true;
        else if (number != XLSDocHelper::kContinue)
            inString = false;
        if (!inString || record->GetXLSRecord())
            continue;
        const std::vector<uint8_t>& body = record->GetRawData();
        // The headers keep the record borders visible to the string reader. BIFF8 text carried on
        // in a Continue starts there with a new flag byte, which would be taken for text if the
        // bodies were simply joined.
        XLSWrite::U16(bytes.get(), number);
        XLSWrite::U16(bytes.get(), static_cast<uint16_t>(body.size()));
        XLSWrite::Bytes(bytes.get(), body.data(), static_cast<uint32_t>(body.size()));
    }
    uint32_t count = 0;
    const uint8_t* data = bytes->GetBytes(&count);
    if (!data || !count)
        return nullptr;
    Ref<MemoryInputStream> in = MemoryInputStream::Create(data, count);
    return XLSDocHelper::ReadXLUnicodeString(*in);
}

void XLSCell::AddFollowingRecord(Ref<XLSDocumentRecord> record)
{
    // The list is made on first use, so a cell with nothing after it carries just a null pointer.
    if (!m_pFollowing)
        m_pFollowing = std::make_unique<std::vector<Ref<XLSDocumentRecord>>>();
    m_pFollowing->push_back(std::move(record));
}

// Splits the list in two and keeps the order within each part; the caller becomes the owner of
// what is taken out.
std::vector<Ref<XLSDocumentRecord>> XLSCell::TakeSharedFormulaRecords()
{
    std::vector<Ref<XLSDocumentRecord>> taken;
    if (!m_pFollowing)
        return taken;
    std::vector<Ref<XLSDocumentRecord>> kept;
    for (auto& record : *m_pFollowing)
        (DynamicCast<ShrFmla>(record->GetXLSRecord()) ? taken : kept).push_back(record);
    *m_pFollowing = std::move(kept);
    return taken;
}

void XLSCell::AddSharedFormulaRecord(Ref<XLSDocumentRecord> record)
{
    if (!m_pFollowing)
        m_pFollowing = std::make_unique<std::vector<Ref<XLSDocumentRecord>>>();
    // Goes to the front because a shared formula record comes directly after its Formula record,
    // ahead of any String. Adding several one by one therefore reverses them: A then B ends as B,
    // A.
    m_pFollowing->insert(m_pFollowing->begin(), std::move(record));
}

// Drops the old String with its continuations and appends the new records at the end. An empty
// vector just removes the old result.
void XLSCell::ReplaceStringResult(std::vector<Ref<XLSDocumentRecord>> records)
{
    if (!m_pFollowing)
        m_pFollowing = std::make_unique<std::vector<Ref<XLSDocumentRecord>>>();
    std::vector<Ref<XLSDocumentRecord>>& kept = *m_pFollowing;
    bool inString = false;
    // The test carries state from one record to the next. It captures inString by reference, so
    // copies the algorithm makes of it still share one value.
    std::erase_if(kept, [&](const Ref<XLSDocumentRecord>& record) {
        const uint16_t number = record->GetRecordNumber();
        inString = number == XLSDocHelper::kString || (inString && number == XLSDocHelper::kContinue);
        return inString;
    });
    for (Ref<XLSDocumentRecord>& record : records)
        kept.push_back(std::move(record));
}

const std::vector<Ref<XLSDocumentRecord>>& XLSCell::GetFollowingRecords() const
{
    // One shared empty list lets callers loop without a null test. A reference to it does not
    // start showing records added to the cell later.
    static const std::vector<Ref<XLSDocumentRecord>> none;
    return m_pFollowing ? *m_pFollowing : none;
}

bool XLSCell::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const
{
    // The value record goes first, with any Continue records it needs, then the followers in list
    // order. A failure part way leaves the earlier records in the stream.
    if (!m_pRecord->WriteToStreamWithContinueRecords(m_usRecordNumber, helper, stream))
        return false;
    for (auto& record : GetFollowingRecords())
        if (!record->WriteToStream(helper, stream))
            return false;
    return true;
}

XLSRow::XLSRow(Ref<Row> record, bool fromFile) : m_pRow(std::move(record)), m_bFromFile(fromFile) { }

Ref<XLSRow> XLSRow::Create(Ref<Row> record)
{
    Ref<XLSRow> row = adoptRef(new XLSRow(std::move(record), true));
    // The record says how many cells follow: room for them at once,
    // capped at a row's columns.
    Row& read = *row->m_pRow;
    // colMac is one past the last column, so 2 and 10 reserve room for 8 cells. The comparison
    // keeps the unsigned difference from wrapping when the bounds are reversed, and the cap limits
    // what a wrong record can reserve, not how many cells fit.
    if (read.GetcolMac() > read.GetcolMic())
        row->m_pCells.reserve(std::min<uint32_t>(read.GetcolMac() - read.GetcolMic(), 256));
    return row;
}

Ref<XLSRow> XLSRow::CreateRow(uint16_t rw)
{
    // The false at the end marks the row as not from the file, until SetRowRecord supplies a
    // record that was read.
    return adoptRef(new XLSRow(Row::Create(rw, 0, 0, 300, 0, 0, 0, false), false));
}

void XLSRow::SetRowRecord(Ref<Row> record)
{
    // The cells stay and their row numbers are not changed, so the new record has to be for the
    // same row.
    m_pRow = std::move(record);
    m_bFromFile = true;
}

uint16_t XLSRow::GetRowNumber() const
{
    return m_pRow->Getrw();
}

size_t XLSRow::LowerBound(uint16_t col) const
{
    // Most rows hold their columns without gaps: the cell sits at its
    // column's distance from the first one, and no search (each step of it
    // a record's column read through its pointer) is needed.
    if (!m_pCells.empty() && col >= m_pCells.front().GetCol()) {
        // With columns 2, 3, 4 a search for 4 guesses index 2 and hits. With 2, 5, 6 a search for
        // 5 guesses index 3, past the end, and falls through to the binary search, which gives 1.
        const size_t guess = col - m_pCells.front().GetCol();
        if (guess < m_pCells.size() && m_pCells[guess].GetCol() == col)
            return guess;
    }
    auto at = std::lower_bound(m_pCells.begin(), m_pCells.end(), col,
        [](const XLSCell& cell, uint16_t value) { return cell.GetCol() < value; });
    // This is where col is or would be inserted, possibly the end, so callers check both the index
    // and the column found there.
    return static_cast<size_t>(at - m_pCells.begin());
}

void XLSRow::InsertCell(XLSCell&& cell)
{
    uint16_t col = cell.GetCol();
    // Reading meets a row's cells in column order: the append path.
    if (m_pCells.empty() || m_pCells.back().GetCol() < col) {
        m_pCells.push_back(std::move(cell));
        return;
    }
    size_t at = LowerBound(col);
    // A second cell for the same column replaces the first together with its following records.
    if (at < m_pCells.size() && m_pCells[at].GetCol() == col)
        m_pCells[at] = std::move(cell);
    else
        m_pCells.insert(m_pCells.begin() + static_cast<std::ptrdiff_t>(at), std::move(cell));
}

// The pointer goes into the vector, so inserting or removing cells in this row may invalidate it.
XLSCell* XLSRow::GetCell(uint16_t col)
{
    size_t at = LowerBound(col);
    return at < m_pCells.size() && m_pCells[at].GetCol() == col ? &m_pCells[at] : nullptr;
}

const XLSCell* XLSRow::GetCell(uint16_t col) const
{
    return const_cast<XLSRow*>(this)->GetCell(col);
}

std::optional<XLSCell> XLSRow::RemoveCell(uint16_t col)
{
    size_t at = LowerBound(col);
    if (at >= m_pCells.size() || m_pCells[at].GetCol() != col)
        return std::nullopt;
    // Moved out before the erase, which would otherwise destroy the cell.
    std::optional<XLSCell> cell(std::move(m_pCells[at]));
    m_pCells.erase(m_pCells.begin() + static_cast<std::ptrdiff_t>(at));
    return cell;
}

bool XLSRow::GetMinMaxCols(uint16_t& first, uint16_t& last) const
{
    if (m_pCells.empty())
        return false;
    // The first and last cells give the bounds only because the vector is sorted.
    first = m_pCells.front().GetCol();
    last = m_pCells.back().GetCol();
    return true;
}

void XLSRow::SetRowNumber(uint16_t rw)
{
    // The number is stored in the row record and again in each cell's record, so both change
    // together. Ranges held in following records are not touched here.
    m_pRow->Setrw(rw);
    for (XLSCell& cell : m_pCells)
        cell.GetCellValue()->Setrw(rw);
}

// Shifts the cells from col on and returns those pushed outside columns 0 to 255, still with their
// old numbers. Nothing merges cells that meet: with cells at 1 and 4, moving from 4 by -3 puts two
// at column 1. The target columns therefore have to be emptied beforehand.
std::vector<XLSCell> XLSRow::MoveColumnNumbers(uint16_t col, int32_t delta)
{
    std::vector<XLSCell> dropped;
    std::vector<XLSCell> kept;
    kept.reserve(m_pCells.size());
    for (XLSCell& cell : m_pCells) {
        const uint16_t at = cell.GetCol();
        if (at < col) {
            kept.push_back(std::move(cell));
            continue;
        }
        // Computed in 64 bits, so no delta can overflow. Column 250 moved by 10 gives 260, and the
        // cell is dropped.
        const int64_t moved = int64_t { at } + delta;
        if (moved < 0 || moved > 0xFF) {
            dropped.push_back(std::move(cell));
            continue;
        }
        cell.GetCellValue()->Setcol(static_cast<uint16_t>(moved));
        kept.push_back(std::move(cell));
    }
    // A move to the left may pass cells left of col: put the order back.
    std::stable_sort(
        kept.begin(), kept.end(), [](const XLSCell& a, const XLSCell& b) { return a.GetCol() < b.GetCol(); });
    m_pCells = std::move(kept);
    UpdateColumnBounds();
    return dropped;
}

// Takes out columns col to col + count - 1 but does not close the gap. Deleting 2 columns from 3
// removes 3 and 4, and MoveColumnNumbers(5, -2) would then bring the rest up.
std::vector<XLSCell> XLSRow::DeleteColumns(uint16_t col, uint32_t count)
{
    std::vector<XLSCell> removed;
    const size_t first = LowerBound(col);
    size_t last = first;
    // The sum is taken in 32 bits, since in 16 it could wrap and end the loop too early.
    while (last < m_pCells.size() && uint32_t { m_pCells[last].GetCol() } < uint32_t { col } + count)
        ++last;
    for (size_t i = first; i < last; ++i)
        removed.push_back(std::move(m_pCells[i]));
    // Erasing in one step after all the moves keeps the indexes first and last valid while the
    // loop runs.
    m_pCells.erase(
        m_pCells.begin() + static_cast<std::ptrdiff_t>(first), m_pCells.begin() + static_cast<std::ptrdiff_t>(last));
    UpdateColumnBounds();
    return removed;
}

void XLSRow::UpdateColumnBounds()
{
    uint16_t first = 0, last = 0;
    // The record's upper bound is exclusive: cells in columns 2 to 9 store 2 and 10, and a row
    // without cells stores 0 and 0.
    if (GetMinMaxCols(first, last))
        m_pRow->SetColumnBounds(first, static_cast<uint16_t>(last + 1));
    else
        m_pRow->SetColumnBounds(0, 0);
}

XLSCol::XLSCol(Ref<ColInfo> record) : m_pColInfo(std::move(record)) { }

Ref<XLSCol> XLSCol::Create(Ref<ColInfo> record)
{
    return adoptRef(new XLSCol(std::move(record)));
}

uint16_t XLSCol::GetCol() const
{
    // A column record can span several columns; the first one stands for the entry.
    return m_pColInfo->GetcolFirst();
}

} // namespace kelmo
