/*
 * Holds a formula as raw bytes, reads and writes them with or without the leading count, and lets
 * a cell move rewrite them in place. The count covers the tokens only, while the byte vector may
 * also hold extra data behind them. A read resets the changed flag and a successful move sets it.
 */
#include "Engine/XLS/XLSSubFormula.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/XLS/XLSFormulaMoves.h"
#include "Engine/XLS/XLSRecord.h"

namespace kelmo {

bool XLSSubFormula::ReadFromStreamNoCCE(BaseBinaryInputStream* stream, uint16_t cce, uint32_t length)
{
    m_bytes.clear();
    m_cce = cce;
    m_bChanged = false;
    // length includes the tokens: cce 5 and length 9 mean 4 extra bytes. Both checks come before
    // the buffer is sized.
    if (length < cce || stream->GetBytesRemaining() < length)
        return false;
    m_bytes.resize(length);
    return length == 0 || stream->ReadDataEx(m_bytes.data(), 0, length, false);
}

bool XLSSubFormula::ReadFromStreamWithCCE(BaseBinaryInputStream* stream)
{
    if (stream->GetBytesRemaining() < 2)
        return false;
    uint16_t cce = stream->ReadUShort();
    return ReadFromStreamNoCCE(stream, cce, cce);
}

bool XLSSubFormula::WriteToStreamNoCCE(BaseBinaryOutputStream* stream) const
{
    return XLSWrite::Bytes(stream, m_bytes.data(), static_cast<uint32_t>(m_bytes.size()));
}

bool XLSSubFormula::WriteToStreamWithCCE(BaseBinaryOutputStream* stream) const
{
    // With a zero count only the count goes out, even if extra bytes are held.
    return XLSWrite::U16(stream, m_cce) && (m_cce == 0 || WriteToStreamNoCCE(stream));
}

bool XLSSubFormula::MoveReferences(XLSMoveCellReferences& move, uint16_t col, uint16_t row)
{
    if (m_cce == 0)
        return true;
    if (XLSFormulaMoves::MoveTokens(m_bytes, m_cce, move, col, row).result == XLSFormulaMoves::kMoved)
        m_bChanged = true;
    return true;
}

Ref<XLSSubFormula> XLSSubFormula::Clone() const
{
    // The copy starts with its changed flag false, whatever the source says.
    Ref<XLSSubFormula> copy = Create();
    copy->m_bytes = m_bytes;
    copy->m_cce = m_cce;
    return copy;
}

} // namespace kelmo
