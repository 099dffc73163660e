/*
 * Reads, writes, measures and dumps filter and sort conditions. A filter holds two fixed-size
 * operands followed by up to two strings, and an operand's type and count decide whether its
 * string is there and how long it is. A sort condition works alike: its flags word picks the
 * operand that follows and, with the count, whether a list ends the record. Reading, writing and
 * measuring test the same conditions, so a change to one has to be made in the others.
 */
#include "Engine/XLS/XLSAutoFilterRecords.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"

namespace kelmo {

// Takes 1 + 1 + 4 + 4 = 10 bytes, the length the class reports; the one test at the end covers all
// four reads.
bool AFDOper::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_vt = stream->ReadByte();
    m_grbitSign = stream->ReadByte();
    m_vtValue1 = stream->ReadUInt();
    m_vtValue2 = stream->ReadUInt();
    return !stream->HasReadFailed();
}

bool AFDOper::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U8(stream, m_vt) && XLSWrite::U8(stream, m_grbitSign) && XLSWrite::U32(stream, m_vtValue1)
        && XLSWrite::U32(stream, m_vtValue2);
}

void AFDOper::Copy(const XLSRecord& source)
{
    // A source of another class leaves this operand as it was.
    if (auto* other = DynamicCast<AFDOper>(&source)) {
        m_vt = other->m_vt;
        m_grbitSign = other->m_grbitSign;
        m_vtValue1 = other->m_vtValue1;
        m_vtValue2 = other->m_vtValue2;
    }
}

void AFDOper::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "vt", m_vt);
    XLSDescribe::Field(out, "grbitSign", m_grbitSign);
    XLSDescribe::Hex(out, "vtValue1", m_vtValue1);
    XLSDescribe::Hex(out, "vtValue2", m_vtValue2);
}

bool AutoFilter::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    // Without a helper the strings are read as BIFF8.
    const bool biff8 = !helper || helper->IsBiff8();
    // Emptied first, since a string is read only for a string operand: an object read twice would
    // otherwise keep the text of its earlier record.
    m_str1 = XLUnicodeStringNoCch();
    m_str2 = XLUnicodeStringNoCch();
    m_iEntry = stream->ReadUShort();
    m_wTopN = stream->ReadUShort();
    if (stream->HasReadFailed() || !m_doper1->ReadFromStream(stream) || !m_doper2->ReadFromStream(stream))
        return false;
    // Each count comes from its operand; the string reader checks the
    // characters against the body before sizing a buffer.
    if (m_doper1->Getvt() == AFDOper::kString && !m_str1.Read(stream, m_doper1->GetVtValueCCH(), biff8))
        return false;
    return m_doper2->Getvt() != AFDOper::kString || m_str2.Read(stream, m_doper2->GetVtValueCCH(), biff8);
}

uint32_t AutoFilter::GetDataLength() const
{
    // 24 is two 2-byte words plus two 10-byte operands.
    return 24 + (m_doper1->Getvt() == AFDOper::kString ? m_str1.GetDataLength() : 0)
        + (m_doper2->Getvt() == AFDOper::kString ? m_str2.GetDataLength() : 0);
}

bool AutoFilter::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    // Both operands go out before either string, the order in which the reader needs them.
    return XLSWrite::U16(stream, m_iEntry) && XLSWrite::U16(stream, m_wTopN) && m_doper1->WriteToStream(stream)
        && m_doper2->WriteToStream(stream) && (m_doper1->Getvt() != AFDOper::kString || m_str1.Write(stream))
        && (m_doper2->Getvt() != AFDOper::kString || m_str2.Write(stream));
}

void AutoFilter::Copy(const XLSRecord& source)
{
    auto* other = DynamicCast<AutoFilter>(&source);
    if (!other)
        return;
    m_iEntry = other->m_iEntry;
    m_wTopN = other->m_wTopN;
    // New operands are made and filled instead of sharing the source's, so a later change to one
    // filter's operand does not show in the other.
    m_doper1 = AFDOper::Create();
    m_doper1->Copy(*other->m_doper1);
    m_doper2 = AFDOper::Create();
    m_doper2->Copy(*other->m_doper2);
    m_str1 = other->m_str1;
    m_str2 = other->m_str2;
}

void AutoFilter::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "iEntry", m_iEntry);
    XLSDescribe::Hex(out, "wTopN", m_wTopN);
    XLSDescribe::Nested(out, "doper1", m_doper1.get());
    XLSDescribe::Nested(out, "doper2", m_doper2.get());
    if (m_doper1->Getvt() == AFDOper::kString)
        XLSDescribe::Text(out, "str1", m_str1.GetString());
    if (m_doper2->Getvt() == AFDOper::kString)
        XLSDescribe::Text(out, "str2", m_str2.GetString());
}

bool SortCond12::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    // Both operands are dropped, so that after the read only the one the flags choose can be
    // there.
    m_condDataValue = nullptr;
    m_cfFlag = nullptr;
    m_stSslist = XLUnicodeStringNoCch();
    m_usFlags = stream->ReadUShort();
    if (stream->HasReadFailed() || !m_rfx->ReadFromStream(stream))
        return false;
    bool read = false;
    // sortOn comes from the flags just read: 0x1800 >> 11 is 3 and brings a CFFlag, 0x1001 >> 11
    // is 2 and brings a CondDataValue.
    if (GetsortOn() > 2) {
        m_cfFlag = CFFlag::Create();
        read = m_cfFlag->ReadFromStream(stream);
    } else {
        m_condDataValue = CondDataValue::Create();
        read = m_condDataValue->ReadFromStream(stream);
    }
    m_cchSt = static_cast<int32_t>(stream->ReadUInt());
    if (!read || stream->HasReadFailed())
        return false;
    // A negative count (2^31 among them) has no list.
    return !HasList() || m_stSslist.Read(stream, static_cast<uint32_t>(m_cchSt), !helper || helper->IsBiff8());
}

uint32_t SortCond12::GetDataLength() const
{
    // 2 for the flags, 8 for either kind of operand (two 32-bit words each) and 4 for the count,
    // which is there even without a list.
    return 2 + m_rfx->GetDataLength() + (GetsortOn() > 2 ? (m_cfFlag ? 8 : 0) : (m_condDataValue ? 8 : 0)) + 4
        + (HasList() ? m_stSslist.GetDataLength() : 0);
}

bool SortCond12::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    if (!XLSWrite::U16(stream, m_usFlags) || !m_rfx->WriteToStream(stream))
        return false;
    if (GetsortOn() > 2 ? (m_cfFlag && !m_cfFlag->WriteToStream(stream))
                        : (m_condDataValue && !m_condDataValue->WriteToStream(stream)))
        return false;
    // The cast keeps the bits of a negative count: -1 goes out as 0xFFFFFFFF and is read back as
    // -1, with no list after it.
    return XLSWrite::U32(stream, static_cast<uint32_t>(m_cchSt)) && (!HasList() || m_stSslist.Write(stream));
}

void SortCond12::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "usFlags", m_usFlags);
    XLSDescribe::Field(out, "fSortDes", GetfSortDes());
    XLSDescribe::Field(out, "sortOn", GetsortOn());
    XLSDescribe::Nested(out, "rfx", m_rfx.get());
    // Operands are shown when present, whatever sortOn says.
    if (m_condDataValue)
        XLSDescribe::Nested(out, "condDataValue", m_condDataValue.get());
    if (m_cfFlag)
        XLSDescribe::Nested(out, "cfFlag", m_cfFlag.get());
    XLSDescribe::Signed(out, "cchSt", m_cchSt);
    if (HasList())
        XLSDescribe::Text(out, "stSslist", m_stSslist.GetString());
}

} // namespace kelmo
