#pragma once

// Reads a container's children one header ahead, never past the container's
// body: at the body's end there is no header ahead (a container whose last
// child ends the stream reads as well as any other), and a child whose
// record would end past the body fails the container's read. A child taken
// must consume exactly its recLen. Finish gives back the header read ahead
// and keeps whatever the container did not take, so nothing inside a
// container moves out of it on a save.

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/OfficeBinary/OfficeBinaryRecordHeaderBase.h"

#include <cstdint>

namespace kelmo {

class OfficeBinaryReadWriteHelper;
class PPTRecordBase;

class PPTLookAhead final {
public:
    // The body from the stream's position, length bytes; reads the first
    // header ahead.
    PPTLookAhead(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t length);

    bool Has() const noexcept { return m_bHas; }
    bool Is(uint16_t type) const noexcept { return m_bHas && m_header.recType == type; }
    bool Is(uint16_t type, uint16_t instance) const noexcept { return Is(type) && m_header.recInstance == instance; }
    const RecordHeader& Header() const noexcept { return m_header; }
    bool Failed() const noexcept { return m_bFailed; }
    uint32_t GetStart() const noexcept { return m_start; }
    // Bytes of the body before the header ahead (all of them at the end).
    uint32_t Consumed() const noexcept;

    // child gets the header ahead and reads its body; then the next header
    // is read. False (sticky) without a header ahead or when the child
    // fails.
    bool Take(PPTRecordBase& child);
    // Gives the header ahead back; then the container keeps the rest of its
    // body as unknown records. False after any failure.
    bool Finish(PPTRecordBase& owner);
    // Gives the header ahead back, keeping nothing.
    void Stop();

private:
    // Inline: a deck reads tens of thousands of children through it.
    void Next()
    {
        m_bHas = false;
        if (m_bFailed)
            return;
        uint32_t consumed = m_stream->GetOffset() - m_start;
        if (consumed > m_length) {
            m_bFailed = true;
            return;
        }
        uint32_t left = m_length - consumed;
        if (left < OfficeBinaryRecordHeaderBase::kLength)
            return;
        m_headerAt = m_stream->GetOffset();
        m_header.Read(m_stream);
        if (m_header.recLen > left - OfficeBinaryRecordHeaderBase::kLength) {
            m_bFailed = true;
            m_stream->SetOffset(m_headerAt);
            return;
        }
        m_bHas = true;
    }

    BaseBinaryInputStream* m_stream;
    OfficeBinaryReadWriteHelper* m_helper;
    uint32_t m_start;
    uint32_t m_length;
    uint32_t m_headerAt = 0;
    RecordHeader m_header;
    bool m_bHas = false;
    bool m_bFailed = false;
};

} // namespace kelmo
