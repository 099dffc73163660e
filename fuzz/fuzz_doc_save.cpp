// Opens arbitrary bytes as a DOC file (plain, or protected with the
// password "password"), saves what it read as a new DOC file (plain and
// protected) and reads each save again: every failure must be a clean
// none, never a crash, an over-read, a hang or a runaway allocation; what
// one save wrote must read, with every table-stream structure's bytes as
// the first read had them.

#include "Engine/DOC/DOCStoryText.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
    for (const char16_t* password : { static_cast<const char16_t*>(nullptr), u"password" }) {
        Ref<OfficeUIInfo> saving = OfficeUIInfo::Create();
        if (password)
            saving->SetPassword(String::Create(password));
        RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*document, nullptr, saving.get());
        if (!saved)
            continue;
        RefPtr<DOCDocument> again
            = DocHelper::ReadDOCDocumentFromDOCData(saved.releaseNonNull(), nullptr, nullptr, ui.get());
        // A file this writer made that its own reader refuses is a fault.
        if (!again)
            std::abort();
        DOCStoryText::ReadStory(*again, DOCDocument::kMainStory);
        for (uint32_t i = 0; i < document->m_pFIB->GetPairCount() && i < again->m_pFIB->GetPairCount(); ++i) {
            if (i < document->m_pStructures.size() && document->m_pStructures[i]
                && DocHelper::GetBlockBytes(*document, i) != DocHelper::GetBlockBytes(*again, i))
                std::abort();
        }
    }
    return 0;
}
