#include "Engine/DOC/OfficeArtContent.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/DOC/DOCOfficeArtRecords.h"
#include "Engine/OfficeBinary/GenericOfficeArt.h"

namespace kelmo {

namespace {

constexpr uint32_t kNoDelay = 0xFFFFFFFF;

} // namespace

void ImageData::Setup(OfficeArtFBSE* fbse, Ref<Object> holder, std::span<const uint8_t> bytes, bool shared)
{
    m_pOfficeArtFBSE = fbse;
    m_holder = std::move(holder);
    m_bytes = bytes;
    m_bShared = shared;
}

Ref<OfficeArtWordDrawing> OfficeArtWordDrawing::Create()
{
    return adoptRef(new OfficeArtWordDrawing(DOCOfficeArtDgContainer::Create()));
}

bool OfficeArtWordDrawing::Read(BaseBinaryInputStream* stream)
{
    if (stream->GetBytesRemaining() < 1 + OfficeArtBase::GetHeaderLength())
        return false;
    dgglbl = MobileHelper::ReadByteX(stream);
    return container->Read(stream) && container->rh.recType == OfficeArtDgContainer::kRecordType;
}

bool OfficeArtWordDrawing::Write(BaseBinaryOutputStream* stream)
{
    return MobileHelper::WriteByte(stream, dgglbl) && container->Write(stream);
}

bool OfficeArtContent::Read(BaseBinaryInputStream* stream, uint32_t length)
{
    const uint32_t start = stream->GetOffset();
    if (length > stream->GetBytesRemaining() || length < OfficeArtBase::GetHeaderLength())
        return false;
    const uint64_t end = uint64_t { start } + length;
    if (!DrawingGroupData->Read(stream) || DrawingGroupData->rh.recType != OfficeArtDggContainer::kRecordType
        || stream->GetOffset() > end)
        return false;
    while (stream->GetOffset() < end) {
        Ref<OfficeArtWordDrawing> drawing = OfficeArtWordDrawing::Create();
        const bool read = drawing->Read(stream) && stream->GetOffset() <= end;
        // A later drawing of the same kind replaces an earlier one.
        const size_t slot = drawing->dgglbl == OfficeArtWordDrawing::kMainDocument ? 0 : 1;
        if (!Drawings[0] && !Drawings[1])
            m_bHeadersFirst_ = slot == 1;
        Drawings[slot] = drawing;
        if (!read)
            return false;
    }
    return stream->GetOffset() == end;
}

bool OfficeArtContent::Write(BaseBinaryOutputStream* stream)
{
    if (!DrawingGroupData->Write(stream))
        return false;
    for (size_t i = 0; i < Drawings.size(); ++i) {
        OfficeArtWordDrawing* drawing = Drawings[m_bHeadersFirst_ ? Drawings.size() - 1 - i : i].get();
        if (drawing && !drawing->Write(stream))
            return false;
    }
    return true;
}

uint32_t OfficeArtContent::GetLength() const
{
    uint32_t length = DrawingGroupData->GetFullLength();
    for (const RefPtr<OfficeArtWordDrawing>& drawing : Drawings)
        length += drawing ? drawing->GetLength() : 0;
    return length;
}

bool OfficeArtContent::ReadImageData(std::span<const uint8_t> delayStream, RefPtr<Object> holder)
{
    m_imageData.clear();
    const OfficeArtBStoreContainer* store = DrawingGroupData->blipStore.get();
    if (!store)
        return true;
    bool ok = true;
    for (const Ref<OfficeArtBStoreContainerFileBlock>& block : store->rgfb) {
        OfficeArtFBSE* fbse = block->GetFBSE();
        RefPtr<ImageData> image;
        if (fbse && !fbse->embeddedBlip && fbse->foDelay != kNoDelay && fbse->size > 0) {
            // Held only when every byte is there: a short picture is never
            // kept as zeros.
            if (fbse->foDelay <= delayStream.size() && fbse->size <= delayStream.size() - fbse->foDelay) {
                std::span<const uint8_t> bytes = delayStream.subspan(fbse->foDelay, fbse->size);
                image = ImageData::Create();
                if (holder) {
                    image->Setup(fbse, Ref<Object>(*holder), bytes, true);
                } else {
                    Ref<Data> copy = Data::Create(bytes);
                    std::span<const uint8_t> held = copy->Span();
                    image->Setup(fbse, std::move(copy), held, false);
                }
            } else {
                ok = false;
            }
        }
        m_imageData.push_back(std::move(image));
    }
    return ok;
}

bool OfficeArtContent::WriteImageData(BaseBinaryOutputStream* delayStream)
{
    OfficeArtBStoreContainer* store = DrawingGroupData->blipStore.get();
    if (!store)
        return true;
    for (size_t i = 0; i < store->rgfb.size(); ++i) {
        OfficeArtFBSE* fbse = store->rgfb[i]->GetFBSE();
        if (!fbse || fbse->embeddedBlip)
            continue;
        const ImageData* image = i < m_imageData.size() ? m_imageData[i].get() : nullptr;
        if (!image || image->Bytes().empty()) {
            fbse->foDelay = kNoDelay;
            continue;
        }
        const std::span<const uint8_t> bytes = image->Bytes();
        fbse->foDelay = delayStream->GetPosition();
        fbse->size = static_cast<uint32_t>(bytes.size());
        if (!MobileHelper::WriteData(delayStream, bytes.data(), 0, static_cast<uint32_t>(bytes.size())))
            return false;
    }
    return true;
}

OfficeArtFBSE* OfficeArtContent::GetFBSE(uint32_t pib) const
{
    return DrawingGroupData->blipStore ? DrawingGroupData->blipStore->GetFBSE(pib) : nullptr;
}

std::span<const uint8_t> OfficeArtContent::GetBlipRecord(uint32_t pib, std::vector<uint8_t>& scratch) const
{
    OfficeArtFBSE* fbse = GetFBSE(pib);
    if (!fbse)
        return {};
    if (fbse->embeddedBlip) {
        scratch = OfficeArtReader::WriteRecord(*fbse->embeddedBlip);
        return scratch;
    }
    const size_t index = pib - 1;
    if (index < m_imageData.size() && m_imageData[index])
        return m_imageData[index]->Bytes();
    return {};
}

} // namespace kelmo
