#pragma once

// An input stream over a file. Its length is taken when it is opened; a
// file of 4 GiB or more is refused, as streams are 32-bit.

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Platform/Foundation/FileStream.h"
#include "Platform/Foundation/String.h"

#include <string>

namespace kelmo {

class FileInputStream final : public BaseBinaryInputStream {
public:
    // A stream with no file and length 0.
    static Ref<FileInputStream> Create();
    // Opens the file at path; raises Read Error when it cannot be opened or
    // is 4 GiB or larger.
    static Ref<FileInputStream> Create(const String* path);
    // The same for a path as the file system takes it (UTF-8 bytes).
    static Ref<FileInputStream> Create(const std::string& fileSystemPath);

    bool HasBytesAvailable(bool& waitFlag) override;
    uint32_t GetLength() override { return m_uiLength; }
    int64_t ReadData(uint8_t* buffer, uint32_t offset, uint32_t count) override;
    uint32_t GetOffsetPastWindow() override;
    bool SetOffset(uint32_t position) override;

private:
    FileInputStream(RefPtr<FileReadStream> stream, uint32_t length) : m_pStream(std::move(stream)), m_uiLength(length)
    {
    }

    RefPtr<FileReadStream> m_pStream;
    uint32_t m_uiLength;
};

} // namespace kelmo
