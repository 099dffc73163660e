#pragma once

// How every kelmo command reads its input files and writes its output files.

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Platform/Foundation/AtomicFileWriter.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/FileManager.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelmo::tool {

// The regular file's bytes (FileManager::ReadFileData); raises CommandError
// (status 1) saying why when it cannot be read, is not a regular file or is
// 4 GiB or larger.
Ref<Data> ReadWholeFile(const std::string& path);
// Raises the CommandError ReadWholeFile raises for that failed read.
[[noreturn]] void FailRead(const std::string& path, const FileManager::ReadStatus& status);

// Writes the bytes to OUT through the engine's atomic writer (a temporary
// file renamed over OUT only when all succeeded; a special file such as
// /dev/null written in place); "-" is standard output. Private content
// (decrypted documents) makes a new OUT mode 0600. Raises CommandError
// (status 1) saying why when that fails; OUT is then untouched.
void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes,
    AtomicFileWriter::Content content = AtomicFileWriter::Content::Plain);
void WriteWholeFile(const std::string& path, const uint8_t* bytes, size_t count,
    AtomicFileWriter::Content content = AtomicFileWriter::Content::Plain);

// Refuses (CommandError, status 1) a write of OUT in another format than
// IN's when OUT names IN's own file (the same device and inode, after links
// and ".."): the conversion would replace the document it was made from. A
// save in IN's own format (sameFormat) stays allowed, as do "-" and an OUT
// that does not exist yet.
void RefuseReplacingInput(const std::string& in, const std::string& out, bool sameFormat);

// OUT written piece by piece, for output too large to hold whole: through
// the same atomic writer ("-" is standard output). Nothing replaces OUT
// until Commit, which raises CommandError (status 1) saying why when any
// step failed; OUT is then untouched. Dropped without Commit, the written
// bytes are discarded.
class StreamedOutputFile {
public:
    explicit StreamedOutputFile(
        const std::string& path, AtomicFileWriter::Content content = AtomicFileWriter::Content::Plain);
    StreamedOutputFile(const StreamedOutputFile&) = delete;
    StreamedOutputFile& operator=(const StreamedOutputFile&) = delete;

    // False once any write failed; later writes do nothing.
    bool Write(std::span<const uint8_t> bytes);
    // Whether nothing written reaches OUT before Commit (a temporary file);
    // false for standard output and special files written in place.
    bool WithholdsUntilCommit() const noexcept { return m_writer && !m_writer->WritesInPlace(); }
    // Whether a step so far failed (Commit would raise its reason).
    bool Failed() const noexcept { return m_error != 0; }
    void Commit();

private:
    std::string m_path;
    std::optional<AtomicFileWriter> m_writer; // absent for standard output
    int m_error = 0;
};

// The engine's byte sink over a StreamedOutputFile: small writes (record
// fields) gather in one block, large ones go straight through. Flush before
// the file's Commit.
class StreamedOutputStream final : public BaseBinaryOutputStream {
public:
    static Ref<StreamedOutputStream> Create(StreamedOutputFile& file)
    {
        return adoptRef(new StreamedOutputStream(file));
    }

    bool HasSpaceAvailable() override { return !m_bFailed; }
    int64_t WriteData(const uint8_t* bytes, uint32_t offset, uint32_t count) override;
    bool WriteByte(uint8_t byte) override { return WriteData(&byte, 0, 1) == 1; }
    uint32_t GetPosition() override { return m_uiPosition; }
    // Only forward, as a file written in order goes.
    bool SetPosition(uint32_t position) override { return position == m_uiPosition; }
    bool Flush();

private:
    explicit StreamedOutputStream(StreamedOutputFile& file) : m_file(file) { }

    StreamedOutputFile& m_file;
    std::vector<uint8_t> m_block;
    uint32_t m_uiPosition = 0;
    bool m_bFailed = false;
};

} // namespace kelmo::tool
