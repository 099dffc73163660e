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

class FormatCellsUndo final : public UndoAction {
public:
    static Ref<FormatCellsUndo> Create(Workbook& book, Worksheet& sheet, FormatIndices before, FormatIndices after)
    {
        return adoptRef(new FormatCellsUndo(book, sheet, std::move(before), std::move(after)));
    }
    bool ApplyUndo(UndoCookie*) override { return put(m_before); }
    bool ApplyRedo(UndoCookie*) override { return put(m_after); }

private:
    FormatCellsUndo(Workbook& book, Worksheet& sheet, FormatIndices before, FormatIndices after)
        : m_book(&book),
          m_sheet(sheet),
          m_before(std::move(before)),
          m_after(std::move(after))
    {
    }
    bool put(const FormatIndices& indices)
    {
        if (m_book->FindWorksheetIndex(m_sheet.get()) < 0)
            return false;
        indices.put(*m_sheet);
        m_sheet->SetDirty();
        return true;
    }
    Workbook* m_book; // owns the stack that owns this step
    Ref<Worksheet> m_sheet;
    FormatIndices m_before, m_after;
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
    const WorksheetRegion r = ToWorksheetRegion(region);
    // One step whatever the selection: whole lines and large blocks are
    // kept by their lines' formats and the cells standing in them.
    const bool kept = sheet && book;
    FormatIndices before, after;
    if (kept)
        before.take(*sheet, r);
    writes();
    if (kept) {
        after.take(*sheet, r);
        before.addAbsent(after);
        after.addAbsent(before);
        book->AddUndo(FormatCellsUndo::Create(*book, *sheet, std::move(before), std::move(after)));
    }
    // A number format or bold can widen a cell's text; no row grows.
    formatted(widen, false);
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
