#include "Engine/Spreadsheet/CSV/SpreadsheetCSV.h"

#include "Engine/Spreadsheet/CSV/CSVWriter.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/CellUnformattedValue.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Platform/Foundation/Bundle.h"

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
    CSVWriter writer(stream);
    const int32_t rows = sheet.GetRowCount();
    const int32_t cols = sheet.GetColCount();
    for (int32_t row = 0; row < rows && !writer.Failed(); ++row) {
        for (int32_t col = 0; col < cols; ++col) {
            if (!sheet.GetCell(col, row))
                writer.WriteField(u"");
            else if (values == Values::Displayed)
                writer.WriteField(sheet.GetCellValue(col, row)->View());
            else if (RefPtr<Cell> shown = sheet.GetShownCell(col, row))
                writer.WriteField(CellUnformattedValue::Of(*shown).text);
        }
        writer.EndRow();
    }
    return writer.Finish();
}

} // namespace kelmo
