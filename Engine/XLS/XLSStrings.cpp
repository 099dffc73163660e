/*
 * Turns counted strings and a phonetic settings record into bytes and back. A string keeps its raw
 * character bytes, and the form set on it decides how wide the count is, whether a flags byte
 * exists and how the bytes become text. That form must therefore be set before a read, a write or
 * SetString. The record hands reading and writing to its two parts in a fixed order, and works out
 * where its body may be split so that each cut falls between ranges.
 */
#include "Engine/XLS/XLSStrings.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/XLS/XLSCellFormatRecords.h"
#include "Engine/XLS/XLSMoveCellReferences.h"

#include <algorithm>

namespace kelmo {

bool XLSStringBase::ReadFromStream(BaseBinaryInputStream* stream)
{
    // CountBytes follows the older-form settings, so the wrong form here shifts all that is read
    // after the count.
    cch = CountBytes() == 1 ? stream->ReadByte() : stream->ReadUShort();
    // Bits 1-7 of the flags byte are not kept.
    fHighByte = !m_bOlderForm && (stream->ReadByte() & 1);
    // cch counts characters, not bytes: with cch 3 and the flag set, 6 bytes follow. In the older
    // form the flag is false without a byte being taken from the stream.
    uint32_t count = cch * (fHighByte ? 2 : 1);
    // The characters are checked against the bytes left before any buffer
    // is sized from the count.
    if (stream->GetBytesRemaining() < count)
        return false;
    rgb.resize(count);
    return count == 0 || stream->ReadDataEx(rgb.data(), 0, count, false);
}

bool XLSStringBase::WriteToStream(BaseBinaryOutputStream* stream)
{
    bool counted = CountBytes() == 1 ? XLSWrite::U8(stream, static_cast<uint8_t>(cch))
                                     : XLSWrite::U16(stream, static_cast<uint16_t>(cch));
    return counted && (m_bOlderForm || XLSWrite::U8(stream, fHighByte ? 1 : 0))
        && XLSWrite::Bytes(stream, rgb.data(), static_cast<uint32_t>(rgb.size()));
}

// Must agree with what WriteToStream puts out: three 16-bit characters under an 8-bit count with
// flags give 1 + 1 + 6 = 8.
uint32_t XLSStringBase::GetDataLength() const
{
    return CountBytes() + (m_bOlderForm ? 0 : 1) + static_cast<uint32_t>(rgb.size());
}

std::u16string XLSStringBase::GetString() const
{
    if (m_bOlderForm)
        return XLSRecordReadWriteHelper::DecodeByteString(m_usCodePage, rgb);
    std::u16string text;
    if (fHighByte) {
        // The low byte comes first, so 0x41 0x04 gives 0x0441. An odd last byte is left out.
        for (size_t i = 0; i + 1 < rgb.size(); i += 2)
            text += static_cast<char16_t>(rgb[i] | rgb[i + 1] << 8);
    } else {
        for (uint8_t byte : rgb)
            text += static_cast<char16_t>(byte);
    }
    return text;
}

void XLSStringBase::SetString(std::u16string_view text, bool narrowWhenItFits)
{
    // Longer texts than the count holds are cut at the count's limit.
    size_t limit = CountBytes() == 1 ? 0xFF : 0xFFFF;
    // With an 8-bit count a text of 300 characters keeps its first 255. Only the kept part decides
    // below whether 8-bit characters are enough.
    size_t length = std::min(text.size(), limit);
    cch = static_cast<uint32_t>(length);
    fHighByte = !m_bOlderForm
        && !(
            narrowWhenItFits && std::all_of(text.begin(), text.begin() + length, [](char16_t c) { return c < 0x100; }));
    rgb.clear();
    for (size_t i = 0; i < length; ++i) {
        rgb.push_back(static_cast<uint8_t>(text[i]));
        if (fHighByte)
            rgb.push_back(static_cast<uint8_t>(text[i] >> 8));
    }
}

// Compares the stored form, not the text: the same word in 8-bit and in 16-bit characters does not
// match. Code page and older form are not compared.
bool XLSStringBase::Match(const XLSRecord& other) const
{
    auto* string = DynamicCast<XLSStringBase>(&other);
    return string && cch == string->cch && fHighByte == string->fHighByte && rgb == string->rgb;
}

// A source of another type changes nothing. The count width given to the constructor is not
// copied, so the target keeps its own.
void XLSStringBase::Copy(const XLSRecord& source)
{
    if (auto* string = DynamicCast<XLSStringBase>(&source)) {
        cch = string->cch;
        fHighByte = string->fHighByte;
        rgb = string->rgb;
        m_bOlderForm = string->m_bOlderForm;
        m_bLongCount = string->m_bLongCount;
        m_usCodePage = string->m_usCodePage;
    }
}

void XLSStringBase::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "cch", cch);
    XLSDescribe::Field(out, "fHighByte", fHighByte);
    XLSDescribe::Text(out, "text", GetString());
}

// FontIndex is only declared in the header, so the code that needs its full type stands here.
Phs::Phs() : m_ifnt(FontIndex::Create()) { }

Ref<Phs> Phs::Create()
{
    return adoptRef(new Phs());
}

uint16_t Phs::Getifnt() const
{
    return m_ifnt->Getifnt();
}

bool Phs::ReadFromStream(BaseBinaryInputStream* stream)
{
    if (!m_ifnt->ReadFromStream(stream))
        return false;
    // Bits 0-1 are phType and bits 2-3 alcH: 0x0009 gives 1 and 2. Higher bits are dropped and go
    // out as zero.
    uint16_t word = stream->ReadUShort();
    m_phType = word & 3;
    m_alcH = (word >> 2) & 3;
    return true;
}

bool Phs::WriteToStream(BaseBinaryOutputStream* stream)
{
    return m_ifnt->WriteToStream(stream)
        && XLSWrite::U16(stream, static_cast<uint16_t>((m_phType & 3) | (m_alcH & 3) << 2));
}

void Phs::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "ifnt", m_ifnt->Getifnt());
    XLSDescribe::Field(out, "phType", m_phType);
    XLSDescribe::Field(out, "alcH", m_alcH);
}

bool PhoneticInfo::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t)
{
    return m_phs->ReadFromStream(stream) && m_sqref->ReadFromStream(stream);
}

bool PhoneticInfo::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream)
{
    return m_phs->WriteToStream(stream) && m_sqref->WriteToStream(stream);
}

// A longer body is cut after the settings, 2 more bytes and as many whole 8-byte ranges as fit.
// With p = 4 and a limit of 8224, 8218 % 8 = 2, so the main record takes 8222 bytes.
uint32_t PhoneticInfo::GetMainRecordWriteLength(XLSRecordReadWriteHelper*, uint32_t totalLength) const
{
    if (totalLength <= kMaxRecordBody)
        return totalLength;
    uint32_t p = m_phs->GetDataLength();
    return kMaxRecordBody - ((kMaxRecordBody - 2 - p) % 8);
}

std::vector<uint32_t> PhoneticInfo::GetContinueRecordLengths(
    XLSRecordReadWriteHelper*, uint32_t totalLength, uint32_t mainLength, uint32_t maxPieceLength) const
{
    std::vector<uint32_t> pieces;
    if (mainLength >= totalLength)
        return pieces;
    for (uint32_t left = totalLength - mainLength; left;) {
        // Rounds down to whole ranges: 20 bytes left with a maximum of 16 give pieces of 16 and 4.
        // The maximum must not be zero, or the loop would never end.
        uint32_t piece = std::min(left, maxPieceLength) / 8 * 8;
        // A remainder that is not whole ranges goes out as it is.
        if (piece == 0)
            piece = std::min(left, maxPieceLength);
        pieces.push_back(piece);
        left -= piece;
    }
    return pieces;
}

bool PhoneticInfo::MoveReferences(XLSMoveCellReferences& move)
{
    // XLSSubstream::MoveReferences_ sets this flag before it asks its records.
    if (move.GetbThisSheet())
        m_sqref->MoveReferences(move);
    return true;
}

void PhoneticInfo::DescribeFields(std::string& out) const
{
    XLSDescribe::Nested(out, "phs", m_phs.get());
    XLSDescribe::Nested(out, "sqref", m_sqref.get());
}

} // namespace kelmo
