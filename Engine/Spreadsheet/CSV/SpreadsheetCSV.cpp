#include "Engine/Spreadsheet/CSV/SpreadsheetCSV.h"

#include "Engine/Spreadsheet/CSV/CSVWriter.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/CellUnformattedValue.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/WorksheetRow.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Platform/Foundation/Bundle.h"

#include <algorithm>
#include <string>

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
    }

private:
    Worksheet& m_sheet;
    Ref<WorksheetError> m_errors;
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
    sheet.EnableCaching(caching);
    sheet.ClearCache();
    return result;
}

bool SpreadsheetCSV::WriteWorksheetToCSVStream(Worksheet& sheet, BaseBinaryOutputStream& stream, Values values)
{
    // The field of the cell at the place, handed to use.
    auto field = [&](int32_t col, int32_t row, auto&& use) {
        if (values == Values::Displayed) {
            use(sheet.GetCellValue(col, row)->View());
        } else if (RefPtr<Cell> shown = sheet.GetShownCell(col, row)) {
            use(std::u16string_view(CellUnformattedValue::Of(*shown).text));
        } else {
            use(std::u16string_view());
        }
    };
    // A formula holds a value even when it shows nothing.
    auto holdsValue = [&](Cell& cell, int32_t col, int32_t row) {
        if (cell.IsFormula())
            return true;
        bool holds = false;
        field(col, row, [&](std::u16string_view text) { holds = !text.empty(); });
        return holds;
    };
    // The rectangle other programs write: to the last column and the last
    // row holding a value, so that cells beyond them holding nothing
    // (formatted blanks) add no empty fields. Found, and written, through
    // the cells the sheet holds, never through every place.
    const int32_t extent = sheet.GetRowExtent();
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
            break;
        }
    }
    CSVWriter writer(stream);
    for (int32_t row = 0; row <= lastRow && !writer.Failed(); ++row) {
        int32_t col = 0;
        if (WorksheetRow* rowObject = sheet.GetRow_(row)) {
            const Worksheet::RowReading reading(sheet, row);
            for (const auto& slot : rowObject->GetOccupiedCells()) {
                const int32_t at = int32_t(slot.first);
                if (at > lastCol || writer.Failed())
                    break;
                if (!slot.second)
                    continue;
                writer.WriteEmptyFields(uint64_t(at - col));
                field(at, row, [&](std::u16string_view text) { writer.WriteField(text); });
                col = at + 1;
            }
        }
        writer.WriteEmptyFields(uint64_t(lastCol + 1 - col));
        writer.EndRow();
    }
    return writer.Finish();
}

} // namespace kelmo
