// Reads a DOC drawing from arbitrary bytes: the first four bytes give the
// length of the DggInfo block that follows, the rest is the WordDocument
// stream its store's pictures lie in. A drawing that reads is written
// back (its measured length must be what is written), its pictures are
// taken from their records and moved into a new delay stream, and the
// same bytes are read as an inline picture record and as a BLIP. Each
// drawing is walked into drawing objects.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/DOC/DOCOfficeArtRecords.h"
#include "Engine/DOC/DOCTraverser.h"
#include "Engine/DOC/OfficeArtContent.h"
#include "Engine/DOC/PICFAndOfficeArtData.h"
#include "Engine/DocumentBase/DocumentInfo_.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/OfficeArtImagesAndReferences.h"
#include "Platform/Foundation/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 || size > (1u << 24))
        return 0;
    const uint32_t length = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24);
    const std::span<const uint8_t> rest(data + 4, size - 4);
    const uint32_t contentLength = static_cast<uint32_t>(std::min<size_t>(length, rest.size()));
    const std::span<const uint8_t> delay = rest.subspan(contentLength);
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(rest.data(), contentLength);
    Ref<OfficeArtContent> content = OfficeArtContent::Create();
    bool read = false;
    try {
        read = content->Read(stream.get(), contentLength);
    } catch (const EngineException&) {
        read = false;
    }
    if (read) {
        content->ReadImageData(delay);
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(contentLength + 16);
        const uint32_t measured = content->GetLength();
        if (content->Write(out.get()) && out->GetPosition() != measured)
            std::abort();
        const uint32_t pictures = content->DrawingGroupData->blipStore
            ? static_cast<uint32_t>(content->DrawingGroupData->blipStore->rgfb.size())
            : 0;
        for (uint32_t pib = 1; pib <= pictures; ++pib) {
            std::vector<uint8_t> scratch;
            const std::span<const uint8_t> record = content->GetBlipRecord(pib, scratch);
            DOCPictureBytes picture;
            if (!record.empty() && DOCPictures::PictureOfBlipRecord(record, picture) && !picture.bytes)
                std::abort();
        }
        Ref<MemoryOutputStream> moved = MemoryOutputStream::Create(64);
        content->WriteImageData(moved.get());
        Ref<OfficeArtImagesAndReferences> registry = OfficeArtImagesAndReferences::init();
        registry->SetupFromDelayStream(delay, content->DrawingGroupData.get());
        registry->CreateDelayStream();
        // Each drawing walked into objects, its pictures from the registry:
        // one object per shape container of the group tree at most.
        Ref<DocumentInfo_> info = DocumentInfo_::Create();
        info->DoSetupImagesFromPicturesData(delay, content->DrawingGroupData.get());
        for (const RefPtr<OfficeArtWordDrawing>& drawing : content->Drawings) {
            if (!drawing)
                continue;
            Ref<KelmoObjectGroup> top = KelmoObjectGroup::Create(nullptr, false);
            Ref<DOCTraverser> traverser = DOCTraverser::init(info.get());
            DOCTraverser::Made made;
            traverser->TraverseDrawing(*drawing->container, *top, &made);
            size_t shapes = 0;
            if (drawing->container->groupShape)
                DOCOfficeArtDgContainer::ForEachShape(
                    *drawing->container->groupShape, [&shapes](const OfficeArtSpContainer&) { ++shapes; });
            if (made.size() > shapes)
                std::abort();
        }
    }
    Ref<PICFAndOfficeArtData> record = PICFAndOfficeArtData::Create();
    if (record->Read(rest, 0) == PICFAndOfficeArtData::ReadResult::kOk && record->lcb > rest.size())
        std::abort();
    DOCPictureBytes picture;
    DOCPictures::PictureOfBlipRecord(rest, picture);
    return 0;
}
