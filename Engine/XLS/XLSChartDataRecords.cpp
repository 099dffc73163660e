#include "Engine/XLS/XLSChartDataRecords.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/XLS/XLSMoveCellReferences.h"

namespace kelmo {

bool BRAI::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    m_id = stream->ReadByte();
    m_rt = stream->ReadByte();
    m_reserved = stream->ReadUShort();
    m_ifmt = stream->ReadUShort();
    return !stream->HasReadFailed() && m_formula->ReadFromStreamWithCCE(stream);
}

bool BRAI::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return XLSWrite::U8(stream, m_id) && XLSWrite::U8(stream, m_rt) && XLSWrite::U16(stream, m_reserved)
        && XLSWrite::U16(stream, m_ifmt) && m_formula->WriteToStreamWithCCE(stream);
}

bool BRAI::MoveReferences(XLSMoveCellReferences& move)
{
    m_formula->MoveReferences(move, 0, 0);
    return true;
}

void BRAI::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "id", m_id);
    XLSDescribe::Field(out, "rt", m_rt);
    XLSDescribe::Hex(out, "reserved", m_reserved);
    XLSDescribe::Field(out, "ifmt", m_ifmt);
    XLSDescribe::Field(out, "cce", m_formula->GetCCE());
}

} // namespace kelmo
