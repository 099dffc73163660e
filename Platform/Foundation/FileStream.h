#pragma once

// The platform's file streams over POSIX descriptors: a buffered reader and
// an unbuffered writer. Paths are UTF-8. Offsets are 64-bit here; the
// engine's streams narrow them.

#include "AtomicFileWriter.h"
#include "Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelmo {

class FileReadStream final : public Object {
public:
    // Null when the path cannot be opened for reading (or is a folder).
    static RefPtr<FileReadStream> Open(const std::string& path);
    ~FileReadStream() override;

    // True when a read can deliver at least one byte now. Probes the file
    // when nothing is buffered, so a false answer means the end was met
    // (IsAtEnd) or the file failed (HasFailed).
    bool HasBytesAvailable();
    // At most count bytes: the number read, 0 at the end, -1 on an error.
    int64_t Read(uint8_t* buffer, uint32_t count);
    uint64_t GetOffset() const noexcept { return m_offset; }
    bool SetOffset(uint64_t offset);
    // The file's size now (fstat).
    uint64_t Size() const;

    bool IsOpen() const noexcept { return m_fd >= 0; }
    bool IsAtEnd() const noexcept { return m_atEnd; }
    bool HasFailed() const noexcept { return m_failed; }
    void Close();

private:
    explicit FileReadStream(int fd) : m_fd(fd) { }
    bool Fill();

    int m_fd;
    uint64_t m_offset = 0; // the reader's logical offset
    std::vector<uint8_t> m_buffer;
    size_t m_bufferPos = 0;
    bool m_atEnd = false;
    bool m_failed = false;
};

class FileWriteStream final : public Object {
public:
    // Appends to the file (creating it when absent), or replaces it through
    // an AtomicFileWriter: the bytes go to a temporary file beside it that
    // takes its place when the stream is closed after every write
    // succeeded, so a failed or abandoned write leaves the old file whole.
    // Null when the path cannot be opened.
    static RefPtr<FileWriteStream> Open(const std::string& path, bool append);
    ~FileWriteStream() override;

    // Writes all count bytes: count, or -1 on an error (the stream is then
    // failed).
    int64_t Write(const uint8_t* bytes, uint32_t count);
    uint64_t GetOffset() const noexcept { return m_offset; }
    bool SetOffset(uint64_t offset);

    bool HasFailed() const noexcept { return m_failed; }
    // Closes the file; false when closing reported an error. A replacing
    // stream takes the file's place here (or when released unclosed) only
    // if no write failed; otherwise the old file stays.
    bool Close();

private:
    FileWriteStream(int fd, uint64_t offset) : m_fd(fd), m_offset(offset) { }
    explicit FileWriteStream(std::unique_ptr<AtomicFileWriter> writer) : m_pWriter(std::move(writer)), m_offset(0) { }

    // Appending: the descriptor; replacing: the writer (m_fd stays -1).
    std::unique_ptr<AtomicFileWriter> m_pWriter;
    int m_fd = -1;
    uint64_t m_offset;
    bool m_failed = false;
};

} // namespace kelmo
