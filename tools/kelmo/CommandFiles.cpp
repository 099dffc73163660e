#include "CommandFiles.h"

#include "Command.h"
#include "KelmoLimits.h"

#include "Platform/Foundation/FileManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace kelmo::tool {

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    FileManager::ReadStatus status;
    std::optional<std::vector<uint8_t>> bytes
        = FileManager::ReadWholeFile(path, KelmoLimits::kMaxInputFileBytes, &status);
    if (bytes)
        return std::move(*bytes);
    switch (status.failure) {
    case FileManager::ReadFailure::NotRegularFile:
        throw CommandError { "cannot read " + path + ": not a regular file" };
    case FileManager::ReadFailure::TooLarge:
        throw CommandError { "cannot read " + path + ": 4 GiB or larger" };
    default:
        break;
    }
    throw CommandError { "cannot read " + path
        + (status.error ? std::string(": ") + std::strerror(status.error) : std::string()) };
}

namespace {

void WriteStandardOutput(std::span<const uint8_t> bytes)
{
    // What printf may hold goes first, then the bytes unbuffered.
    if (std::fflush(stdout) != 0)
        throw CommandError { "cannot write to standard output" };
    const uint8_t* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw CommandError { std::string("cannot write to standard output: ")
                + std::strerror(n < 0 ? errno : ENOSPC) };
        p += n;
        left -= static_cast<size_t>(n);
    }
}

} // namespace

void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes, AtomicFileWriter::Content content)
{
    if (path == "-") {
        WriteStandardOutput(bytes);
        return;
    }
    int error = 0;
    if (!FileManager::WriteAtomically(path, bytes, content, &error))
        throw CommandError { "cannot write " + path + ": " + std::strerror(error) };
}

void WriteWholeFile(const std::string& path, const uint8_t* bytes, size_t count, AtomicFileWriter::Content content)
{
    WriteWholeFile(path, std::span<const uint8_t>(bytes, count), content);
}

StreamedOutputFile::StreamedOutputFile(const std::string& path, AtomicFileWriter::Content content) : m_path(path)
{
    if (path != "-")
        m_writer = std::make_unique<AtomicFileWriter>(path, content);
    else if (std::fflush(stdout) != 0)
        m_error = EIO;
}

// The atomic writer discards what it wrote unless it committed.
StreamedOutputFile::~StreamedOutputFile() = default;

bool StreamedOutputFile::Write(std::span<const uint8_t> bytes)
{
    if (m_writer)
        return m_writer->Write(bytes);
    const uint8_t* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0 && m_error == 0) {
        ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = n < 0 ? errno : ENOSPC;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return m_error == 0;
}

void StreamedOutputFile::Commit()
{
    if (!m_writer) {
        if (m_error != 0)
            throw CommandError { std::string("cannot write to standard output: ") + std::strerror(m_error) };
        return;
    }
    if (!m_writer->Commit()) {
        const int error = m_writer->Error();
        m_writer->Discard();
        throw CommandError { "cannot write " + m_path + ": " + std::strerror(error) };
    }
}

} // namespace kelmo::tool
