/*
 * Reads one OfficeArt record tree from a byte span, writes one back to bytes and prints one as
 * indented text. The read entry points differ in the record type they expect and the object they
 * fill; ReadWhole does the work for them.
 */
#include "Engine/OfficeBinary/GenericOfficeArt.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Platform/Foundation/Exception.h"

#include <cstdio>

namespace kelmo {

// Defined here because the header declares the group class after the file block, and the two
// create each other: this is what lets groups nest.
RefPtr<OfficeArtSpgrContainer> GenericOfficeArtSpgrContainerFileBlock::CreateOfficeArtSpgrContainer()
{
    return GenericOfficeArtSpgrContainer::Create();
}

namespace {

RefPtr<OfficeArtBase> ReadWhole(std::span<const uint8_t> bytes, uint16_t recType, Ref<OfficeArtBase> record)
{
    if (bytes.size() < OfficeBinaryRecordHeaderBase::kLength || bytes.size() > UINT32_MAX)
        return nullptr;
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    try {
        // The tests run in order. The length must match the span before the body is read, so
        // trailing bytes are refused early; the last test refuses a body that stopped short of the
        // end.
        if (!record->rh.Read(stream.get()) || record->rh.recType != recType
            || record->rh.recLen != bytes.size() - OfficeBinaryRecordHeaderBase::kLength
            || !record->ReadBody(stream.get()) || stream->GetOffset() != bytes.size())
            return nullptr;
    } catch (const EngineException&) {
        return nullptr;
    }
    return RefPtr<OfficeArtBase>(std::move(record));
}

} // namespace

RefPtr<OfficeArtBase> OfficeArtReader::ReadDrawingGroup(std::span<const uint8_t> bytes)
{
    return ReadWhole(bytes, OfficeArtDggContainer::kRecordType, OfficeArtDggContainer::Create());
}

RefPtr<OfficeArtBase> OfficeArtReader::ReadDrawing(std::span<const uint8_t> bytes)
{
    return ReadDrawingAs(bytes, GenericOfficeArtDgContainer::Create());
}

RefPtr<OfficeArtBase> OfficeArtReader::ReadDrawingAs(std::span<const uint8_t> bytes, Ref<OfficeArtDgContainer> drawing)
{
    return ReadWhole(bytes, OfficeArtDgContainer::kRecordType, std::move(drawing));
}

std::vector<uint8_t> OfficeArtReader::WriteRecord(OfficeArtBase& record)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(4096);
    // A failed write gives an empty vector, not the part already written.
    if (!record.Write(stream.get()))
        return {};
    uint32_t count = 0;
    const uint8_t* bytes = stream->GetBytes(&count);
    return bytes ? std::vector<uint8_t>(bytes, bytes + count) : std::vector<uint8_t>();
}

// Depth first: the record's own line, its known children, the kept unknown ones, then the lines of
// after, which is passed down so it runs for the whole tree.
std::string OfficeArtReader::Describe(const OfficeArtBase& record, uint32_t level, const DescribeAfter* after)
{
    std::string out(2 * level, ' ');
    char header[64];
    std::snprintf(header, sizeof header, " 0x%04X %u %u %u", record.rh.recType, record.rh.recVer & 0xF,
        record.rh.recInstance & 0xFFF, record.rh.recLen);
    out += record.GetClassName();
    out += header;
    record.DescribeFields(out);
    out += '\n';
    std::vector<const OfficeArtBase*> children;
    record.CollectChildren(children);
    for (const OfficeArtBase* child : children)
        out += Describe(*child, level + 1, after);
    for (const Ref<OfficeArtBase>& unknown : record.GetUnknownRecords())
        out += Describe(*unknown, level + 1, after);
    if (after && *after)
        (*after)(record, level + 1, out);
    return out;
}

} // namespace kelmo
