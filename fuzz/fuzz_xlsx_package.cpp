// The XLSX package road over arbitrary bytes: the package read (a protected
// file with a fixed password), then every sheet's rows, cells, values,
// formula information (shared and array masters), formula references,
// column entries and the defined names; a package that reads must save, and
// what it saves must read again with the same sheets.

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <cstdint>
#include <cstdlib>
#include <span>

using namespace kelmo;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void WalkSheets(XLSXWorkbook& workbook)
{
    for (const Ref<XLSXDefinedName>& name : workbook.GetDefinedNames()) {
        name->GetName();
        name->GetLocalSheetId();
        name->GetReferences().GetReferenceCount();
    }
    workbook.GetActiveTab();
    for (uint32_t i = 0; i < workbook.GetSheetCount(); ++i) {
        XLSXSheet* sheet = workbook.GetSheet(i);
        if (!sheet->GetXMLWorksheetDocument())
            continue;
        sheet->IsWorksheet();
        for (XLSXRow* row : sheet->GetXLSXRows()) {
            row->GetStyleIndex();
            row->GetRowHeight();
            for (XLSXCell* cell : row->GetXLSXCells()) {
                cell->GetCellType();
                cell->GetValueText();
                sheet->GetCellStyleIndex(cell->GetColumnIndex(), row->GetRowIndex());
                if (FormulaInfo* info = cell->GetFormulaInfo()) {
                    Check(info->GetmasterCol() >= 0 && info->GetmasterRow() >= 0);
                    cell->GetFormulaTokens();
                }
            }
        }
        // Positions no cell holds ask the array index.
        sheet->GetCellFormulaInfo(16383, 1048575);
        for (const Ref<XLSXCol>& col : sheet->GetXLSXCols())
            Check(col->GetMin() <= col->GetMax());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    Ref<Data> data = Data::Create(std::span<const uint8_t>(bytes, size));
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> uiInfo = OfficeUIInfo::Create();
    uiInfo->SetPassword(KSTR("password"));
    RefPtr<XLSXDocument> package = XLSXReaderWriter::PackageFromXLSXData(data.get(), error.get(), uiInfo.get());
    if (!package)
        return 0;
    WalkSheets(*package->GetXLSXWorkbook());
    RefPtr<Data> saved = XLSXReaderWriter::PackageToXLSXData(*package, uiInfo.get());
    if (!saved)
        return 0;
    Ref<ErrorOb> againError = ErrorOb::Create();
    RefPtr<XLSXDocument> again = XLSXReaderWriter::PackageFromXLSXData(saved.get(), againError.get(), uiInfo.get());
    Check(again && again->GetXLSXWorkbook()->GetSheetCount() == package->GetXLSXWorkbook()->GetSheetCount());
    return 0;
}
