#pragma once

// The fixed records of a ZIP archive, with the fields the format names. All
// multi-byte fields are little-endian. Read takes a record from an input
// stream field by field (every read checked by the stream), Write puts it on
// an output stream; both answer false as soon as one step fails. A fresh
// record holds its signature and zeros elsewhere. Name, extra field and
// comment are kept as raw bytes; their length fields must match them for
// Write to succeed.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

// Record signatures ("PK" and two bytes).
constexpr uint32_t kZipLocalFileHeaderSignature = 0x04034B50;
constexpr uint32_t kZipDataDescriptorSignature = 0x08074B50;
constexpr uint32_t kZipFileHeaderSignature = 0x02014B50;
constexpr uint32_t kZipEndOfCentralDirectorySignature = 0x06054B50;
// Records that may stand between the central directory and its end record.
constexpr uint32_t kZipDigitalSignatureSignature = 0x05054B50;
constexpr uint32_t kZip64EndOfCentralDirectorySignature = 0x06064B50;
constexpr uint32_t kZip64EndOfCentralDirectoryLocatorSignature = 0x07064B50;

// The version needed to extract what the writer makes: 2.0 (deflate, folders).
constexpr uint16_t kZipVersionNeeded = 20;

// General-purpose flag bits.
constexpr uint16_t kZipFlagDataDescriptor = 1u << 3; // CRC and sizes follow the data
constexpr uint16_t kZipFlagUTF8 = 1u << 11; // name and comment are UTF-8

// Compression methods.
constexpr uint16_t kZipMethodStored = 0;
constexpr uint16_t kZipMethodImploded = 6;
constexpr uint16_t kZipMethodDeflated = 8;

// Local file header: 30 bytes, then the name and the extra field.
class ZipLocalFileHeader : public Object {
public:
    static constexpr uint32_t kFixedSize = 30;
    static Ref<ZipLocalFileHeader> Create() { return adoptRef(new ZipLocalFileHeader()); }

    bool Read(BaseBinaryInputStream& stream);
    bool Write(BaseBinaryOutputStream& stream) const;
    // Bytes Write puts on the stream.
    uint32_t GetLength() const noexcept { return kFixedSize + m_usFileNameLength + m_usExtraFieldLength; }

    uint32_t m_dwSignature = kZipLocalFileHeaderSignature;
    uint16_t m_wVersion = 0; // version needed to extract
    uint16_t m_wFlags = 0; // general-purpose flags
    uint16_t m_wCompressionMethod = 0; // 0 stored, 8 deflated
    uint16_t m_wModTime = 0; // DOS time
    uint16_t m_wModDate = 0; // DOS date
    uint32_t m_dwCRC32 = 0; // CRC-32 of the uncompressed bytes
    uint32_t m_ulCompressedSize = 0; // stored size
    uint32_t m_ulUncompressedSize = 0;
    uint16_t m_usFileNameLength = 0;
    uint16_t m_usExtraFieldLength = 0;
    std::string m_szFileName; // name bytes, as stored
    std::vector<uint8_t> m_pExtraField; // raw, never interpreted

private:
    ZipLocalFileHeader() = default;
};

// Data descriptor: in the archive the signature 0x08074B50 (optional in
// the format) and three fields; the record holds only the fields.
class ZipDataDescriptor : public Object {
public:
    static constexpr uint32_t kFieldsSize = 12;
    static Ref<ZipDataDescriptor> Create() { return adoptRef(new ZipDataDescriptor()); }

    bool Read(BaseBinaryInputStream& stream);
    bool Write(BaseBinaryOutputStream& stream) const;

    uint32_t m_dwCRC32 = 0;
    uint32_t m_ulCompressedSize = 0;
    uint32_t m_ulUncompressedSize = 0;

private:
    ZipDataDescriptor() = default;
};

// Central directory header: 46 bytes, then the name, extra field and comment.
class ZipFileHeader : public Object {
public:
    static constexpr uint32_t kFixedSize = 46;
    static Ref<ZipFileHeader> Create() { return adoptRef(new ZipFileHeader()); }

    bool Read(BaseBinaryInputStream& stream);
    bool Write(BaseBinaryOutputStream& stream) const;
    uint32_t GetLength() const noexcept
    {
        return kFixedSize + m_usFileNameLength + m_usExtraFieldLength + m_usFileCommentLength;
    }

    uint32_t m_dwSignature = kZipFileHeaderSignature;
    uint16_t m_wVersionMadeBy = 0;
    uint16_t m_wVersionExtract = 0;
    uint16_t m_wFlags = 0;
    uint16_t m_wCompressionMethod = 0;
    uint16_t m_wLastModTime = 0;
    uint16_t m_wLastModDate = 0;
    uint32_t m_dwCRC32 = 0;
    uint32_t m_ulCompressedSize = 0;
    uint32_t m_ulUncompressedSize = 0;
    uint16_t m_usFileNameLength = 0;
    uint16_t m_usExtraFieldLength = 0;
    uint16_t m_usFileCommentLength = 0;
    uint16_t m_usDiskNumberStart = 0;
    uint16_t m_wInternalAttributes = 0;
    uint32_t m_dwExternalAttributes = 0;
    uint32_t m_ulLocalHeaderRelativeOffset = 0; // from the start of the archive
    std::string m_szFileName;
    std::vector<uint8_t> m_pExtraField;
    std::string m_szFileComment;

private:
    ZipFileHeader() = default;
};

// End of central directory record: 22 bytes, then the comment.
class ZipEndOfCentralDirectoryRecord : public Object {
public:
    static constexpr uint32_t kFixedSize = 22;
    static Ref<ZipEndOfCentralDirectoryRecord> Create() { return adoptRef(new ZipEndOfCentralDirectoryRecord()); }

    bool Read(BaseBinaryInputStream& stream);
    bool Write(BaseBinaryOutputStream& stream) const;

    uint32_t m_dwSignature = kZipEndOfCentralDirectorySignature;
    uint16_t m_usDiskNumber = 0;
    uint16_t m_usCDDiskNumber = 0; // disk of the central directory
    uint16_t m_usEntries = 0; // entries on this disk
    uint16_t m_usCDEntries = 0; // entries in the central directory
    uint32_t m_ulCDSize = 0; // bytes of the central directory
    uint32_t m_ulCDOffset = 0; // from the start of the archive
    uint16_t m_usCommentLength = 0;
    std::string m_szComment;

private:
    ZipEndOfCentralDirectoryRecord() = default;
};

} // namespace kelmo
