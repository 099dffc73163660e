#pragma once

// Reads one stream of a compound file at any offset without holding it
// whole: a stream left in the input is read from the file's sectors as
// asked (its chain located once), any other stream (in memory, or in the
// mini stream, which is small) from its loaded bytes.

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class CompoundFileStreamReader {
public:
    // False for a damaged stream, or one whose bytes the input does not give.
    bool Open(CompoundFile& file, CompoundFileStream& stream);
    uint32_t GetLength() const { return m_length; }
    // False (destination unspecified) unless [offset, offset + count) lies
    // in the stream and the input gives it.
    bool Read(uint64_t offset, uint8_t* destination, uint32_t count);

private:
    RefPtr<CompoundFile> m_file;
    RefPtr<CompoundFileStream> m_stream;
    // Loaded bytes, or null when read through the spans.
    const uint8_t* m_bytes = nullptr;
    std::vector<CompoundFileHelper::StreamSpan> m_spans;
    // Each span's first byte in the stream.
    std::vector<uint64_t> m_starts;
    uint32_t m_length = 0;
};

} // namespace kelmo
