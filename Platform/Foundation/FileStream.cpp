/*
 * Implements a buffered reader and an unbuffered writer over file descriptors. The reader keeps a
 * logical offset apart from the kernel's, which stands at the end of the buffered block, so reads
 * and seeks must keep the two in step. The writer works either on a descriptor positioned at the
 * file's end or through an atomic writer whose result is published at close. In both, a failed
 * transfer sets a flag that later reads or writes honour.
 */
#include "FileStream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmo {

namespace {

constexpr size_t kStreamReadBlock = 64 * 1024;

int OpenRetrying(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

RefPtr<FileReadStream> FileReadStream::Open(const std::string& path)
{
    int fd = OpenRetrying(path.c_str(), O_RDONLY);
    if (fd < 0)
        return nullptr;
    struct stat st;
    // Opening a folder read-only succeeds, so it has to be refused here.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return adoptRefPtr(new FileReadStream(fd));
}

FileReadStream::~FileReadStream()
{
    Close();
}

void FileReadStream::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_buffer.clear();
    m_bufferPos = 0;
}

// Loads the next block at the kernel's offset. Call it only once the buffer is used up, since
// unread bytes are overwritten. False means end, failure or a closed stream; m_failed and m_atEnd
// tell them apart.
bool FileReadStream::Fill()
{
    if (m_fd < 0 || m_failed)
        return false;
    m_buffer.resize(kStreamReadBlock);
    m_bufferPos = 0;
    ssize_t n;
    do {
        n = ::read(m_fd, m_buffer.data(), m_buffer.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        m_failed = true;
        m_buffer.clear();
        return false;
    }
    // Trimmed to what arrived, so the buffer's size is the count of valid bytes; at the end of the
    // file it is empty.
    m_buffer.resize(static_cast<size_t>(n));
    m_atEnd = n == 0;
    return n > 0;
}

bool FileReadStream::HasBytesAvailable()
{
    if (m_fd < 0 || m_failed)
        return false;
    return m_bufferPos < m_buffer.size() || Fill();
}

// May return fewer bytes than asked before the end: with 10 bytes still buffered, a request for
// 100000 returns those 10, and the next call goes on from there. Callers needing an exact count
// must loop.
int64_t FileReadStream::Read(uint8_t* buffer, uint32_t count)
{
    if (m_fd < 0 || m_failed)
        return -1;
    if (count == 0)
        return 0;
    // Allowed only with the buffer used up; otherwise the unread buffered bytes would be skipped.
    if (m_bufferPos >= m_buffer.size() && count >= kStreamReadBlock) {
        // A large read bypasses the buffer.
        ssize_t n;
        do {
            n = ::read(m_fd, buffer, count);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            m_failed = true;
            return -1;
        }
        m_atEnd = n == 0;
        m_offset += static_cast<uint64_t>(n);
        // The buffer no longer ends where the file's offset stands.
        m_buffer.clear();
        m_bufferPos = 0;
        return n;
    }
    if (m_bufferPos >= m_buffer.size() && !Fill())
        return m_failed ? -1 : 0;
    size_t n = m_buffer.size() - m_bufferPos;
    if (n > count)
        n = count;
    std::memcpy(buffer, m_buffer.data() + m_bufferPos, n);
    m_bufferPos += n;
    m_offset += n;
    return static_cast<int64_t>(n);
}

bool FileReadStream::SetOffset(uint64_t offset)
{
    if (m_fd < 0 || offset > static_cast<uint64_t>(INT64_MAX))
        return false;
    // A move inside the buffered block keeps it: a reader of scattered small
    // records (the sectors of a compound file's tables) then reads each block
    // of the file once, not once per record.
    uint64_t bufferStart = m_offset - m_bufferPos;
    // After one full block from offset 0 and 100 bytes read, bufferStart is 0; a seek to 40 just
    // sets m_bufferPos to 40, with no lseek. An offset equal to the block's end takes the lseek
    // path.
    if (!m_failed && offset >= bufferStart && offset - bufferStart < m_buffer.size()) {
        m_bufferPos = static_cast<size_t>(offset - bufferStart);
        m_offset = offset;
        m_atEnd = false;
        return true;
    }
    if (::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0)
        return false;
    // The old block no longer precedes the kernel's offset, so keeping it would break the
    // bufferStart calculation.
    m_buffer.clear();
    m_bufferPos = 0;
    m_offset = offset;
    m_atEnd = false;
    return true;
}

uint64_t FileReadStream::Size() const
{
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || st.st_size < 0)
        return 0;
    return static_cast<uint64_t>(st.st_size);
}

RefPtr<FileWriteStream> FileWriteStream::Open(const std::string& path, bool append)
{
    if (!append) {
        auto writer = std::make_unique<AtomicFileWriter>(path, AtomicFileWriter::Content::Plain);
        if (writer->Failed())
            return nullptr;
        return adoptRefPtr(new FileWriteStream(std::move(writer)));
    }
    // Never O_APPEND: the stream must be able to seek back and patch bytes.
    int fd = OpenRetrying(path.c_str(), O_WRONLY | O_CREAT, 0666);
    if (fd < 0)
        return nullptr;
    // Sets the starting offset as well as the position: a file of 500 bytes opens with GetOffset()
    // at 500.
    off_t end = ::lseek(fd, 0, SEEK_END);
    if (end < 0) {
        ::close(fd);
        return nullptr;
    }
    return adoptRefPtr(new FileWriteStream(fd, static_cast<uint64_t>(end)));
}

FileWriteStream::~FileWriteStream()
{
    Close();
}

bool FileWriteStream::Close()
{
    if (m_pWriter) {
        // Moved out of the member first, so a second Close, such as the destructor's, cannot
        // commit again.
        std::unique_ptr<AtomicFileWriter> writer = std::move(m_pWriter);
        if (m_failed) {
            writer->Discard();
            return false;
        }
        return writer->Commit();
    }
    if (m_fd < 0)
        return true;
    bool ok = ::close(m_fd) == 0;
    m_fd = -1;
    return ok;
}

int64_t FileWriteStream::Write(const uint8_t* bytes, uint32_t count)
{
    // Failure is permanent for the stream: later writes and seeks are refused too, and a replacing
    // stream is then discarded at Close.
    if ((m_fd < 0 && !m_pWriter) || m_failed)
        return -1;
    std::span<const uint8_t> span(bytes, count);
    bool ok = m_pWriter ? m_pWriter->Write(span) : AtomicFileWriter::WriteFully(m_fd, span) == 0;
    if (!ok) {
        // Bytes appended before the failure stay on disk; seek back so the
        // offset still matches what the caller was told. A replacing
        // stream's temporary file is dropped at Close.
        m_failed = true;
        if (m_fd >= 0)
            ::lseek(m_fd, static_cast<off_t>(m_offset), SEEK_SET);
        return -1;
    }
    m_offset += count;
    return count;
}

bool FileWriteStream::SetOffset(uint64_t offset)
{
    if ((m_fd < 0 && !m_pWriter) || m_failed || offset > static_cast<uint64_t>(INT64_MAX))
        return false;
    // Seek reports success as true but lseek as a non-negative offset, so each branch is turned
    // into "failed". m_offset changes only after the move succeeded.
    if (m_pWriter ? !m_pWriter->Seek(offset) : ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0)
        return false;
    m_offset = offset;
    return true;
}

} // namespace kelmo
