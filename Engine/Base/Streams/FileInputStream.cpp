/*
 * Reads a file through a FileReadStream as a 32-bit byte source. No inline window is opened here,
 * so the base class's typed reads go on to ReadExact, which loops over HasBytesAvailable and
 * ReadData. A stream without a file reports no bytes and fails its reads.
 */
#include "Engine/Base/Streams/FileInputStream.h"

#include "Platform/Foundation/Exception.h"

#include <limits>

namespace kelmo {

Ref<FileInputStream> FileInputStream::Create()
{
    return adoptRef(new FileInputStream(nullptr, 0));
}

Ref<FileInputStream> FileInputStream::Create(const String* path)
{
    if (!path)
        EngineException::RaiseReadError();
    return Create(path->FileSystemPath());
}

Ref<FileInputStream> FileInputStream::Create(const std::string& fileSystemPath)
{
    RefPtr<FileReadStream> stream = fileSystemPath.empty() ? nullptr : FileReadStream::Open(fileSystemPath);
    // The raise must not return, as the stream is dereferenced right after it.
    if (!stream)
        EngineException::RaiseReadError();
    // The length of the file actually opened, so a file replaced meanwhile
    // cannot disagree with it.
    uint64_t size = stream->Size();
    if (size > std::numeric_limits<uint32_t>::max())
        EngineException::RaiseReadError();
    return adoptRef(new FileInputStream(std::move(stream), static_cast<uint32_t>(size)));
}

bool FileInputStream::HasBytesAvailable(bool& waitFlag)
{
    waitFlag = false;
    if (!m_pStream || m_bReadFailed)
        return false;
    bool available = m_pStream->HasBytesAvailable();
    // ReadExact keeps asking while this flag is true, so it has to turn false at the end, on
    // failure and once closed, or that loop would not finish.
    waitFlag = m_pStream->IsOpen() && !m_pStream->IsAtEnd() && !m_pStream->HasFailed();
    return available;
}

int64_t FileInputStream::ReadData(uint8_t* buffer, uint32_t offset, uint32_t count)
{
    if (!m_pStream || m_bReadFailed)
        return -1;
    return m_pStream->Read(buffer + offset, count);
}

uint32_t FileInputStream::GetOffsetPastWindow()
{
    if (!m_pStream)
        return 0;
    uint64_t offset = m_pStream->GetOffset();
    return offset > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                         : static_cast<uint32_t>(offset);
}

bool FileInputStream::SetOffset(uint32_t position)
{
    if (!m_pStream || !m_pStream->SetOffset(position))
        return false;
    // Cleared only after the seek succeeded; a refused seek leaves the failure sticking. The
    // relative moves put the flag back themselves.
    m_bReadFailed = false;
    return true;
}

} // namespace kelmo
