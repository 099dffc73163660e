/*
 * Reads, measures, writes and compares the drawing group as a flat list of child records. ReadBody
 * sorts the children into typed slots by recType, and a type without a slot goes to the unknown
 * records. Parts then gives the filled slots in one fixed order, which measuring, writing and
 * child collection share, so lengths and bytes agree. SetupHeaderForWrite has to run before
 * WriteBody, because the children are written with the headers it prepared.
 */
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"

namespace kelmo {

namespace {

// The slot is filled only after the child has read well, so a failed read leaves its earlier
// value. A second record of the same type replaces the first.
template <typename T>
bool ReadChild(RefPtr<T>& slot, Ref<T> made, const OfficeArtRecordHeader& header, BaseBinaryInputStream* stream)
{
    made->SetupHeader(header);
    uint32_t start = stream->GetOffset();
    // The body must end exactly at recLen: with recLen 24, a child that consumed 20 or 28 bytes
    // fails. An exact end also leaves the stream at the next child's header.
    if (!made->ReadBody(stream) || stream->GetOffset() - uint64_t { start } != header.recLen)
        return false;
    slot = std::move(made);
    return true;
}

} // namespace

bool OfficeArtDggContainer::ReadBody(BaseBinaryInputStream* stream)
{
    uint64_t end = BodyEnd(stream->GetOffset(), rh.recLen);
    // An empty body, recLen 0, reads as success with no slot filled. Children may come in any
    // order, but that order is not remembered for the typed ones.
    while (stream->GetOffset() < end) {
        OfficeArtRecordHeader header;
        if (!ReadChildHeader(stream, end, header))
            return false;
        bool read = false;
        switch (header.recType) {
        case OfficeArtFDGGBlock::kRecordType:
            read = ReadChild(drawingGroup, OfficeArtFDGGBlock::Create(), header, stream);
            break;
        case OfficeArtBStoreContainer::kRecordType:
            read = ReadChild(blipStore, OfficeArtBStoreContainer::Create(), header, stream);
            break;
        case OfficeArtFOPT::kRecordType:
            read = ReadChild(drawingPrimaryOptions, OfficeArtFOPT::Create(), header, stream);
            break;
        case OfficeArtTertiaryFOPT::kRecordType:
            read = ReadChild(drawingTertiaryOptions, OfficeArtTertiaryFOPT::Create(), header, stream);
            break;
        case OfficeArtColorMRUContainer::kRecordType:
            read = ReadChild(colorMRU, OfficeArtColorMRUContainer::Create(), header, stream);
            break;
        case OfficeArtSplitMenuColorContainer::kRecordType:
            read = ReadChild(splitColors, OfficeArtSplitMenuColorContainer::Create(), header, stream);
            break;
        default: {
            Ref<OfficeArtUnknownRecord> unknown = OfficeArtUnknownRecord::Create();
            unknown->SetupHeader(header);
            read = unknown->ReadBody(stream);
            if (read)
                AddUnknownRecord(std::move(unknown));
        }
        }
        // One bad child fails the whole container; slots filled before it keep their values.
        if (!read)
            return false;
    }
    return true;
}

// This order is the write order, whatever order the children were read in. Empty slots are left
// out, so callers need no null checks. The pointers are borrowed from the slots.
std::vector<OfficeArtBase*> OfficeArtDggContainer::Parts() const
{
    std::vector<OfficeArtBase*> parts;
    for (OfficeArtBase* part : std::initializer_list<OfficeArtBase*> { drawingGroup.get(), blipStore.get(),
             drawingPrimaryOptions.get(), drawingTertiaryOptions.get(), colorMRU.get(), splitColors.get() })
        if (part)
            parts.push_back(part);
    return parts;
}

uint32_t OfficeArtDggContainer::GetBodyLength() const
{
    uint32_t length = GetUnknownRecordsLength();
    for (OfficeArtBase* part : Parts())
        length += part->GetFullLength();
    return length;
}

void OfficeArtDggContainer::SetupHeaderForWrite()
{
    uint32_t length = GetUnknownRecordsLength();
    for (OfficeArtBase* part : Parts()) {
        // The child goes first, since its recLen is known only once its own header is set up. With
        // 8-byte headers, two parts of recLen 16 and 8 make 24 + 16 = 40.
        part->SetupHeaderForWrite();
        length += OfficeArtBase::GetHeaderLength() + part->rh.recLen;
    }
    rh.recLen = length;
}

bool OfficeArtDggContainer::WriteBody(BaseBinaryOutputStream* stream)
{
    for (OfficeArtBase* part : Parts())
        if (!part->WritePrepared(stream))
            return false;
    return WriteUnknownRecords(stream);
}

bool OfficeArtDggContainer::Match(const OfficeArtBase& other) const
{
    auto* group = dynamic_cast<const OfficeArtDggContainer*>(&other);
    if (!group || !rh.Match(other.rh))
        return false;
    // The comparison is one-sided: a part missing here matches whatever the other has, while a
    // part present here needs a matching one there. Unknown records are not compared.
    auto same = [](const OfficeArtBase* mine, const OfficeArtBase* theirs) {
        return !mine || (theirs && mine->Match(*theirs));
    };
    return same(drawingGroup.get(), group->drawingGroup.get()) && same(blipStore.get(), group->blipStore.get())
        && same(drawingPrimaryOptions.get(), group->drawingPrimaryOptions.get())
        && same(drawingTertiaryOptions.get(), group->drawingTertiaryOptions.get())
        && same(colorMRU.get(), group->colorMRU.get()) && same(splitColors.get(), group->splitColors.get());
}

void OfficeArtDggContainer::CollectChildren(std::vector<const OfficeArtBase*>& children) const
{
    for (OfficeArtBase* part : Parts())
        children.push_back(part);
}

} // namespace kelmo
