#include "CommandFiles.h"

#include "Command.h"
#include "KelmoLimits.h"

#include "Platform/Foundation/FileManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmo::tool {

Ref<Data> ReadWholeFile(const std::string& path)
{
    FileManager::ReadStatus status;
    RefPtr<Data> bytes = FileManager::ReadFileData(path, KelmoLimits::kMaxInputFileBytes, &status);
    if (bytes)
        return bytes.releaseNonNull();
    FailRead(path, status);
}

void FailRead(const std::string& path, const FileManager::ReadStatus& status)
{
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
    if (int error = AtomicFileWriter::WriteFully(STDOUT_FILENO, bytes))
        throw CommandError { std::string("cannot write to standard output: ") + std::strerror(error) };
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

void RefuseReplacingInput(const std::string& in, const std::string& out, bool sameFormat)
{
    if (sameFormat || out == "-" || in == "-")
        return;
    struct stat inStat, outStat;
    if (::stat(in.c_str(), &inStat) != 0 || ::stat(out.c_str(), &outStat) != 0)
        return;
    if (!S_ISREG(outStat.st_mode) || inStat.st_dev != outStat.st_dev || inStat.st_ino != outStat.st_ino)
        return;
    throw CommandError { out + " is " + in
        + " itself: writing it in another format would replace the document; "
          "name another OUT" };
}

StreamedOutputFile::StreamedOutputFile(const std::string& path, AtomicFileWriter::Content content) : m_path(path)
{
    if (path == "-") {
        if (std::fflush(stdout) != 0)
            m_error = EIO;
        return;
    }
    m_writer.emplace(path, content);
    m_error = m_writer->Error();
}

bool StreamedOutputFile::Write(std::span<const uint8_t> bytes)
{
    if (m_error)
        return false;
    if (m_writer) {
        if (!m_writer->Write(bytes))
            m_error = m_writer->Error();
    } else {
        m_error = AtomicFileWriter::WriteFully(STDOUT_FILENO, bytes);
    }
    return m_error == 0;
}

void StreamedOutputFile::Commit()
{
    if (m_writer && !m_error && !m_writer->Commit())
        m_error = m_writer->Error();
    if (!m_error)
        return;
    if (m_writer)
        m_writer->Discard();
    throw CommandError { (m_writer ? "cannot write " + m_path : std::string("cannot write to standard output")) + ": "
        + std::strerror(m_error) };
}

namespace {

constexpr size_t kStreamBlock = 256 * 1024;

} // namespace

int64_t StreamedOutputStream::WriteData(const uint8_t* bytes, uint32_t offset, uint32_t count)
{
    if (m_bFailed || count > UINT32_MAX - m_uiPosition)
        return -1;
    std::span<const uint8_t> piece(bytes + offset, count);
    if (m_block.size() + count > kStreamBlock && !Flush())
        return -1;
    if (count >= kStreamBlock) {
        m_bFailed = !m_file.Write(piece);
    } else {
        if (m_block.capacity() < kStreamBlock)
            m_block.reserve(kStreamBlock);
        m_block.insert(m_block.end(), piece.begin(), piece.end());
    }
    if (m_bFailed)
        return -1;
    m_uiPosition += count;
    return count;
}

bool StreamedOutputStream::Flush()
{
    if (!m_bFailed && !m_block.empty())
        m_bFailed = !m_file.Write(m_block);
    m_block.clear();
    return !m_bFailed;
}

void WriteWholeFile(const std::string& path, const uint8_t* bytes, size_t count, AtomicFileWriter::Content content)
{
    WriteWholeFile(path, std::span<const uint8_t>(bytes, count), content);
}

} // namespace kelmo::tool
