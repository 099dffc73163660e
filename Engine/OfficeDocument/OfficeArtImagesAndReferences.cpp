/*
 * Keeps a document's pictures, their store entries and the shape references to them in step while
 * pictures are loaded, deleted and written out. Pictures and store entries sit in two parallel
 * vectors, where one index means the same picture. References count from 1, so index 0 is
 * reference 1. Loading fills both vectors from the store, and writing gives the entries fresh
 * offsets into a new stream.
 */
#include "Engine/OfficeDocument/OfficeArtImagesAndReferences.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

namespace {

constexpr uint32_t kNoDelay = 0xFFFFFFFF;

} // namespace

// Both vectors grow together even when the picture or the entry is null, or later indexes would no
// longer match.
uint32_t OfficeArtImagesAndReferences::AddImage(RefPtr<OfficeArtBlip> image, RefPtr<OfficeArtFBSE> entry)
{
    if (image && entry)
        image->m_pOfficeArtFBSE = entry.get();
    m_pImages.push_back(std::move(image));
    m_pStoreEntries_.push_back(std::move(entry));
    return static_cast<uint32_t>(m_pImages.size() - 1);
}

void OfficeArtImagesAndReferences::DeleteImage(uint32_t index)
{
    if (index >= m_pImages.size())
        return;
    m_pImages.erase(m_pImages.begin() + index);
    m_pStoreEntries_.erase(m_pStoreEntries_.begin() + index);
    // Going backwards lets an erase shift only references that were already handled.
    for (size_t i = m_pReferences.size(); i-- > 0;) {
        OfficeArtFOPTE* reference = m_pReferences[i];
        // pib is 1-based: 0 points at nothing and is left alone.
        if (reference->op == 0)
            continue;
        const uint32_t points = reference->op - 1;
        // After deleting index 1, a reference of 2 is dropped, 5 becomes 4 and 1 stays.
        if (points == index)
            m_pReferences.erase(m_pReferences.begin() + static_cast<std::ptrdiff_t>(i));
        else if (points > index)
            reference->op = points;
    }
}

bool OfficeArtImagesAndReferences::SetupFromDelayStream(std::span<const uint8_t> bytes, OfficeArtDggContainer* group)
{
    if (!group || !group->blipStore)
        return true;
    // This is set anew for each entry that is tried, so the result is that of the last one;
    // entries that are skipped leave it alone.
    bool lastRead = true;
    const uint64_t size = std::min<uint64_t>(bytes.size(), UINT32_MAX);
    for (const Ref<OfficeArtBStoreContainerFileBlock>& block : group->blipStore->rgfb) {
        RefPtr<OfficeArtFBSE> fbse = block->GetFBSE();
        RefPtr<OfficeArtBlip> blip;
        if (fbse && fbse->foDelay != kNoDelay && fbse->cRef != 0 && fbse->btWin32 >= 2) {
            lastRead = false;
            // The sum is taken in 64 bits: in 32 bits an offset of 0xFFFFFFFA plus 8 would wrap to
            // 2 and pass the test.
            if (uint64_t { fbse->foDelay } + OfficeArtBase::GetHeaderLength() <= size) {
                Ref<MemoryInputStream> stream = MemoryInputStream::Create(
                    bytes.data(), fbse->foDelay, static_cast<uint32_t>(size - fbse->foDelay));
                try {
                    OfficeArtRecordHeader header;
                    lastRead = header.Read(stream.get());
                    // The record must lie within the bytes: nothing is
                    // sized from a length that is not there.
                    if (lastRead && header.recLen <= stream->GetBytesRemaining())
                        blip = OfficeArtBlip::CreateForType(header.recType);
                    if (blip) {
                        blip->SetupHeader(header);
                        if (!blip->ReadBody(stream.get()))
                            blip = nullptr;
                    }
                } catch (const EngineException&) {
                    blip = nullptr;
                }
            }
        }
        // Added even without a picture, so that position i stays store entry i.
        AddImage(std::move(blip), std::move(fbse));
    }
    return lastRead;
}

RefPtr<Data> OfficeArtImagesAndReferences::CreateDelayStream()
{
    uint64_t total = 0;
    for (const RefPtr<OfficeArtBlip>& image : m_pImages)
        total += image ? image->GetFullLength() : 0;
    // Done before the early return below, so entries are marked even when there is no picture to
    // write. An entry with an embedded picture keeps its offset.
    for (size_t i = 0; i < m_pImages.size(); ++i) {
        OfficeArtFBSE* entry = m_pStoreEntries_[i].get();
        if (!m_pImages[i] && entry && !entry->embeddedBlip)
            entry->foDelay = kNoDelay;
    }
    if (total == 0 || total > UINT32_MAX)
        return nullptr;
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(static_cast<uint32_t>(total));
    for (const RefPtr<OfficeArtBlip>& image : m_pImages) {
        if (!image)
            continue;
        // The position is taken before the write, as the offset is where the record begins:
        // lengths 100 and 50 give offsets 0 and 100.
        if (image->m_pOfficeArtFBSE)
            image->m_pOfficeArtFBSE->foDelay = stream->GetPosition();
        if (!image->Write(stream.get()))
            return nullptr;
    }
    uint32_t count = 0;
    const uint8_t* written = stream->GetBytes(&count);
    // A count that differs from the announced lengths means a picture wrote more or less than it
    // declared, and the stream is refused.
    if (!written || count != total)
        return nullptr;
    return Data::Create(std::span<const uint8_t>(written, count));
}

} // namespace kelmo
