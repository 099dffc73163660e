// The cell clipboard stream's paste over arbitrary bytes: once at a cell,
// tiled over a selection, and the permission check, into a sheet that
// already holds values and a merged region. Checked: no crash, and what a
// paste left is copied again and that copy pastes whole into a new sheet.

#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <cstdlib>
#include <span>

using namespace kelmo;

namespace {

Ref<Workbook> FuzzClipBook()
{
    Ref<Workbook> workbook = Workbook::Create();
    for (const char16_t* name : { u"Sheet1", u"Sheet2" })
        workbook->CreateEmptyWorksheet(String::Create(name).get());
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    sheet->SetCellValue(0, 0, String::Create(u"1").get(), nullptr);
    sheet->SetCellValue(2, 2, String::Create(u"=A1+Sheet2!B2").get(), nullptr);
    sheet->MergeCells(1, 3, 1, 1);
    return workbook;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ref<Data> clip = Data::Create(std::span<const uint8_t>(data, size));
    Ref<Workbook> workbook = FuzzClipBook();
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    const int32_t allowed = sheet->CanSetClipboardData(clip.get(), 1, 1);
    if (allowed < 0 || allowed > 4)
        std::abort();
    sheet->SetClipboardData(clip.get(), true, 1, 1, nullptr);
    sheet->SetClipboardDataEx(clip.get(), false, 0, 0, 6, 6, nullptr);
    sheet->SetClipboardDataEx(clip.get(), true, 16380, 1048570, 8, 8, nullptr);
    for (int32_t row = 0; row < 8; ++row) {
        for (int32_t col = 0; col < 8; ++col)
            sheet->GetCellValue(col, row);
    }

    RefPtr<Data> again = sheet->GetClipboardData(0, 0, 8, 8, nullptr);
    if (!again)
        std::abort();
    Ref<Workbook> other = FuzzClipBook();
    if (!other->FindWorksheetByIndex(1)->SetClipboardData(again.get(), false, 2, 2, nullptr))
        std::abort();
    return 0;
}
