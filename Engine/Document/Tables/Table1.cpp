/*
 * Keeps a table's rows, cells and column grid in step with each other and with the document file
 * behind them. Most edits open an undo scope, record an action and call a Do counterpart, which
 * changes the tree and mirrors the change through the LowLevel steps. Those steps write to a DOC
 * backing if there is one, otherwise to a DOCX modifier. Column widths are stored in twips in
 * m_columns, and m_dDisplayColumnScaling turns them into displayed widths. Layout derives missing
 * widths and computes that scaling; SyncCellWidthsWithGridCols multiplies it into the grid and
 * sets it back to 1.
 */
#include "Engine/Document/Tables/Table1.h"
#include "Engine/DocumentBase/DocumentTableRowCellProperties.h"

#include "Engine/Document/Tree/CopyParams.h"
#include "Engine/Document/Undo/DocTableUndoActions.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/Placeholders.h"
#include "Engine/Document/Tables/TableEditScope.h"
#include "Engine/Document/Tables/TableLimits.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

// Rounds half away from zero and keeps the low 16 bits as a signed value. One inch gives 1440,
// while 23 inches is 33,120 twips and comes back as -32,416, so callers that need a positive width
// must test for it.
int32_t TableTwipsFromInches(double inches)
{
    if (!std::isfinite(inches))
        return 0;
    // The clamp keeps the conversion to int64_t defined for huge finite inputs; the narrowing to
    // 16 bits happens only afterwards.
    double twips = std::clamp(inches * 1440.0, -1e15, 1e15);
    auto rounded = static_cast<int64_t>(twips < 0 ? twips - 0.5 : twips + 0.5);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(rounded) & 0xFFFF));
}

// Reads only the low 16 bits, as a signed value, to match TableTwipsFromInches: 2160 gives 1.5,
// and 33,120 gives about -22.5.
double TableInchesFromTwips(int32_t twips)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(twips) & 0xFFFF)) / 1440.0;
}

namespace {

// The width available to a table, in twips: never negative and never past
// what a signed 16-bit grid can hold, so a hostile width cannot wrap.
int64_t AvailableTwips(double maxWidthInches)
{
    if (!std::isfinite(maxWidthInches) || maxWidthInches <= 0)
        return 0;
    // Capped before rounding, so 8 inches gives 11,520 and anything from about 22.76 inches
    // upwards gives 32,767.
    double twips = std::min(maxWidthInches * 1440.0, 32767.0);
    return static_cast<int64_t>(twips + 0.5);
}

// Drops the fraction towards zero, so 1080.75 becomes 1080. The clamp comes first because
// converting an out-of-range double to int32_t is undefined.
int32_t TruncateToTwips(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

} // namespace

// ---- Structure ----

TableRow1* Table1::GetRow(uint32_t row) const
{
    // Only row children count: a placeholder or a stray node is no row.
    BaseChildObject1* child = row < GetRowCount() ? GetChildSlot(row) : nullptr;
    return child && child->IsKind(NodeKind::TableRow) ? static_cast<TableRow1*>(child) : nullptr;
}

// Counts from the rows themselves, not from m_columns, so the two can differ until a layout has
// derived the grid. Rows may differ in length; the longest decides.
uint32_t Table1::GetMaxColumnCount() const
{
    uint32_t count = 0;
    for (uint32_t r = 0; r < GetRowCount(); ++r) {
        if (TableRow1* row = GetRow(r))
            count = std::max(count, row->GetColumnCount());
    }
    return count;
}

// Not const, because an empty grid triggers a layout at 8 inches. That layout also replaces
// m_luMaxTableWidth. If no row has a column the grid stays empty, and the next call lays out
// again.
uint32_t Table1::GetColumnCount()
{
    if (m_columns.empty())
        LayoutTable(8.0);
    return static_cast<uint32_t>(m_columns.size());
}

// A row covers its start offset up to but not including its end, so an offset on a boundary
// belongs to the following row and a row of zero length never matches. The 64-bit start keeps the
// sum from wrapping.
uint32_t Table1::GetRowIndexFromOffset(uint32_t offset)
{
    for (uint32_t r = 0; r < GetRowCount(); ++r) {
        TableRow1* row = GetRow(r);
        if (!row)
            continue;
        uint64_t start = row->GetGlyphOffset();
        if (offset >= start && offset < start + row->GetGlyphLength())
            return r;
    }
    return kNotFound;
}

// With followMerge, climbs one row at a time in the same grid column until it meets a cell that is
// not merged upwards. A merged cell in row 0 is returned as it is, and the result is null if a row
// on the way up has no cell at that column.
TableCell1* Table1::GetCellEx(uint32_t row, uint32_t col, bool followMerge) const
{
    // A row at or past the count has no cell (callers need not check).
    for (;;) {
        TableRow1* tableRow = GetRow(row);
        TableCell1* cell = tableRow ? tableRow->GetCell(col) : nullptr;
        if (!cell || row == 0 || !followMerge || !cell->GetMergedWithCellAbove())
            return cell;
        --row;
    }
}

TableRow1* Table1::NewRow(uint32_t index)
{
    Ref<TableRow1> row = TableRow1::Create();
    // The pointer is taken before the move, which leaves row empty.
    TableRow1* raw = row.get();
    AddObject_(std::move(row), index);
    return raw;
}

// ---- Rows ----

TableRow1* Table1::CreateRow(uint32_t row)
{
    TableEditScope scope(*this, u"Insert Row");
    // Clamped before the action is created, so that undo records the index the row really gets and
    // not an oversized request.
    row = std::min(row, GetRowCount());
    if (scope.UndoOn())
        scope.Register(DocCreateRowUndoAction::Create(scope.GetDocument(), *this, row).get());
    return DoCreateRow(row);
}

// Builds the row in the tree first, then in the backing, then links the two, and copies the
// formatting last. It opens no undo scope; CreateRow does that.
TableRow1* Table1::DoCreateRow(uint32_t row)
{
    row = std::min(row, GetRowCount());
    // The row above serves as the model, or the present first row when inserting at 0. It is
    // fetched before NewRow, since inserting at 0 moves that row to index 1. An empty table has no
    // model and gets a row without cells.
    TableRow1* reference = GetRow(row == 0 ? 0 : row - 1);
    uint32_t n = reference ? std::min(reference->GetCellCount(), TableLimits::kMaxCellsPerRow) : 0;
    TableRow1* added = NewRow(row);
    // Each cell gets a paragraph at once, so that LowLevelCreateRowFixup has a first paragraph to
    // link.
    for (uint32_t i = 0; i < n; ++i)
        added->NewCell(BaseChildObject1::kAppend)->NewParagraph(0);
    SetDirty(true, true);
    LowLevelCreateRowFixup(*added, LowLevelInsertRow(row, n));
    ContentLengthChanged(added->GetGlyphOffset(), added->GetGlyphLength(), false, false);
    SetupNewRow(*added, reference);
    return added;
}

// Pairs cells by their position in the row, not by grid column, and stops at the shorter row.
// Shading, cell properties that carry borders, column span and width are taken over; text and
// vertical merges are not.
void Table1::SetupNewRow(TableRow1& row, const TableRow1* reference)
{
    if (!reference)
        return;
    for (uint32_t i = 0; i < reference->GetCellCount() && i < row.GetCellCount(); ++i) {
        TableCell1* from = reference->GetCellAt(i);
        TableCell1* to = row.GetCellAt(i);
        if (!from || !to)
            continue;
        // Cloned, so that later changes to one cell's shading object do not reach the other cell.
        if (DocumentShading* shading = from->GetBackgroundShading_())
            to->DoSetBackgroundShading(shading->Clone().get());
        // The neighbour's own lines, as the saved row takes them.
        if (const DocumentTableCellProperties* own = from->GetTableCellProperties();
            own && own->GetBorders() && !to->GetTableCellProperties())
            to->SetTableCellProperties_(own->Clone());
        to->DoSetColSpan(from->GetColSpan());
        to->DoSetWidth(
            from->GetWidthSpecified(), from->GetWidthIsPercentage(), from->GetWidthTWIPS(), from->GetWidthPercentage());
    }
}

// Applies only to DOCX: LowLevelInsertRow returns null for a DOC backing or when there is no
// modifier, and then there is nothing to link. Cells are paired by position up to the shorter of
// the two lists.
void Table1::LowLevelCreateRowFixup(TableRow1& row, RefPtr<Object> backingRow)
{
    DocumentModifier* modifier = GetDOCXModifier();
    if (!backingRow || GetDOCBacking() || !modifier)
        return;
    row.SetDOCXTableRow(backingRow.get());
    // Each cell holds its backing cell, and its first paragraph the
    // backing cell's, so that text typed into the new cell is mirrored.
    std::vector<DocumentModifier::CellElements> cells = modifier->GetTableRowCells(backingRow.get());
    for (uint32_t c = 0; c < row.GetCellCount() && c < cells.size(); ++c)
        TableCell1::LinkDOCXCell(*row.GetCellAt(c), cells[c].cell, cells[c].paragraph);
}

void Table1::DeleteRow(uint32_t row)
{
    TableRow1* target = GetRow(row);
    if (!target)
        return;
    TableEditScope scope(*this, u"Delete Row");
    // The action is given the row while it is still in the tree at this index, so it must be
    // created before DoDeleteRow takes the row out.
    if (scope.UndoOn())
        scope.Register(DocDeleteRowUndoAction::Create(scope.GetDocument(), *this, row, *target).get());
    DoDeleteRow(row);
}

RefPtr<TableRow1> Table1::DoDeleteRow(uint32_t row)
{
    TableRow1* target = GetRow(row);
    if (!target)
        return nullptr;
    // This reference keeps the row alive once its parent lets go of it. It is also the result, so
    // a caller can hand the same row to DoRestoreRow later.
    Ref<TableRow1> kept(*target);
    target->RemoveObjectFromParent(true);
    LowLevelDeleteRow(row);
    SetDirty(true, true);
    return kept;
}

// Puts back an existing row object with its cells, so no cells are created in the tree. The
// backing gets a new row with the same number of cells, and the row is linked to that.
void Table1::DoRestoreRow(Ref<TableRow1> row, uint32_t index)
{
    index = std::min(index, GetRowCount());
    TableRow1* raw = row.get();
    AddObject_(std::move(row), index);
    LowLevelCreateRowFixup(*raw, LowLevelInsertRow(index, raw->GetCellCount()));
    SetDirty(true, true);
    ContentLengthChanged(raw->GetGlyphOffset(), raw->GetGlyphLength(), false, false);
}

// ---- Columns ----

namespace {

// The cell at the grid column, or the row's last cell when none covers it.
TableCell1* ReferenceCell(const TableRow1& row, uint32_t col, uint32_t* index)
{
    // An empty row yields null and leaves *index at kNoCell, so callers must check the result
    // before computing index + 1.
    uint32_t at = row.GetCellIndex(col);
    if (at == TableRow1::kNoCell && row.GetCellCount() > 0)
        at = row.GetCellCount() - 1;
    *index = at;
    return at == TableRow1::kNoCell ? nullptr : row.GetCellAt(at);
}

} // namespace

void Table1::CreateColumn(uint32_t col)
{
    // Tested before the scope opens, so a refused insertion leaves no edit behind.
    if (m_columns.size() >= TableLimits::kMaxGridColumns)
        return;
    TableEditScope scope(*this, u"Insert Column");
    RefPtr<DocCreateColumnUndoAction> action;
    if (scope.UndoOn()) {
        action = DocCreateColumnUndoAction::Create(scope.GetDocument(), *this, col);
        scope.Register(action.get());
    }
    DoCreateColumn(col);
    // The state after the edit is captured separately, because inserting a column also lays out
    // the table again and can change the widths of other columns and cells.
    if (action)
        action->CaptureAfter();
}

// Inserts one grid entry, then one cell in each row that has room, and finally lays out with sync
// so that the widths fit the available space again. The column to the left is the model for width
// and formatting; for col 0 it is the present first column.
void Table1::DoCreateColumn(uint32_t col)
{
    col = std::min<uint32_t>(col, static_cast<uint32_t>(m_columns.size()));
    uint32_t reference = col == 0 ? 0 : col - 1;
    int32_t width = GetColumnWidthTWIPSEx(reference, false);
    m_columns.insert(m_columns.begin() + col, std::optional<int32_t>(width));
    // Decided over all rows before any cell is added, since new cells would change what
    // ReferenceCell finds. If no model cell has a width of its own, the new cells get none either;
    // a single specified width gives all of them the model column's width.
    bool allUnspecified = true;
    for (uint32_t r = 0; r < GetRowCount() && allUnspecified; ++r) {
        uint32_t index = 0;
        TableRow1* row = GetRow(r);
        if (TableCell1* cell = row ? ReferenceCell(*row, reference, &index) : nullptr)
            allUnspecified = !cell->GetWidthSpecified();
    }
    for (uint32_t r = 0; r < GetRowCount(); ++r) {
        TableRow1* tableRow = GetRow(r);
        // A row already at the cell limit is left as it is, so it can end up with fewer cells than
        // its neighbours.
        if (!tableRow || tableRow->GetCellCount() >= TableLimits::kMaxCellsPerRow)
            continue;
        TableRow1& row = *tableRow;
        uint32_t index = 0;
        TableCell1* from = ReferenceCell(row, reference, &index);
        // The new cell goes behind the model cell, even if that cell spans further. With col 2 the
        // model covers column 1; if it is cell 0 spanning columns 0 to 2, the new cell becomes
        // cell 1.
        uint32_t at = col == 0 || !from ? 0 : index + 1;
        // The reference cell's shading is read before the new cell moves it.
        RefPtr<DocumentShading> shading = from && from->GetBackgroundShading_()
            ? RefPtr<DocumentShading>(from->GetBackgroundShading_()->Clone())
            : nullptr;
        TableCell1* added = row.DoCreateCell(at);
        if (!added)
            continue;
        if (allUnspecified)
            added->DoSetWidth(false, false, 0, 0);
        else
            added->DoSetWidth(true, false, width, 0);
        if (shading)
            added->DoSetBackgroundShading(shading.get());
        // The reference cell's own lines, as the saved cell takes them.
        if (const DocumentTableCellProperties* own = from ? from->GetTableCellProperties() : nullptr;
            own && own->GetBorders() && !added->GetTableCellProperties())
            added->SetTableCellProperties_(own->Clone());
    }
    // The backing needs its new grid column before the layout below, which writes a width for each
    // grid column by index.
    LowLevelInsertGridCol(col, width);
    DoLayoutTable(true);
    SetDirty(true, true);
}

void Table1::DeleteColumn(uint32_t col)
{
    TableEditScope scope(*this, u"Delete Column");
    RefPtr<DocDeleteColumnUndoAction> action;
    if (scope.UndoOn()) {
        action = DocDeleteColumnUndoAction::Create(scope.GetDocument(), *this, col);
        scope.Register(action.get());
    }
    std::optional<int32_t> entry;
    std::vector<RemovedCell> removed = DoDeleteColumn(col, &entry);
    if (action) {
        // The removed cells and the old grid entry exist only after the deletion, so the action is
        // completed here and not when it is registered.
        action->SetRemoved(std::move(removed), entry);
        action->CaptureAfter();
    }
}

// Returns what DoRestoreColumn needs to reverse the step. removedEntry may be null, and it is left
// untouched if col is past the grid. A row with no cell at that column is skipped.
std::vector<Table1::RemovedCell> Table1::DoDeleteColumn(uint32_t col, std::optional<int32_t>* removedEntry)
{
    std::vector<RemovedCell> removed;
    if (col < m_columns.size()) {
        if (removedEntry)
            *removedEntry = m_columns[col];
        m_columns.erase(m_columns.begin() + col);
    }
    for (uint32_t r = 0; r < GetRowCount(); ++r) {
        TableRow1* row = GetRow(r);
        // Turns the grid column into a position within the row. The two differ after a spanning
        // cell: if cell 0 spans columns 0 and 1, column 2 is cell 1. The position is what gets
        // recorded, since DoRestoreCell takes it back.
        uint32_t index = row ? row->GetCellIndex(col) : TableRow1::kNoCell;
        if (index == TableRow1::kNoCell)
            continue;
        if (RefPtr<TableCell1> cell = row->DoDeleteCell(index))
            removed.push_back({ r, index, *cell });
    }
    LowLevelDeleteGridCol(col);
    DoLayoutTable(true);
    SetDirty(true, true);
    return removed;
}

// Reinserts the same cell objects at their recorded positions. It runs no layout, so the other
// columns keep the widths they have at this point.
void Table1::DoRestoreColumn(uint32_t col, std::optional<int32_t> entry, const std::vector<RemovedCell>& cells)
{
    if (col <= m_columns.size() && m_columns.size() < TableLimits::kMaxGridColumns) {
        // An entry without a width goes back as a gap in m_columns, while the backing is given the
        // default width that GetColumnWidthTWIPSEx reports for a gap.
        m_columns.insert(m_columns.begin() + col, entry);
        LowLevelInsertGridCol(col, GetColumnWidthTWIPSEx(col, false));
    }
    for (const RemovedCell& removed : cells) {
        if (TableRow1* row = GetRow(removed.row))
            row->DoRestoreCell(removed.cell, removed.index);
    }
    SetDirty(true, true);
}

// ---- Grid and layout ----

int32_t Table1::GetColumnWidthTWIPSEx(uint32_t col, bool displayed) const
{
    // A column past the grid and a gap inside it both read as the default width, so callers need
    // not tell them apart.
    int32_t stored = col < m_columns.size() && m_columns[col] ? *m_columns[col] : kDefaultColumnTwips;
    if (!displayed)
        return stored;
    // A stored 2880 at a scaling of 0.75 is displayed as 2160.
    return TruncateToTwips(stored * m_dDisplayColumnScaling);
}

double Table1::GetColumnWidthEx(uint32_t col, bool displayed) const
{
    return TableInchesFromTwips(GetColumnWidthTWIPSEx(col, displayed));
}

void Table1::SetColumnWidth(uint32_t col, double inches)
{
    if (col >= TableLimits::kMaxGridColumns)
        return;
    TableEditScope scope(*this, u"Set Column Width");
    // A width set by hand must survive: with the flag still on, the next LayoutTable would replace
    // it with equal shares.
    m_bSetColumnWidthsWhenLayingOut = false;
    RefPtr<DocSetColumnWidthUndoAction> action;
    if (scope.UndoOn()) {
        action = DocSetColumnWidthUndoAction::Create(scope.GetDocument(), *this, col);
        scope.Register(action.get());
    }
    DoSetColumnWidthEx(col, TableTwipsFromInches(inches), true);
    // Folds the scaling into the grid, so from here on the stored widths are the displayed ones.
    // Other columns can change as well, which is why the action captures its state only after
    // this.
    SyncCellWidthsWithGridCols();
    if (action)
        action->CaptureAfter();
}

// Takes a displayed width and stores the unscaled one: 1440 at a scaling of 0.5 is stored as 2880.
// Cells in the column then get an absolute width computed from the updated grid. With allCells
// false, cells without a width of their own stay that way.
void Table1::DoSetColumnWidthEx(uint32_t col, int32_t displayedTwips, bool allCells)
{
    // A scaling of 0 (or not a number) would divide by nothing: the width
    // is then taken as stored.
    double scaling = m_dDisplayColumnScaling;
    if (!std::isfinite(scaling) || scaling <= 0)
        scaling = 1.0;
    int32_t stored = TruncateToTwips(displayedTwips / scaling);
    SetColumnWidth_(col, stored);
    LowLevelSetGridCol(col, stored);
    for (uint32_t r = 0; r < GetRowCount(); ++r) {
        TableCell1* cell = GetCell(r, col);
        if (cell && (allCells || cell->GetWidthSpecified()))
            cell->DoSetWidth(true, false, cell->CalculateWidthTWIPSEx(false), 0);
    }
    SetDirty(true, true);
}

void Table1::SetColumnWidth_(uint32_t col, int32_t twips)
{
    if (col >= TableLimits::kMaxGridColumns)
        return;
    // Growing the grid leaves gaps before col: setting column 3 of an empty grid leaves 0 to 2
    // without a width, and GridNeedsDerivation then asks for a derivation.
    if (col >= m_columns.size())
        m_columns.resize(col + 1);
    m_columns[col] = twips;
}

// Cells are recorded by object and not by row and index, so RestoreGridState still finds them
// after rows or cells have moved.
Table1::GridState Table1::GetGridState() const
{
    GridState state { m_columns, m_dDisplayColumnScaling, {} };
    for (uint32_t r = 0; r < GetRowCount(); ++r) {
        TableRow1* row = GetRow(r);
        for (uint32_t i = 0; row && i < row->GetCellCount(); ++i) {
            if (TableCell1* cell = row->GetCellAt(i))
                state.cells.push_back({ *cell, cell->GetWidthSpecified(), cell->GetWidthIsPercentage(),
                    cell->GetWidthTWIPS(), cell->GetWidthPercentage() });
        }
    }
    return state;
}

void Table1::RestoreGridState(const GridState& state)
{
    m_columns = state.columns;
    m_dDisplayColumnScaling = state.scaling;
    for (uint32_t c = 0; c < m_columns.size(); ++c)
        LowLevelSetGridCol(c, GetColumnWidthTWIPSEx(c, false));
    for (const GridState::CellWidth& width : state.cells) {
        TableCell1& cell = *width.cell;
        // A cell that has left this table since the snapshot is skipped; its width belongs to
        // wherever it is now.
        if (cell.GetTable() != this)
            continue;
        // Only cells whose width really differs are written, which avoids needless changes.
        if (cell.GetWidthSpecified() != width.specified || cell.GetWidthIsPercentage() != width.isPercentage
            || cell.GetWidthTWIPS() != width.twips || cell.GetWidthPercentage() != width.fraction)
            cell.DoSetWidth(width.specified, width.isPercentage, width.twips, width.fraction);
    }
    SetDirty(true, true);
}

void Table1::LayoutTable(double maxWidthInches)
{
    // The earlier setting is put back at the end, not simply switched off, so a call made while it
    // was already on leaves it on.
    bool previous = SetInternalCallsAllowed(true);
    m_luMaxTableWidth = maxWidthInches;
    // A DOC backing fills an empty grid from its own structures when its
    // reader is wired in; nothing to do here without one.
    if (m_bSetColumnWidthsWhenLayingOut) {
        // Equal shares are given out once only. The flag is cleared even when the grid is empty,
        // in which case DoLayoutTable derives the widths from the cells.
        m_bSetColumnWidthsWhenLayingOut = false;
        uint32_t n = static_cast<uint32_t>(m_columns.size());
        if (n != 0) {
            // The available width is kept within 0..32,767 before the
            // division, so a wide page cannot wrap into a huge column.
            auto each = static_cast<int32_t>(AvailableTwips(maxWidthInches) / n);
            // With 6.5 inches and three columns each gets 9360 / 3 = 3120. These are displayed
            // widths, so any old scaling is divided out here and multiplied back in by the sync
            // that follows.
            for (uint32_t i = 0; i < n; ++i)
                DoSetColumnWidthEx(i, each, true);
            SyncCellWidthsWithGridCols();
        }
    }
    DoLayoutTable(false);
    SetInternalCallsAllowed(previous);
}

// The grid is kept only if it covers cols, has no gap or zero, and holds at least one width other
// than the placeholder. A single bad entry causes all columns to be derived again.
bool Table1::GridNeedsDerivation(uint32_t cols) const
{
    if (m_columns.empty() || m_columns.size() < cols)
        return true;
    bool allPlaceholder = true;
    for (const std::optional<int32_t>& entry : m_columns) {
        // A gap has no width of its own: derive it too.
        if (!entry || *entry == 0)
            return true;
        if (*entry != kPlaceholderColumnTwips)
            allPlaceholder = false;
    }
    return allPlaceholder;
}

// Fills in the grid if needed, then works out the scaling that fits it to the available width.
// With sync false the stored widths stay and only the scaling expresses the fit; with sync true
// the fit is written into grid, cells and backing.
void Table1::DoLayoutTable(bool sync)
{
    // Reset first, so that an earlier fit does not enter the widths derived and summed below.
    m_dDisplayColumnScaling = 1.0;
    uint32_t rows = GetRowCount();
    uint32_t cols = std::min(GetMaxColumnCount(), TableLimits::kMaxGridColumns);
    int64_t avail = AvailableTwips(m_luMaxTableWidth);
    if (GridNeedsDerivation(cols)) {
        ++m_gridDerivations;
        while (m_columns.size() < cols)
            m_columns.emplace_back(0);
        // Equal shares apply only if no cell has a width: 11,520 over four columns gives 2880
        // each. Otherwise the share is 0, which makes the loop below look for a width in the
        // cells.
        int64_t share = cols != 0 && AllCellsAutoWidth() ? avail / cols : 0;
        for (uint32_t c = 0; c < cols; ++c) {
            int64_t width = share;
            // Stops at the first row that gives a positive width, so upper rows take precedence.
            // Spanning cells are passed over, because their width does not say how it divides
            // among the columns.
            for (uint32_t r = 0; r < rows && width <= 0; ++r) {
                TableCell1* cell = GetCell(r, c);
                if (!cell || cell->GetColSpan() != 1 || !cell->GetWidthSpecified())
                    continue;
                if (cell->GetWidthIsPercentage()) {
                    // A fraction of the full table width, capped at 1: 0.25 of 8 inches gives
                    // 2880. Zero, negative or non-finite fractions count as no width, and the
                    // search goes on to the next row.
                    double fraction = cell->GetWidthPercentage();
                    width = std::isfinite(fraction) && fraction > 0
                        ? std::min<int64_t>(TableTwipsFromInches(std::min(fraction, 1.0) * m_luMaxTableWidth), 32767)
                        : 0;
                } else {
                    width = cell->GetWidthTWIPS();
                }
            }
            if (width <= 0)
                width = kDefaultColumnTwips;
            auto twips = static_cast<int32_t>(std::min<int64_t>(width, 32767));
            DoSetColumnWidth(c, twips);
            // Cells without a width of their own show the derived one.
            for (uint32_t r = 0; r < rows; ++r) {
                // Asks for the row's own cell without following merges, so a cell merged upwards
                // gets its displayed width too.
                TableCell1* cell = GetCellEx(r, c, false);
                if (cell && cell->GetColSpan() == 1 && !cell->GetWidthSpecified())
                    cell->SetDisplayedWidth(twips);
            }
        }
    }
    // A table with only absolute widths is shrunk but never stretched; any other is fitted both
    // ways. With 9360 available, a sum of 12,480 gives a scaling of 0.75 in both cases, while a
    // sum of 4680 gives 2.0, or stays at 1 if all widths are fixed.
    bool fixed = AllCellsFixedWidth();
    int64_t sum = 0;
    for (uint32_t c = 0; c < cols; ++c)
        sum += GetColumnWidthTWIPS(c);
    // No available width (or no grid) leaves the scaling at 1: a scaling of
    // 0 would make every later width division meaningless.
    if (sum > 0 && avail > 0 && ((fixed && sum > avail) || (!fixed && sum != avail)))
        m_dDisplayColumnScaling = static_cast<double>(avail) / static_cast<double>(sum);
    if (sync)
        SyncCellWidthsWithGridCols();
}

// Makes stored and displayed widths equal: 2880 at a scaling of 0.75 is stored as 2160 and the
// scaling becomes 1. Gaps are filled on the way, since they read as the default width. Running it
// again at a scaling of 1 leaves the grid unchanged.
void Table1::SyncCellWidthsWithGridCols()
{
    double scaling = m_dDisplayColumnScaling;
    // Saved and reset before the loops, so the same factor cannot be applied a second time to
    // widths already stored.
    m_dDisplayColumnScaling = 1.0;
    for (uint32_t c = 0; c < m_columns.size(); ++c) {
        int32_t stored = TruncateToTwips(scaling * GetColumnWidthTWIPSEx(c, false));
        SetColumnWidth_(c, stored);
        LowLevelSetGridCol(c, stored);
    }
    // Cells come after the whole grid, so a width computed over several columns does not mix old
    // and new entries.
    for (uint32_t r = 0; r < GetRowCount(); ++r) {
        TableRow1* row = GetRow(r);
        for (uint32_t i = 0; row && i < row->GetCellCount(); ++i) {
            TableCell1* cell = row->GetCellAt(i);
            if (!cell)
                continue;
            int32_t width = cell->CalculateWidthTWIPSEx(false);
            // A cell without a width of its own only has its displayed width updated and stays
            // unspecified. A percentage is always turned into an absolute width; an absolute width
            // is written only if it differs.
            if (!cell->GetWidthSpecified())
                cell->SetDisplayedWidth(width);
            else if (cell->GetWidthIsPercentage() || cell->GetWidthTWIPS() != width)
                cell->SetAbsoluteWidthTWIPS(width);
        }
    }
}

// True for a table with no cells, since nothing contradicts it. One unspecified or percentage
// width is enough for false.
bool Table1::AllCellsFixedWidth() const
{
    uint32_t cols = GetMaxColumnCount();
    for (uint32_t r = 0; r < GetRowCount(); ++r) {
        const TableRow1* row = GetRow(r);
        for (uint32_t c = 0; row && c < cols;) {
            TableCell1* cell = GetCell(r, c);
            if (cell && (!cell->GetWidthSpecified() || cell->GetWidthIsPercentage()))
                return false;
            // One look per cell of the row: skip the columns it spans.
            TableCell1* here = row->GetCell(c);
            // Jumps to the first column behind the cell: from column 1, a cell starting there with
            // a span of 3 moves on to column 4. The minimum of 1 guarantees progress even for a
            // span of 0.
            c += here ? std::max<uint32_t>(1, here->GetFirstCol() + here->GetColSpan() - c) : 1;
        }
    }
    return true;
}

// Not the opposite of AllCellsFixedWidth: a table with mixed widths fails both tests, and one
// without cells passes both.
bool Table1::AllCellsAutoWidth() const
{
    uint32_t cols = GetMaxColumnCount();
    for (uint32_t r = 0; r < GetRowCount(); ++r) {
        const TableRow1* row = GetRow(r);
        for (uint32_t c = 0; row && c < cols;) {
            TableCell1* cell = GetCell(r, c);
            if (cell && cell->GetWidthSpecified())
                return false;
            TableCell1* here = row->GetCell(c);
            c += here ? std::max<uint32_t>(1, here->GetFirstCol() + here->GetColSpan() - c) : 1;
        }
    }
    return true;
}

// ---- Text ----

Ref<String> Table1::GetTableText()
{
    std::u16string text;
    for (uint32_t r = 0; r < GetRowCount(); ++r) {
        if (TableRow1* row = GetRow(r))
            row->AppendText(text, false);
    }
    return String::Create(text);
}

// ---- Backing steps ----

void Table1::LowLevelInsertObjectContent(const DocumentPosition& position, RefPtr<Object>)
{
    DocumentContent* content = GetDocumentContent();
    uint32_t rows = GetRowCount();
    uint32_t columns = 0;
    for (uint32_t r = 0; r < rows; ++r)
        columns = std::max(columns, GetRow(r)->GetCellCount());
    // Without a backing, without cells, or past the limits for a new table, the backing table is
    // not created here and only the base step at the end runs.
    if (content && rows && columns && columns <= TableLimits::kMaxNewTableColumns
        && rows <= TableLimits::kMaxNewTableRows && (GetDOCBacking() || GetDOCXModifier())) {
        // The backing table starts as a full rectangle as wide as the longest row. The loop below
        // then trims it and replays the height, widths, spans, shading and merges that the tree
        // already holds.
        content->LowLevelCreateTableFixup(*this, content->LowLevelCreateTable(this, position, columns, rows), nullptr);
        for (uint32_t r = 0; r < rows; ++r) {
            TableRow1& row = *GetRow(r);
            // Surplus cells go from the right, so the remaining indices stay valid. With three
            // columns and a row of one cell, cells 2 and 1 are deleted. This comes before the cell
            // settings, which address cells by index.
            for (uint32_t c = columns; c-- > row.GetCellCount();)
                LowLevelDeleteCell(r, c);
            if (row.GetHeightSpecified())
                LowLevelSetRowHeight(r, true, row.GetHeight(), row.GetHeightExact());
            for (uint32_t c = 0; c < row.GetCellCount(); ++c) {
                TableCell1& cell = *row.GetCellAt(c);
                if (cell.GetWidthSpecified())
                    LowLevelSetCellWidth(
                        r, c, true, cell.GetWidthIsPercentage(), cell.GetWidthTWIPS(), cell.GetWidthPercentage());
                if (cell.GetColSpan() > 1)
                    LowLevelSetColSpan(r, c, cell.GetColSpan());
                if (DocumentShading* shading = cell.GetBackgroundShading_())
                    LowLevelSetCellShading(r, c, shading);
                // Tested before the row span, so that only the top cell of a merge is marked as
                // its first.
                if (cell.ContinuesCellAbove())
                    LowLevelSetCellVerticalMerge(r, c, true, false);
                else if (cell.GetRowSpan() > 1)
                    LowLevelSetCellVerticalMerge(r, c, true, true);
            }
        }
    }
    BaseChildObject1::LowLevelInsertObjectContent(position, nullptr);
}

// A DOC backing takes precedence and finds the table by offset and nesting level; the DOCX
// modifier finds it by its document object. Only the DOCX branch can return an object, which
// LowLevelCreateRowFixup then links to the row.
RefPtr<Object> Table1::LowLevelInsertRow(uint32_t row, uint32_t cellCount)
{
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        doc->InsertTableRow(GetDOCOffset(), GetTableLevel(), row, cellCount);
        return nullptr;
    }
    DocumentModifier* modifier = GetDOCXModifier();
    return modifier ? modifier->InsertTableRow(m_pDOCXDocumentObject_.get(), row, cellCount) : nullptr;
}

void Table1::LowLevelDeleteRow(uint32_t row)
{
    if (DocumentDOCBacking* doc = GetDOCBacking())
        doc->DeleteTableRow(GetDOCOffset(), GetTableLevel(), row);
    else if (DocumentModifier* modifier = GetDOCXModifier())
        modifier->DeleteTableRow(m_pDOCXDocumentObject_.get(), row);
}

// As with rows, null is returned for a DOC backing or when there is no modifier, so a caller must
// be ready to have nothing to link.
RefPtr<Object> Table1::LowLevelInsertCell(uint32_t row, uint32_t cell)
{
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        doc->InsertTableCell(GetDOCOffset(), GetTableLevel(), row, cell);
        return nullptr;
    }
    DocumentModifier* modifier = GetDOCXModifier();
    return modifier ? modifier->InsertTableCell(m_pDOCXDocumentObject_.get(), row, cell) : nullptr;
}

void Table1::LowLevelDeleteCell(uint32_t row, uint32_t cell)
{
    if (DocumentDOCBacking* doc = GetDOCBacking())
        doc->DeleteTableCell(GetDOCOffset(), GetTableLevel(), row, cell);
    else if (DocumentModifier* modifier = GetDOCXModifier())
        modifier->DeleteTableCell(m_pDOCXDocumentObject_.get(), row, cell);
}

void Table1::LowLevelSetGridCol(uint32_t col, int32_t twips)
{
    if (DocumentDOCBacking* doc = GetDOCBacking())
        doc->SetTableGridCol(GetDOCOffset(), GetTableLevel(), col, twips);
    else if (DocumentModifier* modifier = GetDOCXModifier())
        modifier->SetTableGridCol(m_pDOCXDocumentObject_.get(), col, twips);
}

void Table1::LowLevelInsertGridCol(uint32_t col, int32_t twips)
{
    if (DocumentDOCBacking* doc = GetDOCBacking())
        doc->InsertTableGridCol(GetDOCOffset(), GetTableLevel(), col, twips);
    else if (DocumentModifier* modifier = GetDOCXModifier())
        modifier->InsertTableGridCol(m_pDOCXDocumentObject_.get(), col, twips);
}

void Table1::LowLevelDeleteGridCol(uint32_t col)
{
    if (DocumentDOCBacking* doc = GetDOCBacking())
        doc->DeleteTableGridCol(GetDOCOffset(), GetTableLevel(), col);
    else if (DocumentModifier* modifier = GetDOCXModifier())
        modifier->DeleteTableGridCol(m_pDOCXDocumentObject_.get(), col);
}

void Table1::LowLevelSetCellWidth(
    uint32_t row, uint32_t cell, bool specified, bool isPercentage, int32_t twips, double fraction)
{
    if (DocumentDOCBacking* doc = GetDOCBacking())
        doc->SetTableCellWidth(GetDOCOffset(), GetTableLevel(), row, cell, specified, isPercentage, twips, fraction);
    else if (DocumentModifier* modifier = GetDOCXModifier())
        modifier->SetTableCellWidth(m_pDOCXDocumentObject_.get(), row, cell, specified, isPercentage, twips, fraction);
}

void Table1::LowLevelSetCellDisplayedWidth(uint32_t row, uint32_t cell, int32_t twips)
{
    // Only a DOC row records the width it shows.
    if (DocumentDOCBacking* doc = GetDOCBacking())
        doc->SetTableCellDisplayedWidth(GetDOCOffset(), GetTableLevel(), row, cell, twips);
}

void Table1::LowLevelSetColSpan(uint32_t row, uint32_t cell, uint32_t span)
{
    if (DocumentDOCBacking* doc = GetDOCBacking())
        doc->SetTableCellColSpan(GetDOCOffset(), GetTableLevel(), row, cell, span);
    else if (DocumentModifier* modifier = GetDOCXModifier())
        modifier->SetTableCellColSpan(m_pDOCXDocumentObject_.get(), row, cell, span);
}

void Table1::LowLevelSetRowHeight(uint32_t row, bool specified, double inches, bool exact)
{
    if (DocumentDOCBacking* doc = GetDOCBacking())
        doc->SetTableRowHeight(GetDOCOffset(), GetTableLevel(), row, specified, inches, exact);
    else if (DocumentModifier* modifier = GetDOCXModifier())
        modifier->SetTableRowHeight(m_pDOCXDocumentObject_.get(), row, specified, inches, exact);
}

void Table1::LowLevelSetRowHeader(uint32_t row, bool on)
{
    if (DocumentDOCBacking* doc = GetDOCBacking())
        doc->SetTableRowHeader(GetDOCOffset(), GetTableLevel(), row, on);
    else if (DocumentModifier* modifier = GetDOCXModifier())
        modifier->SetTableRowHeader(m_pDOCXDocumentObject_.get(), row, on);
}

// Only a DOC backing is told; with a DOCX modifier the call changes nothing.
void Table1::LowLevelSetCellVerticalMerge(uint32_t row, uint32_t cell, bool merged, bool first)
{
    if (DocumentDOCBacking* doc = GetDOCBacking())
        doc->SetTableCellVerticalMerge(GetDOCOffset(), GetTableLevel(), row, cell, merged, first);
}

void Table1::LowLevelSetCellShading(uint32_t row, uint32_t cell, const DocumentShading* shading)
{
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        doc->SetTableCellBackgroundShading(GetDOCOffset(), GetTableLevel(), row, cell, shading);
        return;
    }
    DocumentModifier* modifier = GetDOCXModifier();
    if (!modifier)
        return;
    // The DOC call above accepts null shading directly, but for DOCX removal is a separate call,
    // made before the colours are read from the object.
    if (!shading) {
        modifier->ClearTableCellBackgroundShading(m_pDOCXDocumentObject_.get(), row, cell);
        return;
    }
    KelmoColor* foreground = shading->GetForegroundColor();
    KelmoColor* background = shading->GetBackgroundColor();
    // A missing colour is passed as automatic together with a fixed fallback value, so shading
    // that lacks one or both colours can still be written.
    modifier->SetTableCellBackgroundShading(m_pDOCXDocumentObject_.get(), row, cell,
        foreground ? foreground->GetColor_() : 0x000000FF, background ? background->GetColor_() : 0xFFFFFF00,
        foreground ? foreground->GetIsAuto() : true, background ? background->GetIsAuto() : true,
        shading->GetShadingType());
}

// ---- Node ----

void Table1::Copy_(BaseChildObject1& destination, const CopyParams* params)
{
    // The base part is copied whatever the destination is. The table fields follow only for
    // another Table1; copying onto itself stops here.
    DocumentObject1::Copy_(destination, params);
    auto* table = dynamic_cast<Table1*>(&destination);
    if (!table || table == this)
        return;
    table->m_bSetColumnWidthsWhenLayingOut = m_bSetColumnWidthsWhenLayingOut;
    table->m_dDisplayColumnScaling = m_dDisplayColumnScaling;
    // Grid, scaling, maximum width and the equal-share flag are copied together, so the copy shows
    // the same column widths without a new layout.
    table->m_columns = m_columns;
    table->m_luMaxTableWidth = m_luMaxTableWidth;
    // Each copy keeps the table's style and belongs to the new table.
    auto copied = [table](const RefPtr<DocumentTableProperties>& source) -> RefPtr<DocumentTableProperties> {
        if (!source)
            return nullptr;
        Ref<DocumentTableProperties> properties = source->Clone();
        properties->SetParentNamedStyle(source->GetParentNamedStyle());
        properties->SetOwner(table);
        return properties;
    };
    table->m_pTableProperties = copied(m_pTableProperties);
    table->m_pFormerTableProperties = copied(m_pFormerTableProperties);
}

RefPtr<BaseChildObject1> Table1::newPlaceholderImpl()
{
    return Table1Placeholder::Create();
}

// The caller passes in the backings instead of having them looked up here. The DOC call also takes
// the row count, while the DOCX call works on the table's document object alone.
void Table1::LowLevelSetRTLOne(bool value, DocumentDOCBacking* doc, DocumentModifier* modifier)
{
    if (doc) {
        doc->SetTableRTL(GetDOCOffset(), GetTableLevel(), GetRowCount(), value);
        return;
    }
    if (modifier)
        modifier->SetTableRTL(m_pDOCXDocumentObject_.get(), value);
}

} // namespace kelmo
