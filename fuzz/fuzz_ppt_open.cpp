// Opens arbitrary bytes as a PPT deck, without a password and with "hello",
// and walks every paragraph of the presentation it opened into; every
// failure must be a clean none, never a crash, an over-read, a hang or a
// runaway allocation.

#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/PPTReaderWriter/PPTReaderWriter.h"
#include "Engine/Presentation/PresentationTextEdits.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    Ref<Data> bytes = Data::Create(std::span(data, size));
    for (const char16_t* password : { static_cast<const char16_t*>(nullptr), u"hello" }) {
        Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
        if (password)
            ui->SetPassword(String::Create(password));
        Ref<ErrorOb> error = ErrorOb::Create();
        RefPtr<PresentationDocument> presentation
            = PPTReaderWriter::PresentationFromPPTData(bytes.get(), error.get(), ui.get());
        if (!presentation)
            continue;
        size_t characters = 0;
        for (const PresentationParagraphPlace& place : PresentationTextEdits::GetParagraphPlaces(*presentation))
            characters += PresentationTextEdits::GetParagraphText(place).size();
        (void)characters;
    }
    return 0;
}
