// Opens arbitrary bytes as a PPT deck (without a password, then with
// "hello"), saves what opened encrypted under "hello" and reads the save
// back with it; every failure must be a clean none, never a crash, an
// over-read, a hang or a runaway allocation, and a save that succeeded
// must open again.

#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/PPTReaderWriter/PPTReaderWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
        Ref<OfficeUIInfo> save = OfficeUIInfo::Create();
        save->SetPassword(String::Create(u"hello"));
        std::string reason;
        RefPtr<Data> saved = PPTReaderWriter::PresentationToPPTData(*presentation, reason, save.get());
        if (!saved)
            continue;
        Ref<ErrorOb> again = ErrorOb::Create();
        if (!PPTReaderWriter::PresentationFromPPTData(saved.get(), again.get(), save.get()))
            std::abort();
    }
    return 0;
}
