#include "Engine/XLS/XLSFeatureRecords.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/XLS/XLSDocumentRecord.h"
#include "Engine/XLS/XLSMoveCellReferences.h"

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

// ---- Tables ----

bool FeatHdr11::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    if (!m_frtHeader->ReadFromStream(stream))
        return false;
    m_isf = stream->ReadUShort();
    m_reserved1 = stream->ReadByte();
    m_reserved2 = stream->ReadUInt();
    m_reserved3 = stream->ReadUInt();
    m_idListNext = stream->ReadUInt();
    m_reserved4 = stream->ReadUShort();
    return !stream->HasReadFailed();
}

bool FeatHdr11::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return m_frtHeader->WriteToStream(stream) && XLSWrite::U16(stream, m_isf) && XLSWrite::U8(stream, m_reserved1)
        && XLSWrite::U32(stream, m_reserved2) && XLSWrite::U32(stream, m_reserved3)
        && XLSWrite::U32(stream, m_idListNext) && XLSWrite::U16(stream, m_reserved4);
}

bool FeatHdr11::IsChildRecordNumber(uint16_t number) const
{
    return number == Feature11::kRecordNumber || number == Feature12::kRecordNumber;
}

bool FeatHdr11::MoveReferences(XLSMoveCellReferences& move)
{
    const uint32_t before = CountChildRecords();
    if (move.GetbThisSheet())
        MoveChildRecordReferences(move);
    // A header read without tables loses nothing to a move and stays.
    return before == 0 || CountChildRecords() > 0;
}

bool FeatHdr11::EmptiedCells(XLSEmptyCells& emptied)
{
    const uint32_t before = CountChildRecords();
    if (emptied.GetbThisSheet())
        EmptiedChildRecordCells(emptied);
    return before == 0 || CountChildRecords() > 0;
}

void FeatHdr11::DescribeFields(std::string& out) const
{
    XLSDescribe::Nested(out, "frtHeader", m_frtHeader.get());
    XLSDescribe::Field(out, "isf", m_isf);
    XLSDescribe::Field(out, "idListNext", m_idListNext);
}

bool Feature11::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    m_refs2.clear();
    m_rgbFeat = nullptr;
    m_rest.clear();
    if (!m_frtRefHeaderU->ReadFromStream(stream))
        return false;
    m_isf = stream->ReadUShort();
    m_reserved1 = stream->ReadByte();
    m_reserved2 = stream->ReadUInt();
    const uint16_t cref2 = stream->ReadUShort();
    m_cbFeatData = stream->ReadUInt();
    m_reserved3 = stream->ReadUShort();
    if (stream->HasReadFailed() || uint32_t { cref2 } * 8 > stream->GetBytesRemaining())
        return false;
    m_refs2.reserve(cref2);
    for (uint16_t i = 0; i < cref2; ++i) {
        Ref<Ref8U> range = Ref8U::Create();
        if (!range->ReadFromStream(stream))
            return false;
        m_refs2.push_back(std::move(range));
    }
    if (m_cbFeatData == 0 && stream->GetBytesRemaining() == 0)
        return true;
    // The table data is bounded by the record, whatever cbFeatData says:
    // it may be 0 or claim more than is there.
    Ref<TableFeatureType> table = TableFeatureType::Create();
    if (!table->ReadFromStream(helper, stream, stream->GetBytesRemaining()))
        return false;
    m_rgbFeat = std::move(table);
    const uint32_t left = stream->GetBytesRemaining();
    if (left == 0)
        return true;
    m_rest.resize(left);
    return stream->ReadDataEx(m_rest.data(), 0, left, false);
}

uint32_t Feature11::GetDataLength() const
{
    return m_frtRefHeaderU->GetDataLength() + 15 + 8 * static_cast<uint32_t>(m_refs2.size())
        + (m_rgbFeat ? m_rgbFeat->GetDataLength() : 0) + static_cast<uint32_t>(m_rest.size());
}

bool Feature11::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream)
{
    // The bytes after the ranges, as the data stands now.
    if (m_cbFeatData != 0)
        m_cbFeatData = (m_rgbFeat ? m_rgbFeat->GetDataLength() : 0) + static_cast<uint32_t>(m_rest.size());
    if (!m_frtRefHeaderU->WriteToStream(stream) || !XLSWrite::U16(stream, m_isf) || !XLSWrite::U8(stream, m_reserved1)
        || !XLSWrite::U32(stream, m_reserved2) || !XLSWrite::U16(stream, static_cast<uint16_t>(m_refs2.size()))
        || !XLSWrite::U32(stream, m_cbFeatData) || !XLSWrite::U16(stream, m_reserved3))
        return false;
    for (auto& range : m_refs2)
        if (!range->WriteToStream(stream))
            return false;
    return (!m_rgbFeat || m_rgbFeat->WriteToStream(helper, stream))
        && XLSWrite::Bytes(stream, m_rest.data(), static_cast<uint32_t>(m_rest.size()));
}

bool Feature11::IsChildRecordNumber(uint16_t number) const
{
    return number == kList12 || number == kAutoFilter12 || number == kContinueFrt12 || number == kSortData;
}

bool Feature11::GetCellBounds(uint16_t& colFirst, uint16_t& rwFirst, uint16_t& colLast, uint16_t& rwLast) const
{
    return m_frtRefHeaderU->Getref8()->GetBounds(&colFirst, &rwFirst, &colLast, &rwLast);
}

bool Feature11::MoveReferences(XLSMoveCellReferences& move)
{
    if (!move.GetbThisSheet() || move.Getaction() != XLSMoveCellReferences::kCellsMoved)
        return true;
    uint16_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    GetCellBounds(c1, r1, c2, r2);
    uint16_t nc1 = c1, nr1 = r1, nc2 = c2, nr2 = r2;
    if (!move.IsRangeDeleted(c1, r1, c2, r2))
        move.AdjustRange(nc1, nr1, nc2, nr2);
    // The table data has an item per column: only whole columns inserted
    // or deleted tell it which items to add or drop.
    if (nc2 - nc1 != c2 - c1 && !(m_rgbFeat && (move.IsInsertingCols() || move.IsDeletingCols())))
        return true;
    MoveChildRecordReferences(move);
    if (m_rgbFeat)
        m_rgbFeat->MoveReferences(move, c1, r1);
    m_frtRefHeaderU->MoveReferences(move);
    for (size_t i = m_refs2.size(); i-- > 0;)
        if (!m_refs2[i]->MoveReferences(move))
            m_refs2.erase(m_refs2.begin() + static_cast<ptrdiff_t>(i));
    uint16_t a1 = 0, b1 = 0, a2 = 0, b2 = 0;
    GetCellBounds(a1, b1, a2, b2);
    // The filter and sort state holds the table's rows and columns: it goes
    // only when the table's range changed.
    if (a1 != c1 || b1 != r1 || a2 != c2 || b2 != r2)
        RemoveSortingAndFiltering();
    return !m_refs2.empty();
}

bool Feature11::EmptiedCells(XLSEmptyCells& emptied)
{
    if (!emptied.GetbThisSheet())
        return true;
    if (m_refs2.empty())
        return false;
    for (auto& range : m_refs2)
        if (!emptied.IsRangeEmptied(range->GetcolFirst(), range->GetrwFirst(), range->GetcolLast(), range->GetrwLast()))
            return true;
    return false;
}

void Feature11::RemoveSortingAndFiltering()
{
    for (uint32_t i = CountChildRecords(); i-- > 0;) {
        XLSDocumentRecord* child = GetChildRecord(i);
        const uint16_t number = child ? child->GetRecordNumber() : 0;
        if (number == kAutoFilter12 || number == kContinueFrt12 || number == kSortData)
            RemoveChildRecord(child);
    }
}

void Feature11::DescribeFields(std::string& out) const
{
    XLSDescribe::Nested(out, "frtRefHeaderU", m_frtRefHeaderU.get());
    XLSDescribe::Field(out, "isf", m_isf);
    XLSDescribe::Field(out, "cref2", m_refs2.size());
    XLSDescribe::Field(out, "cbFeatData", m_cbFeatData);
    for (size_t i = 0; i < m_refs2.size(); ++i)
        XLSDescribe::Nested(out, ("refs2" + std::to_string(i)).c_str(), m_refs2[i].get());
    if (m_rgbFeat)
        XLSDescribe::Nested(out, "rgbFeat", m_rgbFeat.get());
    if (!m_rest.empty())
        XLSDescribe::Field(out, "rest.length", m_rest.size());
}

} // namespace kelmo
