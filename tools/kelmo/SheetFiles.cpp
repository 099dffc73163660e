#include "SheetFiles.h"

#include "Command.h"
#include "CommandFiles.h"
#include "DocumentViews.h"
#include "OutputQuoting.h"

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/CellUnformattedValue.h"
#include "Engine/Spreadsheet/Formula/DependencyGraph.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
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

// The output file as the stream the CSV writer writes to; a write that
// would take the run's output past its bound is refused (the writer then
// stops).
class OutputFileStream final : public BaseBinaryOutputStream {
public:
    OutputFileStream(StreamedOutputFile& file, CSVOutputBound* bound) : m_file(file), m_bound(bound) { }
    int64_t WriteData(const uint8_t* bytes, uint32_t offset, uint32_t count) override
    {
        if (m_bound && m_bound->limit && count > m_bound->limit - std::min(m_bound->limit, m_bound->written)) {
            m_passedBound = true;
            return -1;
        }
        if (!m_file.Write(std::span<const uint8_t>(bytes + offset, count)))
            return -1;
        m_position += count;
        if (m_bound)
            m_bound->written += count;
        return count;
    }
    bool WriteByte(uint8_t byte) override { return WriteData(&byte, 0, 1) == 1; }
    uint32_t GetPosition() override { return static_cast<uint32_t>(m_position); }
    bool SetPosition(uint32_t) override { return false; }
    bool PassedBound() const noexcept { return m_passedBound; }

private:
    StreamedOutputFile& m_file;
    CSVOutputBound* m_bound;
    uint64_t m_position = 0;
    bool m_passedBound = false;
};

// A view's bytes on their way to a stdio stream: held in a block written
// out whenever it fills, so a view of any size costs one block.
class ViewOutput {
public:
    explicit ViewOutput(std::FILE* file) : m_file(file) { m_buffer.reserve(kBlock + 4096); }
    ~ViewOutput() { Flush(); }
    ViewOutput(const ViewOutput&) = delete;
    ViewOutput& operator=(const ViewOutput&) = delete;

    void Put(std::string_view bytes)
    {
        if (m_buffer.size() + bytes.size() > kBlock)
            Flush();
        if (bytes.size() >= kBlock)
            std::fwrite(bytes.data(), 1, bytes.size(), m_file);
        else
            m_buffer.append(bytes);
    }
    void Put(char byte)
    {
        m_buffer.push_back(byte);
        if (m_buffer.size() >= kBlock)
            Flush();
    }
    // The bytes count times.
    void Repeat(std::string_view bytes, uint64_t count)
    {
        for (; count; --count)
            Put(bytes);
    }
    void Flush()
    {
        if (!m_buffer.empty())
            std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file);
        m_buffer.clear();
    }

private:
    static constexpr size_t kBlock = 64 * 1024;
    std::FILE* m_file;
    std::string m_buffer;
};

std::string UTF8Of(const String& text)
{
    return text.UTF8();
}

std::string DisplayedValue(Worksheet& sheet, int32_t col, int32_t row)
{
    return UTF8Of(*sheet.GetCellValue(col, row));
}

// The sheet's shown values a row at a time, through the cells it holds
// (never every place of its used area): row(index, values) for each row
// holding a value that shows, values in column order without the empty
// ones. A row between them holding none is not visited; nor is any past the
// last that holds one.
template <typename Row> void ForEachShownRow(Worksheet& sheet, Row&& row)
{
    std::vector<std::pair<int32_t, Ref<String>>> values;
    for (int32_t r = 0; r < sheet.GetRowExtent(); ++r) {
        WorksheetRow* rowObject = sheet.GetRow_(r);
        if (!rowObject)
            continue;
        const Worksheet::RowReading reading(sheet, r);
        values.clear();
        for (const auto& slot : rowObject->GetOccupiedCells()) {
            if (!slot.second)
                continue;
            Ref<String> text = sheet.GetCellValue(int32_t(slot.first), r);
            if (!text->IsEmpty())
                values.emplace_back(int32_t(slot.first), std::move(text));
        }
        if (!values.empty())
            row(r, values);
    }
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

bool SaveSheetCSV(
    Worksheet& sheet, const std::string& path, bool raw, CSVOutputBound* bound, SpreadsheetCSV::Values shown)
{
    StreamedOutputFile file(path);
    Ref<OutputFileStream> stream = adoptRef(new OutputFileStream(file, bound));
    LowLevelWorksheet* lowLevel = sheet.GetLowLevelWorksheet();
    if (lowLevel && lowLevel->LeavesCellsInFile()) {
        if (raw || shown != SpreadsheetCSV::Values::Displayed
            || SpreadsheetCSV::WriteStreamedWorksheetToCSVStream(sheet, *stream.get())
                == SpreadsheetCSV::StreamedWrite::Undecided)
            return false;
    } else {
        SpreadsheetCSV::WriteWorksheetToCSVStream(
            sheet, *stream.get(), raw ? SpreadsheetCSV::Values::Unformatted : shown);
    }
    // Dropped uncommitted, the temporary file goes: OUT untouched.
    if (stream->PassedBound())
        throw CommandError { path + ": not written: the CSV would pass " + std::to_string(bound->limit) + " bytes, "
            + bound->reason + " (--no-limit writes it all)" };
    // A failed write is the file's: Commit then raises why, OUT untouched.
    file.Commit();
    return true;
}

void SaveCSVWorkbook(Workbook& workbook, const std::string& path)
{
    Worksheet* sheet = workbook.FindWorksheetByIndex(0);
    if (!sheet)
        throw CommandError { "the workbook has no sheet to save" };
    SaveSheetCSV(*sheet, path, false, nullptr, SpreadsheetCSV::Values::AsRead);
}

void PrintSheetText(Workbook& workbook, std::FILE* file)
{
    ViewOutput out(file);
    for (uint32_t i = 0; i < workbook.GetWorksheetCount(); ++i) {
        Worksheet& sheet = *workbook.FindWorksheetByIndex(i);
        out.Put("# sheet " + PlainEscaped(UTF8Of(*sheet.GetName_())) + "\n");
        int32_t next = 0;
        ForEachShownRow(sheet, [&](int32_t row, const std::vector<std::pair<int32_t, Ref<String>>>& values) {
            out.Repeat("\n", uint64_t(row - next));
            int32_t col = 0;
            for (const auto& [at, text] : values) {
                out.Repeat("\t", uint64_t(at - col));
                out.Put(PlainEscaped(text->View()));
                col = at;
            }
            out.Put('\n');
            next = row + 1;
        });
    }
}

void PrintSheetJson(Workbook& workbook, std::FILE* file)
{
    ViewOutput out(file);
    out.Put("{\"sheets\": [");
    for (uint32_t i = 0; i < workbook.GetWorksheetCount(); ++i) {
        Worksheet& sheet = *workbook.FindWorksheetByIndex(i);
        out.Put(i ? ", " : "");
        static constexpr const char* kStates[] = { "visible", "hidden", "veryHidden" };
        const int32_t state = sheet.GetVisibleState();
        out.Put("{\"name\": " + JsonQuoted(UTF8Of(*sheet.GetName_())) + ", \"state\": \""
            + kStates[state >= 0 && state <= 2 ? state : 0] + "\", \"rows\": [");
        int32_t next = 0;
        ForEachShownRow(sheet, [&](int32_t row, const std::vector<std::pair<int32_t, Ref<String>>>& values) {
            if (next < row) {
                out.Put(next ? ", []" : "[]");
                out.Repeat(", []", uint64_t(row - next - 1));
            }
            out.Put(row ? ", [" : "[");
            int32_t col = 0;
            for (const auto& [at, text] : values) {
                out.Put(col ? ", " : "");
                if (at > col)
                    out.Repeat("\"\", ", uint64_t(at - col));
                out.Put(JsonQuoted(UTF8Of(*text)));
                col = at + 1;
            }
            out.Put("]");
            next = row + 1;
        });
        out.Put("], \"cells\": [");
        bool first = true;
        // The cells the store holds, not every place of the used area.
        for (int32_t row = 0; row < sheet.GetRowExtent(); ++row) {
            WorksheetRow* rowObject = sheet.GetRow_(row);
            if (!rowObject)
                continue;
            const Worksheet::RowReading reading(sheet, row);
            for (const auto& slot : rowObject->GetOccupiedCells()) {
                std::string cell = CellJson(sheet, int32_t(slot.first), row);
                if (cell.empty())
                    continue;
                out.Put(first ? "" : ", ");
                out.Put(cell);
                first = false;
            }
        }
        out.Put("]}");
    }
    out.Put("]}\n");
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

void PrintDumpCells(Workbook& workbook, std::FILE* file)
{
    ViewOutput out(file);
    for (uint32_t i = 0; i < workbook.GetWorksheetCount(); ++i) {
        Worksheet& sheet = *workbook.FindWorksheetByIndex(i);
        out.Put("# sheet " + PlainEscaped(UTF8Of(*sheet.GetName_())) + "\n");
        // The cells the store holds, not every place of the used area.
        for (int32_t row = 0; row < sheet.GetRowExtent(); ++row) {
            WorksheetRow* rowObject = sheet.GetRow_(row);
            if (!rowObject)
                continue;
            const Worksheet::RowReading reading(sheet, row);
            for (const auto& slot : rowObject->GetOccupiedCells()) {
                Cell* cell = slot.second.get();
                const int32_t col = int32_t(slot.first);
                if (!cell)
                    continue;
                out.Put(UTF8Of(*SpreadsheetBaseHelper::GetReferenceString(row, col)));
                out.Put(" type=" + std::to_string(cell->GetCellType_()));
                out.Put(" format=" + FormatIndexText(cell->GetFormatIndex()));
                out.Put(" new-format=" + FormatIndexText(cell->GetNewFormatIndex()));
                out.Put(" display=" + JsonQuoted(DisplayedValue(sheet, col, row)));
                out.Put(" edit=" + JsonQuoted(UTF8Of(*sheet.GetEditString(col, row))));
                out.Put(" formula=" + std::to_string(cell->GetFormulaState()));
                // Number format details.
                out.Put(NumberFormatDetails(sheet, *cell));
                out.Put(MergeMarks(sheet, col, row));
                out.Put(ConditionalResult(sheet, col, row) + GraphMarks(workbook, sheet, *cell, col, row) + "\n");
            }
        }
    }
}

void NoteCutCellTexts(Workbook& workbook, const char* verb, const std::string& path)
{
    if (workbook.GetCellTextCut())
        std::fprintf(stderr, "kelmo %s: %s: a text longer than a cell holds was cut to %u characters\n", verb,
            path.c_str(), SheetLimits::kMaxCellTextLength);
    if (workbook.GetMissingSharedString())
        std::fprintf(stderr, "kelmo %s: %s: a cell naming a shared string the workbook does not hold was left empty\n",
            verb, path.c_str());
}

namespace {
std::string HexColourText(uint32_t colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", colour);
    return text;
}
} // namespace

std::string NumberFormatDetails(Worksheet& sheet, Cell& cell)
{
    // What the cell is shown with: its display format.
    CellFormatBase* format = sheet.GetCellDisplayFormat(cell.GetCol(), cell.GetRow());
    CellNumberFormat* number = format ? format->GetNumberFormat() : nullptr;
    std::string out = " numfmt=";
    const String* code = number ? number->GetCustomType() : nullptr;
    out += code ? JsonQuoted(code->UTF8()) : std::string("General");
    out += " display-type=" + std::to_string(number ? number->GetDisplayType() : 0);
    out += " colour=" + HexColourText(format ? format->GetNumFmtTxtColor(&cell) : NumFmtObj::kNoColor);
    // Pad and character spaces the cell's display text left.
    out += " pad=" + std::to_string(cell.GetPaddingPos());
    if (cell.GetPaddingPos() >= 0)
        out += ":" + JsonQuoted(String::Create(std::u16string(1, cell.GetPaddingChar()))->UTF8());
    out += " spaces=";
    for (uint32_t i = 0; i < cell.GetCharacterSpaceCount(); ++i) {
        out += i ? "," : "";
        out += std::to_string(cell.GetCharacterSpacePosition(int32_t(i))) + ":"
            + JsonQuoted(String::Create(std::u16string(1, cell.GetCharacterSpaceCharacter(int32_t(i))))->UTF8());
    }
    return out;
}

} // namespace kelmo::tool
