// Copy and paste of a block of cells through the cell clipboard stream:
// version, source sheet, the requested block, the written block (cut to the
// used area), one record per cell row by row, then the merged regions.
//
// A paste decodes the stream once and places it as often as a tiled paste
// needs. Every count and offset from the stream is checked in 64 bits
// against the bytes left, the requested block and the grid before use.

#include "Engine/Spreadsheet/Worksheet.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/CellContentStream.h"
#include "Engine/Spreadsheet/Formula/ShiftReferencesContext.h"
#include "Engine/Spreadsheet/WBReadContext.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kelmo {

namespace {

// The stream's header and contents, decoded once.
struct SheetClip {
    int32_t version = 0;
    // Not owned. Set to null before placing when the clip comes from another workbook.
    Worksheet* source = nullptr;
    // The block's top left corner on the source sheet. Placing subtracts it from the target corner
    // to get the shift for references and merges.
    int32_t firstCol = 0;
    int32_t firstRow = 0;
    // The requested size, which decides how much of the target a paste covers, even where the
    // stream holds no records.
    int32_t colCount = 0;
    int32_t rowCount = 0;
    // Size of the written block. After DecodeSheetClip it is no larger than the requested one, and
    // width and height are either both zero or both positive.
    int64_t width = 0;
    int64_t height = 0;
    // One entry per record read, row by row; null for an absent record.
    std::vector<RefPtr<Cell>> cells;
    // False when a record could not be read. The cells before it are still placed, but the merges
    // are not touched.
    bool cellsComplete = false;
    // Column, row, extra columns, extra rows.
    std::vector<std::array<int32_t, 4>> merges;
    bool mergesComplete = false;
};

// The part of the header needed before a paste begins, to record undo and to ask whether the
// target may be edited.
struct ClipExtent {
    int32_t version = 0;
    int32_t colCount = 0;
    int32_t rowCount = 0;
};

// Fields 1 to 6 with the version checked; raises Read Error when cut.
bool ReadClipHeader(BaseBinaryInputStream* stream, Workbook* workbook, SheetClip& clip)
{
    const uint32_t version = MobileHelper::ReadUIntX(stream);
    // A version newer than ours may hold fields we would misread.
    if (version < CellContentStream::kOldestVersion || version > CellContentStream::kWrittenVersion)
        return false;
    clip.version = int32_t(version);
    // The context carries the stream's version, so that what follows is read by the rules of the
    // version that wrote it.
    Ref<WBReadContext> context = WBReadContext::Create(workbook, clip.version);
    bool specified = false;
    if (!CellContentStream::ReadWorksheetReferenceFromStream(stream, context.get(), &clip.source, &specified))
        return false;
    clip.firstCol = MobileHelper::ReadIntX(stream);
    clip.firstRow = MobileHelper::ReadIntX(stream);
    clip.colCount = MobileHelper::ReadIntX(stream);
    clip.rowCount = MobileHelper::ReadIntX(stream);
    // Zero counts pass, negative ones and sizes beyond the sheet do not. The upper bounds also
    // keep the later product of width and height well within 64 bits.
    return clip.firstCol >= 0 && clip.firstRow >= 0 && clip.colCount >= 0 && clip.rowCount >= 0
        && clip.colCount <= SpreadsheetLimits::kMaxSheetCols && clip.rowCount <= SpreadsheetLimits::kMaxSheetRows;
}

bool ReadClipExtent(const Data* data, Workbook* workbook, ClipExtent& extent)
{
    if (!data)
        return false;
    // Works on a stream of its own, so the caller can decode the same data from the start
    // afterwards. The length is capped because the stream takes 32 bits.
    Ref<MemoryInputStream> stream
        = MemoryInputStream::Create(data->Bytes(), uint32_t(std::min<size_t>(data->Length(), UINT32_MAX)));
    SheetClip clip;
    try {
        if (!ReadClipHeader(stream.get(), workbook, clip))
            return false;
    } catch (const EngineException&) {
        return false;
    }
    // The extent is filled only after the whole header was accepted; on failure it keeps what it
    // held.
    extent.version = clip.version;
    extent.colCount = clip.colCount;
    extent.rowCount = clip.rowCount;
    return true;
}

} // namespace

// ---- Copy

RefPtr<Data> Worksheet::GetClipboardData(
    int32_t col, int32_t row, int32_t colCount, int32_t rowCount, WorksheetError* errors)
{
    InternalCallsScope<Worksheet> scope(*this);
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(10240);
    // A failed or interrupted write gives null, so a half-written stream never reaches the caller.
    try {
        if (!WriteClipboardDataToStream(stream.get(), col, row, colCount, rowCount, errors))
            return nullptr;
    } catch (const EngineException&) {
        return nullptr;
    }
    RefPtr<MutableData> bytes = stream->TakeData();
    if (!bytes)
        return nullptr;
    return RefPtr<Data>(bytes.get());
}

bool Worksheet::WriteClipboardDataToStream(
    BaseBinaryOutputStream* stream, int32_t col, int32_t row, int32_t colCount, int32_t rowCount, WorksheetError*)
{
    if (!stream || !IsInsideGrid(col, row))
        return false;
    // The block is bounded by the grid, not by a smaller copy limit: rows
    // past the used area are not written anyway, so a long block costs
    // nothing more and nothing the user selected is dropped.
    colCount = int32_t(std::clamp<int64_t>(colCount, 0, SpreadsheetLimits::kMaxSheetCols - int64_t(col)));
    rowCount = int32_t(std::clamp<int64_t>(rowCount, 0, SpreadsheetLimits::kMaxSheetRows - int64_t(row)));
    // The last written column is cut to the used area while the header keeps the requested count.
    // With col 2, colCount 5 and four used columns, lastCol is min(7, 4) - 1 = 3: two columns are
    // written, and a paste empties the other three.
    const int32_t lastCol = int32_t(std::min<int64_t>(int64_t(col) + colCount, GetColCount()) - 1);
    const int32_t lastRow = int32_t(std::min<int64_t>(int64_t(row) + rowCount, GetRowCount()) - 1);
    // The field order is the contract with ReadClipHeader, which reads up to the two counts, and
    // DecodeSheetClip, which reads the last column and row. Both sides must change together.
    if (!MobileHelper::WriteUInt(stream, CellContentStream::kWrittenVersion)
        || !CellContentStream::WriteWorksheetLink(stream, this, true) || !MobileHelper::WriteInt(stream, col)
        || !MobileHelper::WriteInt(stream, row) || !MobileHelper::WriteInt(stream, colCount)
        || !MobileHelper::WriteInt(stream, rowCount) || !MobileHelper::WriteInt(stream, lastCol)
        || !MobileHelper::WriteInt(stream, lastRow))
        return false;
    // A block wholly outside the used area writes no records. The reader reaches the same result,
    // since a last column before the first gives it a width of zero.
    if (lastCol >= col) {
        for (int32_t r = row; r <= lastRow; ++r) {
            for (int32_t c = col; c <= lastCol; ++c) {
                // Positions without a cell are written too, because the reader derives each cell's
                // place from the number of its record.
                if (!CellContentStream::WriteCellToStream(GetCell(c, r), stream))
                    return false;
            }
        }
    }
    std::vector<const CellHolder*> merges;
    if (const std::vector<CellHolder>* regions = GetMergeInfo()) {
        for (const CellHolder& region : *regions) {
            // A region goes along if its anchor lies in the written block. Its extents are written
            // whole, even where they reach past the block.
            if (region.m_uiCol >= col && region.m_uiCol <= lastCol && region.m_uiRow >= row
                && region.m_uiRow <= lastRow)
                merges.push_back(&region);
        }
    }
    if (!MobileHelper::WriteUInt(stream, uint32_t(merges.size())))
        return false;
    for (const CellHolder* region : merges) {
        if (!MobileHelper::WriteInt(stream, region->m_uiCol) || !MobileHelper::WriteInt(stream, region->m_uiRow)
            || !MobileHelper::WriteInt(stream, region->m_uiColsMerged)
            || !MobileHelper::WriteInt(stream, region->m_uiRowsMerged))
            return false;
    }
    return true;
}

// ---- Paste

bool Worksheet::GetClipboardDataExtentFromStream(
    BaseBinaryInputStream* stream, int32_t* colCount, int32_t* rowCount, WorksheetError*)
{
    if (!stream)
        return false;
    SheetClip clip;
    try {
        // No workbook is at hand here, so null is passed. The call consumes the header from the
        // caller's stream, and the two results are set only on success.
        if (!ReadClipHeader(stream, nullptr, clip))
            return false;
    } catch (const EngineException&) {
        return false;
    }
    if (colCount)
        *colCount = clip.colCount;
    if (rowCount)
        *rowCount = clip.rowCount;
    return true;
}

namespace {

// Decodes everything after the header; the cells read before a fault are
// kept and the fault noted.
void DecodeClipBody(Worksheet* target, BaseBinaryInputStream* stream, SheetClip& clip)
{
    Ref<WBReadContext> context = WBReadContext::Create(target->GetWorkbook(), clip.version);
    const int64_t total = clip.width * clip.height;
    try {
        for (int64_t i = 0; i < total; ++i) {
            // Each record opens with a flag telling whether a cell follows. An absent one still
            // takes an entry, so that an index keeps matching its position.
            if (!MobileHelper::ReadBoolX(stream)) {
                clip.cells.push_back(nullptr);
                continue;
            }
            Ref<Cell> cell = Cell::Create(target);
            // After an unreadable record the place of the next one is unknown, so reading ends
            // here with both flags still false.
            if (!CellContentStream::ReadCellFromStream(cell.get(), stream, context.get()))
                return;
            clip.cells.push_back(std::move(cell));
        }
        // Set before the merges are read, so a fault among them does not make the cells count as
        // incomplete.
        clip.cellsComplete = true;
        const uint64_t count = MobileHelper::ReadUIntX(stream);
        // The offset is capped at the length so that the unsigned subtraction cannot wrap.
        const uint64_t left = stream->GetLength() - std::min(stream->GetOffset(), stream->GetLength());
        // A region takes four fields of four bytes, so a count of 3 needs 48 bytes. Checking this
        // before the reserve keeps a false count from asking for a huge allocation, and the 64-bit
        // count cannot overflow the product.
        if (count * 16 > left)
            return;
        clip.merges.reserve(size_t(count));
        for (uint64_t i = 0; i < count; ++i) {
            std::array<int32_t, 4> region {};
            for (int32_t& field : region)
                field = MobileHelper::ReadIntX(stream);
            clip.merges.push_back(region);
        }
        clip.mergesComplete = true;
    } catch (const EngineException&) {
    }
}

bool DecodeSheetClip(Worksheet* target, BaseBinaryInputStream* stream, SheetClip& clip)
{
    try {
        if (!ReadClipHeader(stream, target->GetWorkbook(), clip))
            return false;
        const int32_t lastCol = MobileHelper::ReadIntX(stream);
        const int32_t lastRow = MobileHelper::ReadIntX(stream);
        // Both ends are inclusive: first column 2 and last column 3 give width 2. A last column
        // before the first gives 0, and the subtraction is done in 64 bits.
        clip.width = std::max<int64_t>(int64_t(lastCol) - clip.firstCol + 1, 0);
        clip.height = std::max<int64_t>(int64_t(lastRow) - clip.firstRow + 1, 0);
        // If one side is empty there are no records at all, so both are set to zero.
        if (clip.width == 0 || clip.height == 0)
            clip.width = clip.height = 0;
    } catch (const EngineException&) {
        return false;
    }
    // The written block lies inside the requested one.
    if (clip.width > clip.colCount || clip.height > clip.rowCount)
        return false;
    // Faults in the body do not fail the decoding. They show in the two flags, and the placing
    // step acts on what was read.
    DecodeClipBody(target, stream, clip);
    return true;
}

} // namespace

bool Worksheet::ReadClipboardDataFromStream(
    BaseBinaryInputStream* stream, bool sameWorkbook, int32_t col, int32_t row, WorksheetError*)
{
    if (!stream || !IsInsideGrid(col, row))
        return false;
    SheetClip clip;
    if (!DecodeSheetClip(this, stream, clip))
        return false;
    // A sheet reference from another workbook must not steer how references are shifted here.
    if (!sameWorkbook)
        clip.source = nullptr;
    return PlaceSheetClip(&clip, col, row);
}

bool Worksheet::PlaceSheetClip(const void* decoded, int32_t col, int32_t row)
{
    // The parameter is untyped because SheetClip is known only inside this source file. Callers
    // must pass a pointer to a SheetClip.
    const SheetClip& clip = *static_cast<const SheetClip*>(decoded);
    // A block copied from column 2 and pasted at column 5 gets dx = 3, so a merge anchored at
    // column 3 lands at column 6.
    const int64_t dx = int64_t(col) - clip.firstCol;
    const int64_t dy = int64_t(row) - clip.firstRow;
    const int64_t lastTargetCol = std::min<int64_t>(int64_t(col) + clip.colCount, SpreadsheetLimits::kMaxSheetCols) - 1;
    const int64_t lastTargetRow = std::min<int64_t>(int64_t(row) + clip.rowCount, SpreadsheetLimits::kMaxSheetRows) - 1;
    // Describes the target block, cut to the grid, and how far its cells moved. Each pasted cell's
    // references are shifted by it.
    ShiftReferencesContext context;
    context.SetBeforeShift(false);
    context.SetShiftType(0);
    context.SetTopRow(row);
    context.SetBottomRow(int32_t(lastTargetRow));
    context.SetLeftCol(col);
    context.SetRightCol(int32_t(lastTargetCol));
    context.SetShiftX(int32_t(dx));
    context.SetShiftY(int32_t(dy));
    context.SetSrcWorksheet(clip.source);
    context.SetDstWorksheet(this);

    for (size_t index = 0; index < clip.cells.size(); ++index) {
        // With width 3, record 7 lands one column and two rows from the corner. A width of zero
        // comes with no records, so there is no division by zero.
        const int64_t c = col + int64_t(index) % clip.width;
        const int64_t r = row + int64_t(index) / clip.width;
        if (!IsInsideGrid(c, r))
            continue;
        if (Cell* decodedCell = clip.cells[index].get()) {
            // Each placing makes its own copy, since shifting references alters the cell and a
            // tiled paste uses the same decoded cells again with another offset.
            Ref<Cell> cell = Cell::Create(this, *decodedCell, true);
            SetCell(int32_t(c), int32_t(r), cell.get());
            cell->ShiftReferences(&context);
            // Passed down after the shift, so the low-level sheet gets the references as they read
            // at the new position.
            LowLevelSetCellValue(int32_t(c), int32_t(r), cell.get());
        } else if (GetCell(int32_t(c), int32_t(r))) {
            // An absent record means the source position was empty, so a cell in its place on the
            // target is removed.
            SetCell(int32_t(c), int32_t(r), nullptr);
            LowLevelSetCellValue(int32_t(c), int32_t(r), nullptr);
        }
    }

    // The requested block's part the stream did not write is emptied, as
    // far as the sheet holds cells there.
    if (clip.width < clip.colCount || clip.height < clip.rowCount) {
        const int64_t lastRow = std::min<int64_t>(lastTargetRow, int64_t(m_pRows__.size()) - 1);
        // Columns are gathered before any are removed, because removing a cell changes the
        // occupied set being walked. The buffer is reused from row to row.
        std::vector<int32_t> emptied;
        for (int64_t r = row; r <= lastRow; ++r) {
            WorksheetRow* rowObject = m_pRows__.Get(size_t(r));
            if (!rowObject)
                continue;
            emptied.clear();
            for (const auto& slot : rowObject->GetOccupiedCells()) {
                const int64_t c = slot.first;
                if (c < col || c > lastTargetCol)
                    continue;
                // Inside the written block the loop above has already set or removed the cell.
                if (c - col < clip.width && r - row < clip.height)
                    continue;
                emptied.push_back(int32_t(c));
            }
            for (int32_t c : emptied) {
                SetCell(c, int32_t(r), nullptr);
                LowLevelSetCellValue(c, int32_t(r), nullptr);
            }
        }
    }
    // A clip with missing records stops here and reports failure. The cells placed so far stay,
    // and the target's merges are left alone.
    if (!clip.cellsComplete)
        return false;

    // Old merges in the target block go first, so that the pasted ones do not meet them.
    MergedCellsClear(col, row, lastTargetCol, lastTargetRow);
    for (const std::array<int32_t, 4>& region : clip.merges) {
        // Only regions anchored in the clip, with sound extents, land.
        const int64_t c = region[0] + dx;
        const int64_t r = region[1] + dy;
        if (region[2] < 0 || region[3] < 0 || c < col || c > lastTargetCol || r < row || r > lastTargetRow)
            continue;
        DoMergeCells(int32_t(c), int32_t(r), region[2], region[3]);
    }
    return clip.mergesComplete;
}

bool Worksheet::SetClipboardData(const Data* data, bool sameWorkbook, int32_t col, int32_t row, WorksheetError* errors)
{
    InternalCallsScope<Worksheet> scope(*this);
    ClipExtent extent;
    if (!ReadClipExtent(data, m_pWorkbook, extent))
        return false;
    // Undo must be recorded before the first cell changes. It covers the requested size, not just
    // the written one, since the rest of the block is emptied.
    CreateSetCellsUndo(col, row, extent.colCount, extent.rowCount, nullptr);
    Ref<MemoryInputStream> stream
        = MemoryInputStream::Create(data->Bytes(), uint32_t(std::min<size_t>(data->Length(), UINT32_MAX)));
    const bool answer = ReadClipboardDataFromStream(stream.get(), sameWorkbook, col, row, errors);
    // Done even when the answer is false, because part of the clip may already have been placed.
    SetDirty();
    ClearCache();
    return answer;
}

bool Worksheet::SetClipboardDataEx(
    const Data* data, bool sameWorkbook, int32_t col, int32_t row, int32_t selCols, int32_t selRows, WorksheetError*)
{
    InternalCallsScope<Worksheet> scope(*this);
    bool answer = false;
    ClipExtent extent;
    SheetClip clip;
    if (data && ReadClipExtent(data, m_pWorkbook, extent) && IsInsideGrid(col, row)) {
        Ref<MemoryInputStream> stream
            = MemoryInputStream::Create(data->Bytes(), uint32_t(std::min<size_t>(data->Length(), UINT32_MAX)));
        if (DecodeSheetClip(this, stream.get(), clip)) {
            if (!sameWorkbook)
                clip.source = nullptr;
            const int64_t c = extent.colCount, r = extent.rowCount;
            // The selection is tiled when it is a whole multiple of the clip both ways. A 2 by 3
            // clip fills a 4 by 6 selection with four tiles, while a 5 by 6 selection gets one
            // copy at the corner. Testing c and r first keeps the remainders from dividing by
            // zero.
            const bool tiles = c >= 1 && r >= 1 && selCols > 0 && selRows > 0 && selCols % c == 0 && selRows % r == 0;
            if (tiles) {
                CreateSetCellsUndo(col, row, selCols, selRows, nullptr);
                // Tiles past the grid's edge are not placed, and a fill
                // larger than the cap is refused outright.
                const int64_t across
                    = std::min<int64_t>(selCols / c, (SpreadsheetLimits::kMaxSheetCols - col + c - 1) / c);
                // Rounded up, so a tile that fits only partly is still placed and PlaceSheetClip
                // cuts it at the edge. Five rows left with a clip of two rows allow three tiles.
                const int64_t down
                    = std::min<int64_t>(selRows / r, (SpreadsheetLimits::kMaxSheetRows - row + r - 1) / r);
                if (uint64_t(across) * uint64_t(down) * uint64_t(c) * uint64_t(r) <= SpreadsheetLimits::kMaxFillCells) {
                    answer = true;
                    // Each tile gets its own corner and so its own shift of references. The first
                    // tile that fails ends the fill, and those already placed remain.
                    for (int64_t i = 0; i < across && answer; ++i) {
                        for (int64_t j = 0; j < down && answer; ++j)
                            answer = PlaceSheetClip(&clip, int32_t(col + i * c), int32_t(row + j * r));
                    }
                }
            } else {
                CreateSetCellsUndo(col, row, extent.colCount, extent.rowCount, nullptr);
                answer = PlaceSheetClip(&clip, col, row);
            }
        }
    }
    SetDirty();
    ClearCache();
    return answer;
}

int32_t Worksheet::CanSetClipboardData(const Data* data, int32_t col, int32_t row)
{
    InternalCallsScope<Worksheet> scope(*this);
    ClipExtent extent;
    // An unreadable clip answers 0. Otherwise the answer is that of CanEditCells for the block the
    // paste would cover.
    if (!ReadClipExtent(data, m_pWorkbook, extent))
        return 0;
    const auto last = [](int32_t first, int32_t count) {
        // Column 4 with count 3 ends at 6. The sum is formed in 64 bits and clamped, so a position
        // near the limit of the type does not overflow.
        return int32_t(std::clamp<int64_t>(int64_t(first) + count - 1, INT32_MIN, INT32_MAX));
    };
    return CanEditCells(col, row, last(col, extent.colCount), last(row, extent.rowCount));
}

int32_t Worksheet::CanSetClipboardDataEx(const Data* data, int32_t col, int32_t row, int32_t selCols, int32_t selRows)
{
    InternalCallsScope<Worksheet> scope(*this);
    ClipExtent extent;
    if (!ReadClipExtent(data, m_pWorkbook, extent))
        return 0;
    const int64_t c = extent.colCount, r = extent.rowCount;
    // The same test as in SetClipboardDataEx, and it has to stay the same: the area checked here
    // should be the one that paste goes on to change.
    const bool tiles = c >= 1 && r >= 1 && selCols > 0 && selRows > 0 && selCols % c == 0 && selRows % r == 0;
    const auto last = [](int32_t first, int64_t count) {
        return int32_t(std::clamp<int64_t>(int64_t(first) + count - 1, INT32_MIN, INT32_MAX));
    };
    // A tiled paste is checked over the whole selection, a single one over the clip's own size
    // from the corner.
    return tiles ? CanEditCells(col, row, last(col, selCols), last(row, selRows))
                 : CanEditCells(col, row, last(col, c), last(row, r));
}

} // namespace kelmo
