// The view records of a worksheet: frozen panes (Window2 and Pane), merged
// ranges (MergeCells), the selection (Selection) and the tab colour
// (SheetExt). Only the sheet's own records count: a chart embedded in the
// sheet has window records and an EOF of its own.

#include "Engine/XLS/XLSWorksheet.h"

#include "Engine/XLS/XLSMoveCellReferences.h"
#include "Engine/XLS/XLSSheetRecords.h"
#include "Engine/XLS/XLSSheetViewRecords.h"

#include <algorithm>

namespace kelmo {

namespace {

// Reads and edits a worksheet's view settings directly in its ordered list of records. The methods
// count BOF and EOF records to tell the sheet's own level, depth 1, from that of an embedded
// chart. A setter looks for the sheet's record, creates it at a permitted place if it is missing,
// and then fills it in. The order of the records is part of the file format, which is why the
// insert position is worked out each time. Frozen panes also follow row and column edits through
// MoveFreezePaneCellReferences.
constexpr uint8_t kTopLeftPane = 3;

} // namespace

// Returns the first match at depth 1, or -1. In the sequence BOF, BOF, Window2, EOF, Window2, EOF,
// a search for Window2 gives index 4, because index 2 lies in the nested substream.
int32_t XLSWorksheet::OwnRecordIndex(uint16_t number) const
{
    uint32_t depth = 0;
    for (uint32_t i = 0; i < m_pRecords.size(); ++i) {
        const uint16_t at = m_pRecords[i]->GetRecordNumber();
        if (at == kBOF || at == kBOF4)
            ++depth;
        else if (at == kEOF && depth > 0)
            --depth;
        else if (at == number && depth == 1)
            return int32_t(i);
    }
    return -1;
}

// Finds where a new record can go: before the first own record listed in numbers, which are those
// that must stay behind it, or else before the sheet's closing EOF. With afterWindow, a Selection
// that comes after Window2 ends the search as well.
uint32_t XLSWorksheet::OwnInsertIndex(std::initializer_list<uint16_t> numbers, bool afterWindow) const
{
    uint32_t depth = 0;
    bool windowSeen = false;
    for (uint32_t i = 0; i < m_pRecords.size(); ++i) {
        const uint16_t at = m_pRecords[i]->GetRecordNumber();
        if (at == kBOF || at == kBOF4) {
            ++depth;
            continue;
        }
        // The sheet's own closing EOF: everything goes before it.
        if (at == kEOF && depth > 0 && --depth == 0)
            return i;
        if (depth != 1)
            continue;
        if (std::find(numbers.begin(), numbers.end(), at) != numbers.end())
            return i;
        if (afterWindow && at == Window2::kRecordNumber)
            windowSeen = true;
        else if (afterWindow && windowSeen && at == Selection::kRecordNumber)
            return i;
    }
    // Reached only when the list has no closing EOF for the sheet; the new record is then
    // appended.
    return uint32_t(m_pRecords.size());
}

// ---- Frozen panes

bool XLSWorksheet::GetFreezePaneInfo(uint16_t* col, uint16_t* row, uint16_t* leftCol, uint16_t* topRow) const
{
    // The pane record stores the size of the frozen band, so the split is that size added to the
    // first shown column or row. With a left column of 2 and x of 3, the split is at column 5.
    // Unless the window is frozen and has a pane, the values written are 0.
    Window2* window = GetWindow2();
    const int32_t at = OwnRecordIndex(XLS_Pane::kRecordNumber);
    auto* pane = at >= 0 ? DynamicCast<XLS_Pane>(m_pRecords[size_t(at)]->GetXLSRecord()) : nullptr;
    const bool frozen = window && pane && window->HasFlag(Window2::kFrozen);
    const uint16_t left = frozen ? window->GetcolLeft() : 0;
    const uint16_t top = frozen ? window->GetrwTop() : 0;
    const auto splitCol = uint16_t(frozen ? std::min<uint32_t>(uint32_t { left } + pane->Getx(), 0xFFFF) : 0);
    const auto splitRow = uint16_t(frozen ? std::min<uint32_t>(uint32_t { top } + pane->Gety(), 0xFFFF) : 0);
    if (col)
        *col = splitCol;
    if (row)
        *row = splitRow;
    if (leftCol)
        *leftCol = left;
    if (topRow)
        *topRow = top;
    return splitCol != 0 || splitRow != 0;
}

uint32_t XLSWorksheet::GetPaneInsertIndex() const
{
    return OwnInsertIndex({ 0x0099, XLS_MergeCells::kRecordNumber, 0x00EF, 0x013F, 0x015F, 0x01AA, 0x01AD, 0x01B0,
                              0x01B2, 0x01B8, 0x01BA, 0x0801, 0x0862, 0x0867, 0x086C, 0x0871, 0x0879, 0x087B },
        true);
}

// Writes the split so that GetFreezePaneInfo reads the same values back. An existing pane record
// is reused, so calling this again changes the split without adding a second record.
void XLSWorksheet::FreezePane(uint16_t col, uint16_t row, uint16_t leftCol, uint16_t topRow)
{
    // The first shown column and row lie before the split.
    leftCol = std::min(leftCol, col);
    topRow = std::min(topRow, row);
    if (Window2* window = GetWindow2()) {
        window->SetFlag(Window2::kFrozen, true);
        window->SetFlag(Window2::kFrozenNoSplit, true);
        window->SetcolLeft(leftCol);
        window->SetrwTop(topRow);
    }
    const int32_t at = OwnRecordIndex(XLS_Pane::kRecordNumber);
    XLS_Pane* pane = at >= 0 ? DynamicCast<XLS_Pane>(m_pRecords[size_t(at)]->GetXLSRecord()) : nullptr;
    // A record with the pane's number but of another type cannot be filled in, so it is removed
    // before a new one takes its place.
    if (!pane) {
        if (at >= 0)
            RemoveRecordAt(uint32_t(at));
        Ref<XLS_Pane> made = XLS_Pane::Create();
        pane = made.get();
        InsertXLSRecord_(XLS_Pane::kRecordNumber, std::move(made), GetPaneInsertIndex());
    }
    // The size is the distance from the first shown column: a split at 5 with leftCol 2 stores 3.
    // The limits set above keep this from wrapping below zero.
    pane->Setx(uint16_t(col - leftCol));
    pane->Sety(uint16_t(row - topRow));
    // The scrolling pane starts right at the split, so any scroll position it had is reset.
    pane->GetcolLeft()->Setcol(col);
    pane->GetrwTop()->Setrw(row);
    // The active pane depends on which axes are split: 1 for columns only, 2 for rows only and 0
    // for both.
    pane->SetpnnAcct(col != 0 && row == 0 ? 1 : (col == 0 && row != 0 ? 2 : 0));
}

void XLSWorksheet::UnfreezePane()
{
    if (Window2* window = GetWindow2()) {
        window->SetFlag(Window2::kFrozen, false);
        window->SetFlag(Window2::kFrozenNoSplit, false);
        window->SetcolLeft(0);
        window->SetrwTop(0);
    }
    const int32_t at = OwnRecordIndex(XLS_Pane::kRecordNumber);
    if (at >= 0)
        RemoveRecordAt(uint32_t(at));
    // Selections of the other panes have no pane left to belong to once the split is gone, so only
    // those of the top-left pane are kept.
    uint32_t depth = 0;
    for (uint32_t i = 0; i < m_pRecords.size();) {
        const uint16_t number = m_pRecords[i]->GetRecordNumber();
        if (number == kBOF || number == kBOF4)
            ++depth;
        else if (number == kEOF && depth > 0)
            --depth;
        auto* selection = depth == 1 && number == Selection::kRecordNumber
            ? DynamicCast<Selection>(m_pRecords[i]->GetXLSRecord())
            : nullptr;
        if (selection && selection->Getpnn() != kTopLeftPane) {
            RemoveRecordAt(i);
            // The next record has slid into index i, so the index must not advance after a
            // removal.
            continue;
        }
        ++i;
    }
}

void XLSWorksheet::MoveFreezePaneCellReferences(const XLSMoveCellReferences& move)
{
    uint16_t col = 0, row = 0, leftCol = 0, topRow = 0;
    if (!GetFreezePaneInfo(&col, &row, &leftCol, &topRow))
        return;
    // In 32 bits: a deletion through the sheet's end starts past it.
    auto follow = [](uint16_t& split, uint16_t& first, int32_t delta, uint32_t start) {
        // A split of 0 means that this axis is not frozen, and an edit must not freeze it.
        if (delta == 0 || split == 0)
            return;
        for (uint16_t* value : { &first, &split }) {
            const int64_t v = *value;
            if (delta > 0) {
                // Inserting one row at 2 moves a split at 4 to 5. Inserting exactly at the split
                // leaves it alone, since the new row falls below the band.
                if (start < v)
                    *value = uint16_t(std::min<int64_t>(v + delta, 0xFFFF));
            } else if (start < v) {
                *value = uint16_t(v > -int64_t { delta } ? v + delta : 0);
            } else if (int64_t { start } + delta < v) {
                *value = uint16_t(std::max<int64_t>(int64_t { start } + delta, 0));
            }
        }
        // A frozen band the edit removed keeps one line.
        if (split == 0)
            split = 1;
    };
    // Only whole rows or columns move the panes; panes they leave keep
    // their records as they are (the lower pane's first shown cell too).
    const uint16_t before[] = { col, row, leftCol, topRow };
    if (move.IsDeletingCols() || move.IsInsertingCols())
        follow(col, leftCol, move.GetiMoveCols(), move.GetusColStart());
    if (move.IsDeletingRows() || move.IsInsertingRows())
        follow(row, topRow, move.GetiMoveRows(), move.GetusRowStart());
    if (col != before[0] || row != before[1] || leftCol != before[2] || topRow != before[3])
        FreezePane(col, row, leftCol, topRow);
}

// ---- Merged ranges

uint32_t XLSWorksheet::GetMergeCellsInsertIndex() const
{
    return OwnInsertIndex({ 0x00EF, 0x015F, 0x01AD, 0x01B0, 0x01B2, 0x01B8, 0x01BA, 0x0801, 0x0862, 0x0867, 0x086C,
                              0x0871, 0x0879, 0x087B, 0x089C },
        false);
}

// Adds the range to the last own MergeCells record. When that one is full, or there is none, a new
// record is made, so a sheet can hold more ranges than a single record allows.
void XLSWorksheet::MergeCells(uint16_t colFirst, uint16_t rowFirst, uint16_t colLast, uint16_t rowLast)
{
    XLS_MergeCells* last = nullptr;
    uint32_t depth = 0;
    for (const Ref<XLSDocumentRecord>& record : m_pRecords) {
        const uint16_t number = record->GetRecordNumber();
        if (number == kBOF || number == kBOF4)
            ++depth;
        else if (number == kEOF && depth > 0)
            --depth;
        else if (number == XLS_MergeCells::kRecordNumber && depth == 1)
            if (auto* merge = DynamicCast<XLS_MergeCells>(record->GetXLSRecord()))
                last = merge;
    }
    if (!last || last->CountRanges() >= XLS_MergeCells::kMaxRanges) {
        Ref<XLS_MergeCells> made = XLS_MergeCells::Create();
        last = made.get();
        InsertXLSRecord_(XLS_MergeCells::kRecordNumber, std::move(made), GetMergeCellsInsertIndex());
    }
    last->AddRange(Ref8::Create(rowFirst, rowLast, colFirst, colLast));
}

// Removes the ranges whose top-left cell is exactly this one. A cell elsewhere in a merged range
// matches nothing.
void XLSWorksheet::UnmergeCell(uint16_t col, uint16_t row)
{
    uint32_t depth = 0;
    for (uint32_t i = 0; i < m_pRecords.size();) {
        const uint16_t number = m_pRecords[i]->GetRecordNumber();
        if (number == kBOF || number == kBOF4)
            ++depth;
        else if (number == kEOF && depth > 0)
            --depth;
        auto* merge = depth == 1 && number == XLS_MergeCells::kRecordNumber
            ? DynamicCast<XLS_MergeCells>(m_pRecords[i]->GetXLSRecord())
            : nullptr;
        if (merge) {
            // Going backwards keeps the indexes still to be visited valid when a range is removed.
            for (uint32_t k = merge->CountRanges(); k-- > 0;) {
                const Ref8* range = merge->GetRange(k);
                if (range->GetcolFirst() == col && range->GetrwFirst() == row)
                    merge->RemoveRangeAt(k);
            }
            // An empty record is not left behind. The index stays put after the removal, as the
            // next record takes its place.
            if (merge->CountRanges() == 0) {
                RemoveRecordAt(i);
                continue;
            }
        }
        ++i;
    }
}

// ---- Selection

Selection* XLSWorksheet::GetSelection() const
{
    // Returns the first selection at the sheet's own level, whichever pane it belongs to.
    uint32_t depth = 0;
    for (const Ref<XLSDocumentRecord>& record : m_pRecords) {
        const uint16_t number = record->GetRecordNumber();
        if (number == kBOF || number == kBOF4)
            ++depth;
        else if (number == kEOF && depth > 0)
            --depth;
        else if (number == Selection::kRecordNumber && depth == 1)
            if (auto* selection = DynamicCast<Selection>(record->GetXLSRecord()))
                return selection;
    }
    return nullptr;
}

// Null comes back only when the sheet has neither a selection nor a window or pane record to place
// one after.
Selection* XLSWorksheet::EnsureSelection()
{
    if (Selection* found = GetSelection())
        return found;
    // A sheet with a window but no selection gets one for its top-left
    // pane, after the window and pane records.
    int32_t at = OwnRecordIndex(XLS_Pane::kRecordNumber);
    // The pane record is tried first because it follows the window record, and a selection has to
    // come after both.
    if (at < 0)
        at = OwnRecordIndex(Window2::kRecordNumber);
    if (at < 0)
        return nullptr;
    Ref<Selection> made = Selection::Create();
    made->Setpnn(kTopLeftPane);
    made->AddRange(RefU::Create());
    Selection* selection = made.get();
    InsertXLSRecord_(Selection::kRecordNumber, std::move(made), uint32_t(at) + 1);
    return selection;
}

// Replaces the selected ranges while keeping the active cell if one of the new ranges holds it. An
// empty list clears an existing selection but does not create one.
void XLSWorksheet::SetSelectedCells(const std::vector<SelectionRange>& ranges)
{
    Selection* selection = ranges.empty() ? GetSelection() : EnsureSelection();
    if (!selection)
        return;
    selection->ClearRanges();
    const uint16_t col = selection->GetcolAct()->Getcol();
    const uint16_t row = selection->GetrwAct()->Getrw();
    int32_t holding = -1;
    // A record holds as many ranges as its 16-bit count and the record's
    // size allow: the rest of a longer selection is left out.
    constexpr size_t kMaxRanges = 1365;
    for (size_t i = 0; i < ranges.size() && i < kMaxRanges; ++i) {
        const SelectionRange& range = ranges[i];
        selection->AddRange(RefU::Create(range.rowFirst, range.rowLast, std::min<uint16_t>(range.colFirst, 0xFF),
            std::min<uint16_t>(range.colLast, 0xFF)));
        // If several ranges hold the active cell, the last of them wins, in agreement with the
        // backward search in SetActiveCell.
        if (range.colFirst <= col && col <= range.colLast && range.rowFirst <= row && row <= range.rowLast)
            holding = int32_t(i);
    }
    if (holding >= 0) {
        selection->SetirefAct(int16_t(holding));
    } else if (selection->CountRanges() > 0) {
        // No range holds the active cell, so it moves to the first cell of the last range. The
        // index and the cell must agree, so both are set.
        const uint32_t lastIndex = selection->CountRanges() - 1;
        RefU* last = selection->GetRange(lastIndex);
        selection->SetirefAct(int16_t(lastIndex));
        selection->GetrwAct()->Setrw(last->GetrwFirst());
        selection->GetcolAct()->Setcol(last->GetcolFirst());
    }
}

// Makes the cell active within the selection as it stands. The ranges already selected are kept,
// and one is added only if none of them holds the cell.
void XLSWorksheet::SetActiveCell(uint16_t col, uint16_t row)
{
    Selection* selection = EnsureSelection();
    if (!selection)
        return;
    selection->GetrwAct()->Setrw(row);
    selection->GetcolAct()->Setcol(col);
    for (uint32_t i = selection->CountRanges(); i-- > 0;) {
        const RefU* range = selection->GetRange(i);
        if (range->GetcolFirst() <= col && col <= range->GetcolLast() && range->GetrwFirst() <= row
            && row <= range->GetrwLast()) {
            selection->SetirefAct(int16_t(i));
            return;
        }
    }
    // The count taken before the addition is the index that the new single-cell range will get, so
    // this line has to come first.
    selection->SetirefAct(int16_t(selection->CountRanges()));
    selection->AddRange(RefU::Create(row, row, col, col));
}

// ---- Tab colour

void XLSWorksheet::SetColor(uint32_t rgba)
{
    const int32_t at = OwnRecordIndex(SheetExt::kRecordNumber);
    auto* ext = at >= 0 ? DynamicCast<SheetExt>(m_pRecords[size_t(at)]->GetXLSRecord()) : nullptr;
    // Clearing the colour of a sheet that has no SheetExt record changes nothing, and no record is
    // created for it.
    if (rgba == SheetExt::kNoColor) {
        // No colour: the plain colour index says automatic.
        if (ext) {
            ext->ReleasesheetExtOptional();
            // The size field goes back to 20 because the optional part, which it would otherwise
            // count, has just been released.
            ext->Setcb(20);
            ext->SeticvPlain(0x7F);
        }
        return;
    }
    if (!ext) {
        if (at >= 0)
            RemoveRecordAt(uint32_t(at));
        Ref<SheetExt> made = SheetExt::Create();
        ext = made.get();
        // With no record numbers listed, the position found is right before the sheet's closing
        // EOF.
        InsertXLSRecord_(SheetExt::kRecordNumber, std::move(made), OwnInsertIndex({}, false));
    }
    ext->SetColor(rgba);
}

} // namespace kelmo
