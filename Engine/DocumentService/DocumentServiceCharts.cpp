// The embedded workbook of a chart built in code: the chart's data in the
// cells its series' references name.

#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/Spreadsheet/ExistingCellWalk.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/LowLevelXLSXWorksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <cmath>
#include <string>

namespace kelmo {

// The cells are first set on the sheet's model, then written one by one into the low-level XLSX
// sheet beneath it, and the package bytes are made from the workbook last. Null comes back when
// the new sheet has no XLSX sheet beneath it.
RefPtr<Data> DocumentService::ChartWorkbookBytes(const KelmoChartBase& chart)
{
    Ref<String> name = String::Create(u"Sheet1");
    Ref<Workbook> workbook = XLSXReaderWriter::NewWorkbookForXLSX(name.get());
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    auto* lowLevel = sheet ? dynamic_cast<LowLevelXLSXWorksheet*>(sheet->GetLowLevelWorksheet()) : nullptr;
    if (!lowLevel)
        return nullptr;
    Ref<WorksheetError> errors = WorksheetError::Create();
    // Texts as texts (never read as numbers or formulas), numbers as numbers.
    constexpr int32_t kText = 1;
    constexpr int32_t kNumber = 2;
    // An empty or null label makes no cell. The shared error object is reset first, so one label's
    // error does not carry into the next.
    auto text = [&](int32_t col, int32_t row, const String* value) {
        errors->ResetError();
        if (value && !value->IsEmpty())
            sheet->DoSetCellValue(col, row, value, errors.get(), kText, 0, true);
    };
    const uint32_t categories = chart.GetDataCategoryCount();
    for (uint32_t i = 0; i < categories; ++i) {
        KelmoDataCategory* category = chart.GetDataCategory(i);
        text(0, static_cast<int32_t>(i) + 1, category ? category->GetLabel() : nullptr);
    }
    for (uint32_t s = 0; s < chart.GetDataSeriesCount(); ++s) {
        KelmoDataSeries* series = chart.GetDataSeries(s);
        if (!series)
            continue;
        // Column 0 holds the categories and row 0 the series names, so point 2 of series 0 goes to
        // column 1, row 3, which is B4. A null series leaves its column blank, and those after it
        // keep their places.
        const int32_t col = static_cast<int32_t>(s) + 1;
        text(col, 0, series->GetLabel());
        for (uint32_t i = 0; i < categories; ++i) {
            KelmoDataValue* value = series->GetDataValue(i);
            if (!value || !std::isfinite(value->GetYValue()))
                continue;
            sheet->DoSetCellNumericValue(col, static_cast<int32_t>(i) + 1, value->GetYValue(), kNumber, 0, true);
        }
    }
    // The setting found here is put back after the walk.
    const bool caching = sheet->EnableCaching(false);
    ForEachExistingCell(sheet, 0, 0, INT32_MAX, INT32_MAX, [&](int32_t row, int32_t col, Cell* cell) {
        // The walk hands over row then column, while this call takes the column first.
        lowLevel->WriteCellValue(col, row, cell, true);
        return true;
    });
    sheet->EnableCaching(caching);
    sheet->ClearCache();
    return XLSXReaderWriter::WorkbookToXLSXData(*workbook, nullptr, false);
}

} // namespace kelmo
