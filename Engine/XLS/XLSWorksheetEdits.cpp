// The structural edits of a worksheet's cell table and the reference moves
// they make through the workbook. Shared formulas are made each cell's own
// first: their tokens hold offsets from the cell, which a move of only the
// referenced cells (or only the formula's) would break.

#include "Engine/XLS/XLSWorksheet.h"

#include "Engine/XLS/XLSCellValueRecords.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSFormulaMoves.h"
#include "Engine/XLS/XLSFormulaParser.h"
#include "Engine/XLS/XLSFormulaRecords.h"
#include "Engine/XLS/XLSGlobalSubstream.h"
#include "Engine/XLS/XLSMoveCellReferences.h"
#include "Engine/XLS/XLSNameRecords.h"
#include "Engine/XLS/XLSRowColumnRecords.h"

#include <algorithm>

namespace kelmo {

namespace {

// Inserts, deletes, moves and rearranges the rows, columns and cells of one sheet while keeping
// formulas on the cells they refer to. Inserting and deleting keep one order: shared formulas are
// resolved, the row table and column records change, then an XLSMoveCellReferences describing the
// shift goes to the document, or straight to the sheet if it has none. MoveReferences_ is the
// sheet's end of that move and rewrites formula tokens at the cells' new positions. Rearranging
// instead rewrites the formulas it carries as it goes. The edits do not run the Can checks
// themselves, so a caller has to ask those first.
constexpr uint32_t kRows = 0x10000;
// This is an index while kRows is a count, so a column limit used as a count is written kLastCol +
// 1, as in DeleteColumns.
constexpr uint16_t kLastCol = 0xFF;

// The cast is unchecked, so the cell type test is what makes it valid. Cells of other types give
// null, which callers use to skip them.
Formula* FormulaOf(const XLSCell& cell)
{
    return cell.GetCellType() == XLSCell::FormulaValue ? static_cast<Formula*>(cell.GetCellValue()) : nullptr;
}

// Searches the records stored after the cell's own, where an array or table formula keeps its
// range, and returns the first of type T, or null if the cell carries none.
template <typename T> T* Following(const XLSCell& cell)
{
    for (const Ref<XLSDocumentRecord>& record : cell.GetFollowingRecords())
        if (T* found = DynamicCast<T>(record->GetXLSRecord()))
            return found;
    return nullptr;
}

// The tokens are copied so that MoveFormulaData can rewrite them in place. The record keeps its
// old formula until SetFormula hands the result back.
std::vector<uint8_t> BlockOf(const XLSFormulaBlock& block)
{
    return { block.Getformula(), block.Getformula() + block.GetformulaLength() };
}

// The stored result a reference turned #REF! leaves.
void SetRefErrorResult(Formula& formula)
{
    // The word 0xFFFF says that the stored result is not a number. The other two bytes then give
    // its kind, an error, and which error it is.
    formula.ClearCachedResult();
    formula.SetfExprO(0xFFFF);
    formula.Setbyte(1, 2);
    formula.Setbyte(3, 0x17);
}

// The XTI entries that name the sheet alone through the workbook's own
// SupBook; with spans, also those whose span of sheets holds it.
std::vector<uint16_t> SheetXTIs(const XLSDocument& document, int32_t sheetIndex, bool spans = false)
{
    // The result lets a move recognise 3-D references to this sheet. It stays empty when the
    // workbook has no ExternSheet table or no SupBook of its own.
    std::vector<uint16_t> xtis;
    XLSGlobalSubstream* globals = document.GetGlobalSubstream();
    XLSDocumentRecord* record = globals ? globals->GetRecord(XLSGlobalSubstream::kExternSheet) : nullptr;
    auto* table = record ? DynamicCast<ExternSheet>(record->GetXLSRecord()) : nullptr;
    const int32_t self = globals ? globals->GetSelfSupBookIndex() : -1;
    // A negative sheet index has to stop here: first and last are signed, so an XTI that names no
    // sheet could otherwise match it.
    if (!table || self < 0 || sheetIndex < 0)
        return xtis;
    for (uint32_t i = 0; i < table->GetNumXTIs(); ++i) {
        uint16_t book = 0;
        int16_t first = 0, last = 0;
        // For sheet 2, an entry with first 2 and last 2 matches either way, while one with first 1
        // and last 3 matches only when spans is set.
        if (table->GetXTI(i, &book, &first, &last) && book == uint16_t(self)
            && (spans ? first <= sheetIndex && sheetIndex <= last : first == sheetIndex && last == sheetIndex))
            xtis.push_back(uint16_t(i));
    }
    return xtis;
}

// The shared formula a member shows: the one its PtgExp's master holds
// (ranges may overlap), else the first whose range holds the cell.
ShrFmla* SharedFormulaOf(const XLSWorksheet& sheet, const XLSCell& cell, const Formula& formula)
{
    // The member's own tokens may name the cell where its shared formula starts, and that origin
    // picks the right one among overlapping ranges. The search by range is used only when the
    // tokens give no origin. Null is possible, and callers then leave the cell as it is.
    const std::vector<uint8_t> block = BlockOf(formula);
    RefPtr<XLSParsedFormula> tokens = XLSFormulaParser::ParseFormulaData(block.data(), uint32_t(block.size()));
    uint16_t originCol = 0, originRow = 0;
    if (tokens && tokens->GetFormulaOrigin(&originCol, &originRow))
        return sheet.FindSharedFormulaFrom(originCol, originRow, cell.GetCol(), cell.GetRow());
    return sheet.FindSharedFormulaForCell(cell.GetCol(), cell.GetRow());
}

// With a document, its other worksheets are resolved too, because the reference move that follows
// goes through the whole document and not just the edited sheet. Sheets that are not worksheets
// fail the cast and are skipped.
void UnshareDocument(XLSDocument* document, XLSWorksheet& sheet)
{
    if (!document) {
        sheet.UnshareFormulas();
        return;
    }
    for (uint32_t i = 0; i < document->GetNumSheets(); ++i)
        if (auto* each = DynamicCast<XLSWorksheet>(document->GetSheet(i)))
            each->UnshareFormulas();
}

} // namespace

// Works in two passes. The first gives the member cells their own tokens, and the second takes the
// shared records off the cells that carry them. They cannot be joined, since a later cell may
// still need the record that an earlier cell carries. An empty list means there is nothing to do,
// which makes repeated calls cheap.
void XLSWorksheet::UnshareFormulas()
{
    if (m_pSharedFormula.empty())
        return;
    for (const RefPtr<XLSRow>& row : m_pRows) {
        if (!row)
            continue;
        for (const XLSCell& cell : row->GetCells()) {
            Formula* formula = FormulaOf(cell);
            if (!formula || !formula->HasFlag(Formula::kfShrFmla))
                continue;
            ShrFmla* shared = SharedFormulaOf(*this, cell, *formula);
            std::vector<uint8_t> resolved;
            if (!shared
                || !XLSFormulaMoves::ResolveSharedFormula(BlockOf(*shared), cell.GetCol(), cell.GetRow(), resolved))
                continue;
            // The tokens and the flag change together: a cell with its own tokens but the flag
            // still set would be looked up again as a member of a shared formula.
            formula->SetFormula(resolved.data(), uint32_t(resolved.size()));
            formula->SetFlag(Formula::kfShrFmla, false);
        }
    }
    // No cell points at a shared formula any more: the records go.
    for (const RefPtr<XLSRow>& row : m_pRows) {
        if (!row)
            continue;
        for (XLSCell& cell : const_cast<std::vector<XLSCell>&>(row->GetCells()))
            if (cell.GetSharedFormula())
                cell.TakeSharedFormulaRecords();
    }
    // The list is cleared after its records have left the cells, so no lookup can find a formula
    // that is no longer stored.
    m_pSharedFormula.clear();
}

// Resolves a single cell and leaves the shared record and the list alone, because other members
// may still depend on them. A missing cell, an ordinary formula or one that cannot be resolved is
// left unchanged.
void XLSWorksheet::UnshareFormula(uint16_t col, uint16_t row)
{
    XLSCell* cell = GetCell(col, row);
    Formula* formula = cell ? FormulaOf(*cell) : nullptr;
    if (!formula || !formula->HasFlag(Formula::kfShrFmla))
        return;
    ShrFmla* shared = SharedFormulaOf(*this, *cell, *formula);
    std::vector<uint8_t> resolved;
    if (!shared || !XLSFormulaMoves::ResolveSharedFormula(BlockOf(*shared), col, row, resolved))
        return;
    formula->SetFormula(resolved.data(), uint32_t(resolved.size()));
    formula->SetFlag(Formula::kfShrFmla, false);
}

// Gives the position of the first cell whose formula cannot be parsed, going through the rows from
// the top. col and row are written only when it returns true.
bool XLSWorksheet::FindUnreadFormula(uint16_t& col, uint16_t& row) const
{
    for (const RefPtr<XLSRow>& each : m_pRows) {
        if (!each)
            continue;
        for (const XLSCell& cell : each->GetCells()) {
            Formula* formula = FormulaOf(cell);
            if (!formula)
                continue;
            // A cell can carry up to three token blocks: its own, an array's and a shared
            // formula's. One that fails to parse is enough to report the cell.
            bool reads = XLSFormulaMoves::FormulaDataParses(BlockOf(*formula));
            if (const XLS_Array* array = Following<XLS_Array>(cell))
                reads = reads && XLSFormulaMoves::FormulaDataParses(BlockOf(*array));
            if (const ShrFmla* shared = cell.GetSharedFormula())
                reads = reads && XLSFormulaMoves::FormulaDataParses(BlockOf(*shared));
            if (!reads) {
                col = cell.GetCol();
                row = cell.GetRow();
                return true;
            }
        }
    }
    return false;
}

// To be called for a cell about to leave the table, so that m_pSharedFormula does not keep an
// entry for a formula whose cell is gone. After UnshareFormulas the list is empty and this changes
// nothing.
void XLSWorksheet::DropCell(XLSCell& cell)
{
    if (ShrFmla* shared = cell.GetSharedFormula())
        std::erase(m_pSharedFormula, shared);
}

// Opens or closes a gap in the row table, where a row's index is its number. A positive delta puts
// empty rows in front of row, and a negative one removes that many starting at row. References are
// not touched here. If row lies past the stored rows, there is nothing to shift.
void XLSWorksheet::MoveRowNumbers(uint16_t row, int32_t delta)
{
    if (row >= m_pRows.size() || delta == 0)
        return;
    if (delta > 0) {
        // Rows pushed past the last row are dropped, cells and all.
        const size_t cut = std::max<size_t>(kRows - uint32_t(delta), row);
        // Inserting 3 rows gives a cut of 65533, so rows 65533 to 65535 would end up past the
        // sheet and are dropped first. When delta is larger than the space below row, the cut
        // stops at row, so the rows above it are kept.
        for (size_t r = cut; r < m_pRows.size(); ++r)
            if (m_pRows[r])
                for (XLSCell& cell : const_cast<std::vector<XLSCell>&>(m_pRows[r]->GetCells()))
                    DropCell(cell);
        if (m_pRows.size() > cut)
            m_pRows.resize(cut);
        m_pRows.insert(m_pRows.begin() + row, size_t(delta), nullptr);
        // Needed when the cut stopped at row: row plus delta can then exceed the sheet, and the
        // surplus empty rows are trimmed.
        if (m_pRows.size() > kRows)
            m_pRows.resize(kRows);
    } else {
        // The stored rows may end before the deleted band does, so the end is held to the table's
        // size to keep the erase within it.
        const size_t end = std::min<size_t>(size_t(row) + size_t(-int64_t { delta }), m_pRows.size());
        for (size_t r = row; r < end; ++r)
            if (m_pRows[r])
                for (XLSCell& cell : const_cast<std::vector<XLSCell>&>(m_pRows[r]->GetCells()))
                    DropCell(cell);
        m_pRows.erase(m_pRows.begin() + row, m_pRows.begin() + std::ptrdiff_t(end));
    }
    // The rows carry their own number as well, and from row on it no longer agrees with the index
    // until it is set again.
    for (size_t r = row; r < m_pRows.size(); ++r)
        if (m_pRows[r])
            m_pRows[r]->SetRowNumber(uint16_t(r));
}

// Shifts column records and cells at or right of col by delta. When columns are deleted, the band
// itself must already be empty, because this method would move its contents to the left instead of
// removing them.
void XLSWorksheet::MoveColumnNumbers(uint16_t col, int32_t delta)
{
    // Running backwards lets an entry be erased without skipping the next one.
    for (size_t i = m_pColInfos_.size(); i-- > 0;) {
        ColInfo* info = m_pColInfos_[i]->GetColInfo();
        const uint16_t first = info->GetcolFirst();
        if (first < col)
            continue;
        const int64_t moved = int64_t { first } + delta;
        // A column pushed off either side of the sheet loses its record: with delta 3, column 254
        // would become 257 and is erased.
        if (moved < 0 || moved > kLastCol) {
            m_pColInfos_.erase(m_pColInfos_.begin() + std::ptrdiff_t(i));
            continue;
        }
        info->SetColumns(uint16_t(moved), uint16_t(moved));
    }
    std::stable_sort(m_pColInfos_.begin(), m_pColInfos_.end(),
        [](const Ref<XLSCol>& a, const Ref<XLSCol>& b) { return a->GetCol() < b->GetCol(); });
    for (const RefPtr<XLSRow>& row : m_pRows)
        if (row)
            for (XLSCell& cell : row->MoveColumnNumbers(col, delta))
                DropCell(cell);
}

bool XLSWorksheet::InsertRows(uint16_t row, uint16_t count)
{
    if (count == 0)
        return true;
    UnshareDocument(GetDocument(), *this);
    MoveRowNumbers(row, count);
    // The moved area starts at the old position of row, the first row that shifted, and runs to
    // the sheet's end.
    MoveReferences(0, row, 0xFFFF, 0xFFFF, 0, count);
    return true;
}

bool XLSWorksheet::DeleteRows(uint16_t row, uint32_t count)
{
    if (count == 0)
        return true;
    UnshareDocument(GetDocument(), *this);
    // The band is cut at the sheet's end, in 32 bits: a deletion through
    // the last row leaves nothing below it to move.
    const uint32_t end = std::min(uint32_t { row } + count, kRows);
    MoveRowNumbers(row, -int32_t(end - row));
    // The moved area starts below the band. Deleting 3 rows from row 5 gives end 8, so references
    // from row 8 on go up by 3, and those to rows 5 to 7 are the deleted ones.
    MoveReferences(0, end, 0xFFFF, 0xFFFF, 0, -int32_t(end - row));
    return true;
}

bool XLSWorksheet::InsertColumns(uint16_t col, uint16_t count)
{
    if (count == 0 || col > kLastCol)
        return true;
    UnshareDocument(GetDocument(), *this);
    MoveColumnNumbers(col, count);
    MoveReferences(col, 0, 0xFFFF, 0xFFFF, count, 0);
    return true;
}

bool XLSWorksheet::DeleteColumns(uint16_t col, uint32_t count)
{
    if (count == 0 || col > kLastCol)
        return true;
    UnshareDocument(GetDocument(), *this);
    const uint32_t end = std::min(uint32_t { col } + count, uint32_t { kLastCol } + 1);
    // Column records inside the band are removed before the shift. Otherwise MoveColumnNumbers
    // would move them left along with the columns that remain.
    for (size_t i = m_pColInfos_.size(); i-- > 0;) {
        const uint16_t first = m_pColInfos_[i]->GetCol();
        if (first >= col && first < end)
            m_pColInfos_.erase(m_pColInfos_.begin() + std::ptrdiff_t(i));
    }
    // Cells inside the band go first for the same reason, and MoveColumnNumbers then closes the
    // gap.
    for (const RefPtr<XLSRow>& row : m_pRows)
        if (row)
            for (XLSCell& cell : row->DeleteColumns(col, end - col))
                DropCell(cell);
    MoveColumnNumbers(col, -int32_t(end - col));
    MoveReferences(end, 0, 0xFFFF, 0xFFFF, -int32_t(end - col), 0);
    return true;
}

// Updates references after a block of cols by rows cells has moved from the source to the
// destination. It does not move the cells themselves. An empty block or a move onto itself is
// ignored.
void XLSWorksheet::MovedCells(
    int32_t srcCol, int32_t srcRow, int32_t dstCol, int32_t dstRow, int32_t cols, int32_t rows)
{
    if (cols <= 0 || rows <= 0 || (srcCol == dstCol && srcRow == dstRow))
        return;
    XLSDocument* document = GetDocument();
    UnshareDocument(document, *this);
    Ref<XLSMoveCellReferences> move = XLSMoveCellReferences::MovedCells(srcCol, srcRow, dstCol, dstRow, cols, rows);
    move->SetulSheetIndex(uint32_t(GetSheetIndex()));
    if (document) {
        move->SetSheetXTIs(SheetXTIs(*document, GetSheetIndex()));
        document->MoveReferences(*move.get(), GetSheetIndex());
    } else {
        MoveReferences_(*move.get(), GetSheetIndex());
    }
}

void XLSWorksheet::EmptiedCells(uint16_t colFirst, uint16_t rowFirst, uint16_t colLast, uint16_t rowLast)
{
    Ref<XLSEmptyCells> emptied = XLSEmptyCells::Create(colFirst, rowFirst, colLast, rowLast);
    if (XLSDocument* document = GetDocument())
        document->EmptiedCells(*emptied.get(), GetSheetIndex());
    else
        EmptiedCells_(*emptied.get(), GetSheetIndex());
}

// The bounds are 32 bits wide because a deletion through the last row starts its moved area at
// 65536, which a 16-bit value would wrap to 0.
void XLSWorksheet::MoveReferences(
    uint32_t colStart, uint32_t rowStart, uint32_t colEnd, uint32_t rowEnd, int32_t moveCols, int32_t moveRows)
{
    Ref<XLSMoveCellReferences> move
        = XLSMoveCellReferences::Create(colStart, rowStart, colEnd, rowEnd, moveCols, moveRows);
    move->SetulSheetIndex(uint32_t(GetSheetIndex()));
    XLSDocument* document = GetDocument();
    if (!document) {
        MoveReferences_(*move.get(), GetSheetIndex());
        return;
    }
    move->SetSheetXTIs(SheetXTIs(*document, GetSheetIndex()));
    document->MoveReferences(*move.get(), GetSheetIndex());
}

void XLSWorksheet::MoveReferences_(XLSMoveCellReferences& move, int32_t sheetIndex)
{
    XLSSheet::MoveReferences_(move, sheetIndex);
    MoveCellFormulas(move);
    // Frozen panes follow only when cells of this very sheet moved. A move on another sheet can
    // change formulas here but not the view.
    if (move.GetbThisSheet() && move.Getaction() == XLSMoveCellReferences::kCellsMoved)
        MoveFreezePaneCellReferences(move);
}

void XLSWorksheet::MoveCellFormulas(XLSMoveCellReferences& move)
{
    // Array and table ranges are positions on this sheet, so they are adjusted only for its own
    // moves, whereas formula tokens may refer to the sheet that changed wherever it is.
    const bool here = move.GetbThisSheet() && move.Getaction() == XLSMoveCellReferences::kCellsMoved;
    for (const RefPtr<XLSRow>& row : m_pRows) {
        if (!row)
            continue;
        for (const XLSCell& cell : row->GetCells()) {
            Formula* formula = FormulaOf(cell);
            if (!formula)
                continue;
            std::vector<uint8_t> block = BlockOf(*formula);
            XLSFormulaMoves::Outcome outcome
                = XLSFormulaMoves::MoveFormulaData(block, move, cell.GetCol(), cell.GetRow());
            if (outcome.result == XLSFormulaMoves::kMoved)
                formula->SetFormula(block.data(), uint32_t(block.size()));
            // Without this the cell would go on showing the value computed before its reference
            // was deleted.
            if (outcome.referenceDeleted)
                SetRefErrorResult(*formula);
            if (XLS_Array* array = Following<XLS_Array>(cell)) {
                std::vector<uint8_t> tokens = BlockOf(*array);
                if (XLSFormulaMoves::MoveFormulaData(tokens, move, cell.GetCol(), cell.GetRow()).result
                    == XLSFormulaMoves::kMoved)
                    array->SetFormula(tokens.data(), uint32_t(tokens.size()));
                // An array has a formula and a range of cells that it fills, and the two are
                // adjusted separately. SetRange takes the rows before the columns, unlike
                // AdjustRange.
                uint16_t cf = array->GetcolFirst(), rf = array->GetrwFirst();
                uint16_t cl = array->GetcolLast(), rl = array->GetrwLast();
                if (here && !move.GetbKeepFixed() && move.AdjustRange(cf, rf, cl, rl))
                    array->SetRange(rf, rl, uint8_t(cf), uint8_t(cl));
            }
            if (Table_* table = Following<Table_>(cell); table && here && !move.GetbKeepFixed()) {
                uint16_t cf = table->GetcolFirst(), rf = table->GetrwFirst();
                uint16_t cl = table->GetcolLast(), rl = table->GetrwLast();
                if (move.AdjustRange(cf, rf, cl, rl))
                    table->SetRange(rf, rl, uint8_t(cf), uint8_t(cl));
                // The table's input cells are adjusted apart from its range, since a move may
                // shift them while the range stays put, or the other way round.
                uint16_t c1 = uint16_t(table->GetcolInpRw()), r1 = table->GetrwInpRw();
                uint16_t c2 = uint16_t(table->GetcolInpCol()), r2 = table->GetrwInpCol();
                move.AdjustCell(c1, r1);
                move.AdjustCell(c2, r2);
                table->SetInputs(r1, int16_t(c1), r2, int16_t(c2));
            }
        }
    }
}

// Entry i of order is the row whose cells go to rowFirst + i. With rowFirst 4 and order 6, 4, 5,
// row 6 goes to row 4, row 4 to row 5 and row 5 to row 6. The list must name each row of the band
// once, though only its length and range are checked. Cells outside the columns given stay where
// they are.
void XLSWorksheet::RearrangeRows(
    const std::vector<int32_t>& order, uint16_t colFirst, uint16_t rowFirst, uint16_t colLast, uint16_t rowLast)
{
    if (rowLast < rowFirst || colLast < colFirst || order.size() != size_t(rowLast - rowFirst) + 1)
        return;
    for (int32_t source : order)
        if (source < rowFirst || source > rowLast)
            return;
    UnshareDocument(GetDocument(), *this);
    Ref<XLSMoveCellReferences> move = XLSMoveCellReferences::Create(0, 0, kLastCol, 0xFFFF, 0, 0);
    move->SetbThisSheet(true);
    // Keeps absolute references as they are, so that only the relative parts of a formula follow
    // its cell to the new row.
    move->SetbKeepFixed(true);
    // The sheet's own 3-D references, spans holding it too, travel with
    // their cells; those into other sheets read the same cells after.
    if (XLSDocument* document = GetDocument())
        move->SetSheetXTIs(SheetXTIs(*document, GetSheetIndex(), true));
    for (uint32_t c = colFirst; c <= colLast && c <= kLastCol; ++c) {
        std::vector<std::optional<XLSCell>> noted;
        noted.reserve(order.size());
        // The column's cells are all lifted out before one is put back, because target rows are
        // also source rows and would be overwritten. The 32-bit counter lets the loop end when
        // rowLast is 0xFFFF.
        for (uint32_t d = rowFirst; d <= rowLast; ++d) {
            const auto s = uint16_t(order[d - rowFirst]);
            XLSRow* source = GetRow(s);
            noted.push_back(source ? source->RemoveCell(uint16_t(c)) : std::nullopt);
            Formula* formula = noted.back() ? FormulaOf(*noted.back()) : nullptr;
            if (!formula || d == s)
                continue;
            // The shift differs from row to row: in the example above, row 6 going to row 4 gives
            // -2. The tokens are read from the cell's old position s.
            move->SetiMoveRows(int32_t(d) - s);
            std::vector<uint8_t> block = BlockOf(*formula);
            if (XLSFormulaMoves::MoveFormulaData(block, *move.get(), uint16_t(c), s).result == XLSFormulaMoves::kMoved)
                formula->SetFormula(block.data(), uint32_t(block.size()));
        }
        for (size_t k = 0; k < noted.size(); ++k) {
            if (!noted[k])
                continue;
            const auto d = uint16_t(rowFirst + k);
            // The cell's record holds its own row number, which must be right before the cell
            // joins the target row. That row may not exist yet and is then created.
            noted[k]->GetCellValue()->Setrw(d);
            XLSRow& target = GetOrCreateRow(d);
            target.InsertCell(std::move(*noted[k]));
            target.UpdateColumnBounds();
        }
    }
}

// The counterpart of RearrangeRows for columns. It can finish one row at a time, since no cell
// leaves its row, and no rows are created. With colFirst 2 and order 4, 2, 3, the cell of column 4
// goes to column 2 with a shift of -2.
void XLSWorksheet::RearrangeCols(
    const std::vector<int32_t>& order, uint16_t colFirst, uint16_t rowFirst, uint16_t colLast, uint16_t rowLast)
{
    if (rowLast < rowFirst || colLast < colFirst || colLast > kLastCol
        || order.size() != size_t(colLast - colFirst) + 1)
        return;
    for (int32_t source : order)
        if (source < colFirst || source > colLast)
            return;
    UnshareDocument(GetDocument(), *this);
    Ref<XLSMoveCellReferences> move = XLSMoveCellReferences::Create(0, 0, kLastCol, 0xFFFF, 0, 0);
    move->SetbThisSheet(true);
    move->SetbKeepFixed(true);
    // The sheet's own 3-D references, spans holding it too, travel with
    // their cells; those into other sheets read the same cells after.
    if (XLSDocument* document = GetDocument())
        move->SetSheetXTIs(SheetXTIs(*document, GetSheetIndex(), true));
    for (uint32_t r = rowFirst; r <= rowLast && r < m_pRows.size(); ++r) {
        XLSRow* row = m_pRows[r].get();
        if (!row)
            continue;
        std::vector<std::optional<XLSCell>> noted;
        noted.reserve(order.size());
        for (uint32_t d = colFirst; d <= colLast; ++d) {
            const auto s = uint16_t(order[d - colFirst]);
            noted.push_back(row->RemoveCell(s));
            Formula* formula = noted.back() ? FormulaOf(*noted.back()) : nullptr;
            if (!formula || d == s)
                continue;
            move->SetiMoveCols(int32_t(d) - s);
            std::vector<uint8_t> block = BlockOf(*formula);
            if (XLSFormulaMoves::MoveFormulaData(block, *move.get(), s, uint16_t(r)).result == XLSFormulaMoves::kMoved)
                formula->SetFormula(block.data(), uint32_t(block.size()));
        }
        for (size_t k = 0; k < noted.size(); ++k) {
            if (!noted[k])
                continue;
            noted[k]->GetCellValue()->Setcol(uint16_t(colFirst + k));
            row->InsertCell(std::move(*noted[k]));
        }
        // One update after the last insertion is enough here, because the removals and insertions
        // concern this row alone.
        row->UpdateColumnBounds();
    }
}

// Puts the range of each array or table formula to the objects test and stops at the first one
// refused. The result is 1 for an array, 2 for a table and 0 if there is no objection.
template <typename Objects> int32_t XLSWorksheet::CheckFormulaRanges(Objects objects) const
{
    for (const RefPtr<XLSRow>& row : m_pRows) {
        if (!row)
            continue;
        for (const XLSCell& cell : row->GetCells()) {
            if (cell.GetCellType() != XLSCell::FormulaValue)
                continue;
            const int32_t kind = cell.GetFormulaType();
            if (kind != XLSCell::ArrayFormula && kind != XLSCell::TableFormula)
                continue;
            uint16_t cf = 0, rf = 0, cl = 0, rl = 0;
            if (cell.GetFormulaBounds(cf, rf, cl, rl) && objects(cf, rf, cl, rl))
                return kind == XLSCell::ArrayFormula ? 1 : 2;
        }
    }
    return 0;
}

int32_t XLSWorksheet::CanEditCells(uint16_t colFirst, uint16_t rowFirst, uint16_t colLast, uint16_t rowLast) const
{
    if (int32_t objection = CheckFormulaRanges([&](uint16_t cf, uint16_t rf, uint16_t cl, uint16_t rl) {
            // Touching any part of an array or table range is enough to refuse an edit, even if
            // the edit covers the range completely.
            return cf <= colLast && cl >= colFirst && rf <= rowLast && rl >= rowFirst;
        }))
        return objection;
    return XLSSubstream::CanEditCells(colFirst, rowFirst, colLast, rowLast);
}

namespace {

// A formula of the workbook whose tokens do not read could not follow.
int32_t CheckUnreadFormulas(const XLSWorksheet& sheet)
{
    // The position found is not passed on; callers learn only that some formula in the workbook
    // cannot be read.
    uint16_t col = 0, row = 0;
    XLSDocument* document = sheet.GetDocument();
    if (!document)
        return sheet.FindUnreadFormula(col, row) ? XLSWorksheet::kUnreadFormula : 0;
    for (uint32_t i = 0; i < document->GetNumSheets(); ++i)
        if (auto* each = DynamicCast<XLSWorksheet>(document->GetSheet(i)); each && each->FindUnreadFormula(col, row))
            return XLSWorksheet::kUnreadFormula;
    return 0;
}

} // namespace

int32_t XLSWorksheet::CanDeleteCells(uint16_t colFirst, uint16_t rowFirst, uint16_t colLast, uint16_t rowLast) const
{
    if (int32_t objection = CheckFormulaRanges([&](uint16_t cf, uint16_t rf, uint16_t cl, uint16_t rl) {
            // A range may be deleted whole but not in part. For an array in rows 5 to 8, deleting
            // rows 5 to 10 across its columns is allowed, and deleting rows 7 to 10 is not.
            const bool overlaps = cf <= colLast && cl >= colFirst && rf <= rowLast && rl >= rowFirst;
            const bool inside = cf >= colFirst && cl <= colLast && rf >= rowFirst && rl <= rowLast;
            return overlaps && !inside;
        }))
        return objection;
    if (int32_t objection = XLSSubstream::CanDeleteCells(colFirst, rowFirst, colLast, rowLast))
        return objection;
    // Comes last because it parses the formulas of the whole workbook, while the checks before it
    // look at less.
    return CheckUnreadFormulas(*this);
}

int32_t XLSWorksheet::CanInsertCols(uint16_t col, uint16_t count) const
{
    if (int32_t objection
        = CheckFormulaRanges([col](uint16_t cf, uint16_t, uint16_t cl, uint16_t) { return cf < col && col <= cl; }))
        return objection;
    if (int32_t objection = XLSSubstream::CanInsertCols(col, count))
        return objection;
    return CheckUnreadFormulas(*this);
}

int32_t XLSWorksheet::CanInsertRows(uint16_t row, uint16_t count) const
{
    if (int32_t objection
        = CheckFormulaRanges([row](uint16_t, uint16_t rf, uint16_t, uint16_t rl) { return rf < row && row <= rl; }))
        return objection;
    if (int32_t objection = XLSSubstream::CanInsertRows(row, count))
        return objection;
    return CheckUnreadFormulas(*this);
}

} // namespace kelmo
