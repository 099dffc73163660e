// Reads arbitrary bytes as an XLS workbook into the spreadsheet model
// (WorkbookFromXLSData), without a password and with one, and asks every
// cell for its value and its text: a
// compound file as it is, any other input as the Workbook stream of a
// compound file made for it.

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/ExistingCellWalk.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"

#include <climits>
#include <cstddef>
#include <cstdint>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    RefPtr<Data> file;
    if (CompoundFileHelper::HasCompoundFileSignature({ data, size })) {
        file = Data::Create(std::span<const uint8_t>(data, size));
    } else {
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(static_cast<uint32_t>(size) + 4096);
        if (!CompoundFileHelper::WriteDataToCompoundFileStream(
                *out, 2, data, static_cast<uint32_t>(size), String::Create(u"Workbook").get()))
            return 0;
        uint32_t count = 0;
        const uint8_t* bytes = out->GetBytes(&count);
        file = Data::Create(std::span<const uint8_t>(bytes, count));
    }
    // Without a password (the default one is tried) and with the seeds'
    // one, so that a protected input reaches the decryption both ways; a
    // decrypted workbook is saved under its password again.
    for (const char16_t* password : { static_cast<const char16_t*>(nullptr), u"fuzz" }) {
        Ref<OfficeUIInfo> uiInfo = OfficeUIInfo::Create();
        if (password)
            uiInfo->SetPassword(String::Create(password));
        Ref<ErrorOb> error = ErrorOb::Create();
        RefPtr<Workbook> workbook = XLSReaderWriter::WorkbookFromXLSData(file.get(), error.get(), uiInfo.get());
        if (!workbook)
            continue;
        for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i) {
            Worksheet* sheet = workbook->FindWorksheetByIndex(i);
            ForEachExistingCell(sheet, 0, 0, INT32_MAX, INT32_MAX, [](int32_t, int32_t, Cell* cell) {
                cell->GetValueString();
                return true;
            });
        }
        if (XLSReaderWriter::IsEncrypted(*workbook))
            XLSReaderWriter::WorkbookToXLSData(*workbook, uiInfo.get(), error.get());
    }
    return 0;
}
