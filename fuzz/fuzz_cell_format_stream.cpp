// The cell format's stream form over arbitrary bytes, read as version 17
// and as version 22. Checked: no crash, no read past the bytes (exact-size
// copy), and a format that reads back writes a form that reads again as a
// matching format.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    if (size)
        std::memcpy(copy.get(), data, size);
    for (int32_t version : { 17, 22 }) {
        Ref<MemoryInputStream> in = MemoryInputStream::Create(copy.get(), static_cast<uint32_t>(size));
        RefPtr<CellFormat> format = CellFormat::CreateFromStream_(in.get(), version);
        if (!format)
            continue;
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
        if (!format->WriteToStream_(out.get()))
            std::abort();
        uint32_t count = 0;
        const uint8_t* written = out->GetBytes(&count);
        Ref<MemoryInputStream> again = MemoryInputStream::Create(written, count);
        RefPtr<CellFormat> back = CellFormat::CreateFromStream_(again.get(), 22);
        if (!back || !back->Match(format.get()))
            std::abort();
    }
    return 0;
}
