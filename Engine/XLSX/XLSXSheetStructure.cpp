// XLSXSheet: rows and columns inserted and deleted, emptied tables, the
// calc chain kept in step, the edit checks and the cell moves of sorting.

#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "Engine/XLSX/XLSXDocument.h"
#include "Engine/XLSX/XLSXLimits.h"
#include "Engine/XLSX/XLSXReferences.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/XLSXWorkbook.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

#include <algorithm>
#include <climits>

namespace kelmo {

namespace {

// Stands for an open far edge in the block tests below. The comparisons only ask whether a
// position is at or before it, so it covers every row or column without naming the sheet's limits.
constexpr int32_t kStructSheetEnd = INT32_MAX;

// Both corners are inclusive and zero-based, so a block from row 5 to row 5 holds one row.
bool StructInside(int32_t column, int32_t row, int32_t c1, int32_t r1, int32_t c2, int32_t r2)
{
    return column >= c1 && column <= c2 && row >= r1 && row <= r2;
}

// Two inclusive blocks overlap when neither ends before the other starts, on both axes. Columns 1
// to 3 and 3 to 6 meet in column 3; columns 1 to 3 and 4 to 6 do not meet.
bool StructIntersects(const XLSXSheet::MergeRange& a, int32_t c1, int32_t r1, int32_t c2, int32_t r2)
{
    return a.column1 <= c2 && a.column2 >= c1 && a.row1 <= r2 && a.row2 >= r1;
}

// True when the first block lies whole inside the second; equal edges count as inside. Argument
// order matters here, unlike in the overlap test.
bool StructWithin(const XLSXSheet::MergeRange& a, int32_t c1, int32_t r1, int32_t c2, int32_t r2)
{
    return a.column1 >= c1 && a.column2 <= c2 && a.row1 >= r1 && a.row2 <= r2;
}

} // namespace

// ---- Rows and cells

void XLSXSheet::DetachRow(XLSXRow* row)
{
    // The row and its element are parked in m_removedRows and m_removedTags instead of being
    // released, so raw pointers held elsewhere do not dangle. The cells lose their back pointer
    // because their row no longer belongs to the sheet.
    if (XMLTag* sheetData = GetSheetDataXMLTag(false))
        if (RefPtr<XMLTag> element = sheetData->RemoveSubTag(row->GetXMLRowTag()))
            m_removedTags.push_back(element.releaseNonNull());
    for (XLSXCell* cell : row->GetAllXLSXCells())
        cell->SetXLSXRow(nullptr);
    auto owned
        = std::find_if(m_pXLSXRows.begin(), m_pXLSXRows.end(), [row](const Ref<XLSXRow>& r) { return r.get() == row; });
    if (owned != m_pXLSXRows.end()) {
        // The reference is copied to the parking list before the erase, so the row keeps an owner
        // throughout.
        m_removedRows.push_back(*owned);
        m_pXLSXRows.erase(owned);
    }
}

// Moves every row at or past from by delta. A negative delta also drops the rows in the gap being
// closed: deleting rows 5 to 7 arrives as from 8, delta -3, so 5, 6 and 7 go and row 8 becomes 5.
// For an insertion of 3 at row 5, row 4 stays and row 5 becomes 8. Only row positions change here;
// the callers deal with references and the calc chain.
void XLSXSheet::ShiftRows(int32_t from, int32_t delta)
{
    GetXLSXRows();
    // Sums are taken in 64 bits so that a large index plus delta is compared with the sheet limits
    // before it is narrowed again.
    const int64_t spanStart = delta < 0 ? int64_t(from) + delta : int64_t(from);
    std::vector<XLSXRow*> kept;
    kept.reserve(m_byRow.size());
    std::vector<XLSXRow*> gone;
    for (XLSXRow* row : m_byRow) {
        const int64_t index = row->GetRowIndex();
        const int64_t moved = index >= from ? index + delta : index;
        // Two reasons to drop a row: it lies in the deleted span, or its new index falls off the
        // sheet.
        if ((delta < 0 && index >= spanStart && index < from) || moved >= XLSXLimits::kMaxRows || moved < 0) {
            gone.push_back(row);
            continue;
        }
        if (moved != index)
            row->SetRowIndex(int32_t(moved));
        kept.push_back(row);
    }
    // The index keeps its order, since all shifted rows move by the same amount and the span they
    // close over is emptied. It is replaced before the dropped rows are detached, so it no longer
    // lists them at that point.
    m_byRow = std::move(kept);
    for (XLSXRow* row : gone)
        DetachRow(row);
    // The shared and array formula set-up was worked out for the old positions. Clearing the flags
    // and the masters makes later users build it again.
    m_bSharedSetup = false;
    m_sharedMasters.clear();
    m_bArrayFormulaSlaveCellsSetup = false;
    m_bChanged = true;
}

// Same convention as ShiftRows: from is the first column that moves, and a negative delta closes
// the gap just before it. Each row shifts its own cells and is handed the sheet's list of removed
// elements.
void XLSXSheet::ShiftColumns(int32_t from, int32_t delta)
{
    for (XLSXRow* row : GetXLSXRows())
        row->ShiftCells(from, delta, m_removedTags);
    m_bSharedSetup = false;
    m_sharedMasters.clear();
    m_bArrayFormulaSlaveCellsSetup = false;
    m_bChanged = true;
}

bool XLSXSheet::InsertRows(int32_t row, int32_t count)
{
    if (count < 1 || row < 0 || row >= XLSXLimits::kMaxRows || !SetupXMLWorksheetDocument()
        || !GetSheetDataXMLTag(false))
        return false;
    // Trims the count to what fits below the row, so an insertion of 5 two rows before the limit
    // becomes 2. It also means kMaxRows - count is never above the insertion row, so the
    // calc-chain removal below touches only rows that are pushed off.
    count = std::min(count, XLSXLimits::kMaxRows - row);
    // Must come before the shift, while the cells still stand where their formulas were written
    // for.
    UnshareFormulasReadingThisSheet();
    // Rows pushed past the last one leave the sheet, calc-chain entries
    // with them.
    RemoveCalcChainReferences(0, XLSXLimits::kMaxRows - count, kStructSheetEnd, kStructSheetEnd);
    ShiftRows(row, count);
    // The first argument selects the edit: in the four callers here 0 is columns inserted, 1 rows
    // inserted, 2 columns deleted and 3 rows deleted.
    UpdateReferences(1, row, count);
    return true;
}

// Beyond the steps of a row insertion, this also adjusts the column definitions and, once the
// cells have moved, the spans written on the rows.
bool XLSXSheet::InsertColumns(int32_t column, int32_t count)
{
    if (count < 1 || column < 0 || column >= XLSXLimits::kMaxColumns || !SetupXMLWorksheetDocument()
        || !GetSheetDataXMLTag(false))
        return false;
    count = std::min(count, XLSXLimits::kMaxColumns - column);
    UnshareFormulasReadingThisSheet();
    RemoveCalcChainReferences(XLSXLimits::kMaxColumns - count, 0, kStructSheetEnd, kStructSheetEnd);
    InsertionUpdateCols(column, count);
    ShiftColumns(column, count);
    UpdateRowSpans();
    UpdateReferences(0, column, count);
    return true;
}

bool XLSXSheet::DeleteRows(int32_t row, int32_t count)
{
    if (count < 1 || row < 0 || row >= XLSXLimits::kMaxRows || !SetupXMLWorksheetDocument()
        || !GetSheetDataXMLTag(false))
        return false;
    count = std::min(count, XLSXLimits::kMaxRows - row);
    UnshareFormulasReadingThisSheet();
    // The entries of the deleted rows are dropped by their old numbers, before the rows below move
    // up and take those numbers over.
    RemoveCalcChainReferences(0, row, kStructSheetEnd, row + count - 1);
    // The shift starts at the first row after the deleted block; ShiftRows finds the block itself
    // from the negative delta.
    ShiftRows(row + count, -count);
    UpdateReferences(3, row, count);
    return true;
}

bool XLSXSheet::DeleteColumns(int32_t column, int32_t count)
{
    if (count < 1 || column < 0 || column >= XLSXLimits::kMaxColumns || !SetupXMLWorksheetDocument()
        || !GetSheetDataXMLTag(false))
        return false;
    count = std::min(count, XLSXLimits::kMaxColumns - column);
    UnshareFormulasReadingThisSheet();
    DeletionUpdateCols(column, count);
    RemoveCalcChainReferences(column, 0, column + count - 1, kStructSheetEnd);
    ShiftColumns(column + count, -count);
    UpdateRowSpans();
    UpdateReferences(2, column, count);
    return true;
}

// Updates references after a block has been moved; it moves no cell itself. The far corner is
// computed in 64 bits and held to the sheet's last column and row, so a count reaching to the end
// cannot overflow.
void XLSXSheet::MovedCells(
    int32_t fromColumn, int32_t fromRow, int32_t toColumn, int32_t toRow, int32_t columns, int32_t rows)
{
    if (columns < 1 || rows < 1 || fromColumn < 0 || fromRow < 0 || toColumn < 0 || toRow < 0
        || !SetupXMLWorksheetDocument())
        return;
    const int32_t c2 = int32_t(std::min<int64_t>(int64_t(fromColumn) + columns - 1, XLSXLimits::kLastColumn));
    const int32_t r2 = int32_t(std::min<int64_t>(int64_t(fromRow) + rows - 1, XLSXLimits::kMaxRows - 1));
    UpdateReferences(fromColumn, fromRow, c2, r2, toColumn - fromColumn, toRow - fromRow);
}

void XLSXSheet::DeleteTablesInRange(int32_t column1, int32_t row1, int32_t column2, int32_t row2)
{
    if (!SetupXMLWorksheetDocument())
        return;
    GetXLSXTables();
    // Runs from the back because an erase shifts the later elements down; the ones still to visit
    // keep their index.
    for (size_t i = m_pXLSXTables.size(); i-- > 0;) {
        XLSXTable& table = *m_pXLSXTables[i];
        XLSXRefTag* main = table.GetMainRefTag();
        SpreadsheetReference* ref = main ? main->GetFirst() : nullptr;
        if (!ref || !ref->IsValid())
            continue;
        // Only a table the emptied block covers whole goes: clearing some of
        // its cells leaves the table (and the formulas naming it) in place.
        const MergeRange range { std::min(ref->GetColMin(), ref->GetColMax()),
            std::min(ref->GetRowMin(), ref->GetRowMax()), std::max(ref->GetColMin(), ref->GetColMax()),
            std::max(ref->GetRowMin(), ref->GetRowMax()) };
        if (!StructWithin(range, column1, row1, column2, row2))
            continue;
        // The related part goes first, since the id is read from the table that the erase then
        // releases. A table without an id is still dropped from the list.
        if (table.GetRId())
            RemoveRelatedPart(table.GetRId());
        m_pXLSXTables.erase(m_pXLSXTables.begin() + static_cast<ptrdiff_t>(i));
        m_bChanged = true;
    }
}

// Refreshes the spans attribute after columns have moved. It is rewritten only where a row already
// had one, and removed from rows left without cells.
void XLSXSheet::UpdateRowSpans()
{
    for (XLSXRow* row : GetXLSXRows()) {
        XMLTag* tag = row->GetXMLRowTag();
        const std::vector<XLSXCell*>& cells = row->GetXLSXCells();
        bool present = false;
        XLSXXMLHelper::RawValue(*tag, u"spans", &present);
        if (cells.empty() || cells.front()->GetColumnIndex() < 0) {
            if (present)
                XLSXXMLHelper::SetValue(*tag, u"spans", nullptr);
            continue;
        }
        if (!present)
            continue;
        // The cells are read as sorted by column, so the first and last give the extent. The
        // attribute counts from one: cells in columns 1 to 4 by index give 2:5.
        std::u16string spans(XLSXXMLHelper::Decimal(int64_t(cells.front()->GetColumnIndex()) + 1)->View());
        spans += u':';
        spans += XLSXXMLHelper::Decimal(int64_t(cells.back()->GetColumnIndex()) + 1)->View();
        tag->SetAttribute(KSTR("spans"), String::Create(std::move(spans)).get());
    }
    m_bChanged = true;
}

// Works out the used range from rows, cells and column definitions and stores it in the dimension
// element, creating that element if needed. A start of -1 means nothing found yet, and an empty
// sheet ends up as the single cell at row 0, column 0.
void XLSXSheet::CalculateWorksheetDimensions()
{
    if (!SetupXMLWorksheetDocument() || !IsWorksheet())
        return;
    int32_t firstRow = -1, lastRow = 0, firstColumn = -1, lastColumn = 0;
    for (XLSXRow* row : GetXLSXRows()) {
        if (firstRow < 0)
            firstRow = row->GetRowIndex();
        lastRow = std::max(lastRow, row->GetRowIndex());
        const std::vector<XLSXCell*>& cells = row->GetXLSXCells();
        // A row without cells still extends the range downwards, but says nothing about columns.
        if (cells.empty())
            continue;
        const int32_t first = cells.front()->GetColumnIndex();
        firstColumn = firstColumn < 0 ? first : std::min(firstColumn, first);
        lastColumn = std::max(lastColumn, cells.back()->GetColumnIndex());
    }
    const std::vector<Ref<XLSXCol>>& cols = GetXLSXCols();
    if (!cols.empty()) {
        int32_t first = cols.front()->GetMin();
        int32_t last = cols.back()->GetMax();
        // An entry running to the sheet's end only styles empty columns.
        if (last >= XLSXLimits::kLastColumn) {
            // The entry before it then gives the last column: with entries ending at 5 and at the
            // sheet's end, 5 is used.
            last = cols.size() > 1 ? cols[cols.size() - 2]->GetMax() : 0;
            first = 0;
        }
        firstColumn = firstColumn < 0 ? std::max(first, 0) : std::min(firstColumn, std::max(first, 0));
        lastColumn = std::max(lastColumn, last);
    }
    firstRow = std::max(firstRow, 0);
    firstColumn = std::max(firstColumn, 0);
    lastRow = std::max(lastRow, firstRow);
    lastColumn = std::max(lastColumn, firstColumn);
    XMLTag* dimension = GetDimensionTag();
    if (!dimension)
        dimension = CreateRootChildInOrder(u"dimension");
    if (!dimension)
        return;
    Ref<String> text = firstRow == lastRow && firstColumn == lastColumn
        ? Ref<String>(SpreadsheetBaseHelper::GetReferenceString(firstRow, firstColumn))
        : Ref<String>(SpreadsheetBaseHelper::GetRangeString(firstRow, firstColumn, lastRow, lastColumn));
    // Written only when the text differs, so recalculating an unchanged range does not mark the
    // sheet as changed.
    if (XLSXXMLHelper::RawValue(*dimension, u"ref") != text->View()) {
        dimension->SetAttribute(KSTR("ref"), text.get());
        m_bChanged = true;
    }
}

// ---- Calc chain

void XLSXSheet::RemoveCalcChainReferences(int32_t column1, int32_t row1, int32_t column2, int32_t row2)
{
    XLSXDocument* package = m_pXLSXWorkbook->GetDocument();
    if (!package || !m_psSheetId)
        return;
    package->EditCalcChain(m_psSheetId.get(), [&](int32_t& column, int32_t& row) {
        return StructInside(column, row, column1, row1, column2, row2) ? XLSXDocument::kChainRemove
                                                                       : XLSXDocument::kChainKeep;
    });
}

// Entries in the block are shifted by the two deltas; those outside stay. Column and row are
// passed by reference, so the new position is written into them before kChainMove is returned.
void XLSXSheet::MoveCalcChainReferences(
    int32_t column1, int32_t row1, int32_t column2, int32_t row2, int32_t columnDelta, int32_t rowDelta)
{
    XLSXDocument* package = m_pXLSXWorkbook->GetDocument();
    if (!package || !m_psSheetId || (columnDelta == 0 && rowDelta == 0))
        return;
    package->EditCalcChain(m_psSheetId.get(), [&](int32_t& column, int32_t& row) {
        if (!StructInside(column, row, column1, row1, column2, row2))
            return XLSXDocument::kChainKeep;
        const int64_t c = int64_t(column) + columnDelta, r = int64_t(row) + rowDelta;
        // A cell moved off the sheet is gone.
        if (c < 0 || r < 0 || c >= XLSXLimits::kMaxColumns || r >= XLSXLimits::kMaxRows)
            return XLSXDocument::kChainRemove;
        column = int32_t(c);
        row = int32_t(r);
        return XLSXDocument::kChainMove;
    });
}

// ---- Edit checks

template <typename Test> int32_t XLSXSheet::CheckStructures(Test test)
{
    if (!SetupXMLWorksheetDocument())
        return 0;
    // The array formulas and data tables from the sheet's own index, which
    // follows edits: a check of one cell walks no cell of the sheet.
    SetupArrayFormulas();
    for (const ArrayRange& array : m_arrays) {
        if (test(MergeRange { array.column1, array.row1, array.column2, array.row2 }))
            return array.code;
    }
    for (const MergeRange& range : GetPivotTableBounds())
        if (test(range))
            return 3;
    return 0;
}

// Any overlap counts, even a single shared cell.
int32_t XLSXSheet::CanEditCells(int32_t column1, int32_t row1, int32_t column2, int32_t row2)
{
    return CheckStructures([&](const MergeRange& r) { return StructIntersects(r, column1, row1, column2, row2); });
}

// Only a partial hit counts. With an array in rows 1 to 3, clearing rows 0 to 3 passes since the
// array goes whole, while clearing rows 1 to 2 returns its code.
int32_t XLSXSheet::CanDeleteCells(int32_t column1, int32_t row1, int32_t column2, int32_t row2)
{
    return CheckStructures([&](const MergeRange& r) {
        return StructIntersects(r, column1, row1, column2, row2) && !StructWithin(r, column1, row1, column2, row2);
    });
}

// An insertion matters only if it would split a structure. For one in columns 2 to 4, inserting at
// 2 pushes it along whole and at 5 leaves it alone, while 3 or 4 cuts it. The number of columns
// plays no part, so it is ignored.
int32_t XLSXSheet::CanInsertCols(int32_t column, int32_t)
{
    return CheckStructures([&](const MergeRange& r) { return r.column1 < column && column <= r.column2; });
}

int32_t XLSXSheet::CanInsertRows(int32_t row, int32_t)
{
    return CheckStructures([&](const MergeRange& r) { return r.row1 < row && row <= r.row2; });
}

// ---- Sorting

namespace {

// The context points to two deltas, columns first and then rows. A whole-row reference is not
// shifted sideways, nor a whole-column one up or down.
bool StructShiftReference(SpreadsheetReference& ref, const void* context)
{
    const int32_t* delta = static_cast<const int32_t*>(context);
    bool moved = false;
    if (delta[0] != 0 && !ref.IsRows())
        moved = ref.ShiftHorizontally(delta[0]) || moved;
    // Validity is tested again because the sideways shift may have spoiled the reference. The
    // shift stands before the || so that it still runs when the first one already reported a move.
    if (delta[1] != 0 && ref.IsValid() && !ref.IsColumns())
        moved = ref.ShiftVertically(delta[1]) || moved;
    return moved;
}

} // namespace

// Entry k of order names the row or column whose cells go to position k of the block. With first
// row 4 and order 6, 4, 5, row 6 goes to 4, row 4 to 5 and row 5 to 6. The rows flag picks the
// axis; the work then proceeds one line at a time across the other axis.
void XLSXSheet::RearrangeCells(
    const std::vector<int32_t>& order, int32_t column1, int32_t row1, int32_t column2, int32_t row2, bool rows)
{
    const int64_t count = rows ? int64_t(row2) - row1 + 1 : int64_t(column2) - column1 + 1;
    if (count <= 0 || int64_t(order.size()) < count || column1 < 0 || row1 < 0 || column2 < column1 || row2 < row1
        || !SetupXMLWorksheetDocument())
        return;
    const int32_t limit = rows ? XLSXLimits::kMaxRows : XLSXLimits::kMaxColumns;
    // The whole order is checked before anything moves, so a bad index leaves the sheet untouched.
    for (int64_t k = 0; k < count; ++k)
        if (order[size_t(k)] < 0 || order[size_t(k)] >= limit)
            return;
    // The other axis runs over what the part holds.
    int32_t across1 = rows ? column1 : row1;
    int32_t across2 = rows ? std::min(column2, XLSXLimits::kLastColumn) : std::min(row2, XLSXLimits::kMaxRows - 1);
    if (!rows) {
        const std::vector<XLSXRow*>& all = GetXLSXRows();
        if (all.empty())
            return;
        // When columns are rearranged, the range is narrowed to the rows that exist, so a block
        // open to the sheet's end does not step through empty rows.
        across1 = std::max(across1, all.front()->GetRowIndex());
        across2 = std::min(across2, all.back()->GetRowIndex());
    }
    const int32_t first = rows ? row1 : column1;
    UnshareFormulasReadingThisSheet();
    struct Taken {
        RefPtr<XLSXCell> cell;
        RefPtr<XMLTag> element;
        int32_t source = 0;
    };
    std::vector<Taken> taken(static_cast<size_t>(count));
    for (int64_t across = across1; across <= across2; ++across) {
        if (!rows && !GetXLSXRow(int32_t(across)))
            continue;
        bool any = false;
        // All cells of this line are lifted out before any is put back. Placing them one by one
        // would overwrite cells that have yet to move.
        for (int64_t k = 0; k < count; ++k) {
            const int32_t source = order[size_t(k)];
            XLSXRow* row = rows ? GetXLSXRow(source) : GetXLSXRow(int32_t(across));
            Taken& entry = taken[size_t(k)];
            // The slots are reused for each line, so whatever the previous one left is cleared
            // first.
            entry = {};
            entry.source = source;
            if (row)
                entry.cell = row->TakeXLSXCell(rows ? int32_t(across) : source, &entry.element);
            any = any || entry.cell;
        }
        if (!any) {
            if (rows && across >= XLSXLimits::kLastColumn)
                break;
            continue;
        }
        for (int64_t k = 0; k < count; ++k) {
            Taken& entry = taken[size_t(k)];
            if (!entry.cell || !entry.element)
                continue;
            const int32_t destination = first + int32_t(k);
            const int32_t row = rows ? destination : int32_t(across);
            const int32_t column = rows ? int32_t(across) : destination;
            // The destination row may not exist yet when a cell moves into a gap, so it is created
            // on demand.
            XLSXRow* target = GetOrCreateXLSXRow(row);
            if (!target)
                continue;
            target->PutXLSXCell(entry.cell.releaseNonNull(), entry.element.releaseNonNull(), column);
            // A cell that lands where it came from keeps its formula as it is.
            if (entry.source == destination)
                continue;
            XLSXCell* placed = target->GetXLSXCell(column);
            if (!placed)
                continue;
            // Columns first, then rows, as StructShiftReference reads them; only the axis being
            // rearranged is non-zero. A cell going from row 6 to row 4 gets 0 and -2.
            const int32_t delta[2] = { rows ? 0 : destination - entry.source, rows ? destination - entry.source : 0 };
            // Relative references move as a copied formula's would.
            placed->UpdateFormulaReferences(StructShiftReference, delta, true, m_psName.get());
        }
        if (rows && across >= XLSXLimits::kLastColumn)
            break;
    }
    // Calc chain: the entry of a source place goes to its destination.
    XLSXDocument* package = m_pXLSXWorkbook->GetDocument();
    if (package && m_psSheetId) {
        // Turns order around into a lookup from source to destination, since a chain entry knows
        // only its current place: 6, 4, 5 from row 4 gives 6 to 4, 4 to 5 and 5 to 6.
        std::unordered_map<int32_t, int32_t> moves;
        for (int64_t k = 0; k < count; ++k)
            moves[order[size_t(k)]] = first + int32_t(k);
        package->EditCalcChain(m_psSheetId.get(), [&](int32_t& column, int32_t& row) {
            if (!StructInside(column, row, column1, row1, column2, row2))
                return XLSXDocument::kChainKeep;
            int32_t& along = rows ? row : column;
            auto found = moves.find(along);
            if (found == moves.end() || found->second == along)
                return XLSXDocument::kChainKeep;
            along = found->second;
            return XLSXDocument::kChainMove;
        });
    }
    m_bSharedSetup = false;
    m_sharedMasters.clear();
    m_bArrayFormulaSlaveCellsSetup = false;
    m_bChanged = true;
}

void XLSXSheet::RearrangeRows(
    const std::vector<int32_t>& order, int32_t column1, int32_t row1, int32_t column2, int32_t row2)
{
    RearrangeCells(order, column1, row1, column2, row2, true);
}

void XLSXSheet::RearrangeCols(
    const std::vector<int32_t>& order, int32_t column1, int32_t row1, int32_t column2, int32_t row2)
{
    RearrangeCells(order, column1, row1, column2, row2, false);
}

} // namespace kelmo
