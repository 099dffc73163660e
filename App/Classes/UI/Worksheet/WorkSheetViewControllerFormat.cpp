// The screen's formatting commands on the grid's selection: bold and
// italic toggles, the border cycle, horizontal alignment, and the font and
// colours the choosers hand over. Each asks the sheet first whether its
// protection allows formatting (the refusal is shown and nothing changes),
// then writes through the grid controller, refits what the change can
// outgrow and marks the document changed.

#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"
#include "Engine/OfficeDocument/Undo/UndoAction.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/WorksheetColInfo.h"
#include "Engine/Spreadsheet/WorksheetRow.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelmo {

namespace {

// One attribute the commands change, read and written on a cell and on
// one whole row or column.
struct Attribute {
    int32_t (*cell)(Worksheet&, int32_t col, int32_t row);
    void (*setCell)(Worksheet&, int32_t col, int32_t row, int32_t value);
    void (*setLine)(Worksheet&, bool isRow, int32_t index, int32_t count, int32_t value);
};

#define KELMO_FORMAT_ATTRIBUTE(Name, Type)                                                                             \
    Attribute                                                                                                          \
    {                                                                                                                  \
        [](Worksheet& w, int32_t c, int32_t r) { return int32_t(w.GetCell##Name(c, r)); },                             \
            [](Worksheet& w, int32_t c, int32_t r, int32_t v) { w.SetCell##Name(c, r, Type(v)); },                     \
            [](Worksheet& w, bool isRow, int32_t i, int32_t n, int32_t v) {                                            \
                if (isRow)                                                                                             \
                    w.SetRows##Name(i, n, Type(v));                                                                    \
                else                                                                                                   \
                    w.SetCols##Name(i, n, Type(v));                                                                    \
            }                                                                                                          \
    }

const Attribute kBold = KELMO_FORMAT_ATTRIBUTE(Bold, bool);
const Attribute kItalic = KELMO_FORMAT_ATTRIBUTE(Italic, bool);
const Attribute kHAlign = KELMO_FORMAT_ATTRIBUTE(HAlign, int32_t);
const Attribute kLeftBorder = KELMO_FORMAT_ATTRIBUTE(LeftBorderStyle, int32_t);
const Attribute kRightBorder = KELMO_FORMAT_ATTRIBUTE(RightBorderStyle, int32_t);
const Attribute kTopBorder = KELMO_FORMAT_ATTRIBUTE(TopBorderStyle, int32_t);
const Attribute kBottomBorder = KELMO_FORMAT_ATTRIBUTE(BottomBorderStyle, int32_t);
#undef KELMO_FORMAT_ATTRIBUTE

// More positions than this in a block are kept by their cells only (the
// sheet gives no cell to each position of so large a block either).
constexpr uint64_t kMaxKeptPositions = 1u << 20;

// The values of some attributes over a region: whole lines by a cell-less
// position's value and each of their cells'; a block position by position
// (or cell by cell when large).
struct Snapshot {
    struct Entry {
        bool line = false;
        bool isRow = false;
        // A cell's column and row, or a line's index and count.
        int32_t a = 0, b = 0;
        int32_t value = 0;
        const Attribute* attribute = nullptr;
    };
    std::vector<Entry> entries;
    // The first line of whole lines read as one (lines past those the sheet
    // held); -1 until taken. The after state is read over the same lines
    // (the edit may have given every line an entry of its own).
    int32_t held = -1;

    void take(Worksheet& sheet, const WorksheetRegion& r, const std::vector<const Attribute*>& attributes,
        int32_t heldBefore = -1)
    {
        entries.clear();
        held = heldBefore;
        for (const Attribute* attribute : attributes) {
            if (r.m_rowsSelected || r.m_colsSelected)
                takeLines(sheet, r, *attribute);
            else
                takeBlock(sheet, r, *attribute);
        }
    }
    void put(Worksheet& sheet) const
    {
        // Lines first: a line's value reaches its cells, which follow.
        for (const Entry& e : entries)
            if (e.line)
                e.attribute->setLine(sheet, e.isRow, e.a, e.b, e.value);
        for (const Entry& e : entries)
            if (!e.line)
                e.attribute->setCell(sheet, e.a, e.b, e.value);
    }

private:
    void takeBlock(Worksheet& sheet, const WorksheetRegion& r, const Attribute& attribute)
    {
        const uint64_t positions = uint64_t(r.m_colExtent) * uint64_t(r.m_rowExtent);
        if (positions <= kMaxKeptPositions) {
            for (int32_t row = r.m_row; row <= r.GetEndRow(); ++row)
                for (int32_t col = r.m_col; col <= r.GetEndCol(); ++col)
                    entries.push_back({ false, false, col, row, attribute.cell(sheet, col, row), &attribute });
            return;
        }
        const int32_t last = std::min(r.GetEndRow(), sheet.GetRowExtent() - 1);
        for (int32_t row = r.m_row; row <= last; ++row)
            if (WorksheetRow* line = sheet.GetRow_(row))
                for (const auto& slot : line->GetOccupiedCells())
                    if (int64_t(slot.first) >= r.m_col && int64_t(slot.first) <= r.GetEndCol())
                        entries.push_back({ false, false, int32_t(slot.first), row,
                            attribute.cell(sheet, int32_t(slot.first), row), &attribute });
    }
    void takeLines(Worksheet& sheet, const WorksheetRegion& r, const Attribute& attribute)
    {
        const bool isRow = r.m_rowsSelected;
        const int32_t first = isRow ? r.m_row : r.m_col;
        const int32_t end = first + (isRow ? r.m_rowExtent : r.m_colExtent);
        // Lines past the ones the sheet holds all read alike: one entry.
        if (held < 0)
            held = std::min(end, std::max(first, (isRow ? sheet.GetRowExtent() : sheet.GetColExtent()) + 1));
        if (held < end) {
            const int32_t value = isRow ? attribute.cell(sheet, 0, held) : attribute.cell(sheet, held, 0);
            entries.push_back({ true, isRow, held, end - held, value, &attribute });
        }
        // Each line by the value a position without a cell shows and by
        // its cells (reading whether a line's cells agree costs more than
        // keeping them).
        for (int32_t i = first; i < held; ++i) {
            std::vector<std::pair<int32_t, int32_t>> cells;
            if (isRow) {
                if (WorksheetRow* line = sheet.GetRow_(i))
                    for (const auto& slot : line->GetOccupiedCells())
                        cells.emplace_back(int32_t(slot.first), i);
            } else {
                for (int32_t row = 0; row < sheet.GetRowExtent(); ++row)
                    if (sheet.GetCell(i, row))
                        cells.emplace_back(i, row);
            }
            int32_t free = 0;
            for (const auto& [col, row] : cells) {
                const int32_t at = isRow ? col : row;
                if (at == free)
                    ++free;
                else if (at > free)
                    break;
            }
            const int32_t lineValue = isRow ? attribute.cell(sheet, free, i) : attribute.cell(sheet, i, free);
            entries.push_back({ true, isRow, i, 1, lineValue, &attribute });
            for (const auto& [col, row] : cells)
                entries.push_back({ false, false, col, row, attribute.cell(sheet, col, row), &attribute });
        }
    }
};

// One formatting command: the attributes' values before and after it.
class FormatCommandUndo final : public UndoAction {
public:
    static Ref<FormatCommandUndo> Create(Workbook& book, Worksheet& sheet, Snapshot before, Snapshot after)
    {
        return adoptRef(new FormatCommandUndo(book, sheet, std::move(before), std::move(after)));
    }
    bool ApplyUndo(UndoCookie*) override { return put(m_before); }
    bool ApplyRedo(UndoCookie*) override { return put(m_after); }

private:
    FormatCommandUndo(Workbook& book, Worksheet& sheet, Snapshot before, Snapshot after)
        : m_book(&book),
          m_sheet(sheet),
          m_before(std::move(before)),
          m_after(std::move(after))
    {
    }
    bool put(const Snapshot& snapshot)
    {
        // A sheet deleted since is not written to.
        if (m_book->FindWorksheetIndex(m_sheet.get()) < 0)
            return false;
        snapshot.put(*m_sheet);
        m_sheet->SetDirty();
        return true;
    }
    Workbook* m_book; // owns the stack that owns this step
    Ref<Worksheet> m_sheet;
    Snapshot m_before, m_after;
};

// The region a border command reaches: the selection and, for its edges'
// neighbours (which share each edge), one more line or cell around it.
WorksheetRegion Widened(WorksheetRegion r)
{
    const auto grow = [](int32_t& start, int32_t& extent, int32_t limit) {
        const int32_t from = std::max(start - 1, 0);
        const int32_t to = std::min(start + extent, limit - 1);
        extent = to - from + 1;
        start = from;
    };
    if (r.m_rowsSelected) {
        grow(r.m_row, r.m_rowExtent, SpreadsheetLimits::kMaxSheetRows);
    } else if (r.m_colsSelected) {
        grow(r.m_col, r.m_colExtent, SpreadsheetLimits::kMaxSheetCols);
    } else {
        grow(r.m_row, r.m_rowExtent, SpreadsheetLimits::kMaxSheetRows);
        grow(r.m_col, r.m_colExtent, SpreadsheetLimits::kMaxSheetCols);
    }
    return r;
}

const std::vector<const Attribute*> kBorders { &kLeftBorder, &kRightBorder, &kTopBorder, &kBottomBorder };

// Each cell's whole format over a region, put back through the cell's own
// format path (so the file's back end hears of it as of any edit). A block
// is kept position by position; whole rows or columns, the whole sheet and
// blocks too large for that by their lines' (and the sheet's) default
// formats and the cells that stand in them.
struct FormatIndices {
    struct Entry {
        int32_t col, row;
        RefPtr<CellFormat> format; // none: no cell stood there
    };
    struct Line {
        bool isRow;
        int32_t index;
        RefPtr<CellFormat> format; // none: the line had no format
    };
    std::vector<Entry> entries;
    std::vector<Line> lines;
    bool sheetKept = false;
    RefPtr<CellFormat> sheetFormat;

    void take(Worksheet& sheet, const WorksheetRegion& r)
    {
        entries.clear();
        lines.clear();
        sheetKept = false;
        const bool everything = r.m_rowsSelected && r.m_colsSelected;
        if (!r.m_rowsSelected && !r.m_colsSelected
            && uint64_t(r.m_colExtent) * uint64_t(r.m_rowExtent) <= kMaxKeptPositions) {
            for (int32_t row = r.m_row; row <= r.GetEndRow(); ++row)
                for (int32_t col = r.m_col; col <= r.GetEndCol(); ++col)
                    entries.push_back({ col, row, formatAt(sheet, col, row) });
            return;
        }
        if (everything) {
            sheetKept = true;
            sheetFormat = sheet.GetSheetDefaultFormat_();
        }
        // The lines the edit reaches: its own (made when missing), or, for
        // the sheet, every line holding a format.
        if (r.m_colsSelected) {
            const int32_t first = everything ? 0 : r.m_col;
            const int32_t end = everything ? sheet.GetColExtent() + 1 : r.m_col + r.m_colExtent;
            for (int32_t col = first; col < end && col < SpreadsheetLimits::kMaxSheetCols; ++col) {
                WorksheetColInfo* info = sheet.GetColInfo_(col);
                if (!everything || (info && info->HasFormatting()))
                    lines.push_back({ false, col, sheet.GetColDefaultFormat_(col) });
            }
        }
        if (r.m_rowsSelected) {
            const int32_t first = everything ? 0 : r.m_row;
            const int32_t end = everything ? sheet.GetRowExtent() : r.m_row + r.m_rowExtent;
            for (int32_t row = first; row < end && row < SpreadsheetLimits::kMaxSheetRows; ++row) {
                WorksheetRow* line = sheet.GetRow_(row);
                if (!everything || (line && line->HasFormatting()))
                    lines.push_back({ true, row, sheet.GetRowDefaultFormat_(row) });
            }
        }
        // The cells standing in the region.
        const int64_t firstCol = r.m_colsSelected || !r.m_rowsSelected ? r.m_col : 0;
        const int64_t lastCol = r.m_rowsSelected && !r.m_colsSelected ? int64_t(SpreadsheetLimits::kMaxSheetCols) - 1
                                                                      : int64_t(r.m_col) + r.m_colExtent - 1;
        const int32_t firstRow = r.m_colsSelected && !r.m_rowsSelected ? 0 : r.m_row;
        const int64_t lastRow = std::min<int64_t>(
            r.m_colsSelected && !r.m_rowsSelected ? int64_t(SpreadsheetLimits::kMaxSheetRows) - 1 : r.GetEndRow(),
            int64_t(sheet.GetRowExtent()) - 1);
        for (int64_t row = firstRow; row <= lastRow; ++row)
            if (WorksheetRow* line = sheet.GetRow_(int32_t(row)))
                for (const auto& slot : line->GetOccupiedCells())
                    if ((everything || int64_t(slot.first) >= firstCol)
                        && (everything || int64_t(slot.first) <= lastCol))
                        entries.push_back(
                            { int32_t(slot.first), int32_t(row), formatAt(sheet, int32_t(slot.first), int32_t(row)) });
    }
    // Cells the other state holds and this one lacks stood empty here.
    void addAbsent(const FormatIndices& other)
    {
        if (!sheetKept && lines.empty())
            return; // a kept block names every position already
        std::vector<std::pair<int32_t, int32_t>> held;
        held.reserve(entries.size());
        for (const Entry& e : entries)
            held.emplace_back(e.row, e.col);
        std::sort(held.begin(), held.end());
        for (const Entry& e : other.entries)
            if (!std::binary_search(held.begin(), held.end(), std::make_pair(e.row, e.col)))
                entries.push_back({ e.col, e.row, nullptr });
    }
    void put(Worksheet& sheet) const
    {
        const auto copyOr = [&](CellFormat* format) {
            // A line without a format of its own shows the sheet's default.
            return MutableCellFormat::Create(format ? format : sheet.GetDefaultCellFormat());
        };
        if (sheetKept) {
            Ref<MutableCellFormat> copy
                = MutableCellFormat::Create(sheetFormat ? sheetFormat.get() : sheet.GetWorkbook()->GetDefaultFormat());
            sheet.SetSheetDefaultFormat(copy);
        }
        for (const Line& line : lines) {
            Ref<MutableCellFormat> copy = copyOr(line.format.get());
            if (line.isRow) {
                if (RefPtr<WorksheetRow> row = sheet.GetOrCreateRow(line.index)) {
                    row->SetFormat(&sheet, line.index, copy.get());
                    sheet.ResetRowDisplayFormats(line.index);
                }
            } else if (RefPtr<WorksheetColInfo> info = sheet.GetOrCreateColInfo(line.index)) {
                info->SetFormat(&sheet, line.index, copy.get());
                sheet.ResetColDisplayFormats(line.index);
            }
        }
        for (const Entry& e : entries) {
            if (!e.format) {
                // A cell the edit made held nothing but the format.
                if (sheet.GetCell(e.col, e.row))
                    sheet.EmptyCell(e.col, e.row, 0);
                continue;
            }
            if (RefPtr<Cell> cell = sheet.GetOrCreateCell(e.col, e.row))
                cell->SetFormat(MutableCellFormat::Create(e.format.get()).get());
        }
    }

private:
    static RefPtr<CellFormat> formatAt(Worksheet& sheet, int32_t col, int32_t row)
    {
        Cell* cell = sheet.GetCell(col, row);
        return cell ? RefPtr<CellFormat>(cell->GetFormat()) : nullptr;
    }
};

// What a Save changes besides formats: the merged blocks touching the
// selection, the sizes of the columns and rows it reaches, and the values
// of the cells those blocks cover (a merge empties all but its top-left,
// and putting an old block back empties its own). Put back through the
// sheet's own merge, size and entry paths, so the file hears of each.
struct SheetShape {
    struct Size {
        int32_t first = 0, count = 0;
        bool held = false; // the line had sizes of its own
        double size = 0;
        bool custom = false, fit = false, hidden = false;
        bool same(const Size& o) const
        {
            return held == o.held && size == o.size && custom == o.custom && fit == o.fit && hidden == o.hidden;
        }
    };
    struct Value {
        int32_t col, row;
        Ref<String> text;
    };
    std::vector<CellHolder> blocks;
    std::vector<Size> cols, rows; // runs of equal lines
    std::vector<Value> values; // the cells holding an entry, by row and column
    WorksheetRegion box; // the selection and every block it touches
    bool keepsValues = false;

    // The region formats and values are kept over: the selection grown
    // to the blocks it touches.
    static WorksheetRegion Reach(Worksheet& sheet, const WorksheetRegion& r)
    {
        if (r.m_rowsSelected || r.m_colsSelected)
            return r;
        int64_t left = r.m_col, top = r.m_row, right = r.GetEndCol(), bottom = r.GetEndRow();
        for (const CellHolder& b : Touching(sheet, r)) {
            left = std::min<int64_t>(left, b.m_uiCol);
            top = std::min<int64_t>(top, b.m_uiRow);
            right = std::max<int64_t>(right, int64_t(b.m_uiCol) + b.m_uiColsMerged);
            bottom = std::max<int64_t>(bottom, int64_t(b.m_uiRow) + b.m_uiRowsMerged);
        }
        WorksheetRegion grown { int32_t(left), int32_t(top) };
        grown.m_colExtent = int32_t(right - left + 1);
        grown.m_rowExtent = int32_t(bottom - top + 1);
        return grown;
    }

    void take(Worksheet& sheet, const WorksheetRegion& selection, const WorksheetRegion& reach)
    {
        box = reach;
        blocks = Touching(sheet, selection);
        // Only a block of cells can be merged (whole lines never are).
        keepsValues = !selection.m_rowsSelected && !selection.m_colsSelected;
        values.clear();
        if (keepsValues) {
            const int64_t last = std::min<int64_t>(box.GetEndRow(), int64_t(sheet.GetRowExtent()) - 1);
            for (int64_t row = box.m_row; row <= last; ++row)
                if (WorksheetRow* line = sheet.GetRow_(int32_t(row)))
                    for (const auto& slot : line->GetOccupiedCells())
                        if (int64_t(slot.first) >= box.m_col && int64_t(slot.first) <= box.GetEndCol()) {
                            Ref<String> text = sheet.GetEditString(int32_t(slot.first), int32_t(row));
                            if (!text->IsEmpty())
                                values.push_back({ int32_t(slot.first), int32_t(row), std::move(text) });
                        }
        }
        // The lines Save can size: a block's own, all columns for whole
        // rows, the rows in use for whole columns (as the grid sets them).
        int64_t firstCol = selection.m_col, endCol = int64_t(selection.m_col) + selection.m_colExtent;
        int64_t firstRow = selection.m_row, endRow = int64_t(selection.m_row) + selection.m_rowExtent;
        if (selection.m_rowsSelected) {
            firstCol = 0;
            endCol = SpreadsheetLimits::kMaxSheetCols;
        }
        if (selection.m_colsSelected && !selection.m_rowsSelected) {
            firstRow = 0;
            endRow = std::clamp(sheet.GetRowCount(), 1, int32_t(SpreadsheetLimits::kMaxSheetRows));
        }
        cols = Runs(sheet, true, firstCol, std::min<int64_t>(endCol, SpreadsheetLimits::kMaxSheetCols));
        rows = Runs(sheet, false, firstRow, std::min<int64_t>(endRow, SpreadsheetLimits::kMaxSheetRows));
    }

    // Puts this state back over the other one (the state the sheet is in).
    // Sizes last: a line's format put back can give the file's line a
    // size of the sheet's default, which a line without its own drops.
    void putSizes(Worksheet& sheet) const
    {
        for (const Size& run : cols)
            putSizes(sheet, true, run);
        for (const Size& run : rows)
            putSizes(sheet, false, run);
    }
    void put(Worksheet& sheet, const SheetShape& current) const
    {
        const auto has = [](const std::vector<CellHolder>& list, const CellHolder& b) {
            return std::any_of(list.begin(), list.end(), [&](const CellHolder& o) {
                return o.m_uiCol == b.m_uiCol && o.m_uiRow == b.m_uiRow && o.m_uiColsMerged == b.m_uiColsMerged
                    && o.m_uiRowsMerged == b.m_uiRowsMerged;
            });
        };
        for (const CellHolder& b : current.blocks)
            if (!has(blocks, b))
                sheet.UnMergeCell(b.m_uiCol, b.m_uiRow);
        for (const CellHolder& b : blocks)
            if (!has(current.blocks, b))
                sheet.MergeCells(b.m_uiCol, b.m_uiRow, b.m_uiColsMerged, b.m_uiRowsMerged);
        if (!keepsValues)
            return;
        // Entries first emptied where this state had none, then written
        // where they differ; untouched cells are left as they are.
        std::vector<std::pair<int32_t, int32_t>> held;
        for (const Value& v : values)
            held.emplace_back(v.row, v.col);
        std::sort(held.begin(), held.end());
        for (const Value& v : current.values)
            if (!std::binary_search(held.begin(), held.end(), std::make_pair(v.row, v.col))
                && !sheet.GetEditString(v.col, v.row)->IsEmpty())
                sheet.EmptyCell(v.col, v.row, 3);
        for (const Value& v : values) {
            if (sheet.GetEditString(v.col, v.row)->Equals(*v.text))
                continue;
            Ref<WorksheetError> errors = WorksheetError::Create();
            sheet.SetCellValue(v.col, v.row, v.text.get(), errors.get());
        }
    }

private:
    static std::vector<CellHolder> Touching(Worksheet& sheet, const WorksheetRegion& r)
    {
        std::vector<CellHolder> out;
        const std::vector<CellHolder>* all = sheet.GetMergeInfo();
        if (!all || r.m_rowsSelected || r.m_colsSelected)
            return out;
        for (const CellHolder& b : *all)
            if (b.m_uiCol <= r.GetEndCol() && int64_t(b.m_uiCol) + b.m_uiColsMerged >= r.m_col
                && b.m_uiRow <= r.GetEndRow() && int64_t(b.m_uiRow) + b.m_uiRowsMerged >= r.m_row)
                out.push_back(b);
        return out;
    }
    static Size SizeAt(Worksheet& sheet, bool isCol, int32_t i)
    {
        Size s;
        s.first = i;
        s.count = 1;
        if (isCol) {
            if (WorksheetColInfo* info = sheet.GetColInfo_(i))
                s = { i, 1, true, info->GetWidth(), info->GetCustomWidth(), info->GetBestFit(), info->GetHidden() };
            else
                s.size = sheet.GetDefaultColWidth();
        } else if (WorksheetRow* line = sheet.GetRow_(i)) {
            s = { i, 1, true, line->GetHeight(), line->GetCustomHeight(), false, line->GetHidden() };
        } else {
            s.size = sheet.GetDefaultRowHeight();
        }
        return s;
    }
    static std::vector<Size> Runs(Worksheet& sheet, bool isCol, int64_t first, int64_t end)
    {
        std::vector<Size> out;
        for (int64_t i = first; i < end; ++i) {
            const Size s = SizeAt(sheet, isCol, int32_t(i));
            if (!out.empty() && out.back().same(s))
                ++out.back().count;
            else
                out.push_back(s);
        }
        return out;
    }
    // Writes the run's size where the line now differs, in runs of such
    // lines.
    static void putSizes(Worksheet& sheet, bool isCol, const Size& run)
    {
        const int64_t end = int64_t(run.first) + run.count;
        // A line without a size of its own is cleared wherever it stands
        // (the file's line may carry a size the model does not).
        const bool own = run.held && run.size != 0;
        const auto differs = [&](int64_t k) {
            return own ? !SizeAt(sheet, isCol, int32_t(k)).same(run) : existing(sheet, isCol, int32_t(k));
        };
        for (int64_t i = run.first; i < end;) {
            if (!differs(i)) {
                ++i;
                continue;
            }
            int64_t stop = i + 1;
            while (stop < end && differs(stop))
                ++stop;
            const int32_t from = int32_t(i), count = int32_t(stop - i);
            bool hiddenDiffers = false;
            for (int32_t k = from; k < from + count && !hiddenDiffers; ++k)
                hiddenDiffers = SizeAt(sheet, isCol, k).hidden != run.hidden;
            // A line without a size of its own takes the sheet's default
            // again (in the file too); a size is written, then the state.
            if (!own) {
                sheet.ClearRowColSizes(from, count, isCol);
            } else if (isCol) {
                sheet.SetColWidths(from, count, run.size, run.fit ? 1 : 0);
                for (int32_t k = from; k < from + count; ++k)
                    if (WorksheetColInfo* info = sheet.GetColInfo_(k))
                        info->SetCustomWidth(run.custom);
            } else {
                sheet.SetRowHeights(from, count, run.size, run.custom ? 1 : 0);
            }
            if (hiddenDiffers && isCol)
                sheet.SetHideCols(from, count, run.hidden);
            else if (hiddenDiffers)
                sheet.SetHideRows(from, count, run.hidden);
            i = stop;
        }
    }
    static bool existing(Worksheet& sheet, bool isCol, int32_t i)
    {
        return isCol ? sheet.GetColInfo_(i) != nullptr : sheet.GetRow_(i) != nullptr;
    }
};

// One Save of the Format Cells panel: the formats of the region and the
// shape around them, before and after. Blocks and values go back first (a
// block put back copies its top-left's format over its cells), then the
// formats, then the sizes.
class FormatCellsUndo final : public UndoAction {
public:
    struct State {
        SheetShape shape;
        FormatIndices formats;
    };
    static Ref<FormatCellsUndo> Create(Workbook& book, Worksheet& sheet, State before, State after)
    {
        return adoptRef(new FormatCellsUndo(book, sheet, std::move(before), std::move(after)));
    }
    bool ApplyUndo(UndoCookie*) override { return put(m_before, m_after); }
    bool ApplyRedo(UndoCookie*) override { return put(m_after, m_before); }

private:
    FormatCellsUndo(Workbook& book, Worksheet& sheet, State before, State after)
        : m_book(&book),
          m_sheet(sheet),
          m_before(std::move(before)),
          m_after(std::move(after))
    {
    }
    bool put(const State& state, const State& current)
    {
        if (m_book->FindWorksheetIndex(m_sheet.get()) < 0)
            return false;
        state.shape.put(*m_sheet, current.shape);
        state.formats.put(*m_sheet);
        state.shape.putSizes(*m_sheet);
        m_sheet->SetDirty();
        return true;
    }
    Workbook* m_book; // owns the stack that owns this step
    Ref<Worksheet> m_sheet;
    State m_before, m_after;
};

} // namespace

template <typename Edit>
void WorkSheetViewController::recordFormatStep(const std::vector<const void*>& attributes, bool widen, Edit edit)
{
    Worksheet* sheet = m_controller->currentWorksheet();
    Workbook* book = m_controller->workbook();
    std::vector<const Attribute*> kept;
    for (const void* attribute : attributes)
        kept.push_back(static_cast<const Attribute*>(attribute));
    WorksheetRegion region = ToWorksheetRegion(m_grid->selectedRegion());
    if (region.m_rowsSelected && region.m_colsSelected)
        region = WorksheetRegion(0, SpreadsheetLimits::kMaxSheetRows, false);
    if (widen)
        region = Widened(region);
    Snapshot before, after;
    if (sheet && book)
        before.take(*sheet, region, kept);
    edit();
    if (!sheet || !book)
        return;
    after.take(*sheet, region, kept, before.held);
    book->AddUndo(FormatCommandUndo::Create(*book, *sheet, std::move(before), std::move(after)));
}

bool WorkSheetViewController::formatCellsStep(const Region& region, const std::function<void()>& writes, bool widen)
{
    if (canFormatSelection() != 0)
        return false;
    Worksheet* sheet = m_controller->currentWorksheet();
    Workbook* book = m_controller->workbook();
    const WorksheetRegion selection = ToWorksheetRegion(region);
    // One step whatever the selection: whole lines and large blocks are
    // kept by their lines' formats and the cells standing in them; merges,
    // sizes and the values a merge empties go with them.
    const bool kept = sheet && book;
    FormatCellsUndo::State before, after;
    WorksheetRegion reach = selection;
    if (kept) {
        reach = SheetShape::Reach(*sheet, selection);
        before.shape.take(*sheet, selection, reach);
        before.formats.take(*sheet, reach);
    }
    writes();
    // A number format or bold can widen a cell's text (within the step);
    // no row grows.
    if (widen)
        ensureColumnWidthAfterCellChange();
    if (kept) {
        after.shape.take(*sheet, selection, reach);
        after.formats.take(*sheet, reach);
        before.formats.addAbsent(after.formats);
        after.formats.addAbsent(before.formats);
        book->AddUndo(FormatCellsUndo::Create(*book, *sheet, std::move(before), std::move(after)));
    }
    formatted(false, false);
    return true;
}

int32_t WorkSheetViewController::canFormatSelection()
{
    Worksheet* sheet = m_controller ? m_controller->currentWorksheet() : nullptr;
    if (!sheet || !m_grid || m_viewOnly)
        return -1;
    const WorksheetRegion r = ToWorksheetRegion(m_grid->selectedRegion());
    int32_t verdict = 0;
    if (r.m_colsSelected && r.m_rowsSelected)
        verdict = sheet->CanFormatCells(0, 0, 0, 0);
    else if (r.m_colsSelected)
        verdict = sheet->CanFormatCols(r.m_col, r.m_colExtent);
    else if (r.m_rowsSelected)
        verdict = sheet->CanFormatRows(r.m_row, r.m_rowExtent);
    else
        verdict = sheet->CanFormatCells(r.m_col, r.m_row, r.m_col + r.m_colExtent - 1, r.m_row + r.m_rowExtent - 1);
    if (verdict != 0)
        showDisallowedError(verdict);
    return verdict;
}

void WorkSheetViewController::formatted(bool widen, bool refitRows)
{
    if (widen)
        ensureColumnWidthAfterCellChange();
    if (refitRows)
        ensureColumnHeightAfterCellChange();
    m_grid->redraw();
    documentChanged();
}

void WorkSheetViewController::setBoldStyle()
{
    if (canFormatSelection() != 0)
        return;
    const Region region = m_grid->selectedRegion();
    // A mixed selection reads as not bold, so it becomes wholly bold.
    bool identical = true;
    const bool bold = m_controller->cellBoldAtRegion(region, &identical) && identical;
    recordFormatStep({ &kBold }, false, [&] { m_controller->setCellBold(!bold, region); });
    // Only text made bold can outgrow its column.
    formatted(!bold, false);
}

void WorkSheetViewController::setItalicStyle()
{
    if (canFormatSelection() != 0)
        return;
    const Region region = m_grid->selectedRegion();
    bool identical = true;
    const bool italic = m_controller->cellItalicAtRegion(region, &identical) && identical;
    recordFormatStep({ &kItalic }, false, [&] { m_controller->setCellItalic(!italic, region); });
    formatted(!italic, false);
}

void WorkSheetViewController::stepBorder(int32_t (GridController::*read)(const Region&) const,
    void (GridController::*write)(int32_t, const Region&), bool bottom)
{
    if (canFormatSelection() != 0)
        return;
    const Region region = m_grid->selectedRegion();
    m_grid->setM_b3AnyBorders(1);
    const int32_t style = (m_controller.get()->*read)(region);
    const auto step = [&](int32_t next) {
        recordFormatStep(
            { kBorders.begin(), kBorders.end() }, true, [&] { (m_controller.get()->*write)(next, region); });
    };
    if (style == 0) {
        step(1);
    } else if (style == 1) {
        step(2);
    } else if (!bottom || style == 2) {
        step(0);
        m_grid->setM_b3AnyBorders(-1);
    } else {
        // A bottom border of a style the toolbar does not write stays.
        m_grid->redraw();
        return;
    }
    formatted(false, false);
}

void WorkSheetViewController::borderLeft()
{
    stepBorder(&GridController::leftBorderStyleAtRegion, &GridController::setLeftBorderStyle, false);
}

void WorkSheetViewController::borderRight()
{
    stepBorder(&GridController::rightBorderStyleAtRegion, &GridController::setRightBorderStyle, false);
}

void WorkSheetViewController::borderTop()
{
    stepBorder(&GridController::topBorderStyleAtRegion, &GridController::setTopBorderStyle, false);
}

void WorkSheetViewController::borderBottom()
{
    stepBorder(&GridController::bottomBorderStyleAtRegion, &GridController::setBottomBorderStyle, true);
}

void WorkSheetViewController::borderAll()
{
    stepBorder(&GridController::allBorderStyleAtRegion, &GridController::setAllBorderStyle, false);
}

void WorkSheetViewController::borderFrame()
{
    stepBorder(&GridController::outlineBorderStyleAtRegion, &GridController::setOutlineBorderStyle, false);
}

void WorkSheetViewController::borderNone()
{
    if (canFormatSelection() != 0)
        return;
    recordFormatStep({ kBorders.begin(), kBorders.end() }, true,
        [&] { m_controller->setNoneBorderStyleAtRegion(m_grid->selectedRegion()); });
    m_grid->setM_b3AnyBorders(-1);
    formatted(false, false);
}

void WorkSheetViewController::setHAlign(int32_t code)
{
    if (canFormatSelection() != 0)
        return;
    recordFormatStep({ &kHAlign }, false, [&] { m_controller->setCellHAlign(code, m_grid->selectedRegion()); });
    formatted(false, false);
}

bool WorkSheetViewController::setSelectionFont(const String* name, int32_t size)
{
    if (canFormatSelection() != 0)
        return false;
    const Region region = m_grid->selectedRegion();
    // Only what the user picked is stored: an empty name or a size outside
    // what a cell keeps leaves that attribute as it was.
    const bool nameKept = name && !name->IsEmpty() && name->Length() <= kMaxFontNameLength;
    const bool sizeKept = size >= 1 && size <= kMaxFontSize;
    if (!nameKept && !sizeKept)
        return true;
    if (std::optional<bool> sent = sendFontToHost(nameKept ? name : nullptr, sizeKept ? size : 0)) {
        if (!*sent)
            return false;
    } else {
        if (nameKept)
            m_controller->setFontName(name, region);
        if (sizeKept)
            m_controller->setFontSize(size, region);
    }
    formatted(true, true);
    return true;
}

bool WorkSheetViewController::setSelectionColor(int32_t kind, uint32_t color)
{
    if (canFormatSelection() != 0)
        return false;
    if (std::optional<bool> sent = sendColorToHost(kind, color)) {
        if (!*sent)
            return false;
    } else {
        const Region region = m_grid->selectedRegion();
        if (kind == kTextColorKind)
            m_controller->setCellTextColor(color, region);
        else
            m_controller->setCellBackgroundColor(color, region);
    }
    formatted(false, false);
    return true;
}

} // namespace kelmo
