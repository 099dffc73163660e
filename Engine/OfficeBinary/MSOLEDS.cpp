/*
 * Turns the CompObj stream into fields and back. CompObjStream::Read walks the parts in their
 * stored order, and each variable part checks its length against the bytes left before a buffer is
 * sized. Lengths and markers are kept as read, and Write and GetLength work from them. Which
 * optional parts exist is held in the m_bHas flags, not in the fields, so code that adds a part by
 * hand must set its flag too. A part reports a short stream by raising, which CompObjStream::Read
 * turns into false and a message.
 */
#include "Engine/OfficeBinary/MSOLEDS.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

namespace {

// Raises Read Error, failing the stream, unless count bytes are left.
void RequireObjectBytes(BaseBinaryInputStream* stream, uint64_t count)
{
    if (count > stream->GetBytesRemaining()) {
        stream->Skip(0xFFFFFFFFu);
        EngineException::RaiseReadError();
    }
}

std::vector<uint8_t> ReadObjectBytes(BaseBinaryInputStream* stream, uint64_t count)
{
    RequireObjectBytes(stream, count);
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    // An empty vector may have no buffer to point at, so a zero count makes no read call.
    if (count)
        stream->ReadDataEx(bytes.data(), 0, static_cast<uint32_t>(count), true);
    return bytes;
}

bool WriteObjectBytes(BaseBinaryOutputStream* stream, const std::vector<uint8_t>& bytes, size_t count)
{
    // The count wins over the vector's own size, so the prefix written before stays true: for a
    // count of 6 with 4 bytes held, two zeros are added; with 9 held, three are cut.
    std::vector<uint8_t> sized = bytes;
    sized.resize(count);
    return sized.empty() || MobileHelper::WriteData(stream, sized.data(), 0, static_cast<uint32_t>(sized.size()));
}

bool IsFormatMarker(uint32_t marker)
{
    return marker == 0xFFFFFFFE || marker == 0xFFFFFFFF;
}

} // namespace

bool CompObjHeader::Read(BaseBinaryInputStream* stream)
{
    // 4 skipped, 4 of version and 20 skipped make up the 28 bytes checked here, so neither skip
    // can pass the end.
    RequireObjectBytes(stream, GetLength());
    stream->Skip(4);
    Version_ = MobileHelper::ReadUIntX(stream);
    stream->Skip(20);
    return true;
}

bool CompObjHeader::Write(BaseBinaryOutputStream* stream) const
{
    return stream->Pad(4) && MobileHelper::WriteUInt(stream, Version_) && stream->Pad(20);
}

bool LengthPrefixedAnsiString::Read(BaseBinaryInputStream* stream)
{
    uint32_t length = MobileHelper::ReadUIntX(stream);
    // Read before Length is set: a raise here leaves both fields as they were.
    String_ = ReadObjectBytes(stream, length);
    Length = length;
    return true;
}

bool LengthPrefixedAnsiString::Write(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteUInt(stream, Length) && WriteObjectBytes(stream, String_, Length);
}

bool LengthPrefixedUnicodeString::Read(BaseBinaryInputStream* stream)
{
    int32_t length = MobileHelper::ReadIntX(stream);
    // A negative count stays in Length but reads no units, so Write gives back the same prefix
    // with nothing after it.
    uint32_t units = length > 0 ? static_cast<uint32_t>(length) : 0;
    RequireObjectBytes(stream, uint64_t(units) * 2);
    std::u16string text(units, u'\0');
    for (uint32_t i = 0; i < units; ++i)
        text[i] = static_cast<char16_t>(stream->ReadUShort());
    Length = length;
    String_ = std::move(text);
    return true;
}

bool LengthPrefixedUnicodeString::Write(BaseBinaryOutputStream* stream) const
{
    if (!MobileHelper::WriteInt(stream, Length))
        return false;
    for (int32_t i = 0; i < Length; ++i) {
        if (!MobileHelper::WriteUShort(stream, static_cast<size_t>(i) < String_.size() ? String_[i] : 0))
            return false;
    }
    return true;
}

bool ClipboardFormatOrAnsiString::Read(BaseBinaryInputStream* stream)
{
    uint32_t marker = MobileHelper::ReadUIntX(stream);
    // Marker 5 takes 5 bytes, marker 0xFFFFFFFF takes 4. Without the marker test the latter would
    // pass for a length of almost 4 GB and raise.
    FormatOrAnsiString = ReadObjectBytes(stream, marker == 0 ? 0 : IsFormatMarker(marker) ? 4 : marker);
    MarkerOrLength = marker;
    return true;
}

uint32_t ClipboardFormatOrAnsiString::GetLength() const
{
    return MarkerOrLength == 0 ? 4 : IsFormatMarker(MarkerOrLength) ? 8 : 4 + MarkerOrLength;
}

bool ClipboardFormatOrAnsiString::Write(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteUInt(stream, MarkerOrLength)
        && WriteObjectBytes(stream, FormatOrAnsiString, GetLength() - 4);
}

bool ClipboardFormatOrUnicodeString::Read(BaseBinaryInputStream* stream)
{
    int32_t marker = MobileHelper::ReadIntX(stream);
    if (marker < -2)
        return false;
    uint64_t count = marker == 0 ? 0 : marker < 0 ? 4 : uint64_t(marker) * 2;
    FormatOrUnicodeString = ReadObjectBytes(stream, count);
    MarkerOrLength = marker;
    return true;
}

// A marker below -2, which Read refuses but a caller could set, counts as the marker alone. Write
// takes its byte count from here, so it adds nothing after such a marker.
uint32_t ClipboardFormatOrUnicodeString::GetLength() const
{
    if (MarkerOrLength == 0 || MarkerOrLength < -2)
        return 4;
    return MarkerOrLength < 0 ? 8 : 4 + 2 * static_cast<uint32_t>(MarkerOrLength);
}

bool ClipboardFormatOrUnicodeString::Write(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteInt(stream, MarkerOrLength)
        && WriteObjectBytes(stream, FormatOrUnicodeString, GetLength() - 4);
}

bool CompObjStream::Read(BaseBinaryInputStream* stream)
{
    m_failure.clear();
    // Write and GetLength go by these flags, while the optional fields keep what an earlier read
    // left in them. An object that is reused must start with all of them down.
    m_bHasReserved1 = m_bHasUnicodeMarker = m_bHasUnicodePart = false;
    m_trailing.clear();
    // Names the part being read for the message in the catch below, so it has to move on before
    // each read.
    const char* part = "header";
    try {
        Header_.Read(stream);
        part = "ANSI user type";
        AnsiUserType.Read(stream);
        part = "ANSI clipboard format";
        AnsiClipboardFormat.Read(stream);
        // Ending here is a complete stream, not an error.
        if (!stream->GetBytesRemaining())
            return true;
        part = "reserved ANSI string";
        Reserved1.Read(stream);
        m_bHasReserved1 = true;
        if (!stream->GetBytesRemaining())
            return true;
        part = "Unicode marker";
        RequireObjectBytes(stream, 4);
        stream->ReadDataEx(UnicodeMarker, 0, 4, true);
        m_bHasUnicodeMarker = true;
        // Without the marker's value no Unicode part follows (some writers
        // leave the marker 0): what is left is kept as it stands.
        if (UnicodeMarker[0] != 0xF4 || UnicodeMarker[1] != 0x39 || UnicodeMarker[2] != 0xB2
            || UnicodeMarker[3] != 0x71) {
            m_trailing = ReadObjectBytes(stream, stream->GetBytesRemaining());
            return true;
        }
        part = "Unicode part";
        UnicodeUserType.Read(stream);
        // The one part that can answer false; the others succeed or raise, so their results are
        // not tested.
        if (!UnicodeClipboardFormat.Read(stream)) {
            m_failure = "the Unicode clipboard format's marker is below -2";
            return false;
        }
        Reserved2.Read(stream);
        m_bHasUnicodePart = true;
        m_trailing = ReadObjectBytes(stream, stream->GetBytesRemaining());
    } catch (const EngineException&) {
        m_failure = std::string("the ") + part + " runs past the end of the stream";
        return false;
    }
    return true;
}

bool CompObjStream::Write(BaseBinaryOutputStream* stream) const
{
    if (!Header_.Write(stream) || !AnsiUserType.Write(stream) || !AnsiClipboardFormat.Write(stream))
        return false;
    if (!m_bHasReserved1)
        return true;
    if (!Reserved1.Write(stream))
        return false;
    if (!m_bHasUnicodeMarker)
        return true;
    if (!MobileHelper::WriteData(stream, UnicodeMarker, 0, 4))
        return false;
    if (m_bHasUnicodePart
        && (!UnicodeUserType.Write(stream) || !UnicodeClipboardFormat.Write(stream) || !Reserved2.Write(stream)))
        return false;
    return WriteObjectBytes(stream, m_trailing, m_trailing.size());
}

// m_trailing is counted with the marker because Read fills it only after one. A 9-byte user type
// and a clipboard marker of 0, with nothing after, give 28 + 13 + 4 = 45.
uint32_t CompObjStream::GetLength() const
{
    uint32_t length = CompObjHeader::GetLength() + AnsiUserType.GetLength() + AnsiClipboardFormat.GetLength();
    if (m_bHasReserved1)
        length += Reserved1.GetLength();
    if (m_bHasUnicodeMarker)
        length += 4 + static_cast<uint32_t>(m_trailing.size());
    if (m_bHasUnicodePart)
        length += UnicodeUserType.GetLength() + UnicodeClipboardFormat.GetLength() + Reserved2.GetLength();
    return length;
}

} // namespace kelmo
