/*
 * Reads and writes a shape followed by picture entries, with no header or length around them. The
 * shape comes first and must read; the entries then run until the stream ends or a foreign record
 * appears. Write puts out the shape and the kept entries only, so pictures skipped in Read do not
 * come back.
 */
#include "Engine/OfficeBinary/OfficeArtInlineSpContainer.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"

namespace kelmo {

bool OfficeArtInlineSpContainer::Read(BaseBinaryInputStream* stream)
{
    rgfb.clear();
    SetupShape();
    if (!shape || !shape->Read(stream))
        return false;
    while (stream->GetBytesRemaining()) {
        // Kept from before the header, so that a foreign record can be handed back whole.
        uint32_t at = stream->GetOffset();
        OfficeArtRecordHeader header;
        // A tail too short for a header is an error, not an end of the list.
        if (stream->GetBytesRemaining() < OfficeBinaryRecordHeaderBase::kLength)
            return false;
        header.Read(stream);
        if (header.recType == OfficeArtFBSE::kRecordType) {
            Ref<OfficeArtFBSE> entry = OfficeArtFBSE::Create();
            entry->SetupHeader(header);
            uint32_t start = stream->GetOffset();
            // An entry whose body ends before its recLen leaves the rest
            // (an embedded record of an unknown kind) unread: skip it.
            if (!entry->ReadBody(stream) || stream->GetOffset() - uint64_t { start } > header.recLen)
                return false;
            // With recLen 100 and a body that used 60 bytes, this passes over the other 40 to the
            // next header.
            stream->SetOffset(start + header.recLen);
            rgfb.push_back(std::move(entry));
        } else if (header.recType >= OfficeArtBlip::kFirstType && header.recType <= OfficeArtBlip::kLastType) {
            // Checked before the skip, so a record claiming more than the stream holds fails the
            // read.
            if (header.recLen > stream->GetBytesRemaining())
                return false;
            stream->Skip(header.recLen);
        } else {
            stream->SetOffset(at);
            return true;
        }
    }
    return true;
}

uint32_t OfficeArtInlineSpContainer::GetLength() const
{
    uint32_t length = shape ? shape->GetFullLength() : 0;
    for (const Ref<OfficeArtFBSE>& entry : rgfb)
        length += entry->GetFullLength();
    return length;
}

bool OfficeArtInlineSpContainer::Write(BaseBinaryOutputStream* stream)
{
    if (!shape || !shape->Write(stream))
        return false;
    for (const Ref<OfficeArtFBSE>& entry : rgfb)
        if (!entry->Write(stream))
            return false;
    return true;
}

} // namespace kelmo
