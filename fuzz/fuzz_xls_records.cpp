// Reads arbitrary bytes as one workbook-stream record of each class the XLS
// records build: the first two bytes pick the record number, the third the
// BIFF version (bit 0 set: before BIFF8), the next two the body length; the
// rest is the body and what follows it (continuation records to join).
// A record that reads is written back, and what it writes must read again
// to the same bytes.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/XLS/XLSCellValueRecords.h"
#include "Engine/XLS/XLSDocumentRecord.h"
#include "Engine/XLS/XLSRecordClasses.h"
#include "Engine/XLS/XLSFontFormatPalette.h"
#include "Engine/XLS/XLSFormulaRecords.h"
#include "Engine/XLS/XLSGlobalsRecords.h"
#include "Engine/XLS/XLSRowColumnRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace kelmo;

namespace {

RefPtr<XLSRecord> Make(uint16_t number)
{
    return XLSRecordClasses::Create(number);
}

std::vector<uint8_t> Write(XLSRecord& record, uint16_t number, XLSRecordReadWriteHelper* helper, bool& ok)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    ok = record.WriteToStreamWithContinueRecords(number, helper, out.get());
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    return bytes ? std::vector<uint8_t>(bytes, bytes + count) : std::vector<uint8_t>();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5 || size > (1u << 22))
        return 0;
    uint16_t number = static_cast<uint16_t>(data[0] | data[1] << 8);
    RefPtr<XLSRecord> record = Make(number);
    if (!record)
        return 0;
    Ref<XLSRecordReadWriteHelper> helper = XLSRecordReadWriteHelper::Create();
    if (data[2] & 1)
        helper->SetusBiffVersion(0x0500);
    uint16_t length = static_cast<uint16_t>(data[3] | data[4] << 8);
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(data, 5, static_cast<uint32_t>(size - 5));
    bool read = record->ReadFromStreamWithContinueRecords(helper.get(), stream.get(), length);
    if (stream->GetOffset() > size - 5)
        std::abort();
    if (!read)
        return 0;
    std::string fields;
    record->DescribeFields(fields);
    bool ok = false;
    std::vector<uint8_t> written = Write(*record, number, helper.get(), ok);
    if (!ok || written.size() < 4)
        return 0;
    // What was written reads back to the same bytes (the BOF may have moved
    // the version: read again under the version it wrote with). A record
    // read as a BIFF5 body (an XF, DIMENSIONS) is kept and written in its
    // BIFF8 form, since BIFF5 is read only: such a form reads as BIFF8.
    uint16_t mainLength = static_cast<uint16_t>(written[2] | written[3] << 8);
    auto readsBack = [&]() {
        RefPtr<XLSRecord> again = Make(number);
        Ref<MemoryInputStream> back
            = MemoryInputStream::Create(written.data(), 4, static_cast<uint32_t>(written.size() - 4));
        if (!again->ReadFromStreamWithContinueRecords(helper.get(), back.get(), mainLength))
            return false;
        bool okAgain = false;
        return Write(*again, number, helper.get(), okAgain) == written && okAgain;
    };
    if (readsBack())
        return 0;
    if (helper->IsBiff8())
        std::abort();
    helper->SetusBiffVersion(XLSRecordReadWriteHelper::kBiff8);
    if (!readsBack())
        std::abort();
    return 0;
}
