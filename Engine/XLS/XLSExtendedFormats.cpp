/*
 * Reads, writes, copies, compares and describes the extended formatting that BIFF8 adds to XF
 * records: full colours, gradients, font schemes and indents. XFExt is the record and XFExtNoFRT a
 * nested form of it; both hold a list of ExtProp, each with a type, a size and a value chosen by
 * that type. Reading checks counts and sizes against the bytes left and keeps bytes it does not
 * interpret, so that writing can put them back. Copies are deep, so a copy can be changed without
 * touching its source. Counts and sizes are stored as read and written as stored, so code that
 * changes a list or value must keep them in step.
 */
#include "Engine/XLS/XLSExtendedFormats.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"

#include <cmath>
#include <cstring>

namespace kelmo {

namespace {

// Compares stored bits, not numeric values: 0.0 and -0.0 differ, while a NaN equals a NaN with the
// same bits. A plain == would decide both the other way.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The bytes left are checked before the buffer grows, so a count too large for the data fails
// without a large allocation. A count of 0 succeeds with an empty buffer and leaves the stream
// alone.
bool ReadBytes(BaseBinaryInputStream* stream, uint32_t count, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (count == 0)
        return true;
    if (stream->GetBytesRemaining() < count)
        return false;
    bytes.resize(count);
    return stream->ReadDataEx(bytes.data(), 0, count, false);
}

// count properties read in turn; each has at least its head, so a count
// the data cannot hold fails before any property is made.
bool ReadProperties(BaseBinaryInputStream* stream, uint32_t count, std::vector<Ref<ExtProp>>& properties)
{
    // The list is emptied first, so a failed read never leaves old properties; those read before
    // the failure do remain.
    properties.clear();
    if (count * 4 > stream->GetBytesRemaining())
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        Ref<ExtProp> property = ExtProp::Create();
        if (!property->ReadFromStream(stream))
            return false;
        properties.push_back(std::move(property));
    }
    return true;
}

// Copying the vector itself would only copy the references, and both owners would then share and
// change the same properties.
std::vector<Ref<ExtProp>> CopyProperties(const std::vector<Ref<ExtProp>>& source)
{
    std::vector<Ref<ExtProp>> copies;
    for (auto& property : source) {
        Ref<ExtProp> copy = ExtProp::Create();
        copy->Copy(*property);
        copies.push_back(std::move(copy));
    }
    return copies;
}

// 0x11223344 becomes 0x44332211. MatchColor uses it to turn a colour with red in the top byte into
// the stored value, which has red in the lowest.
uint32_t ReverseBytes(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
}

} // namespace

// Takes 16 bytes in fixed order: type 2, tint 2, value 4 and 8 unused. The unused bytes are kept
// only so that WriteToStream can return them; Copy and Match leave them out.
bool FullColorExt::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_xclrType = stream->ReadUShort();
    m_nTintShade = stream->ReadShort();
    m_xclrValue = stream->ReadUInt();
    m_unused = stream->ReadULongLong();
    return true;
}

bool FullColorExt::WriteToStream(BaseBinaryOutputStream* stream)
{
    // The 64-bit field goes out as two 32-bit halves, low half first, which gives the same eight
    // bytes that ReadULongLong took in.
    return XLSWrite::U16(stream, m_xclrType) && XLSWrite::U16(stream, static_cast<uint16_t>(m_nTintShade))
        && XLSWrite::U32(stream, m_xclrValue) && XLSWrite::U32(stream, static_cast<uint32_t>(m_unused))
        && XLSWrite::U32(stream, static_cast<uint32_t>(m_unused >> 32));
}

// A source of another type leaves this colour unchanged; the cast gives null and nothing is
// assigned.
void FullColorExt::Copy(const XLSRecord& source)
{
    if (auto* color = DynamicCast<FullColorExt>(&source)) {
        m_xclrType = color->m_xclrType;
        m_nTintShade = color->m_nTintShade;
        m_xclrValue = color->m_xclrValue;
    }
}

bool FullColorExt::Match(const XLSRecord& other) const
{
    auto* color = DynamicCast<FullColorExt>(&other);
    return color && color->m_xclrType == m_xclrType && color->m_nTintShade == m_nTintShade
        && color->m_xclrValue == m_xclrValue;
}

void FullColorExt::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "xclrType", m_xclrType);
    // The tint can be negative, so it is described as a signed number.
    XLSDescribe::Signed(out, "nTintShade", m_nTintShade);
    XLSDescribe::Hex(out, "xclrValue", m_xclrValue);
}

// A 32-bit type comes first, then the doubles in array order; WriteToStream must follow the same
// order.
bool XFPropGradient::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_type = stream->ReadUInt();
    for (double& number : m_num)
        number = stream->ReadDouble();
    return true;
}

bool XFPropGradient::WriteToStream(BaseBinaryOutputStream* stream)
{
    if (!XLSWrite::U32(stream, m_type))
        return false;
    for (double number : m_num)
        if (!XLSWrite::F64(stream, number))
            return false;
    return true;
}

void XFPropGradient::Copy(const XLSRecord& source)
{
    if (auto* gradient = DynamicCast<XFPropGradient>(&source)) {
        m_type = gradient->m_type;
        // Copied byte by byte, so a copy also passes the memcmp in Match, even with a NaN or a
        // negative zero.
        std::memcpy(m_num, gradient->m_num, sizeof m_num);
    }
}

bool XFPropGradient::Match(const XLSRecord& other) const
{
    auto* gradient = DynamicCast<XFPropGradient>(&other);
    return gradient && gradient->m_type == m_type && std::memcmp(gradient->m_num, m_num, sizeof m_num) == 0;
}

void XFPropGradient::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "type", m_type);
    XLSDescribe::Double(out, "numDegree", m_num[0]);
}

// Reads 2 + 4 + 8 + 8 = 22 bytes, the stop size XFExtGradient uses for its limit and its length. A
// change of layout must change those too.
bool GradStop::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_xclrType = stream->ReadUShort();
    m_xclrValue = stream->ReadUInt();
    m_numPosition = stream->ReadDouble();
    m_numTint = stream->ReadDouble();
    return true;
}

bool GradStop::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, m_xclrType) && XLSWrite::U32(stream, m_xclrValue)
        && XLSWrite::F64(stream, m_numPosition) && XLSWrite::F64(stream, m_numTint);
}

void GradStop::Copy(const XLSRecord& source)
{
    if (auto* stop = DynamicCast<GradStop>(&source)) {
        m_xclrType = stop->m_xclrType;
        m_xclrValue = stop->m_xclrValue;
        m_numPosition = stop->m_numPosition;
        m_numTint = stop->m_numTint;
    }
}

// Position and tint are compared by bits, so two stops match only if their doubles would be
// written identically.
bool GradStop::Match(const XLSRecord& other) const
{
    auto* stop = DynamicCast<GradStop>(&other);
    return stop && stop->m_xclrType == m_xclrType && stop->m_xclrValue == m_xclrValue
        && SameBits(stop->m_numPosition, m_numPosition) && SameBits(stop->m_numTint, m_numTint);
}

void GradStop::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "xclrType", m_xclrType);
    XLSDescribe::Hex(out, "xclrValue", m_xclrValue);
    XLSDescribe::Double(out, "numPosition", m_numPosition);
    XLSDescribe::Double(out, "numTint", m_numTint);
}

// The fixed gradient part comes first, then the stop count, then the stops.
bool XFExtGradient::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_rgGradStops.clear();
    if (!m_gradient->ReadFromStream(stream))
        return false;
    m_cGradStops = stream->ReadUInt();
    // The product is made in 64 bits: 200,000,000 stops need 4,400,000,000 bytes, which in 32 bits
    // would wrap to 105,032,704 and could pass. The test stands before reserve so that memory is
    // asked for only when the data can hold the stops.
    if (uint64_t { m_cGradStops } * 22 > stream->GetBytesRemaining())
        return false;
    m_rgGradStops.reserve(m_cGradStops);
    for (uint32_t i = 0; i < m_cGradStops; ++i) {
        Ref<GradStop> stop = GradStop::Create();
        if (!stop->ReadFromStream(stream))
            return false;
        m_rgGradStops.push_back(std::move(stop));
    }
    return true;
}

// The stored count is written, not the size of the list, so the two must agree or a reader would
// lose its place.
bool XFExtGradient::WriteToStream(BaseBinaryOutputStream* stream)
{
    if (!m_gradient->WriteToStream(stream) || !XLSWrite::U32(stream, m_cGradStops))
        return false;
    for (auto& stop : m_rgGradStops)
        if (!stop->WriteToStream(stream))
            return false;
    return true;
}

// The 4 is the stop count's field. Three stops add 66 bytes to it and to the fixed part.
uint32_t XFExtGradient::GetDataLength() const
{
    return m_gradient->GetDataLength() + 4 + 22 * static_cast<uint32_t>(m_rgGradStops.size());
}

void XFExtGradient::Copy(const XLSRecord& source)
{
    if (auto* gradient = DynamicCast<XFExtGradient>(&source)) {
        m_gradient->Copy(*gradient->m_gradient);
        m_cGradStops = gradient->m_cGradStops;
        m_rgGradStops.clear();
        for (auto& stop : gradient->m_rgGradStops) {
            // Each stop is made anew, so the two gradients share none.
            Ref<GradStop> copy = GradStop::Create();
            copy->Copy(*stop);
            m_rgGradStops.push_back(std::move(copy));
        }
    }
}

// Order does not matter: after the counts agree, each stop of the other gradient is looked for
// anywhere in this one, so stops A, B match B, A.
bool XFExtGradient::Match(const XLSRecord& other) const
{
    auto* gradient = DynamicCast<XFExtGradient>(&other);
    if (!gradient || !m_gradient->Match(*gradient->m_gradient) || gradient->m_cGradStops != m_cGradStops)
        return false;
    for (auto& stop : gradient->m_rgGradStops) {
        bool found = false;
        for (auto& mine : m_rgGradStops)
            found = found || mine->Match(*stop);
        if (!found)
            return false;
    }
    return true;
}

void XFExtGradient::DescribeFields(std::string& out) const
{
    XLSDescribe::Nested(out, "gradient", m_gradient.get());
    XLSDescribe::Field(out, "cGradStops", m_cGradStops);
}

bool ExtProp::ReadFromStream(BaseBinaryInputStream* stream)
{
    // Drops the value and the extra bytes of an earlier read, since the new type may have neither.
    m_extPropData = nullptr;
    m_extra.clear();
    m_extType = stream->ReadUShort();
    m_cb = stream->ReadUShort();
    // The property's size bounds it within the body; a size below the
    // head's 4 bytes holds nothing past the head.
    uint32_t size = m_cb < 4 ? 0 : m_cb - 4u;
    if (size > stream->GetBytesRemaining())
        return false;
    // Taken after the 4-byte head, so that the difference further down counts only the bytes of
    // the value.
    uint32_t start = stream->GetOffset();
    // The type decides the value's form: colours and gradients get an object, font scheme and
    // indent share one integer, and other types read nothing here.
    if (IsColorType(m_extType) || m_extType == kGradient) {
        RefPtr<XLSStructure> value;
        if (m_extType == kGradient)
            value = XFExtGradient::Create();
        else
            value = FullColorExt::Create();
        if (!value->ReadFromStream(stream))
            return false;
        // Stored only after a full read, so a failed one leaves the property without a value
        // object.
        m_extPropData = std::move(value);
    } else if (m_extType == kFontScheme) {
        m_extProp2ByteInt = stream->ReadByte();
    } else if (m_extType == kIndent) {
        m_extProp2ByteInt = stream->ReadUShort();
    }
    // What the value did not use is kept. A colour with a size field of 24 has 20 bytes after the
    // head, uses 16 and leaves 4 in m_extra; a property of unknown type keeps its whole body
    // there.
    uint32_t consumed = stream->GetOffset() - start;
    return consumed >= size || ReadBytes(stream, size - consumed, m_extra);
}

// Writes the head, then whichever form of value the type has, then the extra bytes. The size is
// the stored one and is not worked out again, so it has to fit the value held.
bool ExtProp::WriteToStream(BaseBinaryOutputStream* stream)
{
    if (!XLSWrite::U16(stream, static_cast<uint16_t>(m_extType)) || !XLSWrite::U16(stream, m_cb))
        return false;
    bool written = true;
    if (m_extPropData)
        written = m_extPropData->WriteToStream(stream);
    else if (m_extType == kFontScheme)
        written = XLSWrite::U8(stream, static_cast<uint8_t>(m_extProp2ByteInt));
    else if (m_extType == kIndent)
        written = XLSWrite::U16(stream, m_extProp2ByteInt);
    return written && XLSWrite::Bytes(stream, m_extra.data(), static_cast<uint32_t>(m_extra.size()));
}

// The 4 is the head. Without extra bytes a font scheme takes 4 + 1 = 5 and an indent 4 + 2 = 6.
// The choices follow those in WriteToStream and must change with them.
uint32_t ExtProp::GetDataLength() const
{
    uint32_t value = m_extPropData ? m_extPropData->GetDataLength()
        : m_extType == kFontScheme ? 1
        : m_extType == kIndent     ? 2
                                   : 0;
    return 4 + value + static_cast<uint32_t>(m_extra.size());
}

void ExtProp::Copy(const XLSRecord& source)
{
    auto* property = DynamicCast<ExtProp>(&source);
    if (!property)
        return;
    m_extType = property->m_extType;
    m_cb = property->m_cb;
    m_extProp2ByteInt = property->m_extProp2ByteInt;
    m_extra = property->m_extra;
    // The value is cloned because its concrete class depends on the type; the cast brings the
    // clone back to the structure type this member holds.
    m_extPropData = property->m_extPropData ? DynamicCast<XLSStructure>(property->m_extPropData->Clone()) : nullptr;
}

bool ExtProp::Match(const XLSRecord& other) const
{
    auto* property = DynamicCast<ExtProp>(&other);
    if (!property || property->m_extType != m_extType || property->m_cb != m_cb || property->m_extra != m_extra)
        return false;
    // These two types keep their value in the integer and have no object, so they are decided
    // before the comparison of objects, which needs one on both sides.
    if (m_extType == kFontScheme || m_extType == kIndent)
        return property->m_extProp2ByteInt == m_extProp2ByteInt;
    return m_extPropData && property->m_extPropData && m_extPropData->Match(*property->m_extPropData);
}

void ExtProp::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "extType", static_cast<uint32_t>(m_extType));
    XLSDescribe::Field(out, "cb", m_cb);
    if (m_extPropData)
        XLSDescribe::Nested(out, "value", m_extPropData.get());
    else if (m_extType == kFontScheme || m_extType == kIndent)
        XLSDescribe::Field(out, "value", m_extProp2ByteInt);
    if (!m_extra.empty())
        XLSDescribe::Field(out, "extra.length", m_extra.size());
}

// The body is taken to end where the stream ends; the length argument is not used.
bool XFExt::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    m_rgExt.clear();
    m_rest.clear();
    if (!m_frtHeader->ReadFromStream(stream))
        return false;
    // This word and the one after the XF index are dropped, and WriteToStream puts zeros in their
    // places. They still have to be read to reach the index and the count.
    stream->ReadUShort();
    m_wXFIndex = stream->ReadUShort();
    stream->ReadUShort();
    m_wCexts = stream->ReadUShort();
    if (!ReadProperties(stream, m_wCexts, m_rgExt))
        return false;
    // Bytes behind the last counted property are kept and written back at the end of the record.
    return ReadBytes(stream, stream->GetBytesRemaining(), m_rest);
}

uint32_t XFExt::GetDataLength() const
{
    // The 8 covers four words after the header: a zero, the XF index, another zero and the
    // property count.
    uint32_t length = m_frtHeader->GetDataLength() + 8 + static_cast<uint32_t>(m_rest.size());
    for (auto& property : m_rgExt)
        length += property->GetDataLength();
    return length;
}

bool XFExt::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    if (!m_frtHeader->WriteToStream(stream) || !XLSWrite::U16(stream, 0) || !XLSWrite::U16(stream, m_wXFIndex)
        || !XLSWrite::U16(stream, 0) || !XLSWrite::U16(stream, m_wCexts))
        return false;
    for (auto& property : m_rgExt)
        if (!property->WriteToStream(stream))
            return false;
    return XLSWrite::Bytes(stream, m_rest.data(), static_cast<uint32_t>(m_rest.size()));
}

void XFExt::Copy(const XLSRecord& source)
{
    auto* ext = DynamicCast<XFExt>(&source);
    if (!ext)
        return;
    m_frtHeader->Copy(*ext->m_frtHeader);
    m_wXFIndex = ext->m_wXFIndex;
    m_wCexts = ext->m_wCexts;
    m_rest = ext->m_rest;
    // The properties are copied one by one, so changing the copy's formatting leaves the source
    // record as it was.
    m_rgExt = CopyProperties(ext->m_rgExt);
}

// With ignoreIndex two records for different XFs can match on their formatting alone. Once the
// counts agree, the properties may stand in any order; the trailing bytes take no part.
bool XFExt::MatchExt(const XLSRecord& other, bool ignoreIndex) const
{
    auto* ext = DynamicCast<XFExt>(&other);
    if (!ext || !m_frtHeader->Match(*ext->m_frtHeader) || (!ignoreIndex && ext->m_wXFIndex != m_wXFIndex)
        || ext->m_wCexts != m_wCexts)
        return false;
    for (auto& property : m_rgExt) {
        bool found = false;
        for (auto& theirs : ext->m_rgExt)
            found = found || property->Match(*theirs);
        if (!found)
            return false;
    }
    return true;
}

// Asks whether the other record is what this one would become if its extType property were set to
// the plain colour rgba. Neither record is changed, so an existing match can be found without
// building the new one first.
bool XFExt::MatchColor(const XLSRecord& other, int32_t extType, uint32_t rgba) const
{
    auto* ext = DynamicCast<XFExt>(&other);
    if (!ext || !m_frtHeader->Match(*ext->m_frtHeader))
        return false;
    // Setting the foreground colour displaces type 6 as well as the old foreground colour, so
    // neither of them is expected in the other record.
    auto replaced = [&](const ExtProp& property) {
        return property.GetextType() == extType || (extType == ExtProp::kForeColor && property.GetextType() == 6);
    };
    int32_t count = 0;
    for (auto& property : m_rgExt)
        count += replaced(*property) ? 1 : 0;
    // The displaced properties go and one colour comes. From 3 properties with one displaced, 3 -
    // 1 + 1 = 3 are expected; with none displaced, 4.
    if (int32_t { ext->m_wCexts } != int32_t { m_wCexts } - count + 1)
        return false;
    // 0xFF8000FF becomes 0xFF0080FF, the form in which a colour's value is stored.
    uint32_t value = ReverseBytes(rgba);
    for (auto& theirs : ext->m_rgExt) {
        FullColorExt* color = theirs->GetColor();
        // A candidate must be of the wanted type, hold a colour object, have colour type 2 and no
        // tint, and carry this value. GetColor can give null, so that is tested before the colour
        // is used.
        if (theirs->GetextType() != extType || !color || color->GetxclrType() != 2 || color->GetnTintShade() != 0
            || color->GetxclrValue() != value)
            continue;
        for (auto& property : m_rgExt) {
            // Displaced properties are skipped; all the others must still be present in the other
            // record, in any order.
            if (replaced(*property))
                continue;
            bool found = false;
            for (auto& candidate : ext->m_rgExt)
                found = found || property->Match(*candidate);
            if (!found)
                return false;
        }
        return true;
    }
    return false;
}

// Gives the first property of that type, or null. The record still owns it, so the pointer must
// not be kept once the list is cleared or read again.
ExtProp* XFExt::FindProperty(int32_t extType) const
{
    for (auto& property : m_rgExt)
        if (property->GetextType() == extType)
            return property.get();
    return nullptr;
}

// Returns red in the top byte, then green, blue and a full alpha of 0xFF. Index 4 without tint is
// 79, 129, 189 and gives 0x4F81BDFF; an index of 12 or more starts from black.
uint32_t XFExt::GetThemeColor(uint32_t themeIndex, int32_t tint)
{
    // The default theme: light 1, dark 1, light 2, dark 2, six accents,
    // then the hyperlink and followed-hyperlink colours.
    static const uint8_t kTheme[12][3]
        = { { 255, 255, 255 }, { 0, 0, 0 }, { 238, 236, 225 }, { 31, 73, 125 }, { 79, 129, 189 }, { 192, 80, 77 },
              { 155, 187, 89 }, { 128, 100, 162 }, { 75, 172, 198 }, { 247, 150, 70 }, { 0, 0, 255 }, { 128, 0, 128 } };
    static const uint8_t kBlack[3] = { 0, 0, 0 };
    const uint8_t* base = themeIndex < 12 ? kTheme[themeIndex] : kBlack;
    uint32_t rgba = 0xFF;
    for (int i = 0; i < 3; ++i) {
        // A positive tint moves the channel towards 255, a negative one towards 0, as a share of
        // 32767 with the fraction cut off. With 16384, 79 gains 88 of the 176 left and becomes
        // 167; with -16384, 129 loses 64 and becomes 65.
        int32_t c = base[i];
        if (tint > 0)
            c += static_cast<int32_t>(std::trunc(tint / 32767.0 * (255 - c)));
        else if (tint < 0)
            c -= static_cast<int32_t>(std::trunc(-tint / 32767.0 * c));
        // A tint beyond 32767 either way can overshoot, and an unclamped channel would spill into
        // its neighbours when shifted.
        c = c < 0 ? 0 : c > 255 ? 255 : c;
        rgba |= static_cast<uint32_t>(c) << (24 - 8 * i);
    }
    return rgba;
}

void XFExt::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "wXFIndex", m_wXFIndex);
    XLSDescribe::Field(out, "wCexts", m_wCexts);
    // The position goes into the name, as in rgExt0 and rgExt1, to keep the properties apart in
    // the text.
    for (size_t i = 0; i < m_rgExt.size(); ++i)
        XLSDescribe::Nested(out, ("rgExt" + std::to_string(i)).c_str(), m_rgExt[i].get());
}

bool XFExtNoFRT::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_rgExt.clear();
    // Passes over three words that WriteToStream always fills with 0, 0xFFFF and 0; the property
    // count follows them.
    stream->Skip(6);
    m_cexts = stream->ReadUShort();
    return ReadProperties(stream, m_cexts, m_rgExt);
}

bool XFExtNoFRT::WriteToStream(BaseBinaryOutputStream* stream)
{
    if (!XLSWrite::U16(stream, 0) || !XLSWrite::U16(stream, 0xFFFF) || !XLSWrite::U16(stream, 0)
        || !XLSWrite::U16(stream, m_cexts))
        return false;
    for (auto& property : m_rgExt)
        if (!property->WriteToStream(stream))
            return false;
    return true;
}

uint32_t XFExtNoFRT::GetDataLength() const
{
    // Three fixed words and the count make 8 bytes, even when there are no properties.
    uint32_t length = 8;
    for (auto& property : m_rgExt)
        length += property->GetDataLength();
    return length;
}

void XFExtNoFRT::Copy(const XLSRecord& source)
{
    auto* ext = DynamicCast<XFExtNoFRT>(&source);
    if (!ext)
        return;
    m_cexts = ext->m_cexts;
    m_rgExt = CopyProperties(ext->m_rgExt);
}

// Unlike XFExt::MatchExt, this compares position by position, so the same properties in another
// order do not match. The size test comes first because the loop runs over the other list and
// indexes this one.
bool XFExtNoFRT::Match(const XLSRecord& other) const
{
    auto* ext = DynamicCast<XFExtNoFRT>(&other);
    if (!ext || ext->m_cexts != m_cexts || ext->m_rgExt.size() > m_rgExt.size())
        return false;
    for (size_t i = 0; i < ext->m_rgExt.size(); ++i)
        if (!m_rgExt[i]->Match(*ext->m_rgExt[i]))
            return false;
    return true;
}

void XFExtNoFRT::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "cexts", m_cexts);
    for (size_t i = 0; i < m_rgExt.size(); ++i)
        XLSDescribe::Nested(out, ("rgExt" + std::to_string(i)).c_str(), m_rgExt[i].get());
}

} // namespace kelmo
