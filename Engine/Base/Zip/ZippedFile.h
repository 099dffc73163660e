#pragma once

// One entry of a ZIP archive: its local header, its stored bytes, the data
// descriptor it was read with (if any), and its path made from the header's
// name bytes on first request. The entry owns all four.

#include "Engine/Base/Zip/ZipFileData.h"
#include "Engine/Base/Zip/ZipRecords.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class BaseBinaryOutputStream;

class ZippedFile : public Object {
public:
    // Takes over the three records; descriptor may be null.
    static Ref<ZippedFile> Create(
        Ref<ZipLocalFileHeader>&& header, Ref<ZipFileData>&& data, RefPtr<ZipDataDescriptor>&& descriptor)
    {
        return adoptRef(new ZippedFile(std::move(header), std::move(data), std::move(descriptor)));
    }

    // The records, borrowed.
    ZipLocalFileHeader* GetLocalFileHeader() const noexcept { return m_pZipLocalFileHeader.get(); }
    ZipFileData* GetFileData() const noexcept { return m_pZipFileData.get(); }
    ZipDataDescriptor* GetDataDescriptor() const noexcept { return m_pZipDataDescriptor.get(); }

    // The entry's path, borrowed. Name bytes that are well-formed UTF-8 are
    // read as UTF-8 (whether or not flag bit 11 says so); any other name is
    // read as code page 437, the format's default, one character per byte.
    // A name is data: it may hold "..", "\", a leading "/" or NUL (see
    // ZipHelper::IsSafeRelativePath before using it as a file name).
    String* GetFilePath() const;
    // Replaces the cached path with a copy (the name bytes are not changed).
    void SetFilePath(const String* path) { m_psFilePath = path ? RefPtr<String>(path->Copy()) : nullptr; }

    uint16_t GetCompressionMethod() const noexcept { return m_pZipLocalFileHeader->m_wCompressionMethod; }
    uint32_t GetCompressedSize() const noexcept { return m_pZipFileData->GetLength(); }
    uint32_t GetUncompressedSize() const noexcept { return m_pZipLocalFileHeader->m_ulUncompressedSize; }
    uint32_t GetCRC32() const noexcept { return m_pZipLocalFileHeader->m_dwCRC32; }

    // What the archive's central directory says of the entry: the system
    // that made it (upper byte of "version made by"), its flags and its
    // external attributes (a Unix mode in the upper half). All zero for an
    // entry not read through a central directory.
    void SetCentralDirectoryFields(uint16_t versionMadeBy, uint16_t flags, uint32_t externalAttributes) noexcept
    {
        m_wCentralVersionMadeBy = versionMadeBy;
        m_wCentralFlags = flags;
        m_dwCentralExternalAttributes = externalAttributes;
    }
    uint16_t GetCentralVersionMadeBy() const noexcept { return m_wCentralVersionMadeBy; }
    uint16_t GetCentralFlags() const noexcept { return m_wCentralFlags; }
    uint32_t GetCentralExternalAttributes() const noexcept { return m_dwCentralExternalAttributes; }
    // Bit 0 of the flags, in the local header or the central directory:
    // either one marks the stored bytes as encrypted.
    bool IsEncrypted() const noexcept { return ((m_pZipLocalFileHeader->m_wFlags | m_wCentralFlags) & 1) != 0; }
    // A symbolic link: made on Unix (system 3) with the link file type in
    // the mode; its bytes are the link's target, not a file's content.
    bool IsSymbolicLink() const noexcept
    {
        return (m_wCentralVersionMadeBy >> 8) == 3 && ((m_dwCentralExternalAttributes >> 16) & 0170000) == 0120000;
    }

    // Writes the local header, the stored bytes and, when the entry has one,
    // the data descriptor (with its signature); true when every step worked.
    bool Write(BaseBinaryOutputStream& stream) const;

private:
    ZippedFile(Ref<ZipLocalFileHeader>&& header, Ref<ZipFileData>&& data, RefPtr<ZipDataDescriptor>&& descriptor)
        : m_pZipLocalFileHeader(std::move(header)),
          m_pZipFileData(std::move(data)),
          m_pZipDataDescriptor(std::move(descriptor))
    {
    }

    Ref<ZipLocalFileHeader> m_pZipLocalFileHeader;
    Ref<ZipFileData> m_pZipFileData;
    RefPtr<ZipDataDescriptor> m_pZipDataDescriptor;
    mutable RefPtr<String> m_psFilePath;
    uint16_t m_wCentralVersionMadeBy = 0;
    uint16_t m_wCentralFlags = 0;
    uint32_t m_dwCentralExternalAttributes = 0;
};

} // namespace kelmo
