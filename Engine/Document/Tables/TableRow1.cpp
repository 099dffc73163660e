/*
 * Edits of one table row run in two layers. An entry such as CreateCell or SetHeight checks its
 * input, opens a TableEditScope and registers an undo action; a Do worker then changes the model,
 * passes the change to the table's backing and marks the row dirty. Cells are found by grid column
 * through first columns laid out from the spans by SyncFirstCols, so it must run after cells come
 * or go. Merging answers a record that UndoMergeCells needs to rebuild the row. Write, Read and
 * GetLength depend on one shared byte layout.
 */
#include "Engine/Document/Tables/TableRow1.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Document/Tree/CopyParams.h"
#include "Engine/Document/Undo/DocTableUndoActions.h"
#include "Engine/Document/Tree/Placeholders.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableEditScope.h"
#include "Engine/Document/Tables/TableLimits.h"
#include "Engine/DocumentBase/DocumentModifier.h"

#include <cmath>

namespace kelmo {

// ---- Cells ----

TableCell1* TableRow1::GetCellAt(uint32_t index) const
{
    // Only cell children count: a placeholder or a stray node is no cell.
    BaseChildObject1* child = index < GetCellCount() ? GetChildSlot(index) : nullptr;
    return child && child->IsKind(NodeKind::TableCell) ? static_cast<TableCell1*>(child) : nullptr;
}

// The sum runs in 64 bits and is cut to 32 only at the end, so large spans cannot wrap it to a
// small count. Slots that hold no cell add nothing.
uint32_t TableRow1::GetColumnCount() const
{
    uint64_t sum = 0;
    for (uint32_t i = 0; i < GetCellCount(); ++i) {
        if (TableCell1* cell = GetCellAt(i))
            sum += cell->GetColSpan();
    }
    return Saturate(sum);
}

uint32_t TableRow1::GetCellIndex(uint32_t col) const
{
    // The cells' first columns (kept by SyncFirstCols) find the cell by
    // halving: asking every cell of a wide row would walk the row each time.
    // A stray node or first columns out of step fall back to the walk.
    const uint32_t count = GetCellCount();
    if (count > 8) {
        // Nine cells of span 2 start at columns 0, 2, 4 up to 16. For col 5 the middle is 4
        // (starts at 8, too far), then 2 (starts at 4, fits), then 3 (starts at 6, too far), which
        // leaves lo at 2.
        uint32_t lo = 0, hi = count;
        bool sound = true;
        while (sound && hi - lo > 1) {
            const uint32_t mid = lo + (hi - lo) / 2;
            TableCell1* cell = GetCellAt(mid);
            sound = cell != nullptr;
            if (sound && cell->GetFirstCol() <= col)
                lo = mid;
            else
                hi = mid;
        }
        TableCell1* found = sound ? GetCellAt(lo) : nullptr;
        TableCell1* next = lo + 1 < count ? GetCellAt(lo + 1) : nullptr;
        const uint64_t end = found ? uint64_t(found->GetFirstCol()) + found->GetColSpan() : 0;
        // The result counts only if it agrees with its neighbour: the next cell must start exactly
        // where this one ends, and cell 0 must start at 0. The test against col is needed because
        // the loop never looks at cell 0.
        if (found && found->GetFirstCol() <= col && (lo > 0 || found->GetFirstCol() == 0)
            && (lo + 1 < count ? next && next->GetFirstCol() == end : true)) {
            if (col < end)
                return lo;
            // Beyond the last cell's end there is nothing to find, so the walk is spared.
            if (lo + 1 == count)
                return kNoCell;
        }
    }
    uint64_t first = 0;
    for (uint32_t i = 0; i < GetCellCount(); ++i) {
        TableCell1* cell = GetCellAt(i);
        // In the walk a slot without a cell takes up one column, and a col that falls on it
        // answers kNoCell.
        uint32_t span = cell ? cell->GetColSpan() : 1;
        if (col >= first && col < first + span)
            return cell ? i : kNoCell;
        first += span;
    }
    return kNoCell;
}

TableCell1* TableRow1::GetCell(uint32_t col) const
{
    uint32_t index = GetCellIndex(col);
    return index == kNoCell ? nullptr : GetCellAt(index);
}

// Lays the cells out from column 0 by their spans: spans 1, 3 and 2 give first columns 0, 1 and 4.
// GetCellIndex halves over these values, so they must be renewed whenever the cells of the row
// change.
void TableRow1::SyncFirstCols()
{
    uint64_t first = 0;
    for (uint32_t i = 0; i < GetCellCount(); ++i) {
        TableCell1* cell = GetCellAt(i);
        if (!cell)
            continue;
        cell->SetFirstCol_(Saturate(first));
        first += cell->GetColSpan();
    }
}

TableCell1* TableRow1::NewCell(uint32_t index)
{
    Ref<TableCell1> cell = TableCell1::Create();
    // Taken before the move below, which gives the reference away to the row.
    TableCell1* raw = cell.get();
    AddObject_(std::move(cell), index);
    SyncFirstCols();
    return raw;
}

Table1* TableRow1::GetTable() const
{
    BaseChildObject1* parent = GetParent();
    return parent && parent->IsTable() ? static_cast<Table1*>(parent) : nullptr;
}

uint32_t TableRow1::GetRowIndex() const
{
    // A row outside a table counts as having no index, whatever its place in another parent.
    int32_t index = GetTable() ? GetIndexInParent() : -1;
    return index < 0 ? kNoCell : static_cast<uint32_t>(index);
}

// The limit is tested before the scope opens, so a full row answers null without starting an undo
// step.
TableCell1* TableRow1::CreateCell(uint32_t index)
{
    if (GetCellCount() >= TableLimits::kMaxCellsPerRow)
        return nullptr;
    TableEditScope scope(*this, u"Insert Cell");
    // Clamped before the undo action is made, so the action holds the index the cell really gets
    // and not a larger one that merely means the end.
    index = std::min(index, GetCellCount());
    if (scope.UndoOn())
        scope.Register(DocCreateCellUndoAction::Create(scope.GetDocument(), *this, index).get());
    return DoCreateCell(index);
}

TableCell1* TableRow1::DoCreateCell(uint32_t index)
{
    // Tested again because this worker can also be called without CreateCell.
    if (GetCellCount() >= TableLimits::kMaxCellsPerRow)
        return nullptr;
    index = std::min(index, GetCellCount());
    TableCell1* cell = NewCell(index);
    cell->NewParagraph(0);
    if (Table1* table = GetTable()) {
        // The model already holds the new cell at this point, so the backing is given the same row
        // and cell index.
        RefPtr<Object> backing = table->LowLevelInsertCell(GetRowIndex(), index);
        LowLevelCellWidthsFixup();
        // A DOCX backing cell becomes the cell's container element, and its
        // paragraph the new cell's first paragraph.
        DocumentModifier* modifier = GetDOCXModifier();
        if (backing && !table->HasDOCBacking() && modifier) {
            RefPtr<Object> paragraph;
            if (Object* row = GetDOCXTableRow()) {
                std::vector<DocumentModifier::CellElements> cells = modifier->GetTableRowCells(row);
                if (index < cells.size())
                    paragraph = cells[index].paragraph;
            }
            // The link is made even when no paragraph was found above; the paragraph is then null.
            TableCell1::LinkDOCXCell(*cell, std::move(backing), std::move(paragraph));
        }
    }
    SetDirty(true, true);
    ContentLengthChanged(cell->GetGlyphOffset(), cell->GetGlyphLength(), false, false);
    return cell;
}

void TableRow1::DeleteCell(uint32_t index)
{
    TableCell1* cell = GetCellAt(index);
    if (!cell)
        return;
    TableEditScope scope(*this, u"Delete Cell");
    // The action is made while the cell is still in the row, and is handed the cell itself as well
    // as its index.
    if (scope.UndoOn())
        scope.Register(DocDeleteCellUndoAction::Create(scope.GetDocument(), *this, index, *cell).get());
    DoDeleteCell(index);
}

RefPtr<TableCell1> TableRow1::DoDeleteCell(uint32_t index)
{
    TableCell1* cell = GetCellAt(index);
    if (!cell)
        return nullptr;
    // Removal takes the cell out of its parent, so this reference keeps it alive for the caller.
    // DoMergeCells relies on getting the cell out whole, to be put back later.
    Ref<TableCell1> kept(*cell);
    cell->RemoveObjectFromParent(true);
    SyncFirstCols();
    if (Table1* table = GetTable()) {
        table->LowLevelDeleteCell(GetRowIndex(), index);
        LowLevelCellWidthsFixup();
    }
    SetDirty(true, true);
    return kept;
}

void TableRow1::DoRestoreCell(Ref<TableCell1> cell, uint32_t index)
{
    // Cells may have gone since the index was noted; one beyond the end now appends.
    index = std::min(index, GetCellCount());
    TableCell1* raw = cell.get();
    AddObject_(std::move(cell), index);
    SyncFirstCols();
    if (Table1* table = GetTable()) {
        uint32_t row = GetRowIndex();
        table->LowLevelInsertCell(row, index);
        // The backing cell is inserted anew and knows nothing of the old one, so its width is
        // written again, followed by the span if it is not 1 and the shading if there is one.
        table->LowLevelSetCellWidth(row, index, raw->GetWidthSpecified(), raw->GetWidthIsPercentage(),
            raw->GetWidthTWIPS(), raw->GetWidthPercentage());
        if (raw->GetColSpan() != 1)
            table->LowLevelSetColSpan(row, index, raw->GetColSpan());
        if (raw->GetBackgroundShading_())
            table->LowLevelSetCellShading(row, index, raw->GetBackgroundShading_());
        LowLevelCellWidthsFixup();
    }
    SetDirty(true, true);
    ContentLengthChanged(raw->GetGlyphOffset(), raw->GetGlyphLength(), false, false);
}

// Inserting or deleting one cell shifts the others, so the width of each cell in the row is
// written again at its present index. Without a DOC backing this does nothing.
void TableRow1::LowLevelCellWidthsFixup()
{
    Table1* table = GetTable();
    if (!table || !table->HasDOCBacking())
        return;
    uint32_t row = GetRowIndex();
    for (uint32_t i = 0; i < GetCellCount(); ++i) {
        TableCell1* cell = GetCellAt(i);
        if (!cell)
            continue;
        bool percentage = cell->GetWidthIsPercentage();
        // Only the form in use carries a value; the other is passed as 0.
        table->LowLevelSetCellWidth(row, i, cell->GetWidthSpecified(), percentage,
            percentage ? 0 : cell->GetWidthTWIPS(), percentage ? cell->GetWidthPercentage() : 0);
    }
}

void TableRow1::SplitCells(uint32_t index, uint32_t count)
{
    TableCell1* cell = GetCellAt(index);
    // Splitting adds count - 1 cells, and they must all fit: in a row of 4094 cells a split into 4
    // asks for 3 where 2 are left, and is refused whole.
    if (count < 2 || !cell || count - 1 > TableLimits::kMaxCellsPerRow - GetCellCount())
        return;
    TableEditScope scope(*this, u"Split Cells");
    Ref<TableCell1> split(*cell);
    // An unspecified cell is split by its computed width, so the parts keep
    // the room the cell had instead of getting widths of 0.
    bool percentage = split->GetWidthSpecified() && split->GetWidthIsPercentage();
    double fraction = split->GetWidthPercentage() / count;
    // Whole twips only: 1000 twips split in 3 gives 333 to each part, and the odd twip is dropped.
    int32_t twips = static_cast<int32_t>(
        static_cast<uint32_t>(split->GetWidthSpecified() ? split->GetWidthTWIPS() : split->CalculateWidthTWIPSEx(false))
        / count);
    if (percentage)
        split->SetPercentageWidth(fraction);
    else
        split->SetAbsoluteWidthTWIPS(twips);
    for (uint32_t i = 1; i < count; ++i) {
        // Looked up in each round, since every new cell goes in front of the split cell and pushes
        // it right. A cell at index 2 split in 3 gets new cells at 2 and 3 and ends up at 4.
        uint32_t at = static_cast<uint32_t>(std::max(0, GetObjectIndex(split.get())));
        TableCell1* added = CreateCell(at);
        if (!added)
            break;
        if (percentage)
            added->SetPercentageWidth(fraction);
        else
            added->SetAbsoluteWidthTWIPS(twips);
    }
}

void TableRow1::MergeCells(uint32_t index, uint32_t count)
{
    // The count is compared with what is left after index, not added to it: 3 + 0xFFFFFFFF would
    // wrap to 2 and pass.
    if (count < 2 || index >= GetCellCount() || count > GetCellCount() - index)
        return;
    TableEditScope scope(*this, u"Merge Cells");
    RefPtr<DocMergeCellsUndoAction> action;
    if (scope.UndoOn()) {
        action = DocMergeCellsUndoAction::Create(scope.GetDocument(), *this, index, count);
        scope.Register(action.get());
    }
    MergeRecord record = DoMergeCells(index, count);
    // What the merge moved is known only afterwards, so the action registered before it is
    // completed here. Without the record it could not be undone.
    if (action)
        action->SetRecord(std::move(record));
}

// A refused merge answers an empty record. Once first is known to be a cell, index lies inside the
// row, so the subtraction cannot wrap.
TableRow1::MergeRecord TableRow1::DoMergeCells(uint32_t index, uint32_t count)
{
    MergeRecord record;
    TableCell1* first = GetCellAt(index);
    if (count < 2 || !first || count > GetCellCount() - index)
        return record;
    Ref<TableCell1> keep(*first);
    // Blocks from this number on came from the merged cells, which is how the undo tells them from
    // the first cell's own.
    record.firstBlocks = keep->GetChildSlotCount();
    record.span = keep->GetColSpan();
    record.widthSpecified = keep->GetWidthSpecified();
    record.widthIsPercentage = keep->GetWidthIsPercentage();
    record.twips = keep->GetWidthTWIPS();
    record.fraction = keep->GetWidthPercentage();
    // Spans and widths are summed before any cell goes: removing one moves
    // the first grid columns of the cells after it.
    uint64_t span = 0;
    int64_t width = 0;
    double fraction = 0;
    for (uint32_t n = 0; n < count; ++n) {
        if (TableCell1* cell = GetCellAt(index + n)) {
            span += cell->GetColSpan();
            // The calculated width is used so that cells without a specified width add their room
            // too.
            width += cell->CalculateWidthTWIPSEx(false);
            fraction += cell->GetWidthPercentage();
        }
    }
    // The content of the merged cells goes to the end of the first cell, in
    // order: the cells are taken from the first after it on.
    std::vector<MergeRecord::Removed> removed;
    for (uint32_t n = 1; n < count; ++n) {
        TableCell1* cell = GetCellAt(index + 1);
        if (!cell)
            break;
        Ref<TableCell1> taken(*cell);
        uint32_t blocks = 0;
        // An empty cell has only its placeholder paragraph: nothing moves.
        bool empty = taken->GetGlyphLength() <= 1 && taken->GetChildSlotCount() <= 1;
        if (!empty) {
            while (taken->GetChildSlotCount() > 0) {
                // Taking the front block and appending it keeps the blocks in reading order.
                RefPtr<BaseChildObject1> block = taken->RemoveObject(0);
                keep->AddObject_(std::move(block), BaseChildObject1::kAppend);
                ++blocks;
            }
        }
        // The index noted is the one before the merge, while the deletion always hits index + 1,
        // because each removal moves the next cell there. The entries therefore stand in rising
        // order of index.
        removed.push_back({ index + n, taken, blocks });
        DoDeleteCell(index + 1);
    }
    keep->ClearCache();
    // The first cell takes the room of all: their spans, and their width in
    // the form it had.
    keep->DoSetColSpan(static_cast<uint32_t>(std::min<uint64_t>(span, TableLimits::kMaxColSpan)));
    // Cells of 2000 and 3000 twips with spans 1 and 2 become one of 5000 twips and span 3.
    // Fractions of 0.6 and 0.5 stop at 1.0, and twips stop at 32767. A first cell without a
    // specified width stays without one.
    if (record.widthSpecified && record.widthIsPercentage)
        keep->DoSetWidth(true, true, 0, std::min(fraction, 1.0));
    else if (record.widthSpecified)
        keep->DoSetWidth(true, false, static_cast<int32_t>(std::min<int64_t>(width, 32767)), 0);
    record.removed = std::move(removed);
    return record;
}

// Reverses DoMergeCells in three steps: blocks return to their cells, the cells return to the row,
// and the first cell gets its old span and width. If it had 2 blocks and the others gave 1 and 3,
// the last cell takes 3 of the 6 off the end, the other takes 1, and 2 remain.
void TableRow1::UndoMergeCells(uint32_t index, const MergeRecord& record)
{
    TableCell1* first = GetCellAt(index);
    if (!first)
        return;
    Ref<TableCell1> keep(*first);
    // Blocks go back from the last cell's on, each cell taking its own off
    // the end of the first cell.
    for (size_t i = record.removed.size(); i-- > 0;) {
        const MergeRecord::Removed& entry = record.removed[i];
        std::vector<RefPtr<BaseChildObject1>> blocks;
        // The second test stops at the first cell's own blocks, even if fewer than recorded are
        // left.
        for (uint32_t n = 0; n < entry.blocks && keep->GetChildSlotCount() > record.firstBlocks; ++n)
            blocks.push_back(keep->RemoveObject(keep->GetChildSlotCount() - 1));
        // The blocks were collected from the end backwards, so walking the list backwards restores
        // their order.
        for (size_t b = blocks.size(); b-- > 0;)
            entry.cell->AddObject_(std::move(blocks[b]), BaseChildObject1::kAppend);
    }
    keep->ClearCache();
    // Here the entries go forward, lowest index first: every cell before an entry's place is back
    // by then, so each lands at its old index.
    for (const MergeRecord::Removed& entry : record.removed)
        DoRestoreCell(entry.cell, entry.index);
    keep->DoSetColSpan(record.span);
    keep->DoSetWidth(record.widthSpecified, record.widthIsPercentage, record.twips, record.fraction);
    ClearCache();
}

// ---- Height ----

void TableRow1::SetHeight(double inches, bool exact)
{
    // Zero passes, and counts as a specified height.
    if (!std::isfinite(inches) || inches < 0)
        return;
    TableEditScope scope(*this, nullptr);
    if (scope.UndoOn())
        scope.Register(DocSetRowHeightUndoAction::Create(scope.GetDocument(), *this, exact, inches).get());
    DoSetHeight(true, inches, exact);
}

void TableRow1::UnspecifyHeight()
{
    // Leaving early keeps a call that changes nothing from adding an undo step.
    if (!m_bHeightSpecified)
        return;
    TableEditScope scope(*this, nullptr);
    if (scope.UndoOn())
        scope.Register(DocUnspecifyRowHeightUndoAction::Create(scope.GetDocument(), *this).get());
    DoSetHeight(false, 0, false);
}

void TableRow1::SetRepeatsAsHeader(bool on)
{
    if (m_bRepeatsAsHeader == on)
        return;
    TableEditScope scope(*this, nullptr);
    if (scope.UndoOn())
        scope.Register(DocSetRowHeaderUndoAction::Create(scope.GetDocument(), *this, on).get());
    DoSetRepeatsAsHeader(on);
}

// Field, backing, then dirty mark; no undo action is registered here. A row without a table
// changes in the model only.
void TableRow1::DoSetRepeatsAsHeader(bool on)
{
    SetRepeatsAsHeader_(on);
    if (Table1* table = GetTable())
        table->LowLevelSetRowHeader(GetRowIndex(), on);
    SetDirty(true, true);
}

void TableRow1::DoSetHeight(bool specified, double inches, bool exact)
{
    SetHeight_(specified, inches, exact);
    if (Table1* table = GetTable())
        table->LowLevelSetRowHeight(GetRowIndex(), specified, inches, exact);
    SetDirty(true, true);
}

// ---- Row-wide formatting ----

template <typename Apply> void TableRow1::ForEachCellInGroup(const char16_t* groupName, Apply apply)
{
    // The scope lives until the loop is done, so the edits of all the cells fall inside it.
    TableEditScope scope(*this, groupName);
    for (uint32_t i = 0; i < GetCellCount(); ++i) {
        if (TableCell1* cell = GetCellAt(i))
            apply(*cell);
    }
}

void TableRow1::SetTextCharacterStyle(const CharacterStyle& style)
{
    ForEachCellInGroup(u"Set Row Text Style", [&](TableCell1& cell) { cell.SetTextCharacterStyle(style); });
}

void TableRow1::SetTextBold(bool on)
{
    ForEachCellInGroup(u"Set Row Text Bold", [&](TableCell1& cell) { cell.SetTextBold(on); });
}

void TableRow1::SetTextItalic(bool on)
{
    ForEachCellInGroup(u"Set Row Text Italic", [&](TableCell1& cell) { cell.SetTextItalic(on); });
}

void TableRow1::SetTextUnderline(int32_t kind)
{
    ForEachCellInGroup(u"Set Row Text Underline", [&](TableCell1& cell) { cell.SetTextUnderline(kind); });
}

void TableRow1::SetTextStrikethrough(bool on)
{
    ForEachCellInGroup(u"Set Row Text Strikethrough", [&](TableCell1& cell) { cell.SetTextStrikethrough(on); });
}

void TableRow1::SetTextColor(uint32_t hostColor)
{
    // The former setting is kept and put back rather than simply cleared, so a caller that had
    // already allowed internal calls still has them afterwards.
    bool previous = SetInternalCallsAllowed(true);
    SetTextColor_(ColorTransformHelper::ClientColorToRGBA(hostColor));
    SetInternalCallsAllowed(previous);
}

void TableRow1::SetTextColor_(uint32_t rgba)
{
    // Takes a colour already in RGBA; converting a host colour is left to SetTextColor.
    ForEachCellInGroup(u"Set Row Text Color", [&](TableCell1& cell) { cell.SetTextColor_(rgba); });
}

void TableRow1::SetTextFontSize(double points)
{
    ForEachCellInGroup(u"Set Row Text Font Size", [&](TableCell1& cell) { cell.SetTextFontSize(points); });
}

void TableRow1::SetTextFontName(const String* name)
{
    ForEachCellInGroup(u"Set Row Text Font Name", [&](TableCell1& cell) { cell.SetTextFontName(name); });
}

void TableRow1::SetBackgroundColor(uint32_t hostColor)
{
    bool previous = SetInternalCallsAllowed(true);
    Ref<DocumentShading> shading
        = DocumentShading::Create(0x000000FF, ColorTransformHelper::ClientColorToRGBA(hostColor), true, false, 0);
    SetBackgroundShading(*shading);
    SetInternalCallsAllowed(previous);
}

void TableRow1::SetBackgroundShading(const DocumentShading& shading)
{
    // Each cell through its worker and its own undo action, so the row's
    // shading reaches the backing and the group undoes it.
    ForEachCellInGroup(u"Set Row Background Shading", [&](TableCell1& cell) {
        TableEditScope cellScope(cell, nullptr);
        Ref<DocumentShading> own = shading.Clone();
        if (cellScope.UndoOn())
            cellScope.Register(
                DocSetBackgroundShadingUndoAction::Create(cellScope.GetDocument(), cell, own.get()).get());
        // The cell gets the clone made for it, so no two cells share a shading object with each
        // other or with the caller.
        cell.DoSetBackgroundShading(own.get());
    });
}

// ---- Text ----

void TableRow1::AppendText(std::u16string& text, bool flag)
{
    for (uint32_t i = 0; i < GetCellCount(); ++i) {
        if (TableCell1* cell = GetCellAt(i))
            cell->AppendText(text, flag);
    }
    Table1* table = GetTable();
    // In a table of 3 rows, rows 0 and 1 get the break and row 2 does not. A row outside a table
    // gets none.
    if (table && GetIndexInParent() + 1 < static_cast<int32_t>(table->GetRowCount()))
        text += u"\r\n";
}

bool TableRow1::GetOwnCharacterAtOffset(uint32_t offset, char16_t* unit)
{
    // The row's end glyph is the last before this offset. If the row ends at 16, offset 15 answers
    // character 7, while 14 answers false and leaves unit untouched. The test for 0 keeps after -
    // 1 from wrapping.
    uint32_t after = GetGlyphOffsetAfterObject();
    if (after == 0 || offset < after - 1)
        return false;
    *unit = 7;
    return true;
}

// ---- Node form and copy ----

void TableRow1::Copy_(BaseChildObject1& destination, const CopyParams* params)
{
    BaseChildObject1::Copy_(destination, params);
    auto* row = dynamic_cast<TableRow1*>(&destination);
    // Copying a row onto itself must stop here, or the reset below would destroy the very former
    // row it is about to copy.
    if (!row || row == this)
        return;
    row->SetHeight_(m_bHeightSpecified, m_height, m_bHeightExact);
    // Cloned, so a later change to the copy's properties does not reach this row.
    row->m_pTableRowProperties
        = m_pTableRowProperties ? RefPtr<DocumentTableRowProperties>(m_pTableRowProperties->Clone()) : nullptr;
    row->m_pFormerRow.reset();
    if (m_pFormerRow) {
        // Copying the struct copies only the pointer to the properties, so they are cloned right
        // after.
        row->m_pFormerRow = std::make_unique<FormerRow>(*m_pFormerRow);
        if (m_pFormerRow->properties)
            row->m_pFormerRow->properties = m_pFormerRow->properties->Clone();
    }
}

uint32_t TableRow1::GetLength(DocSerializeHelper& context)
{
    // The 10 bytes are those Write adds after the base part: one for the specified flag, eight for
    // the height and one for the exact flag. A field added there must be counted here.
    return Saturate(static_cast<uint64_t>(BaseChildObject1::GetLength(context)) + 10);
}

bool TableRow1::Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context)
{
    // Read takes the fields in this same order, and the first write that fails ends the chain.
    return BaseChildObject1::Write(stream, context) && MobileHelperBinary::WriteByte(&stream, m_bHeightSpecified)
        && MobileHelperBinary::WriteDouble(&stream, m_height) && MobileHelperBinary::WriteByte(&stream, m_bHeightExact);
}

bool TableRow1::Read(BaseBinaryInputStream& stream, DocSerializeHelper& context)
{
    // Read into locals first, so a short stream or a foreign child leaves the row's height fields
    // as they were.
    uint8_t specified = 0;
    double height = 0;
    uint8_t exact = 0;
    if (!BaseChildObject1::Read(stream, context) || !MobileHelperBinary::ReadByte(&stream, &specified)
        || !MobileHelperBinary::ReadDouble(&stream, &height) || !MobileHelperBinary::ReadByte(&stream, &exact))
        return false;
    // Only cells belong in a row.
    for (uint32_t i = 0; i < GetChildSlotCount(); ++i) {
        BaseChildObject1* child = GetChildSlot(i);
        // An empty slot is let through; a child of another kind fails the whole read.
        if (child && !child->IsKind(NodeKind::TableCell))
            return false;
    }
    SetHeight_(specified != 0, height, exact != 0);
    // The cells have just arrived, so their first columns are worked out from their spans.
    SyncFirstCols();
    return true;
}

RefPtr<BaseChildObject1> TableRow1::newPlaceholderImpl()
{
    return TableRow1Placeholder::Create();
}

} // namespace kelmo
