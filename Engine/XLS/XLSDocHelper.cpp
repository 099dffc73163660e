/*
 * Cuts a text into a String record plus Continue records, joins such a chain again, and looks up
 * error codes and texts in one table. ReadRecordHeader serves the reader for the first record and
 * for each Continue, and it uses up the four header bytes even when the record then turns out to
 * be of another kind. Nothing is kept between calls except the stream's own position.
 */
#include "Engine/XLS/XLSDocHelper.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/XLS/XLSRecord.h"

#include <algorithm>

namespace kelmo {

namespace {

struct ErrorText {
    uint8_t code;
    const char16_t* text;
};

constexpr ErrorText kErrors[] = { { 0x00, u"#NULL!" }, { 0x07, u"#DIV/0!" }, { 0x0F, u"#VALUE!" }, { 0x17, u"#REF!" },
    { 0x1D, u"#NAME?" }, { 0x24, u"#NUM!" }, { 0x2A, u"#N/A" } };

// The most characters of one record, so no body passes 8220 bytes.
constexpr uint32_t kFirstChunk8 = 8217;
// A later body spends one byte on its flag, 1 + 8219 = 8220; the first spends three, 3 + 8217 =
// 8220.
constexpr uint32_t kNextChunk8 = 8219;
// Even byte counts keep a 16-bit character whole within a record: 8216 / 2 = 4108 characters
// first, then 8218 / 2 = 4109.
constexpr uint32_t kFirstChunk16 = 8216;
constexpr uint32_t kNextChunk16 = 8218;

} // namespace

bool XLSDocHelper::ReadRecordHeader(BaseBinaryInputStream& stream, uint16_t& number, uint16_t& length)
{
    if (stream.GetBytesRemaining() < 4)
        return false;
    number = stream.ReadUShort();
    length = stream.ReadUShort();
    return true;
}

RefPtr<String> XLSDocHelper::ReadXLUnicodeString(BaseBinaryInputStream& stream)
{
    uint16_t number = 0;
    uint16_t length = 0;
    if (!ReadRecordHeader(stream, number, length) || number != kString || length < 3
        || length > stream.GetBytesRemaining())
        return nullptr;
    uint16_t cch = stream.ReadUShort();
    bool wide = stream.ReadByte() & 1;
    std::u16string text;
    text.reserve(cch);
    // Cannot wrap, since a length below 3 was refused above.
    uint32_t left = length - 3u;
    while (true) {
        // Only the characters still missing are taken from a piece; what
        // a piece holds past them is skipped.
        uint32_t width = wide ? 2 : 1;
        // A wide piece with 5 bytes left yields two characters at most and leaves one byte to
        // skip.
        while (text.size() < cch && left >= width) {
            text.push_back(wide ? stream.ReadUShort() : stream.ReadByte());
            left -= width;
        }
        stream.Skip(left);
        if (text.size() >= cch)
            break;
        if (!ReadRecordHeader(stream, number, length) || number != kContinue || length < 1
            || length > stream.GetBytesRemaining())
            return nullptr;
        // Each piece has its own width flag, so 8-bit and 16-bit pieces may mix in one text.
        wide = stream.ReadByte() & 1;
        left = length - 1u;
    }
    if (stream.HasReadFailed())
        return nullptr;
    return String::Create(std::move(text));
}

bool XLSDocHelper::WriteXLUnicodeString(BaseBinaryOutputStream& stream, const String& text)
{
    std::u16string_view chars = text.View();
    if (chars.empty())
        return true;
    if (chars.size() > 0xFFFF)
        return false;
    bool wide = std::any_of(chars.begin(), chars.end(), [](char16_t c) { return c > 0xFF; });
    uint32_t width = wide ? 2 : 1;
    size_t done = 0;
    bool first = true;
    while (done < chars.size() || first) {
        uint32_t most = first ? (wide ? kFirstChunk16 : kFirstChunk8) : (wide ? kNextChunk16 : kNextChunk8);
        // 10000 narrow characters go out as 8217 and 1783, in bodies of 8220 and 1784 bytes.
        size_t count = std::min<size_t>(chars.size() - done, most / width);
        uint32_t body = static_cast<uint32_t>(count * width) + (first ? 3 : 1);
        bool ok = XLSWrite::U16(&stream, first ? kString : kContinue)
            && XLSWrite::U16(&stream, static_cast<uint16_t>(body));
        // Counts the whole text, not this piece, and is written once.
        if (first)
            ok = ok && XLSWrite::U16(&stream, static_cast<uint16_t>(chars.size()));
        ok = ok && XLSWrite::U8(&stream, wide ? 1 : 0);
        for (size_t i = 0; ok && i < count; ++i) {
            char16_t c = chars[done + i];
            ok = wide ? XLSWrite::U16(&stream, c) : XLSWrite::U8(&stream, static_cast<uint8_t>(c));
        }
        if (!ok)
            return false;
        done += count;
        first = false;
    }
    return true;
}

const char16_t* XLSDocHelper::BErrToText(uint8_t code)
{
    for (const ErrorText& error : kErrors)
        if (error.code == code)
            return error.text;
    // Read, never written: the text goes back as #NAME? (TextToBErr).
    if (code == 0x2B)
        return u"#GETTING_DATA";
    return nullptr;
}

uint8_t XLSDocHelper::TextToBErr(std::u16string_view text)
{
    for (const ErrorText& error : kErrors)
        if (text == error.text)
            return error.code;
    // These have no row in the table and are stored with the code of #VALUE!.
    if (text == u"#ARG!" || text == u"#CIRC!" || text == u"#ERROR!" || text == u"#DATE!")
        return 0x0F;
    return 0x1D;
}

} // namespace kelmo
