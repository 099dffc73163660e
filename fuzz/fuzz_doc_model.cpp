// Opens arbitrary bytes as a DOC file (plain, or protected with the
// password "password") into the word-processing model, then walks its
// text; every failure must be a clean none, never a crash, an over-read, a
// hang or a runaway allocation.

#include "Engine/DOCReaderWriter/DOCReaderWriter.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    ui->SetPassword(String::Create(u"password"));
    Ref<Data> bytes = Data::Create(std::span(data, size));
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCData(bytes.get(), nullptr, ui.get());
    if (!document)
        return 0;
    if (DocumentContent* content = document->GetDocumentContent())
        content->GetText();
    return 0;
}
