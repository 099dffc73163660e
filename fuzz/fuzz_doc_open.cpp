// Opens arbitrary bytes as a DOC file (plain, or protected with the
// password "password"), then walks every story's paragraphs and writes the
// record level back (FIB, piece table, text, formatting pages); every
// failure must be a clean none, never a crash, an over-read, a hang or a
// runaway allocation.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/DOC/DOCStoryText.h"
#include "Engine/DOC/DocHelper.h"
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
    RefPtr<DOCDocument> document
        = DocHelper::ReadDOCDocumentFromDOCData(Data::Create(std::span(data, size)), nullptr, nullptr, ui.get());
    if (!document)
        return 0;
    for (uint8_t story = 0; story < DOCDocument::kStoryCount; ++story)
        DOCStoryText::ReadStory(*document, static_cast<DOCDocument::Story>(story));
    Ref<MemoryOutputStream> main = MemoryOutputStream::Create(4096);
    Ref<MemoryOutputStream> table = MemoryOutputStream::Create(4096);
    std::vector<uint8_t> pictures;
    document->m_pFIB->Write(*main);
    DocHelper::WriteText(*document, *main);
    DocHelper::WriteFormatting(*document, *table);
    DocHelper::WriteCHPXs(*document, *main, *table);
    DocHelper::WritePAPXs(*document, *main, *table, pictures);
    DocHelper::SetupClx(*document);
    DocHelper::WriteClx(*document, *table);
    return 0;
}
