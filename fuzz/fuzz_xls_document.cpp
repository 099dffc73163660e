// Reads arbitrary bytes as a Workbook stream into the record-level workbook
// and writes it back; what it writes must read again.

#include "Engine/XLS/XLSDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ref<XLSDocument> document = XLSDocument::Create();
    if (!document->ReadWorkbookStream({ data, size }))
        return 0;
    RefPtr<Data> written = document->WriteWorkbookStream();
    if (!written)
        return 0;
    Ref<XLSDocument> again = XLSDocument::Create();
    if (!again->ReadWorkbookStream(written->Span()) || again->GetNumSheets() != document->GetNumSheets())
        std::abort();
    return 0;
}
