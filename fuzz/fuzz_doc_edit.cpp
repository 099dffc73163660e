// Opens arbitrary bytes as a DOC file (plain, or protected with the
// password "password"), applies a sequence of text edits drawn from the
// bytes to its records (inserts, paragraph breaks, deletions anywhere in
// any story, past the text too), saves and reads the save again: no crash, over-read,
// hang or runaway allocation; records sound when read stay sound after
// every edit, and what a save wrote must read.

#include "Engine/DOC/DocHelper.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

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
    const bool sound = document->CheckConsistency_().empty();
    // The edits come from the file's last bytes, four a step.
    const size_t steps = std::min<size_t>(size / 4, 40);
    for (size_t i = 0; i < steps; ++i) {
        const uint8_t* step = data + size - 4 * (i + 1);
        // Every story's text: the note, comment and header stories too.
        const uint32_t length = document->m_cpFullTextLength;
        const uint32_t cp = length ? (step[1] | step[2] << 8) % (length + 2) : step[1];
        switch (step[0] % 3) {
        case 0:
            document->InsertText(cp, std::u16string(1 + step[3] % 3, static_cast<char16_t>(u'a' + step[3] % 26)));
            break;
        case 1:
            document->InsertParagraphBreak(cp, static_cast<int32_t>(step[3] % 4) - 1);
            break;
        default:
            document->DeleteContent(cp, 1 + step[3] % 8);
            break;
        }
        if (sound && !document->CheckConsistency_().empty())
            std::abort();
    }
    RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*document, nullptr, nullptr);
    if (!saved)
        return 0;
    RefPtr<DOCDocument> again
        = DocHelper::ReadDOCDocumentFromDOCData(saved.releaseNonNull(), nullptr, nullptr, ui.get());
    // A file this writer made that its own reader refuses is a fault.
    if (!again)
        std::abort();
    return 0;
}
