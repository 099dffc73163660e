/*
 * Reads, writes, builds and describes the cell records. A single-cell record handles rw, col and
 * ixfe first, through ReadCell and WriteCell, and then its own value, so its reading, its writing
 * and its GetDataLength have to change together. RK and MulRk both leave the packing of numbers to
 * RKNumber. The multi-cell records work out their cell count from the record length, because
 * colLast stands after the cells, and then fit colLast to that count. Writers stop at the first
 * write that fails and return false.
 */
#include "Engine/XLS/XLSCellValueRecords.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"

#include <bit>
#include <cstring>

namespace kelmo {

// The argument is the packed form and not the number it stands for: Create(22) holds the integer
// 5.
Ref<RKNumber> RKNumber::Create(int32_t value)
{
    return adoptRef(new RKNumber(value));
}

// Undoes the packing: bit 1 picks the integer or the double form, then bit 0 scales the result.
// For 4939, which is 1234 * 4 + 3, the integer branch gives 1234 and the division 12.34.
double RKNumber::GetValue() const
{
    double value;
    if (m_lValue & 2) {
        // The shift works on the signed value and so keeps the sign: a packed -2 gives -1.
        value = static_cast<double>(m_lValue >> 2);
    } else {
        // The mask takes off the two flag bits, which would otherwise become bits 32 and 33 of the
        // double. The low 34 bits are zero; 0x3FF80000 gives 1.5.
        uint64_t bits = uint64_t { static_cast<uint32_t>(m_lValue) & 0xFFFFFFFCu } << 32;
        value = std::bit_cast<double>(bits);
    }
    return (m_lValue & 1) ? value / 100.0 : value;
}

// Values from -536870912 to 536870911 come back unchanged; beyond them the shift pushes
// significant bits out. 5 becomes 5 * 4 + 2 = 22.
void RKNumber::SetIntValue(int32_t value)
{
    m_lValue = static_cast<int32_t>((static_cast<uint32_t>(value) << 2) | 2);
}

// Keeps the top 30 bits of the double and clears both flags. 1.5 is stored exactly, while 0.1,
// whose upper half is 0x3FB99999, is cut to 0x3FB99998 and reads back slightly smaller.
void RKNumber::SetDoubleValue(double value)
{
    uint64_t bits = std::bit_cast<uint64_t>(value);
    m_lValue = static_cast<int32_t>(static_cast<uint32_t>(bits >> 32) & 0xFFFFFFFCu);
}

// Stores whole hundredths as an integer with both flags set: 12.34 gives 1234.5 with the added
// half, the cast cuts it to 1234, and 1234 * 4 + 3 = 4939 is kept.
void RKNumber::Set2DecimalPlaceValue(double value)
{
    double hundredths = value * 100 + 0.5;
    // The ends are tested before the cast because converting a double outside the range of int32_t
    // is undefined. The lower end is written as a difference since 2147483648 does not fit an int.
    int32_t h = hundredths >= 2147483647.0 ? 2147483647
        : hundredths <= -2147483648.0      ? -2147483647 - 1
                                           : static_cast<int32_t>(hundredths);
    m_lValue = static_cast<int32_t>((static_cast<uint32_t>(h) << 2) | 3);
}

bool RKNumber::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_lValue = stream->ReadInt();
    return true;
}

bool RKNumber::WriteToStream(BaseBinaryOutputStream* stream) const
{
    return XLSWrite::U32(stream, static_cast<uint32_t>(m_lValue));
}

// Takes the position and ixfe from a cell record of any class, so a cell can take the place of one
// of another kind. A source that is not a cell leaves the three fields as they were.
void XLSCellValue::Copy(const XLSRecord& source)
{
    XLSRecord::Copy(source);
    if (auto* cell = DynamicCast<XLSCellValue>(&source)) {
        m_rw = cell->m_rw;
        m_col = cell->m_col;
        m_ixfe = cell->m_ixfe;
    }
}

void XLSCellValue::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "rw", m_rw);
    XLSDescribe::Field(out, "col", m_col);
    XLSDescribe::Field(out, "ixfe", m_ixfe);
}

// Has to run before a subclass reads its value, since these six bytes open the record body.
void XLSCellValue::ReadCell(BaseBinaryInputStream* stream)
{
    m_rw = stream->ReadUShort();
    m_col = stream->ReadUShort();
    m_ixfe = stream->ReadUShort();
}

// The order mirrors ReadCell, and the chain ends at the first failed write.
bool XLSCellValue::WriteCell(BaseBinaryOutputStream* stream) const
{
    return XLSWrite::U16(stream, m_rw) && XLSWrite::U16(stream, m_col) && XLSWrite::U16(stream, m_ixfe);
}

Ref<Blank> Blank::Create(uint16_t rw, uint16_t col, uint16_t ixfe)
{
    Ref<Blank> cell = adoptRef(new Blank());
    cell->m_rw = rw;
    cell->m_col = col;
    cell->m_ixfe = ixfe;
    return cell;
}

// The shared fields are the whole body, so nothing is read after them.
bool Blank::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    ReadCell(stream);
    return true;
}

bool Blank::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return WriteCell(stream);
}

Ref<BoolErr> BoolErr::CreateBool(uint16_t rw, uint16_t col, uint16_t ixfe, bool value)
{
    Ref<BoolErr> cell = adoptRef(new BoolErr());
    cell->m_rw = rw;
    cell->m_col = col;
    cell->m_ixfe = ixfe;
    cell->SetBoolValue(value);
    return cell;
}

// Goes through SetErrorValue because the code alone in m_bes would read as a Boolean.
Ref<BoolErr> BoolErr::CreateError(uint16_t rw, uint16_t col, uint16_t ixfe, uint8_t code)
{
    Ref<BoolErr> cell = adoptRef(new BoolErr());
    cell->m_rw = rw;
    cell->m_col = col;
    cell->m_ixfe = ixfe;
    cell->SetErrorValue(code);
    return cell;
}

bool BoolErr::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    ReadCell(stream);
    m_bes = stream->ReadUShort();
    return true;
}

bool BoolErr::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return WriteCell(stream) && XLSWrite::U16(stream, m_bes);
}

void BoolErr::DescribeFields(std::string& out) const
{
    XLSCellValue::DescribeFields(out);
    XLSDescribe::Hex(out, "bes", m_bes);
}

Ref<XLS_Number> XLS_Number::Create(uint16_t rw, uint16_t col, uint16_t ixfe, double num)
{
    Ref<XLS_Number> cell = adoptRef(new XLS_Number());
    cell->m_rw = rw;
    cell->m_col = col;
    cell->m_ixfe = ixfe;
    cell->m_num = num;
    return cell;
}

bool XLS_Number::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    ReadCell(stream);
    m_num = stream->ReadDouble();
    return true;
}

bool XLS_Number::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return WriteCell(stream) && XLSWrite::F64(stream, m_num);
}

void XLS_Number::DescribeFields(std::string& out) const
{
    XLSCellValue::DescribeFields(out);
    XLSDescribe::Double(out, "num", m_num);
}

Ref<RK> RK::CreateInt(uint16_t rw, uint16_t col, uint16_t ixfe, int32_t value)
{
    Ref<RK> cell = adoptRef(new RK());
    cell->m_rw = rw;
    cell->m_col = col;
    cell->m_ixfe = ixfe;
    cell->m_rk->SetIntValue(value);
    return cell;
}

// The 0 is only a starting value: SetDoubleValue replaces all 32 packed bits, flags included.
Ref<RK> RK::CreateDouble(uint16_t rw, uint16_t col, uint16_t ixfe, double value)
{
    Ref<RK> cell = CreateInt(rw, col, ixfe, 0);
    cell->m_rk->SetDoubleValue(value);
    return cell;
}

Ref<RK> RK::Create2DecimalPlaces(uint16_t rw, uint16_t col, uint16_t ixfe, double value)
{
    Ref<RK> cell = CreateInt(rw, col, ixfe, 0);
    cell->m_rk->Set2DecimalPlaceValue(value);
    return cell;
}

// Copies the packed bits into the cell's own RKNumber. The flags survive, nothing is rounded by
// decoding and packing again, and later changes to number do not reach the cell.
Ref<RK> RK::CreateRKNumber(uint16_t rw, uint16_t col, uint16_t ixfe, const RKNumber& number)
{
    Ref<RK> cell = CreateInt(rw, col, ixfe, 0);
    cell->m_rk->SetRKNumber(number);
    return cell;
}

bool RK::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    ReadCell(stream);
    return m_rk->ReadFromStream(stream);
}

bool RK::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return WriteCell(stream) && m_rk->WriteToStream(stream);
}

// Shows the packed bits beside the decoded number, so two packings of one value can be told apart:
// 1 is 0x6 as an integer and 0x3FF00000 as a double.
void RK::DescribeFields(std::string& out) const
{
    XLSCellValue::DescribeFields(out);
    XLSDescribe::Hex(out, "rk", static_cast<uint32_t>(m_rk->GetlValue()));
    XLSDescribe::Double(out, "value", m_rk->GetValue());
}

Ref<LabelSst> LabelSst::Create(uint16_t rw, uint16_t col, uint16_t ixfe, uint32_t isst)
{
    Ref<LabelSst> cell = adoptRef(new LabelSst());
    cell->m_rw = rw;
    cell->m_col = col;
    cell->m_ixfe = ixfe;
    cell->m_isst = isst;
    return cell;
}

// Reads an index only; the text itself is not in this record.
bool LabelSst::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    ReadCell(stream);
    m_isst = stream->ReadUInt();
    return true;
}

bool LabelSst::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return WriteCell(stream) && XLSWrite::U32(stream, m_isst);
}

void LabelSst::DescribeFields(std::string& out) const
{
    XLSCellValue::DescribeFields(out);
    XLSDescribe::Field(out, "isst", m_isst);
}

Label::Label(uint16_t recordNumber) : m_usNumber(recordNumber), m_pText(XLUnicodeString::Create()) { }

// Position, text form, text and remainder have to come in this order: the form decides how the
// text bytes are read. The helper may be null, and the text then keeps the form it was created
// with.
bool Label::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t)
{
    ReadCell(stream);
    // Before BIFF8 the text is a byte string in the workbook's code page.
    if (helper && !helper->IsBiff8())
        m_pText->SetOlderLongForm(helper->GetusCodePage());
    if (!m_pText->ReadFromStream(stream))
        return false;
    // Sizing m_rest to what is left also discards bytes from an earlier read. When nothing is
    // left, the read counts as done without calling ReadDataEx.
    const uint32_t left = stream->GetBytesRemaining();
    m_rest.resize(left);
    return left == 0 || stream->ReadDataEx(m_rest.data(), 0, left, false);
}

// The 6 is for the shared cell fields; the rest follows the text and the kept bytes, in the order
// WriteToStream puts them out.
uint32_t Label::GetDataLength() const
{
    return 6 + m_pText->GetDataLength() + static_cast<uint32_t>(m_rest.size());
}

bool Label::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return WriteCell(stream) && m_pText->WriteToStream(stream)
        && XLSWrite::Bytes(stream, m_rest.data(), static_cast<uint32_t>(m_rest.size()));
}

std::u16string Label::GetText() const
{
    return m_pText->GetString();
}

void Label::DescribeFields(std::string& out) const
{
    XLSCellValue::DescribeFields(out);
    m_pText->DescribeFields(out);
}

namespace {

// The cells a multi-cell record holds: n from its length, and a colLast
// that never claims more cells than that. With no cells the record is
// empty whatever colLast says.
void ClampColLast(uint16_t colFirst, uint16_t& colLast, uint32_t n)
{
    // Going on with n at 0 would compute colFirst - 1, which for colFirst 0 wraps to 65535.
    if (n == 0)
        return;
    // Only a colLast that is too large or lies before colFirst is replaced. With colFirst 3 and
    // four cells, 9 becomes 6, while 5 is left alone.
    if (colLast < colFirst || uint32_t { colLast } - colFirst >= n)
        colLast = static_cast<uint16_t>(colFirst + n - 1);
}

} // namespace

Ref<MulRk> MulRk::Create(uint16_t rw, uint16_t colFirst, uint16_t colLast)
{
    Ref<MulRk> record = adoptRef(new MulRk());
    record->m_rw = rw;
    record->m_colFirst = colFirst;
    record->m_colLast = colLast;
    // The range includes both ends, so columns 2 to 4 make 3 cells. The count is 32 bits wide
    // because columns 0 to 65535 make 65536. A colLast before colFirst makes an empty record.
    uint32_t count = colLast >= colFirst ? uint32_t { colLast } - colFirst + 1 : 0;
    record->m_pIXFE.assign(count, 0);
    // Every cell gets an RKNumber of its own. Filling the vector with one shared object would let
    // a setter on one cell change them all.
    for (uint32_t i = 0; i < count; ++i)
        record->m_pValues.push_back(RKNumber::Create());
    return record;
}

// Replaces the earlier cells, so a record object can be read again.
bool MulRk::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length)
{
    m_pIXFE.clear();
    m_pValues.clear();
    m_rw = stream->ReadUShort();
    m_colFirst = stream->ReadUShort();
    // Six bytes go to rw, colFirst and colLast, and six to each cell (two of ixfe, four of RK
    // number). A length of 24 gives 3 cells; one below 6 gives none instead of wrapping.
    uint32_t n = length >= 6 ? (length - 6) / 6 : 0;
    n &= 0xFFFF;
    m_pIXFE.reserve(n);
    m_pValues.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        m_pIXFE.push_back(stream->ReadUShort());
        Ref<RKNumber> number = RKNumber::Create();
        number->ReadFromStream(stream);
        m_pValues.push_back(std::move(number));
    }
    // Can be read only now, as it stands after the last cell.
    m_colLast = stream->ReadUShort();
    ClampColLast(m_colFirst, m_colLast, n);
    return true;
}

bool MulRk::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    // The loop below indexes both vectors by one counter, so unequal sizes are refused before any
    // byte goes out.
    if (m_pValues.size() != m_pIXFE.size())
        return false;
    if (!XLSWrite::U16(stream, m_rw) || !XLSWrite::U16(stream, m_colFirst))
        return false;
    for (size_t i = 0; i < m_pIXFE.size(); ++i)
        if (!XLSWrite::U16(stream, m_pIXFE[i]) || !m_pValues[i]->WriteToStream(stream))
            return false;
    return XLSWrite::U16(stream, m_colLast);
}

// The index counts from colFirst, so 0 is the first cell. An index past the end is ignored, as in
// the other setters.
void MulRk::SetIXFE(uint32_t index, uint16_t ixfe)
{
    if (index < m_pIXFE.size())
        m_pIXFE[index] = ixfe;
}

// Stores the object handed in, not a copy of its bits; RK::CreateRKNumber copies them instead.
void MulRk::SetRKNumber(uint32_t index, Ref<RKNumber> number)
{
    if (index < m_pValues.size())
        m_pValues[index] = std::move(number);
}

double MulRk::GetValue(uint32_t index) const
{
    return index < m_pValues.size() ? m_pValues[index]->GetValue() : 0;
}

void MulRk::SetIntValue(uint32_t index, int32_t value)
{
    if (index < m_pValues.size())
        m_pValues[index]->SetIntValue(value);
}

void MulRk::SetDoubleValue(uint32_t index, double value)
{
    if (index < m_pValues.size())
        m_pValues[index]->SetDoubleValue(value);
}

void MulRk::Set2DecimalPlaceValue(uint32_t index, double value)
{
    if (index < m_pValues.size())
        m_pValues[index]->Set2DecimalPlaceValue(value);
}

void MulRk::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "rw", m_rw);
    XLSDescribe::Field(out, "colFirst", m_colFirst);
    XLSDescribe::Field(out, "colLast", m_colLast);
    out += " cells=[";
    for (size_t i = 0; i < m_pIXFE.size(); ++i) {
        if (i)
            out += ',';
        out += std::to_string(m_pIXFE[i]);
        out += ':';
        std::string value;
        XLSDescribe::Double(value, "v", m_pValues[i]->GetValue());
        // Cuts off the three characters of label that come before the number for the name v,
        // leaving entries like 15:2.5. A longer name would need a larger cut.
        out += value.substr(3);
    }
    out += ']';
}

Ref<MulBlank> MulBlank::Create(uint16_t rw, uint16_t colFirst, uint16_t colLast)
{
    Ref<MulBlank> record = adoptRef(new MulBlank());
    record->m_rw = rw;
    record->m_colFirst = colFirst;
    record->m_colLast = colLast;
    record->m_pRGIXFE.assign(colLast >= colFirst ? uint32_t { colLast } - colFirst + 1 : 0, 0);
    return record;
}

bool MulBlank::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length)
{
    m_pRGIXFE.clear();
    m_rw = stream->ReadUShort();
    m_colFirst = stream->ReadUShort();
    // As in MulRk, but a cell is only its two-byte ixfe: a length of 12 gives 3 cells.
    uint32_t n = (length >= 6 ? (length - 6) / 2 : 0) & 0xFFFF;
    m_pRGIXFE.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        m_pRGIXFE.push_back(stream->ReadUShort());
    m_colLast = stream->ReadUShort();
    ClampColLast(m_colFirst, m_colLast, n);
    return true;
}

// colLast goes last, after the cells, where ReadFromStream expects it.
bool MulBlank::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    if (!XLSWrite::U16(stream, m_rw) || !XLSWrite::U16(stream, m_colFirst))
        return false;
    for (uint16_t ixfe : m_pRGIXFE)
        if (!XLSWrite::U16(stream, ixfe))
            return false;
    return XLSWrite::U16(stream, m_colLast);
}

void MulBlank::SetRGIXFE(uint32_t index, uint16_t ixfe)
{
    if (index < m_pRGIXFE.size())
        m_pRGIXFE[index] = ixfe;
}

void MulBlank::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "rw", m_rw);
    XLSDescribe::Field(out, "colFirst", m_colFirst);
    XLSDescribe::Field(out, "colLast", m_colLast);
    out += " rgixfe=[";
    for (size_t i = 0; i < m_pRGIXFE.size(); ++i) {
        if (i)
            out += ',';
        out += std::to_string(m_pRGIXFE[i]);
    }
    out += ']';
}

} // namespace kelmo
