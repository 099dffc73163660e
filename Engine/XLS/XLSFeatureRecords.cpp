#include "Engine/XLS/XLSFeatureRecords.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"

namespace kelmo {

bool EnhancedProtection::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_flags = stream->ReadUInt() & kFlagBits;
    return true;
}

bool EnhancedProtection::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U32(stream, m_flags);
}

void EnhancedProtection::Copy(const XLSRecord& source)
{
    if (auto* protection = DynamicCast<EnhancedProtection>(&source))
        m_flags = protection->m_flags;
}

bool EnhancedProtection::Match(const XLSRecord& other) const
{
    auto* protection = DynamicCast<EnhancedProtection>(&other);
    return protection && protection->m_flags == m_flags;
}

void EnhancedProtection::SetFlag(uint32_t n, bool on)
{
    if (n > 14)
        return;
    m_flags = on ? (m_flags | 1u << n) : (m_flags & ~(1u << n));
}

void EnhancedProtection::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "flags", m_flags);
}

bool FeatHdr::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    m_rgbHdrData = nullptr;
    m_rest.clear();
    if (!m_frtHeader->ReadFromStream(stream))
        return false;
    m_isf = stream->ReadUShort();
    m_reserved = stream->ReadByte();
    m_cbHdrData = stream->ReadUInt();
    // Writers leave the options out and say so with cbHdrData 0.
    if (m_isf == kProtection && m_cbHdrData != 0 && stream->GetBytesRemaining() >= 4) {
        m_rgbHdrData = EnhancedProtection::Create();
        m_rgbHdrData->ReadFromStream(stream);
    }
    uint32_t rest = stream->GetBytesRemaining();
    if (rest == 0)
        return true;
    m_rest.resize(rest);
    return stream->ReadDataEx(m_rest.data(), 0, rest, false);
}

uint32_t FeatHdr::GetDataLength() const
{
    return m_frtHeader->GetDataLength() + 7 + (m_rgbHdrData ? 4 : 0) + static_cast<uint32_t>(m_rest.size());
}

bool FeatHdr::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return m_frtHeader->WriteToStream(stream) && XLSWrite::U16(stream, m_isf) && XLSWrite::U8(stream, m_reserved)
        && XLSWrite::U32(stream, m_cbHdrData) && (!m_rgbHdrData || m_rgbHdrData->WriteToStream(stream))
        && XLSWrite::Bytes(stream, m_rest.data(), static_cast<uint32_t>(m_rest.size()));
}

void FeatHdr::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "isf", m_isf);
    XLSDescribe::Field(out, "cbHdrData", m_cbHdrData);
    if (m_rgbHdrData)
        XLSDescribe::Nested(out, "rgbHdrData", m_rgbHdrData.get());
    if (!m_rest.empty())
        XLSDescribe::Field(out, "rest.length", m_rest.size());
}

} // namespace kelmo
