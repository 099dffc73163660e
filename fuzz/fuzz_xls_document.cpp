// Reads arbitrary bytes into the record-level workbook and writes it back:
// a compound file through XLSDocument::ReadFromData and WriteToData; any
// other input as the Workbook stream of a compound file made for it, so
// every input reaches the record reader. What is written must read again.

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/XLS/XLSDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
    Ref<XLSDocument> document = XLSDocument::Create();
    if (!document->ReadFromData(file.get()))
        return 0;
    RefPtr<Data> written = document->WriteToData();
    if (!written)
        return 0;
    Ref<XLSDocument> again = XLSDocument::Create();
    if (!again->ReadFromData(written.get()) || again->GetNumSheets() != document->GetNumSheets()) {
        std::fprintf(stderr, "written workbook does not read again: %s\n", again->GetFailureReason().c_str());
        std::abort();
    }
    return 0;
}
