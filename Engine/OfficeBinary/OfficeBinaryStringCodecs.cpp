// The string codecs of OfficeBinaryHelper: the short, long and count-less
// string forms of the binary spreadsheet records.

#include "Engine/OfficeBinary/OfficeBinaryHelper.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Platform/Foundation/Exception.h"

#include <string>
#include <string_view>

namespace kelmo {

namespace {

// Reads, writes and measures strings in two forms chosen by biff8: code-page bytes for the older
// form, or a flags byte followed by one or two bytes per UTF-16 unit. Short strings carry a 1-byte
// count, long ones a 2-byte count, and the NoCch methods leave the count to the caller. The
// readers check that the record holds enough bytes before they allocate. The byte-length methods
// repeat the cut and the width choice of the matching writers, so a size computed ahead agrees
// with what is written; the two must be changed together. A null string is written and measured as
// an empty one.
std::u16string_view TextOf(const String* string)
{
    return string ? string->View() : std::u16string_view();
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// The text cut to at most max units, never between the halves of a pair.
std::u16string_view CutUnits(std::u16string_view text, uint32_t max, bool* cut)
{
    // The flag is set to false as well as true, so the caller need not initialise it.
    if (cut)
        *cut = text.size() > max;
    if (text.size() <= max)
        return text;
    size_t keep = max;
    // With max 255 and a high surrogate at index 254, 254 units are kept, because its other half
    // would fall past the cut.
    if (keep > 0 && IsHighSurrogate(text[keep - 1]))
        --keep;
    return text.substr(0, keep);
}

// The older form's bytes: the text in the code page, a character it cannot
// hold as '?'.
std::string EncodeOlder(std::u16string_view text, uint16_t codePage)
{
    std::string bytes;
    // The whole text is tried first. If that fails, the partial result is dropped and each
    // character is encoded alone, so one that the code page lacks does not cost the others.
    if (CodePage::Encode(codePage, text, bytes))
        return bytes;
    bytes.clear();
    std::string one;
    for (size_t i = 0; i < text.size();) {
        // A surrogate pair is taken as one character and so yields one '?' rather than two.
        size_t units = IsHighSurrogate(text[i]) && i + 1 < text.size() ? 2 : 1;
        if (CodePage::Encode(codePage, text.substr(i, units), one))
            bytes += one;
        else
            bytes += '?';
        i += units;
    }
    return bytes;
}

// The older form's bytes of at most max bytes, cut at a whole character.
std::string EncodeOlderCut(std::u16string_view text, uint16_t codePage, uint32_t max, bool* cut)
{
    // The limit counts encoded bytes, not characters. With max 255 and text of 2-byte characters,
    // 127 of them (254 bytes) are kept, since another would make 256.
    std::string bytes = EncodeOlder(text, codePage);
    if (cut)
        *cut = bytes.size() > max;
    if (bytes.size() <= max)
        return bytes;
    std::string kept;
    for (size_t i = 0; i < text.size();) {
        size_t units = IsHighSurrogate(text[i]) && i + 1 < text.size() ? 2 : 1;
        std::string one = EncodeOlder(text.substr(i, units), codePage);
        if (kept.size() + one.size() > max)
            break;
        kept += one;
        i += units;
    }
    return kept;
}

bool WriteStringBytes(BaseBinaryOutputStream* stream, const std::string& bytes)
{
    return bytes.empty()
        || MobileHelper::WriteData(
            stream, reinterpret_cast<const uint8_t*>(bytes.data()), 0, static_cast<uint32_t>(bytes.size()));
}

// With high false just the low byte of each unit goes out, so the caller must first know that the
// text fits. With high true the low byte comes first: U+20AC is written as AC 20.
bool WriteUnits(std::u16string_view text, bool high, BaseBinaryOutputStream* stream)
{
    if (text.empty())
        return true;
    std::string bytes;
    bytes.reserve(text.size() * (high ? 2 : 1));
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        if (high)
            bytes += static_cast<char>(unit >> 8);
    }
    return WriteStringBytes(stream, bytes);
}

// One width holds for the whole string, so a single unit above 0xFF doubles every character. 0xFF
// itself still fits in one byte.
bool NeedsHigh(std::u16string_view text, bool force16)
{
    if (force16)
        return true;
    for (char16_t unit : text) {
        if (unit > 0xFF)
            return true;
    }
    return false;
}

// Raises Read Error, failing the stream, unless count bytes are left: no
// count from a record sizes a buffer the record cannot fill.
void RequireStringBytes(BaseBinaryInputStream* stream, uint64_t count)
{
    if (count > stream->GetBytesRemaining()) {
        stream->Skip(0xFFFFFFFFu);
        EngineException::RaiseReadError();
    }
}

// count is in bytes; in a multi-byte code page the string can come out with fewer characters.
Ref<String> ReadOlder(BaseBinaryInputStream* stream, uint32_t count, uint16_t codePage)
{
    RequireStringBytes(stream, count);
    std::string bytes(count, '\0');
    if (count)
        stream->ReadDataEx(reinterpret_cast<uint8_t*>(bytes.data()), 0, count, true);
    return String::Create(CodePage::Decode(
        codePage, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
}

} // namespace

Ref<String> OfficeBinaryHelper::ReadShortUnicodeString(bool biff8, BaseBinaryInputStream* stream, uint16_t codePage)
{
    uint32_t cch = MobileHelper::ReadByteX(stream);
    return ReadXLUnicodeStringNoCch(biff8, cch, stream, codePage);
}

Ref<String> OfficeBinaryHelper::ReadLongUnicodeString(bool biff8, BaseBinaryInputStream* stream, uint16_t codePage)
{
    uint32_t cch = MobileHelper::ReadUShortX(stream);
    return ReadXLUnicodeStringNoCch(biff8, cch, stream, codePage);
}

// cch means characters when biff8 is set and bytes otherwise. codePage matters to the older form
// alone.
Ref<String> OfficeBinaryHelper::ReadXLUnicodeStringNoCch(
    bool biff8, uint32_t cch, BaseBinaryInputStream* stream, uint16_t codePage)
{
    if (biff8)
        return ReadBiff8UnicodeStringOfLength(stream, cch);
    return ReadOlder(stream, cch, codePage);
}

Ref<String> OfficeBinaryHelper::ReadBiff8UnicodeStringOfLength(BaseBinaryInputStream* stream, uint32_t cch)
{
    uint8_t flags = MobileHelper::ReadByteX(stream);
    return ReadUnicodeStringWithLengthAndOptions(stream, cch, flags);
}

Ref<String> OfficeBinaryHelper::ReadUnicodeStringWithLengthAndOptions(
    BaseBinaryInputStream* stream, uint32_t cch, uint8_t flags)
{
    // The run count and the extended size come before the characters, in this order, while the
    // data they measure follows the characters. Each run takes 4 bytes.
    uint64_t runs = (flags & kStringRichSt) ? uint64_t(MobileHelper::ReadUShortX(stream)) * 4 : 0;
    uint64_t extended = (flags & kStringExtSt) ? MobileHelper::ReadUIntX(stream) : 0;
    bool high = flags & kStringHighByte;
    // The sizes are 64-bit, so the sum cannot wrap and slip past the check. For 3 two-byte
    // characters and 2 runs, 6 + 8 = 14 bytes must be left.
    uint64_t characterBytes = uint64_t(cch) * (high ? 2 : 1);
    // Runs and extended data past the record fail the read like characters
    // past it: a count that overstates its record is not trusted in part.
    RequireStringBytes(stream, characterBytes + runs + extended);
    std::u16string text;
    text.reserve(cch);
    if (high) {
        // The text ends at the first zero unit, but the loop still reads all cch units. Stopping
        // early would leave the stream inside the characters and the skip below would end at the
        // wrong place.
        bool ended = false;
        for (uint32_t i = 0; i < cch; ++i) {
            char16_t unit = static_cast<char16_t>(stream->ReadUShort());
            ended = ended || unit == 0;
            if (!ended)
                text += unit;
        }
    } else {
        for (uint32_t i = 0; i < cch; ++i)
            text += static_cast<char16_t>(stream->ReadByte());
    }
    // Formatting runs and extended data are passed over, not returned; the stream ends up just
    // after the string.
    stream->Skip(static_cast<uint32_t>(runs + extended));
    return String::Create(std::move(text));
}

bool OfficeBinaryHelper::WriteShortUnicodeString(
    bool biff8, const String* string, bool force16, BaseBinaryOutputStream* stream, uint16_t codePage, bool* cut)
{
    if (!biff8) {
        // The text is encoded before the count is written because the count is in bytes, known
        // only then. kMaxShortStringLength must fit in one byte or the cast would shorten the
        // count.
        std::string bytes = EncodeOlderCut(TextOf(string), codePage, kMaxShortStringLength, cut);
        return MobileHelper::WriteByte(stream, static_cast<uint8_t>(bytes.size())) && WriteStringBytes(stream, bytes);
    }
    std::u16string_view text = CutUnits(TextOf(string), kMaxShortStringLength, cut);
    // The count and the characters both come from the cut text, so they agree. If the count's
    // write fails, the characters are not attempted.
    Ref<String> kept = String::Create(text);
    return MobileHelper::WriteByte(stream, static_cast<uint8_t>(text.size()))
        && WriteUnicodeStringWithFlags(kept.get(), force16, stream);
}

// Works like the short form with a 2-byte count, so kMaxLongStringLength must fit in 16 bits.
bool OfficeBinaryHelper::WriteLongUnicodeString(
    bool biff8, const String* string, bool force16, BaseBinaryOutputStream* stream, uint16_t codePage, bool* cut)
{
    if (!biff8) {
        std::string bytes = EncodeOlderCut(TextOf(string), codePage, kMaxLongStringLength, cut);
        return MobileHelper::WriteUShort(stream, static_cast<uint16_t>(bytes.size()))
            && WriteStringBytes(stream, bytes);
    }
    std::u16string_view text = CutUnits(TextOf(string), kMaxLongStringLength, cut);
    Ref<String> kept = String::Create(text);
    return MobileHelper::WriteUShort(stream, static_cast<uint16_t>(text.size()))
        && WriteUnicodeStringWithFlags(kept.get(), force16, stream);
}

// Nothing is cut here and no count is written. The caller's own count must match: UTF-16 units for
// BIFF8, encoded bytes for the older form.
bool OfficeBinaryHelper::WriteXLUnicodeStringNoCch(
    bool biff8, const String* string, bool force16, BaseBinaryOutputStream* stream, uint16_t codePage)
{
    if (!biff8)
        return WriteStringBytes(stream, EncodeOlder(TextOf(string), codePage));
    return WriteUnicodeStringWithFlags(string, force16, stream);
}

// The flags byte carries the width bit at most, so strings written here declare no runs or
// extended data.
bool OfficeBinaryHelper::WriteUnicodeStringWithFlags(const String* string, bool force16, BaseBinaryOutputStream* stream)
{
    bool high = NeedsHigh(TextOf(string), force16);
    return MobileHelper::WriteByte(stream, high ? kStringHighByte : 0) && WriteUnits(TextOf(string), high, stream);
}

// Writes neither count nor flags. The text must stay within 0xFF, as a higher unit loses its high
// byte: U+0141 would go out as 0x41.
bool OfficeBinaryHelper::WriteASCIIString(const String* string, BaseBinaryOutputStream* stream)
{
    return WriteUnits(TextOf(string), false, stream);
}

uint32_t OfficeBinaryHelper::GetShortUnicodeStringByteLength(
    bool biff8, const String* string, bool force16, uint16_t codePage)
{
    if (!biff8)
        return 1
            + static_cast<uint32_t>(EncodeOlderCut(TextOf(string), codePage, kMaxShortStringLength, nullptr).size());
    Ref<String> kept = String::Create(CutUnits(TextOf(string), kMaxShortStringLength, nullptr));
    // The 2 covers the count byte and the flags byte: "abc" takes 5 bytes, or 8 with force16.
    return 2 + GetUnicodeStringByteLength(kept.get(), force16);
}

uint32_t OfficeBinaryHelper::GetLongUnicodeStringByteLength(
    bool biff8, const String* string, bool force16, uint16_t codePage)
{
    if (!biff8)
        return 2
            + static_cast<uint32_t>(EncodeOlderCut(TextOf(string), codePage, kMaxLongStringLength, nullptr).size());
    Ref<String> kept = String::Create(CutUnits(TextOf(string), kMaxLongStringLength, nullptr));
    // The 3 covers the 2-byte count and the flags byte, so "abc" takes 6 bytes.
    return 3 + GetUnicodeStringByteLength(kept.get(), force16);
}

uint32_t OfficeBinaryHelper::GetXLUnicodeStringNoCchByteLength(
    bool biff8, const String* string, bool force16, uint16_t codePage)
{
    if (!biff8)
        return static_cast<uint32_t>(EncodeOlder(TextOf(string), codePage).size());
    return 1 + GetUnicodeStringByteLength(string, force16);
}

// Measures the characters alone; callers add the count and flags themselves.
uint32_t OfficeBinaryHelper::GetUnicodeStringByteLength(const String* string, bool force16)
{
    uint32_t length = static_cast<uint32_t>(TextOf(string).size());
    return NeedsHigh(TextOf(string), force16) ? 2 * length : length;
}

bool OfficeBinaryHelper::NeedsHighByte(const String* string, bool force16)
{
    return NeedsHigh(TextOf(string), force16);
}

// Writes the text low byte first at offset and returns the offset just past it, terminator
// included, so calls can be chained. "AB" at offset 4 with a terminator needs 10 bytes and returns
// 10. The buffer grows when too short and is not shrunk.
uint32_t OfficeBinaryHelper::UnicodeStringToData(
    const String* string, MutableData& buffer, uint32_t offset, bool terminate)
{
    std::u16string_view text = TextOf(string);
    size_t end = size_t(offset) + text.size() * 2 + (terminate ? 2 : 0);
    if (buffer.Length() < end)
        buffer.SetLength(end);
    // The pointer is taken after the resize, which may move the storage.
    uint8_t* bytes = buffer.MutableBytes();
    size_t at = offset;
    for (char16_t unit : text) {
        bytes[at++] = static_cast<uint8_t>(unit & 0xFF);
        bytes[at++] = static_cast<uint8_t>(unit >> 8);
    }
    if (terminate) {
        bytes[at++] = 0;
        bytes[at++] = 0;
    }
    return static_cast<uint32_t>(at);
}

} // namespace kelmo
