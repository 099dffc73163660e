/*
 * Writes to a file while counting positions from where the stream began, with m_ulWritten marking
 * the furthest byte written as the limit for seeking back. A stream whose file did not open, or
 * that was closed, holds no m_pStream, and its writes answer -1.
 */
#include "Engine/Base/Streams/FileOutputStream.h"

#include "Platform/Foundation/FileManager.h"

#include <limits>

namespace kelmo {

Ref<FileOutputStream> FileOutputStream::Create(const String* path, bool append)
{
    RefPtr<FileWriteStream> stream = path ? FileWriteStream::Open(path->FileSystemPath(), append) : nullptr;
    return adoptRef(new FileOutputStream(std::move(stream)));
}

int64_t FileOutputStream::WriteData(const uint8_t* bytes, uint32_t offset, uint32_t count)
{
    if (!m_pStream)
        return -1;
    // Summed in 64 bits so the check cannot wrap: at 0xFFFFFFF0, 15 more bytes fit and 16 are
    // refused before anything is written.
    if (static_cast<uint64_t>(m_ulPosition) + count > std::numeric_limits<uint32_t>::max())
        return -1;
    int64_t n = m_pStream->Write(bytes + offset, count);
    if (n < 0)
        return -1;
    m_ulPosition += static_cast<uint32_t>(n);
    if (m_ulPosition > m_ulWritten)
        m_ulWritten = m_ulPosition;
    return n;
}

bool FileOutputStream::WriteByte(uint8_t byte)
{
    return WriteData(&byte, 0, 1) == 1;
}

bool FileOutputStream::SetPosition(uint32_t position)
{
    if (!m_pStream || position > m_ulWritten)
        return false;
    // When appending to a 100-byte file, position 10 is file offset 110.
    if (!m_pStream->SetOffset(m_ulBase + position))
        return false;
    m_ulPosition = position;
    return true;
}

bool FileOutputStream::Close()
{
    if (!m_pStream)
        return false;
    bool ok = !m_pStream->HasFailed();
    // Close stands first in the condition so that it runs even when an earlier write failed.
    ok = m_pStream->Close() && ok;
    m_pStream = nullptr;
    return ok;
}

bool FileOutputStream::WriteBinaryDataToFile(const String* path, const uint8_t* bytes, uint32_t count)
{
    // A whole file known up front goes through the one atomic writer, so a
    // failed save never leaves a half-written file in the old one's place.
    if (!path)
        return false;
    return FileManager::WriteAtomically(path->FileSystemPath(), std::span<const uint8_t>(bytes, count));
}

} // namespace kelmo
