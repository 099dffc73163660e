/*
 * Turns ZIP records into typed fields and back, each record's Read and Write walking the same
 * fields in the same order. A Read pulls fields straight from the stream inside ReadFields, which
 * turns running out of input into false and lets other engine exceptions through. A Write gathers
 * the whole record in a RecordWriter, which hands it to the stream only if each variable-length
 * field matches its length field. Signatures are loaded and stored like other fields and not
 * compared here, so telling record kinds apart is left to the caller.
 */
#include "Engine/Base/Zip/ZipRecords.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/Exception.h"

#include <cstring>

namespace kelmo {

namespace {

// Runs the field reads of one record; a read past the end (the stream's Read
// Error) makes the record's Read answer false.
template <typename Body> bool ReadFields(Body&& body)
{
    // Fields assigned before a failure keep their new values. With 20 bytes left, a local header
    // gets everything up to its CRC (18 bytes), then fails on the compressed size, so a record
    // whose Read answered false is half filled and must not be used.
    try {
        body();
        return true;
    } catch (const EngineException& e) {
        // Only a short read means a bad record. Anything else, such as running out of memory, is
        // rethrown so that it is not mistaken for a malformed archive.
        if (e.Name() != EngineException::kReadError)
            throw;
        return false;
    }
}

// Variable-length fields are at most 65,535 bytes, so the buffer is sized
// from a 16-bit length; the stream checks that the bytes are there.
template <typename Bytes> void ReadBytes(BaseBinaryInputStream& stream, Bytes& out, uint16_t count)
{
    // The resize comes before the zero test so that a record read a second time loses its earlier
    // bytes even when the new field is empty.
    out.resize(count);
    if (count)
        stream.ReadDataEx(reinterpret_cast<uint8_t*>(out.data()), 0, count, true);
}

// A record is assembled little-endian in memory and written in one call.
class RecordWriter {
public:
    explicit RecordWriter(uint32_t size) { m_bytes.reserve(size); }
    void U16(uint16_t value) { LittleEndian::AppendU16(m_bytes, value); }
    void U32(uint32_t value) { LittleEndian::AppendU32(m_bytes, value); }
    // Appends a variable-length field, which must be as long as its length
    // field says.
    template <typename Bytes> void Field(const Bytes& bytes, uint16_t declared)
    {
        // A mismatch is remembered rather than reported at once, and nothing resets it. Writing
        // the bytes anyway would shift whatever follows, since a reader finds the next field by
        // the declared length.
        if (bytes.size() != declared)
            m_consistent = false;
        else
            m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }
    bool WriteTo(BaseBinaryOutputStream& stream) const
    {
        // The consistency test comes first, so an inconsistent record puts nothing on the stream.
        // The cast cannot lose bits: the longest record, a central header with three full fields,
        // is 46 + 3 * 65,535 = 196,651 bytes.
        return m_consistent
            && MobileHelper::WriteData(&stream, m_bytes.data(), 0, static_cast<uint32_t>(m_bytes.size()));
    }

private:
    std::vector<uint8_t> m_bytes;
    bool m_consistent = true;
};

} // namespace

bool ZipLocalFileHeader::Read(BaseBinaryInputStream& stream)
{
    return ReadFields([&] {
        m_dwSignature = stream.ReadUInt();
        m_wVersion = stream.ReadUShort();
        m_wFlags = stream.ReadUShort();
        m_wCompressionMethod = stream.ReadUShort();
        m_wModTime = stream.ReadUShort();
        m_wModDate = stream.ReadUShort();
        m_dwCRC32 = stream.ReadUInt();
        m_ulCompressedSize = stream.ReadUInt();
        m_ulUncompressedSize = stream.ReadUInt();
        m_usFileNameLength = stream.ReadUShort();
        m_usExtraFieldLength = stream.ReadUShort();
        // Both lengths are already loaded here, and the name comes before the extra field in the
        // archive, so these two calls cannot be swapped.
        ReadBytes(stream, m_szFileName, m_usFileNameLength);
        ReadBytes(stream, m_pExtraField, m_usExtraFieldLength);
    });
}

bool ZipLocalFileHeader::Write(BaseBinaryOutputStream& stream) const
{
    // The size only reserves memory: a 5-byte name and no extra field give 35. The bytes written
    // come from the appends below.
    RecordWriter out(GetLength());
    out.U32(m_dwSignature);
    out.U16(m_wVersion);
    out.U16(m_wFlags);
    out.U16(m_wCompressionMethod);
    out.U16(m_wModTime);
    out.U16(m_wModDate);
    out.U32(m_dwCRC32);
    out.U32(m_ulCompressedSize);
    out.U32(m_ulUncompressedSize);
    out.U16(m_usFileNameLength);
    out.U16(m_usExtraFieldLength);
    out.Field(m_szFileName, m_usFileNameLength);
    out.Field(m_pExtraField, m_usExtraFieldLength);
    return out.WriteTo(stream);
}

bool ZipDataDescriptor::Read(BaseBinaryInputStream& stream)
{
    // Starts at the CRC, so a caller that meets a descriptor signature must consume it first.
    return ReadFields([&] {
        m_dwCRC32 = stream.ReadUInt();
        m_ulCompressedSize = stream.ReadUInt();
        m_ulUncompressedSize = stream.ReadUInt();
    });
}

bool ZipDataDescriptor::Write(BaseBinaryOutputStream& stream) const
{
    // Puts out 12 bytes without a signature; one that is wanted has to be written before this
    // call.
    RecordWriter out(kFieldsSize);
    out.U32(m_dwCRC32);
    out.U32(m_ulCompressedSize);
    out.U32(m_ulUncompressedSize);
    return out.WriteTo(stream);
}

bool ZipFileHeader::Read(BaseBinaryInputStream& stream)
{
    return ReadFields([&] {
        m_dwSignature = stream.ReadUInt();
        m_wVersionMadeBy = stream.ReadUShort();
        m_wVersionExtract = stream.ReadUShort();
        m_wFlags = stream.ReadUShort();
        m_wCompressionMethod = stream.ReadUShort();
        m_wLastModTime = stream.ReadUShort();
        m_wLastModDate = stream.ReadUShort();
        m_dwCRC32 = stream.ReadUInt();
        m_ulCompressedSize = stream.ReadUInt();
        m_ulUncompressedSize = stream.ReadUInt();
        m_usFileNameLength = stream.ReadUShort();
        m_usExtraFieldLength = stream.ReadUShort();
        m_usFileCommentLength = stream.ReadUShort();
        m_usDiskNumberStart = stream.ReadUShort();
        m_wInternalAttributes = stream.ReadUShort();
        m_dwExternalAttributes = stream.ReadUInt();
        m_ulLocalHeaderRelativeOffset = stream.ReadUInt();
        // The three variable parts follow the 46 fixed bytes in the order of their length fields:
        // name, extra field, comment.
        ReadBytes(stream, m_szFileName, m_usFileNameLength);
        ReadBytes(stream, m_pExtraField, m_usExtraFieldLength);
        ReadBytes(stream, m_szFileComment, m_usFileCommentLength);
    });
}

bool ZipFileHeader::Write(BaseBinaryOutputStream& stream) const
{
    RecordWriter out(GetLength());
    out.U32(m_dwSignature);
    out.U16(m_wVersionMadeBy);
    out.U16(m_wVersionExtract);
    out.U16(m_wFlags);
    out.U16(m_wCompressionMethod);
    out.U16(m_wLastModTime);
    out.U16(m_wLastModDate);
    out.U32(m_dwCRC32);
    out.U32(m_ulCompressedSize);
    out.U32(m_ulUncompressedSize);
    out.U16(m_usFileNameLength);
    out.U16(m_usExtraFieldLength);
    out.U16(m_usFileCommentLength);
    out.U16(m_usDiskNumberStart);
    out.U16(m_wInternalAttributes);
    out.U32(m_dwExternalAttributes);
    out.U32(m_ulLocalHeaderRelativeOffset);
    out.Field(m_szFileName, m_usFileNameLength);
    out.Field(m_pExtraField, m_usExtraFieldLength);
    out.Field(m_szFileComment, m_usFileCommentLength);
    return out.WriteTo(stream);
}

bool ZipEndOfCentralDirectoryRecord::Read(BaseBinaryInputStream& stream)
{
    return ReadFields([&] {
        m_dwSignature = stream.ReadUInt();
        m_usDiskNumber = stream.ReadUShort();
        m_usCDDiskNumber = stream.ReadUShort();
        m_usEntries = stream.ReadUShort();
        m_usCDEntries = stream.ReadUShort();
        m_ulCDSize = stream.ReadUInt();
        m_ulCDOffset = stream.ReadUInt();
        m_usCommentLength = stream.ReadUShort();
        // Takes just the declared comment length; bytes after it stay unread in the stream.
        ReadBytes(stream, m_szComment, m_usCommentLength);
    });
}

bool ZipEndOfCentralDirectoryRecord::Write(BaseBinaryOutputStream& stream) const
{
    RecordWriter out(kFixedSize + m_usCommentLength);
    out.U32(m_dwSignature);
    out.U16(m_usDiskNumber);
    out.U16(m_usCDDiskNumber);
    out.U16(m_usEntries);
    out.U16(m_usCDEntries);
    out.U32(m_ulCDSize);
    out.U32(m_ulCDOffset);
    out.U16(m_usCommentLength);
    out.Field(m_szComment, m_usCommentLength);
    return out.WriteTo(stream);
}

} // namespace kelmo
