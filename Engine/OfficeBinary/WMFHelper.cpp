/*
 * Turns metafile bytes into a WMFObject. Bytes, files and engine images all end in
 * ReadFromWMFStream, which reads the header and then steps through the records by their stated
 * sizes, giving each one a view of its own bytes. LooksLikeWMF stands apart: it tests the first
 * bytes without reading any record.
 */
#include "Engine/OfficeBinary/WMFHelper.h"

#include "Engine/OfficeBinary/MetafileData.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>

namespace kelmo {

RefPtr<WMFObject> WMFHelper::ReadFromWMFData(const uint8_t* bytes, uint32_t length, ErrorOb* error)
{
    // A memory stream passes the cast in ReadFromWMFStream, so this route skips the copy made
    // there for other streams.
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes, length);
    return ReadFromWMFStream(*stream, error);
}

RefPtr<WMFObject> WMFHelper::ReadFromWMFStream(BaseBinaryInputStream& stream, ErrorOb*)
{
    Ref<WMFObject> wmf = WMFObject::Create();
    const uint32_t length = stream.GetLength();
    // The view the records are cut from.
    RefPtr<MemoryInputStream> owned;
    MemoryInputStream* memory = dynamic_cast<MemoryInputStream*>(&stream);
    try {
        stream.SetOffset(0);
        RefPtr<WMFControlRecordBase> header = WMFControlRecordBase::ReadHeader(stream);
        // Without a header the answer is still an object, only empty; callers tell by
        // m_pHeaderRecord, not by a null result.
        if (!header)
            return wmf;
        wmf->m_pHeaderRecord = header;
        uint32_t position = stream.GetOffset();
        if (dynamic_cast<META_PLACEABLERecord*>(header.get())) {
            Ref<META_HEADERRecord> second = META_HEADERRecord::Create();
            // The second header is read from the placeable header's fixed end, and it must become
            // element 0, where WMFObject::GetHeader looks for it.
            stream.SetOffset(META_PLACEABLERecord::kLength);
            if (!second->ReadFromStream(stream))
                return nullptr;
            wmf->m_pRecords.push_back(second);
            position = stream.GetOffset();
        }
        if (!memory) {
            // Other streams are read into memory once, so records can be
            // cut from them as views.
            stream.SetOffset(0);
            std::vector<uint8_t> bytes(length);
            if (length)
                stream.ReadDataEx(bytes.data(), 0, length, true);
            owned = MemoryInputStream::CreateWithData(Data::Create(std::move(bytes)));
            memory = owned.get();
        }
        // Six bytes hold a record's 32-bit size and 16-bit function. Testing position < length
        // first keeps the unsigned subtraction from wrapping.
        while (position < length && length - position >= 6) {
            memory->SetOffset(position);
            const uint32_t recordSize = memory->ReadUInt();
            const uint16_t function = memory->ReadUShort();
            // A size below the record's own header moves on by the header.
            const uint64_t span = recordSize < 3 ? 6 : uint64_t(recordSize) * 2;
            const uint64_t next = position + span;
            RefPtr<WMFRecordBase> record = recordSize < 3 && function != META_EOF ? nullptr : CreateWMFRecord(function);
            if (record) {
                // A size that runs past the data gives a view cut at the end of the data.
                const uint32_t available = uint32_t(std::min<uint64_t>(span, length - position));
                Ref<MemoryInputStream> view = memory->CreateSubStream(position, available);
                record->m_uiOffset = position;
                if (!record->ReadFromStream(*view))
                    return nullptr;
                // A record joins the list only after its reading has finished, so one that throws
                // leaves no half-read entry.
                wmf->m_pRecords.push_back(record.releaseNonNull());
                if (function == META_EOF)
                    break;
            }
            if (next >= length)
                break;
            // The narrowing loses nothing, because next was just shown to be below the 32-bit
            // length.
            position = uint32_t(next);
        }
    } catch (const EngineException&) {
        // The records completed so far stand.
    }
    return wmf;
}

RefPtr<WMFObject> WMFHelper::ReadFromWMFFile(const std::string& path, ErrorOb* error)
{
    RefPtr<Data> data = ReadMetafileData(path);
    return data ? ReadFromWMFData(data->Bytes(), uint32_t(data->Length()), error) : nullptr;
}

RefPtr<WMFObject> WMFHelper::GetWMFObject(const ImageAttributes1* image)
{
    const Data* data = MetafileDataOf(image, ImageAttributes1::kImageWMF);
    return data ? ReadFromWMFData(data->Bytes(), uint32_t(data->Length()), nullptr) : nullptr;
}

bool WMFHelper::LooksLikeWMF(const uint8_t* bytes, uint32_t length)
{
    if (!bytes || length < META_HEADERRecord::kLength)
        return false;
    // Little-endian. The top byte is made unsigned before the shift, since a byte above 127
    // shifted by 24 does not fit an int.
    const uint32_t key = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24;
    if (key == META_PLACEABLERecord::kKey)
        return length >= META_PLACEABLERecord::kLength + META_HEADERRecord::kLength;
    const uint16_t type = bytes[0] | bytes[1] << 8;
    const uint16_t headerSize = bytes[2] | bytes[3] << 8;
    const uint16_t version = bytes[4] | bytes[5] << 8;
    return (type == 1 || type == 2) && headerSize == 9 && (version == 0x0100 || version == 0x0300);
}

} // namespace kelmo
