// The panel host's character reports on a workbook: a text colour or a
// font (family and size) for the selected cells of the sheet on show, each
// one step of the workbook's own stack that keeps every cell's (or every
// whole row's or column's) value before it. Lines whose cells differ keep
// each line's value where the line agrees, else the step is refused.

#include "App/Classes/UI/Choosers/PanelHost.h"

#include "Engine/OfficeDocument/Undo/UndoAction.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <cmath>
#include <string>
#include <vector>

namespace kelmo {

namespace {

// A cell's character values this host changes; a name of none and a size
// of 0 leave that part alone.
struct CharacterValue {
    bool colour = false;
    uint32_t textColor = 0x000000FFu;
    RefPtr<String> name;
    double size = 0;
};

CharacterValue CellValue(Worksheet& sheet, int32_t col, int32_t row)
{
    return { true, sheet.GetCellTextColor_(col, row), sheet.GetCellFontName(col, row),
        sheet.GetCellFontSize(col, row) };
}

// Whole rows (isRow) or columns: the line's value when its cells agree.
bool LineValue(Worksheet& sheet, bool isRow, int32_t index, CharacterValue& out)
{
    out.colour = true;
    if (isRow)
        return sheet.GetRowsTextColor_(index, 1, &out.textColor) && sheet.GetRowsFontName(index, 1, &out.name)
            && sheet.GetRowsFontSize(index, 1, &out.size);
    return sheet.GetColsTextColor_(index, 1, &out.textColor) && sheet.GetColsFontName(index, 1, &out.name)
        && sheet.GetColsFontSize(index, 1, &out.size);
}

// The parts of value that are set, put on one cell, one line or a region.
void PutCell(Worksheet& sheet, int32_t col, int32_t row, const CharacterValue& value)
{
    if (value.colour)
        sheet.SetCellTextColor_(col, row, value.textColor);
    if (value.name)
        sheet.SetCellFontName(col, row, value.name.get());
    if (value.size > 0)
        sheet.SetCellFontSize(col, row, value.size);
}

void PutLine(Worksheet& sheet, bool isRow, int32_t index, const CharacterValue& value)
{
    if (isRow) {
        if (value.colour)
            sheet.SetRowsTextColor_(index, 1, value.textColor);
        if (value.name)
            sheet.SetRowsFontName(index, 1, value.name.get());
        if (value.size > 0)
            sheet.SetRowsFontSize(index, 1, value.size);
        return;
    }
    if (value.colour)
        sheet.SetColsTextColor_(index, 1, value.textColor);
    if (value.name)
        sheet.SetColsFontName(index, 1, value.name.get());
    if (value.size > 0)
        sheet.SetColsFontSize(index, 1, value.size);
}

void PutRegion(Worksheet& sheet, const WorksheetRegion& region, const CharacterValue& value)
{
    if (value.colour)
        sheet.SetRegionTextColor_(region, value.textColor);
    if (value.name)
        sheet.SetRegionFontName(region, value.name.get());
    if (value.size > 0)
        sheet.SetRegionFontSize(region, value.size);
}

class CellCharacterUndoAction final : public UndoAction {
public:
    static Ref<CellCharacterUndoAction> Create(Workbook& book, Worksheet& sheet, WorksheetRegion region,
        std::vector<CharacterValue> before, CharacterValue after)
    {
        return adoptRef(new CellCharacterUndoAction(book, sheet, region, std::move(before), std::move(after)));
    }
    bool ApplyUndo(UndoCookie*) override
    {
        if (!present())
            return false;
        const WorksheetRegion& r = m_region;
        size_t at = 0;
        if (r.m_rowsSelected || r.m_colsSelected) {
            const int32_t count = r.m_rowsSelected ? r.m_rowExtent : r.m_colExtent;
            for (int32_t i = 0; i < count; ++i)
                PutLine(*m_sheet, r.m_rowsSelected, (r.m_rowsSelected ? r.m_row : r.m_col) + i, m_before[at++]);
        } else {
            for (int32_t row = 0; row < r.m_rowExtent; ++row)
                for (int32_t col = 0; col < r.m_colExtent; ++col)
                    PutCell(*m_sheet, r.m_col + col, r.m_row + row, m_before[at++]);
        }
        return true;
    }
    bool ApplyRedo(UndoCookie*) override
    {
        if (!present())
            return false;
        PutRegion(*m_sheet, m_region, m_after);
        return true;
    }

private:
    CellCharacterUndoAction(Workbook& book, Worksheet& sheet, WorksheetRegion region,
        std::vector<CharacterValue> before, CharacterValue after)
        : m_book(&book),
          m_sheet(sheet),
          m_region(region),
          m_before(std::move(before)),
          m_after(std::move(after))
    {
    }
    // A sheet deleted since is not written to.
    bool present() const { return m_book->FindWorksheetIndex(m_sheet.get()) >= 0; }

    Workbook* m_book; // owns the stack that owns this step
    Ref<Worksheet> m_sheet;
    WorksheetRegion m_region;
    std::vector<CharacterValue> m_before;
    CharacterValue m_after;
};

} // namespace

bool PanelHost::applyCellCharacters(const PanelReport& report)
{
    const PanelSheetSelection selection = m_selection ? m_selection() : PanelSheetSelection {};
    Worksheet* sheet = selection.sheet;
    if (!sheet || m_workbook->FindWorksheetIndex(sheet) < 0)
        return refuse("there are no selected cells to change");
    const WorksheetRegion region = selection.region;
    uint64_t kept = 0;
    if (!SelectionInsideSheet(region, kept))
        return refuse("the selection is outside the sheet");
    const bool lines = region.m_rowsSelected || region.m_colsSelected;
    if (kept > kMaxCellsInStep)
        return refuse("the selection is too large to change in one step: select fewer cells");

    CharacterValue after;
    if (report.kind == PanelReport::Kind::kTextColor) {
        after.colour = true;
        after.textColor = report.colour;
    }
    if (report.kind == PanelReport::Kind::kFont || report.kind == PanelReport::Kind::kFontFace) {
        // A cell's font name is at most what its file keeps.
        if (report.text.empty() || report.text.size() > kMaxCellFontNameBytes)
            return refuse("a font name of 1 to " + std::to_string(kMaxCellFontNameBytes) + " bytes is needed");
        after.name = String::CreateFromUTF8Lossy(report.text);
    }
    if (report.kind == PanelReport::Kind::kFont || report.kind == PanelReport::Kind::kFontSize) {
        if (!std::isfinite(report.size) || report.size < 1 || report.size > kMaxCellFontSize)
            return refuse("a cell's font size is 1 to " + std::to_string(int(kMaxCellFontSize)) + " points");
        after.size = report.size;
    }
    std::vector<CharacterValue> before;
    before.reserve(size_t(kept));
    if (lines) {
        const int32_t count = region.m_rowsSelected ? region.m_rowExtent : region.m_colExtent;
        for (int32_t i = 0; i < count; ++i) {
            CharacterValue value;
            if (!LineValue(
                    *sheet, region.m_rowsSelected, (region.m_rowsSelected ? region.m_row : region.m_col) + i, value))
                return refuse(
                    "the selected lines hold cells of different fonts or colours: select their cells instead");
            before.push_back(std::move(value));
        }
    } else {
        for (int32_t row = 0; row < region.m_rowExtent; ++row)
            for (int32_t col = 0; col < region.m_colExtent; ++col)
                before.push_back(CellValue(*sheet, region.m_col + col, region.m_row + row));
    }
    PutRegion(*sheet, region, after);
    m_workbook->AddUndo(CellCharacterUndoAction::Create(*m_workbook, *sheet, region, std::move(before), after));
    m_workbook->SetDirty();
    redraw(false);
    return true;
}

} // namespace kelmo
