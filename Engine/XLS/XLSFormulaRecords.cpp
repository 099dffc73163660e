/*
 * Turns the formula cell, array, shared formula and data table records into bytes and back, and
 * holds what the formula tokens have in common. A reader takes its fixed fields in stored order;
 * in the three records that carry tokens it then passes the record length to ReadBlock, which
 * keeps the remainder unparsed. The writers emit the same fields in the same order and finish with
 * WriteBlock, so a new fixed field has to be added to both sides and to the record's fixed length.
 * Table_ stops after its fixed fields. The token part writes the code number ahead of a body
 * supplied by the token class.
 */
#include "Engine/XLS/XLSFormulaRecords.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Platform/Foundation/Exception.h"

#include <bit>

namespace kelmo {

// length is the whole record body and fixed the part the caller has already read, so a Formula
// body of 27 bytes leaves 27 - 20 = 7 token bytes. A body with nothing after the fixed part gives
// an empty block and still succeeds.
bool XLSFormulaBlock::ReadBlock(BaseBinaryInputStream* stream, uint32_t length, uint32_t fixed)
{
    // Cleared first, so that an object read a second time does not keep its old tokens when the
    // new body has none or the read fails early.
    m_formula.clear();
    if (length <= fixed)
        return true;
    // The test above keeps this unsigned subtraction from wrapping to a huge count.
    uint32_t count = length - fixed;
    // Checked before the resize, so a length larger than the stream cannot cause a large
    // allocation.
    if (stream->GetBytesRemaining() < count)
        return false;
    m_formula.resize(count);
    return stream->ReadDataEx(m_formula.data(), 0, count, false);
}

bool XLSFormulaBlock::WriteBlock(BaseBinaryOutputStream* stream) const
{
    return XLSWrite::Bytes(stream, m_formula.data(), static_cast<uint32_t>(m_formula.size()));
}

Ref<Formula> Formula::Create(uint16_t rw, uint16_t col, uint16_t ixfe)
{
    Ref<Formula> formula = adoptRef(new Formula());
    formula->m_rw = rw;
    formula->m_col = col;
    formula->m_ixfe = ixfe;
    return formula;
}

// The fields read here take 6 + 2 + 2 + 4 = 14 bytes, and ReadCell has to account for the other 6
// of kFixedLength, because ReadBlock works out the token length from that total.
bool Formula::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length)
{
    ReadCell(stream);
    for (uint8_t& byte : m_bytes)
        byte = stream->ReadByte();
    m_fExprO = stream->ReadUShort();
    m_wFlags = stream->ReadUShort();
    m_chn = stream->ReadUInt();
    return ReadBlock(stream, length, kFixedLength);
}

// The flag is added only to the outgoing value: a held word of 0x0008 is written as 0x0009 and
// stays 0x0008 in memory.
bool Formula::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return WriteCell(stream) && XLSWrite::Bytes(stream, m_bytes, 6) && XLSWrite::U16(stream, m_fExprO)
        && XLSWrite::U16(stream, static_cast<uint16_t>(m_wFlags | kfAlwaysCalc)) && XLSWrite::U32(stream, m_chn)
        && WriteBlock(stream);
}

// The six bytes are the low 48 bits of an IEEE double, lowest byte first, and m_fExprO is its top
// 16 bits. For 1.0 the bytes are all 0 and m_fExprO is 0x3FF0. Call it only when IsNumberResult()
// holds; the 0xFFFF marker in the top bits would come out as a NaN.
double Formula::GetNumberResult() const
{
    uint64_t bits = uint64_t { m_fExprO } << 48;
    // Each byte is widened to 64 bits before the shift, which reaches 40 and would not fit an int.
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t { m_bytes[i] } << (8 * i);
    return std::bit_cast<double>(bits);
}

// Leaves the cached result as the number 0.0, not as an empty one. The flags, chn and the tokens
// stay as they are.
void Formula::ClearCachedResult()
{
    for (uint8_t& byte : m_bytes)
        byte = 0;
    // This has to be reset too: with 0xFFFF left in place, the zeroed bytes would read as a string
    // result.
    m_fExprO = 0;
}

void Formula::DescribeFields(std::string& out) const
{
    XLSCellValue::DescribeFields(out);
    XLSDescribe::Bytes(out, "value", m_bytes, 6);
    XLSDescribe::Hex(out, "fExprO", m_fExprO);
    XLSDescribe::Hex(out, "flags", m_wFlags);
    XLSDescribe::Field(out, "chn", m_chn);
    XLSDescribe::Bytes(out, "formula", Getformula(), GetformulaLength());
}

// 2 + 2 + 1 + 1 + 2 + 4 bytes make the 12 of kFixedLength. Rows take two bytes and columns one.
bool XLS_Array::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length)
{
    m_rwFirst = stream->ReadUShort();
    m_rwLast = stream->ReadUShort();
    m_colFirst = stream->ReadByte();
    m_colLast = stream->ReadByte();
    m_wFlags = stream->ReadUShort();
    m_unused = stream->ReadUInt();
    return ReadBlock(stream, length, kFixedLength);
}

// Bit 0 of the flags is set on the way out only, so HasFlag(1) still answers from the word that
// was read or set.
bool XLS_Array::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, m_rwFirst) && XLSWrite::U16(stream, m_rwLast) && XLSWrite::U8(stream, m_colFirst)
        && XLSWrite::U8(stream, m_colLast) && XLSWrite::U16(stream, static_cast<uint16_t>(m_wFlags | 1))
        && XLSWrite::U32(stream, m_unused) && WriteBlock(stream);
}

void XLS_Array::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "rwFirst", m_rwFirst);
    XLSDescribe::Field(out, "rwLast", m_rwLast);
    XLSDescribe::Field(out, "colFirst", m_colFirst);
    XLSDescribe::Field(out, "colLast", m_colLast);
    XLSDescribe::Hex(out, "flags", m_wFlags);
    XLSDescribe::Field(out, "unused", m_unused);
    XLSDescribe::Bytes(out, "formula", Getformula(), GetformulaLength());
}

// The reserved byte and cUse are kept, so a record that is read and written unchanged gives the
// same eight fixed bytes.
bool ShrFmla::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length)
{
    m_rwFirst = stream->ReadUShort();
    m_rwLast = stream->ReadUShort();
    m_colFirst = stream->ReadByte();
    m_colLast = stream->ReadByte();
    m_reserved = stream->ReadByte();
    m_cUse = stream->ReadByte();
    return ReadBlock(stream, length, kFixedLength);
}

bool ShrFmla::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, m_rwFirst) && XLSWrite::U16(stream, m_rwLast) && XLSWrite::U8(stream, m_colFirst)
        && XLSWrite::U8(stream, m_colLast) && XLSWrite::U8(stream, m_reserved) && XLSWrite::U8(stream, m_cUse)
        && WriteBlock(stream);
}

void ShrFmla::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "rwFirst", m_rwFirst);
    XLSDescribe::Field(out, "rwLast", m_rwLast);
    XLSDescribe::Field(out, "colFirst", m_colFirst);
    XLSDescribe::Field(out, "colLast", m_colLast);
    XLSDescribe::Field(out, "reserved", m_reserved);
    XLSDescribe::Field(out, "cUse", m_cUse);
    XLSDescribe::Bytes(out, "formula", Getformula(), GetformulaLength());
}

// The layout is a fixed 16 bytes, so the length is not used and bytes beyond those 16 stay unread
// in the stream.
bool Table_::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    m_rwFirst = stream->ReadUShort();
    m_rwLast = stream->ReadUShort();
    m_colFirst = stream->ReadByte();
    m_colLast = stream->ReadByte();
    m_wFlags = stream->ReadUShort();
    m_rwInpRw = stream->ReadUShort();
    // The two input columns are signed, unlike the rows: 0xFFFF reads as -1, and the cast in
    // WriteToStream turns it back into 0xFFFF.
    m_colInpRw = stream->ReadShort();
    m_rwInpCol = stream->ReadUShort();
    m_colInpCol = stream->ReadShort();
    return true;
}

bool Table_::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, m_rwFirst) && XLSWrite::U16(stream, m_rwLast) && XLSWrite::U8(stream, m_colFirst)
        && XLSWrite::U8(stream, m_colLast) && XLSWrite::U16(stream, static_cast<uint16_t>(m_wFlags | kfAlwaysCalc))
        && XLSWrite::U16(stream, m_rwInpRw) && XLSWrite::U16(stream, static_cast<uint16_t>(m_colInpRw))
        && XLSWrite::U16(stream, m_rwInpCol) && XLSWrite::U16(stream, static_cast<uint16_t>(m_colInpCol));
}

void Table_::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "rwFirst", m_rwFirst);
    XLSDescribe::Field(out, "rwLast", m_rwLast);
    XLSDescribe::Field(out, "colFirst", m_colFirst);
    XLSDescribe::Field(out, "colLast", m_colLast);
    XLSDescribe::Hex(out, "flags", m_wFlags);
    XLSDescribe::Field(out, "rwInpRw", m_rwInpRw);
    XLSDescribe::Signed(out, "colInpRw", m_colInpRw);
    XLSDescribe::Field(out, "rwInpCol", m_rwInpCol);
    XLSDescribe::Signed(out, "colInpCol", m_colInpCol);
}

// Makes a token that is nothing but its number. The base class reads and writes no body and has no
// text form, so this suits only tokens without operand bytes.
Ref<PtgRecord> PtgRecord::init(uint32_t ptgNumber)
{
    Ref<PtgRecord> token = adoptRef(new PtgRecord());
    token->m_ptgRecordNumber = ptgNumber;
    return token;
}

// A two-byte code goes out high byte first: 0x1801 is written as 0x18, 0x01. The extra data is not
// written here; it belongs behind all the tokens and goes through WriteExtraToStream.
bool PtgRecord::WriteToStreamWithRecordNumber(BaseBinaryOutputStream* stream)
{
    bool written = m_ptgRecordNumber < 256 ? XLSWrite::U8(stream, static_cast<uint8_t>(m_ptgRecordNumber))
                                           : XLSWrite::U8(stream, static_cast<uint8_t>(m_ptgRecordNumber >> 8))
            && XLSWrite::U8(stream, static_cast<uint8_t>(m_ptgRecordNumber));
    return written && WriteToStream(stream);
}

// With max 255, 254 + 3 gives 257 and wraps to 1, and 0 - 1 wraps to 255.
uint16_t PtgRecord::OffsetRowCol(int32_t value, int32_t delta, int32_t max)
{
    // 64-bit arithmetic keeps both max + 1 and value + delta from overflowing. A negative max
    // gives no positive span, and the wrap is then skipped.
    int64_t span = int64_t { max } + 1;
    int64_t result = int64_t { value } + delta;
    if (span > 0) {
        result %= span;
        // The C++ remainder keeps the sign of the dividend, so -1 % 256 is -1 and needs one span
        // added to land in range.
        if (result < 0)
            result += span;
    }
    return static_cast<uint16_t>(result);
}

} // namespace kelmo
