#include "SheetFiles.h"

#include "Command.h"
#include "CommandFiles.h"
#include "DocumentViews.h"

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/CellUnformattedValue.h"
#include "Engine/Spreadsheet/Formula/DependencyGraph.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/CSV/SpreadsheetCSV.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/SheetLimits.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace kelmo::tool {

namespace {

// The output file as the stream the CSV writer writes to.
class OutputFileStream final : public BaseBinaryOutputStream {
public:
    explicit OutputFileStream(StreamedOutputFile& file) : m_file(file) { }
    int64_t WriteData(const uint8_t* bytes, uint32_t offset, uint32_t count) override
    {
        if (!m_file.Write(std::span<const uint8_t>(bytes + offset, count)))
            return -1;
        m_position += count;
        return count;
    }
    bool WriteByte(uint8_t byte) override { return WriteData(&byte, 0, 1) == 1; }
    uint32_t GetPosition() override { return static_cast<uint32_t>(m_position); }
    bool SetPosition(uint32_t) override { return false; }

private:
    StreamedOutputFile& m_file;
    uint64_t m_position = 0;
};

std::string UTF8Of(const String& text)
{
    return text.UTF8();
}

std::string DisplayedValue(Worksheet& sheet, int32_t col, int32_t row)
{
    return UTF8Of(*sheet.GetCellValue(col, row));
}

// {"ref": "A1", "kind": ..., "value": ...} of a non-empty cell, or "".
std::string CellJson(Worksheet& sheet, int32_t col, int32_t row)
{
    RefPtr<Cell> cell = sheet.GetShownCell(col, row);
    if (!cell)
        return std::string();
    const CellUnformattedValue value = CellUnformattedValue::Of(*cell);
    const std::string text = String::Create(value.text)->UTF8();
    std::string kind;
    std::string json;
    switch (value.kind) {
    case CellUnformattedValue::Kind::Text:
        kind = "text";
        json = JsonQuoted(text);
        break;
    case CellUnformattedValue::Kind::Number:
        kind = "number";
        json = std::isfinite(value.number) ? text : "null";
        break;
    case CellUnformattedValue::Kind::Logical:
        kind = "logical";
        json = value.logical ? "true" : "false";
        break;
    case CellUnformattedValue::Kind::Error:
        kind = "error";
        json = JsonQuoted(text);
        break;
    case CellUnformattedValue::Kind::None:
        return std::string();
    }
    return "{\"ref\": " + JsonQuoted(UTF8Of(*SpreadsheetBaseHelper::GetReferenceString(row, col))) + ", \"kind\": \""
        + kind + "\", \"value\": " + json + "}";
}

// A format index, "none" for the index no format has.
std::string FormatIndexText(uint32_t index)
{
    return index == 0xFFFFFFFFu ? std::string("none") : std::to_string(index);
}

} // namespace

Ref<Workbook> NewWorkbook()
{
    return SpreadsheetCSV::ReadWorkbookFromCSVData({});
}

void SaveSheetCSV(Worksheet& sheet, const std::string& path, bool raw)
{
    StreamedOutputFile file(path);
    Ref<OutputFileStream> stream = adoptRef(new OutputFileStream(file));
    SpreadsheetCSV::WriteWorksheetToCSVStream(
        sheet, *stream.get(), raw ? SpreadsheetCSV::Values::Unformatted : SpreadsheetCSV::Values::Displayed);
    // A failed write is the file's: Commit then raises why, OUT untouched.
    file.Commit();
}

void SaveCSVWorkbook(Workbook& workbook, const std::string& path)
{
    Worksheet* sheet = workbook.FindWorksheetByIndex(0);
    if (!sheet)
        throw CommandError { "the workbook has no sheet to save" };
    SaveSheetCSV(*sheet, path, false);
}

std::string SheetText(Workbook& workbook)
{
    std::string out;
    for (uint32_t i = 0; i < workbook.GetWorksheetCount(); ++i) {
        Worksheet& sheet = *workbook.FindWorksheetByIndex(i);
        out += "# sheet " + PlainEscaped(UTF8Of(*sheet.GetName_())) + "\n";
        const int32_t rows = sheet.GetRowCount();
        const int32_t cols = sheet.GetColCount();
        for (int32_t row = 0; row < rows; ++row) {
            for (int32_t col = 0; col < cols; ++col) {
                if (col)
                    out += '\t';
                out += PlainEscaped(DisplayedValue(sheet, col, row));
            }
            out += '\n';
        }
    }
    return out;
}

std::string SheetJson(Workbook& workbook)
{
    std::string out = "{\"sheets\": [";
    for (uint32_t i = 0; i < workbook.GetWorksheetCount(); ++i) {
        Worksheet& sheet = *workbook.FindWorksheetByIndex(i);
        out += i ? ", " : "";
        out += "{\"name\": " + JsonQuoted(UTF8Of(*sheet.GetName_())) + ", \"rows\": [";
        const int32_t rows = sheet.GetRowCount();
        const int32_t cols = sheet.GetColCount();
        for (int32_t row = 0; row < rows; ++row) {
            out += row ? ", [" : "[";
            for (int32_t col = 0; col < cols; ++col)
                out += (col ? ", " : "") + JsonQuoted(DisplayedValue(sheet, col, row));
            out += "]";
        }
        out += "], \"cells\": [";
        bool first = true;
        // The cells the store holds, not every place of the used area.
        for (int32_t row = 0; row < sheet.GetRowExtent(); ++row) {
            WorksheetRow* rowObject = sheet.GetRow_(row);
            if (!rowObject)
                continue;
            for (const auto& slot : rowObject->GetOccupiedCells()) {
                std::string cell = CellJson(sheet, int32_t(slot.first), row);
                if (cell.empty())
                    continue;
                out += (first ? "" : ", ") + cell;
                first = false;
            }
        }
        out += "]}";
    }
    return out + "]}\n";
}

namespace {

// sheetshape: " merged=A1:C2" on a merged region's top-left cell,
// " covered-by=A1" on a cell that a region covers.
std::string MergeMarks(Worksheet& sheet, int32_t col, int32_t row)
{
    bool covered = false;
    int32_t cols = 0, rows = 0, topCol = 0, topRow = 0;
    sheet.GetCellMergeInfo(col, row, true, &covered, &cols, &rows, &topCol, &topRow);
    if (covered)
        return " covered-by=" + UTF8Of(*SpreadsheetBaseHelper::GetReferenceString(topRow, topCol));
    if (cols > 0 || rows > 0)
        return " merged=" + UTF8Of(*SpreadsheetBaseHelper::GetRangeString(row, col, row + rows, col + cols));
    return std::string();
}

// recalc: " precedents=A1,B1:B3,Sheet2!C4" on a formula cell and
// " dependents=..." on a cell formulas read, as the dependency graph has
// them; nothing when there are none.
std::string GraphMarks(Workbook& workbook, Worksheet& sheet, Cell& cell, int32_t col, int32_t row)
{
    DependencyGraph& graph = workbook.GetDependencyGraph();
    auto prefix = [&](Worksheet* where) {
        return where == &sheet || !where ? std::string() : PlainEscaped(UTF8Of(*where->GetName_())) + "!";
    };
    std::string out;
    if (cell.IsFormula()) {
        std::string list;
        for (const DependencyGraph::Area& area : graph.GetPrecedents(&sheet, col, row)) {
            const bool single = area.col1 == area.col2 && area.row1 == area.row2;
            list += (list.empty() ? "" : ",") + prefix(area.sheet)
                + UTF8Of(*(single ? SpreadsheetBaseHelper::GetReferenceString(area.row1, area.col1)
                                  : SpreadsheetBaseHelper::GetRangeString(area.row1, area.col1, area.row2, area.col2)));
        }
        if (!list.empty())
            out += " precedents=" + list;
    }
    std::string list;
    for (const DependencyGraph::Place& place : graph.GetDependents(&sheet, col, row))
        list += (list.empty() ? "" : ",") + prefix(place.sheet)
            + UTF8Of(*SpreadsheetBaseHelper::GetReferenceString(place.row, place.col));
    if (!list.empty())
        out += " dependents=" + list;
    return out;
}

} // namespace

namespace {

std::string Hex32(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// The position's conditional-format result, when the sheet has rules: the
// parts set, fill and text colours, icon set and index, bar fraction.
std::string ConditionalResult(Worksheet& sheet, int32_t col, int32_t row)
{
    CellDisplayFormat* display = sheet.GetCellDisplayFormat(col, row);
    CellCFFormat* result = display ? display->GetCellCFFormat() : nullptr;
    if (!result)
        return {};
    const uint32_t bits = result->GetFormatsSetFlag();
    std::string out = " cf=0x" + Hex32(bits).substr(4);
    out += " cf-fill=" + Hex32(result->GetBackgroundColor());
    out += " cf-text=" + Hex32(result->GetTextColor());
    if (bits & 0x1000)
        out += " cf-icon=" + std::to_string(result->GetIconsetType()) + "/" + std::to_string(result->GetIconsetIndex());
    if (bits & 0x800) {
        char fraction[32];
        std::snprintf(fraction, sizeof fraction, "%.4f", result->GetBarValue());
        out += std::string(" cf-bar=") + fraction;
    }
    if (!result->GetShowTextValue())
        out += " cf-hide-value";
    return out;
}

} // namespace

std::string DumpCells(Workbook& workbook)
{
    std::string out;
    for (uint32_t i = 0; i < workbook.GetWorksheetCount(); ++i) {
        Worksheet& sheet = *workbook.FindWorksheetByIndex(i);
        out += "# sheet " + PlainEscaped(UTF8Of(*sheet.GetName_())) + "\n";
        // The cells the store holds, not every place of the used area.
        for (int32_t row = 0; row < sheet.GetRowExtent(); ++row) {
            WorksheetRow* rowObject = sheet.GetRow_(row);
            if (!rowObject)
                continue;
            for (const auto& slot : rowObject->GetOccupiedCells()) {
                Cell* cell = slot.second.get();
                const int32_t col = int32_t(slot.first);
                if (!cell)
                    continue;
                out += UTF8Of(*SpreadsheetBaseHelper::GetReferenceString(row, col));
                out += " type=" + std::to_string(cell->GetCellType_());
                out += " format=" + FormatIndexText(cell->GetFormatIndex());
                out += " new-format=" + FormatIndexText(cell->GetNewFormatIndex());
                out += " display=" + JsonQuoted(DisplayedValue(sheet, col, row));
                out += " edit=" + JsonQuoted(UTF8Of(*sheet.GetEditString(col, row)));
                out += " formula=" + std::to_string(cell->GetFormulaState());
                // Number format details.
                out += NumberFormatDetails(sheet, *cell);
                out += MergeMarks(sheet, col, row);
                out += ConditionalResult(sheet, col, row) + GraphMarks(workbook, sheet, *cell, col, row) + "\n";
            }
        }
    }
    return out;
}

} // namespace kelmo::tool
