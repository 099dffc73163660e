// The panel host on a workbook: a cell report changes the selected cells
// of the sheet on show through the worksheet's formatting operations, one
// step of the workbook's own stack that keeps each cell's (or each whole
// row's or column's) fill before it; the sheet's drawing objects, in its
// drawings' order, are the objects a panel binds.

#include "App/Classes/UI/Choosers/PanelHost.h"

#include "Engine/Spreadsheet/SpreadsheetModifier.h"

#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"

#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"
#include "Engine/OfficeDocument/Undo/UndoAction.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/Bundle.h"

#include <algorithm>
#include <string>
#include <vector>

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// The low byte is the alpha, zero here. applyCellFill maps every colour with a zero alpha to this
// one value, so a plain comparison is enough to tell whether a cell without fill would change.
constexpr uint32_t kNoFill = 0xFFFFFF00;

// One line's or one cell's fill as it was: whole rows or columns keep a
// colour per line, a range one per cell (row by row).
struct CellFills {
    WorksheetRegion region;
    // Must be filled in the order ApplyUndo reads it back. A range of 3 columns by 2 rows holds 6
    // entries, and the cell at row offset 1, column offset 2 is entry 1 * 3 + 2 = 5.
    std::vector<uint32_t> before;
    uint32_t after = kNoFill;
};

// Undo writes the kept colours back one by one because they may differ; redo needs only the single
// new colour for the whole region.
class CellFillUndoAction final : public UndoAction {
public:
    static Ref<CellFillUndoAction> Create(Workbook& book, Worksheet& sheet, CellFills fills)
    {
        return adoptRef(new CellFillUndoAction(book, sheet, std::move(fills)));
    }
    bool ApplyUndo(UndoCookie*) override
    {
        if (!present())
            return false;
        const WorksheetRegion& r = m_fills.region;
        // One running index serves all three branches. It stays right only while these loops run
        // in the same order as the ones in applyCellFill that filled the list, and while both test
        // rows before columns.
        size_t at = 0;
        if (r.m_rowsSelected) {
            for (int32_t row = 0; row < r.m_rowExtent; ++row)
                m_sheet->SetRowsBackgroundColor_(r.m_row + row, 1, m_fills.before[at++]);
        } else if (r.m_colsSelected) {
            for (int32_t col = 0; col < r.m_colExtent; ++col)
                m_sheet->SetColsBackgroundColor_(r.m_col + col, 1, m_fills.before[at++]);
        } else {
            for (int32_t row = 0; row < r.m_rowExtent; ++row)
                for (int32_t col = 0; col < r.m_colExtent; ++col)
                    m_sheet->SetCellBackgroundColor_(r.m_col + col, r.m_row + row, m_fills.before[at++]);
        }
        return true;
    }
    bool ApplyRedo(UndoCookie*) override
    {
        if (!present())
            return false;
        m_sheet->SetRegionBackgroundColor_(m_fills.region, m_fills.after);
        return true;
    }

private:
    CellFillUndoAction(Workbook& book, Worksheet& sheet, CellFills fills)
        : m_book(&book),
          m_sheet(sheet),
          m_fills(std::move(fills))
    {
    }
    // A sheet deleted since is not written to.
    bool present() const { return m_book->FindWorksheetIndex(m_sheet.get()) >= 0; }

    Workbook* m_book; // owns the stack that owns this step
    // The counted reference keeps a deleted sheet's object alive, so present() compares a valid
    // pointer and no new sheet can turn up at the same address and be taken for the old one.
    Ref<Worksheet> m_sheet;
    CellFills m_fills;
};

} // namespace

// Turns a running number into an object and binds it. The members are assigned only after every
// check has passed, so a refused index does not replace m_shape or its home.
bool PanelHost::bindSheetObject(int64_t index)
{
    const PanelSheetSelection selection = m_selection ? m_selection() : PanelSheetSelection {};
    Worksheet* sheet = selection.sheet;
    std::vector<KelmoObjectBase*> objects;
    // Numbering starts at 0 and runs on across drawings: with two objects in the first drawing,
    // index 2 is the first object of the second. Null drawings and wrappers take no number.
    // Without a sheet the list stays empty and the range check below refuses.
    for (uint32_t d = 0; sheet && d < sheet->GetDrawingCount(); ++d)
        if (Drawing* drawing = sheet->GetDrawing(d))
            for (uint32_t w = 0; w < drawing->GetGraphicWrapperCount(); ++w)
                if (SpreadsheetGraphicWrapper* wrapper = drawing->GetGraphicWrapper(w))
                    objects.push_back(wrapper->GetGraphic());
    if (index < 0 || static_cast<uint64_t>(index) >= objects.size())
        return refuse("there is no drawing object " + std::to_string(index) + " on the sheet ("
            + std::to_string(objects.size()) + ")");
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(objects[size_t(index)]);
    if (!shape)
        return refuse("drawing object " + std::to_string(index) + " is no shape a fill can be chosen for");
    m_shape = shape;
    m_shapeHome = sheet;
    // Both records are taken at binding, so they describe the shape as it was before a panel
    // changes it. A shape without protocol info leaves m_keptBefore null.
    m_fillBefore = fillState();
    OfficeProtocolInfo* info = shape->GetProtocolInfo();
    m_keptBefore = info ? info->KeepShapeProperties(shape) : nullptr;
    return true;
}

// Looks for the sheet in the workbook first, then for the shape in the sheet's drawings, since
// either can be gone by now. Objects are compared by address, so a shape that moved to another
// place in the order is still found.
bool PanelHost::sheetShapeStillPresent() const
{
    // The cast is unchecked: it holds only while m_shapeHome is a Worksheet, which is what
    // bindSheetObject stores.
    auto* sheet = static_cast<Worksheet*>(m_shapeHome.get());
    if (!m_workbook || !sheet || !m_shape || m_workbook->FindWorksheetIndex(sheet) < 0)
        return false;
    for (uint32_t d = 0; d < sheet->GetDrawingCount(); ++d)
        if (Drawing* drawing = sheet->GetDrawing(d))
            for (uint32_t w = 0; w < drawing->GetGraphicWrapperCount(); ++w)
                if (SpreadsheetGraphicWrapper* wrapper = drawing->GetGraphicWrapper(w);
                    wrapper && wrapper->GetGraphic() == m_shape.get())
                    return true;
    return false;
}

// Checks the selection and reads all old fills before the first write, so a refusal at any point
// leaves the cells unchanged and adds no undo step.
bool PanelHost::applyCellFill(uint32_t colour)
{
    const PanelSheetSelection selection = m_selection ? m_selection() : PanelSheetSelection {};
    Worksheet* sheet = selection.sheet;
    if (!sheet || m_workbook->FindWorksheetIndex(sheet) < 0)
        return refuse("there are no selected cells to fill");
    WorksheetRegion region = selection.region;
    const bool lines = region.m_rowsSelected || region.m_colsSelected;
    // Whole rows or columns count along one side; a range along both, and
    // it ends inside the grid.
    const bool colsOk = region.m_rowsSelected
        || (region.m_col >= 0 && region.m_colExtent >= 1
            && int64_t(region.m_col) + region.m_colExtent <= SpreadsheetLimits::kMaxSheetCols);
    // Start and extent are added in 64 bits, so a large pair cannot overflow and slip under the
    // limit. Start 0 with an extent equal to the limit passes; start 1 with that extent does not.
    const bool rowsOk = region.m_colsSelected
        || (region.m_row >= 0 && region.m_rowExtent >= 1
            && int64_t(region.m_row) + region.m_rowExtent <= SpreadsheetLimits::kMaxSheetRows);
    if (!colsOk || !rowsOk)
        return refuse("the selection is outside the sheet");
    // Counts the colours to keep, not the cells touched: three whole rows give 3, a range of 4
    // columns by 5 rows gives 20.
    const uint64_t kept = region.m_rowsSelected ? uint64_t(region.m_rowExtent)
        : region.m_colsSelected                 ? uint64_t(region.m_colExtent)
                                                : uint64_t(region.m_colExtent) * uint64_t(region.m_rowExtent);
    if (kept > kMaxCellsInStep)
        return refuse("the selection is too large to fill in one step: select fewer cells");
    // A cell takes no see-through colour: any alpha but none is opaque.
    const uint32_t fill = (colour & 0xFF) == 0 ? kNoFill : (colour | 0xFF);
    CellFills fills;
    fills.region = region;
    fills.after = fill;
    // Reserved only after the size limit was checked, so a huge selection cannot ask for a huge
    // block of memory.
    fills.before.reserve(size_t(kept));
    bool changes = false;
    // Stores one old colour and notes whether the new fill differs from it; once set, changes
    // stays set. A line without a common colour stores nothing and returns false.
    auto keep = [&](bool common, uint32_t value) {
        if (!common)
            return false;
        fills.before.push_back(value);
        changes = changes || value != fill;
        return true;
    };
    if (lines) {
        const int32_t count = region.m_rowsSelected ? region.m_rowExtent : region.m_colExtent;
        for (int32_t i = 0; i < count; ++i) {
            uint32_t value = kNoFill;
            const bool common = region.m_rowsSelected ? sheet->GetRowsBackgroundColor_(region.m_row + i, 1, &value)
                                                      : sheet->GetColsBackgroundColor_(region.m_col + i, 1, &value);
            // Only one colour is kept per line, so undo could not restore a row or column of mixed
            // fills.
            if (!keep(common, value))
                return refuse("the selected lines hold cells of different fills: select their cells instead");
        }
    } else {
        // A single cell has just one colour, so keep cannot fail here and its result is not used.
        for (int32_t row = 0; row < region.m_rowExtent; ++row)
            for (int32_t col = 0; col < region.m_colExtent; ++col)
                keep(true, sheet->GetCellBackgroundColor_(region.m_col + col, region.m_row + row));
    }
    // Picking the colour the cells already have counts as success, but adds no undo step and does
    // not mark the workbook changed.
    if (!changes)
        return true;
    sheet->SetRegionBackgroundColor_(region, fill);
    // The old colours move into the step, so fills must not be read after this line.
    m_workbook->AddUndo(CellFillUndoAction::Create(*m_workbook, *sheet, std::move(fills)));
    m_workbook->SetDirty();
    redraw(false);
    return true;
}

bool PanelHost::insertSheetShape(const KelmoObjectBase& example)
{
    const PanelSheetSelection selection = m_selection ? m_selection() : PanelSheetSelection {};
    Worksheet* sheet = selection.sheet;
    if (!m_workbook || !sheet)
        return refuse("there is no sheet on show to insert into");
    // Asked before anything is copied or inserted, so a shape the file could not keep never
    // reaches the sheet.
    SpreadsheetModifier* backing = m_workbook->GetSpreadsheetModifier();
    if (!backing || !backing->KeepsFloatingObjects())
        return refuse("this workbook's file keeps no drawing objects: nothing was inserted");
    // The sheet gets its own copy: the chooser's example stays the chooser's.
    RefPtr<KelmoObjectBase> copy = InsertedCopy(example);
    if (!copy)
        return refuse("the shape could not be copied");
    double l = 0, t = 0, r = 0, b = 0;
    copy->GetExtent(&l, &t, &r, &b);
    constexpr double kPointsPerInch = 72;
    // The extent is in points and the sheet position in inches: 144 by 36 becomes 2 by 0.5.
    double w = (r - l) / kPointsPerInch, h = (b - t) / kPointsPerInch;
    // Written as !(w > 0) so that NaN fails along with zero and negative sizes. One bad side
    // resets both to one inch.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        w = h = 1;
    // The grid shows its selection: the shape's corner goes to its first
    // cell.
    Ref<SpreadsheetGraphicWrapper> edges = SpreadsheetGraphicWrapper::Create(sheet);
    // This wrapper only converts a column and row to a position; it is not what gets inserted.
    edges->InitOneCell(sheet, 0, 0, 0, 0);
    // A negative start counts as 0: column 3 with row -1 puts the corner at the top of column 3.
    const double x = edges->GetCellAbsoluteX_(std::max(0, selection.region.m_col), 0);
    const double y = edges->GetCellAbsoluteY_(std::max(0, selection.region.m_row), 0);
    if (!sheet->InsertFloatingObject(*copy, x, y, x + w, y + h))
        return refuse("the sheet's drawing part cannot take the shape: nothing was inserted");
    m_workbook->SetDirty();
    redraw(true);
    return true;
}

} // namespace kelmo
