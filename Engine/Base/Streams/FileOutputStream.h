#pragma once

// An output stream into a file. The position counts the bytes from where
// the stream began writing (the end of the file when appending); setting it
// back really moves the file offset, so later bytes overwrite from there.

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Platform/Foundation/FileStream.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class FileOutputStream final : public BaseBinaryOutputStream {
public:
    // Opens the file at path, appending when append is true and replacing
    // it otherwise. A file that cannot be opened gives a stream whose writes
    // fail.
    static Ref<FileOutputStream> Create(const String* path, bool append);

    // Writes count bytes to the file at path through a temporary file
    // renamed over it (FileManager::WriteAtomically); true when every byte
    // was written, and then only is the old file replaced.
    static bool WriteBinaryDataToFile(const String* path, const uint8_t* bytes, uint32_t count);

    // True also when the file could not be opened or has failed, so that the
    // next write reports the error.
    bool HasSpaceAvailable() override { return true; }
    int64_t WriteData(const uint8_t* bytes, uint32_t offset, uint32_t count) override;
    bool WriteByte(uint8_t byte) override;
    uint32_t GetPosition() override { return m_ulPosition; }
    // Moves to a position within the bytes written so far (true); beyond
    // them, or when the seek fails, false and no change.
    bool SetPosition(uint32_t position) override;

    // Closes the file; false when the stream failed or closing reported an
    // error. Later writes fail.
    bool Close();

private:
    FileOutputStream(RefPtr<FileWriteStream> stream)
        : m_pStream(std::move(stream)),
          m_ulBase(m_pStream ? m_pStream->GetOffset() : 0)
    {
    }

    RefPtr<FileWriteStream> m_pStream;
    uint32_t m_ulPosition = 0;
    // File offset of position 0, and the most bytes written from it.
    uint64_t m_ulBase;
    uint32_t m_ulWritten = 0;
};

} // namespace kelmo
