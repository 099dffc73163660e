// One formula content item of the clipboard stream over arbitrary bytes,
// read as each known version into a workbook holding the sheets the seeds
// name. Checked: no crash, no read past the bytes (exact-size copy), and a
// tree that reads back writes bytes that read and write again unchanged.

#include "Platform/Foundation/Exception.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Spreadsheet/Formula/CellContentBase.h"
#include "Engine/Spreadsheet/CellContentStream.h"
#include "Engine/Spreadsheet/WBReadContext.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace kelmo;

namespace {

RefPtr<CellContentBase> FuzzReadItem(const uint8_t* bytes, uint32_t size, WBReadContext* context, bool* ok)
{
    Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes, size);
    RefPtr<CellContentBase> content;
    try {
        *ok = CellContentStream::ReadCellContentBaseFromStream(nullptr, in.get(), context, content, 0)
            && !in->HasReadFailed();
    } catch (const EngineException&) {
        *ok = false;
    }
    return content;
}

std::vector<uint8_t> FuzzWriteItem(const CellContentBase* content)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    if (!CellContentStream::WriteCellBaseToStream(content, out.get()))
        std::abort();
    uint32_t count = 0;
    const uint8_t* written = out->GetBytes(&count);
    return std::vector<uint8_t>(written, written + count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    if (size)
        std::memcpy(copy.get(), data, size);
    Ref<Workbook> workbook = Workbook::Create();
    for (const char16_t* name : { u"Sheet1", u"Data", u"Data!s", u"It's" })
        workbook->CreateEmptyWorksheet(String::Create(name).get());
    for (int32_t version : { 17, 18, 22 }) {
        Ref<WBReadContext> context = WBReadContext::Create(workbook.get(), version);
        bool ok = false;
        RefPtr<CellContentBase> content = FuzzReadItem(copy.get(), uint32_t(size), context.get(), &ok);
        if (!ok)
            continue;
        // Whatever was read writes and reads back to the same bytes.
        const std::vector<uint8_t> first = FuzzWriteItem(content.get());
        Ref<WBReadContext> current = WBReadContext::Create(workbook.get(), int32_t(CellContentStream::kWrittenVersion));
        RefPtr<CellContentBase> again = FuzzReadItem(first.data(), uint32_t(first.size()), current.get(), &ok);
        if (!ok || FuzzWriteItem(again.get()) != first)
            std::abort();
        if (content)
            content->GetEditString(false);
    }
    return 0;
}
