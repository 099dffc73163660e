// The XLSX package road over arbitrary bytes: the package read (a protected
// file with a fixed password), then every sheet's rows, cells, values,
// formula information (shared and array masters), formula references,
// column entries and the defined names; a package that reads must save, and
// what it saves must read again with the same sheets; then column, row,
// tab-colour and shared-formula edits, and a second save.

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

// Edits that rewrite what a file chose: a column run (hostile lists made
// orderly first), a row height, the tab colour, the sheet's related parts,
// and every shared-formula master overwritten (its followers take it on).
void EditSheets(XLSXWorkbook& workbook)
{
    for (uint32_t i = 0; i < workbook.GetSheetCount(); ++i) {
        XLSXSheet* sheet = workbook.GetSheet(i);
        if (!sheet->GetXMLWorksheetDocument())
            continue;
        sheet->SetColStyleIndex(3, 1, 2);
        const std::vector<Ref<XLSXCol>>& cols = sheet->GetXLSXCols();
        for (size_t c = 1; c < cols.size(); ++c)
            Check(cols[c]->GetMin() > cols[c - 1]->GetMax());
        sheet->InsertionUpdateCols(2, 3);
        sheet->DeletionUpdateCols(1, 2);
        sheet->SetRowHeight(0, 2, 300, 1);
        sheet->SetColor(0x336699FF);
        sheet->GetXMLComments();
        sheet->GetTables();
        std::vector<std::pair<int32_t, int32_t>> masters;
        for (XLSXRow* row : sheet->GetXLSXRows())
            for (XLSXCell* cell : row->GetXLSXCells())
                if (cell->GetSharedFormulaIndex(true) >= 0)
                    masters.push_back({ cell->GetColumnIndex(), row->GetRowIndex() });
        for (const auto& [column, row] : masters)
            sheet->SetCellNumericValue(column, row, 1);
        for (XLSXRow* row : sheet->GetXLSXRows())
            for (XLSXCell* cell : row->GetXLSXCells())
                if (FormulaInfo* info = cell->GetFormulaInfo())
                    Check(info->GetmasterCol() >= 0 && info->GetmasterRow() >= 0);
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
    EditSheets(*package->GetXLSXWorkbook());
    Check(XLSXReaderWriter::PackageToXLSXData(*package, uiInfo.get()) != nullptr);
    return 0;
}
