// Decodes arbitrary bytes as a formula's data (cce, the tokens, their extra
// data) straight into an expression tree on a workbook of one sheet, puts
// the tree into a cell and evaluates it.

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSFormulaNames.h"
#include "Engine/XLSReaderWriter/XLSInfo.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "Platform/Foundation/String.h"

#include <cstddef>
#include <cstdint>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 0x20000)
        return 0;
    Ref<XLSDocument> document = XLSDocument::Create();
    Ref<XLSFormulaNames> names = XLSFormulaNames::Create(*document);
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->HighLevelCreateWorksheet(KSTR("S"));
    sheet->SetCellValue(0, 0, KSTR("2"), nullptr);
    Ref<XLSInfo> info = XLSInfo::Create(workbook.get(), *names);
    info->SetCurrentWorksheet(sheet);
    const uint32_t length = static_cast<uint32_t>(size);
    const uint16_t cce = static_cast<uint16_t>(data[0] | data[1] << 8);
    XLSReaderWriter::ExpressionStack stack;
    XLSReaderWriter::ExtraDataList arrays;
    uint32_t position = 2;
    if (!XLSReaderWriter::ParseExpression(*info, *sheet, data, length, position, cce, 3, 2, &arrays, stack))
        return 0;
    if (!arrays.empty())
        XLSReaderWriter::ParseRgbExtra(data, length, position, arrays);
    XLSReaderWriter::SetupCellValueFromExpressionStack(*info, *sheet, stack, 7, 3, false);
    if (Cell* cell = sheet->GetCell(3, 7))
        cell->GetValueString();
    sheet->GetEditString(3, 7);
    return 0;
}
