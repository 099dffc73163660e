#include "Engine/Spreadsheet/CSV/SpreadsheetCSV.h"

#include "Engine/Spreadsheet/CSV/CSVWriter.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/Spreadsheet/CellUnformattedValue.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/WorksheetRow.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Platform/Foundation/Bundle.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kelmo {

namespace {

// Enters each field into its cell as typed input, model only; the errors of
// a field (one that does not parse) are dropped and the import goes on.
class CellSink final : public CSVReader::FieldSink {
public:
    explicit CellSink(Worksheet& sheet) : m_sheet(sheet), m_errors(WorksheetError::Create()) { }

    void AddField(uint32_t column, uint32_t row, std::u16string_view text) override
    {
        m_errors->ResetError();
        Ref<String> value = String::Create(text);
        m_sheet.DoSetCellValue(int32_t(column), int32_t(row), value.get(), m_errors.get(), -1, 0, true);
        // A field the cell would not write back as read (a date, a number in
        // another form, a formula) is kept with the cell; a text is its own.
        Cell* cell = m_sheet.GetCell(int32_t(column), int32_t(row));
        if (!cell || text.empty())
            return;
        if (cell->GetCellType_() == 1 && !cell->IsFormula()) {
            RefPtr<String> kept = cell->GetTextValue_(nullptr);
            if (kept && kept->View() == text)
                return;
        }
        Ref<String> shown = m_sheet.GetCellValue(int32_t(column), int32_t(row));
        if (shown->View() != text)
            cell->KeepReadField(std::move(value), std::move(shown));
    }

    void EndLine(uint32_t row, uint32_t fields) override
    {
        if (row >= m_lineFields.size())
            m_lineFields.resize(size_t(row) + 1, 0);
        m_lineFields[row] = fields;
    }

    std::vector<uint32_t> TakeLineFields() { return std::move(m_lineFields); }

private:
    Worksheet& m_sheet;
    Ref<WorksheetError> m_errors;
    std::vector<uint32_t> m_lineFields;
};

// The first sheet's name: "Sheet%d" of the resources with 1.
Ref<String> FirstSheetName()
{
    std::u16string name(Bundle::LocalizedString(u"SHEET_X", u"Quv_Localizable")->View());
    const size_t mark = name.find(u"%d");
    if (mark != std::u16string::npos)
        name.replace(mark, 2, u"1");
    else if (name.empty())
        name = u"Sheet1";
    return String::Create(std::move(name));
}

} // namespace

Ref<Workbook> SpreadsheetCSV::ReadWorkbookFromCSVData(std::span<const uint8_t> bytes, CSVReader::Result* info)
{
    Ref<Workbook> workbook = Workbook::Create();
    Ref<String> name = FirstSheetName();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(name.get());
    workbook->SetClean(true);
    CSVReader::Result result = ImportCSV(*sheet, bytes);
    workbook->SetClean(true);
    if (info)
        *info = result;
    return workbook;
}

CSVReader::Result SpreadsheetCSV::ImportCSV(Worksheet& sheet, std::span<const uint8_t> bytes, char separator)
{
    const bool caching = sheet.EnableCaching(false);
    CellSink sink(sheet);
    CSVReader::Result result = CSVReader::Read(bytes, &sink, separator);
    sheet.SetReadLineFields(sink.TakeLineFields());
    sheet.EnableCaching(caching);
    sheet.ClearCache();
    return result;
}

namespace {

using StoredCellSink = LowLevelWorksheet::StoredCellSink;

// The first walk: the last row and column holding a value, as the model's
// rectangle finds them; a cell is made only where it could move them (a
// formula always holds a value; a blank never does). Places must rise.
class RectangleSink final : public StoredCellSink {
public:
    bool WantsCell(int32_t col, int32_t row, Kind kind, bool* wanted) override
    {
        if (row < m_row || (row == m_row && col <= m_col)) {
            m_outOfOrder = true;
            return false;
        }
        m_row = row;
        m_col = col;
        *wanted = kind == Kind::Formula || (kind == Kind::Value && (row > lastRow || col > lastCol));
        return true;
    }
    bool UseCell(int32_t col, int32_t row, Kind kind, const String& shown) override
    {
        if (kind != Kind::Formula && shown.IsEmpty())
            return true;
        lastRow = std::max(lastRow, row);
        lastCol = std::max(lastCol, col);
        return true;
    }

    int32_t lastRow = -1;
    int32_t lastCol = -1;
    bool m_outOfOrder = false;

private:
    int32_t m_row = -1;
    int32_t m_col = -1;
};

// The second walk: each row's fields up to the rectangle's width, the rows
// between written empty.
class FieldSink final : public StoredCellSink {
public:
    FieldSink(CSVWriter& writer, int32_t lastRow, int64_t fields)
        : m_writer(writer),
          m_lastRow(lastRow),
          m_fields(fields)
    {
    }
    bool WantsCell(int32_t col, int32_t row, Kind, bool* wanted) override
    {
        if (row > m_lastRow || m_writer.Failed())
            return false;
        EndRowsBefore(row);
        *wanted = col < m_fields;
        return true;
    }
    bool UseCell(int32_t col, int32_t, Kind, const String& shown) override
    {
        m_writer.WriteEmptyFields(uint64_t(col - m_col));
        m_writer.WriteField(shown.View());
        m_col = col + 1;
        return !m_writer.Failed();
    }
    // Ends the rows up to row (not included).
    void EndRowsBefore(int32_t row)
    {
        while (m_row < row && !m_writer.Failed()) {
            m_writer.WriteEmptyFields(uint64_t(m_fields - m_col));
            m_writer.EndRow();
            ++m_row;
            m_col = 0;
        }
    }

private:
    CSVWriter& m_writer;
    const int32_t m_lastRow;
    const int64_t m_fields;
    int32_t m_row = 0;
    int64_t m_col = 0;
};

} // namespace

SpreadsheetCSV::StreamedWrite SpreadsheetCSV::WriteStreamedWorksheetToCSVStream(
    Worksheet& sheet, BaseBinaryOutputStream& stream)
{
    LowLevelWorksheet* lowLevel = sheet.GetLowLevelWorksheet();
    const Workbook* workbook = sheet.GetWorkbook();
    if (!lowLevel || !lowLevel->LeavesCellsInFile() || !workbook || !workbook->GetShowStoredResults())
        return StreamedWrite::Undecided;
    RectangleSink rectangle;
    if (lowLevel->StreamStoredCells(rectangle) != LowLevelWorksheet::StreamedCells::Done || rectangle.m_outOfOrder)
        return StreamedWrite::Undecided;
    CSVWriter writer(stream);
    if (rectangle.lastRow >= 0) {
        FieldSink fields(writer, rectangle.lastRow, int64_t(rectangle.lastCol) + 1);
        // The first walk went through every cell: this one stops only at
        // the last row or a failed write.
        if (lowLevel->StreamStoredCells(fields) == LowLevelWorksheet::StreamedCells::Undecided)
            return StreamedWrite::Failed;
        fields.EndRowsBefore(rectangle.lastRow + 1);
    }
    return writer.Finish() ? StreamedWrite::Written : StreamedWrite::Failed;
}

bool SpreadsheetCSV::WriteWorksheetToCSVStream(Worksheet& sheet, BaseBinaryOutputStream& stream, Values values)
{
    // Its cells left in the file, the sheet is written from them or not at
    // all.
    if (LowLevelWorksheet* lowLevel = sheet.GetLowLevelWorksheet(); lowLevel && lowLevel->LeavesCellsInFile())
        return values == Values::Displayed
            && WriteStreamedWorksheetToCSVStream(sheet, stream) == StreamedWrite::Written;
    // The field of the cell at the place, handed to use: a field read from
    // text goes back as read while the cell shows what it showed then.
    auto field = [&](Cell& cell, int32_t col, int32_t row, auto&& use) {
        if (values != Values::Unformatted) {
            Ref<String> shown = sheet.GetCellValue(col, row);
            const String* read = values == Values::AsRead ? cell.ReadFieldShowing(shown->View()) : nullptr;
            use(read ? read->View() : shown->View());
        } else if (RefPtr<Cell> cellShown = sheet.GetShownCell(col, row)) {
            use(std::u16string_view(CellUnformattedValue::Of(*cellShown).text));
        } else {
            use(std::u16string_view());
        }
    };
    // A formula holds a value even when it shows nothing.
    auto holdsValue = [&](Cell& cell, int32_t col, int32_t row) {
        if (cell.IsFormula())
            return true;
        bool holds = false;
        field(cell, col, row, [&](std::u16string_view text) { holds = !text.empty(); });
        return holds;
    };
    // The rectangle other programs write: to the last column and the last
    // row holding a value, so that cells beyond them holding nothing
    // (formatted blanks) add no empty fields. Found, and written, through
    // the cells the sheet holds, never through every place. A sheet read
    // from text whose rows and columns stayed where they were gives each
    // line its own fields instead, as many as it was read with at least,
    // so that a text read and written unchanged keeps every field.
    static const std::vector<uint32_t> kNone;
    const std::vector<uint32_t>& read = values == Values::AsRead ? sheet.GetReadLineFields() : kNone;
    const Workbook* workbook = sheet.GetWorkbook();
    const bool unchanged = workbook && !workbook->IsDirty();
    const std::vector<uint32_t>& lines = unchanged ? read : kNone;
    const int64_t widest = read.empty() ? 0 : int64_t(*std::max_element(read.begin(), read.end()));
    const int32_t extent = sheet.GetRowExtent();
    std::vector<int32_t> rowLast;
    if (!lines.empty())
        rowLast.assign(size_t(std::max<int32_t>(extent, 0)), -1);
    int32_t lastRow = -1;
    int32_t lastCol = -1;
    for (int32_t row = 0; row < extent; ++row) {
        WorksheetRow* rowObject = sheet.GetRow_(row);
        if (!rowObject)
            continue;
        const Worksheet::RowReading reading(sheet, row);
        const auto& cells = rowObject->GetOccupiedCells();
        for (auto slot = cells.rbegin(); slot != cells.rend(); ++slot) {
            if (!slot->second || !holdsValue(*slot->second, int32_t(slot->first), row))
                continue;
            lastRow = row;
            lastCol = std::max(lastCol, int32_t(slot->first));
            if (!rowLast.empty())
                rowLast[size_t(row)] = int32_t(slot->first);
            break;
        }
    }
    if (!lines.empty())
        lastRow = std::max(lastRow, int32_t(std::min<size_t>(lines.size(), size_t(INT32_MAX))) - 1);
    // The fields a row is written with.
    auto width = [&](int32_t row) -> int64_t {
        if (lines.empty())
            return lastRow < 0 ? 0 : std::max<int64_t>(int64_t(lastCol) + 1, widest);
        const int64_t own = size_t(row) < rowLast.size() ? int64_t(rowLast[size_t(row)]) + 1 : 0;
        return std::max<int64_t>(own, size_t(row) < lines.size() ? int64_t(lines[size_t(row)]) : 0);
    };
    CSVWriter writer(stream);
    for (int32_t row = 0; row <= lastRow && !writer.Failed(); ++row) {
        const int64_t fields = width(row);
        if (!lines.empty() && fields == 1 && (size_t(row) >= rowLast.size() || rowLast[size_t(row)] < 0)) {
            writer.WriteLoneEmptyField();
            writer.EndRow();
            continue;
        }
        int64_t col = 0;
        if (WorksheetRow* rowObject = sheet.GetRow_(row)) {
            const Worksheet::RowReading reading(sheet, row);
            for (const auto& slot : rowObject->GetOccupiedCells()) {
                const int32_t at = int32_t(slot.first);
                if (at >= fields || writer.Failed())
                    break;
                if (!slot.second)
                    continue;
                writer.WriteEmptyFields(uint64_t(at - col));
                field(*slot.second, at, row, [&](std::u16string_view text) { writer.WriteField(text); });
                col = at + 1;
            }
        }
        writer.WriteEmptyFields(uint64_t(fields - col));
        writer.EndRow();
    }
    return writer.Finish();
}

} // namespace kelmo
