/*
 * Turns EMF bytes into an object holding a header and a list of records. Data, file and image
 * callers all end in ReadFromEMFStream, which steps from record to record by declared size and
 * parses each one from its own view, so a record's parser does not decide where the next begins.
 * Null means that the input was not available or a parser refused it; an exception instead keeps
 * what was read. LooksLikeEMF is a separate test that reading does not call.
 */
#include "Engine/OfficeBinary/EMFHelper.h"

#include "Engine/OfficeBinary/MetafileData.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>

namespace kelmo {

RefPtr<EMFObject> EMFHelper::ReadFromEMFData(const uint8_t* bytes, uint32_t length, ErrorOb* error)
{
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes, length);
    return ReadFromEMFStream(*stream, error);
}

RefPtr<EMFObject> EMFHelper::ReadFromEMFStream(BaseBinaryInputStream& stream, ErrorOb*)
{
    Ref<EMFObject> emf = EMFObject::Create();
    const uint32_t start = stream.GetOffset();
    const uint32_t length = stream.GetLength();
    RefPtr<MemoryInputStream> owned;
    MemoryInputStream* memory = dynamic_cast<MemoryInputStream*>(&stream);
    try {
        // A start past the end gives an empty buffer, as min makes the difference 0.
        if (!memory) {
            // Other streams are read into memory once, so records can be
            // cut from them as views.
            std::vector<uint8_t> bytes(length - std::min(start, length));
            if (!bytes.empty())
                stream.ReadDataEx(bytes.data(), 0, uint32_t(bytes.size()), true);
            owned = MemoryInputStream::CreateWithData(Data::Create(std::move(bytes)));
            memory = owned.get();
        }
        // The copy begins at start, the caller's own memory stream does not. For start 100 and
        // length 500, the copy spans 0 to 400 and the stream 100 to 500.
        const uint32_t base = owned ? 0 : start;
        const uint32_t end = owned ? owned->GetLength() : length;
        // Too short for a header: the object returned is empty, not null.
        if (end - base < 88)
            return emf;
        memory->SetOffset(base + 4);
        const uint32_t headerSize = memory->ReadUInt();
        // The header's view: its Size_, but never fewer than its 88 bytes.
        const uint32_t headerView = uint32_t(std::min<uint64_t>(std::max<uint32_t>(headerSize, 88), end - base));
        Ref<MemoryInputStream> view = memory->CreateSubStream(base, headerView);
        RefPtr<EMR_HEADERRecordBase> header = EMR_HEADERRecordBase::ReadHeader(*view);
        if (!header)
            return nullptr;
        emf->m_pHeaderRecord = header;
        // 64 bits, so adding a size near 2^32 cannot wrap back into the data. A header size past
        // the end leaves no records to read.
        uint64_t position = uint64_t(base) + std::max<uint32_t>(headerSize, 88);
        while (position + 8 <= end) {
            memory->SetOffset(uint32_t(position));
            const uint32_t type = memory->ReadUInt();
            const uint32_t size = memory->ReadUInt();
            // A size that cannot move the reading on ends it.
            if (size < 8)
                break;
            // A last record declaring 100 bytes with 40 left gets a view of 40; adding the full
            // size then ends the loop.
            const uint32_t available = uint32_t(std::min<uint64_t>(size, end - position));
            Ref<MemoryInputStream> record = memory->CreateSubStream(uint32_t(position), available);
            RefPtr<EMFRecordBase> made;
            // Comment records are made from their content, not from the type alone, which is why
            // the view is rewound before reading. A further header record is skipped.
            if (type == EMR_COMMENT)
                made = EMFCommentRecordBase::CreateComment(*record);
            else if (type != EMR_HEADER)
                made = CreateEMFRecord(type);
            // A type for which nothing was made is stepped over by its size.
            if (made) {
                made->m_uiOffset = uint32_t(position - base);
                record->SetOffset(0);
                // A false return discards the whole object, while an exception keeps the earlier
                // records.
                if (!made->ReadFromStream(*record))
                    return nullptr;
                emf->m_pRecords.push_back(made.releaseNonNull());
                if (type == EMR_EOF)
                    break;
            }
            position += size;
        }
    } catch (const EngineException&) {
        // The records completed so far stand.
    } catch (const std::bad_alloc&) {
    }
    // Also reached when the header read threw, so callers must allow for a null m_pHeaderRecord.
    return emf;
}

RefPtr<EMFObject> EMFHelper::ReadFromEMFFile(const std::string& path, ErrorOb* error)
{
    RefPtr<Data> data = ReadMetafileData(path);
    return data ? ReadFromEMFData(data->Bytes(), uint32_t(data->Length()), error) : nullptr;
}

RefPtr<EMFObject> EMFHelper::GetEMFObject(const ImageAttributes1* image)
{
    const Data* data = MetafileDataOf(image, ImageAttributes1::kImageEMF);
    return data ? ReadFromEMFData(data->Bytes(), uint32_t(data->Length()), nullptr) : nullptr;
}

bool EMFHelper::LooksLikeEMF(const uint8_t* bytes, uint32_t length)
{
    if (!bytes || length < 88)
        return false;
    // Built byte by byte as little-endian, whatever the host's order or the pointer's alignment.
    // The last byte read is 43, within the 88 checked above.
    auto word = [&](uint32_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16
            | uint32_t(bytes[at + 3]) << 24;
    };
    return word(0) == EMR_HEADER && word(40) == 0x464D4520;
}

} // namespace kelmo
