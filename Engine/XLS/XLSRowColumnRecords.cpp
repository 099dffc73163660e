/*
 * Reads, writes and dumps the small records that give a worksheet its rows, columns, extent and
 * default sizes. Each read takes the fields in stream order and the matching write puts them back
 * in that order, so the two must change together, along with GetDataLength in the header. Row and
 * ColInfo split some flag bits into fields on reading and merge them again in WrittenFlags. Index
 * works differently: its offsets are skipped on reading, written as zeros, and filled in
 * afterwards by two methods that seek back into the output.
 */
#include "Engine/XLS/XLSRowColumnRecords.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"

namespace kelmo {

// The level, format index and unsynced state come from their own arguments, not from flags.
// Whatever flags holds in those bit positions stays in m_dwFlags but is replaced when the record
// is written.
Ref<Row> Row::Create(uint16_t rw, uint16_t colMic, uint16_t colMac, uint16_t miyRw, uint8_t iOutLevel,
    uint16_t ixfe_val, uint32_t flags, bool fUnsynced)
{
    Ref<Row> row = adoptRef(new Row());
    row->m_rw = rw;
    row->m_colMic = colMic;
    row->m_colMac = colMac;
    row->m_miyRw = miyRw;
    row->m_iOutLevel = iOutLevel;
    row->m_ixfe_val = ixfe_val;
    row->m_dwFlags = flags;
    row->m_fUnsynced = fUnsynced;
    return row;
}

bool Row::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    m_rw = stream->ReadUShort();
    m_colMic = stream->ReadUShort();
    m_colMac = stream->ReadUShort();
    m_miyRw = stream->ReadUShort();
    // The reserved and unused words are kept as read so that a rewritten record carries the same
    // values.
    m_reserved1 = stream->ReadUShort();
    m_unused1 = stream->ReadUShort();
    m_dwFlags = stream->ReadUInt();
    // Example: flags 0x000F0142 give level 2 (bits 0-2), unsynced true (bit 6) and format index 15
    // (bits 16-27). The whole word stays in m_dwFlags too, for the bits that have no field.
    m_iOutLevel = static_cast<uint8_t>(m_dwFlags & 7);
    m_ixfe_val = static_cast<uint16_t>((m_dwFlags >> 16) & 0xFFF);
    m_fUnsynced = m_dwFlags & 0x40;
    return true;
}

// The mask drops bits 0-2, 6, 8 and 16-27, then the fields and bit 8 are put in. Example: read
// 0x000F0120, then set level 3; the mask leaves 0x20, and adding 3, 0x100 and 15 << 16 gives
// 0x000F0123. The fields are not masked here, so a level above 7 or an index above 0xFFF would
// spill into neighbouring bits; callers must keep to those ranges.
uint32_t Row::WrittenFlags() const
{
    return (m_dwFlags & 0xF000FEB8u) | m_iOutLevel | (m_fUnsynced ? 0x40u : 0) | 0x100u
        | (uint32_t { m_ixfe_val } << 16);
}

bool Row::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, m_rw) && XLSWrite::U16(stream, m_colMic) && XLSWrite::U16(stream, m_colMac)
        && XLSWrite::U16(stream, m_miyRw) && XLSWrite::U16(stream, m_reserved1) && XLSWrite::U16(stream, m_unused1)
        && XLSWrite::U32(stream, WrittenFlags());
}

void Row::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "rw", m_rw);
    XLSDescribe::Field(out, "colMic", m_colMic);
    XLSDescribe::Field(out, "colMac", m_colMac);
    XLSDescribe::Field(out, "miyRw", m_miyRw);
    XLSDescribe::Field(out, "reserved1", m_reserved1);
    XLSDescribe::Field(out, "unused1", m_unused1);
    XLSDescribe::Hex(out, "flags", m_dwFlags);
    XLSDescribe::Field(out, "iOutLevel", m_iOutLevel);
    XLSDescribe::Field(out, "fUnsynced", m_fUnsynced);
    XLSDescribe::Field(out, "ixfe_val", m_ixfe_val);
}

// The record keeps the default of two trailing unused bytes, so one made here is written with the
// full 12-byte body.
Ref<ColInfo> ColInfo::Create(uint16_t colFirst, uint16_t colLast, uint16_t coldx, uint16_t ixfe, uint8_t iOutLevel,
    bool fUserSet, bool fBestFit, uint16_t flags)
{
    Ref<ColInfo> info = adoptRef(new ColInfo());
    info->m_colFirst = colFirst;
    info->m_colLast = colLast;
    info->m_coldx = coldx;
    info->m_ixfe = ixfe;
    info->m_iOutLevel = iOutLevel;
    info->m_fUserSet = fUserSet;
    info->m_fBestFit = fBestFit;
    info->m_wFlags = flags;
    return info;
}

bool ColInfo::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    m_colFirst = stream->ReadUShort();
    m_colLast = stream->ReadUShort();
    m_coldx = stream->ReadUShort();
    m_ixfe = stream->ReadUShort();
    m_wFlags = stream->ReadUShort();
    // The body may end early, so what is left decides how much of unused2 is read: a 12-byte body
    // leaves 2, an 11-byte body leaves 1 and a 10-byte body leaves 0. The count is remembered
    // because GetDataLength and WriteToStream both depend on it. This relies on the stream ending
    // where the body does.
    uint32_t left = stream->GetBytesRemaining();
    m_unused2Bytes = static_cast<uint8_t>(left < 2 ? left : 2);
    m_unused2 = m_unused2Bytes == 2 ? stream->ReadUShort() : m_unused2Bytes == 1 ? stream->ReadByte() : 0;
    m_iOutLevel = static_cast<uint8_t>((m_wFlags >> 8) & 7);
    m_fUserSet = m_wFlags & 2;
    m_fBestFit = m_wFlags & 4;
    return true;
}

// Bits 1, 2 and 8-10 come from the fields, the rest from the stored word. Example: 0x0302 reads as
// level 3 with fUserSet on; after SetfUserSet(false) the result is 0x0300. A level above 7 would
// reach bit 11 and beyond.
uint16_t ColInfo::WrittenFlags() const
{
    return static_cast<uint16_t>(
        (m_wFlags & 0xF8F9) | (m_iOutLevel << 8) | (m_fUserSet ? 2 : 0) | (m_fBestFit ? 4 : 0));
}

bool ColInfo::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, m_colFirst) && XLSWrite::U16(stream, m_colLast) && XLSWrite::U16(stream, m_coldx)
        && XLSWrite::U16(stream, m_ixfe) && XLSWrite::U16(stream, WrittenFlags())
        && (m_unused2Bytes < 2 ? m_unused2Bytes == 0 || XLSWrite::U8(stream, static_cast<uint8_t>(m_unused2))
                               : XLSWrite::U16(stream, m_unused2));
}

// A source of another class leaves the fields as they are. m_unused2Bytes has to travel with
// m_unused2, or the copy would be written with a different length than its source. A new field
// must be added here as well.
void ColInfo::Copy(const XLSRecord& source)
{
    XLSRecord::Copy(source);
    if (auto* other = DynamicCast<ColInfo>(&source)) {
        m_colFirst = other->m_colFirst;
        m_colLast = other->m_colLast;
        m_coldx = other->m_coldx;
        m_ixfe = other->m_ixfe;
        m_wFlags = other->m_wFlags;
        m_unused2 = other->m_unused2;
        m_unused2Bytes = other->m_unused2Bytes;
        m_fUserSet = other->m_fUserSet;
        m_fBestFit = other->m_fBestFit;
        m_iOutLevel = other->m_iOutLevel;
    }
}

void ColInfo::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "colFirst", m_colFirst);
    XLSDescribe::Field(out, "colLast", m_colLast);
    XLSDescribe::Field(out, "coldx", m_coldx);
    XLSDescribe::Field(out, "ixfe", m_ixfe);
    XLSDescribe::Hex(out, "flags", m_wFlags);
    XLSDescribe::Field(out, "unused2", m_unused2);
}

bool Dimensions::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    // Rows are 16-bit before BIFF8.
    const bool biff8 = !helper || helper->IsBiff8();
    // Without a helper the wide form is assumed. The body is then 14 bytes; with 16-bit rows it is
    // 10.
    m_rwMic = biff8 ? stream->ReadUInt() : stream->ReadUShort();
    m_rwMac = biff8 ? stream->ReadUInt() : stream->ReadUShort();
    m_colMic = stream->ReadUShort();
    m_colMac = stream->ReadUShort();
    m_reserved = stream->ReadUShort();
    return true;
}

// The rows go out as 32-bit values whatever the helper says, which matches the fixed 14 bytes of
// GetDataLength. A record read in the older form is therefore written in the BIFF8 form.
bool Dimensions::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return XLSWrite::U32(stream, m_rwMic) && XLSWrite::U32(stream, m_rwMac) && XLSWrite::U16(stream, m_colMic)
        && XLSWrite::U16(stream, m_colMac) && XLSWrite::U16(stream, m_reserved);
}

void Dimensions::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "rwMic", m_rwMic);
    XLSDescribe::Field(out, "rwMac", m_rwMac);
    XLSDescribe::Field(out, "colMic", m_colMic);
    XLSDescribe::Field(out, "colMac", m_colMac);
    XLSDescribe::Field(out, "reserved", m_reserved);
}

// The body has one height, and fDyZero decides which member takes it, so the flags must be decoded
// first. The other member keeps its earlier value, 300 in a new record.
bool DefaultRowHeight::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    uint16_t flags = stream->ReadUShort();
    fUnsynced = flags & 1;
    fDyZero = flags & 2;
    fExAsc = flags & 4;
    fExDsc = flags & 8;
    (fDyZero ? miyRwHidden : miyRw) = stream->ReadShort();
    return true;
}

bool DefaultRowHeight::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    uint16_t flags
        = static_cast<uint16_t>((fUnsynced ? 1 : 0) | (fDyZero ? 2 : 0) | (fExAsc ? 4 : 0) | (fExDsc ? 8 : 0));
    return XLSWrite::U16(stream, flags) && XLSWrite::U16(stream, static_cast<uint16_t>(fDyZero ? miyRwHidden : miyRw));
}

void DefaultRowHeight::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "fUnsynced", fUnsynced);
    XLSDescribe::Field(out, "fDyZero", fDyZero);
    XLSDescribe::Field(out, "fExAsc", fExAsc);
    XLSDescribe::Field(out, "fExDsc", fExDsc);
    XLSDescribe::Signed(out, "miyRw", miyRw);
    XLSDescribe::Signed(out, "miyRwHidden", miyRwHidden);
}

bool DefColWidth::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    cchdefColWidth = stream->ReadUShort();
    return true;
}

bool DefColWidth::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, cchdefColWidth);
}

void DefColWidth::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "cchdefColWidth", cchdefColWidth);
}

// Rounds the row count up to whole blocks of 32: rows 0 to 32 exclusive give (32 + 31) / 32 = 1
// block, and one more row gives 2. The sum is done in 64 bits because adding 31 to a large 32-bit
// span could wrap.
uint32_t Index::GetNumBlocks() const
{
    if (m_rwMac == 0 || m_rwMac <= m_rwMic)
        return 0;
    return static_cast<uint32_t>((uint64_t { m_rwMac } - m_rwMic + 31) / 32);
}

bool Index::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length)
{
    m_reserved = stream->ReadUInt();
    m_rwMic = stream->ReadUInt();
    m_rwMac = stream->ReadUInt();
    // This is the DefColWidth offset, read only to step over it.
    stream->ReadUInt();
    // Steps over the whole 4-byte offsets. The first test keeps the subtraction from wrapping for
    // a length below 16. Example: length 27 leaves 11 bytes, of which 8 are skipped; the last 3
    // are no full offset and stay unread.
    if (length > 16 && length - 16 > 3)
        stream->Skip((length - 16) & ~3u);
    return true;
}

bool Index::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    if (!XLSWrite::U32(stream, m_reserved) || !XLSWrite::U32(stream, m_rwMic) || !XLSWrite::U32(stream, m_rwMac)
        || !XLSWrite::U32(stream, 0))
        return false;
    // Reserves one 4-byte slot for each block. The number comes from the current row bounds, not
    // from the length once read, so the bounds must be final before writing.
    return stream->Pad(4 * GetNumBlocks());
}

// The slot lies 12 bytes into the body, after three 32-bit fields. The range test keeps bodyOffset
// + 12 from wrapping.
bool Index::WriteDefColWidthOffsetToStream(BaseBinaryOutputStream* stream, uint32_t bodyOffset, uint32_t offset)
{
    uint32_t back = stream->GetPosition();
    bool written
        = bodyOffset <= 0xFFFFFFFFu - 12 && stream->SetPosition(bodyOffset + 12) && XLSWrite::U32(stream, offset);
    // The position is restored first, even after a failed write, so that the caller can go on
    // where it stood; the result is true only if both steps worked.
    return stream->SetPosition(back) && written;
}

// Fills the slots from byte 16 of the body on. Nothing here compares count with the slots
// reserved: the caller must pass no more than GetNumBlocks() gave at writing time, or the bytes
// after the record are overwritten.
bool Index::WriteDBCellOffsetsToStream(
    BaseBinaryOutputStream* stream, uint32_t bodyOffset, const uint32_t* offsets, uint32_t count)
{
    uint32_t back = stream->GetPosition();
    bool written = bodyOffset <= 0xFFFFFFFFu - 16 && stream->SetPosition(bodyOffset + 16);
    for (uint32_t i = 0; written && i < count; ++i)
        written = XLSWrite::U32(stream, offsets[i]);
    return stream->SetPosition(back) && written;
}

void Index::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "reserved", m_reserved);
    XLSDescribe::Field(out, "rwMic", m_rwMic);
    XLSDescribe::Field(out, "rwMac", m_rwMac);
}

} // namespace kelmo
