#pragma once

// The platform's file streams over POSIX descriptors: a buffered reader and
// an unbuffered writer. Paths are UTF-8. Offsets are 64-bit here; the
// engine's streams narrow them.

#include "Object.h"

#include <cstdint>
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
    // Replaces the file, or appends to it (creating it when absent). Null
    // when the path cannot be opened.
    static RefPtr<FileWriteStream> Open(const std::string& path, bool append);
    ~FileWriteStream() override;

    // Writes all count bytes: count, or -1 on an error (the stream is then
    // failed).
    int64_t Write(const uint8_t* bytes, uint32_t count);
    uint64_t GetOffset() const noexcept { return m_offset; }
    bool SetOffset(uint64_t offset);

    bool HasFailed() const noexcept { return m_failed; }
    // Closes the file; false when closing reported an error.
    bool Close();

private:
    FileWriteStream(int fd, uint64_t offset) : m_fd(fd), m_offset(offset) { }

    int m_fd;
    uint64_t m_offset;
    bool m_failed = false;
};

} // namespace kelmo
