// A deck from arbitrary bytes given its first new slide: the first missing
// standard layout is added to its first master (whatever its layout list,
// ids and part names hold), the notes master is looked up from every slide
// and made when there is none, and the package still saves with each entry
// once.

#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/Slide.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <string>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ref<Data> bytes = Data::Create(std::span<const uint8_t>(data, size));
    RefPtr<PresentationDocument> deck = PPTXReaderWriter::PresentationFromPPTXData(bytes.get(), nullptr, nullptr);
    PPTXDocument* package = deck ? PPTXReaderWriter::GetPPTXDocument(deck.get()) : nullptr;
    if (!package || !package->GetPresentation())
        return 0;
    LayoutSlide* layout = nullptr;
    for (const Ref<MasterSlide>& master : deck->GetMasterSlides_()) {
        if (!master->GetLayoutSlides().empty()) {
            layout = master->GetLayoutSlides().front().get();
            break;
        }
    }
    if (layout)
        deck->CreateSlide(deck->GetSlideCount(), layout);
    PPTXPresentation& presentation = *package->GetPresentation();
    for (uint32_t i = 0; i < presentation.GetSlideCount(); ++i)
        PPTXHelper::GetPPTXNotesMaster(*presentation.GetSlide(i), *package);
    PPTXHelper::GetOrCreatePPTXNotesMaster(*package);
    RefPtr<MutableArray> files = package->GetSaveZipFiles();
    if (!files)
        return 0;
    std::set<std::u16string> names;
    for (uint32_t i = 0; i < files->Count(); ++i) {
        auto* entry = files->At<ZippedFile>(i);
        if (entry && !names.insert(std::u16string(entry->GetFilePath()->View())).second)
            std::abort();
    }
    return 0;
}
