/*
 * Runs a container's read loop: the constructor reads the first header, Take hands that header to
 * a child and reads the next, and Finish rewinds to a header nobody took and leaves the remaining
 * body to the owner.
 */
#include "Engine/PPT/PPTLookAhead.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/PPT/PPTRecordBase.h"

namespace kelmo {

PPTLookAhead::PPTLookAhead(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t length)
    : m_stream(stream),
      m_helper(helper),
      m_start(stream->GetOffset()),
      m_length(length)
{
    Next();
}

uint32_t PPTLookAhead::Consumed() const noexcept
{
    // With a header ahead the stream already stands past it, so the count runs to that header's
    // own offset instead.
    return m_bHas ? m_headerAt - m_start : m_stream->GetOffset() - m_start;
}

bool PPTLookAhead::Take(PPTRecordBase& child)
{
    if (!m_bHas || m_bFailed) {
        m_bFailed = true;
        return false;
    }
    child.SetupHeader(m_header);
    child.SetReadOffset(m_headerAt);
    uint32_t bodyStart = m_stream->GetOffset();
    if (!child.ReadBody(m_stream, m_helper) || m_stream->GetOffset() - bodyStart != m_header.recLen) {
        m_bHas = false;
        m_bFailed = true;
        return false;
    }
    Next();
    return true;
}

void PPTLookAhead::Stop()
{
    if (m_bHas)
        m_stream->SetOffset(m_headerAt);
    m_bHas = false;
}

bool PPTLookAhead::Finish(PPTRecordBase& owner)
{
    Stop();
    if (m_bFailed)
        return false;
    return owner.SkipToEndOfRecord(m_stream, m_helper, m_start, m_length);
}

} // namespace kelmo
