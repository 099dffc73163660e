/*
 * Serves reads at any offset of a stream, either from a list of file spans or from loaded bytes.
 * Open must come first: it tries to locate the spans and falls back to loading the stream, and
 * Read follows whichever it left set.
 */
#include "Engine/Base/CompoundFile/CompoundFileStreamReader.h"

#include <algorithm>
#include <cstring>

namespace kelmo {

bool CompoundFileStreamReader::Open(CompoundFile& file, CompoundFileStream& stream)
{
    m_file = &file;
    m_stream = &stream;
    m_bytes = nullptr;
    m_spans.clear();
    m_starts.clear();
    m_length = 0;
    if (stream.IsDamaged())
        return false;
    if (CompoundFileHelper::LocateCompoundFileStream(file, stream, m_spans)) {
        uint64_t at = 0;
        // Spans of 512, 1024 and 512 bytes give starts 0, 512 and 1536 and a length of 2048.
        for (const CompoundFileHelper::StreamSpan& span : m_spans) {
            m_starts.push_back(at);
            at += span.length;
        }
        m_length = static_cast<uint32_t>(std::min<uint64_t>(at, UINT32_MAX));
        return true;
    }
    m_spans.clear();
    if (stream.IsDamaged() || !CompoundFileHelper::LoadCompoundFileStream(file, stream))
        return false;
    // Borrowed from the stream, which m_stream keeps alive; its data must not be replaced while
    // this reader is in use.
    m_bytes = stream.GetBytes();
    m_length = m_bytes ? stream.GetDataLength() : 0;
    return true;
}

bool CompoundFileStreamReader::Read(uint64_t offset, uint8_t* destination, uint32_t count)
{
    if (offset > m_length || m_length - offset < count)
        return false;
    if (!count)
        return true;
    if (m_bytes) {
        std::memcpy(destination, m_bytes + offset, count);
        return true;
    }
    // The span holding offset: the last one starting at or before it.
    size_t index = static_cast<size_t>(std::upper_bound(m_starts.begin(), m_starts.end(), offset) - m_starts.begin());
    if (index == 0)
        return false;
    --index;
    while (count) {
        if (index >= m_spans.size())
            return false;
        const uint64_t within = offset - m_starts[index];
        // Only the first piece can begin inside a span. With the spans above, 1000 bytes at offset
        // 600 take 936 from the second span (88 bytes in), then 64 from the start of the third.
        const uint32_t piece = static_cast<uint32_t>(std::min<uint64_t>(count, m_spans[index].length - within));
        if (!CompoundFileHelper::ReadCompoundFileInput(*m_file, m_spans[index].fileOffset + within, destination, piece))
            return false;
        destination += piece;
        offset += piece;
        count -= piece;
        ++index;
    }
    return true;
}

} // namespace kelmo
