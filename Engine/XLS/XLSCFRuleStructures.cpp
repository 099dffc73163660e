/*
 * Reads, writes, measures and dumps the parts of conditional formatting rules: colours,
 * thresholds, data bars, filters, colour scales and icon sets, and the two operands a sort
 * condition uses. Larger structures hand the stream to their members in file order; a threshold
 * carries a formula and so varies in length, which means a member after it is found only by
 * reading it first. Lists go through shared templates, with their one-byte counts in the owner's
 * fixed head. Moves of cell references travel down the same nesting to the thresholds' formulas.
 * Unused and reserved fields are kept and written back.
 */
#include "Engine/XLS/XLSCFRuleStructures.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/XLS/XLSMoveCellReferences.h"

#include <cstring>

namespace kelmo {

namespace {

// Swaps the byte order: 0x11223344 becomes 0x44332211. Applied twice it gives the first value
// again, so the same function serves both getting and setting a colour.
uint32_t ReverseBytes(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
}

} // namespace

// Takes 4 + 4 + 8 = 16 bytes: type, value, tint. The value is kept as stored, whatever the type,
// and is turned round only when asked for as RGBA.
bool CFColor::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_xclrType = stream->ReadUInt();
    m_xclrValue = stream->ReadUInt();
    m_numTint = stream->ReadDouble();
    return true;
}

bool CFColor::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U32(stream, m_xclrType) && XLSWrite::U32(stream, m_xclrValue) && XLSWrite::F64(stream, m_numTint);
}

void CFColor::Copy(const XLSRecord& source)
{
    if (auto* color = DynamicCast<CFColor>(&source)) {
        m_xclrType = color->m_xclrType;
        m_xclrValue = color->m_xclrValue;
        m_numTint = color->m_numTint;
    }
}

bool CFColor::Match(const XLSRecord& other) const
{
    // A record of another class does not match. Comparing bits makes 0.0 and -0.0 different tints,
    // while a NaN matches a NaN of the same bits.
    auto* color = DynamicCast<CFColor>(&other);
    // The tint compares by its bits, as it is stored.
    return color && m_xclrType == color->m_xclrType && m_xclrValue == color->m_xclrValue
        && std::memcmp(&m_numTint, &color->m_numTint, sizeof m_numTint) == 0;
}

bool CFColor::GetRGBAColor(uint32_t& rgba) const
{
    // Other colour types do not hold their colour in the value itself, so the caller gets false
    // and rgba is left untouched.
    if (m_xclrType != kRGB)
        return false;
    // A stored 0xFF332211 is answered as 0x112233FF.
    rgba = ReverseBytes(m_xclrValue);
    return true;
}

void CFColor::SetRGBAColor(uint32_t rgba)
{
    // The type has to change with the value, or GetRGBAColor would still refuse it and the value
    // would be read under the old type. The tint stays as it was.
    m_xclrType = kRGB;
    m_xclrValue = ReverseBytes(rgba);
}

void CFColor::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "xclrType", m_xclrType);
    XLSDescribe::Hex(out, "xclrValue", m_xclrValue);
    XLSDescribe::Double(out, "numTint", m_numTint);
}

// ---- Thresholds ----

bool CFVO::ReadFromStream(BaseBinaryInputStream* stream)
{
    // The type and the formula are read before HasNumber is asked, so its answer rests on this
    // threshold's data and not on what the object held before. Without a number, m_numValue keeps
    // its earlier value, which is then neither written nor shown.
    m_cfvoType = stream->ReadByte();
    if (!m_pFmla->ReadFromStreamWithCCE(stream))
        return false;
    if (HasNumber())
        m_numValue = stream->ReadDouble();
    return !stream->HasReadFailed();
}

bool CFVO::WriteToStream(BaseBinaryOutputStream* stream)
{
    // The number is written under the same test the reader uses; writing it at other times would
    // shift everything after this threshold by 8 bytes.
    return XLSWrite::U8(stream, m_cfvoType) && m_pFmla->WriteToStreamWithCCE(stream)
        && (!HasNumber() || XLSWrite::F64(stream, m_numValue));
}

uint32_t CFVO::GetDataLength() const
{
    // One byte for the type, the formula with its length field, and 8 for a number: a formula part
    // of 2 bytes gives 1 + 2 + 8 = 11 with a number and 3 without.
    return 1 + m_pFmla->GetLengthWithCCE() + (HasNumber() ? 8 : 0);
}

bool CFVO::MoveReferences(XLSMoveCellReferences& move, uint16_t col, uint16_t row)
{
    // The formula is the only part that can refer to cells; col and row are passed on to it
    // unchanged.
    m_pFmla->MoveReferences(move, col, row);
    return true;
}

void CFVO::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "cfvoType", m_cfvoType);
    XLSDescribe::Field(out, "fmla.cce", m_pFmla->GetCCE());
    if (HasNumber())
        XLSDescribe::Double(out, "numValue", m_numValue);
}

// ---- Data bars and filters ----

bool CFDatabar::ReadFromStream(BaseBinaryInputStream* stream)
{
    // The fixed head is 2 + 1 + 1 + 1 + 1 = 6 bytes, followed by the 16 of the colour and then the
    // two thresholds.
    m_unused = stream->ReadUShort();
    m_reserved1 = stream->ReadByte();
    m_reserved2 = stream->ReadByte();
    m_iPercentMin = stream->ReadByte();
    m_iPercentMax = stream->ReadByte();
    // The order of the operands matters, as each read starts where the last one ended; the first
    // that answers false stops the rest.
    return m_color->ReadFromStream(stream) && m_cfvoDB1->ReadFromStream(stream) && m_cfvoDB2->ReadFromStream(stream);
}

bool CFDatabar::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, m_unused) && XLSWrite::U8(stream, m_reserved1) && XLSWrite::U8(stream, m_reserved2)
        && XLSWrite::U8(stream, m_iPercentMin) && XLSWrite::U8(stream, m_iPercentMax) && m_color->WriteToStream(stream)
        && m_cfvoDB1->WriteToStream(stream) && m_cfvoDB2->WriteToStream(stream);
}

bool CFDatabar::MoveReferences(XLSMoveCellReferences& move, uint16_t col, uint16_t row)
{
    // Both thresholds have formulas of their own and are moved with the same col and row; the
    // colour has no references.
    m_cfvoDB1->MoveReferences(move, col, row);
    m_cfvoDB2->MoveReferences(move, col, row);
    return true;
}

void CFDatabar::DescribeFields(std::string& out) const
{
    XLSDescribe::Hex(out, "reserved2", m_reserved2);
    XLSDescribe::Field(out, "iPercentMin", m_iPercentMin);
    XLSDescribe::Field(out, "iPercentMax", m_iPercentMax);
    XLSDescribe::Nested(out, "color", m_color.get());
    XLSDescribe::Nested(out, "cfvoDB1", m_cfvoDB1.get());
    XLSDescribe::Nested(out, "cfvoDB2", m_cfvoDB2.get());
}

bool CFFilter::ReadFromStream(BaseBinaryInputStream* stream)
{
    // Six bytes in all. cbFilter is stored and written back as read; it does not limit the reads
    // here.
    m_cbFilter = stream->ReadUShort();
    m_reserved1 = stream->ReadByte();
    m_reserved2 = stream->ReadByte();
    m_iParam = stream->ReadUShort();
    return !stream->HasReadFailed();
}

bool CFFilter::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, m_cbFilter) && XLSWrite::U8(stream, m_reserved1) && XLSWrite::U8(stream, m_reserved2)
        && XLSWrite::U16(stream, m_iParam);
}

void CFFilter::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "cbFilter", m_cbFilter);
    XLSDescribe::Hex(out, "reserved2", m_reserved2);
    XLSDescribe::Field(out, "iParam", m_iParam);
}

// ---- Colour scales ----

bool CFGradientInterpItem::ReadFromStream(BaseBinaryInputStream* stream)
{
    // The threshold comes first and varies in length, so the number's place is known only once it
    // has been read.
    if (!m_cfvoInterp->ReadFromStream(stream))
        return false;
    m_numDomain = stream->ReadDouble();
    return !stream->HasReadFailed();
}

bool CFGradientInterpItem::WriteToStream(BaseBinaryOutputStream* stream)
{
    return m_cfvoInterp->WriteToStream(stream) && XLSWrite::F64(stream, m_numDomain);
}

void CFGradientInterpItem::DescribeFields(std::string& out) const
{
    XLSDescribe::Nested(out, "cfvoInterp", m_cfvoInterp.get());
    XLSDescribe::Double(out, "numDomain", m_numDomain);
}

bool CFGradientItem::ReadFromStream(BaseBinaryInputStream* stream)
{
    // Here the number comes before the colour, the other way round from the interpolation item; 8
    // + 16 = 24 bytes.
    m_numGrange = stream->ReadDouble();
    return m_color->ReadFromStream(stream);
}

bool CFGradientItem::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::F64(stream, m_numGrange) && m_color->WriteToStream(stream);
}

void CFGradientItem::DescribeFields(std::string& out) const
{
    XLSDescribe::Double(out, "numGrange", m_numGrange);
    XLSDescribe::Nested(out, "color", m_color.get());
}

namespace {

// count items of T read in turn; one that fails ends the list (the items
// before it stay). Counts are single bytes, so at most 255 items are made.
template <typename T> bool ReadItems(BaseBinaryInputStream* stream, uint32_t count, std::vector<Ref<T>>& items)
{
    for (uint32_t i = 0; i < count; ++i) {
        Ref<T> item = T::Create();
        if (!item->ReadFromStream(stream))
            return false;
        // Added only after a full read, so the list holds no half-read item.
        items.push_back(std::move(item));
    }
    return true;
}

// Writes the items alone: the caller has to have written their count in its head already, since
// other fields stand between the two.
template <typename T> bool WriteItems(BaseBinaryOutputStream* stream, const std::vector<Ref<T>>& items)
{
    for (auto& item : items)
        if (!item->WriteToStream(stream))
            return false;
    return true;
}

// Added up item by item, because formulas can make items of one list differ in length.
template <typename T> uint32_t ItemsLength(const std::vector<Ref<T>>& items)
{
    uint32_t length = 0;
    for (auto& item : items)
        length += item->GetDataLength();
    return length;
}

} // namespace

bool CFGradient::ReadFromStream(BaseBinaryInputStream* stream)
{
    // ReadItems appends, so without clearing a second read would add to the old items, and the
    // counts written later would cover both.
    m_rgInterp.clear();
    m_rgCurve.clear();
    m_unused = stream->ReadUShort();
    m_reserved1 = stream->ReadByte();
    // Both counts stand in the head, before reserved2 and before either list, so they are held
    // here until the lists are reached.
    const uint8_t interp = stream->ReadByte();
    const uint8_t curve = stream->ReadByte();
    m_reserved2 = stream->ReadByte();
    // The whole interpolation list precedes the curve list; if it fails, the curve list stays
    // empty.
    return ReadItems(stream, interp, m_rgInterp) && ReadItems(stream, curve, m_rgCurve);
}

bool CFGradient::WriteToStream(BaseBinaryOutputStream* stream)
{
    // The counts are taken from the lists, so adding or removing an item needs no other update.
    // Each count is a single byte, so a list may hold at most 255 items.
    return XLSWrite::U16(stream, m_unused) && XLSWrite::U8(stream, m_reserved1)
        && XLSWrite::U8(stream, static_cast<uint8_t>(m_rgInterp.size()))
        && XLSWrite::U8(stream, static_cast<uint8_t>(m_rgCurve.size())) && XLSWrite::U8(stream, m_reserved2)
        && WriteItems(stream, m_rgInterp) && WriteItems(stream, m_rgCurve);
}

uint32_t CFGradient::GetDataLength() const
{
    // The head is 2 + 1 + 1 + 1 + 1 = 6 bytes, which is also the whole length when both lists are
    // empty.
    return 6 + ItemsLength(m_rgInterp) + ItemsLength(m_rgCurve);
}

bool CFGradient::MoveReferences(XLSMoveCellReferences& move, uint16_t col, uint16_t row)
{
    // Curve items hold only a number and a colour, so there is nothing in them to move.
    for (auto& item : m_rgInterp)
        item->MoveReferences(move, col, row);
    return true;
}

void CFGradient::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "cInterpCurve", m_rgInterp.size());
    XLSDescribe::Field(out, "cGradientCurve", m_rgCurve.size());
    for (size_t i = 0; i < m_rgInterp.size(); ++i)
        XLSDescribe::Nested(out, ("rgInterp" + std::to_string(i)).c_str(), m_rgInterp[i].get());
    for (size_t i = 0; i < m_rgCurve.size(); ++i)
        XLSDescribe::Nested(out, ("rgCurve" + std::to_string(i)).c_str(), m_rgCurve[i].get());
}

// ---- Icon sets ----

bool CFMStateItem::ReadFromStream(BaseBinaryInputStream* stream)
{
    if (!m_cfvo->ReadFromStream(stream))
        return false;
    // Any nonzero byte counts as true and is written back as 1, so a stored 2 returns to the file
    // as 1.
    m_fEqual = stream->ReadByte() != 0;
    m_unused = stream->ReadUInt();
    return !stream->HasReadFailed();
}

bool CFMStateItem::WriteToStream(BaseBinaryOutputStream* stream)
{
    return m_cfvo->WriteToStream(stream) && XLSWrite::U8(stream, m_fEqual ? 1 : 0) && XLSWrite::U32(stream, m_unused);
}

void CFMStateItem::DescribeFields(std::string& out) const
{
    XLSDescribe::Nested(out, "cfvo", m_cfvo.get());
    XLSDescribe::Field(out, "fEqual", m_fEqual);
}

bool CFMultistate::ReadFromStream(BaseBinaryInputStream* stream)
{
    // Emptied for the same reason as the lists of a colour scale: the items read below are
    // appended.
    m_rgStates.clear();
    m_unused = stream->ReadUShort();
    m_reserved1 = stream->ReadByte();
    // The count is kept aside while the icon set and the last reserved byte are read, since the
    // states follow them.
    const uint8_t states = stream->ReadByte();
    m_iIconSet = stream->ReadByte();
    m_reserved2 = stream->ReadByte();
    return ReadItems(stream, states, m_rgStates);
}

bool CFMultistate::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, m_unused) && XLSWrite::U8(stream, m_reserved1)
        && XLSWrite::U8(stream, static_cast<uint8_t>(m_rgStates.size())) && XLSWrite::U8(stream, m_iIconSet)
        && XLSWrite::U8(stream, m_reserved2) && WriteItems(stream, m_rgStates);
}

uint32_t CFMultistate::GetDataLength() const
{
    // A state is its threshold plus 1 + 4 bytes, so three states with 11-byte thresholds make 6 +
    // 3 * 16 = 54.
    return 6 + ItemsLength(m_rgStates);
}

bool CFMultistate::MoveReferences(XLSMoveCellReferences& move, uint16_t col, uint16_t row)
{
    // Each state has a threshold of its own, and so a formula that may need moving.
    for (auto& item : m_rgStates)
        item->MoveReferences(move, col, row);
    return true;
}

void CFMultistate::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "cStates", m_rgStates.size());
    XLSDescribe::Field(out, "iIconSet", m_iIconSet);
    XLSDescribe::Hex(out, "reserved2", m_reserved2);
    for (size_t i = 0; i < m_rgStates.size(); ++i)
        XLSDescribe::Nested(out, ("rgStates" + std::to_string(i)).c_str(), m_rgStates[i].get());
}

// ---- Sort criteria ----

bool CFFlag::ReadFromStream(BaseBinaryInputStream* stream)
{
    // Two 32-bit words; SortCond12 counts this structure as 8 bytes, so a field added here has to
    // be counted there too.
    m_iIconSet = stream->ReadInt();
    m_iIcon = stream->ReadUInt();
    return !stream->HasReadFailed();
}

bool CFFlag::WriteToStream(BaseBinaryOutputStream* stream)
{
    // The icon set is signed, and the cast keeps its bits: -1 is written as 0xFFFFFFFF and read
    // back as -1.
    return XLSWrite::U32(stream, static_cast<uint32_t>(m_iIconSet)) && XLSWrite::U32(stream, m_iIcon);
}

void CFFlag::DescribeFields(std::string& out) const
{
    XLSDescribe::Signed(out, "iIconSet", m_iIconSet);
    XLSDescribe::Field(out, "iIcon", m_iIcon);
}

// The same 8 bytes as a CFFlag, so a sort condition's count stands at the same place whichever of
// the two it holds.
bool CondDataValue::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_condDataValue = stream->ReadUInt();
    m_reserved = stream->ReadUInt();
    return !stream->HasReadFailed();
}

bool CondDataValue::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U32(stream, m_condDataValue) && XLSWrite::U32(stream, m_reserved);
}

void CondDataValue::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "condDataValue", m_condDataValue);
    XLSDescribe::Field(out, "reserved", m_reserved);
}

} // namespace kelmo
